// Stored files read into the main window and written from it: the window's
// documents (views, tabs, Info editors) write the same bytes as the records
// do, an edit on a sheet's undo stack dates the sheet, an Info editor shows
// nothing the file names from outside, and a refused file leaves no tab.

#include <QClipboard>
#include <QMimeData>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QTextTable>
#include <QToolButton>
#include <QUndoCommand>
#include <QXmlStreamReader>
#include <QtTest>

#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_view.h"
#include "design/records/object_data.h"
#include "design/stored/canonical_line_scanner.h"
#include "design/stored/stored_file.h"
#include "design/stored/stored_limits.h"
#include "design/stored/xml_sax_handler.h"
#include "design/stored/xml_writer.h"
#include "dialogs/win_style.h"
#include "shell/app_state.h"
#include "shell/documents.h"
#include "shell/info_document.h"
#include "shell_fixture.h"
#include "support/info_html_fixtures.h"
#include "support/test_support.h"

namespace {

QByteArray golden(const QString &name)
{
    QFile f(source_dir() + QStringLiteral("/tests/design/data/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<no golden file>");
    return f.readAll();
}

void write_stored(const QString &path, const QByteArray &text)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(pack_stored_text(text));
}

QByteArray read_stored(const QString &path)
{
    QFile f(path);
    QByteArray text;
    if (!f.open(QIODevice::ReadOnly) || !unpack_stored_bytes(f.readAll(), text))
        return QByteArray("<not a stored file>");
    return text;
}

bool read_file(const QString &path)
{
    close_all_documents();
    xml_sax_handler reader;
    return reader.parse_file(path, false);
}

QByteArray written_text(const QString &path)
{
    xml_writer writer;
    if (!writer.save_file(path, file_type, program_version))
        return QByteArray("<not written>");
    return read_stored(path);
}

// The HTML of every Info document of a stored project, in tab order, as an
// XML reader of Qt's reads it (the program writes a value's line feeds,
// carriage returns and tabs as references, which such a reader keeps).
QStringList stored_notes(const QString &path)
{
    QXmlStreamReader xml(read_stored(path));
    QStringList notes;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("document")
            && xml.attributes().value(QLatin1String("type")) == QLatin1String("txt"))
            notes << xml.attributes().value(QLatin1String("html")).toString();
    }
    return notes;
}

// A project of one sheet, shown first, then an Info document per note.
QByteArray project_of_notes(const QStringList &notes)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ardvinproject>\n"
                      "<ardvinproject version=\"1.4.5\">\n"
                      "  <document name=\"Schematic 1\" type=\"sch\" pagewidth=\"1169289\" pageheight=\"826770\" "
                      "organization=\"\" title=\"\" docnum=\"\" rev=\"\" date=\"\">\n  </document>\n";
    for (int i = 0; i < notes.size(); ++i) {
        QString quoted = notes.at(i);
        quoted.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace("\"", "&quot;");
        text += QStringLiteral("  <document name=\"Info %1\" type=\"txt\" html=\"%2\">\n  </document>\n")
                    .arg(i + 1)
                    .arg(quoted)
                    .toUtf8();
    }
    return text + "</ardvinproject>\n";
}

// Each note's text, block by block, with the list and table cell it
// stands in.
QStringList structure_of_html(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    QStringList lines;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        QString line = b.text();
        if (b.textList())
            line += QStringLiteral(" | list item %1").arg(b.textList()->itemNumber(b));
        const QTextCursor at(b);
        if (const QTextTable *table = at.currentTable())
            line += QStringLiteral(" | cell %1,%2").arg(table->cellAt(at).row()).arg(table->cellAt(at).column());
        lines << line;
    }
    return lines;
}

// Shows every tab once, the first last.
void show_every_tab(win_main *w)
{
    for (int i = 1; i <= w->tab_widget->count(); ++i) {
        w->tab_widget->setCurrentIndex(i % w->tab_widget->count());
        QCoreApplication::processEvents();
    }
}

