// Applying the settings table to the working settings and capturing them
// back, with the fallbacks for values the canvas cannot use.

#include <QColor>
#include <QtTest>

#include "design/program/settings_table.h"
#include "design/program/working_settings.h"
#include "design/records/static_tables.h"

namespace {

// Hands back a reference into settings_table, so a test can both set and read an entry through it.
// The key must be one the table knows, because setting_index() gives a negative index otherwise
// and the assert stops there.
QVariant &current(const char *key)
{
    const int i = setting_index(QString::fromLatin1(key));
    Q_ASSERT(i >= 0);
    return settings_table[i].current_value;
}

}  // namespace

class tst_working_settings : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void factory_values_applied();
    void colours_go_to_rows();
    void unreadable_colours_take_factory_values();
    void round_trip_data();
    void round_trip();
    void captured_types();
    void integer_texts_data();
    void integer_texts();
    void out_of_range_falls_back_data();
    void out_of_range_falls_back();
    void board_grid_data();
    void board_grid();
};

// Qt Test runs this once, ahead of all the tests. The colour rows have to be set up before init()
// makes the first apply_settings() call, which writes into them.
void tst_working_settings::initTestCase()
{
    init_static_tables();
    init_layer_and_colour_rows();
}

// Runs before every test and again before every data row, so a value set by one row cannot leak
// into the next. The reset alone changes only the table; the apply carries the factory values on
// to the working variables.
void tst_working_settings::init()
{
    reset_to_factory_values();
    apply_settings();
}

void tst_working_settings::factory_values_applied()
{
    // No apply is needed here, since init() has just done it. The int() casts give both sides of
    // QCOMPARE the same type, which it insists on.
    QCOMPARE(sch_pen_width_normal, 1000);
    QCOMPARE(int(sch_font_height), 10);
    QCOMPARE(pcb_pen_width_copper, 1500);
    QCOMPARE(pcb_pad_width, 5511);
    QCOMPARE(int(pcb_pad_layer_from), 7);
    QCOMPARE(int(pcb_pad_layer_to), 8);
    QCOMPARE(pcb_via_drill, 3149);
    QCOMPARE(sch_artistic_grid, 2500.0);
    QCOMPARE(int(pcb_grid_visible), 1);
    QCOMPARE(pcb_grid_size, 50.0);
    QCOMPARE(int(pcb_grid_thou), 1);
    QCOMPARE(pcb_grid_snap, qint8('I'));
    QCOMPARE(int(pcb_pad_via_filled), 0);
    QCOMPARE(pcb_ident_height, 8);
}

void tst_working_settings::colours_go_to_rows()
{
    // Colour keys are split between two tables: some land in colour_items, others in layer_table,
    // and SCH_colour_normal takes layer row 0.
    current("SCH_colour_background") = QColor(1, 2, 3);
    current("PCB_colour_selection") = QColor(4, 5, 6);
    current("SCH_colour_normal") = QColor(7, 8, 9);
    current("PCB_colour_copper1") = QColor(10, 11, 12, 128);  // alpha is kept
    current("PCB_colour_help") = QStringLiteral("#102030");
    apply_settings();
    QCOMPARE(colour_items[0].colour, QColor(1, 2, 3));
    QCOMPARE(colour_items[13].colour, QColor(4, 5, 6));
    QCOMPARE(layer_table[0].colour, QColor(7, 8, 9));
    QCOMPARE(layer_table[layer_copper_top].colour, QColor(10, 11, 12, 128));
    QCOMPARE(layer_table[layer_help].colour, QColor(0x10, 0x20, 0x30));
    // Keys left alone must still show their factory colours, which catches an apply that writes to
    // the wrong row.
    QCOMPARE(colour_items[8].colour, QColor(255, 0, 0));  // pad bottom, factory
    QCOMPARE(layer_table[layer_silk_top].colour, QColor(255, 255, 0));

    // Capture reads the colours back from the rows, so the entry given as text returns as a real
    // QColor.
    capture_settings();
    QCOMPARE(current("PCB_colour_copper1").value<QColor>().rgba(), QColor(10, 11, 12, 128).rgba());
    QCOMPARE(current("PCB_colour_help").userType(), int(QMetaType::QColor));
}

