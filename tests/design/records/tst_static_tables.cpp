// Paper formats, converter units, validators, pen and brush, and the layer
// and workspace colour rows.

#include <QCoreApplication>
#include <QPageSize>
#include <QRegExpValidator>
#include <QtTest>

#include "design/records/static_tables.h"

class tst_static_tables : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void paper_formats_sizes();
    void paper_formats_match_page_ids();
    void converter_units_table();
    void validators_data();
    void validators();
    void pen_and_brush();
    // Must stay ahead of layer_rows() and colour_rows(): Qt Test runs the slots in the order
    // declared, and those two fill the tables that this one expects empty.
    void rows_empty_until_completed();
    void layer_rows();
    void colour_rows();
    void layer_flip_data();
    void layer_flip();
};

void tst_static_tables::initTestCase()
{
    // Runs before the other slots, which rely on the formats, units, validators, pen and brush
    // being set up.
    init_static_tables();
    init_static_tables();  // a second call changes nothing
}

void tst_static_tables::paper_formats_sizes()
{
    struct row {
        const char *name;
        double width, height;  // mm or inches
        int inch;
    };
    const row expected[24] = {
        {"A1", 841, 594, 0},      {"A2", 594, 420, 0},          {"A3", 420, 297, 0},
        {"A4", 297, 210, 0},      {"A5", 210, 148, 0},          {"A6", 148, 105, 0},
        {"A7", 105, 74, 0},       {"B3", 515, 364, 0},          {"B4", 364, 257, 0},
        {"B5", 257, 182, 0},      {"B6", 182, 128, 0},          {"B7", 128, 91, 0},
        {"B8", 91, 64, 0},        {"C5E", 229, 163, 0},         {"Comm10E", 241, 105, 0},
        {"DLE", 220, 110, 0},     {"Executive", 10, 7.5, 1},    {"Folio", 330, 210, 0},
        {"Ledger", 432, 279, 0},  {"Legal", 14, 8.5, 1},        {"Letter", 11, 8.5, 1},
        {"Tabloid", 432, 279, 0}, {"Custom (mm)", 297, 210, 0}, {"Custom (inch)", 11, 8.5, 1},
    };
    QCOMPARE(paper_formats.size(), 24);
    for (int i = 0; i < 24; ++i) {
        const paper_format &p = paper_formats[i];
        // Lengths are in 1/100000 inch. A millimetre counts as 3937 units, cut from 3937.008, so
        // A4 is 297 * 3937 = 1169289 wide rather than the 1169291 of an exact conversion.
        const double scale = expected[i].inch ? 100000 : 3937;
        QCOMPARE(p.name, QString::fromLatin1(expected[i].name));
        QCOMPARE(p.width, qint32(expected[i].width * scale));
        QCOMPARE(p.height, qint32(expected[i].height * scale));
        QCOMPARE(p.inch, expected[i].inch);
    }
    QCOMPARE(paper_formats[3].width, 1169289);
    QCOMPARE(paper_formats[3].height, 826770);
    // Ledger and Tabloid: one size, two printer pages.
    QCOMPARE(paper_formats[18].width, paper_formats[21].width);
    QCOMPARE(paper_formats[18].height, paper_formats[21].height);
    // Equal sizes must not lead to one shared id, or the two names could not be told apart by
    // their printer page.
    QVERIFY(paper_formats[18].page_size_id != paper_formats[21].page_size_id);
    QCOMPARE(paper_formats[22].page_size_id, int(QPageSize::Custom));
    QCOMPARE(paper_formats[23].page_size_id, int(QPageSize::Custom));
}

// Printing picks the printer page by the row's id, so the id's paper must
// be the row's size.
void tst_static_tables::paper_formats_match_page_ids()
{
    for (const paper_format &p : paper_formats) {
        // Custom has no paper size of its own to compare with.
        if (p.page_size_id == QPageSize::Custom)
            continue;
        const QSizeF paper = QPageSize(QPageSize::PageSizeId(p.page_size_id)).size(QPageSize::Millimeter);
        // Back to millimetres with the exact factor: 1169289 units give 296.9994 mm, so a
        // tolerance is needed even for the rows given in millimetres.
        const double w = p.width * 25.4 / 100000, h = p.height * 25.4 / 100000;
        // Either orientation counts as a match, because the table's rows are wider than high while
        // Qt gives A4, for one, as 210 x 297. Each side may differ by up to 1 mm.
        const bool same = (qAbs(paper.width() - w) <= 1 && qAbs(paper.height() - h) <= 1)
                          || (qAbs(paper.width() - h) <= 1 && qAbs(paper.height() - w) <= 1);
        QVERIFY2(same, qPrintable(QString("%1: %2 x %3 mm, printer page %4 x %5 mm")
                                      .arg(p.name)
                                      .arg(w)
                                      .arg(h)
                                      .arg(paper.width())
                                      .arg(paper.height())));
    }
}

