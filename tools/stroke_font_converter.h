#pragma once
// Makes the program's stroke font from the Hershey Roman Simplex data
// (rowmans.jhf, with omega from the Greek Simplex set greeks.jhf).
// Hershey units map to cells of the 20 x 20 glyph grid at 3 units to 2
// cells: capitals fill rows -14 to 0 above the baseline, descenders reach
// row 5. Accented letters are composed from their base letter and a mark.

#include <QMap>
#include <QPoint>
#include <QString>
#include <QVector>

#include "design/font/char_symbol.h"

// One glyph of a ".jhf" file: its left and right bounds and its pen paths,
// in Hershey units with y growing downward and the baseline at y = 9.
struct hershey_glyph {
    int id = 0;
    int left = 0;
    int right = 0;
    QVector<QVector<QPoint>> paths;
};

// Parses the text of a ".jhf" file (records may be wrapped over several
// lines; the pair count tells the length). False with a reason on bad data.
bool parse_jhf(const QByteArray &data, QVector<hershey_glyph> &glyphs, QString *error);

// The code points the stroke font covers, in ascending order.
QVector<qint32> stroke_font_codes();

// Makes every glyph of the font from the Hershey data folder (as installed
// by Debian's hershey-fonts-data: /usr/share/hershey-fonts). An empty map
// and a reason when a file is missing or unreadable.
QMap<qint32, char_symbol> make_stroke_font(const QString &hershey_dir, QString *error);

// The glyph file name of a code point: four upper-case hexadecimal digits and ".chr".
QString stroke_font_file_name(qint32 code);

// Writes the font into folder (created when missing), one glyph file per
// code, and removes any other ".chr" file there. False with a reason on failure.
bool write_stroke_font(const QMap<qint32, char_symbol> &font, const QString &folder, QString *error);

// The folder where Debian installs the Hershey data.
QString default_hershey_dir();
