// make_stroke_font OUTPUT_FOLDER [HERSHEY_FOLDER]
// Writes the program's stroke font (one ".chr" glyph file per character)
// made from the Hershey Simplex data into OUTPUT_FOLDER.

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include "tools/stroke_font_converter.h"

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() < 2 || args.size() > 3) {
        err << "usage: make_stroke_font OUTPUT_FOLDER [HERSHEY_FOLDER]\n"
            << "HERSHEY_FOLDER defaults to " << default_hershey_dir() << " (Debian package hershey-fonts-data)\n";
        return 2;
    }
    const QString hershey = args.size() == 3 ? args.at(2) : default_hershey_dir();
    QString error;
    const QMap<qint32, char_symbol> font = make_stroke_font(hershey, &error);
    if (font.isEmpty()) {
        err << "make_stroke_font: " << error << '\n';
        return 1;
    }
    if (!write_stroke_font(font, args.at(1), &error)) {
        err << "make_stroke_font: " << error << '\n';
        return 1;
    }
    QTextStream(stdout) << font.size() << " glyphs written to " << args.at(1) << '\n';
    return 0;
}
