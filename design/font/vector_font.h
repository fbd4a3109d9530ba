#pragma once
// The stroke font in which all canvas text, printouts and Gerber text are
// drawn: one glyph per code point, read at start from vector_font_dir.

#include <QHash>

#include "design/font/char_symbol.h"

// Code point to glyph; a later insertion under the same code replaces the entry.
extern QHash<qint32, char_symbol> vector_font;

// Reads every file of vector_font_dir (folders skipped, no name filter) in
// name order, case ignored, into vector_font under the code that its base
// name gives as a hexadecimal number (0 when it is not one). Files that
// cannot be opened are skipped; nothing is reported.
void load_vector_font();
