// The settings table's factory values and its transfer to and from the
// general default settings in the settings store.

#include <QColor>
#include <QSettings>
#include <QtTest>
#include <memory>

#include "design/program/program_state.h"
#include "design/program/settings_table.h"
#include "design/records/static_tables.h"
#include "support/test_support.h"

// Checks a global settings table against literal factory values, then drives its reset, read and
// write functions against a real QSettings store. The table and the store pointer are globals
// shared by the tests, so init() puts both into a known state before each test or data row and
// cleanup() detaches the store again. The tests put values into the store or the table, call the
// function under test, and compare variant types as well as values. Row order is part of what is
// checked, because the factory rows are matched to table entries by position.
class tst_settings_table : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void factory_table_data();
    void factory_table();
    void table_shape();
    void reset_restores_factory();
    void read_converts_by_type_data();
    void read_converts_by_type();
    void write_then_read_round_trip();
    void no_store_does_nothing();

private:
    // Declared before the store so that it is also destroyed after it, the order cleanup() follows
    // by hand.
    std::unique_ptr<test_environment> env;
    std::unique_ptr<QSettings> store;
};

void tst_settings_table::initTestCase()
{
    // Done once for the whole run, whereas init() repeats for each test function and each data
    // row.
    init_static_tables();
}

// The order counts: the environment exists before the store is opened, and the store is emptied
// before the table functions can reach it. The final reset is needed because the table outlives a
// test and may still hold values the last one set.
void tst_settings_table::init()
{
    env = std::make_unique<test_environment>();
    store = std::make_unique<QSettings>(QStringLiteral("Darmo"), QStringLiteral("Ardvin"));
    store->clear();
    // A plain pointer to what the unique_ptr owns, so it has to be cleared or redirected whenever
    // the store is replaced.
    settings_store = store.get();
    reset_to_factory_values();
}

void tst_settings_table::cleanup()
{
    // Cleared first so that the global never points at a destroyed store. The store goes before
    // the environment because QSettings writes pending changes in its destructor.
    settings_store = nullptr;
    store.reset();
    env.reset();
}

// Rows stand in table order, and the number that opens each tag is the index factory_table() looks
// up. An entry inserted into the table therefore needs its row at the same place here.
void tst_settings_table::factory_table_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("factory");
    struct colour_key {
        const char *key;
        QRgb rgb;
    };
    const colour_key colours[] = {
        {"SCH_colour_background", 0x646464},
        {"SCH_colour_page", 0xffffff},
        {"SCH_colour_grid", 0x000000},
        {"SCH_colour_selection", 0xff0000},
        {"PCB_colour_background", 0x000000},
        {"PCB_colour_grid", 0xffffff},
        {"PCB_colour_pad_through", 0x00ff00},
        {"PCB_colour_pad_top", 0x00ff00},
        {"PCB_colour_pad_bottom", 0xff0000},
        {"PCB_colour_via", 0x0000ff},
        {"PCB_colour_buried_via", 0x0000ff},
        {"PCB_colour_ratsnest", 0xffffff},
        {"PCB_colour_dynamic_ratsnest", 0xff0000},
        {"PCB_colour_selection", 0xffffff},
        {"SCH_colour_normal", 0x000000},
        {"SCH_colour_frame", 0x000000},
        {"SCH_colour_wire", 0x0000ff},
        {"PCB_colour_board", 0x0000ff},
        {"PCB_colour_pastetop", 0xff0000},
        {"PCB_colour_silktop", 0xffff00},
        {"PCB_colour_masktop", 0xff0000},
        {"PCB_colour_copper1", 0x00ff00},
        {"PCB_colour_copper16", 0xff0000},
        {"PCB_colour_maskbottom", 0xff0000},
        {"PCB_colour_silkbottom", 0xff0000},
        {"PCB_colour_pastebottom", 0xff0000},
        {"PCB_colour_help", 0x000000},
    };
    // Counts on through both lists: the 27 colours take rows 0 to 26, so SCH_pen_width_normal gets
    // 27 and PCB_ident_height gets 60.
    int row = 0;
    // QColor built from a QRgb ignores the alpha bits and is opaque, so 0x646464 becomes (100,
    // 100, 100) with alpha 255.
    for (const colour_key &c : colours)
        QTest::addRow("%d %s", row++, c.key) << c.key << 67 << QVariant(QColor(c.rgb));
    struct plain_key {
        const char *key;
        int type;
        QVariant value;
    };
    // The literal decides the variant type, which is compared too: 50.0 must keep its decimal
    // point, or the row would expect an int.
    const plain_key plain[] = {
        {"SCH_pen_width_normal", 2, 1000}, {"SCH_pen_width_frame", 2, 1000},  {"SCH_pen_width_wire", 2, 1000},
        {"SCH_fill_polygon", 1, 0},        {"SCH_font_height", 2, 10},        {"SCH_font_bold", 1, 0},
        {"SCH_font_italic", 1, 0},         {"PCB_pen_width_copper", 2, 1500}, {"PCB_pen_width_silk", 2, 500},
        {"PCB_pen_width_paste", 2, 500},   {"PCB_pen_width_mask", 2, 500},    {"PCB_pen_width_board", 2, 500},
        {"PCB_pen_width_help", 2, 500},    {"PCB_fill_polygon", 1, 0},        {"PCB_font_height", 2, 10},
        {"PCB_font_bold", 1, 0},           {"PCB_font_italic", 1, 0},         {"PCB_pad_shape", 2, 0},
        {"PCB_pad_width", 2, 5511},        {"PCB_pad_height", 2, 5511},       {"PCB_pad_layer_from", 2, 7},
        {"PCB_pad_layer_to", 2, 8},        {"PCB_pad_drill", 2, 3149},        {"PCB_via_width", 2, 5511},
        {"PCB_via_layer_from", 2, 7},      {"PCB_via_layer_to", 2, 8},        {"PCB_via_drill", 2, 3149},
        {"SCH_artistic_grid", 6, 2500.0},  {"PCB_grid_visible", 1, 1},        {"PCB_grid_size", 6, 50.0},
        {"PCB_grid_thou", 1, 1},           {"PCB_grid_snap", 2, 73},          {"PCB_pad_via_filled", 1, 0},
        {"PCB_ident_height", 2, 8},
    };
    for (const plain_key &p : plain)
        QTest::addRow("%d %s", row++, p.key) << p.key << p.type << p.value;
}