// A colour from a project file that names none: the row keeps a colour
// to paint with, the factory one, and the next save writes that.
void tst_working_settings::unreadable_colours_take_factory_values()
{
    // Three kinds of unusable value: a text that is no colour name, a number, and an invalid
    // QVariant.
    current("SCH_colour_page") = QStringLiteral("notacolour");
    current("PCB_colour_via") = QVariant(42);
    current("PCB_colour_silkbottom") = QVariant();
    apply_settings();
    QCOMPARE(colour_items[1].colour, QColor(255, 255, 255));
    QCOMPARE(colour_items[9].colour, QColor(0, 0, 255));
    QCOMPARE(layer_table[layer_silk_bottom].colour, QColor(255, 0, 0));
    capture_settings();
    // Checks every colour entry after the capture, so an unreadable value may not linger in the
    // table to be saved again.
    for (const setting_entry &e : settings_table)
        if (e.type == setting_colour)
            QVERIFY2(e.current_value.value<QColor>().isValid(), qPrintable(e.key));
}

// Values the dialogs can produce survive apply and capture unchanged.
void tst_working_settings::round_trip_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("pen width") << "SCH_pen_width_wire" << QVariant(1600);
    // Zero is a legal pen width, while a pad width of zero falls back to the factory value.
    QTest::newRow("zero pen width") << "PCB_pen_width_silk" << QVariant(0);
    // Font heights 2 and 100 are accepted; the fallback rows below use 1 and 200.
    QTest::newRow("font height 2") << "SCH_font_height" << QVariant(2);
    QTest::newRow("font height 100") << "PCB_font_height" << QVariant(100);
    QTest::newRow("bold") << "PCB_font_bold" << QVariant(true);
    QTest::newRow("fill") << "SCH_fill_polygon" << QVariant(true);
    QTest::newRow("pad shape 2") << "PCB_pad_shape" << QVariant(2);
    QTest::newRow("pad width 1") << "PCB_pad_width" << QVariant(1);
    // The largest pad height accepted; 100001 falls back.
    QTest::newRow("pad height max") << "PCB_pad_height" << QVariant(100000);
    // The factory from-layer is 7, so a to-layer of 7 leaves the pad on that single layer.
    QTest::newRow("pad top only") << "PCB_pad_layer_to" << QVariant(7);
    QTest::newRow("via bottom only") << "PCB_via_layer_from" << QVariant(8);
    QTest::newRow("drill") << "PCB_pad_drill" << QVariant(4000);
    QTest::newRow("artistic fine") << "SCH_artistic_grid" << QVariant(625.0);
    QTest::newRow("artistic coarse") << "SCH_artistic_grid" << QVariant(10000.0);
    // An in-between grid must come back as 3000, not rounded to a neighbour such as 2500.
    QTest::newRow("artistic odd") << "SCH_artistic_grid" << QVariant(3000.0);
    QTest::newRow("grid hidden") << "PCB_grid_visible" << QVariant(false);
    QTest::newRow("grid 12.5") << "PCB_grid_size" << QVariant(12.5);
    QTest::newRow("grid 7") << "PCB_grid_size" << QVariant(7.0);
    // The snap mode travels through the table as the int code of its letter, here 78 for 'N'.
    QTest::newRow("snap none") << "PCB_grid_snap" << QVariant(int('N'));
    QTest::newRow("snap grid") << "PCB_grid_snap" << QVariant(int('G'));
    QTest::newRow("gerber mode") << "PCB_pad_via_filled" << QVariant(true);
    QTest::newRow("ident 100") << "PCB_ident_height" << QVariant(100);
    QTest::newRow("ident 2") << "PCB_ident_height" << QVariant(2);
}