// One way a user tries to change a note: typing, the keys and commands
// of the clipboard, a drop, the Style window.
void try_to_edit(win_main *w, QTextEdit *editor, const QString &attempt)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    editor->setFocus();
    if (attempt == QLatin1String("typing")) {
        QTest::keyClicks(editor, QStringLiteral("x"));
    } else if (attempt == QLatin1String("delete key")) {
        QTest::keyClick(editor, Qt::Key_Delete);
    } else if (attempt == QLatin1String("paste key")) {
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    } else if (attempt == QLatin1String("paste command")) {
        QVERIFY(trigger_enabled(w->act_edit_paste));
    } else if (attempt == QLatin1String("cut command")) {
        editor->selectAll();
        QVERIFY(trigger_enabled(w->act_edit_cut));
    } else if (attempt == QLatin1String("drop")) {
        QMimeData data;
        data.setText(QStringLiteral("dropped"));
        const QPoint at = editor->viewport()->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor->viewport(), &drop);
    } else {
        editor->selectAll();
        if (!style_window)
            QVERIFY(trigger_enabled(w->act_editor_style));
        auto *style = qobject_cast<win_style *>(style_window.data());
        QVERIFY(style);
        QTest::mouseClick(attempt == QLatin1String("bold") ? style->bold_button : style->center_button, Qt::LeftButton);
    }
}

}  // namespace

class tst_window_files : public QObject {
    Q_OBJECT
private slots:
    void golden_files_through_the_window_data();
    void golden_files_through_the_window();
    void date_follows_the_undo_stack();
    void info_html_loads_nothing();
    void refused_file_leaves_no_tab();
    void notes_are_stored_as_read();
    void golden_project_as_its_writer_stored_it();
    void notes_keep_their_line_breaks();
    void note_beyond_a_bound_is_shown_simplified_and_kept();
    void edited_notes_are_stored_as_edited();
    void simplified_note_is_read_only_until_its_edit_is_agreed_data();
    void simplified_note_is_read_only_until_its_edit_is_agreed();
};

void tst_window_files::golden_files_through_the_window_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("project") << "project.tvn.xml";
    QTest::newRow("symbol") << "symbol.ssf.xml";
    QTest::newRow("footprint") << "footprint.pff.xml";
}

void tst_window_files::golden_files_through_the_window()
{
    QFETCH(QString, name);
    shell_fixture f;
    const QByteArray text = golden(name);
    const QString p = f.environment.path() + QLatin1Char('/') + name.section('.', 0, 1);
    write_stored(p, text);
    QVERIFY(read_file(p));
    QVERIFY(!document_views.isEmpty());
    const QByteArray written = written_text(p);
    QVERIFY2(written == text, qPrintable(first_difference(written, text)));
}

void tst_window_files::date_follows_the_undo_stack()
{
    shell_fixture f;
    const QString p = f.environment.path() + QStringLiteral("/project.tvn");
    write_stored(p, golden(QStringLiteral("project.tvn.xml")));
    QVERIFY(read_file(p));
    QCOMPARE(sheet_views.size(), 2);
    myGraphicsView *sheet = sheet_views.first();
    const QString p2 = f.environment.path() + QStringLiteral("/again.tvn");
    QVERIFY(written_text(p2).contains("date=\"3 March 2024\""));
    sheet->undo_stack.push(new QUndoCommand(QStringLiteral("edit")));
    const QString today = QLocale::system().toString(QDate::currentDate(), QStringLiteral("d MMMM yyyy"));
    const QByteArray text = written_text(p2);
    QVERIFY2(text.contains(QStringLiteral("date=\"%1\"").arg(today).toUtf8()), text.constData());
    QCOMPARE(sheet->title_date->text, today);
    // The unedited second sheet keeps its empty date.
    QVERIFY(text.contains("rev=\"Rev.\" date=\"\""));
}

