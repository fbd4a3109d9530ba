#pragma once
// What the clearance engine reads of an object before its shape: whether it
// is copper, the rectangle holding its primitive and the amount it adds to
// a pair's clearance.

#include <QtGlobal>

struct object_data;

// The object's layer range overlaps the two copper layers.
bool is_copper(const object_data *object);

// Half the width of a text's stroke as copper: what the pair test grows a
// text by (60 x height x 0.7, or 0.9 when bold, a whole 42 or 54 x height).
// The Gerber files draw text strokes twice this wide, so that the check
// covers exactly the copper that is made; the screen paints a wider pen.
qint64 text_copper_half_width(const object_data *text);

// The rectangle (inclusive, 64-bit) that holds every point of the object's
// clearance primitive, and the amount the object adds to a pair's
// clearance. False for an object without a primitive.
struct clearance_extent {
    qint64 left = 0, top = 0, right = -1, bottom = -1;
    qint64 growth = 0;
};
bool clearance_extent_of(const object_data *object, clearance_extent &extent);

// Whether the object has a primitive for the pair test (a track, a shape
// with its points, a text with its letters, a pad or via with its node).
bool has_clearance_primitive(const object_data *object);

// The clearance the pair test of a and b uses: the working clearance of
// their kinds grown by each object. The pair's extents lying farther apart
// than its absolute value pass the pair.
qint64 pair_clearance(const object_data *a, const object_data *b);

// How far apart two extents lie: the larger of the gaps along x and y,
// negative when they overlap.
qint64 extent_gap(const clearance_extent &a, const clearance_extent &b);