void tst_working_settings::round_trip()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    settings_table[setting_index(key)].current_value = value;
    apply_settings();
    // Wiping every entry after the apply proves that capture rebuilds the table from the working
    // settings. Without it, the value set above would still be there and the comparison would pass
    // even if capture did nothing.
    for (setting_entry &e : settings_table)
        e.current_value = QVariant();
    capture_settings();
    for (const setting_entry &e : settings_table) {
        // Every other entry must hold its factory value, so a setting that spills into another one
        // is caught too. The factory value is converted first, because captured values carry the
        // entry's own type.
        const QVariant want = e.key == key ? value : convert_setting_value(e.factory_value, e.type);
        QCOMPARE(e.current_value, want);
    }
}

void tst_working_settings::captured_types()
{
    capture_settings();
    for (const setting_entry &e : settings_table)
        QVERIFY2(e.current_value.userType() == e.type, qPrintable(e.key));
    // The working variable is a qint8 holding 'I', but capture must return a plain int, 73.
    QCOMPARE(current("PCB_grid_snap"), QVariant(73));
}

// Integer entries read from a project file arrive as texts.
void tst_working_settings::integer_texts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pen_width");
    QTest::newRow("number") << "12" << 12;
    // A text that is no number converts to 0, and the pen width takes that 0.
    QTest::newRow("no number") << "x" << 0;
    QTest::newRow("empty") << "" << 0;
    // The negative width is applied as it stands, with no fallback.
    QTest::newRow("negative") << "-5" << -5;
}

void tst_working_settings::integer_texts()
{
    QFETCH(QString, text);
    QFETCH(int, pen_width);
    current("PCB_pen_width_mask") = text;
    // 6000 differs from the factory 5511, so a pass shows that the text was really read.
    current("PCB_pad_width") = QStringLiteral("6000");
    current("SCH_font_bold") = QStringLiteral("true");
    apply_settings();
    QCOMPARE(pcb_pen_width_mask, pen_width);
    QCOMPARE(pcb_pad_width, 6000);
    QCOMPARE(int(sch_font_bold), 1);
}

// Values outside what the dialogs offer take their factory value.
void tst_working_settings::out_of_range_falls_back_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("font height 200") << "SCH_font_height" << QVariant(200);
    QTest::newRow("font height 1") << "PCB_font_height" << QVariant(1);
    // 266 is 256 + 10, so cutting it to a byte would give a valid height of 10. The range check
    // therefore has to come before the value is narrowed; the rows for 264 and 329 guard the same
    // order.
    QTest::newRow("font height 266 (low byte 10)") << "PCB_font_height" << QVariant(266);
    // The text converts to 0, which is below the smallest height.
    QTest::newRow("font height text") << "SCH_font_height" << QVariant("abc");
    QTest::newRow("pad shape 3") << "PCB_pad_shape" << QVariant(3);
    QTest::newRow("pad shape -1") << "PCB_pad_shape" << QVariant(-1);
    QTest::newRow("pad width 0") << "PCB_pad_width" << QVariant(0);
    QTest::newRow("pad height huge") << "PCB_pad_height" << QVariant(100001);
    QTest::newRow("pad drill negative") << "PCB_pad_drill" << QVariant(-3149);
    QTest::newRow("via width 0") << "PCB_via_width" << QVariant(0);
    QTest::newRow("via drill huge") << "PCB_via_drill" << QVariant(2000000000);
    QTest::newRow("pad layer 3") << "PCB_pad_layer_from" << QVariant(3);
    QTest::newRow("pad layer 13") << "PCB_pad_layer_to" << QVariant(13);
    QTest::newRow("via layer 264 (low byte 8)") << "PCB_via_layer_to" << QVariant(264);
    QTest::newRow("via layer -1") << "PCB_via_layer_from" << QVariant(-1);
    QTest::newRow("snap X") << "PCB_grid_snap" << QVariant(int('X'));
    QTest::newRow("snap 0") << "PCB_grid_snap" << QVariant(0);
    QTest::newRow("snap 329 (low byte I)") << "PCB_grid_snap" << QVariant(329);
    QTest::newRow("artistic 0") << "SCH_artistic_grid" << QVariant(0.0);
    QTest::newRow("artistic tiny") << "SCH_artistic_grid" << QVariant(1.0);
    // NaN makes every ordered comparison false, so a test for "too small or too large" alone would
    // let it through.
    QTest::newRow("artistic nan") << "SCH_artistic_grid" << QVariant(qQNaN());
    QTest::newRow("artistic huge") << "SCH_artistic_grid" << QVariant(1e9);
    QTest::newRow("ident 0") << "PCB_ident_height" << QVariant(0);
    QTest::newRow("ident 256") << "PCB_ident_height" << QVariant(256);
}

