// The file reader: what it makes of each attribute, and the files it
// refuses, with their boxes, leaving nothing open.

#include <QtTest>

#include "design/program/program_state.h"
#include "design/program/settings_table.h"
#include "design/program/working_settings.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/view_data.h"
#include "design/stored/stored_file.h"
#include "design/stored/stored_limits.h"
#include "design/stored/xml_sax_handler.h"
#include "file_fixture.h"
#include "support/peak_memory.h"

static const char declaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// A project text: the header lines, the root (line 3) and the lines given,
// closed as far as asked.
static QByteArray project(const QStringList &body, const QString &root_attributes = QString(), bool close = true)
{
    QStringList lines{declaration, "<!DOCTYPE ardvinproject>",
                      "<ardvinproject version=\"1.4.5\"" + root_attributes + ">"};
    lines += body;
    if (close)
        lines << "</ardvinproject>";
    return lines.join('\n').toUtf8() + '\n';
}

// Empty Info documents, one a line.
static QStringList info_documents(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("  <document name=\"Info %1\" type=\"txt\" html=\"\" />").arg(i);
    return lines;
}

static const QString sheet = "  <document name=\"S\" type=\"sch\" pagewidth=\"1169289\" pageheight=\"826770\" "
                             "organization=\"O\" title=\"T\" docnum=\"N\" rev=\"R\" date=\"\">";
static const QString board = "  <document name=\"B\" type=\"pcb\" origin=\"0,0\">";
static const QString end_document = "  </document>";

static QByteArray part_file(const QString &root, const QStringList &body)
{
    QStringList lines{declaration, "<!DOCTYPE " + root + ">", "<" + root + " version=\"1.4.5\">"};
    lines += body;
    lines << "</" + root + ">";
    return lines.join('\n').toUtf8() + '\n';
}

static const QString symbol_open = "  <symbol  idstamp=\"0\" partcount=\"1\" alias=\"U\" name=\"U***\" value=\"X\" "
                                   "pinnumbervisible=\"Y\" pinnamevisible=\"Y\" ungatedpins=\"\" devices=\"\">";
static const QString footprint_open =
    "  <footprint  idstamp=\"0\" alias=\"R\" name=\"R***\" value=\"X\" footprintlink=\"\">";

class tst_file_reader : public QObject {
    Q_OBJECT
private slots:
    void refused_files_data();
    void refused_files();
    void parse_error_keeps_the_file_name();
    void the_most_documents_a_project_holds_open();
    void refused_container_leaves_nothing_open();
    void settings_from_the_project_root();
    void values_the_reader_fills_in();
    void namespace_declarations_are_ignored();
    void layer_ranges_from_bottom_to_top_held_in_order();
    void board_idents_and_values_on_the_bottom_read_mirrored();
    void numbers_at_their_edges_data();
    void numbers_at_their_edges();
    void numbers_given_as_none_read_as_0_data();
    void numbers_given_as_none_read_as_0();
    void parts_of_symbol_and_footprint_files();
    void board_saved_filled_reopens_filled_data();
    void board_saved_filled_reopens_filled();
    void a_value_far_past_its_bound_is_never_held_whole_data();
    void a_value_far_past_its_bound_is_never_held_whole();
    void lines_are_joined();
    void line_feeds_inside_values_are_kept_data();
    void line_feeds_inside_values_are_kept();
    void scene_order_is_layer_order();
    void info_html_loads_nothing();
};

