// The dense board, planned first and then drawn through project_builder.
//
// Plan. The footprints stand turned a quarter in rows, so that every pad
// lies on the row's upper or lower side; pads stand on columns 50 thou
// apart, each row on every other column, odd rows on the odd ones. Between
// two rows (and above the first and below the last) runs a channel of
// horizontal lanes 25 thou apart on the bottom copper; lane 0 of every
// channel is ground. The pads of a channel's two sides never share a column,
// so a column of a channel holds at most one vertical track. Nets are drawn
// channel by channel in column order from a few open nets at a time, so they
// stay local; a pad often takes the net of the pad before it on its side.
//
// Copper. Each pad has a stub on the top copper out to the row's edge line;
// consecutive pads of one net on a side (a run) are joined along the edge
// line with 45-degree corners. Each run of a net that has more than one run
// drops from its middle pad straight across the channel, on the top copper,
// to a via on its lane; the lane joins the net's vias on the bottom copper.
// The lanes of a channel are given by the left-edge rule, so no two nets
// share a lane where they overlap. The ground lanes end in a spine on each
// side of the board. Every clearance below is derived from the pitches and
// widths above and holds with a margin at 0.2 mm.

#include "tools/library_maker/dense_board.h"

#include <QMap>
#include <QPair>
#include <QRandomGenerator>
#include <QVector>
#include <algorithm>
#include <cmath>

#include "design/records/design_types.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "tools/library_maker/part_drawing.h"
#include "tools/library_maker/part_template.h"
#include "tools/library_maker/project_builder.h"

namespace {

constexpr qint32 column_pitch = 5000;  // 50 thou
constexpr qint32 lane_pitch = 2500;
constexpr qint32 signal_width = 800;  // 8 thou, 0.2 mm
constexpr qint32 ground_width = 1000;
constexpr qint32 via_width = 2000;
constexpr qint32 via_drill = 1000;
constexpr qint32 edge_gap = 2000;  // from a row's farthest pad copper to its edge lines
constexpr qint32 chamfer = 1250;
constexpr qint32 spine_offset = 15000;  // from the outer columns to the ground spines
constexpr qint32 board_margin = 15000;  // from the spines and the outer lanes to the outline
constexpr qint32 title_margin = 40000;  // above the first channel, for the silk title
constexpr qint32 plane_inset = 2500;
constexpr qint32 plane_grid = 2500;

// Full scale: about 2000 footprints in rows of about 150 places.
constexpr int full_footprints = 2000;
constexpr int full_row_slots = 150;
constexpr int max_open_nets = 5;
constexpr int ground_percent = 8;
constexpr int run_percent = 55;
constexpr int min_net = 3;
constexpr int max_net = 20;

enum pool { pool_chip, pool_through, pool_dip };

struct part_kind {
    const char *symbol;
    const char *footprint;
    const char *prefix;
    QVector<const char *> values;
    pool from;
};

const QVector<part_kind> &part_kinds()
{
    static const QVector<part_kind> kinds = {
        {"Passive/resistor.ssf", "SMD/chip_0603.pff", "R", {"100", "1k", "4k7", "10k", "47k"}, pool_chip},
        {"Passive/capacitor.ssf", "SMD/chip_0603.pff", "C", {"10n", "100n"}, pool_chip},
        {"Passive/resistor.ssf", "SMD/chip_0805.pff", "R", {"220", "2k2", "10k", "100k"}, pool_chip},
        {"Passive/capacitor.ssf", "SMD/chip_0805.pff", "C", {"100n", "1u"}, pool_chip},
        {"Passive/resistor.ssf", "THT/axial_7.62.pff", "R", {"330", "1k", "10k"}, pool_through},
        {"Passive/capacitor.ssf", "THT/disc_2.54.pff", "C", {"10n", "100n"}, pool_through},
        {"Semiconductor/diode.ssf", "THT/do35.pff", "D", {"1N4148"}, pool_through},
        {"IC/shift_register_595.ssf", "THT/dip16.pff", "U", {"74HC595N"}, pool_dip},
    };
    return kinds;
}

// A pad of a footprint turned a quarter, from its anchor.
struct pad_shape {
    qint32 number;
    int column;    // columns right of the anchor
    qint32 dy;     // below the anchor; negative on the upper side
    qint32 reach;  // from the anchor's row line to the pad copper's far edge
};

struct kind_shape {
    QVector<pad_shape> pads;
    int slot_count = 1;  // places of two columns the footprint takes in its row
};

struct part_plan {
    int kind;
    int row = 0;
    int anchor = 0;  // column
    QString ident;
    QString value;
    int sheet = 0;
    QPoint sheet_at;
    QVector<int> pads;  // pad plans, in the footprint's pad order
};

struct pad_plan {
    int part;
    qint32 number;
    int column;
    int row_side;  // 0 the row's upper side, 1 its lower side
    qint32 dy;
    int net = -1;
};

struct net_plan {
    int target = 0;
    int size = 0;
    QString name;
};

// Consecutive pads of one net on one side of a channel.
struct run_plan {
    int net;
    QVector<int> pads;  // in column order
    int drop() const { return pads.at(pads.size() / 2); }
};

struct channel_plan {
    QVector<int> sides[2];  // pads of the upper and the lower side, by column
    QVector<run_plan> runs;
    QMap<int, int> lane_of;  // net -> lane (ground: 0)
    int lanes = 1;
    qint32 top = 0;  // y of the upper edge line
    qint32 lane_y(int lane) const { return top + lane_pitch * (lane + 1); }
    qint32 bottom() const { return top + lane_pitch * (lanes + 1); }
};

struct row_plan {
    QVector<int> parts;
    qint32 half = 0;  // from the row line to either edge line
    qint32 centre = 0;
};

class dense_plan {
public:
    dense_plan(project_builder &b, quint32 seed, double scale, dense_ground ground, QString *error)
        : builder(b), rng(seed), seed(seed), scale(scale), ground(ground), error(error)
    {
    }
    bool make();
    void draw(const QString &path, dense_board_figures &figures);

private:
    project_builder &builder;
    QRandomGenerator rng;
    quint32 seed;
    double scale;
    dense_ground ground;
    QString *error;
    QVector<kind_shape> shapes;
    QVector<part_plan> parts;
    QVector<pad_plan> pads;
    QVector<net_plan> nets;  // 0 is ground
    QVector<row_plan> rows;
    QVector<channel_plan> channels;
    int max_column = 0;
    int sheet_count = 0;
    dense_board_figures counted;

