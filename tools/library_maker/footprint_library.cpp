// Every footprint is drawn about its centre (pin 1 of a header at the
// origin) with y growing downward, seen from the top; pin 1 is the square
// pad of polarised and multi-pin parts.

#include "tools/library_maker/footprint_library.h"

#include <QtMath>
#include <cmath>

#include "design/records/design_types.h"
#include "design/records/object_data.h"
#include "tools/library_maker/part_drawing.h"

using namespace drawing;

namespace {

constexpr double silk = 600;  // 0.15 mm
// The least room between a silk stroke's edge and a pad, whose copper is
// also its opening in the mask: the fab clips silk closer than that.
constexpr double silk_room = 0.25;

// Half the silk pen, in millimetres.
constexpr double silk_mm_half()
{
    return silk / 2 / 3937.007874;
}

QPoint at_mm(double x, double y)
{
    return QPoint(mm(x), mm(y));
}

object_data *silk_line(std::initializer_list<QPointF> points)
{
    QVector<QPoint> p;
    for (const QPointF &q : points)
        p.append(at_mm(q.x(), q.y()));
    return polyline(layer_silk_top, p, silk);
}

void silk_box(double left, double top, double right, double bottom)
{
    rectangle(layer_silk_top, at_mm(left, top), mm(right - left), mm(bottom - top), silk);
}

void silk_circle(double x, double y, double diameter)
{
    ellipse(layer_silk_top, at_mm(x, y), mm(diameter), mm(diameter), silk);
}

// Ident above the outline, value below it. A text stands on its anchor and
// rises about 2 mm above it, so the value's anchor lies that much further
// down, leaving 0.5 mm between the outline and the value's top.
void labels(double top, double bottom)
{
    object_data *ident = label(kind_ident, layer_silk_top, at_mm(0, top - 1.0), pos_right, 8);
    ident->point1.rx() -= mm(1.5);
    object_data *value = label(kind_value, layer_silk_top, at_mm(0, bottom + 2.5), pos_right, 8);
    value->point1.rx() -= mm(1.5);
}

void through_pad(double x, double y, int number, bool square, const footprint_entry &e)
{
    const quint8 shape = square ? pad_rectangle : pad_round;
    pad(at_mm(x, y), number, shape, mm(e.pad_width), mm(e.pad_height > 0 ? e.pad_height : e.pad_width), mm(e.drill));
}

void smd_pad(double x, double y, int number, double width, double height)
{
    pad(at_mm(x, y), number, pad_rectangle, mm(width), mm(height), 0);
}

// Two-terminal chip: pads at +-pitch/2, outline around the pads.
void draw_chip(const footprint_entry &e)
{
    smd_pad(-e.pitch / 2, 0, 1, e.pad_width, e.pad_height);
    smd_pad(e.pitch / 2, 0, 2, e.pad_width, e.pad_height);
    const double x = (e.pitch + e.pad_width) / 2 + 0.25;
    const double y = qMax(e.pad_height, e.body_width) / 2 + 0.25;
    silk_box(-x, -y, x, y);
    labels(-y, y);
}

// Gull-wing small outline: pins down the left side, then up the right.
void draw_soic(const footprint_entry &e)
{
    const int per_side = e.pins / 2;
    const double first = -(per_side - 1) * e.pitch / 2;
    const double column = e.row_spacing / 2;
    for (int i = 0; i < per_side; ++i) {
        smd_pad(-column, first + i * e.pitch, i + 1, e.pad_width, e.pad_height);
        smd_pad(column, -first - i * e.pitch, per_side + i + 1, e.pad_width, e.pad_height);
    }
    // The body's edges, or as far out as the pads' inner ends leave room.
    const double x = qMin(e.body_width / 2, column - e.pad_width / 2 - silk_room - silk_mm_half());
    const double y = e.body_length / 2;
    silk_line({{-x, -y}, {x, -y}});
    silk_line({{-x, y}, {x, y}});
    silk_line({{-x, -y + 0.8}, {-x + 0.8, -y}});
    silk_circle(-column - e.pad_width / 2 - 0.6, first, 0.5);
    labels(-y, y);
}

void draw_sot23(const footprint_entry &e)
{
    smd_pad(-0.95, 1.1, 1, e.pad_width, e.pad_height);
    smd_pad(0.95, 1.1, 2, e.pad_width, e.pad_height);
    smd_pad(0, -1.1, 3, e.pad_width, e.pad_height);
    silk_line({{-1.5, -0.3}, {-1.5, 0.7}});
    silk_line({{1.5, -0.3}, {1.5, 0.7}});
    silk_line({{-1.5, -0.7}, {-0.6, -0.7}});
    silk_line({{0.6, -0.7}, {1.5, -0.7}});
    labels(-1.8, 1.8);
}

// Dual in-line: pin 1 top left, rows 7.62 mm apart.
void draw_dip(const footprint_entry &e)
{
    const int per_side = e.pins / 2;
    const double first = -(per_side - 1) * e.pitch / 2;
    const double column = e.row_spacing / 2;
    for (int i = 0; i < per_side; ++i) {
        through_pad(-column, first + i * e.pitch, i + 1, i == 0, e);
        through_pad(column, -first - i * e.pitch, per_side + i + 1, false, e);
    }
    // Between the pad rows, clear of the pads' inner edges.
    const double x = qMin(e.body_width / 2, column - e.pad_width / 2 - silk_room - silk_mm_half());
    const double y = -first + e.pitch / 2;
    QVector<QPoint> outline = {at_mm(0.9, -y), at_mm(x, -y), at_mm(x, y), at_mm(-x, y), at_mm(-x, -y), at_mm(-0.9, -y)};
    polyline(layer_silk_top, outline, silk);
    polyline(layer_silk_top, arc(at_mm(0, -y), mm(0.9), 180, 0), silk);
    labels(-y, y);
}

// Axial lead: body centred between the pads, leads drawn to them.
void draw_axial(const footprint_entry &e, bool band)
{
    through_pad(-e.pitch / 2, 0, 1, band, e);
    through_pad(e.pitch / 2, 0, 2, false, e);
    const double x = e.body_length / 2;
    const double y = e.body_width / 2;
    silk_box(-x, -y, x, y);
    const double lead = e.pitch / 2 - e.pad_width / 2 - 0.3;
    if (lead > x) {
        silk_line({{-lead, 0}, {-x, 0}});
        silk_line({{x, 0}, {lead, 0}});
    }
    if (band) {
        silk_line({{-x + 0.5, -y}, {-x + 0.5, y}});
        silk_line({{-x + 0.8, -y}, {-x + 0.8, y}});
    }
    labels(-qMax(y, e.pad_width / 2), qMax(y, e.pad_width / 2));
}

void draw_resistor_axial(const footprint_entry &e)
{
    draw_axial(e, false);
}

void draw_diode_axial(const footprint_entry &e)
{
    draw_axial(e, true);
}

// Radial electrolytic: pin 1 (+) square, the can's outline and a plus sign.
void draw_radial(const footprint_entry &e)
{
    through_pad(-e.pitch / 2, 0, 1, true, e);
    through_pad(e.pitch / 2, 0, 2, false, e);
    const double r = e.body_length / 2 + 0.15;
    silk_circle(0, 0, 2 * r);
    const double px = -r * 0.6, py = -r * 0.6;
    silk_line({{px - 0.5, py}, {px + 0.5, py}});
    silk_line({{px, py - 0.5}, {px, py + 0.5}});
    labels(-r, r);
}

void draw_disc(const footprint_entry &e)
{
    through_pad(-e.pitch / 2, 0, 1, false, e);
    through_pad(e.pitch / 2, 0, 2, false, e);
    // The body, or room around the pads where they reach farther.
    const double x = qMax(e.body_length / 2, e.pitch / 2 + e.pad_width / 2 + silk_room + silk_mm_half());
    const double y = e.body_width / 2;
    silk_box(-x, -y, x, y);
    labels(-y, y);
}

// TO-92 with its leads formed to 2.54 mm, pins 1 to 3 from the left: the
// round back above the pads, the flat front below them.
void draw_to92(const footprint_entry &e)
{
    for (int i = 0; i < 3; ++i)
        through_pad((i - 1) * e.pitch, 0, i + 1, i == 0, e);
    const double r = e.body_length / 2 + 0.1;
    polyline(layer_silk_top, arc(QPoint(0, 0), mm(r), 205, 335), silk);
    silk_line({{-1.5, 1.6}, {1.5, 1.6}});
    labels(-r, 1.6);
}

// TO-220 standing: the tab at the back (top), pins 1 to 3 from the left.
void draw_to220(const footprint_entry &e)
{
    for (int i = 0; i < 3; ++i)
        through_pad((i - 1) * e.pitch, 0, i + 1, i == 0, e);
    const double x = e.body_length / 2;
    silk_box(-x, -3.2, x, 1.6);
    silk_line({{-x, -2.0}, {x, -2.0}});
    labels(-3.2, 1.6);
}

// Round LED: cathode (pin 1) square, on the side of the flat.
void draw_led(const footprint_entry &e)
{
    through_pad(-e.pitch / 2, 0, 1, true, e);
    through_pad(e.pitch / 2, 0, 2, false, e);
    // The rim round the flange, and round the pads where they reach
    // farther; the flat on the cathode's side, beyond its pad.
    const double pads = e.pitch / 2 + e.pad_width / 2 + silk_room + silk_mm_half();
    const double r = qMax(e.body_length / 2 + 0.3, pads + 0.1);
    double flat = 31.8;
    if (r * std::cos(qDegreesToRadians(flat)) < pads)
        flat = qRadiansToDegrees(std::acos(pads / r));
    // The rim from the top of the flat round to its bottom, then the flat.
    QVector<QPoint> rim = arc(QPoint(0, 0), mm(r), 180 + flat, 540 - flat, 10);
    rim.append(rim.first());
    polyline(layer_silk_top, rim, silk);
    labels(-r, r);
}

void draw_hc49(const footprint_entry &e)
{
    through_pad(-e.pitch / 2, 0, 1, false, e);
    through_pad(e.pitch / 2, 0, 2, false, e);
    const double x = e.body_length / 2 - e.body_width / 2;
    const double r = e.body_width / 2;
    QVector<QPoint> outline = arc(at_mm(x, 0), mm(r), -90, 90);
    outline += arc(at_mm(-x, 0), mm(r), 90, 270);
    outline.append(outline.first());
    polyline(layer_silk_top, outline, silk);
    labels(-r, r);
}

void draw_tactile(const footprint_entry &e)
{
    through_pad(-e.pitch / 2, 0, 1, false, e);
    through_pad(e.pitch / 2, 0, 2, false, e);
    // The body's square, its sides broken where the pads lie on them.
    const double h = e.body_length / 2;
    const double gap = e.pad_width / 2 + silk_room + silk_mm_half();
    silk_line({{-h, -gap}, {-h, -h}, {h, -h}, {h, -gap}});
    silk_line({{-h, gap}, {-h, h}, {h, h}, {h, gap}});
    silk_circle(0, 0, 3.5);
    labels(-3.0, 3.0);
}

// Straight pin header: pin 1 square at the origin, the others below it.
void draw_header(const footprint_entry &e)
{
    for (int i = 0; i < e.pins; ++i)
        through_pad(0, i * e.pitch, i + 1, i == 0, e);
    const double h = e.pitch / 2;
    silk_box(-h, -h, h, (e.pins - 1) * e.pitch + h);
    labels(-h, (e.pins - 1) * e.pitch + h);
}

footprint_entry entry(const QString &path, void (*draw)(const footprint_entry &), double pitch, double pad_width,
                      double pad_height, double drill, double body_length, double body_width)
{
    footprint_entry e;
    e.path = path;
    e.alias = QStringLiteral("U");
    e.draw = draw;
    e.pitch = pitch;
    e.pad_width = pad_width;
    e.pad_height = pad_height;
    e.drill = drill;
    e.body_length = body_length;
    e.body_width = body_width;
    return e;
}

}  // namespace

