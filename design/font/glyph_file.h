#pragma once
// Glyph files (".chr") of the stroke font: UTF-8 text with "\n" line ends;
// the width on the first line, then one line "x;y;x;y" per dot and one line
// "x1;y1;x2;y2" per stroke, y negated (it grows upward in the file).

#include <QByteArray>
#include <QString>

#include "design/font/char_symbol.h"

class QWidget;

// A glyph is a few dozen short lines; a file far larger than any glyph is
// refused before it is read.
constexpr qint64 glyph_file_size_limit = 1024 * 1024;

// Reads the file at path into glyph (strokes and dots replaced, code kept).
// Returns false when the file cannot be opened, is no regular file (a
// folder, pipe, device or socket) or is larger than glyph_file_size_limit;
// then the glyph is unchanged and, when show_errors is set, a warning box
// parented to parent says why. Bad content never fails: unreadable numbers
// count as 0.
bool read_glyph_file(QWidget *parent, const QString &path, char_symbol &glyph, quint8 show_errors);

// Why text is not the text of a glyph file, empty when it is one: a glyph
// file is UTF-8 text without NUL characters whose first line is the width
// (a whole number) and whose every further line is four whole numbers
// from -128 to 127 separated by ";" (a "\r" before the line end allowed).
QString glyph_text_problem(const QByteArray &text);

// Reads a glyph file the user chose: read_glyph_file with its errors shown,
// but a file whose text is not a glyph file's is refused with a warning box
// "File %1 is not a glyph file:\n%2." parented to parent, and the glyph is
// left unchanged.
bool open_glyph_file(QWidget *parent, const QString &path, char_symbol &glyph);

// Writes glyph to path, replacing the file only once the whole text is on
// disk. Returns false, after a warning box parented to parent, when the file
// cannot be written completely; the old file is then left as it was.
bool write_glyph_file(QWidget *parent, const QString &path, const char_symbol &glyph);

// The file text of a glyph, exactly as write_glyph_file stores it.
QByteArray glyph_file_text(const char_symbol &glyph);

// Fills glyph's width, strokes and dots from a glyph file's text, as
// read_glyph_file does after opening.
void parse_glyph_text(const QByteArray &text, char_symbol &glyph);
