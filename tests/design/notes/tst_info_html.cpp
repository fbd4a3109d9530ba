// Info documents: HTML nested too deep for the text document is flattened
// before it gets there, keeping its text; ordinary notes pass unchanged.

#include <QAbstractTextDocumentLayout>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QtTest>

#include <memory>

#include "design/notes/html_nesting.h"
#include "design/notes/html_table_grid.h"
#include "design/notes/info_html.h"
#include "design/notes/text_block_split.h"
#include "design/stored/stored_limits.h"
#include "support/info_html_fixtures.h"
#include "support/sanitized_build.h"
#include "support/test_support.h"

namespace {

int frame_depth(const QTextFrame *frame)
{
    int deepest = 0;
    for (const QTextFrame *child : frame->childFrames())
        deepest = qMax(deepest, frame_depth(child));
    return deepest + 1;
}

// The deepest list indent of any block.
int list_depth(const QTextDocument *document)
{
    int deepest = 0;
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
        if (b.textList())
            deepest = qMax(deepest, b.textList()->format().indent());
    }
    return deepest;
}

// The words w0 ... w(n-1), each in the innermost element of n nested
// openings, closed again in order.
QString nested(const QString &open, const QString &close, int n)
{
    QString html = QStringLiteral("<html><body>");
    for (int i = 0; i < n; ++i)
        html += open + QStringLiteral("w%1 ").arg(i);
    for (int i = 0; i < n; ++i)
        html += close;
    return html + QStringLiteral("</body></html>");
}

QStringList words_of(const QString &text)
{
    return text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

}  // namespace

class tst_info_html : public QObject {
    Q_OBJECT
private slots:
    void deep_nesting_is_flattened_data();
    void deep_nesting_is_flattened();
    void ordinary_notes_pass_unchanged_data();
    void ordinary_notes_pass_unchanged();
    void tags_are_read_as_the_parser_reads_them_data();
    void tags_are_read_as_the_parser_reads_them();
    void random_markup_stays_shallow();
    void grid_is_the_documents_data();
    void grid_is_the_documents();
    void work_beyond_the_limits_is_taken_out_data();
    void work_beyond_the_limits_is_taken_out();
    void hostile_notes_are_bounded_data();
    void hostile_notes_are_bounded();
    void realistic_note_loads_as_it_is();
    void long_blocks_are_cut_data();
    void long_blocks_are_cut();
    void long_paragraph_shown_is_laid_out_as_far_as_it_shows();
    void note_put_into_a_shown_editor_is_laid_out_once_data();
    void note_put_into_a_shown_editor_is_laid_out_once();
    void list_work_grows_with_the_items();
    void notes_are_stored_as_read_data();
    void notes_are_stored_as_read();
    void simplifications_name_the_bound_passed_data();
    void simplifications_name_the_bound_passed();
};

void tst_info_html::deep_nesting_is_flattened_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("levels");
    // Eighteen tables took seconds to open, forty never finished.
    QTest::newRow("18 tables") << nested("<table><tr><td>", "</td></tr></table>", 18) << 18;
    QTest::newRow("40 tables") << nested("<table><tr><td>", "</td></tr></table>", 40) << 40;
    QTest::newRow("40 tables, cells unclosed") << nested("<table><tr><td>", "</table>", 40) << 40;
    QTest::newRow("40 divisions") << nested("<div>", "</div>", 40) << 40;
    QTest::newRow("40 lists") << nested("<ul><li>", "</li></ul>", 40) << 40;
    QTest::newRow("40 quotations in list items") << nested("<ol><li><blockquote>", "</blockquote></li></ol>", 40) << 40;
}

void tst_info_html::deep_nesting_is_flattened()
{
    QFETCH(QString, html);
    QFETCH(int, levels);
    QTextEdit editor;
    set_info_html(&editor, html);
    QTextDocument *document = editor.document();
    // A table takes three of the sixteen levels: five fit in each other.
    QVERIFY2(frame_depth(document->rootFrame()) <= 6, qPrintable(QString::number(frame_depth(document->rootFrame()))));
    QVERIFY(list_depth(document) <= 16);
    // Every word is kept, in order.
    QStringList expected;
    for (int i = 0; i < levels; ++i)
        expected << QStringLiteral("w%1").arg(i);
    QCOMPARE(words_of(document->toPlainText()), expected);
    // What the editor then saves opens again as it stands.
    const QString saved = editor.toHtml();
    QCOMPARE(flatten_html_nesting(saved, 16), saved);
}