void tst_window_files::info_html_loads_nothing()
{
    shell_fixture f;
    const QString folder = f.environment.path();
    QImage red(2, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString image = folder + QStringLiteral("/secret.png");
    QVERIFY(red.save(image));
    QFile css(folder + QStringLiteral("/style.css"));
    QVERIFY(css.open(QIODevice::WriteOnly));
    css.write("p { color: #ff0000; }");
    css.close();
    const QString html = QStringLiteral("<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"%1\"></head>"
                                        "<body><p>x<img src=\"%2\"></p><table background=\"%2\"><tr><td>q</td></tr>"
                                        "</table></body></html>")
                             .arg(css.fileName(), image);
    QString quoted = html;
    quoted.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace("\"", "&quot;");
    const QString p = folder + QStringLiteral("/info.tvn");
    write_stored(p, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ardvinproject>\n"
                                   "<ardvinproject version=\"1.4.5\">\n"
                                   "  <document name=\"Info 1\" type=\"txt\" html=\"%1\">\n  </document>\n"
                                   "</ardvinproject>\n")
                        .arg(quoted)
                        .toUtf8());
    QVERIFY(read_file(p));
    QCOMPARE(text_documents.size(), 1);
    QTextEdit *editor = text_documents.first()->editor();
    editor->resize(300, 300);
    QImage canvas(300, 300, QImage::Format_ARGB32);
    editor->render(&canvas);
    // The document holds stand-ins, never the file's picture or style.
    const QVariant shown = editor->document()->resource(QTextDocument::ImageResource, QUrl(image));
    QCOMPARE(shown.value<QImage>().size(), QSize(1, 1));
    QVERIFY(!editor->toHtml().contains("#ff0000"));
    // The names stay for the next save.
    QVERIFY(editor->toHtml().contains(image));
}

void tst_window_files::refused_file_leaves_no_tab()
{
    shell_fixture f;
    const QString p = f.environment.path() + QStringLiteral("/hostile.tvn");
    write_stored(p, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ardvinproject>\n"
                    "<ardvinproject version=\"1.4.5\">\n"
                    "  <document name=\"S\" type=\"sch\" pagewidth=\"1169289\" pageheight=\"826770\" "
                    "organization=\"O\" title=\"T\" docnum=\"N\" rev=\"R\" date=\"\">\n"
                    "    <via />\n  </document>\n</ardvinproject>\n");
    modal_answer box;
    answer_next_modal(&box);
    QVERIFY(!read_file(p));
    QVERIFY(box.answered);
    QCOMPARE(file_type, quint8(file_none));
    QVERIFY(document_views.isEmpty());
    QVERIFY(sheet_views.isEmpty());
    QVERIFY(!board_view);
    QVERIFY(text_documents.isEmpty());
    QVERIFY(!current_view);
    QVERIFY(!f.window->tab_widget);
}

// Opens the project and stores it again twice, the second time after a
// reopen, every tab shown before each save but the first: each time its
// notes are the ones given, and the open neither warns nor leaves the
// project modified.
static void check_notes_kept(win_main *w, const QString &path, const QStringList &notes)
{
    modal_answer none;
    answer_next_modal(&none);
    QVERIFY(w->open_file(path));
    QVERIFY(!w->isWindowModified());
    const QString again = path + QStringLiteral(".again.tvn");
    QVERIFY(w->save_to_file(again));
    QCOMPARE(stored_notes(again), notes);
    show_every_tab(w);
    QVERIFY(!w->isWindowModified());
    QVERIFY(w->save_to_file(again));
    QCOMPARE(stored_notes(again), notes);
    QVERIFY(w->open_file(again));
    show_every_tab(w);
    const QString third = path + QStringLiteral(".third.tvn");
    QVERIFY(w->save_to_file(third));
    QCOMPARE(stored_notes(third), notes);
    QVERIFY(!none.answered);
}