void tst_file_reader::refused_files_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message");
    const QString node0 = "    <node index=\"0\" point=\"0,0\" />";
    const QString node1 = "    <node index=\"1\" point=\"1000,0\" />";

    // Refusals of the reader's own checks.
    QTest::newRow("missing layer") << project({sheet, "    <text point1=\"0,0\" text=\"x\" height=\"10\" bold=\"N\" "
                                                      "italic=\"N\" textposition=\"R\" />"})
                                   << 5 << "Wrong attribute value (layer=).";
    QTest::newRow("flag not Y or N") << project({sheet, "    <text layer=\"Normal\" point1=\"0,0\" text=\"x\" "
                                                        "height=\"10\" bold=\"y\" italic=\"N\" textposition=\"R\" />"})
                                     << 5 << "Wrong attribute value (y).";
    QTest::newRow("bad text position") << project({sheet,
                                                   "    <text layer=\"Normal\" point1=\"0,0\" text=\"x\" "
                                                   "height=\"10\" bold=\"N\" italic=\"N\" textposition=\"X\" />"})
                                       << 5 << "Wrong attribute value (position=X).";
    QTest::newRow("bad shape") << project({sheet, node0,
                                           "    <pin layer=\"Wire\" node1=\"0\" number=\"1\" name=\"A\" "
                                           "textposition=\"L\" shape=\"Q\" />"})
                               << 6 << "Wrong attribute value (shape=Q).";
    QTest::newRow("node index equal to the node count")
        << project({sheet, node0, "    <wire layer=\"Wire\" node1=\"1\" node2=\"0\" />"}) << 6
        << "Wrong attribute value (node1=1).";
    QTest::newRow("negative node index") << project(
        {sheet, node0, "    <wire layer=\"Wire\" node1=\"0\" node2=\"-1\" />"})
                                         << 6 << "Wrong attribute value (node2=-1).";
    QTest::newRow("missing node") << project({sheet, node0,
                                              "    <pin layer=\"Wire\" number=\"1\" name=\"A\" "
                                              "textposition=\"L\" shape=\"N\" />"})
                                  << 6 << "Wrong attribute value (node1=).";
    QTest::newRow("node that is no number")
        << project({sheet, node0, "    <wire layer=\"Wire\" node1=\"x\" node2=\"0\" />"}) << 6
        << "Wrong attribute value (node1=x).";
    QTest::newRow("two owners of one node") << project(
        {sheet, node0, "    <port layer=\"Wire\" node1=\"0\" name=\"A\" textposition=\"L\" shape=\"G\" />",
         "    <power layer=\"Wire\" node1=\"0\" name=\"B\" textposition=\"L\" shape=\"P\" showname=\"N\" />"})
                                            << 7 << "Wrong attribute value (node1=0).";
    QTest::newRow("document type") << project({"  <document name=\"S\" type=\"xyz\">"}) << 4
                                   << "Wrong attribute value (type=xyz).";
    QTest::newRow("first element not a root")
        << QByteArray("<document name=\"S\" type=\"sch\">\n</document>\n") << 1 << "Unexpected document";
    QTest::newRow("unknown element") << project({sheet, "    <blob />"}) << 5 << "Unexpected blob";
    // Names are taken as they are written, prefixes and all.
    QTest::newRow("element with a namespace prefix")
        << project({sheet, "    <x:wire layer=\"Wire\" />"}, " xmlns:x=\"urn:x\"") << 5 << "Unexpected x:wire";
    QTest::newRow("attribute with a namespace prefix")
        << project({sheet, "    <text x:layer=\"Normal\" xmlns:x=\"urn:x\" point1=\"0,0\" text=\"x\" height=\"10\" "
                           "bold=\"N\" italic=\"N\" textposition=\"R\" />"})
        << 5 << "Wrong attribute value (layer=).";
    QTest::newRow("second root") << project({"<ardvinproject>"}) << 4 << "Unexpected ardvinproject";
    QTest::newRow("project setting reported by the next element")
        << project({sheet, end_document}, " SCH_font_bold=\"X\"") << 4 << "Wrong attribute value (X).";
    QTest::newRow("layer setting") << project({sheet}, " PCB_via_layer_to=\"Top\"") << 4
                                   << "Wrong attribute value (layer=Top).";
    // Context.
    QTest::newRow("node before any document")
        << project({"  <node index=\"0\" point=\"0,0\" />"}) << 4 << "Unexpected node";
    QTest::newRow("object in an Info document")
        << project({"  <document name=\"I\" type=\"txt\" html=\"\">", "    <text layer=\"Normal\" />"}) << 5
        << "Unexpected text";
    QTest::newRow("node after an Info document")
        << project({"  <document name=\"I\" type=\"txt\" html=\"\">", end_document, node0}) << 6 << "Unexpected node";
    QTest::newRow("component at the root") << project({symbol_open}) << 4 << "Unexpected symbol";
    QTest::newRow("node inside a project component")
        << project({sheet,
                    "    <symbol idstamp=\"1\" partcount=\"1\" part=\"1\" alias=\"U\" name=\"U1\" value=\"\" "
                    "pinnumbervisible=\"Y\" pinnamevisible=\"Y\" anchorpoint=\"0,0\">",
                    "      <node index=\"0\" point=\"0,0\" />"})
        << 6 << "Unexpected node";
    QTest::newRow("element inside an object")
        << project({sheet, node0, "    <port layer=\"Wire\" node1=\"0\" name=\"A\" textposition=\"L\" shape=\"G\">",
                    "      <text layer=\"Normal\" />"})
        << 7 << "Unexpected text";
    QTest::newRow("second board") << project({board, end_document, board}) << 6 << "Wrong attribute value (type=pcb).";
    QTest::newRow("second part in a symbol file")
        << part_file("ardvinschsymbol", {symbol_open, "  </symbol>", symbol_open, "  </symbol>"}) << 6
        << "Unexpected symbol";
    QTest::newRow("document in a footprint file")
        << part_file("ardvinpcbsymbol", {"  <document name=\"B\" type=\"pcb\" origin=\"0,0\">", end_document}) << 4
        << "Unexpected document";
    QTest::newRow("symbol file without its symbol")
        << part_file("ardvinschsymbol", {}) << 4 << "Unexpected /ardvinschsymbol";
    QTest::newRow("node outside the part")
        << part_file("ardvinpcbsymbol", {"  <node index=\"0\" point=\"0,0\" />"}) << 4 << "Unexpected node";
    // Ranges.
    QTest::newRow("part count") << part_file(
        "ardvinschsymbol", {QString(symbol_open).replace("partcount=\"1\"", "partcount=\"2000000000\"")})
                                << 4 << "Wrong attribute value (partcount=2000000000).";
    QTest::newRow("part count zero") << part_file("ardvinschsymbol",
                                                  {QString(symbol_open).replace("partcount=\"1\"", "partcount=\"0\"")})
                                     << 4 << "Wrong attribute value (partcount=0).";
    QTest::newRow("part beyond the part count")
        << project({sheet, "    <symbol idstamp=\"1\" partcount=\"2\" part=\"3\" alias=\"U\" name=\"U1\" value=\"\" "
                           "pinnumbervisible=\"Y\" pinnamevisible=\"Y\" anchorpoint=\"0,0\">"})
        << 5 << "Wrong attribute value (part=3).";
    QTest::newRow("coordinate beyond 2^30") << project({sheet, "    <node index=\"0\" point=\"1073741825,0\" />"}) << 5
                                            << "Wrong attribute value (point=1073741825,0).";
    QTest::newRow("outline point beyond 2^30")
        << project({sheet, "    <polyline layer=\"Normal\" points=\"0,0,5,-1073741825\" penwidth=\"Normal\" />"}) << 5
        << "Wrong attribute value (points=5,-1073741825).";
    QTest::newRow("text height zero") << project({sheet,
                                                  "    <text layer=\"Normal\" point1=\"0,0\" text=\"x\" height=\"0\" "
                                                  "bold=\"N\" italic=\"N\" textposition=\"R\" />"})
                                      << 5 << "Wrong attribute value (height=0).";
    QTest::newRow("ground-plane grid") << project({board, "    <groundplane layer=\"CopperTop\" points=\"0,0,1,0,1,1\" "
                                                          "net=\"GND\" spacing=\"1000\" grid=\"1\" style=\"0\" />"})
                                       << 5 << "Wrong attribute value (grid=1).";
    QTest::newRow("ground-plane style") << project({board,
                                                    "    <groundplane layer=\"CopperTop\" points=\"0,0,1,0,1,1\" "
                                                    "net=\"GND\" spacing=\"1000\" grid=\"2500\" style=\"7\" />"})
                                        << 5 << "Wrong attribute value (style=7).";
    QTest::newRow("ground-plane outline with a stray number")
        << project({board, "    <groundplane layer=\"CopperTop\" points=\"0,0,5000,0,5000,5000,0\" net=\"GND\" "
                           "spacing=\"1000\" grid=\"2500\" style=\"0\" />"})
        << 5 << "Wrong attribute value (points=0,0,5000,0,5000,5000,0).";
    QTest::newRow("ground-plane hatch end without its pair")
        << project({board, "    <groundplane layer=\"CopperTop\" points=\"0,0,5000,0,5000,5000\" net=\"GND\" "
                           "spacing=\"1000\" grid=\"2500\" style=\"0\" lines=\"0,0,1000,0,500,500\" />"})
        << 5 << "Wrong attribute value (lines=0,0,1000,0,500,500).";
    QTest::newRow("ground-plane hatch with a stray number")
        << project({board, "    <groundplane layer=\"CopperTop\" points=\"0,0,5000,0,5000,5000\" net=\"GND\" "
                           "spacing=\"1000\" grid=\"2500\" style=\"0\" lines=\"0,0,1000,0,500\" />"})
        << 5 << "Wrong attribute value (lines=0,0,1000,0,500).";
    // An odd count of coordinates leaves a number without its pair.
    QTest::newRow("polyline with a stray number")
        << project({sheet, "    <polyline layer=\"Normal\" points=\"0,0,5000,0,5000\" penwidth=\"Normal\" />"}) << 5
        << "Wrong attribute value (points=0,0,5000,0,5000).";
    QTest::newRow("polygon with a stray number")
        << project({sheet, "    <polygon layer=\"Normal\" points=\"0,0,5000,0,5000,5000,7\" penwidth=\"Normal\" "
                           "fillpolygon=\"N\" />"})
        << 5 << "Wrong attribute value (points=0,0,5000,0,5000,5000,7).";
    QTest::newRow("polygon of one number")
        << project({sheet, "    <polygon layer=\"Normal\" points=\"5\" penwidth=\"Normal\" fillpolygon=\"N\" />"}) << 5
        << "Wrong attribute value (points=5).";
    QTest::newRow("footprint outline with a trailing comma")
        << part_file("ardvinpcbsymbol",
                     {footprint_open, "    <polyline layer=\"SilkTop\" points=\"0,0,5000,0,\" penwidth=\"500\" />"})
        << 5 << "Wrong attribute value (points=0,0,5000,0,).";
    QTest::newRow("polygon of one point")
        << project({sheet, "    <polygon layer=\"Normal\" points=\"5,5\" penwidth=\"Normal\" fillpolygon=\"Y\" />"})
        << 5 << "Wrong attribute value (points=5,5).";
    QTest::newRow("page width zero") << project({QString(sheet).replace("pagewidth=\"1169289\"", "pagewidth=\"0\"")})
                                     << 4 << "Wrong attribute value (pagewidth=0).";
    // A whole number beyond 32 bits is refused, never read as 0 (a number
    // given as no number at all reads as 0: numbers_given_as_none_read_as_0).
    const QString rectangle = "    <rectangle layer=\"Board\" point1=\"0,0\" width=\"%1\" height=\"1000\" "
                              "fillpolygon=\"N\" penwidth=\"%2\" />";
    const QString pad =
        "    <pad layerfrom=\"CopperBottom\" layerto=\"CopperTop\" node1=\"0\" number=\"%1\" net=\"%2\" "
        "shape=\"E\" width=\"1000\" height=\"1000\" drill=\"%3\" />";
    const QString node_on_board = "    <node index=\"0\" point=\"0,0\" />";
    struct number_row {
        const char *name;
        QString element;
        QString detail;
    };
    for (const number_row &r : {
             number_row{"width beyond 32 bits", rectangle.arg("99999999999999999999", "1000"),
                        "width=99999999999999999999"},
             number_row{"board pen width beyond 32 bits", rectangle.arg("1000", " -2147483649 "),
                        "penwidth= -2147483649 "},
             number_row{"pad number beyond 32 bits", pad.arg("4294967296", "1", "500"), "number=4294967296"},
             number_row{"pad net beyond 32 bits", pad.arg("1", "+2147483648", "500"), "net=+2147483648"},
         }) {
        QTest::newRow(r.name) << project({board, node_on_board, r.element}) << 6
                              << "Wrong attribute value (" + r.detail + ").";
    }
    QTest::newRow("idstamp beyond 32 bits")
        << part_file("ardvinpcbsymbol", {QString(footprint_open).replace("idstamp=\"0\"", "idstamp=\"2147483648\"")})
        << 4 << "Wrong attribute value (idstamp=2147483648).";
    // Text lengths.
    const QString long_text(4001, QLatin1Char('x'));
    QTest::newRow("text too long") << project(
        {sheet, "    <text layer=\"Normal\" point1=\"0,0\" text=\"" + long_text
                    + "\" height=\"10\" bold=\"N\" italic=\"N\" textposition=\"R\" />"})
                                   << 5 << "Wrong attribute value (text of more than 4000 characters).";
    QTest::newRow("pin name too long") << project({sheet, node0,
                                                   "    <pin layer=\"Wire\" node1=\"0\" number=\"1\" name=\""
                                                       + long_text + "\" textposition=\"L\" shape=\"N\" />"})
                                       << 6 << "Wrong attribute value (name of more than 4000 characters).";
    QTest::newRow("component value too long")
        << project({sheet, "    <symbol idstamp=\"1\" partcount=\"1\" part=\"1\" alias=\"U\" name=\"U1\" value=\""
                               + long_text + "\" pinnumbervisible=\"Y\" pinnamevisible=\"Y\" anchorpoint=\"0,0\">"})
        << 5 << "Wrong attribute value (value of more than 4000 characters).";
    QTest::newRow("title text too long") << project({QString(sheet).replace("rev=\"R\"", "rev=\"" + long_text + "\"")})
                                         << 4 << "Wrong attribute value (rev of more than 4000 characters).";
    QTest::newRow("document name too long")
        << project({QString(board).replace("name=\"B\"", "name=\"" + long_text + "\"")}) << 4
        << "Wrong attribute value (name of more than 4000 characters).";
    QTest::newRow("Info document too long") << project(
        {"  <document name=\"I\" type=\"txt\" html=\"" + QString(2 * 1024 * 1024 + 1, QLatin1Char('x')) + "\">"})
                                            << 4 << "Wrong attribute value (html of more than 2097152 characters).";
    // Not in the writer's form, the parser is handed a value only a little
    // past its bound: the refusal is the same. The bound is counted in the
    // reader's characters: references and line feeds are one each.
    QTest::newRow("Info document far too long, in single quotes")
        << project({"  <document name='I' type='txt' html='" + QString(8 * 1024 * 1024, QLatin1Char('x')) + "'>"}) << 4
        << "Wrong attribute value (html of more than 2097152 characters).";
    // A project's setting is a number, a flag, a layer or a colour.
    QTest::newRow("project setting too long")
        << project({sheet, end_document}, " PCB_pad_width=\"" + QString(4001, QLatin1Char('7')) + "\"") << 3
        << "Wrong attribute value (PCB_pad_width of more than 4000 characters).";
    QTest::newRow("project setting far too long, in single quotes")
        << project({sheet, end_document}, " SCH_colour_wire='" + QString(8 * 1024 * 1024, QLatin1Char('#')) + "'") << 3
        << "Wrong attribute value (SCH_colour_wire of more than 4000 characters).";
    QTest::newRow("text of references too long")
        << project({sheet, "    <text layer='Normal' point1='0,0' text='" + QString("&amp;").repeated(4001)
                               + "' height='10' bold='N' italic='N' textposition='R' />"})
        << 5 << "Wrong attribute value (text of more than 4000 characters).";
    // A character's number padded past any bound is no character the
    // parser is handed whole: the reference breaks off.
    QTest::newRow("padded reference far past the bound")
        << project({sheet, "    <text layer='Normal' point1='0,0' text='&#" + QString(1000000, QLatin1Char('0'))
                               + "65;' height='10' bold='N' italic='N' textposition='R' />"})
        << 5 << "error occurred while parsing reference";
    QTest::newRow("component alias too long, of line feeds")
        << project({sheet, "    <symbol idstamp='1' partcount='1' part='1' alias='" + QString(3998, QLatin1Char('\n'))
                               + "' name='U1' value='' pinnumbervisible='Y' pinnamevisible='Y' anchorpoint='0,0'>"})
        << 5 + 3998 << "Wrong attribute value (alias of more than 3997 characters).";
    // Quoted names and values are cut to a readable length.
    const QString long_name(100000, QLatin1Char('b'));
    QTest::newRow("long element name") << project({sheet, "    <" + long_name + " />"}) << 5
                                       << "Unexpected " + long_name.left(80) + "...";
    QTest::newRow("long flag") << project({sheet, "    <text layer=\"Normal\" point1=\"0,0\" text=\"x\" height=\"10\" "
                                                  "bold=\""
                                                      + long_text + "\" italic=\"N\" textposition=\"R\" />"})
                               << 5 << "Wrong attribute value (" + long_text.left(80) + "...).";
    QTest::newRow("long flag, far past its bound, in single quotes")
        << project({sheet, "    <text layer='Normal' point1='0,0' text='x' height='10' bold='"
                               + QString(1000000, QLatin1Char('b')) + "' italic='N' textposition='R' />"})
        << 5 << "Wrong attribute value (" + QString(80, QLatin1Char('b')) + "...).";
    QTest::newRow("long node index") << project(
        {sheet, node0, "    <wire layer=\"Wire\" node1=\"" + long_text + "\" node2=\"0\" />"})
                                     << 6 << "Wrong attribute value (node1=" + long_text.left(74) + "...).";
    QTest::newRow("cut before a surrogate pair")
        << project({sheet, "    <text layer=\"Normal\" point1=\"0,0\" text=\"x\" height=\"10\" bold=\""
                               + QString(79, QLatin1Char('b')) + QString::fromUtf8("\xF0\x9F\x98\x80")
                               + "\" italic=\"N\" textposition=\"R\" />"})
        << 5 << "Wrong attribute value (" + QString(79, QLatin1Char('b')) + "...).";
    QTest::newRow("name just within the cut")
        << project({sheet, "    <" + long_name.left(80) + " />"}) << 5 << "Unexpected " + long_name.left(80);
    // Malformed text: the parser's own messages.
    QTest::newRow("broken tag") << project({sheet, "    <node index=\"0\" point=\"0,0\" <"}) << 5
                                << "error occurred while parsing element";
    QTest::newRow("unclosed root") << project({sheet, end_document}, QString(), false) << 5 << "unexpected end of file";
    QTest::newRow("declaration only") << QByteArray("<?xml version=\"1.0\"?>\n") << 1 << "unexpected end of file";
    QTest::newRow("entity bomb") << QByteArray(
        "<!DOCTYPE a [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">"
        "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
        "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
        "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">]>\n"
        "<ardvinproject version=\"&e;\">\n</ardvinproject>\n")
                                 << 1 << "The DOCTYPE has an internal subset; an Ardvin file declares no entities.";
    // Refused before the parser sees them: entities, and characters that
    // the parser stops at or the line feeding would cut at.
    const QByteArray text_at = project({sheet,
                                        "    <text layer=\"Normal\" point1=\"0,0\" text=\"ab@cd\" height=\"10\" "
                                        "bold=\"N\" italic=\"N\" textposition=\"R\" />",
                                        end_document});
    auto with_text = [&](const QByteArray &bytes) { return QByteArray(text_at).replace('@', bytes); };
    QTest::newRow("one large entity used often")
        << QByteArray(declaration) + "\n<!DOCTYPE ardvinproject [<!ENTITY a \"" + QByteArray(60000, 'x') + "\">]>\n"
               + "<ardvinproject version=\"1.4.5\" title=\"" + QByteArray("&a;").repeated(20000)
               + "\">\n</ardvinproject>\n"
        << 2 << "The DOCTYPE has an internal subset; an Ardvin file declares no entities.";
    QTest::newRow("empty internal subset")
        << QByteArray(project({})).replace("ardvinproject>", "ardvinproject []>") << 2
        << "The DOCTYPE has an internal subset; an Ardvin file declares no entities.";
    QTest::newRow("entity declared in the root")
        << project({"  <!ENTITY a \"b\">"}) << 4 << "Entity declaration; an Ardvin file declares no entities.";
    QTest::newRow("NUL in a text") << with_text(QByteArray(1, '\0')) << 5 << "Character U+0000 (NUL) is not allowed.";
    QTest::newRow("NUL after an element")
        << QByteArray(project({sheet, end_document})).replace("</document>", "</document>" + QByteArray(1, '\0') + "<x")
        << 5 << "Character U+0000 (NUL) is not allowed.";
    QTest::newRow("U+FFFE in a text") << with_text("\xEF\xBF\xBE") << 5 << "Character U+FFFE is not allowed.";
    // The same characters given by references: reported as the bytes are,
    // never read and then saved as U+FFFD.
    QTest::newRow("NUL by a reference in a title")
        << project({QString(sheet).replace("title=\"T\"", "title=\"a&#0;b\"")}) << 4
        << "Character U+0000 (NUL) is not allowed.";
    QTest::newRow("U+FFFF by a reference in a text")
        << with_text("&#xFFFF;") << 5 << "Character U+FFFF is not allowed.";
    QTest::newRow("surrogate half by a reference in a pin's name")
        << project(
               {sheet, "    <node index=\"0\" point=\"0,0\" />",
                "    <pin layer=\"Wire\" node1=\"0\" number=\"1\" name=\"&#xD83D;\" textposition=\"L\" shape=\"N\" />"})
        << 6 << "Character U+D83D (a surrogate half) is not allowed.";
    QTest::newRow("surrogate half by a reference in a symbol's devices")
        << part_file("ardvinschsymbol", {QString(symbol_open).replace("devices=\"\"", "devices=\"&#56321;\"")}) << 4
        << "Character U+DC01 (a surrogate half) is not allowed.";
    QTest::newRow("U+FFFF in a text") << with_text("\xEF\xBF\xBF") << 5 << "Character U+FFFF is not allowed.";
    QTest::newRow("surrogate half in a text")
        << with_text("\xED\xB0\x81") << 5 << "Character U+DC01 (a surrogate half) is not allowed.";
    QTest::newRow("invalid UTF-8 in a text") << with_text("\xFE") << 5 << "Invalid UTF-8 (byte 0xFE).";
    QTest::newRow("more documents than a project holds")
        << project(info_documents(project_documents_max + 1)) << 4 + project_documents_max
        << QStringLiteral("The project has more than %1 documents.").arg(project_documents_max);
    // Counted before any document is made: the first beyond the limit a
    // sheet after a sheet, a board and Info documents; what the read
    // refuses before it keeps its own message.
    QTest::newRow("more documents than a project holds, of every kind")
        << project(QStringList{sheet, end_document, board, end_document} + info_documents(project_documents_max - 2)
                   + QStringList{sheet, end_document})
        << 6 + project_documents_max
        << QStringLiteral("The project has more than %1 documents.").arg(project_documents_max);
    QStringList broken_second = info_documents(project_documents_max + 1);
    broken_second[1] = "  <document name=\"Info 2\" type=\"txt\" html=\"\" <";
    QTest::newRow("more documents than a project holds, the second broken")
        << project(broken_second) << 5 << "error occurred while parsing element";
    QTest::newRow("more documents than a project holds, after an element of no document")
        << project(QStringList{"  <library />"} + info_documents(project_documents_max + 1)) << 4
        << "Unexpected library";
}

