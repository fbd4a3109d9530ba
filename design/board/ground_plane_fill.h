#pragma once
// The hatch of a ground plane: horizontal and vertical copper lines on the
// plane's square grid, inside its outline (each line with its round ends
// drawn in the hatch width stays within the outline), that keep the plane's spacing
// from copper of every other net and run freely over copper of the plane's
// own net. Only the hatch lines joined, through crossing lines, to copper of
// the plane's net are kept. The result goes into the plane's line list as
// pairs of segment ends, horizontal segments first.

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

struct object_data;
struct view_data;

// A plane whose scan would visit more grid points than the whole canvas
// holds at the finest grid lies outside any board: it gets no hatch.
constexpr qint64 plane_scan_point_limit = qint64(4004) * 4004;

// The net a plane of this net name belongs to: the net of the last entry
// (anything with a name and a net) with that name; 0 for a name no entry
// has and for an empty name, which would otherwise match every pin entry.
template <class Entries>
qint32 ground_plane_net(const QString &name, const Entries &entries)
{
    qint32 net = 0;
    if (name.isEmpty())
        return net;
    for (const auto &entry : entries) {
        if (entry.name == name)
            net = entry.net;
    }
    return net;
}

// Whether a plane of this net name has its net in the entries: an empty
// name belongs to net 0 and needs none.
template <class Entries>
bool ground_plane_net_found(const QString &name, const Entries &entries)
{
    if (name.isEmpty())
        return true;
    for (const auto &entry : entries) {
        if (entry.name == name)
            return true;
    }
    return false;
}

// What a fill gave a plane.
enum class plane_fill_result : quint8 {
    copper,      // a hatch
    too_large,   // a scan beyond plane_scan_point_limit, given up: no hatch
    no_room,     // no hatch line fits inside the outline clear of other nets
    not_joined,  // hatch lines fit, but none is joined to copper of its net
};

// The hatch of the plane on the current document (the board), the plane
// belonging to the given net; the plane itself is left as it is, and its
// cached rectangle must be current. The nets of the board's objects must be
// current. Uses the document's probe wire and its two nodes as the
// clearance probe. A plane whose grid, spacing or style lies outside what
// the plane dialog offers, whose outline has fewer than three points or
// whose scan is beyond plane_scan_point_limit gets an empty hatch. What
// the fill gave goes to result, when it is given: for the last the fill
// gave up; the others count as no room.
QVector<QPoint> ground_plane_hatch(const object_data *plane, qint32 plane_net, plane_fill_result *result = nullptr);
// Recomputes the plane's cached geometry and puts its hatch in its line
// list; answers what the fill gave.
plane_fill_result ground_plane_fill(object_data *plane, qint32 plane_net);

// The plane as messages name it: its net and its layer.
QString ground_plane_label(const object_data *plane);
// Why a plane that the fill gave no copper has none, in the report's words
// ("%1 ...: it has no hatch.", the plane's label for %1); net_found tells
// whether the netlist has the plane's net (ground_plane_net_found). Empty
// for a plane with copper.
QString ground_plane_no_copper_text(const object_data *plane, plane_fill_result result, bool net_found);

// The hatches the netlist update would give the planes (of the current
// document, the board) for the board as it stands, one per plane in order,
// without changing any document: the planes' nets come from the netlist of
// the sheets, the board's nets are recomputed for the fill, and the nets
// this changes (the board's nodes and objects, the sheets' nodes) are put
// back afterwards. False, with no hatch, when the pads' nets are not the
// ones that netlist gives them: the board's nets are then not the nets the
// planes' names stand for, until the netlist is updated. Why each plane
// that gets no copper has none goes to no_copper, when it is given, in
// order, as the netlist update's report words it
// (ground_plane_no_copper_text).
bool ground_plane_hatches_as_it_stands(const QList<view_data *> &sheets, const QList<object_data *> &planes,
                                       QVector<QVector<QPoint>> &hatches, QStringList *no_copper = nullptr);
