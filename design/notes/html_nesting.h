#pragma once
// Bounds on the nesting of HTML before it reaches a QTextDocument, whose
// layout of nested tables doubles in time with each level. The tags are
// read the way the text document's own HTML parser reads them, with its
// rules for elements that close others (a cell closes the cell before it, a
// paragraph does not hold a paragraph, ...), so that the depth counted here
// is the depth the document is built with.

#include <QString>

#include <climits>

// The HTML with every block element (table, row, cell, division, list,
// list item, quotation, paragraph, heading ...) that would stand deeper
// than depth_max block elements taken out, start and end tag alike, each
// tag replaced by a blank: its text stays where it was, in the innermost
// block that is kept. Everything else is left as it stands. Past a few
// hundred open elements of any kind every further tag is taken out.
QString flatten_html_nesting(const QString &html, int depth_max);

// What HTML may ask of the text document beyond its nesting; beyond each
// bound the elements are taken out as the nesting bound takes them out
// (their text stays), and the characters replaced by blanks.
struct html_work_limits {
    int depth_max = INT_MAX;
    // Block elements (cells, rows and list items among them) and rules,
    // with the line feeds, paragraph separators and numeric references of
    // the text, any of which may start a block of preformatted text. A line
    // feed right before an element that is counted (as a writer puts one
    // before each paragraph, row and cell) is not counted again.
    int blocks_max = INT_MAX;
    // List items, whose numbering makes a long list slow to build.
    int list_items_max = INT_MAX;
    // Line breaks and line separators, which make one long block.
    int line_breaks_max = INT_MAX;
    // Every other element (spans, fonts, links, images ...).
    int others_max = INT_MAX;
    // Cells of the grids the tables ask for, spans included: spans are
    // clamped to their table's real size, and when the cells written are
    // more than this, only the text is kept.
    qint64 table_cells_max = INT_MAX;
};

// Which bounds an HTML text passed, and by how much: for each, what the
// text asks for (0 when the bound was not passed).
struct html_work_report {
    int depth = 0;  // block elements nested in each other, at the deepest
    qint64 blocks = 0;
    qint64 list_items = 0;
    qint64 line_breaks = 0;
    qint64 others = 0;
    // The cells of all tables with every span 1, when even these do not
    // fit (only the text is kept then), and the tables.
    qint64 table_cells = 0;
    int tables = 0;
    // The spans of the tables were made smaller to fit.
    bool spans_clamped = false;
    // Too many elements open at once: the tags from there on are taken out.
    bool too_many_open = false;
};

// Open elements beyond this many (of any kind) are no note's: from there on
// every tag is taken out.
constexpr int html_open_elements_max = 256;

// The HTML with what goes beyond the limits taken out (flatten_html_nesting
// for the depth); as it stands when it is within them. When report is
// given, it tells which bounds were passed.
QString bound_html_work(const QString &html, const html_work_limits &limits, html_work_report *report = nullptr);

// The HTML with every tag replaced by a blank: only its text is left.
QString html_text_only(const QString &html);