void tst_working_settings::out_of_range_falls_back()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    const int i = setting_index(key);
    settings_table[i].current_value = value;
    apply_settings();
    // Capturing again shows the fallback through the table, so one test serves every key without
    // naming its working variable.
    capture_settings();
    QCOMPARE(settings_table[i].current_value,
             convert_setting_value(settings_table[i].factory_value, settings_table[i].type));
}

void tst_working_settings::board_grid_data()
{
    // Size and unit are judged as a pair, so each row gives both and expects both.
    QTest::addColumn<QVariant>("size");
    QTest::addColumn<bool>("thou");
    QTest::addColumn<double>("applied_size");
    QTest::addColumn<bool>("applied_thou");
    QTest::newRow("50 thou") << QVariant(50.0) << true << 50.0 << true;
    QTest::newRow("1 mm") << QVariant(1.0) << false << 1.0 << false;
    QTest::newRow("0.05 mm") << QVariant(0.05) << false << 0.05 << false;
    // The smallest size accepted here; 0.001 thou below falls back.
    QTest::newRow("0.01 thou is one unit") << QVariant(0.01) << true << 0.01 << true;
    QTest::newRow("1000 mm") << QVariant(1000.0) << false << 1000.0 << false;
    // Unusable sizes take the factory size in the factory unit.
    QTest::newRow("zero thou") << QVariant(0.0) << true << 50.0 << true;
    // The unit must fall back with the size: keeping millimetres would turn the factory 50 thou,
    // or 1.27 mm, into a 50 mm grid.
    QTest::newRow("zero mm") << QVariant(0.0) << false << 50.0 << true;
    QTest::newRow("negative") << QVariant(-5.0) << true << 50.0 << true;
    QTest::newRow("below a unit") << QVariant(0.001) << true << 50.0 << true;
    QTest::newRow("nan") << QVariant(qQNaN()) << false << 50.0 << true;
    QTest::newRow("inf") << QVariant(qInf()) << true << 50.0 << true;
    QTest::newRow("beyond the scene") << QVariant(999999.0) << false << 50.0 << true;
    QTest::newRow("text") << QVariant("abc") << true << 50.0 << true;
    // A readable number in text form is used, and its unit is kept.
    QTest::newRow("number text") << QVariant("2.5") << false << 2.5 << false;
}

void tst_working_settings::board_grid()
{
    QFETCH(QVariant, size);
    QFETCH(bool, thou);
    QFETCH(double, applied_size);
    QFETCH(bool, applied_thou);
    // Both entries are set before the single apply, since the result depends on the two together.
    current("PCB_grid_size") = size;
    current("PCB_grid_thou") = thou;
    apply_settings();
    QCOMPARE(pcb_grid_size, applied_size);
    QCOMPARE(pcb_grid_thou != 0, applied_thou);
}

// Runs without a GUI application, so the tests need no display; QColor works without one.
QTEST_GUILESS_MAIN(tst_working_settings)
#include "tst_working_settings.moc"
