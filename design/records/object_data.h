#pragma once
// One drawn object of a document: wire or track, shape, text, pin, pad, via,
// port, power symbol or ground plane. A plain record: every field public.

#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QVector>

#include "design/records/design_types.h"

struct node_data;
class myComponent;
class QPainter;
class QTransform;

struct object_data {
    explicit object_data(quint8 kind);

    quint8 kind;  // object_kind; fixed at construction
    quint8 selected = 0;
    myComponent *owner = nullptr;  // none for a free object
    qint32 number = 0;             // pin, part-pin and pad number
    qint32 net = 0;                // computed: 0 none, -1 conflict
    qint32 group = 0;              // computed connected-copper group
    quint8 layer = 0;              // first layer ("layerfrom" of pads and vias)
    quint8 layerto = 0;            // last layer
    node_data *node1 = nullptr;    // first wire end, or the connection node
    node_data *node2 = nullptr;    // second wire end
    QPoint point1;
    QPoint point2;
    QVector<QPoint> points;  // polyline, polygon, ground-plane outline
    QVector<QPoint> lines;   // ground-plane hatch, pairs of segment ends
    quint8 moving = 0;       // shifted by drag_delta while moving
    qint8 textheight = 0;
    quint8 bold = 0;
    quint8 italic = 0;
    double penwidth = 0;  // a ground plane keeps its spacing here
    quint8 shape = 0;     // shape by kind; a ground plane's style
    qint32 width = 0;     // a ground plane keeps its hatch grid here
    qint32 height = 0;
    qint32 drill = 0;        // a part pin keeps its part number here
    quint8 fillpolygon = 0;  // a power symbol keeps "showname" here
    QRect rect;              // cached bounding rectangle, (0,0,-1,-1) until computed
    QPoint text_anchor;
    QPoint number_anchor;
    QString text;
    quint8 textposition = 0;  // text_position letter
    quint8 highlight = 0;
    quint8 textmirror = 0;
    // A pad or via whose file held its layer range from the bottom to the
    // top: held in order like every other, and written back as it came.
    quint8 layers_stored_upward = 0;

    // rect, shifted by drag_delta while the object moves.
    QRect drag_rect() const;
    // Pins always pass; otherwise [layer, layerto] overlaps [from, to].
    bool on_layers(qint8 from, qint8 to) const;
    // The first nonzero visible flag of the current view over the object's layers.
    quint8 is_visible() const;
    // Sets the flag; free objects are kept in the current view's selected_objects.
    void set_selected(quint8 flag);
    // A closed polygon approximating an ellipse, round pad or via.
    void to_polygon(QVector<QPoint> &target) const;
    void move_by(qint32 dx, qint32 dy);
    void mirror(qint32 ax, qint32 ay, quint8 axis);
    void rotate(qint32 cx, qint32 cy, quint8 direction);

    // Lays a text out in the stroke font at an anchor, with the object's
    // text height, italic, text position and mirror: the glyphs' dots into
    // points, their strokes into segments (start, end). A character the
    // font lacks is laid out as "?".
    void layout_text(const QString &text, qint32 ax, qint32 ay, QVector<QPoint> &points,
                     QVector<QPoint> &segments) const;
    // As layout_text, but only the glyphs whose ink can reach the scene
    // rectangle `within`; the others are left out. The points of the glyphs
    // laid out are those layout_text gives them.
    void layout_text_within(const QString &text, qint32 ax, qint32 ay, QVector<QPoint> &points,
                            QVector<QPoint> &segments, const QRectF &within) const;
    // The corners (minimum, maximum) of every dot and stroke end of the text
    // laid out at an anchor; null when it has none.
    QRect text_ink_box(const QString &text, qint32 ax, qint32 ay) const;
    // The corners (minimum, maximum) of the text laid out at (0, 0); the
    // minimum x starts at 10000 and the others at 0. May overwrite
    // text_points and text_segments.
    QRect text_extents(const QString &text) const;
    // The text's advance in internal units.
    qint32 text_width(const QString &text) const;
    // The rectangle a text laid out at an anchor covers, half the text
    // pen's width around its strokes: what the cached rectangles unite.
    QRect text_rect(const QString &text, const QPoint &anchor) const;
    // Recomputes rect and the text anchors (a wire's ends, an ident's or
    // value's text and a board ident's height with them), then the owner
    // component's rectangle.
    void update_geometry();
    // The same without the owner's rectangle, for a caller that unites it
    // itself.
    void update_own_geometry();
    // Fills outline_points with a port's outline at (x, y); false (and the
    // points untouched) for a shape or text position it does not know.
    bool port_power_outline(qint32 x, qint32 y) const;
    // True when the object, painted as the current view draws it, touches
    // the 7 x 7-pixel window at the point.
    bool hit_test(qint32 x, qint32 y);
    // The same for the one outline segment the edit-node tool hovers.
    bool hit_test_outline(qint32 x, qint32 y);
    // Paints that segment.
    void paint_outline(QPainter *painter, const QTransform &matrix);
};

// The six outline points P0 to P5 of the last port outline computed.
extern QPoint outline_points[6];
