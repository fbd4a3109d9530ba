#pragma once
// A temporary library: symbol and footprint files written through the
// program's own stored-file writer into <environment>/Library/SDT and
// /Library/PCB, which become the program's library folders.

#include <QByteArray>
#include <QString>

struct library_folder {
    explicit library_folder(const QString &root);
    ~library_folder();
    QString symbols;
    QString footprints;
    // Writes a stored file holding text at the library-relative path.
    void write(const QString &folder, const QString &relative, const QByteArray &text) const;
    void symbol(const QString &relative, const QString &alias, const QString &devices, int partcount = 1) const;
    // A footprint with pads numbered 1..pads.
    void footprint(const QString &relative, int pads) const;

private:
    QString saved_symbols;
    QString saved_footprints;
};
