// The XML editor on the real window: a project's text round trip through
// the stored container and back into the main window, the refusal of files
// that are not stored files, the warning before a text the reader would
// refuse replaces a file (asked with the reader's own words, the open
// project left as it was), the save question on close, the find window that
// goes with the editor, and the highlighter's colours.

#include <QtTest>

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include "canvas/view/current_document.h"
#include "design/program/program_state.h"
#include "design/program/settings_table.h"
#include "design/program/working_settings.h"
#include "design/records/design_state.h"
#include "design/records/static_tables.h"
#include "design/records/view_data.h"
#include "design/stored/stored_file.h"
#include "design/stored/xml_sax_handler.h"
#include "dialogs/dialog_common.h"
#include "dialogs/win_find_text.h"
#include "editors/text_from_utf8.h"
#include "editors/win_xml_editor.h"
#include "editors/win_xml_editor_layout.h"
#include "editors/xml_editor_bounds.h"
#include "editors/xml_highlighter.h"
#include "editors/xml_text_check.h"
#include "modal_script.h"
#include "shell/documents.h"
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
    current_text_editor()->setPlainText(notes);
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

// The formats the highlighter gave the line.
QVector<QTextLayout::FormatRange> block_formats(QTextDocument *document, int line)
{
    return document->findBlockByNumber(line).layout()->formats();
}

// Shows the editor for a close. It is modal in the program; here it is
// shown modeless, as between two boxes the script would otherwise meet the
// editor itself as the modal window and take it for an unexpected box.
void show_beside_the_script(win_xml_editor &editor)
{
    editor.setWindowModality(Qt::NonModal);
    editor.show();
}

// A project text of the given root attributes and documents.
QString project_text(const QString &body, const QString &root_attributes = QString())
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ardvinproject>\n"
                          "<ardvinproject version=\"1.4.5\"%1>\n%2</ardvinproject>\n")
        .arg(root_attributes, body);
}

// A sheet document holding the given lines.
QString sheet_text(const QString &name, const QString &lines = QString())
{
    return QStringLiteral("  <document name=\"%1\" type=\"sch\" pagewidth=\"297000\" pageheight=\"210000\">\n%2"
                          "  </document>\n")
        .arg(name, lines);
}

// A project of one sheet holding the given number of pad lines, written
// in the folder; empty when it cannot be written.
QString write_pad_lines(const QString &folder, int count)
{
    QString lines;
    for (int i = 0; i < count; ++i)
        lines += QStringLiteral("    <pad value=\"10k\" />\n");
    const QString path = folder + QStringLiteral("/pads.tvn");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    const QByteArray stored = pack_stored_text(project_text(sheet_text(QStringLiteral("S"), lines)).toUtf8());
    return file.write(stored) == stored.size() ? path : QString();
}

// Writes a project of the given number of pad lines in the folder, shows the
// editor beside the script and opens the project in it; the project's path,
// empty when a step fails.
QString open_pad_lines_shown(const QString &folder, win_xml_editor &editor, int count)
{
    const QString path = write_pad_lines(folder, count);
    if (path.isEmpty())
        return QString();
    show_beside_the_script(editor);
    return QTest::qWaitForWindowExposed(&editor) && editor.open_path(path, 1) ? path : QString();
}

// A symbol or footprint file with one node.
QString part_text(const QString &root, const QString &element, const QString &attributes)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE %1>\n<%1 version=\"1.4.5\">\n"
                          "  <%2 idstamp=\"0\" partcount=\"1\" alias=\"U\" name=\"U***\" value=\"X\" %3>\n"
                          "    <node index=\"0\" point=\"0,0\" />\n  </%2>\n</%1>\n")
        .arg(root, element, attributes);
}

// What a read could leave behind in the program: the open file's documents
// in the window and in the design records, the reader's pointers, the
// settings table and the working settings with the row colours.
QStringList program_state_now(win_main *w)
{
    auto address = [](const void *p) { return QString::number(quintptr(p), 16); };
    QStringList state;
    state << QStringLiteral("file type %1").arg(file_type);
    for (int i = 0; i < w->tab_widget->count(); ++i)
        state << QStringLiteral("tab ") + w->tab_widget->tabText(i);
    state << QStringLiteral("tab shown %1").arg(w->tab_widget->currentIndex());
    state << QStringLiteral("views %1").arg(document_views.size());
    state << QStringLiteral("current ") + address(current_view) + QLatin1Char(' ') + address(current_scene)
                 + QLatin1Char(' ') + address(current_view_data) + QLatin1Char(' ') + address(current_scene_data);
    for (const document_record &d : open_documents())
        state << QStringLiteral("record %1 ").arg(d.kind) + d.name + QLatin1Char(' ') + address(d.view);
    state << QStringLiteral("own records %1").arg(own_document_records().size());
    if (current_view_data)
        state << QStringLiteral("nodes %1 objects %2")
                     .arg(current_view_data->nodes.size())
                     .arg(current_scene_data ? current_scene_data->object_list.size() : -1);
    state << QStringLiteral("reading ") + address(read_view) + QLatin1Char(' ') + address(read_scene) + QLatin1Char(' ')
                 + address(read_object) + QLatin1Char(' ') + address(read_component);
    state << QStringLiteral("decoder %1 ").arg(load_error) + load_error_detail;
    state << QStringLiteral("part selection %1").arg(part_selection_result);
    state << QStringLiteral("file ") + current_file_path + QStringLiteral(" modified %1").arg(w->isWindowModified());
    for (const setting_entry &entry : qAsConst(settings_table))
        state << entry.key + QLatin1Char('=') + entry.current_value.toString();
    state << QStringLiteral("working %1 %2 %3 %4 %5 %6")
                 .arg(sch_pen_width_wire)
                 .arg(sch_font_height)
                 .arg(pcb_pen_width_copper)
                 .arg(pcb_grid_size)
                 .arg(pcb_grid_thou)
                 .arg(pcb_via_drill);
    for (const layer_row &row : layer_table)
        state << QStringLiteral("layer ") + row.key + QLatin1Char(' ') + row.colour.name();
    for (const colour_row &row : colour_items)
        state << QStringLiteral("colour ") + row.key + QLatin1Char(' ') + row.colour.name();
    return state;
}

const QByteArray project_head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ardvinproject>\n"
                                "<ardvinproject version=\"1.4.5\">\n";
const QByteArray project_tail = "</ardvinproject>\n";

// A project text of exactly text_bytes bytes: comment lines, then line feeds
// up to the size.
QByteArray comment_lines_text(int text_bytes)
{
    const QByteArray comment = "<!-- a comment of some length -->\n";
    QByteArray text = project_head;
    while (text.size() + comment.size() + project_tail.size() <= text_bytes)
        text += comment;
    return text + QByteArray(text_bytes - project_tail.size() - text.size(), '\n') + project_tail;
}

