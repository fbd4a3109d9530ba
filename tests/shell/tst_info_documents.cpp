// The Info documents of a project read from a file make their editors only
// when first shown or needed: a read of many notes makes none, a save of
// notes nobody opened writes them as read, byte for byte, and a note shown
// later shows, edits, undoes, prints and saves as one made at once.

#include <QtTest>

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QXmlStreamReader>

#include "design/stored/stored_file.h"
#include "design/stored/stored_limits.h"
#include "modal_script.h"
#include "shell/app_state.h"
#include "shell/documents.h"
#include "shell/info_document.h"
#include "shell/win_main.h"
#include "shell_fixture.h"
#include "support/info_html_fixtures.h"
#include "support/test_support.h"

namespace {

// Notes of several forms: the editor's own, one stored without the line
// feeds between its tags, and hand-written ones the editor would write
// otherwise.
QStringList notes_of(int count)
{
    const QString own = QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
        "<html><head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">\np, li { white-space: "
        "pre-wrap; }\n</style></head><body style=\" font-family:'Arial'; font-size:12pt; font-weight:400; "
        "font-style:normal;\">\n<p style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; "
        "-qt-block-indent:0; text-indent:0px;\">Note %1</p></body></html>");
    QStringList notes;
    for (int i = 0; i < count; ++i) {
        switch (i % 4) {
        case 0:
            notes << own.arg(i);
            break;
        case 1:
            notes << QString(own.arg(i)).remove(QLatin1Char('\n'));
            break;
        case 2:
            notes << QStringLiteral("<p>Note %1 &amp; <b>bold</b></p>").arg(i);
            break;
        default:
            notes << QStringLiteral("Note %1 <i>plain</i>  with  blanks").arg(i);
            break;
        }
    }
    return notes;
}

QString plain_text_of(int i)
{
    switch (i % 4) {
    case 2:
        return QStringLiteral("Note %1 & bold").arg(i);
    case 3:
        return QStringLiteral("Note %1 plain with blanks").arg(i);
    default:
        return QStringLiteral("Note %1").arg(i);
    }
}

// A project of one sheet, shown first, then an Info document per note.
QString write_project_of_notes(const QString &path, const QStringList &notes)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ardvinproject>\n"
                      "<ardvinproject version=\"1.4.5\">\n"
                      "  <document name=\"Schematic 1\" type=\"sch\" pagewidth=\"1169289\" pageheight=\"826770\" "
                      "organization=\"\" title=\"\" docnum=\"\" rev=\"\" date=\"\">\n  </document>\n";
    for (int i = 0; i < notes.size(); ++i) {
        QString quoted = notes.at(i);
        quoted.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace("\"", "&quot;");
        quoted.replace("\n", "&#10;");
        text += QStringLiteral("  <document name=\"Info %1\" type=\"txt\" html=\"%2\">\n  </document>\n")
                    .arg(i + 1)
                    .arg(quoted)
                    .toUtf8();
    }
    text += "</ardvinproject>\n";
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(pack_stored_text(text));
    return path;
}

QByteArray file_bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

QStringList stored_notes(const QString &path)
{
    QByteArray text;
    if (!unpack_stored_bytes(file_bytes(path), text))
        return {QStringLiteral("<not a stored file>")};
    QXmlStreamReader xml(text);
    QStringList notes;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("document")
            && xml.attributes().value(QLatin1String("type")) == QLatin1String("txt"))
            notes << xml.attributes().value(QLatin1String("html")).toString();
    }
    return notes;
}

// The fixture's window, shown at a size where asked, opening a project of
// the notes written to p.tvn in its folder.
bool open_notes(shell_fixture &f, const QStringList &notes, bool shown = true)
{
    win_main *w = f.window.get();
    if (shown) {
        w->resize(900, 700);
        w->show();
    }
    return w->open_file(write_project_of_notes(f.environment.path() + QStringLiteral("/p.tvn"), notes));
}

int made_editors()
{
    int made = 0;
    for (const info_document *info : qAsConst(text_documents))
        made += info->made_editor() != nullptr;
    return made;
}

}  // namespace