void tst_info_html::ordinary_notes_pass_unchanged_data()
{
    QTest::addColumn<QString>("html");
    QTextDocument note;
    note.setHtml(nested("<table border=1><tr><td>", "</td></tr></table>", 3) + nested("<ul><li>", "</li></ul>", 4)
                 + "<p>a &lt; b</p><pre>x</pre>");
    QTest::newRow("written by the editor") << note.toHtml();
    QString paragraphs, items, cells, rows;
    for (int i = 0; i < 40; ++i) {
        paragraphs += QStringLiteral("<p>p%1").arg(i);
        items += QStringLiteral("<li>i%1").arg(i);
        cells += QStringLiteral("<td>c%1").arg(i);
        rows += QStringLiteral("<tr><td>r%1<td>s%1").arg(i);
    }
    // Elements that the parser closes by the next of their kind.
    QTest::newRow("unclosed paragraphs") << "<div><div>" + paragraphs + "</div></div>";
    QTest::newRow("unclosed list items") << "<ul>" + items + "</ul>";
    QTest::newRow("unclosed cells") << "<table><tr>" + cells + "</table>";
    QTest::newRow("unclosed rows") << "<table>" + rows + "</table>";
    QTest::newRow("definitions") << "<dl><dt>a<dd>b<dt>c<dd>d<dt>e<dd>f<dt>g<dd>h<dt>i<dd>j<dt>k<dd>l<dt>m<dd>n"
                                    "<dt>o<dd>p<dt>q<dd>r</dl>";
    QTest::newRow("sixteen levels") << nested("<div>", "</div>", 16);
}

void tst_info_html::ordinary_notes_pass_unchanged()
{
    QFETCH(QString, html);
    QCOMPARE(flatten_html_nesting(html, 16), html);
}

void tst_info_html::tags_are_read_as_the_parser_reads_them_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("flattened");
    const QString deep = nested("<div>", "</div>", 16);
    auto inner = [&](const QString &markup) { return QString(deep).replace("w15 ", "w15 " + markup); };
    // One level too many: the tags go, their text stays.
    QTest::newRow("seventeenth level") << inner("<p>x</p>") << inner(" x ");
    QTest::newRow("blank after the bracket") << inner("< p>x</p>") << inner(" x ");
    QTest::newRow("upper case, attributes") << inner("<P class='a>b' id=\"c\">x</P >") << inner(" x ");
    QTest::newRow("empty element") << inner("<p/>x<br><hr>") << inner(" x<br><hr>");
    // The end tag left over closes nothing the parser has open.
    QTest::newRow("inline elements stay") << inner("<b><p>x</b></p>") << inner("<b> x</b></p>");
    // Markup that opens nothing.
    QTest::newRow("comment") << inner("<!-- <p> -->x") << inner("<!-- <p> -->x");
    QTest::newRow("declaration") << inner("<!x <p>>y") << inner("<!x <p>>y");
    QTest::newRow("end tag of nothing open") << inner("</p>x") << inner("</p>x");
}

void tst_info_html::tags_are_read_as_the_parser_reads_them()
{
    QFETCH(QString, html);
    QFETCH(QString, flattened);
    QCOMPARE(flatten_html_nesting(html, 16), flattened);
}

// Whatever the markup, the document's tables stay shallow and its text is
// there; seeded, so that a failure repeats.
void tst_info_html::random_markup_stays_shallow()
{
    const char *const pieces[] = {"<table>", "</table>", "<tr>",  "</tr>", "<td>",    "</td>",        "<th>",   "<div>",
                                  "</div>",  "<ul>",     "<li>",  "</li>", "</ul>",   "<p>",          "</p>",   "<b>",
                                  "</b>",    "<dl>",     "<dt>",  "<dd>",  "<tbody>", "<blockquote>", "<br>",   "<!--",
                                  "-->",     "< td>",    "<td/>", "x",     "y ",      "<caption>",    "</ tr>", "<i>"};
    QRandomGenerator random(20240917);
    for (int round = 0; round < 200; ++round) {
        QString html;
        const int count = 50 + int(random.bounded(400));
        for (int i = 0; i < count; ++i)
            html += QLatin1String(pieces[random.bounded(int(std::size(pieces)))]);
        QTextEdit editor;
        set_info_html(&editor, html);
        const int depth = frame_depth(editor.document()->rootFrame());
        QVERIFY2(depth <= 6, qPrintable(QStringLiteral("depth %1 for %2").arg(depth).arg(html)));
        QVERIFY2(list_depth(editor.document()) <= 16, qPrintable(html));
    }
}

// The HTML of a table of the given cells, every cell holding its place.
static QString table_html(const html_table_rows &rows)
{
    QString html = QStringLiteral("<table>");
    for (int r = 0; r < rows.size(); ++r) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < rows.at(r).size(); ++c)
            html += QStringLiteral("<td colspan=\"%1\" rowspan=\"%2\">%3.%4</td>")
                        .arg(rows.at(r).at(c).colspan)
                        .arg(rows.at(r).at(c).rowspan)
                        .arg(r)
                        .arg(c);
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

void tst_info_html::grid_is_the_documents_data()
{
    QTest::addColumn<int>("seed");
    for (int seed = 1; seed <= 8; ++seed)
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
}

