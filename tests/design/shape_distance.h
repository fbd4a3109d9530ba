#pragma once
// The clearance between two copper objects measured on their shapes, for
// checking the clearance engine: no bounding rectangles, no index, and the
// outlines of round shapes computed here in long double. The shapes and
// measures are the program's: a track is its centre segment, a round pad or
// via its centre, an ellipse or oval pad its outline polygon of 36, 72 or
// 180 vertices cut to whole units, a rounded pad the segment between its end
// centres, text its stroke dots and segments; each object widens the
// clearance by its half width, and the nearest point of a segment is cut to
// whole units before the distance is taken. A distance equal to the
// clearance is too close.

#include <QList>
#include <memory>

struct object_data;

// True when a and b lie on overlapping layers, both have a shape, and the
// shapes come within the clearance c0 widened by both half widths.
bool shapes_too_close(const object_data *a, const object_data *b, qint64 c0);
// The same with the base clearance the working clearances give the pair
// (via-via, line-via or line-line).
bool shapes_too_close(const object_data *a, const object_data *b);
// The shapes touch or overlap: too close at clearance 0.
bool shapes_touch(const object_data *a, const object_data *b);

// The shapes of a list built once, for measuring many of its pairs with the
// working clearances. Valid while the objects stay as they were.
class shape_list {
public:
    explicit shape_list(const QList<object_data *> &objects);
    ~shape_list();
    bool too_close(int i, int j) const;

private:
    struct shapes;
    QList<object_data *> list;
    std::unique_ptr<shapes> built;
};
