#pragma once
// The starter library's schematic symbols: one entry per ".ssf" file, with
// the part's attributes and the drawing, which adds the pins and the body
// to the current document (the symbol file's one view).

#include <QString>
#include <QVector>

struct symbol_entry {
    QString path;  // below the symbol library folder
    QString alias;
    QString value;
    int partcount = 1;
    QString devices;  // device name;footprint path pairs
    QString ungatedpins;
    bool pin_numbers = true;
    bool pin_names = true;
    void (*draw)(const symbol_entry &entry) = nullptr;
    int pins = 0;  // pin headers: the number of pins
};

QVector<symbol_entry> starter_symbols();