void tst_file_reader::refused_files()
{
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    QFETCH(QString, message);
    file_fixture f;
    const QString p = f.path(QStringLiteral("hostile.tvn"));
    write_stored(p, text);
    f.refused_both_ways(p, line, message);
}

// A project of as many documents as one may hold opens whole, both ways.
void tst_file_reader::the_most_documents_a_project_holds_open()
{
    file_fixture f;
    const QString p = f.path(QStringLiteral("many.tvn"));
    // Also where comments name more documents than that.
    QStringList mentions;
    for (int i = 0; i <= project_documents_max; ++i)
        mentions << QStringLiteral("  <!-- <document /> -->");
    for (const QStringList &body :
         {info_documents(project_documents_max), mentions + info_documents(project_documents_max)}) {
        write_stored(p, project(body));
        for (const bool canonical_reading : {true, false}) {
            QVERIFY(f.read(p, canonical_reading));
            QCOMPARE(open_documents().size(), project_documents_max);
            close_all_documents();
        }
    }
}

// The parse-error box names the file as it is, whatever it holds.
void tst_file_reader::parse_error_keeps_the_file_name()
{
    file_fixture f;
    for (const QString &name :
         {QStringLiteral("a%2b%3.tvn"), QStringLiteral("%1%3%2.tvn"), QStringLiteral("%99 %L1.tvn")}) {
        const QString p = f.path(name);
        write_stored(p, project({board, "    <node index=\"0\" point=\"0,0\" />", "    <via />"}));
        modal_answer box;
        answer_next_modal(&box);
        QVERIFY(!f.read(p));
        QVERIFY(box.answered);
        QCOMPARE(box.text,
                 QLatin1String("File ") + p
                     + QLatin1String("\nParse error at line 6 in XML data:\nWrong attribute value (node1=)."));
    }
}

