#include "info_html_fixtures.h"

QString html_table_of(int rows, int columns)
{
    QString html = QStringLiteral("<table border=\"1\">");
    for (int r = 0; r < rows; ++r) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < columns; ++c)
            html += QStringLiteral("<td>R%1 C%2</td>").arg(r).arg(c);
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}