// The grid counted for a table is the one the text document builds, spans
// from rows above passed over and rows of unequal length padded.
void tst_info_html::grid_is_the_documents()
{
    QFETCH(int, seed);
    QRandomGenerator random{quint32(seed)};
    for (int round = 0; round < 40; ++round) {
        html_table_rows rows(1 + int(random.bounded(5)));
        for (auto &row : rows) {
            row.resize(int(random.bounded(5)));
            for (html_table_cell &cell : row)
                cell = html_table_cell{1 + int(random.bounded(4)), 1 + int(random.bounded(4))};
        }
        QTextDocument document;
        document.setHtml(table_html(rows));
        const QList<QTextFrame *> frames = document.rootFrame()->childFrames();
        const auto *table = frames.isEmpty() ? nullptr : qobject_cast<QTextTable *>(frames.first());
        const qint64 built = table ? qint64(table->rows()) * table->columns() : 0;
        QCOMPARE(html_table_grid_size(rows, 1000), built);
        // Counting stops past the limit, with a count above it.
        if (built > 3)
            QVERIFY(html_table_grid_size(rows, 3) > 3);
    }
}

void tst_info_html::work_beyond_the_limits_is_taken_out_data()
{
    QTest::addColumn<QString>("bound");  // the one limit set, to 3 (the table cells to 8)
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("bounded");
    QTest::newRow("blocks") << "blocks"
                            << "<p>a</p><div>b</div><h1>c</h1><p>d</p>e"
                            << "<p>a</p><div>b</div><h1>c</h1> d e";
    QTest::newRow("line feeds") << "blocks"
                                << "<pre>a\nb</pre><p>c\nd</p>"
                                << "<pre>a\nb</pre><p>c d</p>";
    // A line feed before each element, as a writer puts them, is no block
    // of its own; before anything else it is.
    QTest::newRow("line feeds before elements") << "blocks"
                                                << "<p>a</p>\n<p>b</p>\n<p>c</p>\n<!---->\n</p>\n<p>d</p>"
                                                << "<p>a</p>\n<p>b</p>\n<p>c</p> <!----> </p>  d ";
    QTest::newRow("references in the text") << "blocks"
                                            << "<p>&#10;&#x2029;&#65;&#66</p>"
                                            << "<p>&#10;&#x2029;  #66</p>";
    QTest::newRow("list items") << "list items"
                                << "<ul><li>a<li>b</ul><ol><li>c<li>d</ol>"
                                << "<ul><li>a<li>b</ul><ol><li>c d</ol>";
    QTest::newRow("line breaks") << "line breaks" << QString::fromUtf8("a<br>b<br/>c\u2028d<br>e\u2028f")
                                 << QString::fromUtf8("a<br>b<br/>c\u2028d e f");
    QTest::newRow("other elements") << "others"
                                    << "<b>a</b><i>b</i><span>c</span><font>d</font>e"
                                    << "<b>a</b><i>b</i><span>c</span> d e";
    QTest::newRow("spans within the grid") << "table cells"
                                           << "<table><tr><td colspan=4 rowspan=2>a</table>"
                                           << "<table><tr><td colspan=4 rowspan=2>a</table>";
    QTest::newRow("spans clamped to the real size")
        << "table cells"
        << "<table><tr><td colspan=\"2147483647\" ROWSPAN='99'>a<tr><td>b<td>c</table>"
        << "<table><tr><td colspan=\"2\" ROWSPAN='2'>a<tr><td>b<td>c</table>";
    QTest::newRow("spans written with references")
        << "table cells"
        << "<table><tr><td col&#115;pan=\"&#57;&#57;\">a<tr><td>b<td>c</table>"
        << "<table><tr><td col&#115;pan=\"2\">a<tr><td>b<td>c</table>";
    // Row 2 starts beside the cell of row 1 that spans down to it.
    QTest::newRow("spans made 1") << "table cells"
                                  << "<table><tr><td rowspan=2>a<td>b<td>c<tr><td>d<td>e<td colspan=3>f</table>"
                                  << "<table><tr><td rowspan=1>a<td>b<td>c<tr><td>d<td>e<td colspan=1>f</table>";
    QTest::newRow("more cells than the grid may hold: text only")
        << "table cells"
        << "<table><tr><td>a<td>b<td>c<td>d<td>e<tr><td>f<td>g</table>"
        << "   a b c d e  f g ";
}

void tst_info_html::work_beyond_the_limits_is_taken_out()
{
    QFETCH(QString, bound);
    QFETCH(QString, html);
    QFETCH(QString, bounded);
    html_work_limits limits;
    if (bound == "blocks")
        limits.blocks_max = 3;
    else if (bound == "list items")
        limits.list_items_max = 3;
    else if (bound == "line breaks")
        limits.line_breaks_max = 3;
    else if (bound == "others")
        limits.others_max = 3;
    else
        limits.table_cells_max = 8;
    QCOMPARE(bound_html_work(html, limits), bounded);
}

// What a document holds of one kind of work.
static int count_of(const QTextDocument *document, const QString &what)
{
    int n = 0;
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
        if (what == "line breaks")
            n += b.text().count(QChar(0x2028));
        else if (what == "list items")
            n += b.textList() != nullptr;
        else if (what == "blocks")
            ++n;
        else if (what == "formats")
            n += b.textFormats().size();
    }
    if (what == "table cells") {
        for (const QTextFrame *frame : document->rootFrame()->childFrames()) {
            if (const auto *table = qobject_cast<const QTextTable *>(frame))
                n += table->rows() * table->columns();
        }
    }
    return n;
}

