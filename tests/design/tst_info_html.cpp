// Info documents: HTML nested too deep for the text document is flattened
// before it gets there, keeping its text; ordinary notes pass unchanged.

#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextList>
#include <QtTest>

#include "design/html_nesting.h"
#include "design/info_html.h"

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

QTEST_MAIN(tst_info_html)
#include "tst_info_html.moc"
