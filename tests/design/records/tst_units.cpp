// Display units: the table, lengths shown as text and typed text read back.

#include <QLocale>
#include <QtTest>
#include <climits>
#include <clocale>

#include "design/records/static_tables.h"
#include "design/records/units.h"

// Checks the conversion functions against fixed expected values while a German locale is active,
// so a decimal comma slipping in fails a row. The tests name units by their index in
// measure_units, which table() pins down: reordering that table breaks the rows of the other tests
// too. Each slot ending in _data fills the rows that its namesake then runs through one at a time,
// and initTestCase() runs before them all.
class tst_units : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void table();
    void length_to_text_data();
    void length_to_text();
    void text_to_length_data();
    void text_to_length();
    void shown_text_reads_back_data();
    void shown_text_reads_back();
    void unit_index_from_name_data();
    void unit_index_from_name();
};

void tst_units::initTestCase()
{
    // A locale with a decimal comma: nothing here may follow it.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Qt's default locale and the C library's are separate settings: strtod and printf follow this
    // one, QLocale the other, so both are switched.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    // If the default did not take effect, the run stops here, since the later tests would prove
    // nothing about the comma.
    QCOMPARE(QLocale().decimalPoint(), QLatin1Char(','));
    init_static_tables();
}

void tst_units::table()
{
    struct row {
        const char *name;
        float factor;
        int decimals;
    };
    const row expected[] = {{"mm", 3937, 3},       {"inch", 100000, 5}, {"thou", 100, 2},
                            {"metre", 3937000, 6}, {"cm", 39370, 4},    {"micron", 3.937f, 0}};
    // QCOMPARE leaves the slot when it fails, so a shorter table never gets as far as the indexing
    // below.
    QCOMPARE(measure_units.size(), 6);
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(measure_units[i].name, QString::fromLatin1(expected[i].name));
        QCOMPARE(measure_units[i].factor, expected[i].factor);
        QCOMPARE(measure_units[i].decimals, expected[i].decimals);
    }
}

void tst_units::length_to_text_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("text");
    const char *units[] = {"mm", "inch", "thou", "metre", "cm", "micron"};
    // One entry per unit, in the order of units. In mm 5511 / 3937 is 1.3998 and rounds to 1.4,
    // but the micron text is cut: 5511 / 3.937 is 1399.8 and shows as 1399.
    const char *pad[] = {"1.4", "0.05511", "55.11", "0.0014", "0.14", "1399"};
    const char *page[] = {"508.001", "20", "2000000" /*unused*/, "", "", "508001"};
    for (int u = 0; u < 6; ++u) {
        QTest::addRow("5511 %s", units[u]) << 5511 << u << pad[u];
        QTest::addRow("0 %s", units[u]) << 0 << u << "0";
        QTest::addRow("-5511 %s", units[u]) << -5511 << u << QString("-") + pad[u];
    }
    for (int u : {0, 1, 5})
        QTest::addRow("2000000 %s", units[u]) << 2000000 << u << page[u];
    QTest::newRow("drill mm") << 3149 << 0 << "0.8";
    QTest::newRow("drill micron") << 3149 << 5 << "799";
    // Rounding half away from zero at the unit's decimals.
    QTest::newRow("half up mm") << 3937 * 1000 + 2 << 0 << "1000";
    QTest::newRow("thou half") << 12345 << 2 << "123.45";
    QTest::newRow("thou tiny negative") << -1 << 2 << "-0.01";
    // -1 / 3937 is about -0.00025, which rounds to nothing at three decimals; the text must then
    // be 0 without a minus sign.
    QTest::newRow("mm tiny negative") << -1 << 0 << "0";
    // Six significant digits, then the exponent form.
    QTest::newRow("thou six digits") << 1234567 << 2 << "12345.7";
    QTest::newRow("inch six digits") << 1234567 << 1 << "12.3457";
    QTest::newRow("inch smallest") << 1 << 1 << "1e-05";
    QTest::newRow("int max thou") << INT_MAX << 2 << "2.14748e+07";
    QTest::newRow("int min micron") << INT_MIN << 5 << "-5.45462e+08";
    // 200 is far past the six entries of the table, and the expected text is that of index 0.
    QTest::newRow("bad unit is mm") << 5511 << 200 << "1.4";
}

