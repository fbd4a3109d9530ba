// The Style and Find Text windows of an Info document on the real window:
// one window of each, shown again on later requests and destroyed when the
// document changes; the style controls write into the text and follow its
// cursor; the find window searches from the cursor; neither uses an editor
// that has gone with its document.

#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

#include "canvas/view/current_document.h"
#include "dialogs/win_find_text.h"
#include "dialogs/win_style.h"
#include "shell/documents.h"
#include "shell/info_document.h"
#include "shell_fixture.h"

namespace {

// Selects the characters [start, end) of the editor.
void select(QTextEdit *editor, int start, int end)
{
    QTextCursor cursor(editor->document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
}

QTextCharFormat format_at(QTextEdit *editor, int position)
{
    QTextCursor cursor(editor->document());
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

}  // namespace

class tst_text_windows : public QObject {
    Q_OBJECT

private slots:
    void style_window_lifecycle();
    void style_formats_the_text();
    void style_follows_the_cursor();
    void style_window_outlives_its_editor();
    void find_table_data();
    void find_table();
    void find_window_lifecycle();
    void find_window_outlives_its_editor();
};

void tst_text_windows::style_window_lifecycle()
{
    shell_fixture shell;
    win_main *w = shell.window.get();
    shell.open_project();
    w->tab_widget->setCurrentIndex(2);
    QVERIFY(trigger_enabled(w->act_editor_style));
    QPointer<QWidget> first = style_window;
    QVERIFY(first && first->isVisible());
    QCOMPARE(first->windowTitle(), QStringLiteral("Style"));
    QCOMPARE(qobject_cast<win_style *>(first.data())->editor(), current_text_editor());
    first->hide();
    QVERIFY(trigger_enabled(w->act_editor_style));
    QCOMPARE(style_window.data(), first.data());
    QVERIFY(first->isVisible());
    // Another tab destroys it; Style there builds a new one.
    w->tab_widget->setCurrentIndex(0);
    QVERIFY(!first && !style_window);
    w->tab_widget->setCurrentIndex(2);
    QVERIFY(trigger_enabled(w->act_editor_style));
    QVERIFY(style_window && style_window.data() != first.data());
}

void tst_text_windows::style_formats_the_text()
{
    QTextEdit editor;
    editor.setPlainText(QStringLiteral("hello world"));
    win_style style(nullptr, Qt::Tool, &editor);

    // No selection: the word under the cursor and the text typed next.
    select(&editor, 2, 2);
    style.change_size(QStringLiteral("18"));
    QCOMPARE(format_at(&editor, 0).fontPointSize(), 18.0);
    QCOMPARE(format_at(&editor, 4).fontPointSize(), 18.0);
    QVERIFY(format_at(&editor, 7).fontPointSize() != 18.0);
    QCOMPARE(editor.currentCharFormat().fontPointSize(), 18.0);

    // Bold on a selection, then un-bold: the normal weight, not the thinnest.
    select(&editor, 7, 9);
    style.bold_button->click();
    QCOMPARE(format_at(&editor, 7).fontWeight(), int(QFont::Bold));
    QCOMPARE(format_at(&editor, 8).fontWeight(), int(QFont::Bold));
    QVERIFY(format_at(&editor, 9).fontWeight() != int(QFont::Bold));
    select(&editor, 7, 9);
    QVERIFY(style.bold_button->isChecked());
    style.bold_button->click();
    QCOMPARE(format_at(&editor, 7).fontWeight(), int(QFont::Normal));
    QVERIFY(!editor.toHtml().contains(QStringLiteral("font-weight:0")));

    // Each change is one step of the text's own undo.
    editor.undo();
    QCOMPARE(format_at(&editor, 7).fontWeight(), int(QFont::Bold));

    // Centre checks itself alone and aligns the paragraph.
    style.center_button->click();
    QVERIFY(editor.alignment() & Qt::AlignHCenter);
    QVERIFY(style.center_button->isChecked());
    QVERIFY(!style.left_button->isChecked() && !style.right_button->isChecked() && !style.justify_button->isChecked());
}

void tst_text_windows::style_follows_the_cursor()
{
    QTextEdit editor;
    const QString family = QFontDatabase().families().value(0);
    editor.setHtml(QStringLiteral("<p>plain <span style=\"font-family:'%1'; font-size:14pt; font-weight:700; "
                                  "font-style:italic\">strong</span> <span style=\"font-size:13pt\">odd</span></p>"
                                  "<p align=\"right\">right</p>")
                       .arg(family));
    win_style style(nullptr, Qt::Tool, &editor);
    select(&editor, 8, 8);
    QVERIFY(style.bold_button->isChecked());
    QVERIFY(style.italic_button->isChecked());
    QCOMPARE(style.size_box->currentText(), QStringLiteral("14"));
    QCOMPARE(style.family_box->currentText(), QFontInfo(editor.currentCharFormat().font()).family());
    // 13 pt is no standard size: no entry.
    select(&editor, 16, 16);
    QCOMPARE(style.size_box->currentIndex(), -1);
    QVERIFY(!style.bold_button->isChecked());
    // Into the right-aligned paragraph.
    select(&editor, editor.document()->lastBlock().position() + 2, editor.document()->lastBlock().position() + 2);
    QVERIFY(style.right_button->isChecked());
    QVERIFY(!style.left_button->isChecked());
}

void tst_text_windows::style_window_outlives_its_editor()
{
    auto *editor = new QTextEdit;
    editor->setPlainText(QStringLiteral("hello"));
    win_style style(nullptr, Qt::Tool, editor);
    delete editor;
    QVERIFY(!style.editor());
    // Every control of the window is used with its editor gone.
    style.bold_button->click();
    style.italic_button->click();
    style.underline_button->click();
    style.right_button->click();
    style.change_size(QStringLiteral("12"));
    style.change_family(QStringLiteral("Sans"));
    style.cursorPositionChanged();
    QVERIFY(style.right_button->isChecked());
}

void tst_text_windows::find_table_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("case_sensitive");
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("start");
    QTest::addColumn<QVector<int>>("starts");  // selection start after each Find Next
    QTest::newRow("down, any case") << "abc" << false << false << 0 << QVector<int>{0, 4, 8, 8};
    QTest::newRow("down, case sensitive") << "abc" << true << false << 0 << QVector<int>{0, 8, 8};
    QTest::newRow("up from the end") << "abc" << false << true << 11 << QVector<int>{8, 4, 0, 0};
    QTest::newRow("capitals found by lower case") << "ABC" << false << false << 5 << QVector<int>{8};
    QTest::newRow("empty text") << "" << false << false << 3 << QVector<int>{3};
}

void tst_text_windows::find_table()
{
    QFETCH(QString, text);
    QFETCH(bool, case_sensitive);
    QFETCH(bool, up);
    QFETCH(int, start);
    QFETCH(QVector<int>, starts);
    QTextEdit editor;
    editor.setPlainText(QStringLiteral("abc ABC abc"));
    select(&editor, start, start);
    win_find_text find(nullptr, Qt::Tool, &editor);
    find.show();
    find.text_edit->setFocus();
    QVERIFY(find.down_button->isChecked() && !find.case_box->isChecked());
    find.text_edit->setText(text);
    find.case_box->setChecked(case_sensitive);
    (up ? find.up_button : find.down_button)->setChecked(true);
    for (int expected : starts) {
        QTest::keyClick(find.text_edit, Qt::Key_Return);  // Enter runs Find Next
        QCOMPARE(editor.textCursor().selectionStart(), expected);
    }
}

void tst_text_windows::find_window_lifecycle()
{
    shell_fixture shell;
    win_main *w = shell.window.get();
    shell.open_project();
    w->tab_widget->setCurrentIndex(2);
    current_text_editor()->setPlainText(QStringLiteral("one two one"));
    QVERIFY(trigger_enabled(w->act_editor_find));
    QPointer<win_find_text> first = qobject_cast<win_find_text *>(find_text_window.data());
    QVERIFY(first && first->isVisible());
    QCOMPARE(first->target(), current_text_editor());
    first->text_edit->setText(QStringLiteral("one"));
    first->up_button->setChecked(true);
    first->reject();
    QVERIFY(!first->isVisible());
    // Back with its text and options.
    QVERIFY(trigger_enabled(w->act_editor_find));
    QCOMPARE(find_text_window.data(), first.data());
    QVERIFY(first->isVisible());
    QCOMPARE(first->text_edit->text(), QStringLiteral("one"));
    QVERIFY(first->up_button->isChecked());
    // Another tab destroys it; the next one starts empty.
    w->tab_widget->setCurrentIndex(0);
    QVERIFY(!first && !find_text_window);
    w->tab_widget->setCurrentIndex(2);
    QVERIFY(trigger_enabled(w->act_editor_find));
    auto *second = qobject_cast<win_find_text *>(find_text_window.data());
    QVERIFY(second);
    QVERIFY(second->text_edit->text().isEmpty() && second->down_button->isChecked());
}

void tst_text_windows::find_window_outlives_its_editor()
{
    shell_fixture shell;
    win_main *w = shell.window.get();
    shell.open_project();
    w->tab_widget->setCurrentIndex(2);
    QVERIFY(trigger_enabled(w->act_editor_find));
    QVERIFY(trigger_enabled(w->act_editor_style));
    // The Info document goes while both windows are open.
    w->delete_document(2);
    QVERIFY(!current_info_document || current_info_document->editor()->document());
    if (auto *find = qobject_cast<win_find_text *>(find_text_window.data())) {
        QVERIFY(!find->target());
        find->text_edit->setText(QStringLiteral("x"));
        find->find();
    }
    if (auto *style = qobject_cast<win_style *>(style_window.data())) {
        QVERIFY(!style->editor());
        style->bold_button->click();
    }
    // A window built for a gone editor is never handed out again.
    QTextEdit other;
    show_find_text_window(w, &other);
    QCOMPARE(qobject_cast<win_find_text *>(find_text_window.data())->target(), &other);
    destroy_find_text_window();
}

QTEST_MAIN(tst_text_windows)
#include "tst_text_windows.moc"