void tst_info_html::hostile_notes_are_bounded_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("most");
    auto words = [](const QString &open, const QString &close, int n) {
        QString html;
        for (int i = 0; i < n; ++i)
            html += open + QStringLiteral("w%1").arg(i) + close + QLatin1Char(' ');
        return html;
    };
    // Blocks longer than a block may be are cut after the other bounds; each
    // cut adds a block and may split a format's range, and the pieces hold
    // at least half a block each.
    const int cuts = info_html_length_max / (info_html_block_length_max / 2);
    QTest::newRow("line breaks") << "<p>" + words("", " <br>", info_html_line_breaks_max + 5000) + "</p>"
                                 << "line breaks" << info_html_line_breaks_max;
    QTest::newRow("list items") << "<ul>" + words("<li>", "</li>", info_html_list_items_max + 1000) + "</ul>"
                                << "list items" << info_html_list_items_max;
    QTest::newRow("paragraphs") << words("<p>", "</p>", info_html_blocks_max + 5000) << "blocks"
                                << info_html_blocks_max + 1 + cuts;
    QTest::newRow("preformatted lines") << "<pre>" + words("", "\n", info_html_blocks_max + 5000) + "</pre>"
                                        << "blocks" << info_html_blocks_max + 1 + cuts;
    QTest::newRow("flat table") << "<table>" + words("<tr><td>", "<td>x<td>x", info_html_table_cells_max / 3 + 600)
                                       + "</table>"
                                << "table cells" << info_html_table_cells_max;
    QTest::newRow("ragged table") << "<table><tr>" + words("<td>", "", 200) + "</tr>" + words("<tr><td>", "", 200)
                                         + "</table>"
                                  << "table cells" << info_html_table_cells_max;
    QTest::newRow("cell spanning everything")
        << "<table>" + words("<tr><td colspan=\"2147483647\" rowspan=\"2147483647\">", "<td>x", 20) + "</table>"
        << "table cells" << info_html_table_cells_max;
    QTest::newRow("styled spans") << "<p>"
                                         + words("<span style=\"color:#ff0000\">", "</span> <b>x</b>",
                                                 info_html_others_max / 2 + 1000)
                                         + "</p>"
                                  << "formats" << 2 * info_html_others_max + 1 + cuts;  // a start and an end each
}

// A small file of packed markup: its work is bounded, its words kept.
void tst_info_html::hostile_notes_are_bounded()
{
    QFETCH(QString, html);
    QFETCH(QString, what);
    QFETCH(int, most);
    QVERIFY(info_html_is_simplified(html));
    QTextEdit editor;
    set_info_html(&editor, html);
    const QTextDocument *document = editor.document();
    QVERIFY2(count_of(document, what) <= most, qPrintable(QString::number(count_of(document, what))));
    QTextDocument plain;
    plain.setHtml(html_text_only(html));
    QCOMPARE(words_of(document->toPlainText()), words_of(plain.toPlainText()));
}

// A note as the editor writes it, with headings, a list, a small table with
// a merged cell and styled spans, loads exactly as the text document
// itself loads it.
void tst_info_html::realistic_note_loads_as_it_is()
{
    QString body = QStringLiteral("<h1>Power supply</h1><p>Rev <b>B</b>: the <span style=\"color:#c00000\">input</span>"
                                  " fuse is <i>slow</i>.</p><h2>Checks</h2><ol>");
    for (int i = 0; i < 40; ++i)
        body += QStringLiteral("<li>Check <span style=\"font-weight:600\">TP%1</span> for %1 V</li>").arg(i);
    body += QStringLiteral("</ol><table border=\"1\"><tr><th colspan=\"3\">Rails</th></tr>");
    for (int i = 0; i < 12; ++i)
        body += QStringLiteral("<tr><td>R%1</td><td rowspan=\"1\">%1.0</td><td><a href=\"#x\">ok</a></td></tr>").arg(i);
    body += QStringLiteral("</table>");
    for (int i = 0; i < 60; ++i)
        body += QStringLiteral("<p>Line %1 of the notes<br>with a second line</p>").arg(i);
    // Long paragraphs: one of as many characters as a block may hold.
    const QString words = QStringLiteral("a long paragraph of words, ");
    body += "<p>" + words.repeated(400) + "</p>";
    body += "<p>" + words.repeated(info_html_block_length_max / words.size()) + "</p>";
    body += "<p>" + QString(info_html_block_length_max - 1, QLatin1Char('x')) + "</p>";
    QTextEdit writer;
    writer.setHtml(body);
    const QString note = writer.toHtml();
    QTextEdit expected;
    expected.setHtml(note);
    QTextEdit loaded;
    set_info_html(&loaded, note);
    QCOMPARE(loaded.toHtml(), expected.toHtml());
    QVERIFY(!info_html_is_simplified(note));
}

namespace {

// The characters of a block with the format of each.
QVector<QTextCharFormat> formats_of(const QTextBlock &block)
{
    QVector<QTextCharFormat> formats;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        for (int i = 0; i < f.length(); ++i)
            formats.append(f.charFormat());
    }
    return formats;
}