// Writes bytes to name in the shell's folder; its path, or nothing if it
// could not be written.
QString written_file(shell_fixture &shell, const QString &name, const QByteArray &bytes)
{
    const QString path = shell.environment.path() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

// An editor that shows a small saved project, then is asked to open path:
// whether it opened it, with the box it raised answered.
struct open_after_a_project {
    open_after_a_project(shell_fixture &shell, const QString &path)
        : small(saved_project(shell, QStringLiteral("p.tvn"), QStringLiteral("notes"))),
          editor(shell.window.get(), standard_dialog_flags())
    {
        if (!editor.open_path(small, 1))
            return;
        shown = editor.edit->toPlainText();
        answer_next_modal(&box);
        opened = editor.open_path(path, 2);
    }
    const QString small;
    win_xml_editor editor;
    QString shown;
    modal_answer box;
    bool opened = false;
};

// The file was refused with an error box of this text, the project still shown.
void check_refused(const open_after_a_project &second, const QString &text)
{
    QVERIFY(!second.opened);
    QVERIFY(second.box.answered);
    QCOMPARE(second.box.title, QStringLiteral("Error"));
    QCOMPARE(second.box.text, text);
    QCOMPARE(second.editor.edit->toPlainText(), second.shown);
    QCOMPARE(second.editor.path, second.small);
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
    void asks_in_the_readers_words_data();
    void asks_in_the_readers_words();
    void saves_what_the_reader_reads_data();
    void saves_what_the_reader_reads();
    void check_leaves_the_open_project_alone_data();
    void check_leaves_the_open_project_alone();
    void check_leaves_the_design_records_alone();
    void save_question_on_close();
    void failed_save_keeps_the_window();
    void find_goes_with_the_editor();
    void highlighter_colours();
    void lines_run_left_to_right();
    void colours_only_the_lines_in_view();
    void colours_at_most_a_view_of_lines_per_paint();
    void shown_lines_coloured_as_the_whole_text();
    void text_decoded_as_the_toolkit_decodes_it_data();
    void text_decoded_as_the_toolkit_decodes_it();
    void refuses_texts_too_large_to_show_data();
    void refuses_texts_too_large_to_show();
    void length_claims_decided_by_the_read_data();
    void highlighter_paused_while_a_text_is_set();
    void length_claims_decided_by_the_read();
    void opens_from_the_tools_menu();
    void typing_in_the_window();
    void whole_text_before_a_change_a_search_or_a_save_data();
    void whole_text_before_a_change_a_search_or_a_save();
    void text_added_as_if_set_whole();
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
    QCOMPARE(current_text_editor()->toPlainText(), QStringLiteral("second draft"));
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

void tst_xml_editor::asks_in_the_readers_words_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("words");  // what the reader's message says
    const QString sheet = sheet_text(QStringLiteral("Schematic 1"));
    QTest::newRow("node outside any document")
        << project_text(QStringLiteral("  <node index=\"0\" point=\"0,0\" />\n") + sheet)
        << QStringLiteral("Unexpected node");
    QTest::newRow("object of no kind") << project_text(
        sheet_text(QStringLiteral("Schematic 1"), QStringLiteral("    <circle />\n")))
                                       << QStringLiteral("Unexpected circle");
    QTest::newRow("page of no width") << project_text(
        QString(sheet).replace(QStringLiteral("pagewidth=\"297000\""), QStringLiteral("pagewidth=\"0\"")))
                                      << QStringLiteral("Wrong attribute value (pagewidth=0).");
    QTest::newRow("wire to a node that is not there") << project_text(sheet_text(
        QStringLiteral("Schematic 1"), QStringLiteral("    <node index=\"0\" point=\"0,0\" />\n"
                                                      "    <wire layer=\"Wire\" node1=\"0\" node2=\"3\" />\n")))
                                                      << QStringLiteral("Wrong attribute value (node2=3).");
    QTest::newRow("second board") << project_text(
        QStringLiteral("  <document name=\"Board 1\" type=\"pcb\" origin=\"0,0\">\n  </document>\n"
                       "  <document name=\"Board 2\" type=\"pcb\" origin=\"0,0\">\n  </document>\n"))
                                  << QStringLiteral("Wrong attribute value (type=pcb).");
    QTest::newRow("document of no type") << project_text(
        QString(sheet).replace(QStringLiteral("type=\"sch\""), QStringLiteral("type=\"xyz\"")))
                                         << QStringLiteral("Wrong attribute value (type=xyz).");
    QTest::newRow("project without documents")
        << project_text(QString()) << QStringLiteral("The project has no documents.");
    QTest::newRow("symbol file without its part")
        << QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ardvinschsymbol>\n"
                          "<ardvinschsymbol version=\"1.4.5\">\n</ardvinschsymbol>\n")
        << QStringLiteral("Unexpected /ardvinschsymbol");
    // The reader joins the lines without a separator: a tag name broken off
    // its attributes by a line feed runs into them.
    QTest::newRow("tag name at the end of a line")
        << project_text(QString(sheet).replace(QStringLiteral("<document "), QStringLiteral("<document\n")))
        << QStringLiteral("Parse error at line 5");
    QTest::newRow("empty text") << QString() << QStringLiteral("is not an Ardvin file");
}

void tst_xml_editor::asks_in_the_readers_words()
{
    QFETCH(QString, text);
    QFETCH(QString, words);
    shell_fixture shell;
    win_main *w = shell.window.get();
    const QString path = saved_project(shell, QStringLiteral("p.tvn"), QStringLiteral("notes"));
    const QByteArray before = file_bytes(path);
    win_xml_editor editor(w, standard_dialog_flags());
    QVERIFY(editor.open_path(path, 1));
    editor.edit->setPlainText(text);

    modal_answer no;
    answer_next_modal(&no, QStringLiteral("No"));
    QVERIFY(!editor.save_to(path));
    QVERIFY(no.answered);
    QCOMPARE(file_bytes(path), before);

    // The same text as a file, opened in the main window: its box is the
    // one the editor quoted.
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pack_stored_text(text.toUtf8()));
    }
    modal_answer error;
    answer_next_modal(&error);
    QVERIFY(!w->open_file(path));
    QVERIFY(error.answered);
    QCOMPARE(error.title, QStringLiteral("Error"));
    QVERIFY2(error.text.contains(words), qPrintable(error.text));
    QCOMPARE(
        no.text,
        QStringLiteral("The text would not open again:\n\n%1\n\nSave it anyway, replacing p.tvn?").arg(error.text));
}

void tst_xml_editor::saves_what_the_reader_reads_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("project of one sheet") << project_text(sheet_text(QStringLiteral("Schematic 1")));
    // The reader takes attributes without a blank between them.
    QTest::newRow("attributes without a blank")
        << project_text(QString(sheet_text(QStringLiteral("Schematic 1")))
                            .replace(QStringLiteral("\" type="), QStringLiteral("\"type=")));
    QTest::newRow("attribute broken across lines")
        << project_text(QString(sheet_text(QStringLiteral("Schematic 1")))
                            .replace(QStringLiteral(" type=\"sch\""), QStringLiteral("\n type=\"sch\"")));
    QTest::newRow("symbol file") << part_text(
        QStringLiteral("ardvinschsymbol"), QStringLiteral("symbol"),
        QStringLiteral("pinnumbervisible=\"Y\" pinnamevisible=\"Y\" ungatedpins=\"\" devices=\"\""));
    QTest::newRow("footprint file") << part_text(QStringLiteral("ardvinpcbsymbol"), QStringLiteral("footprint"),
                                                 QStringLiteral("footprintlink=\"\""));
}

