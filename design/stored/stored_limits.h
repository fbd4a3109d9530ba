#pragma once
// The values a stored file may hold where the program later divides by them,
// loops over them or adds them to coordinates. The reader refuses a file
// outside these ranges; the writer refuses to save a document that holds
// such a value, so that it never writes a file it cannot read back.

#include <QtGlobal>

// Coordinates and sizes: every point, width, height, drill, pen width and
// spacing, so that sums of two stay within 32 bits.
constexpr qint64 stored_coordinate_limit = qint64(1) << 30;
constexpr bool coordinate_in_range(qint64 v)
{
    return v >= -stored_coordinate_limit && v <= stored_coordinate_limit;
}

// Text heights as the font input offers them.
constexpr int text_height_min = 2;
constexpr int text_height_max = 100;
// Page width and height as the page input offers them.
constexpr qint32 page_size_min = 1000;
constexpr qint32 page_size_max = 10000000;
// Ground-plane hatch grid (10 to 50 thou), spacing and style as the object
// dialog offers them.
constexpr qint32 plane_grid_min = 1000;
constexpr qint32 plane_grid_max = 5000;
constexpr qint32 plane_spacing_max = 1000000;
constexpr int plane_style_max = 2;
// Parts of a schematic symbol.
constexpr int part_count_min = 1;
constexpr int part_count_max = 16;
// Texts: a canvas text, the name of a pin, port, power symbol or ground
// plane's net, a component's alias, ident and value, a document's name and
// the title-block texts, in UTF-16 code units. Far beyond any real label,
// and short enough that the longest, in the tallest font, stays well within
// the coordinate range.
constexpr int stored_text_length_max = 4000;
// Documents of a project: sheets, the board and Info documents. Far beyond
// any real project (a few hundred sheets), and few enough that the window
// makes a tab for each within a second or so on one core (the tab bar walks
// every tab at each one added).
constexpr int project_documents_max = 4096;
// Elements nested in a stored file: the root, a document, a component and
// the component's objects. The XML parser recurses once per level it opens,
// so it is given one level more than this (where a reader names the
// element it refuses) and never a deeper one (design/stored/xml_line_feed.h).
constexpr int stored_depth_max = 4;
// The HTML of an Info document: a long note is welcome, megabytes of them
// are not.
constexpr int info_html_length_max = 2 * 1024 * 1024;
// Nesting of block elements (tables and their rows and cells, divisions,
// lists and their items, quotations ...) in an Info document. Deeper ones
// are flattened before they reach the text document, whose table layout
// takes twice as long with each level.
constexpr int info_html_depth_max = 16;
// What an Info document may ask the text document to build, each far
// beyond a real note (a parts list of thousands of rows, a log of tens of
// thousands of lines) and each small enough that a note at one of them
// shows within a second or so on one core (the work of lists and tables
// grows faster than their count). Beyond them the note is shown simplified,
// the elements taken out and their text kept, as for the nesting; what is
// stored stays as it was read. Blocks: paragraphs, headings, list items,
// table rows and cells, rules, and the line feeds of preformatted text.
constexpr int info_html_blocks_max = 40000;
// List items of all lists: the text document marks every item of a list
// again at each item it adds to it (their numbers may change), so a list
// takes time that grows with the square of its items to build.
constexpr int info_html_list_items_max = 4000;
constexpr int info_html_line_breaks_max = 20000;
// Spans, fonts, links and every other element.
constexpr int info_html_others_max = 20000;
// Cells of all tables together, as their grids are built: the most cells
// of any row times the rows, spans included.
constexpr int info_html_table_cells_max = 10000;
// Characters of one block (a paragraph, a heading, a list item, a line of
// preformatted text) as it is shown: a longer one is shown cut into blocks
// of this length at blanks, every character kept, since the text document
// lays out a block whole before any of it shows, in time growing faster
// than its length. The cuts are never stored.
constexpr int info_html_block_length_max = 16384;
// Pixels of an image an Info document embeds, and of all the images one
// note embeds together: each decodes to four bytes a pixel, kept while the
// note is open and again for a print. A photo of a board or a screenshot of
// any screen fits; a larger one is shown and printed as a placeholder
// (design/notes/note_images.h), the note kept as it is.
constexpr qint64 info_image_pixels_max = 25000000;
constexpr qint64 info_images_pixels_max = 50000000;
// Characters of a file's content (a name or a value) that a message quotes.
constexpr int message_quote_length_max = 80;