// Where the first line of a block starts, laid out at the document's width.
qreal line_start(const QTextBlock &block, int line)
{
    const QRectF box = block.document()->documentLayout()->blockBoundingRect(block);
    return box.left() + block.layout()->lineAt(line).x();
}

}  // namespace

void tst_info_html::long_blocks_are_cut_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("length_max");
    QTest::addColumn<bool>("after_blanks");  // every piece but a block's last ends with a blank
    const QString words = QStringLiteral("some words, ");
    QTest::newRow("words") << "<p>" + words.repeated(40) + "</p>" << 50 << true;
    QTest::newRow("words and a tab") << "<pre>" + QString("word\t").repeated(60) + "</pre>" << 50 << true;
    QTest::newRow("one long word") << "<p>" + QString(175, QLatin1Char('x')) + "</p>" << 50 << false;
    QTest::newRow("a blank only early") << "<p>ab " + QString(175, QLatin1Char('x')) + "</p>" << 50 << false;
    // Every cut at the length would fall within a pair.
    QTest::newRow("surrogate pairs") << "<p>x" + QString::fromUtf8("\U0001F600").repeated(90) + "</p>" << 50 << false;
    QTest::newRow("styled spans")
        << "<p style=\"margin-top:20px; margin-bottom:30px; text-indent:40px\">"
               + QString("<b>bold words,</b> <span style=\"color:#c00000\">red</span> <i>slanted</i> ").repeated(30)
               + "</p><p>next</p>"
        << 60 << true;
    QTest::newRow("list items") << "<ul><li>short</li><li>" + words.repeated(30) + "</li><li>short</li></ul>" << 50
                                << true;
    QTest::newRow("nested list item") << "<ul><li>a<ol><li>" + words.repeated(30) + "</li></ol></li></ul>" << 50
                                      << true;
    QTest::newRow("table cell") << "<table border=1><tr><td>x</td><td>" + words.repeated(30) + "</td></tr></table>"
                                << 50 << true;
    QTest::newRow("heading") << "<h1>" + words.repeated(30) + "</h1><p>x</p>" << 50 << true;
    QTest::newRow("at the bound") << "<p>" + QString(50, QLatin1Char('x')) + "</p>" << 50 << false;
}

// A block longer than the bound is cut into blocks within it; every
// character stays with its format, the cuts fall after blanks where there
// are any, the paragraph keeps its place, and the document is not marked
// changed nor has anything to undo.
void tst_info_html::long_blocks_are_cut()
{
    QFETCH(QString, html);
    QFETCH(int, length_max);
    QFETCH(bool, after_blanks);
    QTextDocument expected;
    expected.setHtml(html);
    QTextDocument cut;
    cut.setHtml(html);
    cut.setModified(false);
    const int added = split_long_blocks(&cut, length_max);
    QCOMPARE(cut.blockCount(), expected.blockCount() + added);
    QCOMPARE(added > 0, cut.toPlainText().size() > expected.toPlainText().size());
    QVERIFY(!cut.isModified());
    QVERIFY(!cut.isUndoAvailable());
    expected.setTextWidth(300);
    cut.setTextWidth(300);
    expected.documentLayout()->documentSize();
    cut.documentLayout()->documentSize();

    QTextBlock piece = cut.begin();
    for (QTextBlock b = expected.begin(); b.isValid(); b = b.next()) {
        const QString text = b.text();
        const QVector<QTextCharFormat> formats = formats_of(b);
        const qreal first_start = line_start(b, 0);
        const qreal next_start = line_start(b, b.layout()->lineCount() > 1 ? 1 : 0);
        int at = 0;
        for (int n = 0; at < text.size() || n == 0; ++n, piece = piece.next()) {
            QVERIFY(piece.isValid());
            const QString part = piece.text();
            QVERIFY2(part.size() <= length_max, qPrintable(QString::number(part.size())));
            QCOMPARE(part, text.mid(at, part.size()));
            QCOMPARE(formats_of(piece), formats.mid(at, part.size()));
            at += part.size();
            const bool last = at == text.size();
            if (!last && after_blanks)
                QVERIFY2(part.endsWith(' ') || part.endsWith('\t'), qPrintable(part));
            QVERIFY(part.isEmpty() || !part.back().isHighSurrogate());
            QCOMPARE(piece.blockFormat().bottomMargin(), last ? b.blockFormat().bottomMargin() : 0.0);
            QCOMPARE(piece.blockFormat().topMargin(), n == 0 ? b.blockFormat().topMargin() : 0.0);
            QCOMPARE(line_start(piece, 0), n == 0 ? first_start : next_start);
            QCOMPARE(piece.textList() != nullptr, n == 0 && b.textList() != nullptr);
            if (n == 0 && b.textList())
                QCOMPARE(piece.textList()->format(), b.textList()->format());
        }
    }
    QVERIFY(!piece.isValid());
}