class tst_info_documents : public QObject {
    Q_OBJECT

private slots:
    void many_notes_open_without_editors_and_save_as_read();
    void shown_note_edits_undoes_and_saves();
    void editor_asked_for_holds_its_note();
    void close_question_only_for_edited_notes();
    void note_prints_to_pdf_when_first_needed_data();
    void note_prints_to_pdf_when_first_needed();
    void note_first_shown_is_laid_out_once_data();
    void note_first_shown_is_laid_out_once();
};

// 400 notes open with no editor made; saved unopened they are stored as
// read, and the file the program wrote is written again byte for byte.
void tst_info_documents::many_notes_open_without_editors_and_save_as_read()
{
    shell_fixture f;
    win_main *w = f.window.get();
    w->resize(900, 700);
    w->show();
    const QStringList notes = notes_of(400);
    const QString hand = write_project_of_notes(f.environment.path() + QStringLiteral("/hand.tvn"), notes);
    const int before = info_document::editors_made();
    QVERIFY(w->open_file(hand));
    QCoreApplication::processEvents();
    QCOMPARE(w->tab_widget->count(), 401);
    QCOMPARE(w->tab_widget->currentIndex(), 0);
    QCOMPARE(text_documents.size(), 400);
    QCOMPARE(info_document::editors_made(), before);
    QVERIFY(!w->isWindowModified());

    const QString first = f.environment.path() + QStringLiteral("/first.tvn");
    QVERIFY(w->save_to_file(first));
    QCOMPARE(stored_notes(first), notes);
    QCOMPARE(info_document::editors_made(), before);

    QVERIFY(w->open_file(first));
    QCoreApplication::processEvents();
    const QString second = f.environment.path() + QStringLiteral("/second.tvn");
    QVERIFY(w->save_to_file(second));
    QCOMPARE(file_bytes(second), file_bytes(first));
    QCOMPARE(info_document::editors_made(), before);
}

// A note shown late shows its text unmodified; typed into, it marks its
// tab and the window, undoes to unmodified, and saves with the edit while
// the notes never shown are stored as read.
void tst_info_documents::shown_note_edits_undoes_and_saves()
{
    shell_fixture f;
    win_main *w = f.window.get();
    const QStringList notes = notes_of(40);
    QVERIFY(open_notes(f, notes));
    // The keys follow to the note from the drawing that had them.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->tab_widget->widget(0)->setFocus();
    QCOMPARE(QApplication::focusWidget(), w->tab_widget->widget(0));
    for (int i : {5, 6, 7}) {
        w->tab_widget->setCurrentIndex(i + 1);
        QCoreApplication::processEvents();
        QTextEdit *editor = text_documents.at(i)->made_editor();
        QVERIFY(editor && editor->isVisible());
        QCOMPARE(editor->toPlainText(), plain_text_of(i));
        QCOMPARE(QApplication::focusWidget(), editor);
        QCOMPARE(w->tab_widget->tabText(i + 1), QStringLiteral("Info %1").arg(i + 1));
    }
    QCOMPARE(made_editors(), 3);
    QVERIFY(!w->isWindowModified());
    QVERIFY(!w->act_edit_undo->isEnabled());

    QTextEdit *editor = text_documents.at(7)->made_editor();
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("x"));
    QCOMPARE(w->tab_widget->tabText(8), QStringLiteral("Info 8*"));
    QVERIFY(w->isWindowModified());
    QVERIFY(w->act_edit_undo->isEnabled());
    w->edit_undo();
    QCOMPARE(w->tab_widget->tabText(8), QStringLiteral("Info 8"));
    QVERIFY(!w->isWindowModified());
    w->edit_redo();
    QCOMPARE(editor->toPlainText(), QLatin1Char('x') + plain_text_of(7));
    QVERIFY(w->isWindowModified());

    const QString saved = f.environment.path() + QStringLiteral("/saved.tvn");
    QVERIFY(w->save_to_file(saved));
    QVERIFY(!w->isWindowModified());
    QCOMPARE(w->tab_widget->tabText(8), QStringLiteral("Info 8"));
    QVERIFY(!w->act_edit_undo->isEnabled());
    const QStringList stored = stored_notes(saved);
    QCOMPARE(stored.size(), notes.size());
    for (int i = 0; i < notes.size(); ++i) {
        if (i == 7) {
            QTextDocument read;
            read.setHtml(stored.at(i));
            QCOMPARE(read.toPlainText(), QLatin1Char('x') + plain_text_of(7));
        } else if (i % 4 != 1 || i < 5 || i > 7) {
            // A note shown is stored in the editor's form once it has it
            // (the note without its line feeds gets them back); the rest
            // as read.
            QCOMPARE(stored.at(i), notes.at(i));
        }
    }
    QCOMPARE(made_editors(), 3);
}