void tst_static_tables::converter_units_table()
{
    const char *names[] = {"cm", "dm", "feet", "inch", "metre", "micron", "mm", "thou", "yards"};
    // Microns in one unit, in the order of the names above. The rows tie together: a foot is 12 *
    // 25400 = 304800 and a yard three times that, 914400.
    const float microns[] = {10000, 100000, 304800, 25400, 1000000, 1, 1000, 25.4f, 914400};
    QCOMPARE(converter_units.size(), 9);
    for (int i = 0; i < 9; ++i) {
        QCOMPARE(converter_units[i].name, QString::fromLatin1(names[i]));
        QCOMPARE(converter_units[i].microns, microns[i]);
    }
}

void tst_static_tables::validators_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("state");
    // Intermediate means that more typing could still make the text valid, so an input field lets
    // it stand, whereas Invalid refuses the keystroke.
    const int bad = QValidator::Invalid, part = QValidator::Intermediate, ok = QValidator::Acceptable;
    // 0 signed length, 1 length, 2 integer, 3 converter, 4 number, 5 no semicolon
    QTest::newRow("signed neg") << 0 << "-12.5" << ok;
    QTest::newRow("signed comma") << 0 << "12,5" << ok;
    // A length needs its decimal mark, point or comma, so plain digits are still unfinished.
    QTest::newRow("signed no mark") << 0 << "12" << part;
    QTest::newRow("signed minus") << 0 << "-" << part;
    QTest::newRow("signed letter") << 0 << "1a" << bad;
    // Six digits are the limit on each side of the mark; a seventh cannot be mended by typing on.
    QTest::newRow("signed seven digits") << 0 << "1234567.1" << bad;
    QTest::newRow("signed six digits each") << 0 << "-999999.999999" << ok;
    QTest::newRow("length no minus") << 1 << "-1.0" << bad;
    QTest::newRow("length") << 1 << "1.4" << ok;
    QTest::newRow("length two marks") << 1 << "1.4.5" << bad;
    QTest::newRow("integer") << 2 << "1234567" << ok;
    QTest::newRow("integer eight") << 2 << "12345678" << bad;
    // Empty text is unfinished rather than wrong, so a field can be cleared before a new value is
    // typed.
    QTest::newRow("integer empty") << 2 << "" << part;
    QTest::newRow("converter ten") << 3 << "1234567890.1234567890" << ok;
    QTest::newRow("converter eleven") << 3 << "12345678901.0" << bad;
    QTest::newRow("number 1") << 4 << "1" << ok;
    QTest::newRow("number 9999") << 4 << "9999" << ok;
    // The number runs from 1 to 9999, and a leading 0 is refused at once instead of being left as
    // unfinished.
    QTest::newRow("number 0") << 4 << "0" << bad;
    QTest::newRow("number 10000") << 4 << "10000" << bad;
    QTest::newRow("no semicolon") << 5 << "GND net" << ok;
    QTest::newRow("semicolon") << 5 << "a;b" << bad;
    QTest::newRow("no semicolon empty") << 5 << "" << part;
}

void tst_static_tables::validators()
{
    QFETCH(int, which);
    QFETCH(QString, text);
    QFETCH(int, state);
    // The order must match the numbers in the "which" column. The array is built inside the test,
    // so it picks up the pointers after initTestCase() has run.
    QRegExpValidator *v[] = {signed_length_validator, length_validator, integer_validator,
                             converter_validator,     number_validator, no_semicolon_validator};
    // Stops the row here on a null pointer, before the call below would use it.
    QVERIFY(v[which]);
    // validate() takes the cursor position by reference, so it needs a variable.
    int pos = 0;
    QCOMPARE(int(v[which]->validate(text, pos)), state);
}

void tst_static_tables::pen_and_brush()
{
    QCOMPARE(default_pen.color(), QColor(Qt::black));
    // Width 0 makes a cosmetic pen in Qt, drawn one pixel wide at whatever scale the painter has.
    QCOMPARE(default_pen.width(), 0);
    QVERIFY(default_pen.isCosmetic());
    QCOMPARE(default_pen.style(), Qt::SolidLine);
    QCOMPARE(default_pen.capStyle(), Qt::RoundCap);
    QCOMPARE(default_pen.joinStyle(), Qt::RoundJoin);
    QCOMPARE(default_brush.color(), QColor(Qt::black));
    QCOMPARE(default_brush.style(), Qt::SolidPattern);
}