void tst_file_reader::refused_container_leaves_nothing_open()
{
    file_fixture f;
    const QString p = f.path(QStringLiteral("corrupt.tvn"));
    QByteArray block = qCompress(project({sheet, end_document}), -1);
    block[12] = char(block[12] ^ 0x7F);
    {
        QFile out(p);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(encode_stored_block(block));
    }
    modal_answer box;
    answer_next_modal(&box);
    QVERIFY(!f.read(p));
    QCOMPARE(box.text, QString("The file %1 is not an Ardvin file.").arg(p));
    QCOMPARE(file_type, quint8(file_none));
    QVERIFY(open_documents().isEmpty());
}

void tst_file_reader::settings_from_the_project_root()
{
    // As the writer puts them, and in a root not in its form (a blank before
    // an "=") beside a long attribute no reader asks for, which the parser is
    // never handed.
    const QString settings =
        " SCH_font_height=\"\" PCB_pad_width=\"7000\" PCB_grid_thou=\"N\" SCH_artistic_grid=\"1250,5\""
        " PCB_colour_via=\"#123456\" PCB_pad_layer_from=\"CopperBottom\" PCB_ident_height=\"abc\"";
    const QString remark = " remark='" + QString(1 << 20, QLatin1Char('r')) + "&lt;&#65;'";
    for (const QString &root : {settings, " tag ='1'" + remark + settings + remark}) {
        file_fixture f;
        // Not the factory values, so that the file's are seen to arrive.
        const QString p = f.path(QStringLiteral("settings.tvn"));
        write_stored(p, project({sheet, end_document}, root));
        sch_font_height = 42;
        QVERIFY(f.read(p));
        QCOMPARE(file_type, quint8(file_project));
        QCOMPARE(sch_font_height, qint8(10));  // empty: factory value
        QCOMPARE(pcb_pad_width, 7000);
        QCOMPARE(pcb_grid_thou, quint8(0));
        QCOMPARE(sch_artistic_grid, 1250.5);
        QCOMPARE(pcb_pad_layer_from, quint8(layer_copper_bottom));
        QCOMPARE(pcb_ident_height, 8);  // no number: the factory value
        QCOMPARE(settings_table.at(setting_index("PCB_colour_via")).current_value.value<QColor>(), QColor("#123456"));
        QCOMPARE(pcb_pad_drill, 3149);  // missing: factory value
        QCOMPARE(f.sheets().size(), 1);
    }
}

