#pragma once
// The pair test of the clearance engine: whether two copper objects are far
// enough apart, and objects prepared for many such tests.

#include <QPoint>
#include <QVector>
#include <QtGlobal>

#include <memory>

#include "design/board/clearance_extent.h"

struct object_data;

// True when a and b are far enough apart (or not comparable), false when
// they are too close. A distance exactly equal to the clearance is too
// close.
bool insulation_check_pair(const object_data *a, const object_data *b);

// An object prepared for many pair tests while its geometry stays as it
// was: its clearance extent, and its primitive built on first use.
class clearance_shape {
public:
    explicit clearance_shape(const object_data *object = nullptr);
    ~clearance_shape();
    clearance_shape(clearance_shape &&) noexcept;
    clearance_shape &operator=(clearance_shape &&) noexcept;
    const object_data *object() const { return source; }
    // False for no object and for an object without a primitive.
    bool valid() const { return has_extent; }
    const clearance_extent &extent() const { return box; }
    // Takes the object's geometry again after it changed, keeping the
    // storage of a wire's primitive.
    void refresh();
    // The points of a track's, round pad's, via's or rounded pad's shape at
    // which any other such shape touches it, whatever the clearance: a
    // centre (count 1) or a segment's two ends (count 2; they may be
    // equal); 0 for any other shape. Two such shapes on layers that overlap
    // and sharing one of these points are too close for every clearance.
    int meeting_points(QPoint &first, QPoint &second) const
    {
        if (!has_extent)
            return 0;
        first = from;
        second = to;
        return simple;
    }

private:
    friend bool insulation_check_shapes(const clearance_shape &a, const clearance_shape &b);
    struct built;
    const object_data *source = nullptr;
    bool has_extent = false;
    // A track's segment, a round pad's or via's centre or a rounded pad's
    // core, which two such shapes are tested by without a primitive: 0 for
    // any other object, 1 a point (from), 2 a segment (from, to).
    quint8 simple = 0;
    QPoint from, to;
    clearance_extent box;
    mutable std::unique_ptr<built> kept;
};

// The points of the object's primitive when the pair test takes it as a
// closed, filled polygon (a filled polygon or rectangle, an ellipse, a
// rectangular or oval pad or via with a node); false for any other object.
bool area_outline(const object_data *object, QVector<QPoint> &outline);

// insulation_check_pair(a.object(), b.object()), with the same answer.
bool insulation_check_shapes(const clearance_shape &a, const clearance_shape &b);