// The editor of a note whose tab is not shown, made when asked for, holds
// the note at once, unmodified.
void tst_info_documents::editor_asked_for_holds_its_note()
{
    shell_fixture f;
    win_main *w = f.window.get();
    const QStringList notes = notes_of(8);
    QVERIFY(open_notes(f, notes));
    QTextEdit *editor = text_documents.at(2)->editor();
    QVERIFY(!editor->isVisible());
    QCOMPARE(editor->toPlainText(), plain_text_of(2));
    QCOMPARE(made_editors(), 1);
    QVERIFY(!w->isWindowModified());
    QCOMPARE(w->tab_widget->tabText(3), QStringLiteral("Info 3"));
    const QString saved = f.environment.path() + QStringLiteral("/saved.tvn");
    QVERIFY(w->save_to_file(saved));
    QCOMPARE(stored_notes(saved), notes);
}

// Nothing edited asks nothing, however many notes there are; an edit of a
// note shown late asks before the project closes, and is saved on Yes.
void tst_info_documents::close_question_only_for_edited_notes()
{
    shell_fixture f;
    win_main *w = f.window.get();
    QVERIFY(open_notes(f, notes_of(30)));
    const QString path = f.environment.path() + QStringLiteral("/p.tvn");
    QVERIFY(w->maybe_save());
    QCOMPARE(made_editors(), 0);

    w->tab_widget->setCurrentIndex(20);
    QCoreApplication::processEvents();
    QTest::keyClicks(text_documents.at(19)->made_editor(), QStringLiteral("y"));
    modal_script script;
    script.button(QStringLiteral("Cancel"));
    QVERIFY(!w->maybe_save());
    QVERIFY(script.done());
    QVERIFY(script.unexpected.isEmpty());
    QVERIFY(w->isWindowModified());
    QCOMPARE(made_editors(), 1);

    // Saved through the question, the edit is stored, the rest as read.
    modal_script yes;
    yes.button(QStringLiteral("Yes"));
    QVERIFY(w->maybe_save());
    QVERIFY(yes.done());
    QVERIFY(!w->isWindowModified());
    const QStringList stored = stored_notes(path);
    QCOMPARE(stored.size(), 30);
    QTextDocument read;
    read.setHtml(stored.at(19));
    QCOMPARE(read.toPlainText(), QLatin1Char('y') + plain_text_of(19));
    QCOMPARE(stored.mid(0, 19), notes_of(30).mid(0, 19));
    QCOMPARE(made_editors(), 1);
}

void tst_info_documents::note_prints_to_pdf_when_first_needed_data()
{
    QTest::addColumn<bool>("shown");
    QTest::newRow("window shown") << true;
    QTest::newRow("window hidden") << false;
}