void tst_xml_editor::saves_what_the_reader_reads()
{
    QFETCH(QString, text);
    shell_fixture shell;
    win_main *w = shell.window.get();
    const QString path = saved_project(shell, QStringLiteral("p.tvn"), QStringLiteral("notes"));
    win_xml_editor editor(w, standard_dialog_flags());
    QVERIFY(editor.open_path(path, 1));
    editor.edit->setPlainText(text);

    modal_script none;  // any box is unexpected
    QVERIFY(editor.save_to(path));
    QByteArray stored;
    QVERIFY(unpack_stored_bytes(file_bytes(path), stored));
    QCOMPARE(QString::fromUtf8(stored), text);
    w->mark_all_saved();
    QVERIFY(w->open_file(path));
    QVERIFY2(none.unexpected.isEmpty(), qPrintable(none.unexpected.join(QLatin1Char(' '))));
}

void tst_xml_editor::check_leaves_the_open_project_alone_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("refused");
    // Other settings, more documents and objects than the open project has.
    const QString nodes =
        QStringLiteral("    <node index=\"0\" point=\"0,0\" />\n    <node index=\"1\" point=\"5000,0\" />\n"
                       "    <wire layer=\"Wire\" node1=\"0\" node2=\"1\" />\n");
    const QString settings = QStringLiteral(" SCH_pen_width_wire=\"4321\" PCB_grid_size=\"0.5\" PCB_grid_thou=\"N\""
                                            " SCH_colour_wire=\"#123456\" PCB_via_drill=\"2000\"");
    const QString documents = sheet_text(QStringLiteral("Other 1"), nodes)
                              + sheet_text(QStringLiteral("Other 2"), nodes)
                              + QStringLiteral("  <document name=\"Other board\" type=\"pcb\" origin=\"10,10\">\n"
                                               "  </document>\n  <document name=\"Other notes\" type=\"txt\" "
                                               "html=\"x\">\n  </document>\n");
    QTest::newRow("project read whole") << project_text(documents, settings) << false;
    QTest::newRow("project refused half-way")
        << project_text(documents + sheet_text(QStringLiteral("Bad"), QStringLiteral("    <circle />\n")), settings)
        << true;
    QTest::newRow("symbol file") << part_text(
        QStringLiteral("ardvinschsymbol"), QStringLiteral("symbol"),
        QStringLiteral("pinnumbervisible=\"Y\" pinnamevisible=\"Y\" ungatedpins=\"\" devices=\"\""))
                                 << false;
    QTest::newRow("footprint file refused at its end")
        << QString(part_text(QStringLiteral("ardvinpcbsymbol"), QStringLiteral("footprint"),
                             QStringLiteral("footprintlink=\"\"")))
               .replace(QStringLiteral("</ardvinpcbsymbol>"), QStringLiteral("<footprint />\n</ardvinpcbsymbol>"))
        << true;
}

void tst_xml_editor::check_leaves_the_open_project_alone()
{
    QFETCH(QString, text);
    QFETCH(bool, refused);
    shell_fixture shell;
    win_main *w = shell.window.get();
    const QString path = saved_project(shell, QStringLiteral("p.tvn"), QStringLiteral("notes"));
    // The open project with working settings of its own and the board shown.
    w->tab_widget->setCurrentIndex(1);
    sch_pen_width_wire = 1700;
    pcb_grid_size = 25;
    layer_table[0].colour = QColor(10, 20, 30);
    const QStringList before = program_state_now(w);

    win_xml_editor editor(w, standard_dialog_flags());
    QVERIFY(editor.open_path(path, 1));
    editor.edit->setPlainText(text);
    modal_script script;
    if (refused)
        script.button(QStringLiteral("No"));
    QCOMPARE(editor.save_to(shell.environment.path() + QStringLiteral("/other.tvn")), !refused);
    QVERIFY(script.done() && script.unexpected.isEmpty());
    QCOMPARE(program_state_now(w), before);
}

void tst_xml_editor::check_leaves_the_design_records_alone()
{
    // Without a window the design layer keeps the open file's documents
    // itself: the check reads beside them.
    test_environment env;
    init_static_tables();
    const design_window_hooks hooks = window_hooks;
    window_hooks = design_window_hooks();
    close_all_documents();
    file_type = file_project;
    view_data *view = nullptr;
    scene_data *scene = nullptr;
    QVERIFY(add_graphic_document(document_sheet, QStringLiteral("Mine"), view, scene));
    QVERIFY(add_info_document(QStringLiteral("Notes"), QStringLiteral("kept")));
    const int nodes = view->nodes.size();

    const QString sheet =
        sheet_text(QStringLiteral("Other"), QStringLiteral("    <node index=\"0\" point=\"0,0\" />\n"));
    const QString path = env.path() + QStringLiteral("/other.tvn");
    for (const QString &text : {project_text(sheet), project_text(sheet + QStringLiteral("  <circle />\n"))}) {
        QString message;
        check_xml_text(text, path, message);
        const QList<document_record> records = own_document_records();
        QCOMPARE(records.size(), 2);
        QCOMPARE(records.at(0).view, view);
        QCOMPARE(records.at(0).name, QStringLiteral("Mine"));
        QCOMPARE(records.at(1).name, QStringLiteral("Notes"));
        QCOMPARE(view->nodes.size(), nodes);
        QCOMPARE(current_view_data, view);
        QCOMPARE(current_scene_data, scene);
        QCOMPARE(file_type, quint8(file_project));
    }
    close_all_documents();
    window_hooks = hooks;
}

void tst_xml_editor::save_question_on_close()
{
    shell_fixture shell;
    const QString path = saved_project(shell, QStringLiteral("p.tvn"), QStringLiteral("notes"));
    win_xml_editor editor(shell.window.get(), standard_dialog_flags());
    QVERIFY(editor.open_path(path, 1));
    show_beside_the_script(editor);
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
    show_beside_the_script(editor);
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

void tst_xml_editor::lines_run_left_to_right()
{
    // XML lines read from the left, also one that starts with a word of a
    // right-to-left script.
    shell_fixture shell;
    win_xml_editor editor(shell.window.get(), standard_dialog_flags());
    editor.edit->setPlainText(QStringLiteral("<text text=\"a\"/>\n\u05e9\u05dc\u05d5\u05dd <node/>\n"));
    for (QTextBlock block = editor.edit->document()->begin(); block.isValid(); block = block.next())
        QCOMPARE(block.textDirection(), Qt::LeftToRight);
}

void tst_xml_editor::colours_only_the_lines_in_view()
{
    shell_fixture shell;
    win_xml_editor editor(shell.window.get(), standard_dialog_flags());
    QVERIFY(!open_pad_lines_shown(shell.environment.path(), editor, 5000).isEmpty());
    QTextDocument *document = editor.edit->document();
    const QColor blue(0, 0, 128);
    const auto blue_pixels = [&editor] {
        QImage image(editor.edit->viewport()->size(), QImage::Format_RGB32);
        editor.edit->viewport()->render(&image);
        // Blue, smoothed toward the white paper at the glyphs' edges.
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c(image.pixel(x, y));
                count += c.blue() - c.red() > 60 && qAbs(c.red() - c.green()) < 20;
            }
        return count;
    };
    QVERIFY(blue_pixels() > 0);
    QCOMPARE(format_at(document, 5, 5).foreground().color(), blue);
    // Far below the view nothing is coloured yet.
    QVERIFY(block_formats(document, 3000).isEmpty());
    QVERIFY(block_formats(document, 5004).isEmpty());

    // Scrolled half-way down the text (laid out whole on its open), the
    // lines shown are coloured before they are painted, those far below and
    // far above still are not; the colours are no edit.
    QScrollBar *bar = editor.edit->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    QVERIFY(blue_pixels() > 0);
    const int shown = editor.edit->cursorForPosition(QPoint(10, editor.edit->viewport()->height() / 2)).blockNumber();
    QVERIFY2(shown > 2000 && shown < 3000, qPrintable(QString::number(shown)));
    QCOMPARE(format_at(document, shown, 5).foreground().color(), blue);
    QVERIFY(block_formats(document, 1000).isEmpty());
    QVERIFY(block_formats(document, 4000).isEmpty());
    QVERIFY(!document->isModified());
    QVERIFY(!document->isUndoAvailable());

    // An edit in view is coloured as it is typed.
    QTextCursor cursor(document->findBlockByNumber(shown));
    cursor.insertText(QStringLiteral("<node "));
    QCOMPARE(format_at(document, shown, 1).foreground().color(), blue);
}