void tst_units::length_to_text()
{
    QFETCH(int, length);
    QFETCH(int, unit);
    QFETCH(QString, text);
    // The leading :: picks the free function; without it the slot of the same name is found first
    // and the call does not compile.
    QCOMPARE(::length_to_text(length, quint8(unit)), text);
}

void tst_units::text_to_length_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("length");
    QTest::newRow("1.4 mm cut, not rounded") << "1.4" << 0 << 5511;
    // 1399 x 3.937 is 5507.9, cut to 5507: four less than the 5511 that is shown as 1399.
    QTest::newRow("1399 micron") << "1399" << 5 << 5507;
    QTest::newRow("inch") << "0.05511" << 1 << 5511;
    QTest::newRow("thou") << "55.11" << 2 << 5511;
    QTest::newRow("negative thou") << "-12.5" << 2 << -1250;
    QTest::newRow("cut toward zero") << "-1.4" << 0 << -5511;
    // Text that does not parse gives 0, the same as a typed zero, so a caller cannot tell the two
    // apart.
    QTest::newRow("empty") << "" << 0 << 0;
    QTest::newRow("not a number") << "abc" << 1 << 0;
    QTest::newRow("decimal comma is no number") << "1,4" << 0 << 0;
    QTest::newRow("just a point") << "." << 0 << 0;
    // Lengths beyond 32 bits saturate instead of wrapping.
    QTest::newRow("huge metre") << "999999.999999" << 3 << INT_MAX;
    QTest::newRow("huge inch") << "999999" << 1 << INT_MAX;
    QTest::newRow("huge negative metre") << "-999999" << 3 << INT_MIN;
    // The largest float is about 3.4e38, so 1e40 does not fit one, yet its sign still decides
    // which limit comes out.
    QTest::newRow("beyond float") << "1e40" << 0 << INT_MAX;
    QTest::newRow("beyond float negative") << "-1e40" << 0 << INT_MIN;
    QTest::newRow("nan") << "nan" << 0 << 0;
    // Shows that the text passes through a float: the nearest one to 21474.8 is 21474.80078125,
    // which times 100000 and cut gives 2147480078, not 2147480000.
    QTest::newRow("just inside") << "21474.8" << 1 << 2147480078;
}

void tst_units::text_to_length()
{
    QFETCH(QString, text);
    QFETCH(int, unit);
    QFETCH(int, length);
    QCOMPARE(::text_to_length(text, quint8(unit)), length);
}

void tst_units::shown_text_reads_back_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("read_back");
    QTest::newRow("micron loses a little") << 5511 << 5 << 5507;
    QTest::newRow("inch exact") << 5511 << 1 << 5511;
    // -1234.56 uses all six significant digits, so nothing is lost; a seventh would be rounded off
    // in the text.
    QTest::newRow("thou exact") << -123456 << 2 << -123456;
    QTest::newRow("mm cut") << 5511 << 0 << 5511;
    QTest::newRow("cm") << 39370 << 4 << 39370;
}

void tst_units::shown_text_reads_back()
{
    QFETCH(int, length);
    QFETCH(int, unit);
    QFETCH(int, read_back);
    QCOMPARE(::text_to_length(::length_to_text(length, quint8(unit)), quint8(unit)), read_back);
}

void tst_units::unit_index_from_name_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::newRow("mm") << "mm" << 0;
    QTest::newRow("inch") << "inch" << 1;
    QTest::newRow("thou") << "thou" << 2;
    QTest::newRow("metre") << "metre" << 3;
    QTest::newRow("cm") << "cm" << 4;
    QTest::newRow("micron") << "micron" << 5;
    // A name without a match gives 0, which is also the index of mm.
    QTest::newRow("case matters") << "Inch" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("padded") << " inch" << 0;
}

void tst_units::unit_index_from_name()
{
    QFETCH(QString, name);
    QFETCH(int, index);
    QCOMPARE(int(::unit_index_from_name(name)), index);
}

QTEST_GUILESS_MAIN(tst_units)
#include "tst_units.moc"
