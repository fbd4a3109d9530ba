// The two examples, laid out by hand: the sheets on the 0.1 inch grid
// around the origin, where the page is centred, clear of the title block
// in its bottom-right corner; the boards on through-hole parts with 0.5 mm
// tracks on both sides (ground on the bottom) and a hatched ground plane
// under everything.

#include "tools/library_maker/example_projects.h"

#include "design/records/design_types.h"

#include "tools/library_maker/project_builder.h"

namespace {

// Builds two sample circuits from fixed scripts and saves each as a project file.
// write_example_projects() pairs a file name with a script, gives it a fresh project_builder and
// saves only if no error was recorded. A script places its parts on sheet and board together, then
// draws the wires, the tracks, the texts, the plane and the Info text. Wires and tracks are
// separate, hand-written lists of the same connections, so a change to the circuit has to be made
// in both. Lengths are in units of 100000 to the inch.
constexpr qint32 track_width = 2000;

QPoint xy(qint32 x, qint32 y)
{
    return QPoint(x, y);
}

// For symbols on the sheet only. Board positions are plain points, so a footprint keeps the
// orientation it is drawn in and a pad lies at the part's point plus the pad's own offset.
placement at(qint32 x, qint32 y, bool turned = false, bool mirrored = false)
{
    return placement{QPoint(x, y), turned, mirrored};
}

// An NE555 in astable mode: R1 and R2 charge C1 between a third and two
// thirds of the supply, the output drives a LED through R3.
void blinker(project_builder &b)
{
    b.begin_sheet(QStringLiteral("Schematic 1"), QStringLiteral("555 LED blinker"));
    // The point is the bottom-left corner of the outline passed to finish_board() at the end, with
    // y growing downward. Moving either edge means changing both calls.
    b.begin_board(QStringLiteral("Board 1"), xy(-70000, 70000));
    // 7.62 mm is 30000 units, so the pads lie 15000 either side of the part's point: R1 at (50000,
    // -35000) has pad 1 at x 35000 and pad 2 at x 65000. The tracks below count on this.
    const QString axial = QStringLiteral("THT/axial_7.62.pff");
    // The pad rows stand at x -15000 and 15000, with pads 10000 apart. Numbers run down the left
    // and up the right: pad 1 at (-15000, -15000), pad 4 at (-15000, 15000), pad 5 at (15000,
    // 15000), pad 8 at (15000, -15000).
    b.component(QStringLiteral("IC/timer_555.ssf"), QStringLiteral("U1"), QStringLiteral("NE555P"),
                QStringLiteral("THT/dip8.pff"), at(0, -40000), xy(0, 0));
    b.component(QStringLiteral("Passive/resistor.ssf"), QStringLiteral("R1"), QStringLiteral("1k"), axial,
                at(80000, -110000, true), xy(50000, -35000));
    b.component(QStringLiteral("Passive/resistor.ssf"), QStringLiteral("R2"), QStringLiteral("47k"), axial,
                at(80000, -10000, true), xy(50000, -5000));
    // Leads 2 mm apart lie 3937 units either side of the centre. The odd x of 83937 puts pad 1 at
    // exactly 80000; pad 2 falls at 87874, the x its ground track has to use.
    b.component(QStringLiteral("Passive/capacitor_polarised.ssf"), QStringLiteral("C1"), QStringLiteral("10u"),
                QStringLiteral("THT/radial_d5_p2.00.pff"), at(80000, 110000, true), xy(83937, 15000));
    b.component(QStringLiteral("Passive/capacitor.ssf"), QStringLiteral("C2"), QStringLiteral("10n"),
                QStringLiteral("THT/disc_2.54.pff"), at(-80000, 10000, true), xy(30000, 25000));
    b.component(QStringLiteral("Passive/resistor.ssf"), QStringLiteral("R3"), QStringLiteral("470"), axial,
                at(180000, -40000), xy(10000, 45000));
    b.component(QStringLiteral("Semiconductor/led.ssf"), QStringLiteral("D1"), QStringLiteral("red"),
                QStringLiteral("THT/led_5mm.pff"), at(240000, -10000, true), xy(45000, 45000));
    b.component(QStringLiteral("Connector/header_1x02.ssf"), QStringLiteral("J1"), QStringLiteral("1x2"),
                QStringLiteral("Connector/header_1x02.pff"), at(-190000, -60000), xy(-55000, -20000));

    // The sheet.
    const QString vcc = QStringLiteral("VCC");
    const QString gnd = QStringLiteral("GND");
    // An empty list runs the wire straight between its ends; points in it are corners. The flag
    // given to power() is true for supply symbols and false for ground.
    b.wire(b.pin("U1", 8), {}, b.power(xy(0, -110000), vcc, true));
    b.wire(b.pin("U1", 1), {}, b.power(xy(0, 30000), gnd, false));
    b.wire(b.pin("U1", 4), {}, b.power(xy(-80000, -60000), vcc, true));
    b.wire(b.pin("R1", 1), {}, b.power(xy(80000, -150000), vcc, true));
    // junction() is given a point but no sheet or board, so the sheet is selected first. The wires
    // above name their ends by part and pin and do without this call.
    b.use_sheet();
    // Pin 7 joins between R1 and R2, which is what lets C1 charge through both resistors but
    // discharge through R2 alone.
    node_data *dis = b.junction(xy(80000, -50000));
    b.wire(b.pin("U1", 7), {}, dis);
    b.wire(b.pin("R1", 2), {}, dis);
    b.wire(dis, {}, b.pin("R2", 1));
    node_data *thr = b.junction(xy(80000, 80000));
    b.wire(b.pin("R2", 2), {}, thr);
    b.wire(thr, {}, b.pin("C1", 1));
    b.wire(b.pin("C1", 2), {}, b.power(xy(80000, 150000), gnd, false));
    // Pins 2 and 6 are tied so that both thresholds watch the voltage on C1; without the tie the
    // timer would not retrigger itself. The wire to thr passes below the chip to reach R2 and C1
    // on the right.
    node_data *trig = b.junction(xy(-100000, -30000));
    b.wire(b.pin("U1", 2), {xy(-100000, -40000)}, trig);
    b.wire(b.pin("U1", 6), {}, trig);
    b.wire(trig, {xy(-100000, 80000)}, thr);
    b.wire(b.pin("U1", 5), {xy(-80000, -20000)}, b.pin("C2", 1));
    b.wire(b.pin("C2", 2), {}, b.power(xy(-80000, 50000), gnd, false));
    b.wire(b.pin("U1", 3), {}, b.pin("R3", 1));
    // Pin 2 is the anode, as draw_led() makes pad 1 the cathode.
    b.wire(b.pin("R3", 2), {xy(240000, -40000)}, b.pin("D1", 2));
    b.wire(b.pin("D1", 1), {}, b.power(xy(240000, 30000), gnd, false));
    b.wire(b.pin("J1", 1), {xy(-220000, -60000)}, b.power(xy(-220000, -100000), vcc, true));
    b.wire(b.pin("J1", 2), {xy(-240000, -50000)}, b.power(xy(-240000, -20000), gnd, false));

    // The board: signals on the top, ground on the bottom.
    const quint8 top = layer_copper_top;
    const quint8 bottom = layer_copper_bottom;
    const qint32 w = track_width;
    // From here the junctions belong to the board. The call is repeated before each later group of
    // them.
    b.use_board();
    node_data *vcc_corner = b.junction(xy(15000, -25000));
    b.track(b.pad("U1", 8), {}, vcc_corner, top, w);
    b.track(vcc_corner, {xy(15000, -35000)}, b.pad("R1", 1), top, w);
    b.use_board();
    node_data *vcc_left = b.junction(xy(-30000, -20000));
    b.track(b.pad("U1", 4), {xy(-30000, 15000)}, vcc_left, top, w);
    b.track(vcc_left, {xy(-30000, -25000)}, vcc_corner, top, w);
    b.track(b.pad("J1", 1), {}, vcc_left, top, w);
    b.track(b.pad("U1", 7), {}, b.pad("R2", 1), top, w);
    // Runs between the two resistors on y -20000, midway between their centres, and ends on R2's
    // pad 1. Pin 7's track ends there too, so the pad serves as the node.
    b.track(b.pad("R1", 2), {xy(65000, -20000), xy(35000, -20000)}, b.pad("R2", 1), top, w);
    b.use_board();
    node_data *thr_corner = b.junction(xy(65000, 5000));
    b.track(b.pad("R2", 2), {}, thr_corner, top, w);
    b.track(thr_corner, {}, b.pad("U1", 6), top, w);
    b.track(thr_corner, {xy(65000, 15000)}, b.pad("C1", 1), top, w);
    // The one signal track on the bottom. It passes between the pad rows at x 0 and ends on pad 6,
    // whose drilled pad joins it to the top track from thr_corner.
    b.track(b.pad("U1", 2), {xy(0, -5000), xy(0, 5000)}, b.pad("U1", 6), bottom, w);
    b.track(b.pad("U1", 5), {xy(25000, 15000)}, b.pad("C2", 1), top, w);
    b.track(b.pad("U1", 3), {xy(-5000, 5000)}, b.pad("R3", 1), top, w);
    // D1's pad 1, which is ground, lies at (40000, 45000), directly between R3's pad 2 at x 25000
    // and D1's pad 2 at x 50000. The detour along y 55000 keeps the track off it.
    b.track(b.pad("R3", 2), {xy(25000, 55000), xy(50000, 55000)}, b.pad("D1", 2), top, w);
    b.use_board();
    // Nodes stand where ground branches meet. The run along y 35000 crosses pin 3's track, which
    // goes down x -5000 from y 5000 to 45000; only being on the other side keeps them apart.
    node_data *g1 = b.junction(xy(-45000, -15000));
    node_data *g2 = b.junction(xy(-45000, -10000));
    node_data *g_c2 = b.junction(xy(35000, 35000));
    node_data *g_d1 = b.junction(xy(40000, 35000));
    b.track(b.pad("U1", 1), {}, g1, bottom, w);
    b.track(b.pad("J1", 2), {}, g2, bottom, w);
    b.track(g1, {}, g2, bottom, w);
    b.track(g2, {xy(-45000, 35000)}, g_c2, bottom, w);
    b.track(g_c2, {}, g_d1, bottom, w);
    b.track(g_d1, {xy(87874, 35000)}, b.pad("C1", 2), bottom, w);
    b.track(b.pad("C2", 2), {}, g_c2, bottom, w);
    b.track(b.pad("D1", 1), {}, g_d1, bottom, w);
    // The texts moved clear of the pads, the tracks, each other and the
    // board's edge.
    b.move_text(QStringLiteral("U1"), kind_ident, xy(0, -2750));
    // The points are shifts of the text, not board positions, and negative y moves it up. This
    // value goes 38750 units (9.84 mm) left and 1000 units (0.25 mm) up.
    b.move_text(QStringLiteral("U1"), kind_value, xy(-38750, -1000));
    b.move_text(QStringLiteral("R1"), kind_ident, xy(0, 500));
    b.move_text(QStringLiteral("R2"), kind_ident, xy(0, 1000));
    b.move_text(QStringLiteral("R2"), kind_value, xy(0, 5000));
    b.move_text(QStringLiteral("C1"), kind_value, xy(0, 8250));
    b.move_text(QStringLiteral("C2"), kind_ident, xy(1750, 0));
    b.move_text(QStringLiteral("C2"), kind_value, xy(-21750, -10250));
    b.move_text(QStringLiteral("R3"), kind_ident, xy(0, 28750));
    b.move_text(QStringLiteral("J1"), kind_value, xy(-2750, 0));
    // The corners span 175000 by 120000 units, 44.45 by 30.48 mm, which the Info text rounds.
    b.finish_board(xy(-70000, -50000), xy(105000, 70000), gnd);

    // The figures are typed in, so they have to be updated when a part changes. High is 0.693
    // times 48k times 10u, 0.333 s; low is 0.693 times 47k times 10u, 0.326 s; a cycle of 0.658 s
    // gives about 1.5 blinks a second. The 15 thou is example_clearance, 1500 units.
    b.add_info(
        QStringLiteral("Info 1"),
        QStringLiteral("<h2>555 LED blinker</h2>"
                       "<p>An NE555 timer in astable mode makes the LED D1 blink about 1.5 times a second from a "
                       "5 V to 12 V supply on J1 (pin 1 positive, pin 2 ground).</p>"
                       "<p>C1 charges through R1 and R2 and discharges through R2 into pin 7: high for "
                       "0.693 &middot; (R1 + R2) &middot; C1 = 0.33 s, low for 0.693 &middot; R2 &middot; C1 = 0.33 s. "
                       "C2 steadies the control voltage, R3 limits the LED current to about 15 mA at 9 V.</p>"
                       "<p>The board is 44.5 mm &times; 30.5 mm, through-hole parts on the top, 0.5 mm tracks on "
                       "both sides and a hatched ground plane on the bottom. It is laid out for a clearance of "
                       "0.38 mm (15 thou): set it in the clearance dialog before the check.</p>"));
}

// A 7805 regulated 5 V supply: J1 takes 8 V to 20 V, D1 guards against a
// reversed input, C1 and C2 keep the regulator stable, D2 shows the output
// on J2.
void regulated_supply(project_builder &b)
{
    b.begin_sheet(QStringLiteral("Schematic 1"), QStringLiteral("Regulated 5 V supply"));
    b.begin_board(QStringLiteral("Board 1"), xy(-75000, 50000));
    const QString header = QStringLiteral("Connector/header_1x02.pff");
    // Mirrored so that its wires leave to the right, towards the circuit; J2 on the far side stays
    // as drawn and is wired from its left.
    b.component(QStringLiteral("Connector/header_1x02.ssf"), QStringLiteral("J1"), QStringLiteral("1x2"), header,
                at(-220000, -40000, false, true), xy(-60000, -40000));
    b.component(QStringLiteral("Semiconductor/diode.ssf"), QStringLiteral("D1"), QStringLiteral("1N4007"),
                QStringLiteral("THT/do41.pff"), at(-140000, -40000), xy(-20000, -30000));
    // Leads 3.5 mm apart put the pads 6890 units either side, at x -36890 and -23110, the latter
    // being the x of g_c1. C2's pads fall at 35000 and 42874, matching out_c and g_c2. Moving a
    // capacitor means moving its nodes.
    b.component(QStringLiteral("Passive/capacitor_polarised.ssf"), QStringLiteral("C1"), QStringLiteral("100u"),
                QStringLiteral("THT/radial_d8_p3.50.pff"), at(-80000, 0, true), xy(-30000, 22000));
    b.component(QStringLiteral("IC/regulator_78xx.ssf"), QStringLiteral("U1"), QStringLiteral("7805"),
                QStringLiteral("THT/to220.pff"), at(0, -40000), xy(0, 0));
    b.component(QStringLiteral("Passive/capacitor_polarised.ssf"), QStringLiteral("C2"), QStringLiteral("10u"),
                QStringLiteral("THT/radial_d5_p2.00.pff"), at(80000, 0, true), xy(38937, 23000));
    b.component(QStringLiteral("Passive/resistor.ssf"), QStringLiteral("R1"), QStringLiteral("1k"),
                QStringLiteral("THT/axial_7.62.pff"), at(140000, 0, true), xy(40000, -20000));
    b.component(QStringLiteral("Semiconductor/led.ssf"), QStringLiteral("D2"), QStringLiteral("green"),
                QStringLiteral("THT/led_3mm.pff"), at(140000, 60000, true), xy(75000, -20000));
    b.component(QStringLiteral("Connector/header_1x02.ssf"), QStringLiteral("J2"), QStringLiteral("1x2"), header,
                at(220000, -40000), xy(60000, 0));

    const QString gnd = QStringLiteral("GND");
    // Pin 2 is the anode, since the footprint has its band at pad 1; a reversed input is blocked
    // here.
    b.wire(b.pin("J1", 1), {}, b.pin("D1", 2));
    b.wire(b.pin("J1", 2), {xy(-180000, -30000)}, b.power(xy(-180000, 0), gnd, false));
    b.use_sheet();
    node_data *vin = b.junction(xy(-80000, -40000));
    b.wire(b.pin("D1", 1), {}, vin);
    b.wire(vin, {}, b.pin("U1", 1));
    b.wire(vin, {}, b.pin("C1", 1));
    b.wire(b.pin("C1", 2), {}, b.power(xy(-80000, 40000), gnd, false));
    b.wire(b.pin("U1", 2), {}, b.power(xy(0, 20000), gnd, false));
    b.use_sheet();
    node_data *out_c2 = b.junction(xy(80000, -40000));
    node_data *out_r1 = b.junction(xy(140000, -40000));
    b.wire(b.pin("U1", 3), {}, out_c2);
    b.wire(out_c2, {}, out_r1);
    b.wire(out_r1, {}, b.pin("J2", 1));
    b.wire(out_c2, {}, b.pin("C2", 1));
    b.wire(out_r1, {}, b.pin("R1", 1));
    b.wire(out_r1, {}, b.power(xy(140000, -70000), QStringLiteral("+5V"), true));
    b.wire(b.pin("C2", 2), {}, b.power(xy(80000, 40000), gnd, false));
    b.wire(b.pin("R1", 2), {}, b.pin("D2", 2));
    b.wire(b.pin("D2", 1), {}, b.power(xy(140000, 100000), gnd, false));
    b.wire(b.pin("J2", 2), {xy(180000, -30000)}, b.power(xy(180000, 0), gnd, false));

    const quint8 top = layer_copper_top;
    const quint8 bottom = layer_copper_bottom;
    const qint32 w = track_width;
    // D1's pad 1 at x -40000 is nearer to J1 than pad 2 at x 0, so the track passes above it on y
    // -40000 and comes down on pad 2.
    b.track(b.pad("J1", 1), {xy(0, -40000)}, b.pad("D1", 2), top, w);
    b.use_board();
    node_data *vin_corner = b.junction(xy(-40000, 0));
    b.track(b.pad("D1", 1), {}, vin_corner, top, w);
    b.track(vin_corner, {}, b.pad("U1", 1), top, w);
    b.track(vin_corner, {xy(-40000, 22000)}, b.pad("C1", 1), top, w);
    b.use_board();
    // out_r lies directly below R1's pad 1 and out_c directly above C2's pad 1, so both branches
    // leave the 5 V run straight.
    node_data *out_r = b.junction(xy(25000, 0));
    node_data *out_c = b.junction(xy(35000, 0));
    b.track(b.pad("U1", 3), {}, out_r, top, w);
    b.track(out_r, {}, out_c, top, w);
    b.track(out_c, {}, b.pad("J2", 1), top, w);
    b.track(out_r, {}, b.pad("R1", 1), top, w);
    b.track(out_c, {}, b.pad("C2", 1), top, w);
    // Passes above D2's pad 1, which is ground at (70000, -20000), to reach pad 2 at (80000,
    // -20000).
    b.track(b.pad("R1", 2), {xy(55000, -30000), xy(80000, -30000)}, b.pad("D2", 2), top, w);
    b.use_board();
    // Each node of this run has the x of the ground pad it serves, so the branches drop straight
    // onto y 35000. The nodes go from left to right, and the pieces between them join end to end.
    node_data *g_j1 = b.junction(xy(-60000, 35000));
    node_data *g_c1 = b.junction(xy(-23110, 35000));
    node_data *g_u1 = b.junction(xy(0, 35000));
    node_data *g_c2 = b.junction(xy(42874, 35000));
    node_data *g_j2 = b.junction(xy(60000, 35000));
    node_data *g_d2 = b.junction(xy(70000, 35000));
    b.track(b.pad("J1", 2), {}, g_j1, bottom, w);
    b.track(g_j1, {}, g_c1, bottom, w);
    b.track(g_c1, {}, g_u1, bottom, w);
    b.track(g_u1, {}, g_c2, bottom, w);
    b.track(g_c2, {}, g_j2, bottom, w);
    b.track(g_j2, {}, g_d2, bottom, w);
    b.track(b.pad("C1", 2), {}, g_c1, bottom, w);
    b.track(b.pad("U1", 2), {}, g_u1, bottom, w);
    b.track(b.pad("C2", 2), {}, g_c2, bottom, w);
    b.track(b.pad("J2", 2), {}, g_j2, bottom, w);
    b.track(b.pad("D2", 1), {}, g_d2, bottom, w);
    // U1's ident beside its tab, clear of D1's value; R1's value up from C2's
    // ident; the others clear of the tracks, each other and the board's
    // edge.
    b.move_text(QStringLiteral("U1"), kind_ident, xy(-26094, 10535));
    b.move_text(QStringLiteral("R1"), kind_value, xy(0, -1700));
    b.move_text(QStringLiteral("J1"), kind_ident, xy(0, 2000));
    b.move_text(QStringLiteral("J1"), kind_value, xy(5750, 0));
    b.move_text(QStringLiteral("D1"), kind_ident, xy(0, -2500));
    b.move_text(QStringLiteral("C1"), kind_ident, xy(0, -15750));
    b.move_text(QStringLiteral("U1"), kind_value, xy(6750, 0));
    b.move_text(QStringLiteral("C2"), kind_ident, xy(2750, 0));
    b.move_text(QStringLiteral("D2"), kind_value, xy(1750, 0));
    b.move_text(QStringLiteral("J2"), kind_value, xy(15750, 0));
    // Left and bottom repeat the point given to begin_board(). The size is 175000 by 105000 units,
    // 44.45 by 26.67 mm, rounded in the Info text.
    b.finish_board(xy(-75000, -55000), xy(100000, 50000), gnd);

    b.add_info(QStringLiteral("Info 1"),
               QStringLiteral("<h2>Regulated 5 V supply</h2>"
                              "<p>A 7805 regulator makes 5 V at up to 1 A from 8 V to 20 V on J1 (pin 1 "
                              "positive, pin 2 ground); the output is on J2 (pin 1 +5 V, pin 2 ground).</p>"
                              "<p>D1 blocks a reversed input, C1 smooths the input and C2 keeps the regulator "
                              "stable; the green LED D2 with R1 shows that the output is on. Above 300 mA the "
                              "regulator needs a heat sink on its tab.</p>"
                              "<p>The board is 44.5 mm &times; 27 mm, through-hole parts on the top, 0.5 mm tracks "
                              "on both sides and a hatched ground plane on the bottom. It is laid out for a "
                              "clearance of 0.38 mm (15 thou): set it in the clearance dialog before the "
                              "check.</p>"));
}

}  // namespace

// The order has to follow the examples array in write_example_projects(), which is matched to
// these names by index.
QStringList example_project_names()
{
    return {QStringLiteral("blinker_555.tvn"), QStringLiteral("regulated_supply.tvn")};
}

bool write_example_projects(const QString &library_dir, const QString &projects_dir, QString *error)
{
    // The loop counts the names, not this array, so a name added without its function would index
    // past the end.
    void (*const examples[])(project_builder &) = {blinker, regulated_supply};
    const QStringList names = example_project_names();
    for (int i = 0; i < names.size(); ++i) {
        // A new builder for each example, since both use the same page names and idents such as U1
        // and R1.
        project_builder builder(library_dir, error);
        if (!error->isEmpty())
            return false;
        examples[i](builder);
        // The example runs to its end before error is looked at; this check keeps a project with
        // an unreadable part from being saved.
        if (!error->isEmpty())
            return false;
        if (!builder.save(projects_dir + QLatin1Char('/') + names.at(i)))
            return false;
    }
    return true;
}
