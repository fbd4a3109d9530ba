// The XML editor on the real window: a project's text round trip through
// the stored container and back into the main window, the refusal of files
// that are not stored files, the warning before a text the reader would
// refuse replaces a file, the save question on close, the find window that
// goes with the editor, and the highlighter's colours.

#include <QtTest>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include "canvas/current_document.h"
#include "design/stored_file.h"
#include "dialogs/dialog_common.h"
#include "dialogs/win_find_text.h"
#include "editors/win_xml_editor.h"
#include "editors/xml_highlighter.h"
#include "modal_script.h"
#include "shell_fixture.h"

namespace {

QByteArray file_bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A saved project whose Info document holds the given text.
QString saved_project(shell_fixture &shell, const QString &name, const QString &notes)
{
    win_main *w = shell.window.get();
    shell.open_project();
    w->tab_widget->setCurrentIndex(2);
    current_text_editor->setPlainText(notes);
    const QString path = shell.environment.path() + QLatin1Char('/') + name;
    if (!w->save_to_file(path))
        return QString();
    return path;
}

void replace_text(QTextEdit *edit, const QString &from, const QString &to)
{
    QTextCursor cursor = edit->document()->find(from);
    QVERIFY2(!cursor.isNull(), qPrintable(from));
    cursor.insertText(to);
}

// The format the highlighter gives the character at column of the line.
QTextCharFormat format_at(QTextDocument *document, int line, int column)
{
    const QTextBlock block = document->findBlockByNumber(line);
    for (const QTextLayout::FormatRange &range : block.layout()->formats())
        if (column >= range.start && column < range.start + range.length)
            return range.format;
    return QTextCharFormat();
}

}  // namespace

class tst_xml_editor : public QObject {
    Q_OBJECT

private slots:
    void empty_state();
    void round_trip_into_the_main_window();
    void refuses_what_is_no_stored_file_data();
    void refuses_what_is_no_stored_file();
    void warns_before_writing_a_refused_text();
    void save_question_on_close();
    void failed_save_keeps_the_window();
    void find_goes_with_the_editor();
    void highlighter_colours();
    void opens_from_the_tools_menu();
};

void tst_xml_editor::empty_state()
{
    shell_fixture shell;
    win_xml_editor editor(shell.window.get(), standard_dialog_flags());
    QCOMPARE(editor.windowTitle(), QStringLiteral("XML Editor"));
    QVERIFY(!editor.edit->isEnabled());
    QVERIFY(!editor.act_save->isEnabled() && !editor.act_save_as->isEnabled());
    editor.menu_edit_open();
    QVERIFY(!editor.act_paste->isEnabled() && !editor.act_find->isEnabled());
    QVERIFY(editor.row_label->text().isEmpty() && editor.column_label->text().isEmpty());
}

void tst_xml_editor::round_trip_into_the_main_window()
{
    shell_fixture shell;
    win_main *w = shell.window.get();
    const QString path = saved_project(shell, QStringLiteral("p.tvn"), QStringLiteral("first draft"));
    QVERIFY(!path.isEmpty());

    win_xml_editor editor(w, standard_dialog_flags());
    QVERIFY(editor.open_path(path, 1));
    QCOMPARE(editor.windowTitle(), QStringLiteral("p.tvn[*] - XML Editor"));
    QVERIFY(editor.edit->toPlainText().contains(QStringLiteral("ardvinproject")));
    QCOMPARE(editor.row_label->text(), QStringLiteral("Row 1"));
    QCOMPARE(editor.column_label->text(), QStringLiteral("Column 1"));
    QVERIFY(!editor.isWindowModified() && !editor.act_undo->isEnabled() && editor.act_save_as->isEnabled());

    replace_text(editor.edit, QStringLiteral("first draft"), QStringLiteral("second draft"));
    QVERIFY(editor.isWindowModified() && editor.act_save->isEnabled() && editor.act_undo->isEnabled());
    QVERIFY(trigger_enabled(editor.act_save));
    QVERIFY(!editor.isWindowModified() && !editor.act_save->isEnabled() && !editor.act_undo->isEnabled());
    QCOMPARE(editor.edit->textCursor().position(), 0);

    // The main window reads what was saved.
    w->mark_all_saved();
    QVERIFY(w->open_file(path));
    w->tab_widget->setCurrentIndex(2);
    QCOMPARE(current_text_editor->toPlainText(), QStringLiteral("second draft"));
    // And the editor shows the stored text again as it was saved.
    const QString saved = editor.edit->toPlainText();
    win_xml_editor again(w, standard_dialog_flags());
    QVERIFY(again.open_path(path, 1));
    QCOMPARE(again.edit->toPlainText(), saved);
}

