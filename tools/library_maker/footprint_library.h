#pragma once
// The starter library's footprints: one entry per ".pff" file, drawn from
// its package's nominal dimensions into the current document (the footprint
// file's one view): pads numbered as the symbols' pins, a silk outline, the
// ident and the value.

#include <QString>
#include <QVector>

struct footprint_entry {
    QString path;  // below the footprint library folder
    QString alias;
    void (*draw)(const footprint_entry &entry) = nullptr;
    // Package dimensions in millimetres; what each means is the drawing's.
    double pitch = 0;
    double pad_width = 0;
    double pad_height = 0;
    double drill = 0;
    double body_length = 0;
    double body_width = 0;
    int pins = 0;
    double row_spacing = 0;
};

QVector<footprint_entry> starter_footprints();