// Notes far larger than a person writes, written by hand and by the
// program, come back from a save, a reopen and a save again as they were
// read, whether their tabs were shown or not.
void tst_window_files::notes_are_stored_as_read()
{
    shell_fixture f;
    win_main *w = f.window.get();
    w->resize(900, 700);
    w->show();
    const QString words = QStringLiteral("a paragraph of words that goes on, ");
    const QStringList made = {html_table_of(300, 4), html_table_of(33, 30),
                              QStringLiteral("<p>Line</p>").repeated(2500),
                              "<ol>" + QStringLiteral("<li>Check</li>").repeated(600) + "</ol>",
                              "<p>" + words.repeated(20000 / words.size()) + "</p><p>after</p>"};
    const QString by_hand = f.environment.path() + QStringLiteral("/by_hand.tvn");
    write_stored(by_hand, project_of_notes(made));
    check_notes_kept(w, by_hand, made);

    // The same notes made in the program's editor and saved by it.
    w->file_new_prj();
    for (int i = 0; i < made.size(); ++i) {
        add_document(document_info, QStringLiteral("Made %1").arg(i));
        current_text_editor()->setHtml(made.at(i));
    }
    const QString by_program = f.environment.path() + QStringLiteral("/by_program.tvn");
    QVERIFY(w->save_to_file(by_program));
    const QStringList written = stored_notes(by_program);
    QCOMPARE(written.size(), made.size() + 1);
    for (int i = 0; i < made.size(); ++i)
        QCOMPARE(structure_of_html(written.at(i + 1)), structure_of_html(made.at(i)));
    check_notes_kept(w, by_program, written);
}

// The golden project as the format's writer stores it, its note's line
// feeds as they are, is stored by Open and Save As, then again, as the
// golden file itself is, its note's line feeds as references.
void tst_window_files::golden_project_as_its_writer_stored_it()
{
    shell_fixture f;
    win_main *w = f.window.get();
    w->resize(900, 700);
    w->show();
    const QByteArray reference = golden(QStringLiteral("project.tvn.xml"));
    QByteArray raw = reference;
    raw.replace("&#10;", "\n");
    QVERIFY(raw != reference);
    modal_answer none;
    answer_next_modal(&none);
    // What Open and Save As make of the golden file (the nets of its board
    // are computed on the way).
    const QString golden_path = f.environment.path() + QStringLiteral("/golden.tvn");
    write_stored(golden_path, reference);
    QVERIFY(w->open_file(golden_path));
    QVERIFY(w->save_to_file(golden_path));
    const QByteArray expected = read_stored(golden_path);
    QVERIFY(expected.contains("&#10;"));
    QString p = f.environment.path() + QStringLiteral("/raw.tvn");
    write_stored(p, raw);
    for (int round = 0; round < 2; ++round) {
        QVERIFY(w->open_file(p));
        // The note's tab shown (a sheet shown gets a date where it has none).
        if (round == 1) {
            w->tab_widget->setCurrentIndex(w->tab_widget->count() - 1);
            QCoreApplication::processEvents();
        }
        QVERIFY(!w->isWindowModified());
        const QString again = f.environment.path() + QStringLiteral("/again%1.tvn").arg(round);
        QVERIFY(w->save_to_file(again));
        const QByteArray written = read_stored(again);
        QVERIFY2(written == expected, qPrintable(first_difference(written, expected)));
        p = again;
    }
    QVERIFY(!none.answered);
}

