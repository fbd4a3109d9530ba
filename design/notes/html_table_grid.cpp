/*
 * Sizes the grid a table's spans ask for and shrinks the spans when it passes a limit. Sizing
 * places cells row by row, remembering the span that last covered each column; fitting repeats it
 * on the stored spans, then on clamped ones, then on spans of 1, until one fits.
 */
#include "design/notes/html_table_grid.h"

#include <algorithm>

namespace {

struct placed_span {
    int row = 0;
    int colspan = 0;
    int rowspan = 0;
};

}  // namespace

qint64 html_table_grid_size(const html_table_rows &rows, qint64 limit)
{
    const qint64 row_count = rows.size();
    if (row_count == 0)
        return 0;
    // The span covering each column, from the row it starts in.
    QVector<placed_span> by_column;
    qint64 columns = 0;
    for (int r = 0; r < rows.size(); ++r) {
        qint64 in_row = 0;
        for (const html_table_cell &cell : rows.at(r)) {
            // With a rowspan of 2 first in row 0 beside a plain cell, two cells in row 1 land in
            // columns 1 and 2: 3 columns by 2 rows, 6 cells.
            while (in_row < by_column.size()) {
                const placed_span &above = by_column.at(int(in_row));
                if (qint64(above.row) + above.rowspan > r)
                    in_row += above.colspan;
                else
                    break;
            }
            const qint64 first = in_row;
            in_row += cell.colspan;
            // Tested before the resize, so a huge colspan cannot grow by_column past limit /
            // row_count columns.
            if (in_row * row_count > limit)
                return in_row * row_count;
            if (in_row > by_column.size())
                by_column.resize(int(in_row));
            for (qint64 c = first; c < in_row; ++c)
                by_column[int(c)] = {r, cell.colspan, cell.rowspan};
        }
        columns = std::max(columns, in_row);
    }
    return columns * row_count;
}

bool fit_table_spans(html_table_rows &rows, qint64 limit)
{
    if (html_table_grid_size(rows, limit) <= limit)
        return true;
    int widest = 0;
    for (const auto &row : rows)
        widest = std::max(widest, int(row.size()));
    html_table_rows clamped = rows;
    for (int r = 0; r < clamped.size(); ++r) {
        for (html_table_cell &cell : clamped[r]) {
            cell.colspan = std::min(cell.colspan, std::max(widest, 1));
            cell.rowspan = std::min(cell.rowspan, int(clamped.size()) - r);
        }
    }
    // Clamping may not suffice: two neighbours clamped to colspan 2 still take 4 columns.
    if (html_table_grid_size(clamped, limit) <= limit) {
        rows = clamped;
        return true;
    }
    for (auto &row : rows) {
        for (html_table_cell &cell : row)
            cell = html_table_cell();
    }
    return html_table_grid_size(rows, limit) <= limit;
}