// Shown, an Info document of one long paragraph is laid out only as far as
// the editor shows it; stored, it is the HTML it was read with.
void tst_info_html::long_paragraph_shown_is_laid_out_as_far_as_it_shows()
{
    const QString words = QStringLiteral("a paragraph of words that never ends, ");
    const QString html = "<p>" + words.repeated(1024 * 1024 / words.size()) + "</p>";
    QTextEdit editor;
    editor.setFont(info_document_font());
    set_info_html(&editor, html);
    QTextDocument plain;
    plain.setHtml(html);
    QCOMPARE(editor.toPlainText().remove('\n'), plain.toPlainText());
    QVERIFY(!editor.document()->isUndoAvailable());
    QVERIFY(!editor.document()->isModified());

    editor.resize(600, 400);
    editor.show();
    int laid_out = 0;
    for (QTextBlock b = editor.document()->begin(); b.isValid(); b = b.next())
        laid_out += b.layout()->lineCount() > 0 ? b.length() : 0;
    QVERIFY2(laid_out > 0 && laid_out <= 4 * info_html_block_length_max, qPrintable(QString::number(laid_out)));

    // Stored, it is the one paragraph it was.
    QCOMPARE(info_html_to_store(&editor), html);
}

namespace {

// An Info editor at the size of a small tab, drawing no text cursor.
void shape_editor(QTextEdit *editor)
{
    editor->setFont(info_document_font());
    editor->setCursorWidth(0);
    editor->resize(600, 400);
}

// Such an editor, shown.
std::unique_ptr<QTextEdit> shown_editor()
{
    auto editor = std::make_unique<QTextEdit>();
    shape_editor(editor.get());
    editor->show();
    QCoreApplication::processEvents();
    return editor;
}

// The characters of the blocks that are laid out.
int laid_out_characters(const QTextDocument *document)
{
    int characters = 0;
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next())
        characters += b.layout()->lineCount() > 0 ? b.length() : 0;
    return characters;
}

}  // namespace

void tst_info_html::note_put_into_a_shown_editor_is_laid_out_once_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("passes_max");    // layout passes while the note is put in
    QTest::addColumn<int>("laid_out_max");  // characters laid out then
    const QString words = QStringLiteral("a paragraph of words that never ends, ");
    const int all = info_html_length_max;
    QTest::newRow("one paragraph of 1 MiB")
        << "<p>" + words.repeated(1024 * 1024 / words.size()) + "</p>" << 1 << 4 * info_html_block_length_max;
    QTest::newRow("4,000 paragraphs") << QStringLiteral("<p>Line of the notes</p>").repeated(4000) << 1 << 8000;
    QTest::newRow("table of 1,600 cells, taller than the editor") << html_table_of(40, 40) << 1 << all;
    QTest::newRow("table of 6,400 cells, wider than the editor") << html_table_of(80, 80) << 1 << all;
    QTest::newRow("list of 300 items") << "<ol>" + QStringLiteral("<li>Check</li>").repeated(300) + "</ol>" << 1
                                       << 2000;
    QTest::newRow("short note") << QStringLiteral("<p>Short</p><ul><li>one</li></ul>") << 1 << all;
    QTest::newRow("one cell spanning 2,000 rows and columns")
        << QStringLiteral("<table><tr><td rowspan=\"2000\" colspan=\"2000\">a</td></tr></table>") << 1 << all;
    // A note that cannot fit by its count of blocks, but does, is laid out
    // with the scroll bar and then without.
    QTest::newRow("table of 5 x 10 cells") << html_table_of(5, 10) << 2 << all;
}

// A note put into an editor that is shown (as at the first switch to its
// tab) is laid out once, at the width the editor keeps, and only as far as
// it shows: the text document would lay out all that setHtml builds, and a
// long paragraph again once cut, and a note taller than the editor again
// when the scroll bar comes (a table twice more). It shows as a note put in
// plainly does.
void tst_info_html::note_put_into_a_shown_editor_is_laid_out_once()
{
    QFETCH(QString, html);
    QFETCH(int, passes_max);
    QFETCH(int, laid_out_max);
    const std::unique_ptr<QTextEdit> editor = shown_editor();
    int passes = 0;
    connect(editor->document()->documentLayout(), &QAbstractTextDocumentLayout::update, this, [&passes] { ++passes; });
    set_info_html(editor.get(), html);
    const int laid_out = laid_out_characters(editor->document());
    QVERIFY2(passes <= passes_max, qPrintable(QString::number(passes)));
    QVERIFY2(laid_out <= laid_out_max, qPrintable(QString::number(laid_out)));
    QVERIFY(!editor->document()->isModified());
    QCOMPARE(info_html_to_store(editor.get()), html);

    // As an editor given the same note plainly shows it.
    const std::unique_ptr<QTextEdit> plain = shown_editor();
    plain->setHtml(html);
    split_long_blocks(plain->document(), info_html_block_length_max);
    QCOMPARE(editor->toHtml(), plain->toHtml());
    QCoreApplication::processEvents();
    QCOMPARE(editor->verticalScrollBar()->isVisible(), plain->verticalScrollBar()->isVisible());
    const QImage shown = editor->viewport()->grab().toImage();
    const QImage expected = plain->viewport()->grab().toImage();
    QVERIFY2(shown == expected, qPrintable(first_difference(shown, expected)));
}