// Notes whose stored HTML holds line feeds and carriage returns as they are
// (as older writers and other tools store them) show their lines and come
// back from Open and Save As, twice, with every line break.
void tst_window_files::notes_keep_their_line_breaks()
{
    shell_fixture f;
    win_main *w = f.window.get();
    w->resize(900, 700);
    w->show();
    // Line feeds alone keep the text in the writer's own form, read without
    // the parser; a carriage return sends the whole text to the parser.
    const QString pre = QStringLiteral("<pre>first line\nsecond line\n  third</pre>");
    const QStringList kinds[] = {{pre, QStringLiteral("<p>two\nwords</p>")},
                                 {pre, QString(pre).replace(QLatin1Char('\n'), QLatin1String("\r\n"))}};
    const QString lines = QStringLiteral("first line\nsecond line\n  third");
    const QStringList shown[] = {{lines, QStringLiteral("two words")}, {lines, lines}};
    for (int k = 0; k < 2; ++k) {
        const QStringList &notes = kinds[k];
        const QString p = f.environment.path() + QStringLiteral("/lines%1.tvn").arg(k);
        const QByteArray text = project_of_notes(notes);
        QCOMPARE(canonical_line_scanner::whole_text_canonical(text), k == 0);
        write_stored(p, text);
        QVERIFY(w->open_file(p));
        for (int i = 0; i < notes.size(); ++i) {
            w->tab_widget->setCurrentIndex(i + 1);
            QCoreApplication::processEvents();
            QCOMPARE(current_text_editor()->toPlainText(), shown[k].at(i));
        }
        check_notes_kept(w, p, notes);
    }
}

// A note that asks for more than a note is shown with opens with a warning
// that names it; it is stored as it was read until it is edited.
void tst_window_files::note_beyond_a_bound_is_shown_simplified_and_kept()
{
    shell_fixture f;
    win_main *w = f.window.get();
    w->resize(900, 700);
    w->show();
    const QStringList notes = {QStringLiteral("<p>Short</p>"),
                               "<ul>" + QStringLiteral("<li>item</li>").repeated(info_html_list_items_max + 1)
                                   + "</ul>"};
    const QString p = f.environment.path() + QStringLiteral("/long.tvn");
    write_stored(p, project_of_notes(notes));
    modal_answer box;
    answer_next_modal(&box);
    QVERIFY(w->open_file(p));
    QVERIFY(box.answered);
    QCOMPARE(box.title, QStringLiteral("Ardvin"));
    QVERIFY2(box.text.contains(QStringLiteral("\"Info 2\"")) && !box.text.contains(QStringLiteral("Info 1"))
                 && box.text.contains(QStringLiteral("simplified")),
             qPrintable(box.text));
    show_every_tab(w);
    QVERIFY(!w->isWindowModified());
    QVERIFY(w->save_to_file(p));
    QCOMPARE(stored_notes(p), notes);
}

// What the user edits is stored from the editor: the text as typed, with
// its paragraphs, list items and cells, a long paragraph shown in pieces
// stored as the one paragraph it is.
void tst_window_files::edited_notes_are_stored_as_edited()
{
    shell_fixture f;
    win_main *w = f.window.get();
    w->resize(900, 700);
    w->show();
    const QString words = QStringLiteral("a paragraph of words that goes on, ");
    const QStringList notes = {"<p>" + words.repeated(50000 / words.size()) + "</p><ul><li>one</li><li>two</li></ul>",
                               html_table_of(300, 4)};
    const QString p = f.environment.path() + QStringLiteral("/edit.tvn");
    write_stored(p, project_of_notes(notes));
    QVERIFY(w->open_file(p));
    for (int i = 1; i <= notes.size(); ++i) {
        w->tab_widget->setCurrentIndex(i);
        QCoreApplication::processEvents();
        QTest::keyClicks(current_text_editor(), QStringLiteral("x"));
    }
    QVERIFY(w->isWindowModified());
    QVERIFY(w->save_to_file(p));
    QVERIFY(!w->isWindowModified());
    const QStringList stored = stored_notes(p);
    QCOMPARE(stored.size(), notes.size());
    for (int i = 0; i < notes.size(); ++i) {
        QStringList expected = structure_of_html(notes.at(i));
        expected.first().prepend(QLatin1Char('x'));
        QCOMPARE(structure_of_html(stored.at(i)), expected);
    }
    // Saved, the notes are stored as they now are.
    const QString p2 = f.environment.path() + QStringLiteral("/again.tvn");
    QVERIFY(w->save_to_file(p2));
    QCOMPARE(stored_notes(p2), stored);
}