void tst_xml_editor::refuses_what_is_no_stored_file_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("plain text") << QByteArray("<ardvinproject/>");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("five bytes") << QByteArray("\0\0\0\1x", 5);
}

void tst_xml_editor::refuses_what_is_no_stored_file()
{
    QFETCH(QByteArray, bytes);
    shell_fixture shell;
    const QString good = saved_project(shell, QStringLiteral("good.tvn"), QStringLiteral("kept"));
    const QString bad = shell.environment.path() + QStringLiteral("/bad.tvn");
    {
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    win_xml_editor editor(shell.window.get(), standard_dialog_flags());
    QVERIFY(editor.open_path(good, 1));
    const QString text = editor.edit->toPlainText();
    modal_answer box;
    answer_next_modal(&box);
    QVERIFY(!editor.open_path(bad, 2));
    QVERIFY(box.answered);
    QCOMPARE(box.title, QStringLiteral("Error"));
    QCOMPARE(box.text, not_ardvin_message(bad));
    QCOMPARE(editor.edit->toPlainText(), text);
    QCOMPARE(editor.path, good);
    QCOMPARE(editor.file_kind, quint8(1));
    QCOMPARE(editor.windowTitle(), QStringLiteral("good.tvn[*] - XML Editor"));
}

void tst_xml_editor::warns_before_writing_a_refused_text()
{
    shell_fixture shell;
    const QString path = saved_project(shell, QStringLiteral("p.tvn"), QStringLiteral("notes"));
    const QByteArray before = file_bytes(path);
    win_xml_editor editor(shell.window.get(), standard_dialog_flags());
    QVERIFY(editor.open_path(path, 1));
    QTextCursor end(editor.edit->document());
    end.movePosition(QTextCursor::End);
    end.insertText(QStringLiteral("<broken"));

    // No: the file stays as it was, the text stays modified.
    modal_answer no;
    answer_next_modal(&no, QStringLiteral("No"));
    QVERIFY(!editor.file_save());
    QVERIFY(no.answered);
    QCOMPARE(no.title, QStringLiteral("Ardvin"));
    QVERIFY2(no.text.contains(QStringLiteral("Parse error at line")), qPrintable(no.text));
    QCOMPARE(file_bytes(path), before);
    QVERIFY(editor.isWindowModified());

    // Yes: written as asked.
    modal_answer yes;
    answer_next_modal(&yes, QStringLiteral("Yes"));
    QVERIFY(editor.file_save());
    QVERIFY(!editor.isWindowModified());
    QByteArray stored;
    QVERIFY(unpack_stored_bytes(file_bytes(path), stored));
    QVERIFY(stored.endsWith("<broken"));
}

void tst_xml_editor::save_question_on_close()
{
    shell_fixture shell;
    const QString path = saved_project(shell, QStringLiteral("p.tvn"), QStringLiteral("notes"));
    win_xml_editor editor(shell.window.get(), standard_dialog_flags());
    QVERIFY(editor.open_path(path, 1));
    editor.show();
    replace_text(editor.edit, QStringLiteral("notes"), QStringLiteral("other"));

    modal_script cancel;
    cancel.button(QStringLiteral("Cancel"));
    QVERIFY(!editor.close());
    QVERIFY(cancel.done() && cancel.unexpected.isEmpty());
    QCOMPARE(cancel.seen.value(0).text,
             QStringLiteral("The file p.tvn has been modified. Do you want to save it now?"));
    QVERIFY(editor.isVisible());

    modal_script yes;
    yes.button(QStringLiteral("Yes"));
    QVERIFY(editor.close());
    QVERIFY(yes.done() && yes.unexpected.isEmpty());
    QByteArray stored;
    QVERIFY(unpack_stored_bytes(file_bytes(path), stored));
    QVERIFY(stored.contains("other"));
}

void tst_xml_editor::failed_save_keeps_the_window()
{
    shell_fixture shell;
    const QString path = saved_project(shell, QStringLiteral("p.tvn"), QStringLiteral("notes"));
    win_xml_editor editor(shell.window.get(), standard_dialog_flags());
    QVERIFY(editor.open_path(path, 1));
    editor.show();
    replace_text(editor.edit, QStringLiteral("notes"), QStringLiteral("other"));
    editor.path = shell.environment.path() + QStringLiteral("/missing/p.tvn");

    // Yes, the write fails and is reported: the window and its edits stay.
    modal_script script;
    script.button(QStringLiteral("Yes")).button(QStringLiteral("OK"));
    QVERIFY(!editor.close());
    QVERIFY(script.done() && script.unexpected.isEmpty());
    QVERIFY(script.seen.value(1).text.startsWith(QStringLiteral("Cannot write file")));
    QVERIFY(editor.isVisible() && editor.isWindowModified());
    QVERIFY(editor.edit->toPlainText().contains(QStringLiteral("other")));

    modal_script no;
    no.button(QStringLiteral("No"));
    QVERIFY(editor.close());
}

void tst_xml_editor::find_goes_with_the_editor()
{
    shell_fixture shell;
    win_main *w = shell.window.get();
    const QString path = saved_project(shell, QStringLiteral("p.tvn"), QStringLiteral("notes"));
    QVERIFY(trigger_enabled(w->act_editor_find));
    QPointer<QWidget> info_find = find_text_window;
    QVERIFY(info_find);
    {
        win_xml_editor editor(w, standard_dialog_flags());
        QVERIFY(editor.open_path(path, 1));
        editor.menu_edit_open();
        QVERIFY(trigger_enabled(editor.act_find));
        QVERIFY(!info_find);
        auto *find = qobject_cast<win_find_text *>(find_text_window.data());
        QVERIFY(find && find->target() == editor.edit && find->parentWidget() == &editor);
        find->text_edit->setText(QStringLiteral("ardvinproject"));
        find->find();
        QCOMPARE(editor.edit->textCursor().selectedText(), QStringLiteral("ardvinproject"));
    }
    QVERIFY(!find_text_window);
}

void tst_xml_editor::highlighter_colours()
{
    QTextDocument document;
    Highlighter highlighter(&document);
    document.setPlainText(QStringLiteral("<pad value=\"10k\" name=\"a text\" other=\"a_b\"/>"));
    highlighter.rehighlight();  // its first pass waits for the event loop otherwise
    const QColor blue(0, 0, 128), green(0, 128, 0);
    // "pad" and "value" dark blue bold.
    QCOMPARE(format_at(&document, 0, 1).foreground().color(), blue);
    QCOMPARE(format_at(&document, 0, 1).fontWeight(), int(QFont::Bold));
    QCOMPARE(format_at(&document, 0, 5).foreground().color(), blue);
    // The quoted 10k, quotes included, green and not bold.
    for (int column : {11, 12, 15}) {
        QCOMPARE(format_at(&document, 0, column).foreground().color(), green);
        QVERIFY(format_at(&document, 0, column).fontWeight() != int(QFont::Bold));
    }
    // A keyword inside a quoted value ends green.
    const int inner = document.toPlainText().indexOf(QStringLiteral("text"));
    QCOMPARE(format_at(&document, 0, inner).foreground().color(), green);
    QVERIFY(format_at(&document, 0, inner).fontWeight() != int(QFont::Bold));
    // An underscore leaves the value uncoloured.
    const int odd = document.toPlainText().indexOf(QStringLiteral("\"a_b"));
    QVERIFY(!format_at(&document, 0, odd).hasProperty(QTextFormat::ForegroundBrush));
}

void tst_xml_editor::opens_from_the_tools_menu()
{
    shell_fixture shell;
    win_main *w = shell.window.get();
    modal_script script;
    QString title;
    script.step([&title](QWidget *modal) {
        title = modal->windowTitle();
        modal->close();
    });
    QVERIFY(trigger_enabled(w->act_tools_xml_editor));
    QVERIFY(script.done() && script.unexpected.isEmpty());
    QCOMPARE(title, QStringLiteral("XML Editor"));
}

QTEST_MAIN(tst_xml_editor)
#include "tst_xml_editor.moc"