void tst_file_reader::values_the_reader_fills_in()
{
    file_fixture f;
    const QString p = f.path(QStringLiteral("values.tvn"));
    write_stored(
        p, project({sheet, "    <node index=\"0\" point=\"0,0\" />", "    <node index=\"1\" point=\"9,9\" />",
                    "    <wire layer=\"Wire\" node1=\"0\" node2=\"1\" penwidth=\"900\" />",
                    "    <polyline layer=\"Normal\" points=\"\" />",
                    "    <footprint  idstamp=\"4\" partcount=\"1\" part=\"1\" alias=\"U\" name=\"U4\" value=\"v\" "
                    "pinnumbervisible=\"N\" pinnamevisible=\"Y\" ungatedpins=\"3;GND\" footprintlink=\"a.pff\" "
                    "anchorpoint=\"5,6\">",
                    "    </footprint>", end_document, board, "    <node index=\"0\" point=\"3,3\" />",
                    "    <via layerfrom=\"CopperTop\" layerto=\"CopperBottom\" node1=\"0\" net=\"7\" width=\"5511\" "
                    "height=\"99\" drill=\"3149\" />",
                    "    <symbol  idstamp=\"4\" alias=\"U\" name=\"U4\" value=\"v\" footprintlink=\"a.pff\" "
                    "anchorpoint=\"0,0\">",
                    "    </symbol>", end_document},
                   " SCH_pen_width_wire=\"1600\""));
    QVERIFY(f.read(p));
    view_data *s = f.sheets().first();
    QCOMPARE(f.scene(s)->object_list.size(), 2);
    const object_data *wire = f.scene(s)->object_list.at(0);
    QCOMPARE(wire->kind, quint8(kind_wire));
    QCOMPARE(wire->penwidth, 1600.0);  // a schematic wire takes the project's wire width
    QCOMPARE(s->nodes.at(0)->connected.size(), 1);
    const object_data *polyline = f.scene(s)->object_list.at(1);
    QCOMPARE(polyline->penwidth, 2200.0);  // missing: not a pen word
    QVERIFY(polyline->points.isEmpty());
    // A footprint element on a sheet is a symbol.
    const myComponent *c = s->components.first();
    QCOMPARE(c->ident, QString("U4"));
    QCOMPARE(c->pinnumbervisible, quint8(0));
    QCOMPARE(c->ungatedpins, QString("3;GND"));
    QCOMPARE(c->footprintlink, QString("a.pff"));
    QCOMPARE(c->anchorpoint, QPoint(5, 6));
    QCOMPARE(c->partcount, 1);

    const object_data *via = f.scene(f.board())->object_list.first();
    QCOMPARE(via->height, 5511);
    QCOMPARE(via->node1->net, 7);
    QCOMPARE(via->node1->owner, via);
    // A symbol element on a board is a footprint, with no parts.
    const myComponent *fp = f.board()->components.first();
    QCOMPARE(fp->footprintlink, QString("a.pff"));
    QCOMPARE(fp->partcount, 0);
    QCOMPARE(fp->part, 0);
    QCOMPARE(fp->idstamp, 4);
}

void tst_file_reader::namespace_declarations_are_ignored()
{
    file_fixture f;
    const QString p = f.path(QStringLiteral("namespaces.tvn"));
    write_stored(p, project({board, "    <node index=\"0\" point=\"7,8\" xmlns=\"urn:n\" />",
                             "    <via xmlns:v=\"urn:v\" layerfrom=\"CopperTop\" layerto=\"CopperBottom\" node1=\"0\" "
                             "net=\"4\" width=\"5000\" drill=\"3000\" v:width=\"1\" />",
                             end_document},
                            " xmlns=\"urn:a\" xmlns:x=\"urn:x\""));
    QVERIFY(f.read(p));
    QCOMPARE(f.board()->nodes.at(0)->point, QPoint(7, 8));
    const object_data *via = f.scene(f.board())->object_list.first();
    QCOMPARE(via->width, 5000);
    QCOMPARE(via->node1->net, 4);
}

// Pads, vias and the default pad and via stored from the bottom to the top
// are held from their first layer to their last, as every layer test takes
// a range; the file read and written unedited keeps its bytes, by either
// way of reading.
void tst_file_reader::layer_ranges_from_bottom_to_top_held_in_order()
{
    QFile golden(source_dir() + QStringLiteral("/tests/design/data/project.tvn.xml"));
    QVERIFY(golden.open(QIODevice::ReadOnly));
    QByteArray text = golden.readAll();
    QCOMPARE(text.count("layerfrom=\"CopperTop\" layerto=\"CopperBottom\""), 3);  // the via, two pads
    text.replace("layerfrom=\"CopperTop\" layerto=\"CopperBottom\"",
                 "layerfrom=\"CopperBottom\" layerto=\"CopperTop\"");
    for (const char *which : {"pad", "via"}) {
        const QByteArray stored =
            QByteArray("PCB_") + which + "_layer_from=\"CopperTop\" PCB_" + which + "_layer_to=\"CopperBottom\"";
        QVERIFY(text.contains(stored));
        text.replace(stored, QByteArray("PCB_") + which + "_layer_from=\"CopperBottom\" PCB_" + which
                                 + "_layer_to=\"CopperTop\"");
    }
    for (bool canonical : {true, false}) {
        file_fixture f;
        const QString p = f.path(QStringLiteral("upward.tvn"));
        write_stored(p, text);
        QVERIFY(f.read(p, canonical));
        int through = 0;
        for (const object_data *o : f.scene(f.board())->object_list) {
            if (o->kind != kind_pad && o->kind != kind_via)
                continue;
            QVERIFY(o->layer <= o->layerto);
            through += o->layer == layer_copper_top && o->layerto == layer_copper_bottom;
        }
        QCOMPARE(through, 3);
        QCOMPARE(pcb_pad_layer_from, quint8(layer_copper_top));
        QCOMPARE(pcb_pad_layer_to, quint8(layer_copper_bottom));
        QCOMPARE(pcb_via_layer_from, quint8(layer_copper_top));
        QCOMPARE(pcb_via_layer_to, quint8(layer_copper_bottom));
        const QByteArray written = f.written_text();
        QVERIFY2(written == text, qPrintable(first_difference(written, text)));
    }
}