void tst_static_tables::rows_empty_until_completed()
{
    for (const layer_row &row : layer_table) {
        // A default QColor is invalid, which tells an unfilled row from one that was set to black.
        QVERIFY(!row.colour.isValid());
        QVERIFY(row.key.isEmpty() && row.name.isEmpty());
        QCOMPARE(int(row.schematic) + row.conductive, 0);
    }
    for (const colour_row &row : colour_items) {
        QVERIFY(!row.colour.isValid());
        QVERIFY(row.key.isEmpty() && row.name.isEmpty());
    }
}

void tst_static_tables::layer_rows()
{
    // Called in colour_rows() as well, so either test can be run by itself; a second call must
    // leave the same rows.
    init_layer_and_colour_rows();
    const char *keys[] = {"Normal",    "Frame",        "Wire",       "Board",      "PasteTop",    "SilkTop", "MaskTop",
                          "CopperTop", "CopperBottom", "MaskBottom", "SilkBottom", "PasteBottom", "Help"};
    const char *names[] = {"Normal",      "Frame",          "Wire",
                           "Board",       "Top Paste",      "Top Silk",
                           "Top Mask",    "1 Copper (Top)", "16 Copper (Bottom)",
                           "Bottom Mask", "Bottom Silk",    "Bottom Paste",
                           "Help"};
    for (int i = 0; i < layer_count; ++i) {
        QCOMPARE(layer_table[i].key, QString::fromLatin1(keys[i]));
        QCOMPARE(layer_table[i].name, QString::fromLatin1(names[i]));
        // Rows 0 to 2, Normal, Frame and Wire, belong to the schematic, and the rest to the board.
        QCOMPARE(int(layer_table[i].schematic), i <= 2 ? 1 : 0);
        // Wires and the two copper layers carry current; paste, silk and mask do not.
        QCOMPARE(int(layer_table[i].conductive), (i == 2 || i == 7 || i == 8) ? 1 : 0);
    }
}

void tst_static_tables::colour_rows()
{
    init_layer_and_colour_rows();
    // Background, Grid and Selection each occur twice, once for the schematic and once for the
    // board, so a key identifies a row only together with the schematic flag.
    const char *keys[] = {"Background",       "Page",     "Grid",      "Selection", "Background", "Grid",
                          "PadThrough",       "PadTop",   "PadBottom", "Via",       "ViaBuried",  "Ratsnest",
                          "Dynamic Ratsnest", "Selection"};
    const char *names[] = {"Background",       "Page",     "Grid",       "Selection", "Background", "Grid",
                           "Pad Through",      "Pad Top",  "Pad Bottom", "Via",       "Buried Via", "Ratsnest",
                           "Dynamic Ratsnest", "Selection"};
    for (int i = 0; i < colour_item_count; ++i) {
        QCOMPARE(colour_items[i].key, QString::fromLatin1(keys[i]));
        QCOMPARE(colour_items[i].name, QString::fromLatin1(names[i]));
        // The first four rows are the schematic's, which separates the repeated keys.
        QCOMPARE(int(colour_items[i].schematic), i < 4 ? 1 : 0);
    }
}

void tst_static_tables::layer_flip_data()
{
    QTest::addColumn<int>("layer");
    QTest::addColumn<int>("flipped");
    // Top and bottom partners add up to 15: paste 4 and 11, silk 5 and 10, mask 6 and 9, copper 7
    // and 8.
    const int pairs[][2] = {{4, 11}, {5, 10}, {6, 9}, {7, 8}};
    for (const auto &p : pairs) {
        QTest::addRow("%d", p[0]) << p[0] << p[1];
        QTest::addRow("%d", p[1]) << p[1] << p[0];
    }
    // Layers without a partner map to themselves, and so do 13 and 255, which lie past the last
    // row, Help at 12.
    for (int stays : {0, 1, 2, 3, 12, 13, 255})
        QTest::addRow("%d stays", stays) << stays << stays;
}

void tst_static_tables::layer_flip()
{
    QFETCH(int, layer);
    QFETCH(int, flipped);
    QCOMPARE(int(flipped_layer(quint8(layer))), flipped);
    // Flipping twice must restore the layer, so an object moved to the other side and back is
    // unchanged.
    QCOMPARE(int(flipped_layer(flipped_layer(quint8(layer)))), layer);
}

QTEST_GUILESS_MAIN(tst_static_tables)
#include "tst_static_tables.moc"