void tst_window_files::simplified_note_is_read_only_until_its_edit_is_agreed_data()
{
    QTest::addColumn<QString>("attempt");
    for (const char *attempt :
         {"typing", "delete key", "paste key", "paste command", "cut command", "drop", "bold", "alignment"})
        QTest::newRow(attempt) << QString::fromLatin1(attempt);
}

// A note shown simplified takes no edit until the user agrees to edit the
// simplified form: answered No, the note stays read-only and the save
// writes it as it was read; answered Yes, the edit is made and stored.
void tst_window_files::simplified_note_is_read_only_until_its_edit_is_agreed()
{
    QFETCH(QString, attempt);
    shell_fixture f;
    win_main *w = f.window.get();
    w->resize(900, 700);
    w->show();
    const QStringList notes = {QStringLiteral("<p>Short</p>"), html_table_of(120, 100)};
    QVERIFY(!notes.last().contains(QLatin1Char('\n')));
    const QString p = f.environment.path() + QStringLiteral("/table.tvn");
    write_stored(p, project_of_notes(notes));
    modal_answer opened;
    answer_next_modal(&opened);
    QVERIFY(w->open_file(p));
    QVERIFY(opened.answered);
    QVERIFY2(opened.text.contains(QStringLiteral("\"Info 2\"")) && !opened.text.contains(QStringLiteral("Info 1"))
                 && opened.text.contains(QStringLiteral("a table of 12000 cells (at most 10000)")),
             qPrintable(opened.text));
    w->tab_widget->setCurrentIndex(1);
    QCoreApplication::processEvents();
    QVERIFY(!current_text_editor()->isReadOnly());
    w->tab_widget->setCurrentIndex(2);
    QCoreApplication::processEvents();
    QTextEdit *editor = current_text_editor();
    QVERIFY(editor->isReadOnly());
    const QString shown = editor->toPlainText();

    modal_answer no;
    answer_next_modal(&no, QStringLiteral("&No"));
    try_to_edit(w, editor, attempt);
    QVERIFY(no.answered);
    QCOMPARE(no.title, QStringLiteral("Ardvin"));
    QVERIFY2(no.text.contains(QStringLiteral("\"Info 2\"")) && no.text.contains(QStringLiteral("simplified")),
             qPrintable(no.text));
    QVERIFY(editor->isReadOnly());
    QCOMPARE(editor->toPlainText(), shown);
    QVERIFY(!editor->document()->isModified());
    QVERIFY(!w->isWindowModified());
    const QString kept = f.environment.path() + QStringLiteral("/kept.tvn");
    QVERIFY(w->save_to_file(kept));
    QCOMPARE(stored_notes(kept), notes);

    modal_answer yes;
    answer_next_modal(&yes, QStringLiteral("&Yes"));
    try_to_edit(w, editor, attempt);
    QVERIFY(yes.answered);
    QVERIFY(!editor->isReadOnly());
    QVERIFY(editor->document()->isModified());
    QVERIFY(w->isWindowModified());
    // Agreed once: the next edit asks nothing.
    modal_answer none;
    answer_next_modal(&none);
    QTest::keyClicks(editor, QStringLiteral("y"));
    QVERIFY(!none.answered);
    const QString edited = f.environment.path() + QStringLiteral("/edited.tvn");
    QVERIFY(w->save_to_file(edited));
    const QStringList stored = stored_notes(edited);
    QCOMPARE(stored.size(), 2);
    QCOMPARE(stored.first(), notes.first());
    QVERIFY(stored.last() != notes.last());
    QTextDocument read;
    read.setHtml(stored.last());
    QVERIFY2(read.toPlainText().contains(QLatin1Char('y')), qPrintable(read.toPlainText().left(200)));
}

QTEST_MAIN(tst_window_files)
#include "tst_window_files.moc"