void tst_settings_table::factory_table()
{
    QFETCH(QString, key);
    QFETCH(int, type);
    QFETCH(QVariant, factory);
    // The tag "27 SCH_pen_width_normal" yields 27.
    const int row = QString::fromLatin1(QTest::currentDataTag()).section(' ', 0, 0).toInt();
    // QVERIFY leaves the function on failure, so the reference below is never taken past the end.
    QVERIFY(row < settings_table.size());
    const setting_entry &e = settings_table[row];
    QCOMPARE(e.key, key);
    QCOMPARE(e.type, type);
    // Exact variant types: booleans start as the integers 0 and 1.
    QCOMPARE(e.factory_value.userType(), factory.userType());
    QCOMPARE(e.factory_value, factory);
    QCOMPARE(e.current_value, factory);
    if (type == 67)
        QCOMPARE(e.factory_value.value<QColor>().alpha(), 255);
}

void tst_settings_table::table_shape()
{
    QCOMPARE(settings_table.size(), 61);
    QSet<QString> keys;
    for (const setting_entry &e : settings_table)
        keys.insert(e.key);
    // A set drops duplicates, so the full count here proves that no two entries share a key.
    QCOMPARE(keys.size(), 61);
    // The last entry, the first, and a key that is absent, which gives -1.
    QCOMPARE(setting_index(QStringLiteral("PCB_ident_height")), 60);
    QCOMPARE(setting_index(QStringLiteral("SCH_colour_background")), 0);
    QCOMPARE(setting_index(QStringLiteral("nothing")), -1);
}

void tst_settings_table::reset_restores_factory()
{
    // A string differs from every entry in type as well as value, so an entry the reset skipped
    // would show.
    for (setting_entry &e : settings_table)
        e.current_value = QStringLiteral("junk");
    reset_to_factory_values();
    // Two colours are compared with literals, since the loop below would also pass if current and
    // factory values were wrong alike.
    QCOMPARE(settings_table[setting_index("PCB_colour_pad_bottom")].current_value.value<QColor>(), QColor(255, 0, 0));
    QCOMPARE(settings_table[setting_index("PCB_colour_via")].current_value.value<QColor>(), QColor(0, 0, 255));
    for (const setting_entry &e : settings_table)
        QCOMPARE(e.current_value, e.factory_value);
}

