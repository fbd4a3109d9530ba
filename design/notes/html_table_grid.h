#pragma once
// The size of the grid the text document builds for an HTML table: every
// row as wide as the widest, a cell spanning columns and rows taking them
// all. A few cells with large spans, or one long row among short ones, ask
// for a grid far beyond the cells written.

#include <QVector>
#include <QtGlobal>

struct html_table_cell {
    int colspan = 1;
    int rowspan = 1;
};
using html_table_rows = QVector<QVector<html_table_cell>>;

// The largest span the text document's HTML parser accepts.
constexpr int html_span_max = 20480;

// Rows times columns, the columns counted as the text document's importer
// counts them (a cell covered by a span from a row above is passed over);
// counting stops as soon as the grid passes limit, so the answer is then
// some number above limit.
qint64 html_table_grid_size(const html_table_rows &rows, qint64 limit);

// Fits the spans of a table into a grid of at most limit cells: they stay
// as they are when they fit; otherwise each is clamped to the table's real
// size (a column span to the most cells of any row, a row span to the rows
// from its own to the last), and when even that does not fit every span
// becomes 1. False when the cells alone do not fit.
bool fit_table_spans(html_table_rows &rows, qint64 limit);
