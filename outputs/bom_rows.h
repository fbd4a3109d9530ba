#pragma once
// The rows of the bill of materials, built from the project's schematic
// sheets, and the tab-separated text the rows give. Pure functions of the
// design records: the dialog shows the rows and hands the text on.
//
// One physical part is one component: the parts of a multi-part component
// (placed records sharing one idstamp and one ident) count once, under the
// sheet where its first part was met; a component whose idstamp is 0 (not
// numbered yet) counts on its own.

#include <QList>
#include <QString>
#include <QStringList>

class myComponent;

// One schematic sheet as the bill of materials reads it.
struct bom_sheet {
    QString name;
    QList<const myComponent *> components;
};

// One row: three cells. Grouped: quantity, idents joined by ", ", value.
// Plain: ident, value, sheet name.
struct bom_row {
    QString cells[3];
};

// The rows in the order they were made: sheets in order, each sheet's
// components in list order, a group where its value first appeared. Values
// are compared whole and case-sensitive.
QList<bom_row> bom_rows(const QList<bom_sheet> &sheets, bool grouped);

// The cell as it stands in the text: a tab, a line break or any other
// character that would end a line or a cell becomes one space, so that the
// text keeps one line per row and three cells per line. A cell that a
// spreadsheet would take for a formula is written with an apostrophe in
// front: one whose first character that is neither a blank nor a double
// quote (the quoting of a cell), as written, is "=", "+", "-" or "@", and
// one that began with a tab or a carriage return.
QString bom_cell_text(const QString &cell);

// One line per row (cells separated by a tab, each line ended by "\n"), no
// header; empty for no rows.
QString bom_text(const QList<QStringList> &rows);

// Writes the text to the file at path as UTF-8, in text mode (each "\n" the
// platform's line end). The old file is replaced only once every byte is
// out; false, with the system's reason, when the file cannot be written or
// the target is not a regular file.
bool write_bom_file(const QString &path, const QString &text, QString &reason);