    int pick(int n) { return int(rng.bounded(quint32(n))); }
    bool chance(int percent) { return pick(100) < percent; }
    bool read_shapes();
    void fill_rows();
    void assign_nets(int channel);
    void route(int channel);
    void place_rows();
    void lay_out_sheets();
    qint32 x_of(int column) const { return qint32(column - max_column / 2) * column_pitch; }
    int other_pad(int pad) const;

    void draw_part(const part_plan &p);
    void draw_channel(const channel_plan &c, QVector<node_data *> &ground_vias);
    void track(node_data *a, const QVector<QPoint> &corners, node_data *b, quint8 layer, qint32 width);
    node_data *via(QPoint at);
    qint32 edge_y(const pad_plan &p) const;
    qint32 neck_y(const pad_plan &p) const;
};

bool dense_plan::read_shapes()
{
    for (const part_kind &k : part_kinds()) {
        if (!builder.library_part(QStringLiteral("SDT/") + QLatin1String(k.symbol)))
            return false;
        const part_template *t = builder.library_part(QStringLiteral("PCB/") + QLatin1String(k.footprint));
        if (!t)
            return false;
        kind_shape shape;
        int lowest = 0, highest = 0;
        for (size_t i = 0; i < t->objects.size(); ++i) {
            const object_data &o = t->objects[i];
            const int node = t->node1.at(int(i));
            if (o.kind != kind_pad || node < 0)
                continue;
            // Turned a quarter as place_part turns it: (x, y) -> (-y, x),
            // width and height exchanged.
            const QPoint p = t->nodes.at(node);
            const qint32 dx = -p.y();
            if (dx % column_pitch != 0 || p.x() == 0) {
                *error = QStringLiteral("the pads of %1 are off the dense board's grid").arg(k.footprint);
                return false;
            }
            const int column = dx / column_pitch;
            lowest = std::min(lowest, column);
            highest = std::max(highest, column);
            shape.pads.append({o.number, column, p.x(), std::abs(p.x()) + o.width / 2});
        }
        // A row gives a footprint two columns per place.
        shape.slot_count = (highest - lowest) / 2 + 1;
        shapes.append(shape);
    }
    return true;
}

int dense_plan::other_pad(int pad) const
{
    const part_plan &p = parts.at(pads.at(pad).part);
    if (p.pads.size() != 2)
        return -1;
    return p.pads.at(0) == pad ? p.pads.at(1) : p.pads.at(0);
}

void dense_plan::fill_rows()
{
    const int total = std::max(12, int(std::lround(full_footprints * scale)));
    const int dips = std::max(1, int(std::lround(total * 0.0715)));
    const int chips = int(std::lround(total * 0.6));
    const int through = total - dips - chips;
    QVector<int> kinds_by_pool[3];
    for (int i = 0; i < part_kinds().size(); ++i)
        kinds_by_pool[part_kinds().at(i).from].append(i);
    QVector<int> chip_list, through_list;
    for (int i = 0; i < chips; ++i)
        chip_list.append(kinds_by_pool[pool_chip].at(pick(kinds_by_pool[pool_chip].size())));
    for (int i = 0; i < through; ++i)
        through_list.append(kinds_by_pool[pool_through].at(pick(kinds_by_pool[pool_through].size())));
    for (int i = 0; i < dips; ++i)
        through_list.append(kinds_by_pool[pool_dip].first());
    for (int i = through_list.size() - 1; i > 0; --i)
        std::swap(through_list[i], through_list[pick(i + 1)]);

    const int width = std::max(24, int(std::lround(full_row_slots * std::sqrt(scale))));
    int chip_next = 0, through_next = 0;
    QMap<QString, int> ident_count;
    while (chip_next < chip_list.size() || through_next < through_list.size()) {
        // The pool with the larger share left fills the next row.
        const double chip_left = chip_list.isEmpty() ? 0 : double(chip_list.size() - chip_next) / chip_list.size();
        const double through_left =
            through_list.isEmpty() ? 0 : double(through_list.size() - through_next) / through_list.size();
        const bool chip_row = chip_left > through_left;
        const QVector<int> &list = chip_row ? chip_list : through_list;
        int &next = chip_row ? chip_next : through_next;
        row_plan row;
        const int r = rows.size();
        int slot = 0;
        int free_from = 0;  // the first place after the last footprint
        while (next < list.size()) {
            const int kind = list.at(next);
            const kind_shape &shape = shapes.at(kind);
            const bool wide = shape.slot_count > 1;
            if (wide)
                slot = std::max(slot, free_from + 1);
            if (slot + shape.slot_count > width)
                break;
            part_plan p;
            p.kind = kind;
            p.row = r;
            int lowest = 0;
            for (const pad_shape &s : shape.pads)
                lowest = std::min(lowest, s.column);
            p.anchor = 2 * slot + r % 2 - lowest;
            const part_kind &k = part_kinds().at(kind);
            const QString prefix = QLatin1String(k.prefix);
            p.ident = prefix + QString::number(++ident_count[prefix]);
            p.value = QLatin1String(k.values.at(pick(k.values.size())));
            for (const pad_shape &s : shape.pads) {
                p.pads.append(pads.size());
                pads.append({parts.size(), s.number, p.anchor + s.column, s.dy < 0 ? 0 : 1, s.dy});
                max_column = std::max(max_column, p.anchor + s.column);
                row.half = std::max(row.half, s.reach);
            }
            row.parts.append(parts.size());
            parts.append(p);
            ++next;
            free_from = slot + shape.slot_count;
            const int g = pick(10);
            if (wide)
                slot = free_from + 1 + pick(2);
            else if (k.from == pool_chip)
                slot = free_from + (g < 6 ? 0 : g < 9 ? 1 : 2);
            else
                slot = free_from + (g < 4 ? 0 : g < 9 ? 1 : 2);
        }
        // Edge lines on the 250 grid, clear of the farthest pad copper.
        row.half = (row.half + edge_gap + 249) / 250 * 250;
        rows.append(row);
    }
    max_column += max_column % 2;  // the board centred on a column
}

void dense_plan::assign_nets(int index)
{
    channel_plan &c = channels[index];
    QVector<int> order = c.sides[0] + c.sides[1];
    std::sort(order.begin(), order.end(), [this](int a, int b) { return pads.at(a).column < pads.at(b).column; });
    QVector<int> open;
    int last[2] = {-1, -1};
    QVector<int> made;  // the nets opened in this channel
    for (int i : qAsConst(order)) {
        pad_plan &p = pads[i];
        const int side = c.sides[0].contains(i) ? 0 : 1;
        const part_plan &part = parts.at(p.part);
        const bool ground_pin = part_kinds().at(part.kind).from == pool_dip && p.number == 8;
        const int other = other_pad(i);
        const bool ground_both = other >= 0 && pads.at(other).net == 0;
        int net;
        if (ground_pin || (!ground_both && chance(ground_percent))) {
            net = 0;
        } else if (last[side] > 0 && open.contains(last[side]) && chance(run_percent)) {
            net = last[side];
        } else if (open.isEmpty() || (open.size() < max_open_nets && chance(40))) {
            net = nets.size();
            nets.append({min_net + pick(max_net - min_net + 1), 0, QString()});
            open.append(net);
            made.append(net);
        } else {
            net = open.at(pick(open.size()));
        }
        p.net = net;
        ++nets[net].size;
        if (net > 0 && nets.at(net).size >= nets.at(net).target)
            open.removeAll(net);
        last[side] = net;
    }
    // A net left with fewer than three pads joins the latest net of the
    // channel that has room, else the ground.
    for (int net : qAsConst(made)) {
        const int size = nets.at(net).size;
        if (size == 0 || size >= min_net)
            continue;
        int into = 0;
        for (int k = made.size() - 1; k >= 0; --k) {
            const int n = made.at(k);
            if (n != net && nets.at(n).size >= min_net && nets.at(n).size + size <= max_net) {
                into = n;
                break;
            }
        }
        for (int i : qAsConst(order)) {
            if (pads.at(i).net == net)
                pads[i].net = into;
        }
        nets[into].size += size;
        nets[net].size = 0;
    }
}

void dense_plan::route(int index)
{
    channel_plan &c = channels[index];
    for (const QVector<int> &side : c.sides) {
        for (int k = 0; k < side.size(); ++k) {
            const int i = side.at(k);
            if (k > 0 && pads.at(side.at(k - 1)).net == pads.at(i).net)
                c.runs.last().pads.append(i);
            else
                c.runs.append(run_plan{pads.at(i).net, QVector<int>{i}});
        }
    }
    // Each net with more than one run, and the ground, needs a lane; the
    // others are whole along their edge line.
    QMap<int, QPair<int, int>> span;  // net -> first and last drop column
    QMap<int, int> run_count;
    for (const run_plan &r : qAsConst(c.runs)) {
        const int column = pads.at(r.drop()).column;
        ++run_count[r.net];
        auto it = span.find(r.net);
        if (it == span.end())
            span.insert(r.net, {column, column});
        else
            *it = {std::min(it->first, column), std::max(it->second, column)};
    }
    QVector<int> lane_nets;
    for (auto it = span.cbegin(); it != span.cend(); ++it) {
        if (it.key() != 0 && run_count.value(it.key()) > 1)
            lane_nets.append(it.key());
    }
    std::sort(lane_nets.begin(), lane_nets.end(), [&span](int a, int b) {
        return span.value(a).first != span.value(b).first ? span.value(a).first < span.value(b).first : a < b;
    });
    QVector<int> lane_end;  // the last column taken on lanes 1, 2, ...
    c.lane_of.insert(0, 0);
    for (int net : qAsConst(lane_nets)) {
        const QPair<int, int> s = span.value(net);
        int lane = 0;
        while (lane < lane_end.size() && lane_end.at(lane) >= s.first)
            ++lane;
        if (lane == lane_end.size())
            lane_end.append(s.second);
        else
            lane_end[lane] = s.second;
        c.lane_of.insert(net, lane + 1);
    }
    c.lanes = 1 + lane_end.size();
}

void dense_plan::place_rows()
{
    qint32 y = 0;
    for (int i = 0; i < channels.size(); ++i) {
        channels[i].top = y;
        y = channels.at(i).bottom();
        if (i < rows.size()) {
            rows[i].centre = y + rows.at(i).half;
            y = rows.at(i).centre + rows.at(i).half;
        }
    }
    // The board centred on the origin, on the 250 grid.
    const qint32 shift = (y / 2) / 250 * 250;
    for (channel_plan &c : channels)
        c.top -= shift;
    for (row_plan &r : rows)
        r.centre -= shift;
}

void dense_plan::lay_out_sheets()
{
    // A3 sheets (their page centred on the origin), filled line by line in
    // board order inside the frame; the band at the bottom stays free for
    // the title block.
    // Corners on the 0.1 inch grid, so that every pin lands on it.
    const qint32 left = -760000, right = 760000, top = -520000, bottom = 300000;
    qint32 x = left, y = top, line = 0;
    int sheet = 0;
    for (part_plan &p : parts) {
        const bool wide = shapes.at(p.kind).slot_count > 1;
        const qint32 w = wide ? 250000 : 150000;
        const qint32 h = wide ? 200000 : 40000;
        if (x + w > right) {
            x = left;
            y += line;
            line = 0;
        }
        if (y + std::max(line, h) > bottom) {
            ++sheet;
            x = left;
            y = top;
            line = 0;
        }
        p.sheet = sheet;
        p.sheet_at = wide ? QPoint(x + 120000, y + 100000) : QPoint(x + 70000, y + 20000);
        x += w;
        line = std::max(line, h);
    }
    sheet_count = sheet + 1;
}

bool dense_plan::make()
{
    if (!read_shapes())
        return false;
    nets.append({0, 0, QStringLiteral("GND")});
    fill_rows();
    channels.resize(rows.size() + 1);
    for (int i = 0; i < pads.size(); ++i) {
        const pad_plan &p = pads.at(i);
        const int row = parts.at(p.part).row;
        // A row's upper pads face the channel above it, its lower pads the
        // one below.
        channels[row + p.row_side].sides[p.row_side == 0 ? 1 : 0].append(i);
    }
    for (channel_plan &c : channels) {
        for (QVector<int> &side : c.sides)
            std::sort(side.begin(), side.end(), [this](int a, int b) { return pads.at(a).column < pads.at(b).column; });
    }
    for (int i = 0; i < channels.size(); ++i)
        assign_nets(i);
    int named = 0;
    for (int i = 1; i < nets.size(); ++i) {
        if (nets.at(i).size > 0)
            nets[i].name = QStringLiteral("N%1").arg(++named);
    }
    for (int i = 0; i < channels.size(); ++i)
        route(i);
    place_rows();
    lay_out_sheets();
    return true;
}

qint32 dense_plan::edge_y(const pad_plan &p) const
{
    const row_plan &r = rows.at(parts.at(p.part).row);
    return p.row_side == 0 ? r.centre - r.half : r.centre + r.half;
}

qint32 dense_plan::neck_y(const pad_plan &p) const
{
    return p.row_side == 0 ? edge_y(p) + chamfer : edge_y(p) - chamfer;
}

void dense_plan::track(node_data *a, const QVector<QPoint> &corners, node_data *b, quint8 layer, qint32 width)
{
    builder.track(a, corners, b, layer, width);
    counted.tracks += corners.size() + 1;
}

node_data *dense_plan::via(QPoint at)
{
    ++counted.vias;
    return builder.via(at, via_width, via_drill);
}

void dense_plan::draw_part(const part_plan &p)
{
    const part_kind &k = part_kinds().at(p.kind);
    const row_plan &row = rows.at(p.row);
    builder.select_sheet(p.sheet);
    builder.component(QLatin1String(k.symbol), p.ident, p.value, QLatin1String(k.footprint), placement{p.sheet_at},
                      placement{QPoint(x_of(p.anchor), row.centre), true});
    // Each pin: a short wire out to a port of its net, or to a ground.
    for (int i : p.pads) {
        const pad_plan &pad = pads.at(i);
        node_data *pin = builder.pin(p.ident, pad.number);
        if (!pin)
            continue;
        const QPoint d = pin->point - p.sheet_at;
        QPoint out(0, 0);
        quint8 position = pos_left;
        if (std::abs(d.x()) >= std::abs(d.y())) {
            out = QPoint(d.x() < 0 ? -10000 : 10000, 0);
            position = d.x() < 0 ? pos_left : pos_right;
        } else {
            out = QPoint(0, d.y() < 0 ? -10000 : 10000);
            position = d.y() < 0 ? pos_top : pos_bottom;
        }
        const QPoint at = pin->point + out;
        node_data *end = pad.net == 0 ? builder.power(at, nets.at(0).name, false)
                                      : builder.port(at, nets.at(pad.net).name, position);
        builder.wire(pin, {}, end);
    }
    counted.pads += p.pads.size();
}

void dense_plan::draw_channel(const channel_plan &c, QVector<node_data *> &ground_vias)
{
    const quint8 top = layer_copper_top, bottom = layer_copper_bottom;
    QMap<int, QVector<QPair<int, node_data *>>> lane_vias;  // net -> (column, via) of its runs
    for (const run_plan &r : c.runs) {
        // Stubs and the joins along the edge line.
        QVector<node_data *> necks;
        const bool lane = c.lane_of.contains(r.net);
        for (int i : r.pads) {
            const pad_plan &p = pads.at(i);
            if (r.pads.size() == 1) {
                necks.append(nullptr);
                continue;
            }
            builder.use_board();
            node_data *neck = builder.junction(QPoint(x_of(p.column), neck_y(p)));
            track(builder.pad(parts.at(p.part).ident, p.number), {}, neck, top, signal_width);
            necks.append(neck);
        }
        for (int k = 0; k + 1 < r.pads.size(); ++k) {
            const pad_plan &a = pads.at(r.pads.at(k));
            const pad_plan &b = pads.at(r.pads.at(k + 1));
            const qint32 e = edge_y(a);
            track(necks.at(k), {QPoint(x_of(a.column) + chamfer, e), QPoint(x_of(b.column) - chamfer, e)},
                  necks.at(k + 1), top, r.net == 0 ? ground_width : signal_width);
        }
        if (!lane || (r.net == 0 && ground == dense_ground::by_planes))
            continue;
        // The drop from the middle pad to the via on the net's lane.
        const int m = r.pads.size() / 2;
        const pad_plan &d = pads.at(r.pads.at(m));
        node_data *v = via(QPoint(x_of(d.column), c.lane_y(c.lane_of.value(r.net))));
        node_data *from = necks.at(m) ? necks.at(m) : builder.pad(parts.at(d.part).ident, d.number);
        track(from, {}, v, top, r.net == 0 ? ground_width : signal_width);
        lane_vias[r.net].append({d.column, v});
    }
    // The lanes, left to right; the ground lane from spine to spine.
    if (ground == dense_ground::routed) {
        node_data *left = via(QPoint(x_of(0) - spine_offset, c.lane_y(0)));
        node_data *right = via(QPoint(x_of(max_column) + spine_offset, c.lane_y(0)));
        lane_vias[0].prepend({-1, left});
        lane_vias[0].append({max_column + 1, right});
        ground_vias.append(left);
        ground_vias.append(right);
    }
    for (auto it = lane_vias.begin(); it != lane_vias.end(); ++it) {
        QVector<QPair<int, node_data *>> &list = it.value();
        std::stable_sort(
            list.begin(), list.end(),
            [](const QPair<int, node_data *> &a, const QPair<int, node_data *> &b) { return a.first < b.first; });
        for (int k = 0; k + 1 < list.size(); ++k)
            track(list.at(k).second, {}, list.at(k + 1).second, bottom, it.key() == 0 ? ground_width : signal_width);
    }
    counted.lanes += c.lanes;
}

void dense_plan::draw(const QString &path, dense_board_figures &figures)
{
    builder.set_organization(QStringLiteral("Ardvin benchmarks"));
    const QString title = ground == dense_ground::routed
                              ? QStringLiteral("Dense board, seed %1").arg(seed)
                              : QStringLiteral("Dense board, seed %1, ground by planes").arg(seed);
    for (int i = 0; i < sheet_count; ++i) {
        builder.begin_sheet(QStringLiteral("Schematic %1").arg(i + 1), title, QString::number(i + 1));
        builder.set_page(mm(420), mm(297));
    }
    const qint32 left = x_of(0) - spine_offset - board_margin;
    const qint32 right = x_of(max_column) + spine_offset + board_margin;
    const qint32 top = channels.first().top - title_margin;
    const qint32 bottom = channels.last().bottom() + board_margin;
    builder.begin_board(QStringLiteral("Board 1"), QPoint(left, bottom));
    for (const part_plan &p : qAsConst(parts))
        draw_part(p);
    QVector<node_data *> ground_vias;  // left and right of each channel
    for (const channel_plan &c : qAsConst(channels))
        draw_channel(c, ground_vias);
    for (int i = 0; i + 2 < ground_vias.size(); ++i)
        track(ground_vias.at(i), {}, ground_vias.at(i + 2), layer_copper_top, ground_width);
    builder.silk_text(QPoint(x_of(0), top + title_margin / 2), title, 20);
    builder.outline(QPoint(left, top), QPoint(right, bottom));
    // Two planes on each side, left and right of the middle.
    const qint32 middle = (left + right) / 2;
    const qint32 t = top + plane_inset, b = bottom - plane_inset;
    for (const quint8 layer : {layer_copper_top, layer_copper_bottom}) {
        for (const QPair<qint32, qint32> &x : {qMakePair(left + plane_inset, middle - plane_inset),
                                               qMakePair(middle + plane_inset, right - plane_inset)})
            builder.plane({QPoint(x.first, t), QPoint(x.second, t), QPoint(x.second, b), QPoint(x.first, b)}, layer,
                          nets.at(0).name, dense_board_clearance, plane_grid, plane_medium);
    }
    builder.finish_board();

    counted.footprints = parts.size();
    counted.sheets = sheet_count;
    counted.planes = 4;
    counted.channels = channels.size();
    for (const net_plan &n : qAsConst(nets))
        counted.nets += n.size > 0;
    for (const pad_plan &p : qAsConst(pads))
        counted.ground_pads += p.net == 0;
    counted.width_mm = (right - left) * 25.4 / 100000;
    counted.height_mm = (bottom - top) * 25.4 / 100000;
    builder.add_info(
        QStringLiteral("Info 1"),
        QStringLiteral("<h2>%1</h2>"
                       "<p>A generated board for measuring the program on a design shaped like a real dense one: "
                       "%2 footprints in rows (chip resistors and capacitors, through-hole resistors, capacitors "
                       "and diodes, 74HC595 shift registers in DIP-16), %3 pads, %4 tracks, %5 vias and %6 nets, "
                       "the ground net (%7 pads) among them.</p>"
                       "<p>Each pad has a short stub to its row's edge; the nets run along lanes on the bottom "
                       "copper between the rows and reach them through vias. %11 Four hatched ground planes, "
                       "two on each copper side, fill the rest.</p>"
                       "<p>The board is %8 mm &times; %9 mm. It is laid out for a clearance of 0.2 mm: set it in "
                       "the clearance dialog before the check. The %10 sheets hold the same components, their "
                       "pins wired to ports of their nets, so that Update Netlist keeps the board as it is.</p>")
            .arg(title)
            .arg(counted.footprints)
            .arg(counted.pads)
            .arg(counted.tracks)
            .arg(counted.vias)
            .arg(counted.nets)
            .arg(counted.ground_pads)
            .arg(counted.width_mm, 0, 'f', 1)
            .arg(counted.height_mm, 0, 'f', 1)
            .arg(sheet_count)
            .arg(ground == dense_ground::routed
                     ? QStringLiteral("Every channel has a ground lane, joined by a spine on each side.")
                     : QStringLiteral("The ground pads are joined along their rows' edges only; the ground planes "
                                      "join the rest, and the ratsnest shows what they join.")));
    builder.save(path);
    figures = counted;
}

}  // namespace

bool write_dense_board(const QString &library_dir, quint32 seed, double scale, const QString &path, QString *error,
                       dense_board_figures *figures, dense_ground ground)
{
    if (!(scale >= 0.01 && scale <= 20.0)) {
        *error = QStringLiteral("the scale must lie between 0.01 and 20");
        return false;
    }
    project_builder builder(library_dir, error);
    if (!error->isEmpty())
        return false;
    dense_plan plan(builder, seed, scale, ground, error);
    if (!plan.make())
        return false;
    dense_board_figures drawn;
    plan.draw(path, drawn);
    if (!error->isEmpty())
        return false;
    if (figures)
        *figures = drawn;
    return true;
}