namespace {

// The numbers of the lines the editor's viewport shows, each row of pixels asked.
QList<int> shown_lines(const win_xml_editor &editor)
{
    QList<int> lines;
    const int inset = int(editor.edit->document()->documentMargin()) + 2;
    for (int y = 0; y < editor.edit->viewport()->height(); ++y) {
        const int line = editor.edit->cursorForPosition(QPoint(inset, y)).blockNumber();
        if (lines.isEmpty() || lines.last() != line)
            lines.append(line);
    }
    return lines;
}

// Every shown line of the editor has the formats the same line has in a
// document coloured whole by the highlighter; the first line that differs.
QString first_shown_line_coloured_otherwise(const win_xml_editor &editor, QTextDocument *whole)
{
    // Painted as the user sees it: the colours are given before the paint.
    QImage image(editor.edit->viewport()->size(), QImage::Format_RGB32);
    editor.edit->viewport()->render(&image);
    const QList<int> lines = shown_lines(editor);
    if (lines.size() < 10)
        return QStringLiteral("only %1 lines shown").arg(lines.size());
    for (const int line : lines) {
        const QTextBlock shown = editor.edit->document()->findBlockByNumber(line);
        const QTextBlock reference = whole->findBlockByNumber(line);
        if (shown.text() != reference.text())
            return QStringLiteral("line %1 holds another text").arg(line);
        if (shown.layout()->formats() != reference.layout()->formats())
            return QStringLiteral("line %1: %2").arg(line).arg(shown.text());
    }
    return QString();
}

}  // namespace

// The lines in view are coloured as the highlighter colours the whole text:
// after the open, at the end of the text, and after an edit that opens a
// comment over the lines below it.
void tst_xml_editor::shown_lines_coloured_as_the_whole_text()
{
    shell_fixture shell;
    QString lines;
    for (int i = 0; i < 3000; ++i) {
        lines += QStringLiteral("    <pad value=\"%1k\" name=\"a_%1\" text=\"node %1\" />\n").arg(i);
        if (i % 7 == 0)
            lines += QStringLiteral("<!-- a comment over\n    <wire node1=\"1\" />\nlines -->\n");
    }
    const QString text = project_text(sheet_text(QStringLiteral("S"), lines));
    const QString path = written_file(shell, QStringLiteral("colours.tvn"), pack_stored_text(text.toUtf8()));
    QVERIFY(!path.isEmpty());
    win_xml_editor editor(shell.window.get(), standard_dialog_flags());
    show_beside_the_script(editor);
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QVERIFY(editor.open_path(path, 1));

    // The reference: the same text, every line coloured.
    QTextDocument whole;
    Highlighter all(&whole);
    whole.setPlainText(editor.edit->toPlainText());
    all.rehighlight();
    QCOMPARE(whole.blockCount(), editor.edit->document()->blockCount());

    QString differs = first_shown_line_coloured_otherwise(editor, &whole);
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
    QScrollBar *bar = editor.edit->verticalScrollBar();
    bar->setValue(bar->maximum());
    differs = first_shown_line_coloured_otherwise(editor, &whole);
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
    QVERIFY(shown_lines(editor).contains(whole.blockCount() - 1));

    // A comment opened on a line in view, in both texts.
    bar->setValue(bar->maximum() / 2);
    const int line = shown_lines(editor).value(3);
    for (QTextDocument *document : {editor.edit->document(), &whole}) {
        QTextCursor cursor(document->findBlockByNumber(line));
        cursor.insertText(QStringLiteral("<!-- <pad value=\"1\" "));
    }
    // Until the event loop has run, the toolkit's highlighter leaves edits
    // to its first pass: the reference is coloured whole again.
    all.rehighlight();
    differs = first_shown_line_coloured_otherwise(editor, &whole);
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
    QVERIFY(editor.edit->document()->isModified());
}

void tst_xml_editor::text_decoded_as_the_toolkit_decodes_it_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The decoder works in pieces of 64 KiB ended between two ASCII bytes.
    const int piece = 64 * 1024;
    const QByteArray a(piece - 1, 'a');
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("ASCII over pieces") << QByteArray(3 * piece + 17, 'x');
    QTest::newRow("two bytes across the end of a piece") << a + "\xC3\xA9" + a;
    QTest::newRow("four bytes across the end of a piece") << a + "\xF0\x9F\x98\x80z" + a;
    QTest::newRow("ASCII and one character between") << a + "a\xE2\x82\xAC" + a;
    QTest::newRow("no two ASCII bytes side by side") << QByteArray("\xE6\xBC\xA2").repeated(piece);
    QTest::newRow("byte order mark") << "\xEF\xBB\xBF" + a;
    QTest::newRow("two byte order marks") << "\xEF\xBB\xBF\xEF\xBB\xBF" + a;
    QTest::newRow("byte order mark alone") << QByteArray("\xEF\xBB\xBF");
    QTest::newRow("a sequence cut at the end of a piece") << a + "\xE2\x82" + "bc" + a;
    QTest::newRow("lone lead byte at the end") << a + "\xC3";
    QTest::newRow("invalid bytes") << a + "\xFF\xFE\xC0\xAF\xED\xA0\x80\x80" + a;
}

void tst_xml_editor::text_decoded_as_the_toolkit_decodes_it()
{
    QFETCH(QByteArray, bytes);
    // But for the byte order marks at the start, which the toolkit drops
    // and the text keeps.
    int marks = 0;
    while (bytes.mid(3 * marks).startsWith("\xEF\xBB\xBF"))
        ++marks;
    const QString expected = QString(marks, QChar(0xFEFF)) + QString::fromUtf8(bytes.mid(3 * marks));
    const QString text = text_from_utf8(bytes);
    QCOMPARE(text.size(), expected.size());
    QVERIFY(text == expected);
}