namespace {

// A list that counts the items the text document visits as it builds it:
// at each item added the document marks every item of the list again,
// since their numbers may change.
class counting_list : public QTextList {
public:
    explicit counting_list(QTextDocument *document, qint64 *visits) : QTextList(document), visits(visits) {}

protected:
    void blockInserted(const QTextBlock &block) override
    {
        *visits += count() + 1;
        QTextList::blockInserted(block);
    }

private:
    qint64 *visits;
};

// A document whose lists count those visits.
class counting_document : public QTextDocument {
public:
    qint64 visits = 0;

protected:
    QTextObject *createObject(const QTextFormat &format) override
    {
        if (format.isListFormat())
            return new counting_list(this, &visits);
        return QTextDocument::createObject(format);
    }
};

}  // namespace

// A list of n items takes n * n / 2 visits to build; beyond the bound a
// note's list items are shown as text, so that the work of a note of 4 and
// 16 times 2,000 items (already far more than a note holds) stays within
// 4.6 and 18.4 times that of 2,000, nearly as if it grew with the items.
void tst_info_html::list_work_grows_with_the_items()
{
    QVector<qint64> visits;
    for (int items : {2000, 8000, 32000}) {
        counting_document document;
        QTextEdit editor;
        editor.setDocument(&document);
        set_info_html(&editor, "<ul>" + QStringLiteral("<li>a</li>").repeated(items) + "</ul>");
        QCOMPARE(editor.toPlainText().count(QLatin1Char('a')), items);
        visits.append(document.visits);
    }
    QVERIFY2(visits.at(0) >= 2000LL * 2000 / 2, qPrintable(QString::number(visits.at(0))));
    QVERIFY2(visits.at(1) <= 4.6 * visits.at(0),
             qPrintable(QStringLiteral("%1 against %2").arg(visits.at(1)).arg(visits.at(0))));
    QVERIFY2(visits.at(2) <= 18.4 * visits.at(0),
             qPrintable(QStringLiteral("%1 against %2").arg(visits.at(2)).arg(visits.at(0))));
}

namespace {

// What a note holds, block by block: its text, the list it stands in (by
// order of first use, with its style) and the table cell it stands in.
QStringList structure_of(const QTextDocument *document)
{
    QStringList lines;
    QList<const QTextList *> lists;
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
        QString line = b.text();
        if (const QTextList *list = b.textList()) {
            if (!lists.contains(list))
                lists.append(list);
            line += QStringLiteral(" | list %1 style %2").arg(lists.indexOf(list)).arg(list->format().style());
        }
        const QTextCursor at(b);
        if (const QTextTable *table = at.currentTable()) {
            const QTextTableCell cell = table->cellAt(at);
            line += QStringLiteral(" | cell %1,%2").arg(cell.row()).arg(cell.column());
        }
        lines.append(line);
    }
    return lines;
}

QString info_text_of(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

QStringList structure_of_html(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    return structure_of(&document);
}

}  // namespace

void tst_info_html::notes_are_stored_as_read_data()
{
    QTest::addColumn<QString>("html");
    const QString words = QStringLiteral("a paragraph of words that goes on, ");
    const QList<QPair<const char *, QString>> notes = {
        {"parts list of 300 rows, 4 columns", html_table_of(300, 4)},
        {"table of 33 x 30", html_table_of(33, 30)},
        {"table of 10,000 cells", html_table_of(100, 100)},
        {"2,500 paragraphs", QStringLiteral("<p>Line of the notes</p>").repeated(2500)},
        // Fewer with the sanitizers, where nothing here depends on the count.
        {sanitized_build ? "8,000 paragraphs" : "20,000 paragraphs",
         QStringLiteral("<p>Line of the notes</p>").repeated(sanitized_build ? 8000 : 20000)},
        {"600 list items", "<ol>" + QStringLiteral("<li>Check</li>").repeated(600) + "</ol>"},
        {"4,000 list items", "<ul>" + QStringLiteral("<li>Check</li>").repeated(4000) + "</ul>"},
        {"paragraph of 40,000 characters", "<p>" + words.repeated(40000 / words.size()) + "</p><p>after</p>"},
        {"list item of 40,000 characters", "<ul><li>a</li><li>" + words.repeated(40000 / words.size()) + "</li></ul>"},
    };
    for (const auto &note : notes) {
        QTest::newRow(qPrintable(QStringLiteral("%1, as a file holds it").arg(note.first))) << note.second;
        // As the editor writes it, with its head and styles.
        QTextDocument written;
        written.setDefaultFont(info_document_font());
        written.setHtml(note.second);
        QTest::newRow(qPrintable(QStringLiteral("%1, as the program writes it").arg(note.first))) << written.toHtml();
    }
}

