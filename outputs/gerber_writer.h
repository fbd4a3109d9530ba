#pragma once
// The text of Gerber RS-274X files: the 2.4 inch number format, the aperture
// list of one file and one layer's whole file from a list of objects. Pure
// functions of the records they are given; the dialog writes the bytes.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

#include "outputs/gerber_records.h"

struct object_data;

// The number of an internal length in 1/10000 inch: value / 10 truncated
// toward zero, zero digits written as one ten-thousandth, "-" in front of a
// negative value; without point for coordinates, with point for sizes.
// False (and text untouched) for a value outside the format.
bool format_gerber_number(qint64 value, bool with_point, QByteArray &text);
// The same, for values known to lie inside the format.
QString gerber_number(qint64 value, bool with_point);

// The message for a value outside the number format.
QString number_format_error(qint64 value);

// The apertures of one file: definitions in order of first registration,
// coded D10 upward.
class gerber_apertures {
public:
    void clear();
    // Adds a definition unless it is empty or already listed, and answers
    // its place in the list (-1 for an empty one).
    int register_aperture(const QByteArray &definition);
    // The code of the listed definition, "" when it is not listed.
    QByteArray aperture_code(const QByteArray &definition) const;
    int size() const { return definitions.size(); }

    QList<QByteArray> codes;
    QList<QByteArray> definitions;

private:
    QHash<QByteArray, int> index;
};

struct gerber_options {
    bool board_and_drills = false;  // the Board layer with a flash for every hole
    bool only_selected = false;
    QString version;  // written into the header comment
    // Hatches written in place of the line lists of these planes (planes
    // filled for the board as it stands while their own hatch is stale).
    const QHash<const object_data *, QVector<QPoint>> *plane_hatches = nullptr;
    // When given, each plane the file takes is added to it where it writes
    // no hatch line of it.
    QList<const object_data *> *planes_without_copper = nullptr;
};

// Whether the file of the layer takes the object.
bool gerber_takes(const object_data *object, int layer, const gerber_options &options);

// The aperture definition of an object ("C,0.0150", "R,0.0600X0.0400" ...),
// "" when it needs none. False when a size lies outside the number format.
bool gerber_aperture_text(const object_data *object, const gerber_options &options, QByteArray &definition);

// The whole file of one layer (0-12) from the objects in list order. Empty,
// with error set, when a coordinate or size lies outside the format: then
// nothing of the layer may be written.
QByteArray gerber_layer_file(const QList<object_data *> &objects, int layer, const gerber_options &options,
                             QString &error);