QVector<footprint_entry> starter_footprints()
{
    QVector<footprint_entry> list;
    // Chips: pad centre distance, pad width (along the part) and height, body.
    struct chip {
        const char *size;
        double pitch, pad_width, pad_height, length, width;
    };
    for (const chip &c : {chip{"0402", 0.96, 0.56, 0.62, 1.0, 0.5}, chip{"0603", 1.6, 0.9, 0.95, 1.6, 0.8},
                          chip{"0805", 1.9, 1.0, 1.45, 2.0, 1.25}, chip{"1206", 3.0, 1.15, 1.8, 3.2, 1.6}})
        list.append(entry(QStringLiteral("SMD/chip_%1.pff").arg(QLatin1String(c.size)), draw_chip, c.pitch, c.pad_width,
                          c.pad_height, 0, c.length, c.width));
    // SOIC: 1.27 mm pitch, pad rows 5.4 mm apart, body 3.9 mm wide.
    struct soic {
        int pins;
        double length;
    };
    for (const soic &s : {soic{8, 4.9}, soic{14, 8.65}, soic{16, 9.9}}) {
        footprint_entry e =
            entry(QStringLiteral("SMD/soic%1.pff").arg(s.pins), draw_soic, 1.27, 1.55, 0.6, 0, s.length, 3.9);
        e.pins = s.pins;
        e.row_spacing = 5.4;
        list.append(e);
    }
    list.append(entry(QStringLiteral("SMD/sot23.pff"), draw_sot23, 0.95, 0.6, 0.9, 0, 2.9, 1.3));
    for (int pins : {8, 14, 16, 20}) {
        footprint_entry e = entry(QStringLiteral("THT/dip%1.pff").arg(pins), draw_dip, 2.54, 1.6, 0, 0.8, 0, 6.35);
        e.pins = pins;
        e.row_spacing = 7.62;
        list.append(e);
    }
    // Axial: lead spacing, pad, drill, body length and diameter.
    list.append(entry(QStringLiteral("THT/axial_7.62.pff"), draw_resistor_axial, 7.62, 1.6, 0, 0.8, 3.6, 1.8));
    list.append(entry(QStringLiteral("THT/axial_10.16.pff"), draw_resistor_axial, 10.16, 1.6, 0, 0.8, 6.3, 2.5));
    list.append(entry(QStringLiteral("THT/axial_15.24.pff"), draw_resistor_axial, 15.24, 2.0, 0, 1.0, 9.0, 3.5));
    list.append(entry(QStringLiteral("THT/do35.pff"), draw_diode_axial, 7.62, 1.6, 0, 0.8, 4.0, 1.9));
    list.append(entry(QStringLiteral("THT/do41.pff"), draw_diode_axial, 10.16, 2.0, 0, 1.0, 5.2, 2.7));
    // Radial electrolytics: can diameter and lead spacing.
    struct can {
        const char *name;
        double diameter, pitch, pad, drill;
    };
    for (const can &c : {can{"d5_p2.00", 5.0, 2.0, 1.4, 0.8}, can{"d6.3_p2.50", 6.3, 2.5, 1.6, 0.8},
                         can{"d8_p3.50", 8.0, 3.5, 1.6, 0.8}, can{"d10_p5.00", 10.0, 5.0, 2.0, 1.0}})
        list.append(entry(QStringLiteral("THT/radial_%1.pff").arg(QLatin1String(c.name)), draw_radial, c.pitch, c.pad,
                          0, c.drill, c.diameter, 0));
    list.append(entry(QStringLiteral("THT/disc_2.54.pff"), draw_disc, 2.54, 1.6, 0, 0.8, 4.5, 2.5));
    list.append(entry(QStringLiteral("THT/disc_5.08.pff"), draw_disc, 5.08, 1.6, 0, 0.8, 7.0, 2.8));
    list.append(entry(QStringLiteral("THT/to92.pff"), draw_to92, 2.54, 1.5, 0, 0.8, 4.8, 0));
    list.append(entry(QStringLiteral("THT/to220.pff"), draw_to220, 2.54, 1.8, 2.4, 1.1, 10.2, 4.6));
    list.append(entry(QStringLiteral("THT/led_3mm.pff"), draw_led, 2.54, 1.6, 0, 0.8, 3.8, 0));
    list.append(entry(QStringLiteral("THT/led_5mm.pff"), draw_led, 2.54, 1.6, 0, 0.8, 5.8, 0));
    list.append(entry(QStringLiteral("THT/hc49.pff"), draw_hc49, 4.88, 1.6, 0, 0.8, 11.0, 4.6));
    list.append(entry(QStringLiteral("THT/tactile_6x6.pff"), draw_tactile, 6.5, 2.0, 0, 1.0, 6.0, 6.0));
    for (int n = 2; n <= 10; ++n) {
        footprint_entry e = entry(QStringLiteral("Connector/header_1x%1.pff").arg(n, 2, 10, QLatin1Char('0')),
                                  draw_header, 2.54, 1.7, 0, 1.0, 0, 0);
        e.pins = n;
        e.alias = QStringLiteral("J");
        list.append(e);
    }
    return list;
}