void tst_xml_editor::refuses_texts_too_large_to_show_data()
{
    QTest::addColumn<int>("text_bytes");   // of comment lines, or
    QTest::addColumn<int>("line_bytes");   // of one line, or
    QTest::addColumn<int>("lines");        // of so many lines (line feeds), or
    QTest::addColumn<QByteArray>("body");  // of these lines in the root
    QTest::addColumn<QString>("reason");   // empty: it opens
    const int text = win_xml_editor::text_size_limit, line = win_xml_editor::line_size_limit;
    const int lines = win_xml_editor::line_count_limit;
    const int view = xml_editor_bounds::view_size, view_lines = xml_editor_bounds::view_lines;
    QTest::newRow("text one byte over the limit")
        << text + 1 << 0 << 0 << QByteArray()
        << QStringLiteral("its text of %1 bytes is longer than %2 bytes").arg(text + 1).arg(text);
    QTest::newRow("line at the limit") << 0 << line << 0 << QByteArray() << QString();
    // As long as the hatch lines of a plane on a large board.
    QTest::newRow("line of a large plane") << 0 << 640 * 1024 << 0 << QByteArray() << QString();
    QTest::newRow("line one byte over the limit")
        << 0 << line + 1 << 0 << QByteArray()
        << QStringLiteral("line 4 of %1 bytes is longer than %2 bytes").arg(line + 1).arg(line);
    QTest::newRow("lines at the limit") << 0 << 0 << lines << QByteArray() << QString();
    QTest::newRow("one line over the limit")
        << 0 << 0 << lines + 1 << QByteArray()
        << QStringLiteral("its text of %1 lines has more than %2 lines").arg(lines + 1).arg(lines);
    // A small file of ten million short lines.
    QTest::newRow("ten million lines")
        << 0 << 0 << 10000000 << QByteArray()
        << QStringLiteral("its text of %1 lines has more than %2 lines").arg(10000000).arg(lines);
    // As long as the text may be, in lines as long as a view may hold.
    {
        const int length = view / view_lines;
        const QByteArray one = "<!--" + QByteArray(length - 8, 'a') + "-->\n";
        const int room = text - project_head.size() - project_tail.size();
        const QByteArray full = one.repeated(room / length) + QByteArray(room % length, '\n');
        QTest::newRow("text at the limit") << 0 << 0 << 0 << full << QString();
    }
    // Lines ended by a carriage return alone are lines of the text edit.
    QTest::newRow("lines of carriage returns over the limit")
        << 0 << 0 << 0 << QByteArray(lines, '\r')
        << QStringLiteral("its text of %1 lines has more than %2 lines").arg(lines + 5).arg(lines);
    // Long lines with empty lines between, in as many lines as a view may
    // show: as many bytes as it may show, then one more.
    const int between = view_lines - 2;
    const QByteArray half = "<!--" + QByteArray((view - between) / 2 - 8, 'a') + "-->\n";
    QTest::newRow("a view of long lines at the limit")
        << 0 << 0 << 0 << half + QByteArray(between, '\n') + half << QString();
    QTest::newRow("a view of long lines one byte over the limit")
        << 0 << 0 << 0 << half + QByteArray(between, '\n') + " " + half
        << QStringLiteral("its %1 lines from line 4 hold %2 bytes, more than %3 bytes")
               .arg(view_lines)
               .arg(view + 1)
               .arg(view);

    // Characters slow to lay out weigh more: a line of them is refused
    // before it is as long as a line may be, and a view of them before it
    // holds as many bytes as a view may.
    const QString heavier = QStringLiteral(
        "combining marks, tabs, line separators and changes of script or writing direction weigh more than other "
        "characters");
    const auto heavy_line = [&](int line_number, int bytes, qint64 weight) {
        return QStringLiteral(
                   "line %1 of %2 bytes lays out as slowly as %3 bytes of plain text, more than %4 bytes (%5)")
            .arg(line_number)
            .arg(bytes)
            .arg(weight)
            .arg(line)
            .arg(heavier);
    };
    // A note of one letter and 10,000 marks: the nth mark in a row weighs
    // one and a 24th of n more than its two bytes.
    {
        const int marks = 10000;
        qint64 weight = 7 + 1 + 2 * marks;
        for (int n = 1; n <= marks; ++n)
            weight += 1 + n / 24;
        QTest::newRow("a grapheme cluster of many marks")
            << 0 << 0 << 0 << ("<!--a" + QString(marks, QChar(0x301)).toUtf8() + "-->\n")
            << heavy_line(4, 7 + 1 + 2 * marks, weight);
    }
    // Tabs weigh four.
    const auto tabs = [](int count) { return "<!--" + QByteArray(count, '\t') + "-->\n"; };
    const int most_tabs = (line - 7) / 4;
    QTest::newRow("tabs as heavy as a line may be") << 0 << 0 << 0 << tabs(most_tabs) << QString();
    QTest::newRow("tabs heavier than a line may be")
        << 0 << 0 << 0 << tabs(most_tabs + 1) << heavy_line(4, 7 + most_tabs + 1, 7 + 4 * (most_tabs + 1));
    // Lines of tabs, each as heavy as a line and a view may hold a line, in
    // a text of a quarter of the bytes a text may hold: too heavy as a whole.
    {
        const QByteArray lines_of_tabs = tabs(4000).repeated(1100);
        const int size = project_head.size() + lines_of_tabs.size() + project_tail.size();
        QTest::newRow("a text of tabs too heavy")
            << 0 << 0 << 0 << lines_of_tabs
            << QStringLiteral("its text of %1 bytes lays out as slowly as more than %2 bytes of plain text (%3)")
                   .arg(size)
                   .arg(text)
                   .arg(heavier);
    }
    // Every letter starts a run of another direction and script: ten more.
    {
        const int pairs = 50000;
        QTest::newRow("a change of direction at every letter")
            << 0 << 0 << 0 << ("<!--" + QStringLiteral("a\u05d0").repeated(pairs).toUtf8() + "-->\n")
            << heavy_line(4, 7 + 3 * pairs, 7 + 3 * pairs + 20 * qint64(pairs) - 10);
    }
    // Two lines of tabs as heavy as a line may be, the empty lines between
    // them: a view too heavy by the weight of one tab and less than half of
    // its bytes.
    {
        const QByteArray two = tabs(most_tabs) + QByteArray(between, '\n') + tabs(most_tabs);
        const qint64 weight = 2 * (7 + 4 * qint64(most_tabs) + 1) + between;
        QTest::newRow("a view of tabs too heavy")
            << 0 << 0 << 0 << two
            << QStringLiteral("its %1 lines from line 4 hold %2 bytes that lay out as slowly as %3 bytes of plain "
                              "text, more than %4 bytes (%5)")
                   .arg(view_lines)
                   .arg(two.size())
                   .arg(weight)
                   .arg(view)
                   .arg(heavier);
    }
}