// A board keeps no mirror for idents and values: the bottom side's read
// mirrored, every other's not; a schematic's never.
void tst_file_reader::board_idents_and_values_on_the_bottom_read_mirrored()
{
    const struct {
        const char *layer;
        bool board;
        quint8 mirror;
    } cases[] = {
        {"SilkTop", true, 0},    {"CopperTop", true, 0},  {"CopperBottom", true, 1},
        {"MaskBottom", true, 1}, {"SilkBottom", true, 1}, {"PasteBottom", true, 1},
        {"Help", true, 0},       {"Board", true, 0},      {"SilkBottom", false, 0},
    };
    for (const auto &c : cases) {
        file_fixture f;
        const QString p = f.path(QStringLiteral("texts.tvn"));
        const QString layer = QString::fromLatin1(c.layer);
        const QString open = c.board ? QStringLiteral("    <footprint  idstamp=\"-1\" alias=\"R\" name=\"R1\" "
                                                      "value=\"1k\" footprintlink=\"\" anchorpoint=\"0,0\">")
                                     : QStringLiteral("    <symbol idstamp=\"1\" partcount=\"1\" part=\"1\" "
                                                      "alias=\"R\" name=\"R1\" value=\"1k\" "
                                                      "pinnumbervisible=\"Y\" pinnamevisible=\"Y\" "
                                                      "ungatedpins=\"\" footprintlink=\"\" anchorpoint=\"0,0\">");
        const QString ident = c.board ? "      <ident layer=\"" + layer
                                            + "\" point1=\"0,0\" height=\"8\" bold=\"N\" italic=\"N\" "
                                              "textposition=\"R\" />"
                                      : "      <ident layer=\"" + layer + "\" point1=\"0,0\" textposition=\"R\" />";
        write_stored(p, project({c.board ? board : sheet, open, ident,
                                 "      <value layer=\"" + layer + "\" point1=\"0,5000\" textposition=\"R\" />",
                                 c.board ? "    </footprint>" : "    </symbol>", end_document}));
        QVERIFY2(f.read(p), c.layer);
        const view_data *view = c.board ? f.board() : f.sheets().first();
        const QList<object_data *> &objects = f.scene(view)->object_list;
        QCOMPARE(objects.size(), 2);
        for (const object_data *o : objects)
            QVERIFY2(o->textmirror == c.mirror, c.layer);
    }
}

void tst_file_reader::numbers_at_their_edges_data()
{
    QTest::addColumn<QString>("point");
    QTest::addColumn<QString>("points");
    QTest::addColumn<QPoint>("node");           // the node's point when it is read
    QTest::addColumn<QVector<QPoint>>("read");  // the polyline's points
    QTest::addColumn<QString>("refusal");       // the detail of the box, empty when read
    using P = QVector<QPoint>;
    QTest::newRow("zero") << "0,0"
                          << "0,0,-0,-0" << QPoint(0, 0) << P{{0, 0}, {0, 0}} << "";
    QTest::newRow("largest and smallest stored") << "-1073741824,1073741824"
                                                 << "1073741824,-1073741824,-1,1" << QPoint(-1073741824, 1073741824)
                                                 << P{{1073741824, -1073741824}, {-1, 1}} << "";
    QTest::newRow("nine and ten digits") << "999999999,-0000000999"
                                         << "-999999999,1000000000" << QPoint(999999999, -999)
                                         << P{{-999999999, 1000000000}} << "";
    // Numbers as QString::toInt reads them; an empty part is a missing one.
    QTest::newRow("signs, blanks and zeros") << "+5, 6"
                                             << "+5, 6 ,-0,007" << QPoint(5, 6) << P{{5, 6}, {0, 7}} << "";
    QTest::newRow("empty parts read as 0") << ","
                                           << "1,,,4" << QPoint(0, 0) << P{{1, 0}, {0, 4}} << "";
    // A part given as no number reads as 0; a whole number beyond 32 bits
    // is refused, never read as 0.
    QTest::newRow("malformed read as 0") << "x,1.5"
                                         << "+5, 6 ,0x1,1e3,--1,-" << QPoint(0, 0) << P{{5, 6}, {0, 0}, {0, 0}} << "";
    QTest::newRow("point beyond an int") << "2147483648,-2147483649"
                                         << "0,0" << QPoint() << P{} << "point=2147483648,-2147483649";
    QTest::newRow("points beyond an int")
        << "0,0"
        << "99999999999999999999,7" << QPoint() << P{} << "points=99999999999999999999,7";
    const QString padded = QString(4001, QLatin1Char('0')) + "5,0";
    QTest::newRow("point padded past any number written")
        << padded << "0,0" << QPoint() << P{} << ("point=" + padded).left(80) + "...";
    QTest::newRow("point without its y") << "5"
                                         << "1,2" << QPoint(5, 0) << P{{1, 2}} << "";
    QTest::newRow("points with a stray number") << "0,0"
                                                << "1,2,3" << QPoint() << P{} << "points=1,2,3";
    QTest::newRow("point beyond the stored range") << "1073741825,0"
                                                   << "0,0" << QPoint() << P{} << "point=1073741825,0";
    QTest::newRow("int extremes beyond the stored range") << "-2147483648,2147483647"
                                                          << "0,0" << QPoint() << P{} << "point=-2147483648,2147483647";
    QTest::newRow("points beyond the stored range") << "0,0"
                                                    << "1,2,-1073741825,4" << QPoint() << P{} << "points=-1073741825,4";
}

void tst_file_reader::numbers_at_their_edges()
{
    QFETCH(QString, point);
    QFETCH(QString, points);
    QFETCH(QPoint, node);
    QFETCH(QVector<QPoint>, read);
    QFETCH(QString, refusal);
    file_fixture f;
    const QString p = f.path(QStringLiteral("edges.tvn"));
    write_stored(
        p, project({board, "    <node index=\"0\" point=\"" + point + "\" />",
                    "    <polyline layer=\"SilkTop\" points=\"" + points + "\" penwidth=\"500\" />", end_document}));
    if (refusal.isEmpty()) {
        QVERIFY(f.read(p));
        QCOMPARE(f.board()->nodes.at(0)->point, node);
        QCOMPARE(f.scene(f.board())->object_list.first()->points, read);
        return;
    }
    modal_answer box;
    answer_next_modal(&box);
    QVERIFY(!f.read(p));
    QVERIFY(box.answered);
    const int line = refusal.startsWith(QLatin1String("point=")) ? 5 : 6;
    QCOMPARE(box.text, QStringLiteral("File %1\nParse error at line %2 in XML data:\nWrong attribute value (%3).")
                           .arg(p, QString::number(line), refusal));
}

void tst_file_reader::numbers_given_as_none_read_as_0_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("field");  // width, height, penwidth or drill
    QTest::addColumn<double>("read");
    const QString rectangle = "    <rectangle layer=\"Board\" point1=\"0,0\" width=\"%1\" height=\"%2\" "
                              "fillpolygon=\"N\" penwidth=\"%3\" />";
    const QString pad = "    <pad layerfrom=\"CopperBottom\" layerto=\"CopperTop\" node1=\"0\" number=\"1\" net=\"\" "
                        "shape=\"E\" width=\"1000\" height=\"1000\" drill=\"%1\" />";
    QTest::newRow("width with a decimal point") << rectangle.arg("175000.0", "1000", "1000") << "width" << 0.0;
    QTest::newRow("height of no number") << rectangle.arg("1000", "ten", "1000") << "height" << 0.0;
    QTest::newRow("board pen width in another notation") << rectangle.arg("1000", "1000", "1e3") << "penwidth" << 0.0;
    QTest::newRow("drill with a decimal comma") << pad.arg("500,5") << "drill" << 0.0;
    QTest::newRow("drill with blanks and a sign") << pad.arg(" +500 ") << "drill" << 500.0;
}