// The PDF of a note whose tab was never shown before holds its text, in a
// window shown and in one never shown (where no tab shows it).
void tst_info_documents::note_prints_to_pdf_when_first_needed()
{
    QFETCH(bool, shown);
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    shell_fixture f;
    win_main *w = f.window.get();
    QVERIFY(open_notes(f, notes_of(12), shown));
    QCOMPARE(made_editors(), 0);
    w->tab_widget->setCurrentIndex(11);
    QCOMPARE(w->current_document_kind(), 2);
    const QString pdf = f.environment.path() + QStringLiteral("/note.pdf");
    modal_script script;
    script.file(pdf);
    QVERIFY(trigger_enabled(w->act_file_print_to_pdf));
    QVERIFY(script.done());
    QVERIFY(script.unexpected.isEmpty());
    QProcess text;
    text.start(pdftotext, {pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(30000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(printed.contains(plain_text_of(10)), qPrintable(printed));
    QCOMPARE(made_editors(), 1);
    QVERIFY(!w->isWindowModified());
}

QTEST_MAIN(tst_info_documents)
#include "tst_info_documents.moc"

void tst_info_documents::note_first_shown_is_laid_out_once_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("passes_max");    // layouts from the switch to the tab on
    QTest::addColumn<int>("laid_out_max");  // characters laid out then
    QTest::addColumn<bool>("scrolls");
    const QString words = QStringLiteral("a paragraph of words that never ends, ");
    QString paragraph = words.repeated(2000000 / words.size() + 1);
    paragraph.truncate(2000000);
    QTest::newRow("one paragraph of 2,000,000 characters")
        << "<p>" + paragraph + "</p>" << 1 << 4 * info_html_block_length_max << true;
    QTest::newRow("20,000 line breaks") << "<p>" + QStringLiteral("a<br>").repeated(20000) + "</p>" << 1
                                        << 4 * info_html_block_length_max << true;
    QTest::newRow("table of 1,600 cells") << html_table_of(40, 40) << 1 << info_html_length_max << true;
    // Too few blocks to tell that it cannot fit: laid out with the scroll
    // bar and then without.
    QTest::newRow("table of 5 x 10 cells") << html_table_of(5, 10) << 2 << info_html_length_max << false;
    QTest::newRow("short note") << QStringLiteral("<p>Short</p>") << 1 << info_html_length_max << false;
}

// The note of a tab shown for the first time is put into its editor before
// the editor shows, and laid out as the editor shows, once, at the size it
// shows with and as far as it shows; put into the shown editor, a long
// paragraph was laid out whole as it was read, and again at every cut.
void tst_info_documents::note_first_shown_is_laid_out_once()
{
    QFETCH(QString, html);
    QFETCH(int, passes_max);
    QFETCH(int, laid_out_max);
    QFETCH(bool, scrolls);
    shell_fixture f;
    win_main *w = f.window.get();
    QVERIFY(open_notes(f, {QStringLiteral("<p>First</p>"), html}));
    QCoreApplication::processEvents();
    info_document *page = text_documents.at(1);
    QVERIFY(!page->made_editor());
    int passes = 0;
    int filled = 0;
    int filled_shown = 0;
    connect(page, &info_document::editor_made, this, [&](QTextEdit *editor) {
        connect(editor->document()->documentLayout(), &QAbstractTextDocumentLayout::update, this,
                [&passes] { ++passes; });
        connect(editor->document(), &QTextDocument::contentsChange, this, [&filled, &filled_shown, editor] {
            ++filled;
            filled_shown += editor->isVisible();
        });
    });
    w->tab_widget->setCurrentIndex(2);
    QCoreApplication::processEvents();
    QTextEdit *editor = page->made_editor();
    QVERIFY(editor && editor->isVisible());
    QVERIFY(filled > 0);
    QCOMPARE(filled_shown, 0);
    QVERIFY2(passes <= passes_max, qPrintable(QString::number(passes)));
    int laid_out = 0;
    for (QTextBlock b = editor->document()->begin(); b.isValid(); b = b.next())
        laid_out += b.layout()->lineCount() > 0 ? b.length() : 0;
    QVERIFY2(laid_out > 0 && laid_out <= laid_out_max, qPrintable(QString::number(laid_out)));
    QCOMPARE(editor->verticalScrollBar()->isVisible(), scrolls);
    QCOMPARE(editor->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);

    // It shows and is stored as the note it is, unmodified.
    QTextDocument plain;
    plain.setHtml(html);
    QCOMPARE(editor->toPlainText().remove(QLatin1Char('\n')), plain.toPlainText().remove(QLatin1Char('\n')));
    QVERIFY(!w->isWindowModified());
    QVERIFY(!editor->document()->isModified());
    const QString saved = f.environment.path() + QStringLiteral("/saved.tvn");
    QVERIFY(w->save_to_file(saved));
    QCOMPARE(stored_notes(saved).value(1), html);
}
