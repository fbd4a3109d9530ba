#pragma once
// Small boards built in code: a board-kind document made current, with
// helpers that add nodes, pads, vias, tracks and copper shapes in list order.
// The literal forms of the board computations (full scans, recursion, all
// pairs compared every time, touching measured on the copper shapes by
// shape_distance.h rather than by the clearance engine) serve as the
// reference for the faster ones.

#include <QList>
#include <QPoint>
#include <QVector>

#include "design/board/ratsnest.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/view_data.h"
#include "shape_distance.h"

struct test_board {
    view_data view{0, QStringLiteral("Board")};
    scene_data scene;

    test_board();
    ~test_board();

    node_data *node(qint32 x, qint32 y);
    // A footprint; linked ones have a counterpart, so their pads keep nets.
    myComponent *footprint(bool linked = true);
    object_data *pad(qint32 x, qint32 y, qint32 w, qint32 h, quint8 shape = pad_round, qint32 net = 0,
                     myComponent *fp = nullptr, quint8 from = layer_copper_top, quint8 to = layer_copper_bottom);
    object_data *via(qint32 x, qint32 y, qint32 diameter, quint8 from = layer_copper_top,
                     quint8 to = layer_copper_bottom);
    object_data *track(node_data *a, node_data *b, double pen = 1000, quint8 layer = layer_copper_top);
    object_data *polygon(const QVector<QPoint> &points, bool filled, double pen = 0, quint8 layer = layer_copper_top,
                         quint8 kind = kind_polygon);
    object_data *rectangle(qint32 x, qint32 y, qint32 w, qint32 h, bool filled, double pen = 0,
                           quint8 layer = layer_copper_top);
    object_data *ellipse(qint32 x, qint32 y, qint32 w, qint32 h, bool filled, quint8 layer = layer_copper_top);
    object_data *text(qint32 x, qint32 y, const QString &text, qint8 height, quint8 layer = layer_copper_top);
    object_data *add(object_data *o, myComponent *fp = nullptr);
    // Moves everything built so far by (dx, dy), nodes and points alike,
    // and refreshes the cached geometry.
    void translate(qint32 dx, qint32 dy);
    // Moves everything towards the ends of the stored coordinate range:
    // per axis, a side of +1 puts the largest node or point coordinate at
    // 2^30 - 2^16 + 1, -1 the smallest at -(2^30 - 2^16 + 1), 0 the
    // smallest at 2^24 + 1.
    void move_far(int side_x, int side_y);
    // The object list's order reversed, for order-dependence checks.
    void reverse_list();
    // Cached geometry of everything.
    void refresh();

    QList<myComponent *> counterparts;  // schematic stand-ins the linked footprints point to
};

// Copper of which very many pairs touch without one point shared by all:
// n tracks through one point at seeded random angles, none ending there
// (crossing_tracks); n long tracks stacked one unit apart, each touching
// about two hundred beside it (stacked_tracks); n vias at seven points one
// unit apart, each one unit wider than the one before (piled_vias); n / 2
// tracks along x stacked apart and n / 2 along y, each crossing every one of
// the others, in turn in the list (mesh); the crossing tracks, every other
// one a track across the whole coordinate range apart from them, each
// touching nothing (crossing_beside_long); two stacks of n / 2 diagonal
// tracks each, every track touching the few beside it, the stacks far
// apart but their rectangles over one another, in turn in the list
// (diagonal_stacks).
enum class crowd_kind { crossing_tracks, stacked_tracks, piled_vias, mesh, crossing_beside_long, diagonal_stacks };
void crowded_copper(test_board &b, crowd_kind kind, int n, quint32 seed);

// A glyph table with "I" (one vertical stroke and a dot above it) and "?".
void install_test_font();

// The literal board computations.
void reference_connectivity();
void reference_number_groups();
QVector<ratsnest_line> reference_ratsnest();
void reference_flood_group_in_list(const QList<object_data *> &list, object_data *object);
// The literal spread of each copper object's net in turn, in list order,
// from the nets the objects of the current document hold.
void reference_propagate_each();
// The literal insulation checks with the working clearances as they stand:
// the marks of every pair of copper objects of other nets from its earlier
// object, and one object against every copper object of the list in order.
QVector<int> reference_insulation_marks(const QList<object_data *> &list);
bool reference_insulation_check_object(const QList<object_data *> &list, const object_data *object);
