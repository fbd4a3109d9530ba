// The symbols are drawn on the schematic's 0.1 inch connection grid
// (10000 units): every pin node lies on it. Two-pin parts have their pins
// at x = -20000 and 20000 and draw their own leads; the others use pin
// lines, which are 20000 long and point where the pin's name goes.

#include "tools/library_maker/symbol_library.h"

#include "design/records/design_types.h"
#include "tools/library_maker/part_drawing.h"

using namespace drawing;

namespace {

// Line widths for the drawing calls: normal for leads, arrows and small detail, semibold for body
// outlines and plates.
constexpr double normal = 1000;
constexpr double semibold = 1600;

// Both points are text anchors, so a caller has to allow for the height of the text above each
// one. y grows downward: an ident at y = -14000 fills roughly -14000 to -21600.
void ident_and_value(QPoint ident, QPoint value)
{
    label(kind_ident, layer_normal, ident, pos_right, 8);
    label(kind_value, layer_normal, value, pos_right, 8);
}

// Pins 1 (left) and 2 (right) with leads to the body's ends at +-inner;
// for diodes the left pin is the anode, pin 2.
void two_pins(qint32 inner, int left_number = 1, int right_number = 2)
{
    // pin_none gives the pin no line of its own, which is why the leads are drawn below as
    // polylines. inner has to stay under 20000; the resistor's 12000 leaves a lead of 8000 on each
    // side.
    pin(QPoint(-20000, 0), left_number, QString(), pos_right, pin_none);
    pin(QPoint(20000, 0), right_number, QString(), pos_left, pin_none);
    polyline(layer_normal, {QPoint(-20000, 0), QPoint(-inner, 0)}, normal);
    polyline(layer_normal, {QPoint(inner, 0), QPoint(20000, 0)}, normal);
}

// A label stands on its anchor and rises about 7,600 units above it: the
// value's anchor lies that far below the body and a little more.
void passive_labels()
{
    // The value at y = 18000 reaches up to about 10400, which clears the lowest body edge among
    // the users of these labels, the crystal's at 9000. A body that goes lower needs its own
    // ident_and_value call, as the battery has.
    ident_and_value(QPoint(-12000, -14000), QPoint(-12000, 18000));
}

void draw_resistor(const symbol_entry &)
{
    two_pins(12000);
    rectangle(layer_normal, QPoint(-12000, -4000), 24000, 8000, semibold);
    passive_labels();
}

void draw_capacitor(const symbol_entry &)
{
    two_pins(2000);
    polyline(layer_normal, {QPoint(-2000, -8000), QPoint(-2000, 8000)}, semibold);
    polyline(layer_normal, {QPoint(2000, -8000), QPoint(2000, 8000)}, semibold);
    passive_labels();
}

void draw_polarised_capacitor(const symbol_entry &)
{
    two_pins(2000);
    polyline(layer_normal, {QPoint(-2000, -8000), QPoint(-2000, 8000)}, semibold);
    // The curved plate is part of a circle around x = 12000 with radius 10000, so its nearest
    // point, at 180 degrees, is x = 2000, where the right lead ends. At 143 and 217 degrees it has
    // bent away to about x = 4000.
    polyline(layer_normal, arc(QPoint(12000, 0), 10000, 143, 217), semibold);
    polyline(layer_normal, {QPoint(-9000, -7000), QPoint(-5000, -7000)}, normal);
    polyline(layer_normal, {QPoint(-7000, -9000), QPoint(-7000, -5000)}, normal);
    passive_labels();
}

void draw_inductor(const symbol_entry &)
{
    two_pins(12000);
    QVector<QPoint> coil;
    for (int i = 0; i < 4; ++i) {
        // Angles run clockwise on the screen because y grows downward, so 180 to 360 passes over
        // the top. The centres are -9000, -3000, 3000 and 9000; with radius 3000 the humps span
        // -12000 to 12000 and meet both leads.
        QVector<QPoint> hump = arc(QPoint(-9000 + 6000 * i, 0), 3000, 180, 360);
        // A later hump starts where the one before it ended, first at x = -6000; that point is
        // dropped so the joined line holds it once.
        if (!coil.isEmpty())
            hump.removeFirst();
        coil += hump;
    }
    polyline(layer_normal, coil, semibold);
    passive_labels();
}

// A diode body between x = -6000 and 6000, anode left, cathode bar right.
void diode_body()
{
    // The numbers are swapped against the other two-pin parts: the left pin is 2 and the right one
    // 1. The caller adds the cathode bar at the triangle's tip, x = 6000, since its form tells a
    // zener from a plain diode.
    two_pins(6000, 2, 1);
    polygon(layer_normal, {QPoint(-6000, -6000), QPoint(6000, 0), QPoint(-6000, 6000)}, semibold, false);
}

void draw_diode(const symbol_entry &)
{
    diode_body();
    polyline(layer_normal, {QPoint(6000, -6000), QPoint(6000, 6000)}, semibold);
    passive_labels();
}

void draw_zener(const symbol_entry &)
{
    diode_body();
    polyline(layer_normal, {QPoint(3000, -8000), QPoint(6000, -6000), QPoint(6000, 6000), QPoint(9000, 8000)},
             semibold);
    passive_labels();
}

void arrow(QPoint from, QPoint to)
{
    polyline(layer_normal, {from, to}, normal);
    // Half of each component of d, taken back from the tip, gives a horizontal and a vertical
    // stroke. From (0, -8000) to (4000, -12000) d is (4000, -4000) and the head runs (2000,
    // -12000), (4000, -12000), (4000, -10000). On a level or upright arrow one stroke would shrink
    // to nothing.
    const QPoint d = to - from;
    // A small head at the tip, the arrows running up and right at 45 degrees.
    polyline(layer_normal, {to - QPoint(d.x() / 2, 0), to, to - QPoint(0, d.y() / 2)}, normal);
}

void draw_led(const symbol_entry &)
{
    diode_body();
    polyline(layer_normal, {QPoint(6000, -6000), QPoint(6000, 6000)}, semibold);
    arrow(QPoint(0, -8000), QPoint(4000, -12000));
    arrow(QPoint(4000, -6000), QPoint(8000, -10000));
    ident_and_value(QPoint(-12000, -16000), QPoint(-12000, 16000));
}

// Transistors: base or gate at (-20000, 0), the other pins at x = 10000,
// y = -20000 (collector, drain) and 20000 (emitter, source).
void bipolar(bool npn)
{
    // The pins lie on the same three nodes as those of mosfet, but the numbers differ: here 1 is
    // the emitter and 2 the base, there 1 is the gate and 2 the source.
    pin(QPoint(-20000, 0), 2, QStringLiteral("B"), pos_right, pin_none);
    pin(QPoint(10000, -20000), 3, QStringLiteral("C"), pos_bottom, pin_none);
    pin(QPoint(10000, 20000), 1, QStringLiteral("E"), pos_top, pin_none);
    polyline(layer_normal, {QPoint(-20000, 0), QPoint(-4000, 0)}, normal);
    polyline(layer_normal, {QPoint(-4000, -8000), QPoint(-4000, 8000)}, semibold);
    polyline(layer_normal, {QPoint(-4000, -4000), QPoint(10000, -12000), QPoint(10000, -20000)}, normal);
    polyline(layer_normal, {QPoint(-4000, 4000), QPoint(10000, 12000), QPoint(10000, 20000)}, normal);
    // The emitter arrow: out of the base for NPN, into it for PNP.
    const QVector<QPoint> head = npn ? QVector<QPoint>{QPoint(3000, 11000), QPoint(7000, 10300), QPoint(5000, 7000)}
                                     : QVector<QPoint>{QPoint(-1000, 5700), QPoint(1000, 9300), QPoint(3000, 6000)};
    // The tip has to lie on the emitter line, which falls 8000 over a run of 14000 from (-4000,
    // 4000). For NPN at x = 7000 that gives y = 4000 + 11000 * 8 / 14, about 10300; for PNP at x =
    // -1000 about 5700.
    polygon(layer_normal, head, normal, true);
    ellipse(layer_normal, QPoint(2000, 0), 26000, 26000, normal);
    // The value rises from 6000 to about -1600, so it stays below the ident, which stands on
    // -6000.
    ident_and_value(QPoint(17000, -6000), QPoint(17000, 6000));
}

void draw_npn(const symbol_entry &)
{
    bipolar(true);
}

void draw_pnp(const symbol_entry &)
{
    bipolar(false);
}

void mosfet(bool n_channel)
{
    pin(QPoint(-20000, 0), 1, QStringLiteral("G"), pos_right, pin_none);
    pin(QPoint(10000, -20000), 3, QStringLiteral("D"), pos_bottom, pin_none);
    pin(QPoint(10000, 20000), 2, QStringLiteral("S"), pos_top, pin_none);
    polyline(layer_normal, {QPoint(-20000, 0), QPoint(-6000, 0), QPoint(-6000, 8000)}, normal);
    polyline(layer_normal, {QPoint(-6000, -8000), QPoint(-6000, 0)}, normal);
    // Three strokes of 5000 make the broken channel of an enhancement type: -9500 to -4500, -2500
    // to 2500 and 4500 to 9500. Drain, body and source each join the middle of one, and the body
    // line is tied to the source at (10000, 7000).
    for (int y : {-7000, 0, 7000})
        polyline(layer_normal, {QPoint(-2000, y - 2500), QPoint(-2000, y + 2500)}, semibold);
    polyline(layer_normal, {QPoint(-2000, -7000), QPoint(10000, -7000), QPoint(10000, -20000)}, normal);
    polyline(layer_normal, {QPoint(-2000, 7000), QPoint(10000, 7000), QPoint(10000, 20000)}, normal);
    polyline(layer_normal, {QPoint(-2000, 0), QPoint(10000, 0), QPoint(10000, 7000)}, normal);
    // The body arrow: into the channel for N, out of it for P.
    const QVector<QPoint> head = n_channel ? QVector<QPoint>{QPoint(-1000, 0), QPoint(4000, -2500), QPoint(4000, 2500)}
                                           : QVector<QPoint>{QPoint(8000, 0), QPoint(3000, -2500), QPoint(3000, 2500)};
    polygon(layer_normal, head, normal, true);
    ellipse(layer_normal, QPoint(2000, 0), 28000, 28000, normal);
    ident_and_value(QPoint(17000, -6000), QPoint(17000, 6000));
}

void draw_nmos(const symbol_entry &)
{
    mosfet(true);
}

void draw_pmos(const symbol_entry &)
{
    mosfet(false);
}

// One op-amp triangle, drawn once for all parts; each part has its own pins,
// the output's end on the wire grid like the inputs'.
void draw_dual_opamp(const symbol_entry &)
{
    // The pin lines are 20000 long, so inputs at x = -30000 end on the triangle's left edge at
    // -10000 and the output at 40000 ends on its tip at 20000. Moving the body without the pins
    // would open these joints.
    polygon(layer_normal, {QPoint(-10000, -15000), QPoint(20000, 0), QPoint(-10000, 15000)}, semibold, false);
    struct gate {
        int part, minus, plus, out;
    };
    // The supply pins 4 and 8 are not drawn; starter_symbols names them in ungatedpins.
    for (const gate &g : {gate{1, 2, 3, 1}, gate{2, 6, 5, 7}}) {
        part_pin(g.part, QPoint(-30000, -10000), g.minus, QStringLiteral("-"), pos_right, pin_line);
        part_pin(g.part, QPoint(-30000, 10000), g.plus, QStringLiteral("+"), pos_right, pin_line);
        part_pin(g.part, QPoint(40000, 0), g.out, QString(), pos_left, pin_line);
    }
    ident_and_value(QPoint(0, -20000), QPoint(0, 24000));
}

void draw_quad_nand(const symbol_entry &)
{
    QVector<QPoint> body = {QPoint(5000, 15000), QPoint(-10000, 15000), QPoint(-10000, -15000), QPoint(5000, -15000)};
    // The end angle is 450 and not 90 so that the sweep keeps growing through 360, along the right
    // side. Its first point, at 270 degrees, is (5000, -15000), already the last of body, and is
    // removed; its last one closes the outline.
    QVector<QPoint> round = arc(QPoint(5000, 0), 15000, 270, 450);
    round.removeFirst();
    body += round;
    polyline(layer_normal, body, semibold);
    struct gate {
        int part, a, b, y;
    };
    // Gates 3 and 4 have their output on a lower number than their inputs, so the rows cannot be
    // derived by counting.
    for (const gate &g : {gate{1, 1, 2, 3}, gate{2, 4, 5, 6}, gate{3, 9, 10, 8}, gate{4, 12, 13, 11}}) {
        part_pin(g.part, QPoint(-30000, -10000), g.a, QString(), pos_right, pin_line);
        part_pin(g.part, QPoint(-30000, 10000), g.b, QString(), pos_right, pin_line);
        // The dot marks the inverted output; with a plain line the same body would read as an AND
        // gate.
        part_pin(g.part, QPoint(40000, 0), g.y, QString(), pos_left, pin_dot);
    }
    ident_and_value(QPoint(-10000, -20000), QPoint(-10000, 24000));
}

// A named pin on a chip's side, its line pointing away from the body.
struct side_pin {
    int number;
    const char *name;
    // The pin's node, the outer end where a wire attaches. The line runs from it towards the name:
    // pos_right at x = -60000 leads to the body's edge at -40000.
    int x, y;
    quint8 position;
};

template <size_t N>
void side_pins(const side_pin (&pins)[N])
{
    for (const side_pin &p : pins)
        pin(QPoint(p.x, p.y), p.number, QString::fromLatin1(p.name), p.position, pin_line);
}

// The body is wide enough that the side pins' names stay clear of each
// other across it and of the supply pins' names, which read upward along
// its middle; ident and value stand at its left, clear of the supply pins
// and of the parts that sit beside it.
void draw_timer(const symbol_entry &)
{
    // The box and the table go together: side pins at x = -60000 and 60000 reach the edges at
    // -40000 and 40000, supply pins at y = -50000 and 50000 reach -30000 and 30000.
    rectangle(layer_normal, QPoint(-40000, -30000), 80000, 60000, semibold);
    const side_pin pins[] = {
        {4, "RST", -60000, -20000, pos_right}, {2, "TRIG", -60000, 0, pos_right},
        {6, "THR", -60000, 10000, pos_right},  {5, "CV", -60000, 20000, pos_right},
        {7, "DIS", 60000, -10000, pos_left},   {3, "OUT", 60000, 0, pos_left},
        {8, "VCC", 0, -50000, pos_bottom},     {1, "GND", 0, 50000, pos_top},
    };
    side_pins(pins);
    ident_and_value(QPoint(-40000, -32000), QPoint(-50000, 39000));
}

// The 74HC595 shift register: serial and clock inputs on the left, the
// eight parallel outputs and the serial output on the right, supply pins
// above and below; as wide as the timer.
void draw_shift_register(const symbol_entry &)
{
    rectangle(layer_normal, QPoint(-40000, -50000), 80000, 100000, semibold);
    const side_pin pins[] = {
        {14, "SER", -60000, -20000, pos_right}, {11, "SRCLK", -60000, -10000, pos_right},
        {10, "SRCLR", -60000, 0, pos_right},    {12, "RCLK", -60000, 10000, pos_right},
        {13, "OE", -60000, 20000, pos_right},   {15, "QA", 60000, -40000, pos_left},
        {1, "QB", 60000, -30000, pos_left},     {2, "QC", 60000, -20000, pos_left},
        {3, "QD", 60000, -10000, pos_left},     {4, "QE", 60000, 0, pos_left},
        {5, "QF", 60000, 10000, pos_left},      {6, "QG", 60000, 20000, pos_left},
        {7, "QH", 60000, 30000, pos_left},      {9, "QH'", 60000, 40000, pos_left},
        {16, "VCC", 0, -70000, pos_bottom},     {8, "GND", 0, 70000, pos_top},
    };
    side_pins(pins);
    // Past the right edge and beyond the outermost outputs: the value reaches from 56000 up to
    // about 48400, while the last output's line is at 40000.
    ident_and_value(QPoint(42000, -56000), QPoint(42000, 56000));
}

// As the timer: IN and OUT end well short of the middle, where GND reads
// upward inside the body.
void draw_regulator(const symbol_entry &)
{
    rectangle(layer_normal, QPoint(-40000, -20000), 80000, 40000, semibold);
    pin(QPoint(-60000, 0), 1, QStringLiteral("IN"), pos_right, pin_line);
    pin(QPoint(60000, 0), 3, QStringLiteral("OUT"), pos_left, pin_line);
    pin(QPoint(0, 40000), 2, QStringLiteral("GND"), pos_top, pin_line);
    // The value starts right of the GND line at x = 0 and rises to about 20400, just short of the
    // box's edge at 20000.
    ident_and_value(QPoint(-40000, -26000), QPoint(6000, 28000));
}

void draw_crystal(const symbol_entry &)
{
    two_pins(5000);
    polyline(layer_normal, {QPoint(-5000, -7000), QPoint(-5000, 7000)}, semibold);
    polyline(layer_normal, {QPoint(5000, -7000), QPoint(5000, 7000)}, semibold);
    rectangle(layer_normal, QPoint(-2500, -9000), 5000, 18000, normal);
    passive_labels();
}

void draw_fuse(const symbol_entry &)
{
    two_pins(10000);
    rectangle(layer_normal, QPoint(-10000, -4000), 20000, 8000, semibold);
    polyline(layer_normal, {QPoint(-10000, 0), QPoint(10000, 0)}, normal);
    passive_labels();
}

void draw_battery(const symbol_entry &)
{
    two_pins(3000);
    // The long thin plate with the plus sign is on pin 1, the short thick one on pin 2.
    polyline(layer_normal, {QPoint(-3000, -10000), QPoint(-3000, 10000)}, semibold);
    polyline(layer_normal, {QPoint(3000, -5000), QPoint(3000, 5000)}, 2200);
    polyline(layer_normal, {QPoint(-10000, -9000), QPoint(-6000, -9000)}, normal);
    polyline(layer_normal, {QPoint(-8000, -11000), QPoint(-8000, -7000)}, normal);
    ident_and_value(QPoint(-12000, -16000), QPoint(-12000, 19000));
}

void draw_push_button(const symbol_entry &)
{
    two_pins(10000);
    ellipse(layer_normal, QPoint(-9000, 0), 2000, 2000, normal);
    ellipse(layer_normal, QPoint(9000, 0), 2000, 2000, normal);
    // The bridge lies 5000 above the contacts and touches neither, which shows a button open at
    // rest.
    polyline(layer_normal, {QPoint(-10000, -5000), QPoint(10000, -5000)}, semibold);
    polyline(layer_normal, {QPoint(0, -5000), QPoint(0, -10000)}, normal);
    polyline(layer_normal, {QPoint(-4000, -10000), QPoint(4000, -10000)}, normal);
    ident_and_value(QPoint(-12000, -16000), QPoint(-12000, 12000));
}

// A header: pins 1 to n downward on the left, pointing into the body.
void draw_header(const symbol_entry &entry)
{
    // This is the one drawing that reads its entry, so pins has to be set before draw is called;
    // with the default 0 it would add no pins.
    const int n = entry.pins;
    // The box reaches half a grid step beyond the first and last pin: for n = 3 the pins are at 0,
    // 10000 and 20000 and the box runs from -5000 to 25000.
    rectangle(layer_normal, QPoint(0, -5000), 10000, 10000 * n, semibold);
    for (int i = 0; i < n; ++i) {
        pin(QPoint(-20000, 10000 * i), i + 1, QString(), pos_right, pin_line);
        polyline(layer_normal, {QPoint(2000, 10000 * i), QPoint(6000, 10000 * i)}, semibold);
    }
    ident_and_value(QPoint(0, -11000), QPoint(0, 10000 * n + 4000));
}

symbol_entry passive(const char *path, const char *alias, const char *value, const char *devices,
                     void (*draw)(const symbol_entry &))
{
    symbol_entry e;
    e.path = QString::fromLatin1(path);
    e.alias = QString::fromLatin1(alias);
    e.value = QString::fromLatin1(value);
    e.devices = QString::fromLatin1(devices);
    e.pin_numbers = false;
    e.pin_names = false;
    e.draw = draw;
    return e;
}

symbol_entry active(const char *path, const char *alias, const char *value, const char *devices,
                    void (*draw)(const symbol_entry &), bool names = true)
{
    // Takes the fields from passive, then turns the numbers back on. names is passed as false for
    // transistors and headers.
    symbol_entry e = passive(path, alias, value, devices, draw);
    e.pin_numbers = true;
    e.pin_names = names;
    return e;
}

}  // namespace

