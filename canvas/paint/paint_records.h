#pragma once
// The records under the kept picture: per object and node of the shown
// document, every field its painters read and what its painting can cover.
// Only the view that holds the picture has records, so there is one set,
// kept here; the passes below compare it with the document.

#include <QRect>
#include <QVector>

#include <array>
#include <cstring>

struct object_data;

namespace picture_records {

// The values an object's painters read, as plain numbers (its pen width,
// text and points aside).
using object_values_t = std::array<qint32, 24>;
void object_values(const object_data *o, object_values_t &v);

inline bool same_bits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

template <class T>
bool same_value(const T &stored, const T &now)
{
    return stored.isSharedWith(now) || stored == now;
}

// Records every object and node of the shown document afresh; what a
// record that still holds measured stays. Answers how far any painted
// object reaches past its cached rectangle.
qint64 record_all();
// Whether every object and node is as its record has it.
bool records_hold();
// Compares the objects and nodes with their records and updates those:
// the scene extents of what changed, the old and the new of each, are
// added to changed, and reach grows to how far what changed reaches past
// its cached rectangle. False
// when so much changed that the whole picture is cheaper.
bool collect_changed(QVector<QRect> &changed, qint64 &reach);
// Lets the records go; their storage is kept for the next view.
void forget();

}  // namespace picture_records