// The stored numbers are read as QString::toInt reads them; a number given
// as no number at all (a decimal point, another notation, letters) reads as
// 0 and the file opens.
void tst_file_reader::numbers_given_as_none_read_as_0()
{
    QFETCH(QString, element);
    QFETCH(QString, field);
    QFETCH(double, read);
    file_fixture f;
    const QString p = f.path(QStringLiteral("none.tvn"));
    write_stored(p, project({board, "    <node index=\"0\" point=\"0,0\" />", element, end_document}));
    QVERIFY(f.read(p));
    const object_data *o = f.scene(f.board())->object_list.first();
    const QHash<QString, double> fields{
        {"width", o->width}, {"height", o->height}, {"penwidth", o->penwidth}, {"drill", o->drill}};
    QCOMPARE(fields.value(field, -1), read);
}

void tst_file_reader::parts_of_symbol_and_footprint_files()
{
    file_fixture f;
    const QString ssf = f.path(QStringLiteral("x.ssf"));
    write_stored(ssf, part_file("ardvinschsymbol", {QString(symbol_open).replace("partcount=\"1\"", "partcount=\"3\""),
                                                    "    <node index=\"0\" point=\"0,0\" />",
                                                    "    <pin layer=\"Wire\" node1=\"0\" number=\"1\" name=\"A\" "
                                                    "textposition=\"L\" shape=\"N\" />",
                                                    "  </symbol>"}));
    QVERIFY(f.read(ssf));
    QCOMPARE(file_type, quint8(file_symbol));
    QCOMPARE(open_documents().size(), 1);
    myComponent *part = current_view_data->own_component;
    QCOMPARE(current_view_data->name, QString("U***"));
    QCOMPARE(part->ident, QString("U***"));
    QCOMPARE(part->value, QString("Value"));  // the stored "X" is not used
    QCOMPARE(part->partcount, 3);
    QCOMPARE(part->part, 1);
    QVERIFY(part->objects.isEmpty());  // every object is free
    QCOMPARE(current_scene_data->object_list.first()->owner, nullptr);
    QCOMPARE(current_scene_data->object_list.first()->textheight, qint8(8));

    const QString pff = f.path(QStringLiteral("x.pff"));
    write_stored(pff, part_file("ardvinpcbsymbol", {footprint_open, "  </footprint>"}));
    QVERIFY(f.read(pff));
    QCOMPARE(file_type, quint8(file_footprint));
    QCOMPARE(current_view_data->own_component->ident, QString("R***"));
    QCOMPARE(current_view_data->own_component->value, QString("Value"));
    QVERIFY(!current_view_data->is_schematic);
}

void tst_file_reader::board_saved_filled_reopens_filled_data()
{
    // The "lines" of each plane: "-" for none (the board saved sketched),
    // "=" for an empty hatch marked filled="Y" (a fill that gave no copper).
    QTest::addColumn<QStringList>("hatches");
    QTest::addColumn<bool>("canonical");
    QTest::addColumn<int>("sketch");
    // A row and a column inside every plane's outline.
    const QString filled = QStringLiteral("2500,1000,90000,1000,90000,1000,90000,80000");
    for (const bool canonical : {true, false}) {
        const char *reading = canonical ? " (canonical)" : " (parsed)";
        QTest::addRow("filled, then empty%s", reading) << QStringList{filled, ""} << canonical << 0;
        QTest::addRow("empty, then filled%s", reading) << QStringList{"", filled} << canonical << 0;
        QTest::addRow("filled, then no copper%s", reading) << QStringList{filled, "="} << canonical << 0;
        QTest::addRow("no copper alone%s", reading) << QStringList{"="} << canonical << 0;
        QTest::addRow("empty, then no copper%s", reading) << QStringList{"", "="} << canonical << 0;
        QTest::addRow("sketched%s", reading) << QStringList{"-", "-"} << canonical << 1;
        // No writer of a filled board leaves out a plane's hatch.
        QTest::addRow("sketched beside a hatch%s", reading) << QStringList{filled, "-"} << canonical << 1;
        QTest::addRow("hatch beside a sketched one%s", reading) << QStringList{"-", filled} << canonical << 1;
        QTest::addRow("no copper beside a sketched one%s", reading) << QStringList{"=", "-"} << canonical << 1;
        // An empty hatch without the mark, as another writer leaves it, is
        // a fill still to be made.
        QTest::addRow("empty alone%s", reading) << QStringList{""} << canonical << 1;
        QTest::addRow("every plane empty%s", reading) << QStringList{"", ""} << canonical << 1;
        QTest::addRow("empty beside a sketched one%s", reading) << QStringList{"-", ""} << canonical << 1;
    }
}

// A board saved filled writes "lines" for every plane, empty and marked
// where the fill gave no copper: reopened, it is filled whatever the order
// of its planes, and saved again it keeps every hatch. A board whose planes
// hold no copper and no mark is reopened sketched.
void tst_file_reader::board_saved_filled_reopens_filled()
{
    QFETCH(QStringList, hatches);
    QFETCH(bool, canonical);
    QFETCH(int, sketch);
    file_fixture f;
    QStringList body{board};
    for (int i = 0; i < hatches.size(); ++i) {
        const QString &h = hatches.at(i);
        const QString lines = h == QLatin1String("-")   ? QString()
                              : h == QLatin1String("=") ? QStringLiteral(" lines=\"\" filled=\"Y\"")
                                                        : QStringLiteral(" lines=\"%1\"").arg(h);
        body << QStringLiteral("    <groundplane layer=\"CopperBottom\" points=\"0,0,%1,0,%1,%1\" net=\"GND\" "
                               "spacing=\"1000\" grid=\"2500\" style=\"0\"%2 />")
                    .arg(100000 + i)
                    .arg(lines);
    }
    body << end_document;
    const QString p = f.path(QStringLiteral("planes.tvn"));
    write_stored(p, project(body));
    QVERIFY(f.read(p, canonical));
    QCOMPARE(int(f.board()->ground_plane_sketch), sketch);

    const QByteArray saved = f.written_text();
    for (const QString &hatch : qAsConst(hatches)) {
        if (hatch.size() > 1 && !sketch)
            QVERIFY2(saved.contains(QStringLiteral(" lines=\"%1\"").arg(hatch).toUtf8()), saved.constData());
    }
    // Every empty hatch of a filled board is written with its mark, none of
    // a sketched one.
    const int planes = hatches.size();
    const auto with_copper =
        std::count_if(hatches.begin(), hatches.end(), [](const QString &h) { return h.size() > 1; });
    QCOMPARE(saved.count("lines="), sketch ? 0 : planes);
    QCOMPARE(saved.count("lines=\"\" filled=\"Y\""), sketch ? 0 : planes - int(with_copper));
    write_stored(p, saved);
    QVERIFY(f.read(p, canonical));
    QCOMPARE(int(f.board()->ground_plane_sketch), sketch);
    QCOMPARE(f.written_text(), saved);
}

void tst_file_reader::a_value_far_past_its_bound_is_never_held_whole_data()
{
    QTest::addColumn<QByteArray>("text");
    // 48 MiB of an Info document's HTML: its characters would take 96 MiB.
    const QString html(48 * 1024 * 1024, QLatin1Char('x'));
    QTest::newRow("in the writer's form")
        << project({"  <document name=\"I\" type=\"txt\" html=\"" + html + "\">", end_document});
    QTest::newRow("out of it") << project({"  <document name='I' type='txt' html='" + html + "'>", end_document});
}