QVector<symbol_entry> starter_symbols()
{
    // devices holds name and footprint path by turns, parted by semicolons. Adjacent literals are
    // joined without a separator, so a line that another one continues has to end in a semicolon,
    // or two fields run together.
    QVector<symbol_entry> list = {
        passive("Passive/resistor.ssf", "R", "10k",
                "10k 0402;SMD/chip_0402.pff;10k 0603;SMD/chip_0603.pff;10k 0805;SMD/chip_0805.pff;"
                "10k 1206;SMD/chip_1206.pff;10k 0.25W;THT/axial_7.62.pff;10k 0.5W;THT/axial_10.16.pff;"
                "10k 1W;THT/axial_15.24.pff",
                draw_resistor),
        passive("Passive/capacitor.ssf", "C", "100n",
                "100n 0402;SMD/chip_0402.pff;100n 0603;SMD/chip_0603.pff;100n 0805;SMD/chip_0805.pff;"
                "100n 1206;SMD/chip_1206.pff;100n disc;THT/disc_2.54.pff;100n disc 5.08;THT/disc_5.08.pff",
                draw_capacitor),
        passive("Passive/capacitor_polarised.ssf", "C", "10u",
                "10u 5mm;THT/radial_d5_p2.00.pff;22u 6.3mm;THT/radial_d6.3_p2.50.pff;"
                "100u 8mm;THT/radial_d8_p3.50.pff;470u 10mm;THT/radial_d10_p5.00.pff",
                draw_polarised_capacitor),
        passive("Passive/inductor.ssf", "L", "10u",
                "10u 0805;SMD/chip_0805.pff;10u 1206;SMD/chip_1206.pff;100u axial;THT/axial_10.16.pff;"
                "100u radial;THT/radial_d8_p3.50.pff",
                draw_inductor),
        passive("Passive/crystal.ssf", "Y", "16MHz", "HC49;THT/hc49.pff", draw_crystal),
        passive("Passive/fuse.ssf", "F", "500mA", "500mA 1206;SMD/chip_1206.pff;1A axial;THT/axial_10.16.pff",
                draw_fuse),
        passive("Semiconductor/diode.ssf", "D", "1N4148", "1N4148;THT/do35.pff;1N4007;THT/do41.pff", draw_diode),
        passive("Semiconductor/zener.ssf", "D", "5V1", "BZX79-C5V1;THT/do35.pff", draw_zener),
        passive("Semiconductor/led.ssf", "D", "red",
                "red 3mm;THT/led_3mm.pff;green 5mm;THT/led_5mm.pff;red 0805;SMD/chip_0805.pff", draw_led),
        active("Semiconductor/npn.ssf", "Q", "2N3904", "2N3904;THT/to92.pff", draw_npn, false),
        active("Semiconductor/pnp.ssf", "Q", "2N3906", "2N3906;THT/to92.pff", draw_pnp, false),
        active("Semiconductor/nmos.ssf", "Q", "2N7002", "2N7002;SMD/sot23.pff", draw_nmos, false),
        active("Semiconductor/pmos.ssf", "Q", "BSS84", "BSS84;SMD/sot23.pff", draw_pmos, false),
        active("IC/dual_opamp.ssf", "U", "LM358", "LM358N;THT/dip8.pff;LM358D;SMD/soic8.pff", draw_dual_opamp),
        active("IC/quad_nand.ssf", "U", "74HC00", "74HC00N;THT/dip14.pff;74HC00D;SMD/soic14.pff", draw_quad_nand),
        active("IC/timer_555.ssf", "U", "NE555", "NE555P;THT/dip8.pff;NE555D;SMD/soic8.pff", draw_timer),
        active("IC/shift_register_595.ssf", "U", "74HC595", "74HC595N;THT/dip16.pff;74HC595D;SMD/soic16.pff",
               draw_shift_register),
        active("IC/regulator_78xx.ssf", "U", "7805", "7805;THT/to220.pff", draw_regulator),
        passive("Misc/battery.ssf", "BT", "9V", "Battery clip;Connector/header_1x02.pff", draw_battery),
        passive("Misc/push_button.ssf", "SW", "Push", "Tactile 6x6;THT/tactile_6x6.pff", draw_push_button),
    };
    // The extra attributes are found by path: if a path in the list above changes and not here,
    // the part keeps partcount 1 and an empty ungatedpins.
    for (symbol_entry &e : list) {
        if (e.path == QLatin1String("IC/dual_opamp.ssf")) {
            e.partcount = 2;
            e.ungatedpins = QStringLiteral("4;GND;8;VCC");
        } else if (e.path == QLatin1String("IC/quad_nand.ssf")) {
            e.partcount = 4;
            e.ungatedpins = QStringLiteral("7;GND;14;VCC");
        }
    }
    for (int n = 2; n <= 10; ++n) {
        // The file name has a two-digit number, so 2 gives header_1x02, the form the battery's
        // footprint path uses too. The value and the device name take the plain number, 1x2.
        const QString name = QStringLiteral("header_1x%1").arg(n, 2, 10, QLatin1Char('0'));
        symbol_entry e = active("", "J", "", "", draw_header, false);
        e.path = QStringLiteral("Connector/%1.ssf").arg(name);
        e.value = QStringLiteral("1x%1").arg(n);
        e.devices = QStringLiteral("Pin header 1x%1;Connector/%2.pff").arg(n).arg(name);
        e.pins = n;
        list.append(e);
    }
    return list;
}