void tst_xml_editor::refuses_texts_too_large_to_show()
{
    QFETCH(int, text_bytes);
    QFETCH(int, line_bytes);
    QFETCH(int, lines);
    QFETCH(QByteArray, body);
    QFETCH(QString, reason);
    shell_fixture shell;
    QByteArray text;
    int blocks = 6;
    if (!body.isEmpty()) {
        text = project_head + body + project_tail;
        blocks = text.count('\n') + 1;
    } else if (lines > 0) {
        // The head and the tail hold four of the line feeds.
        text = project_head + QByteArray(lines - 5, '\n') + project_tail;
        QCOMPARE(int(text.count('\n')) + 1, lines);
        blocks = lines;
    } else if (line_bytes > 0) {
        text = project_head + "<!--" + QByteArray(line_bytes - 7, 'a') + "-->\n" + project_tail;
        QCOMPARE(text.size(), project_head.size() + line_bytes + 1 + project_tail.size());
    } else {
        text = comment_lines_text(text_bytes);
        QCOMPARE(text.size(), text_bytes);
    }
    const QByteArray stored = pack_stored_text(text);
    const QString big = written_file(shell, QStringLiteral("big.tvn"), stored);
    QVERIFY(!big.isEmpty());
    open_after_a_project second(shell, big);
    QVERIFY(!second.shown.isEmpty());
    QCOMPARE(second.opened, reason.isEmpty());
    if (second.opened) {
        QVERIFY(!second.box.answered);
        second.editor.complete_text();
        QCOMPARE(second.editor.edit->document()->blockCount(), blocks);
        QVERIFY(second.editor.edit->isEnabled() && !second.editor.edit->isReadOnly());
        if (!body.isEmpty())
            QCOMPARE(second.editor.edit->document()->characterCount(), QString::fromUtf8(text).size() + 1);
        return;
    }
    check_refused(second, QStringLiteral("The XML editor cannot show the file %1:\n%2.").arg(big, reason));
    QCOMPARE(second.editor.file_kind, quint8(1));
    // The file is left as it was.
    QFile file(big);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll() == stored);
}

namespace {

// The editor's highlighter, counting the blocks it is asked to colour.
class counting_highlighter : public Highlighter {
public:
    using Highlighter::Highlighter;
    int calls = 0;

protected:
    void highlightBlock(const QString &text) override
    {
        ++calls;
        Highlighter::highlightBlock(text);
    }
};

}  // namespace

// A text set while the highlighter is paused passes it by (no block of it
// gets a layout only to be found outside the shown range); once the pause
// ends, the highlighter follows the document again.
void tst_xml_editor::highlighter_paused_while_a_text_is_set()
{
    QTextEdit edit;
    auto *highlighter = new counting_highlighter(edit.document());
    highlighter->set_shown_blocks(0, -1);
    const QString text = QStringLiteral("<object type=\"wire\"/>\n").repeated(50);
    {
        const Highlighter::pause paused(highlighter);
        edit.setPlainText(text);
    }
    QCOMPARE(highlighter->calls, 0);
    QCOMPARE(edit.toPlainText(), text);
    // Unpaused, the same text passes every block through it.
    edit.setPlainText(text);
    QVERIFY(highlighter->calls >= 51);
    highlighter->set_shown_blocks(0, 0);
    QTextCursor(edit.document()).insertText(QStringLiteral("<pad "));
    QVERIFY(!edit.document()->begin().layout()->formats().isEmpty());
}

// A text that claims to be too long is measured before it is read; the
// claim alone refuses nothing, and a stream that does not end is refused as
// the read refuses it, however much it inflates to.
void tst_xml_editor::length_claims_decided_by_the_read_data()
{
    QTest::addColumn<int>("text_bytes");
    QTest::addColumn<quint32>("claim");   // 0: the text's length
    QTest::addColumn<bool>("cut");        // the stream without its last bytes
    QTest::addColumn<QString>("reason");  // "": it opens; "-": not an Ardvin file
    const int text = win_xml_editor::text_size_limit;
    QTest::newRow("short text claimed too long") << 2000 << quint32(text + 1) << false << QString();
    QTest::newRow("short text claimed past the stored limit") << 2000 << stored_text_limit + 1 << false << "-";
    QTest::newRow("claimed too long, stream cut") << 2000 << quint32(text + 1) << true << "-";
    QTest::newRow("text too long, stream cut") << text + 4096 << 0u << true << "-";
    // The read refuses a stream that inflates past its claim.
    QTest::newRow("text too long, claimed short") << text + 4096 << 100u << false << "-";
    QTest::newRow("short text claimed short") << 2000 << 1999u << false << "-";
    QTest::newRow("text too long")
        << text + 4096 << 0u << false
        << QStringLiteral("its text of %1 bytes is longer than %2 bytes").arg(text + 4096).arg(text);
}