void tst_settings_table::read_converts_by_type_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored");  // invalid: nothing stored
    QTest::addColumn<QVariant>("expected");
    // Text that is no number reads as 0, while a missing key gives the factory value 5511.
    QTest::newRow("int text") << "PCB_pad_width" << QVariant("abc") << QVariant(0);
    QTest::newRow("int missing") << "PCB_pad_width" << QVariant() << QVariant(5511);
    QTest::newRow("int number text") << "PCB_pad_width" << QVariant("6000") << QVariant(6000);
    QTest::newRow("colour hex text") << "SCH_colour_wire" << QVariant("#00ff00") << QVariant(QColor(0, 255, 0));
    // A colour that names none is never passed on: the factory colour.
    QTest::newRow("colour bad text") << "SCH_colour_wire" << QVariant("nonsense") << QVariant(QColor(0, 0, 255));
    QTest::newRow("colour short hex") << "PCB_colour_help" << QVariant("#12") << QVariant(QColor(0, 0, 0));
    QTest::newRow("colour stored") << "SCH_colour_wire" << QVariant(QColor(1, 2, 3, 40))
                                   << QVariant(QColor(1, 2, 3, 40));
    QTest::newRow("colour missing") << "SCH_colour_wire" << QVariant() << QVariant(QColor(0, 0, 255));
    // The factory value is the integer 1, but a read delivers a bool.
    QTest::newRow("bool missing") << "PCB_grid_visible" << QVariant() << QVariant(true);
    QTest::newRow("bool text false") << "PCB_grid_visible" << QVariant("false") << QVariant(false);
    QTest::newRow("bool zero") << "SCH_font_bold" << QVariant(0) << QVariant(false);
    QTest::newRow("double text") << "PCB_grid_size" << QVariant("12.5") << QVariant(12.5);
    QTest::newRow("double junk") << "PCB_grid_size" << QVariant("x") << QVariant(0.0);
    QTest::newRow("double missing") << "SCH_artistic_grid" << QVariant() << QVariant(2500.0);
}

void tst_settings_table::read_converts_by_type()
{
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    QFETCH(QVariant, expected);
    // An invalid variant leaves the key absent, as init() cleared the store.
    if (stored.isValid())
        store->setValue(key, stored);
    // Going through the file shows what the store really gives back.
    store->sync();
    read_general_default_settings();
    const QVariant got = settings_table[setting_index(key)].current_value;
    QCOMPARE(got.userType(), expected.userType());
    if (expected.userType() == QMetaType::QColor) {
        // An invalid QColor has the rgba of opaque black, so without this check it would pass for
        // the black expected of PCB_colour_help.
        QCOMPARE(got.value<QColor>().isValid(), expected.value<QColor>().isValid());
        if (expected.value<QColor>().isValid())
            QCOMPARE(got.value<QColor>().rgba(), expected.value<QColor>().rgba());
    } else {
        QCOMPARE(got, expected);
    }
}

void tst_settings_table::write_then_read_round_trip()
{
    // Change every entry to something other than its factory value.
    for (setting_entry &e : settings_table) {
        switch (e.type) {
        case setting_colour:
            // An alpha below 255 shows whether transparency survives the store.
            e.current_value = QColor(10, 20, 30, 200);
            break;
        case setting_bool:
            // The result is a bool, not the integer the factory value holds, and so matches the
            // type a read returns.
            e.current_value = !e.factory_value.toBool();
            break;
        case setting_int:
            e.current_value = e.factory_value.toInt() + 3;
            break;
        case setting_double:
            // A quarter is exact in binary, so 50.0 becomes exactly 50.25 and can be compared
            // without a tolerance.
            e.current_value = e.factory_value.toDouble() + 0.25;
            break;
        }
    }
    // A copy, because the reset and the read below overwrite the table.
    const QVector<setting_entry> written = settings_table;
    write_general_default_settings();
    store->sync();
    QCOMPARE(store->allKeys().size(), 61);
    QVERIFY(store->childGroups().isEmpty());  // bare keys, no group

    // A fresh store object reads the file itself.
    settings_store = nullptr;
    store = std::make_unique<QSettings>(QStringLiteral("Darmo"), QStringLiteral("Ardvin"));
    settings_store = store.get();
    // Without this the table would still hold the written values, and a read that did nothing
    // would pass.
    reset_to_factory_values();
    read_general_default_settings();
    for (int i = 0; i < settings_table.size(); ++i) {
        const QVariant &got = settings_table[i].current_value;
        const QVariant &want = written[i].current_value;
        QVERIFY2(got.userType() == want.userType(), qPrintable(settings_table[i].key));
        if (want.userType() == QMetaType::QColor)
            QCOMPARE(got.value<QColor>().rgba(), want.value<QColor>().rgba());
        else
            QCOMPARE(got, want);
    }
}

void tst_settings_table::no_store_does_nothing()
{
    // Only the global is cleared; the store object lives on until cleanup(). Both calls must cope
    // with the null pointer and leave the table as init() reset it.
    settings_store = nullptr;
    read_general_default_settings();
    write_general_default_settings();
    for (const setting_entry &e : settings_table)
        QCOMPARE(e.current_value, e.factory_value);
}

// QColor is a plain value type, so a core application without a display is enough.
QTEST_GUILESS_MAIN(tst_settings_table)
#include "tst_settings_table.moc"