// Refused as a value at the bound is, while the process holds little more
// than the file's text.
void tst_file_reader::a_value_far_past_its_bound_is_never_held_whole()
{
    QFETCH(QByteArray, text);
    file_fixture f;
    const QString p = f.path(QStringLiteral("long.tvn"));
    write_stored(p, text);
    text.clear();
    text.squeeze();
    if (!reset_peak_memory())
        QSKIP("the peak memory cannot be reset here");
    const qint64 before = peak_memory_kib();
    modal_answer box;
    answer_next_modal(&box);
    QVERIFY(!f.read(p));
    const qint64 grown = peak_memory_kib() - before;
    QVERIFY(box.text.endsWith(QStringLiteral("Wrong attribute value (html of more than 2097152 characters).")));
    // The text once as bytes, a little for the rest.
    QVERIFY2(grown < 64 * 1024, qPrintable(QString::number(grown)));
}

void tst_file_reader::lines_are_joined()
{
    file_fixture f;
    const QString p = f.path(QStringLiteral("joined.tvn"));
    // A start tag split between two attributes, CR LF line ends and no final
    // line feed.
    QByteArray text = project({sheet, "    <text layer=\"Normal\"",
                               "point1=\"5,6\" text=\"x\" height=\"10\" bold=\"N\" "
                               "italic=\"N\" textposition=\"R\" />",
                               end_document});
    text.replace("\n", "\r\n");
    text.chop(2);
    write_stored(p, text);
    QVERIFY(f.read(p));
    QCOMPARE(current_scene_data->object_list.size(), 1);
    QCOMPARE(current_scene_data->object_list.first()->point1, QPoint(5, 6));

    // A text without any line feed is one line.
    QByteArray one_line = project({board, end_document});
    one_line.replace('\n', ' ');
    write_stored(p, one_line);
    QVERIFY(f.read(p));
    QVERIFY(f.board());

    // An error in it names line 1.
    one_line.replace("<document", "<documents");
    write_stored(p, one_line);
    modal_answer box;
    answer_next_modal(&box);
    QVERIFY(!f.read(p));
    QVERIFY(box.text.contains("Parse error at line 1 in XML data:\nUnexpected documents"));
}

void tst_file_reader::line_feeds_inside_values_are_kept_data()
{
    QTest::addColumn<QStringList>("before");  // lines before the text element
    QTest::addColumn<QString>("quote");
    QTest::addColumn<QString>("opening");  // the value up to its line feed
    QTest::addColumn<QString>("expected");
    const QString q = QStringLiteral("\"");
    QTest::newRow("plain") << QStringList() << q << "one"
                           << "one\ntwo";
    QTest::newRow("single quotes") << QStringList() << "'"
                                   << "one"
                                   << "one\ntwo";
    QTest::newRow("double quote in single quotes") << QStringList() << "'"
                                                   << "say \"one"
                                                   << "say \"one\ntwo";
    QTest::newRow("single quote in double quotes") << QStringList() << q << "it's one"
                                                   << "it's one\ntwo";
    QTest::newRow("after a comment holding a quote") << QStringList{"    <!-- a \"quote> -->"} << q << "one"
                                                     << "one\ntwo";
    QTest::newRow("after a comment over two lines") << QStringList{"    <!-- a 'quote", "<b c=\" -->"} << q << "one"
                                                    << "one\ntwo";
    QTest::newRow("after CDATA holding a quote") << QStringList{"    <![CDATA[ <x y=\" ]>", "]]>"} << q << "one"
                                                 << "one\ntwo";
    QTest::newRow("after a processing instruction holding a quote") << QStringList{"    <?note a=\"?>"} << q << "one"
                                                                    << "one\ntwo";
    QTest::newRow("after a quote in character data") << QStringList{"    some \" words '"} << q << "one"
                                                     << "one\ntwo";
    QTest::newRow("after an element whose tag spans lines")
        << QStringList{"    <node index=\"0\"", " point=\"0,0\"", "/>"} << q << "one"
        << "one\ntwo";
    QTest::newRow("line feed first") << QStringList() << q << QString() << "\ntwo";
}

// A line feed inside a quoted value is the value's own; every other line
// feed is dropped, here the one that cuts the name "height" in two, which
// a line feed kept would break (such a text is read by the parser).
void tst_file_reader::line_feeds_inside_values_are_kept()
{
    QFETCH(QStringList, before);
    QFETCH(QString, quote);
    QFETCH(QString, opening);
    QFETCH(QString, expected);
    QStringList body{sheet};
    body += before;
    body << "    <text layer=\"Normal\" point1=\"5,6\" text=" + quote + opening << "two" + quote + " heig"
         << "ht=\"10\" bold=\"N\" italic=\"N\" textposition=\"R\" />" << end_document;
    file_fixture f;
    const QString p = f.path(QStringLiteral("values.tvn"));
    write_stored(p, project(body));
    for (const bool canonical : {true, false}) {
        QVERIFY(f.read(p, canonical));
        const QList<object_data *> &objects = current_scene_data->object_list;
        QCOMPARE(objects.size(), 1);
        QCOMPARE(objects.first()->text, expected);
        QCOMPARE(objects.first()->textheight, qint8(10));
    }
}

void tst_file_reader::scene_order_is_layer_order()
{
    file_fixture f;
    QStringList body{board};
    const char *layers[] = {"SilkTop", "CopperTop", "Help", "Board", "CopperTop", "SilkBottom", "Help", "Normal"};
    for (int i = 0; i < 8; ++i)
        body << QStringLiteral(
                    "    <text layer=\"%1\" point1=\"0,0\" text=\"%2\" height=\"10\" bold=\"N\" italic=\"N\" "
                    "textposition=\"R\" textmirror=\"N\" />")
                    .arg(layers[i])
                    .arg(i);
    body << end_document;
    const QString p = f.path(QStringLiteral("order.tvn"));
    write_stored(p, project(body));
    QVERIFY(f.read(p));
    // What inserting them one at a time in file order gives.
    scene_data expected;
    QList<object_data *> read = f.scene(f.board())->object_list;
    QList<object_data *> by_file = read;
    std::sort(by_file.begin(), by_file.end(), [](object_data *a, object_data *b) { return a->text < b->text; });
    for (object_data *o : by_file)
        expected.insert_object(o);
    QCOMPARE(read, expected.object_list);
    expected.object_list.clear();
}

void tst_file_reader::info_html_loads_nothing()
{
    file_fixture f;
    QImage red(2, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString image = f.path(QStringLiteral("secret.png"));
    QVERIFY(red.save(image));
    QFile css(f.path(QStringLiteral("style.css")));
    QVERIFY(css.open(QIODevice::WriteOnly));
    css.write("p { color: #ff0000; }");
    css.close();
    const QString html = QStringLiteral("<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"%1\"></head>"
                                        "<body><p>x<img src=\"%2\"></p><table background=\"%2\"><tr><td>q</td></tr>"
                                        "</table></body></html>")
                             .arg(css.fileName(), image);
    QString quoted = html;
    quoted.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace("\"", "&quot;");
    const QString p = f.path(QStringLiteral("info.tvn"));
    write_stored(p, project({"  <document name=\"Info 1\" type=\"txt\" html=\"" + quoted + "\">", end_document}));
    QVERIFY(f.read(p));
    QCOMPARE(open_documents().size(), 1);
    const document_record *info = f.info();
    QVERIFY(info);
    // The style sheet never arrived; the names stay for the next save.
    QVERIFY(!info->html.contains("#ff0000"));
    QVERIFY(info->html.contains(image));
}

QTEST_MAIN(tst_file_reader)
#include "tst_file_reader.moc"