// A note far larger than a person writes is shown as it is, not simplified;
// unedited, it is stored as it was read, byte for byte, also when it is
// filled only once shown; edited, it is stored with its text, paragraphs,
// lists and cells as edited, the blocks cut for showing joined again; the
// edit undone, it is stored as read again.
void tst_info_html::notes_are_stored_as_read()
{
    QFETCH(QString, html);
    QVERIFY(!info_html_is_simplified(html));
    QTextEdit editor;
    editor.setFont(info_document_font());
    set_info_html(&editor, html);
    QCOMPARE(info_html_to_store(&editor), html);

    QTextEdit later;
    set_info_html_later(&later, html);
    QVERIFY(later.document()->isEmpty());
    QCOMPARE(info_html_to_store(&later), html);
    load_info_html(&later);
    QCOMPARE(later.toPlainText().size(), editor.toPlainText().size());
    QCOMPARE(info_html_to_store(&later), html);
    // A text set from code in place of the note is stored, not the note.
    QTextEdit replaced;
    set_info_html_later(&replaced, html);
    replaced.setPlainText(QStringLiteral("new"));
    load_info_html(&replaced);
    QCOMPARE(replaced.toPlainText(), QStringLiteral("new"));
    QCOMPARE(info_text_of(info_html_to_store(&replaced)), QStringLiteral("new"));
    set_info_html(&replaced, html);
    replaced.setPlainText(QStringLiteral("newer"));
    QVERIFY(!replaced.document()->isModified());
    QCOMPARE(info_text_of(info_html_to_store(&replaced)), QStringLiteral("newer"));

    QTextCursor cursor(editor.document());
    cursor.insertText(QStringLiteral("x"));
    QVERIFY(editor.document()->isModified());
    const QString edited = info_html_to_store(&editor);
    QStringList expected = structure_of_html(html);
    expected.first().prepend(QLatin1Char('x'));
    QCOMPARE(structure_of_html(edited), expected);
    // As an editor that never cut the note writes it after the same edit.
    QTextEdit uncut;
    uncut.setFont(info_document_font());
    uncut.setHtml(html);
    QTextCursor(uncut.document()).insertText(QStringLiteral("x"));
    QCOMPARE(edited, uncut.toHtml());
    // Once stored, that is what an unedited note gives again.
    editor.document()->setModified(false);
    info_html_stored(&editor);
    QCOMPARE(info_html_to_store(&editor), edited);
    editor.document()->undo();
    QVERIFY(editor.document()->isModified());
    QCOMPARE(structure_of_html(info_html_to_store(&editor)), structure_of_html(html));
}

void tst_info_html::simplifications_name_the_bound_passed_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("within every bound") << html_table_of(100, 100) + nested("<div>", "</div>", 16) << QStringList();
    QTest::newRow("one table") << html_table_of(120, 100)
                               << QStringList{"a table of 12000 cells (at most 10000): the whole note is shown as "
                                              "plain text"};
    QTest::newRow("two tables") << html_table_of(60, 100) + html_table_of(50, 100)
                                << QStringList{"2 tables of 11000 cells in all (at most 10000): the whole note is "
                                               "shown as plain text"};
    QTest::newRow("spans") << "<table><tr><td colspan=20000 rowspan=20000>a</td></tr></table>"
                           << QStringList{"table cells spanning more than 10000 cells in all are shown with smaller "
                                          "spans"};
    QTest::newRow("nesting") << nested("<div>", "</div>", 40)
                             << QStringList{"blocks nested 40 deep (at most 16) are shown flattened, their text kept"};
    QTest::newRow("paragraphs") << QStringLiteral("<p>a</p>").repeated(45000)
                                << QStringList{"45000 paragraphs, rows, cells and other blocks (at most 40000): those "
                                               "past the bound are shown as plain text"};
    QTest::newRow("list items") << "<ul>" + QStringLiteral("<li>a</li>").repeated(6000) + "</ul>"
                                << QStringList{"lists of 6000 items in all (at most 4000): the items past the bound "
                                               "are shown as plain text"};
    QTest::newRow("line breaks") << QStringLiteral("a<br>").repeated(25000)
                                 << QStringList{"25000 line breaks (at most 20000): those past the bound are shown as "
                                                "blanks"};
    QTest::newRow("spans and links") << QStringLiteral("<b>a</b>").repeated(25000)
                                     << QStringList{"25000 spans, links and other elements (at most 20000): those "
                                                    "past the bound are left out, their text kept"};
    QTest::newRow("elements left open") << QStringLiteral("<b>").repeated(300)
                                        << QStringList{"more than 256 elements open at once: the tags past them are "
                                                       "left out, their text kept"};
    QTest::newRow("two bounds") << "<ul>" + QStringLiteral("<li>a<br></li>").repeated(21000) + "</ul>"
                                << QStringList{"lists of 21000 items in all (at most 4000): the items past the bound "
                                               "are shown as plain text",
                                               "21000 line breaks (at most 20000): those past the bound are shown as "
                                               "blanks"};
}

// What an open says of a note shown simplified names each bound it passed,
// with what the note asks and the bound.
void tst_info_html::simplifications_name_the_bound_passed()
{
    QFETCH(QString, html);
    QFETCH(QStringList, expected);
    QCOMPARE(info_html_simplifications(html), expected);
    QCOMPARE(info_html_is_simplified(html), !expected.isEmpty());
    const QString message = simplified_notes_message({{QStringLiteral("Notes"), info_html_simplifications(html)}});
    for (const QString &line : expected)
        QVERIFY2(message.contains(QStringLiteral("- ") + line), qPrintable(message));
}

QTEST_MAIN(tst_info_html)
#include "tst_info_html.moc"