void tst_xml_editor::length_claims_decided_by_the_read()
{
    QFETCH(int, text_bytes);
    QFETCH(quint32, claim);
    QFETCH(bool, cut);
    QFETCH(QString, reason);
    shell_fixture shell;
    const QByteArray text = comment_lines_text(text_bytes);
    QCOMPARE(text.size(), text_bytes);
    QByteArray block = compress_stored_text(text);
    if (claim) {
        for (int i = 0; i < 4; ++i)
            block[i] = char(claim >> (24 - 8 * i));
    }
    if (cut)
        block.chop(8);
    const QString path = written_file(shell, QStringLiteral("claim.tvn"), encode_stored_block(block));
    QVERIFY(!path.isEmpty());
    const open_after_a_project second(shell, path);
    QVERIFY(!second.shown.isEmpty());
    QCOMPARE(second.opened, reason.isEmpty());
    if (second.opened) {
        QVERIFY(!second.box.answered);
        QCOMPARE(second.editor.edit->toPlainText(), QString::fromUtf8(text));
        return;
    }
    check_refused(second, reason == QLatin1String("-")
                              ? not_ardvin_message(path)
                              : QStringLiteral("The XML editor cannot show the file %1:\n%2.").arg(path, reason));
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

// Before the text edit has laid out all of a long text, a point below what
// it has laid out is taken for a line far down; a keystroke then coloured
// every line down to it, each colouring laying the text out again. A paint
// colours no more lines than fit in view, with their margin.
void tst_xml_editor::colours_at_most_a_view_of_lines_per_paint()
{
    shell_fixture shell;
    const QString path = write_pad_lines(shell.environment.path(), 20000);
    QVERIFY(!path.isEmpty());
    win_xml_editor editor(shell.window.get(), standard_dialog_flags());
    QVERIFY(editor.open_path(path, 1));
    QTextDocument *document = editor.edit->document();
    QImage image(editor.edit->viewport()->size(), QImage::Format_RGB32);
    const auto coloured = [document] {
        int count = 0;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            count += !block.layout()->formats().isEmpty();
        return count;
    };
    QScrollBar *bar = editor.edit->verticalScrollBar();
    for (int i = 0; i < 200; ++i) {
        bar->setValue(int(qint64(bar->maximum()) * i / 200));
        editor.edit->viewport()->render(&image);
    }
    QTextCursor cursor(document->findBlockByNumber(document->blockCount() / 2));
    cursor.movePosition(QTextCursor::EndOfBlock);
    editor.edit->setTextCursor(cursor);
    editor.edit->setFocus();
    const int view = editor.edit->viewport()->height() / editor.edit->fontMetrics().lineSpacing() + 1;
    for (int key = 0; key < 3; ++key) {
        const int before = coloured();
        QTest::keyClick(editor.edit, 'a');
        editor.edit->viewport()->render(&image);
        QVERIFY2(coloured() - before <= view + 2 * 10 + 2,
                 qPrintable(QStringLiteral("%1 lines coloured, %2 in view").arg(coloured() - before).arg(view)));
    }
}

namespace {

// The lines in the editor's view.
QPair<int, int> lines_in_view(const win_xml_editor &editor)
{
    const QRect area = editor.edit->viewport()->rect();
    return {editor.edit->cursorForPosition(area.topLeft() + QPoint(8, 8)).blockNumber(),
            editor.edit->cursorForPosition(area.bottomLeft() + QPoint(8, -8)).blockNumber()};
}

// Whether the lines in view have the colours a colouring of the whole text
// gives them; the first line that has not, if one.
QString coloured_as_a_whole(const win_xml_editor &editor)
{
    QTextDocument whole;
    Highlighter highlighter(&whole);
    whole.setPlainText(editor.edit->toPlainText());
    highlighter.rehighlight();
    const QPair<int, int> view = lines_in_view(editor);
    if (view.second - view.first < 10)
        return QStringLiteral("only lines %1 to %2 in view").arg(view.first).arg(view.second);
    for (int line = view.first; line <= view.second; ++line)
        if (block_formats(editor.edit->document(), line) != block_formats(&whole, line))
            return QStringLiteral("line %1: ").arg(line) + whole.findBlockByNumber(line).text();
    return QString();
}

}  // namespace

void tst_xml_editor::typing_in_the_window()
{
    // Keys typed into the shown editor: each line in view keeps the colours
    // of the whole text coloured at once as strings open and close and lines
    // split and join, the lines below move with them, undo and redo step
    // through the typing and back to the saved state, and the file saved
    // holds the text typed.
    shell_fixture shell;
    win_xml_editor editor(shell.window.get(), standard_dialog_flags());
    const QString path = open_pad_lines_shown(shell.environment.path(), editor, 300);
    QVERIFY(!path.isEmpty());
    const QString opened = editor.edit->toPlainText();
    QTextEdit *edit = editor.edit;
    QTextDocument *document = edit->document();
    const int lines = document->blockCount();
    QTextCursor cursor(document->findBlockByNumber(150));
    edit->setTextCursor(cursor);
    edit->ensureCursorVisible();
    QApplication::setActiveWindow(&editor);
    edit->setFocus();
    QApplication::processEvents();
    QCOMPARE(coloured_as_a_whole(editor), QString());

    // At the end of a line: a comment and a string in it opened and
    // closed, a new line and the line joined again.
    cursor.movePosition(QTextCursor::EndOfBlock);
    edit->setTextCursor(cursor);
    const int line_end = cursor.position();
    const int below = 160;
    const auto place = [document](int line) {
        return document->documentLayout()->blockBoundingRect(document->findBlockByNumber(line));
    };
    const QRectF below_before = place(below), last_before = place(lines - 1);
    const auto type = [&](const QString &keys, Qt::Key key = Qt::Key_unknown) {
        if (!keys.isEmpty())
            QTest::keyClicks(edit, keys);
        if (key != Qt::Key_unknown)
            QTest::keyClick(edit, key);
        QApplication::processEvents();
        edit->viewport()->repaint();
    };
    type(QStringLiteral(" <!-- \"x y"));
    QCOMPARE(document->findBlockByNumber(150).text(), QStringLiteral("    <pad value=\"10k\" /> <!-- \"x y"));
    QCOMPARE(coloured_as_a_whole(editor), QString());
    type(QStringLiteral("\" -->"));
    QCOMPARE(coloured_as_a_whole(editor), QString());
    type(QString(), Qt::Key_Return);
    QCOMPARE(document->findBlockByNumber(151).text(), QString());
    QCOMPARE(coloured_as_a_whole(editor), QString());
    QCOMPARE(place(below + 1), below_before.translated(0, below_before.height()));
    QCOMPARE(place(lines), last_before.translated(0, below_before.height()));
    type(QString(), Qt::Key_Backspace);
    QCOMPARE(document->blockCount(), lines);
    QCOMPARE(place(below), below_before);
    QCOMPARE(place(lines - 1), last_before);
    QCOMPARE(coloured_as_a_whole(editor), QString());
    const QString typed = edit->toPlainText();
    QCOMPARE(typed, QString(opened).replace(line_end, 0, QStringLiteral(" <!-- \"x y\" -->")));
    QVERIFY(editor.isWindowModified() && editor.act_save->isEnabled() && editor.act_undo->isEnabled());

    // Undone to the text opened: no longer modified; redone: modified again.
    while (editor.act_undo->isEnabled())
        editor.act_undo->trigger();
    QCOMPARE(edit->toPlainText(), opened);
    QVERIFY(!editor.isWindowModified() && !editor.act_save->isEnabled() && editor.act_redo->isEnabled());
    QApplication::processEvents();
    QCOMPARE(coloured_as_a_whole(editor), QString());
    while (editor.act_redo->isEnabled())
        editor.act_redo->trigger();
    QCOMPARE(edit->toPlainText(), typed);
    QVERIFY(editor.isWindowModified());
    QApplication::processEvents();
    QCOMPARE(coloured_as_a_whole(editor), QString());

    // The lines of pads alone would not open in the main window: saved anyway.
    modal_script anyway;
    anyway.button(QStringLiteral("Yes"));
    QVERIFY(trigger_enabled(editor.act_save));
    QVERIFY(anyway.done() && anyway.unexpected.isEmpty());
    QVERIFY(!editor.isWindowModified());
    QByteArray stored;
    QVERIFY(unpack_stored_bytes(file_bytes(path), stored));
    QCOMPARE(QString::fromUtf8(stored), typed);
}

namespace {

// A project text of about three times the lines shown at first, every line
// different, the last holding the word "last".
QByteArray text_of_pieces(int lines)
{
    QByteArray text =
        project_head + "  <document name=\"S\" type=\"sch\" pagewidth=\"297000\" pageheight=\"210000\">\n";
    for (int i = 0; i < lines; ++i)
        text += "    <!-- line " + QByteArray::number(i) + " -->\n";
    return text + "    <!-- last -->\n  </document>\n" + project_tail;
}

// The text of a stored file, or nothing.
QByteArray stored_text(const QString &path)
{
    QByteArray text;
    return unpack_stored_bytes(file_bytes(path), text) ? text : QByteArray();
}

enum class first_step { key, paste, find, save_unedited };

}  // namespace

Q_DECLARE_METATYPE(first_step)

void tst_xml_editor::whole_text_before_a_change_a_search_or_a_save_data()
{
    QTest::addColumn<first_step>("step");
    QTest::addColumn<QByteArray>("added");  // at the end of the first line
    QTest::newRow("key in the first line") << first_step::key << QByteArray("\n");
    QTest::newRow("paste from the Edit menu") << first_step::paste << QByteArray("\n<!-- pasted -->");
    QTest::newRow("Find Next of a window built before") << first_step::find << QByteArray();
    QTest::newRow("save of the unedited text") << first_step::save_unedited << QByteArray();
}

// A text too long to be set whole is shown with its first lines and the rest
// comes from the event loop; whatever changes, searches or saves it right
// after the open works on all of it.
void tst_xml_editor::whole_text_before_a_change_a_search_or_a_save()
{
    QFETCH(first_step, step);
    QFETCH(QByteArray, added);
    shell_fixture shell;
    const QByteArray text = text_of_pieces(3 * win_xml_editor::lines_at_first);
    QString refusal;
    QVERIFY2(check_xml_text(QString::fromUtf8(text), QStringLiteral("big.tvn"), refusal), qPrintable(refusal));
    const QString path = written_file(shell, QStringLiteral("big.tvn"), pack_stored_text(text));
    QVERIFY(!path.isEmpty());
    win_xml_editor editor(shell.window.get(), standard_dialog_flags());
    show_beside_the_script(editor);
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    if (step == first_step::find) {
        // Built on a small text, kept for the large one.
        QVERIFY(editor.open_path(saved_project(shell, QStringLiteral("p.tvn"), QStringLiteral("n")), 1));
        editor.menu_edit_open();
        QVERIFY(trigger_enabled(editor.act_find));
    }
    QVERIFY(editor.open_path(path, 1));
    QVERIFY(!editor.text_complete());
    QVERIFY(editor.edit->document()->blockCount() < text.count('\n'));
    const QString saved = shell.environment.path() + QStringLiteral("/saved.tvn");
    editor.edit->moveCursor(QTextCursor::EndOfLine);
    QVERIFY(!editor.text_complete());
    switch (step) {
    case first_step::key:
        editor.edit->setFocus();
        QTest::keyClick(editor.edit, Qt::Key_Return);
        QVERIFY(editor.save_to(saved));
        break;
    case first_step::paste:
        QApplication::clipboard()->setText(QString::fromLatin1(added));
        editor.menu_edit_open();
        QVERIFY(editor.text_complete());
        QVERIFY(trigger_enabled(editor.act_paste));
        QVERIFY(editor.save_to(saved));
        break;
    case first_step::find: {
        auto *find = qobject_cast<win_find_text *>(find_text_window.data());
        QVERIFY(find && find->target() == editor.edit);
        find->text_edit->setText(QStringLiteral("last"));
        auto *next = find->findChild<QPushButton *>();
        QVERIFY(next && next->text() == QStringLiteral("Find Next"));
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(editor.edit->textCursor().selectedText(), QStringLiteral("last"));
        QCOMPARE(editor.edit->textCursor().blockNumber(), text.count('\n') - 3);
        QVERIFY(editor.save_to(saved));
        break;
    }
    case first_step::save_unedited:
        QVERIFY(editor.save_to(saved));
        break;
    }
    QVERIFY(editor.text_complete());
    QVERIFY(!editor.edit->isReadOnly());
    QByteArray expected = text;
    expected.insert(text.indexOf('\n'), added);
    QCOMPARE(stored_text(saved), expected);
    // The lines added came with no step to undo beyond the user's own.
    QCOMPARE(editor.edit->document()->isUndoAvailable(), false);
}

// Lines added from the event loop are as those of the text set whole: the
// same characters, formats, line heights and document size.
void tst_xml_editor::text_added_as_if_set_whole()
{
    shell_fixture shell;
    // Carriage returns before line feeds, also where a piece ends, and
    // pieces that begin with a byte order mark and with a letter of two bytes.
    QByteArray text = text_of_pieces(3 * win_xml_editor::lines_at_first);
    const int head_lines = 4;
    text.replace("    <!-- line " + QByteArray::number(win_xml_editor::lines_at_first - head_lines) + " -->",
                 "\xEF\xBB\xBF<!-- BOM -->");
    text.replace("    <!-- line "
                     + QByteArray::number(win_xml_editor::lines_at_first + win_xml_editor::lines_a_piece - head_lines)
                     + " -->",
                 "\xC3\xA9<!-- two bytes -->");
    text.replace("\n", "\r\n");
    const QString path = written_file(shell, QStringLiteral("big.tvn"), pack_stored_text(text));
    QVERIFY(!path.isEmpty());
    // The same text set whole into an editor's text edit.
    win_xml_editor reference(shell.window.get(), standard_dialog_flags());
    win_xml_editor editor(shell.window.get(), standard_dialog_flags());
    for (win_xml_editor *each : {&reference, &editor}) {
        each->resize(800, 600);
        show_beside_the_script(*each);
        QVERIFY(QTest::qWaitForWindowExposed(each));
    }
    reference.edit->setPlainText(text_from_utf8(text));
    QTextDocument *shown = editor.edit->document();
    QTextDocument *whole = reference.edit->document();
    const auto *layout = qobject_cast<const win_xml_editor_layout *>(shown->documentLayout());
    const auto *whole_layout = qobject_cast<const win_xml_editor_layout *>(whole->documentLayout());
    QVERIFY(layout && whole_layout);
    // The lines stand where they stand in the text set whole, the added
    // ones before they are laid out too.
    const auto same_places = [&](int from, int to) {
        for (int line = from; line < to; line += 997) {
            const QTextBlock a = shown->findBlockByNumber(line);
            const QTextBlock b = whole->findBlockByNumber(line);
            if (a.text() != b.text() || layout->blockBoundingRect(a) != whole_layout->blockBoundingRect(b))
                return line;
        }
        return -1;
    };

    QVERIFY(editor.open_path(path, 1));
    QVERIFY(!editor.text_complete());
    QSignalSpy modified(shown, &QTextDocument::modificationChanged);
    const int first = win_xml_editor::lines_at_first;
    QTRY_VERIFY(shown->blockCount() > first + 1);
    QVERIFY(!editor.text_complete());
    QCOMPARE(same_places(first - 1, shown->blockCount()), -1);
    editor.complete_text();
    QCOMPARE(same_places(0, shown->blockCount()), -1);
    QVERIFY(!editor.isWindowModified());
    QVERIFY(!editor.act_save->isEnabled());
    QVERIFY(!editor.act_undo->isEnabled());
    QCOMPARE(modified.count(), 0);

    QCOMPARE(shown->blockCount(), whole->blockCount());
    QVERIFY(shown->toPlainText() == whole->toPlainText());
    QCOMPARE(shown->findBlockByNumber(first).text(), QStringLiteral("\uFEFF<!-- BOM -->"));
    QTRY_VERIFY_WITH_TIMEOUT(layout->laid_out_whole() && whole_layout->laid_out_whole(), 120000);
    QCOMPARE(layout->documentSize(), whole_layout->documentSize());
    for (const int line : {0, first - 1, first, first + 1, first + win_xml_editor::lines_a_piece,
                           shown->blockCount() - 2, shown->blockCount() - 1}) {
        const QTextBlock a = shown->findBlockByNumber(line);
        const QTextBlock b = whole->findBlockByNumber(line);
        QCOMPARE(a.text(), b.text());
        QVERIFY(a.charFormat() == b.charFormat());
        QVERIFY(a.blockFormat() == b.blockFormat());
        QTextCursor in_a(a), in_b(b);
        in_a.movePosition(QTextCursor::EndOfBlock);
        in_b.movePosition(QTextCursor::EndOfBlock);
        QVERIFY(in_a.charFormat() == in_b.charFormat());
        QCOMPARE(layout->blockBoundingRect(a), whole_layout->blockBoundingRect(b));
    }
}

QTEST_MAIN(tst_xml_editor)
#include "tst_xml_editor.moc"
