// Info documents: notes of many line breaks, list items, a cell of huge
// spans, flat and large tables, long paragraphs, many spans and a long
// style, and projects of many notes.

#include <QString>
#include <cmath>

#include "design/stored/stored_limits.h"
#include "hostile_kinds.h"
#include "support/info_html_fixtures.h"

namespace hostile {
namespace {

// A project of one Info document holding html.
QByteArray info_project(const QString &html)
{
    return project_head + "  <document name=\"Info 1\" type=\"txt\" html=\"" + html.toHtmlEscaped().toUtf8() + "\" />\n"
           + project_tail;
}

// One paragraph of about n KiB of words.
QString long_paragraph(int n)
{
    const QString words = QStringLiteral("a paragraph of words that never ends, ");
    return "<p>" + words.repeated(n * 1024 / words.size()) + "</p>";
}

// A project of a sheet, shown first, and n Info documents, each holding html.
QByteArray info_documents(const QString &html, int n)
{
    QByteArray text = project_head + sheet_head("Schematic 1") + "  </document>\n";
    const QByteArray quoted = html.toHtmlEscaped().toUtf8();
    for (int i = 1; i <= n; ++i)
        text += "  <document name=\"Info " + QByteArray::number(i) + "\" type=\"txt\" html=\"" + quoted + "\" />\n";
    return text + project_tail;
}

// A paragraph of n spans of a word, each of its own colour.
QString spans_html(int n)
{
    QString html = QStringLiteral("<p>");
    for (int i = 0; i < n; ++i)
        html += QStringLiteral("<span style=\"color:#%1;\">w%2</span> ").arg(i, 6, 16, QLatin1Char('0')).arg(i);
    return html + QStringLiteral("</p>");
}

// A paragraph of a word whose span's style attribute holds about n KiB of
// declarations.
QString long_style_html(int n)
{
    const QString declaration = QStringLiteral("color:#102030; ");
    return "<p><span style=\"" + declaration.repeated(n * 1024 / declaration.size()) + "\">a note</span></p>";
}

}  // namespace

QList<kind> info_kinds()
{
    return {
        {"info_line_breaks", "line breaks", 2000, way::open, true,
         [](int n) { return info_project("<p>" + QString(QStringLiteral("a<br>")).repeated(n) + "</p>"); }},
        {"info_list_items", "list items", 2000, way::open, true,
         [](int n) { return info_project("<ul>" + QString(QStringLiteral("<li>a</li>")).repeated(n) + "</ul>"); }},
        {"info_cell_spans", "rows and columns spanned by one cell", 2000, way::open, true,
         [](int n) {
             return info_project(
                 QStringLiteral("<table><tr><td rowspan=\"%1\" colspan=\"%1\">a</td></tr></table>").arg(n));
         }},
        {"info_flat_table", "cells of a square table", 1600, way::open, true,
         [](int n) {
             const int side = int(std::lround(std::sqrt(double(n))));
             const QString row = "<tr>" + QString(QStringLiteral("<td>a</td>")).repeated(side) + "</tr>";
             return info_project("<table>" + row.repeated(side) + "</table>");
         }},
        {"info_long_paragraph", "KiB of words in one paragraph", 120, way::open, true,
         [](int n) { return info_project(long_paragraph(n)); }},
        {"info_long_paragraph_behind", "KiB of words in one paragraph, behind a sheet", 120, way::open, true,
         [](int n) {
             QByteArray text = info_project(long_paragraph(n));
             return text.insert(project_head.size(), sheet_head("Schematic 1") + "  </document>\n");
         }},
        {"many_info_documents", "Info documents", 255, way::open, true,
         [](int n) { return info_documents(QStringLiteral("<p>Notes</p>"), n); }},
        {"too_many_documents", "Info documents, one more than a project holds at 1 times (refused)",
         project_documents_max + 1, way::open, true,
         [](int n) { return info_documents(QStringLiteral("<p>Notes</p>"), n); }},
        {"info_table_documents", "Info documents of a table of 1,000 cells, each tab shown", 19, way::tabs, true,
         [](int n) { return info_documents(html_table_of(40, 25), n); }},
        {"info_span_documents", "Info documents of a paragraph of 3,990 spans", 13, way::open, true,
         [](int n) { return info_documents(spans_html(3990), n); }},
        {"info_long_style", "KiB of one style attribute in an Info document", 120, way::open, true,
         [](int n) { return info_project(long_style_html(n)); }},
        {"info_largest_table", "Info documents of a table of 10,000 cells, each tab shown", 1, way::tabs, true,
         [](int n) { return info_documents(html_table_of(100, 100), n); }},
    };
}

}  // namespace hostile
