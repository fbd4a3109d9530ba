#pragma once
// Info note HTML shared by the tests and the benchmarks: it needs Qt Core
// alone.

#include <QByteArray>
#include <QString>

// An Info note's HTML of a bordered table of the rows and columns, each cell
// holding its place ("R2 C3").
QString html_table_of(int rows, int columns);

// A PNG of side x side pixels of one-bit grey, black but for a few pixels
// of the first row that the variant sets white (another image of the same
// size): it stores a megapixel in a few hundred bytes and decodes to the
// whole picture.
QByteArray black_png_of(int side, int variant = 0);
// The HTML of an <img> that embeds the PNG as a "data:" URL.
QString html_image_of(const QByteArray &png);
