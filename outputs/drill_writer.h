#pragma once
// The text of Excellon drill files: one file per layer pair of the through
// pads and vias, its tools by diameter and its holes by tool.

#include <QByteArray>
#include <QList>
#include <QString>

struct object_data;

// The layer pairs (first layer x 256 + last layer) of the pads and vias whose
// first and last layer differ, in order of first occurrence.
QList<int> drill_layer_pairs(const QList<object_data *> &objects, bool only_selected);

// "_from_Top_to_Bottom" for the pair CopperTop to CopperBottom: the layer
// keys without "Copper".
QString drill_pair_name(int first, int last);

// The tool definition of a pad or via: "C" and the diameter with point;
// false when the diameter lies outside the number format.
bool drill_tool_text(const object_data *object, QByteArray &definition);

// The whole file of one pair from the objects in list order. Empty, with
// error set, when a hole or diameter lies outside the number format.
QByteArray drill_file(const QList<object_data *> &objects, int first, int last, bool only_selected, QString &error);
