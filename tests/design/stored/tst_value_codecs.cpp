// Attribute texts of the stored files: every encoder and decoder, the
// refusals they report and the texts of values outside their range.

#include <QLocale>
#include <QtTest>
#include <climits>
#include <clocale>

#include "design/records/design_state.h"
#include "design/records/design_types.h"
#include "design/records/static_tables.h"
#include "design/stored/value_codecs.h"

using decoder = quint8 (*)(const QString &);
// Qt Test keeps the columns of a data table as QVariant, so the function pointer type must be a
// known metatype before addColumn and QFETCH can carry it. This lets one table drive the five enum
// decoders.
Q_DECLARE_METATYPE(decoder)

class tst_value_codecs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls this before each test function and again before each row of a data table. The
    // loops over bad texts below also call it by hand, because a refusal stays up until it is
    // cleared.
    void init();
    void yn();
    void comma_count_of_bytes();
    // Qt Test pairs a slot ending in _data with the slot of the same name without the ending, and
    // runs the latter once for each row. Renaming one without the other breaks the pair.
    void double_to_text_data();
    void double_to_text();
    void text_to_double_data();
    void text_to_double();
    void enum_decoders_data();
    void enum_decoders();
    void enum_encoders_round_trip();
    void encoders_out_of_range();
    void object_kinds();
    void layer_keys();
    void layer_keys_before_rows_are_named();
    void pen_widths_data();
    void pen_widths();
    void points_data();
    void points();
    void points_read_as_comma_parts_data();
    void points_read_as_comma_parts();
    void points_written_as_decimal_pairs();
    void refusal_is_sticky();
};

void tst_value_codecs::initTestCase()
{
    // German writes a decimal comma and groups digits with points. A codec that followed the
    // default locale would write 1000.5 as "1000,5" and fail the rows below. The next line does
    // the same for the C library's conversions, as far as the system has that locale installed.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    init_static_tables();
}

void tst_value_codecs::init()
{
    // load_error and load_error_detail are globals shared with the decoders. Both are reset, so a
    // test sees only the refusals it caused itself.
    load_error = 0;
    load_error_detail.clear();
}

void tst_value_codecs::yn()
{
    QCOMPARE(bool_to_yn(1), QString("Y"));
    // A value other than zero counts as true, not just 1.
    QCOMPARE(bool_to_yn(255), QString("Y"));
    QCOMPARE(bool_to_yn(0), QString("N"));
    QCOMPARE(yn_to_bool("Y"), true);
    QCOMPARE(yn_to_bool("N"), false);
    QCOMPARE(int(load_error), 0);
    // Only the exact text "N" reads as false. Anything else that is not "Y" reads as true and
    // raises load_error, so the result alone does not tell a good "Y" from a bad text. The detail
    // is the bare text, without a "name=" prefix such as the enum decoders put before theirs.
    for (const char *text : {"y", "", "Yes", "1"}) {
        init();
        QCOMPARE(yn_to_bool(QString::fromLatin1(text)), true);
        QCOMPARE(int(load_error), 1);
        QCOMPARE(load_error_detail, QString::fromLatin1(text));
    }
}

void tst_value_codecs::double_to_text_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("2500") << 2500.0 << "2500";
    QTest::newRow("1000.5") << 1000.5 << "1000.5";
    // Six decimals are kept, so 0.0000004 rounds to 0.000000. The zeros after the point go, and
    // the point with them, which leaves "0".
    QTest::newRow("tiny") << 0.0000004 << "0";
    QTest::newRow("50") << 50.0 << "50";
    QTest::newRow("zero") << 0.0 << "0";
    // Only zeros after the decimal point may be dropped: 100 must not shrink to "1".
    QTest::newRow("tens kept") << 100.0 << "100";
    QTest::newRow("negative") << -12.25 << "-12.25";
    QTest::newRow("six decimals") << 0.123456 << "0.123456";
    // The seventh decimal, 7, rounds the sixth up: 0.1234567 becomes 0.123457.
    QTest::newRow("rounded at six") << 0.1234567 << "0.123457";
    // Large values are written out in full digits, never with an exponent.
    QTest::newRow("huge") << 1e15 << "1000000000000000";
    // Values that are no finite number have no stored form and are written as "0", as is the
    // infinity in the next row.
    QTest::newRow("nan") << qQNaN() << "0";
    QTest::newRow("inf") << qInf() << "0";
}

void tst_value_codecs::double_to_text()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    // The leading :: is needed: inside the class the plain name finds this test slot, which hides
    // the codec function.
    QCOMPARE(::double_to_text(value), text);
}

void tst_value_codecs::text_to_double_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    // Both comma and point are taken as the decimal separator, whatever the locale.
    QTest::newRow("comma") << "2,5" << 2.5;
    QTest::newRow("point") << "2.5" << 2.5;
    QTest::newRow("integer") << "2500" << 2500.0;
    QTest::newRow("negative") << "-0.75" << -0.75;
    QTest::newRow("junk") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    // The whole text must be one number. A second comma makes it 0, not 1.2 from the part that
    // could be read.
    QTest::newRow("two commas") << "1,2,3" << 0.0;
}

void tst_value_codecs::text_to_double()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(::text_to_double(text), value);
    QCOMPARE(int(load_error), 0);  // never refused
}

void tst_value_codecs::enum_decoders_data()
{
    QTest::addColumn<decoder>("decode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("detail");  // empty: accepted
    const decoder pin = text_to_pin_shape, port = text_to_port_shape, power = text_to_power_shape,
                  pad = text_to_pad_shape, pos = text_to_text_position;
    const char *pins[] = {"N", "L", "C", "D", "DC"};
    // The place in the array is the value expected: "N" is 0 and "DC" is 4. The port, power and
    // pad lists work the same way, so their order is part of the stored format.
    for (int i = 0; i < 5; ++i)
        QTest::addRow("pin %s", pins[i]) << pin << pins[i] << i << "";
    const char *ports[] = {"G", "I", "O", "B"};
    for (int i = 0; i < 4; ++i)
        QTest::addRow("port %s", ports[i]) << port << ports[i] << i << "";
    const char *powers[] = {"P", "S", "E", "C", "B"};
    for (int i = 0; i < 5; ++i)
        QTest::addRow("power %s", powers[i]) << power << powers[i] << i << "";
    const char *pads[] = {"E", "R", "RR"};
    for (int i = 0; i < 3; ++i)
        QTest::addRow("pad %s", pads[i]) << pad << pads[i] << i << "";
    // A text position is held as the character code of its letter, not as an index: "T" gives 84.
    for (const char *p : {"T", "L", "R", "B"})
        QTest::addRow("position %s", p) << pos << p << int(p[0]) << "";
    // Refused texts give 0 and a detail of the attribute name, an equals sign and the text as it
    // came. Matching is exact: case counts, blanks are not trimmed and a longer text is not cut to
    // a known letter.
    QTest::newRow("pin lower") << pin << "dc" << 0 << "shape=dc";
    QTest::newRow("pin empty") << pin << "" << 0 << "shape=";
    // Each decoder knows only its own letters. "P" is a power shape but no port shape, and "DC" in
    // the next row is a pin shape but no power shape.
    QTest::newRow("port power letter") << port << "P" << 0 << "shape=P";
    QTest::newRow("power DC") << power << "DC" << 0 << "shape=DC";
    QTest::newRow("pad RRR") << pad << "RRR" << 0 << "shape=RRR";
    QTest::newRow("pad blank") << pad << " E" << 0 << "shape= E";
    QTest::newRow("position lower") << pos << "t" << 0 << "position=t";
    QTest::newRow("position two") << pos << "TL" << 0 << "position=TL";
    QTest::newRow("position empty") << pos << "" << 0 << "position=";
}

void tst_value_codecs::enum_decoders()
{
    QFETCH(decoder, decode);
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(QString, detail);
    QCOMPARE(int(decode(text)), value);
    // For most kinds 0 is also a good value ("N", "G", "P", "E"), so the flag is what tells a
    // refusal from a real first entry.
    QCOMPARE(int(load_error), detail.isEmpty() ? 0 : 1);
    QCOMPARE(load_error_detail, detail);
}

void tst_value_codecs::enum_encoders_round_trip()
{
    // The bounds 5, 4, 5 and 3 are the numbers of shapes listed in enum_decoders_data. A shape
    // added there needs its bound raised here too, or its encoder goes untested.
    for (quint8 s = 0; s < 5; ++s)
        QCOMPARE(int(text_to_pin_shape(pin_shape_to_text(s))), int(s));
    for (quint8 s = 0; s < 4; ++s)
        QCOMPARE(int(text_to_port_shape(port_shape_to_text(s))), int(s));
    for (quint8 s = 0; s < 5; ++s)
        QCOMPARE(int(text_to_power_shape(power_shape_to_text(s))), int(s));
    for (quint8 s = 0; s < 3; ++s)
        QCOMPARE(int(text_to_pad_shape(pad_shape_to_text(s))), int(s));
    for (char p : {'T', 'L', 'R', 'B'}) {
        QCOMPARE(text_position_to_text(quint8(p)), QString(QLatin1Char(p)));
        QCOMPARE(int(text_to_text_position(text_position_to_text(quint8(p)))), int(p));
    }
    // The longest names are also compared literally, since a round trip alone would pass if
    // encoder and decoder shared the same wrong spelling.
    QCOMPARE(pin_shape_to_text(4), QString("DC"));
    QCOMPARE(pad_shape_to_text(2), QString("RR"));
    QCOMPARE(int(load_error), 0);
}

// Whatever a record holds, the text written is one the reader accepts.
void tst_value_codecs::encoders_out_of_range()
{
    // layer_key reads its texts from the layer rows, so these are filled in first for the "Normal"
    // check below.
    init_layer_and_colour_rows();
    // 5 is the first value past the last pin and power shape, and 255 the largest a quint8 holds.
    // Both fall back to the text of shape 0.
    for (int v : {5, 17, 255}) {
        QCOMPARE(pin_shape_to_text(quint8(v)), QString("N"));
        QCOMPARE(power_shape_to_text(quint8(v)), QString("P"));
    }
    for (int v : {4, 200})
        QCOMPARE(port_shape_to_text(quint8(v)), QString("G"));
    for (int v : {3, 255})
        QCOMPARE(pad_shape_to_text(quint8(v)), QString("E"));
    // The fallback here is "R", not the first letter. It also covers 0, which is what
    // text_to_text_position returns for a refused text.
    for (int v : {0, int('X'), int('t'), 255})
        QCOMPARE(text_position_to_text(quint8(v)), QString("R"));
    // 13 is one past the last of the thirteen keys listed in layer_keys, whose indices run from 0
    // to 12.
    for (int v : {13, 99, 255})
        QCOMPARE(layer_key(quint8(v)), QString("Normal"));
    // Kinds with no stored name give an empty string rather than the name of another kind, and the
    // encoder does not raise load_error.
    QCOMPARE(object_kind_name(kind_outline), QString());
    QCOMPARE(object_kind_name(16), QString());
    QCOMPARE(object_kind_name(255), QString());
    QCOMPARE(int(load_error), 0);
}

void tst_value_codecs::object_kinds()
{
    // The place in this list is the kind's number, from "wire" as 0 to "groundplane" as 13.
    const char *names[] = {"wire",  "polyline", "ellipse", "rectangle", "polygon", "text",  "ident",
                           "value", "pin",      "pad",     "via",       "port",    "power", "groundplane"};
    for (int k = 0; k < 14; ++k) {
        QCOMPARE(object_kind_name(quint8(k)), QString::fromLatin1(names[k]));
        QCOMPARE(int(object_kind_from_name(object_kind_name(quint8(k)))), k);
    }
    // The number of partpin lies outside 0 to 13, so the loop above does not reach it and it is
    // checked by its constant.
    QCOMPARE(object_kind_name(kind_partpin), QString("partpin"));
    QCOMPARE(int(object_kind_from_name("partpin")), int(kind_partpin));
    QCOMPARE(int(load_error), 0);
    // Names of a kind's length and first letter, and of its length alone.
    for (const char *bad : {"Wire", "", "outline", "node", "pan", "vie", "wirf", "polylinf", "partpix", "groundplanf",
                            "textx", "x", "ellipsf", "pox"}) {
        init();
        // The two lookups differ on an unknown name. object_kind_index returns -1 and leaves
        // load_error alone, so a caller can probe with it. object_kind_from_name returns 0, which
        // is also the kind "wire", and raises the flag, so its caller has to look at load_error.
        QCOMPARE(object_kind_index(QString::fromLatin1(bad)), -1);
        QCOMPARE(int(load_error), 0);
        QCOMPARE(int(object_kind_from_name(QString::fromLatin1(bad))), 0);
        QCOMPARE(int(load_error), 1);
        QCOMPARE(load_error_detail, QString("type=") + bad);
    }
    for (int k = 0; k < 14; ++k)
        QCOMPARE(object_kind_index(QString::fromLatin1(names[k])), k);
    QCOMPARE(object_kind_index(QStringLiteral("partpin")), int(kind_partpin));
}

void tst_value_codecs::layer_keys()
{
    init_layer_and_colour_rows();
    // Expected keys in row order: the index of a key is the layer number held in records, so
    // "Normal" is 0 and "Help" is 12.
    const char *keys[] = {"Normal",    "Frame",        "Wire",       "Board",      "PasteTop",    "SilkTop", "MaskTop",
                          "CopperTop", "CopperBottom", "MaskBottom", "SilkBottom", "PasteBottom", "Help"};
    for (int i = 0; i < layer_count; ++i) {
        QCOMPARE(layer_key(quint8(i)), QString::fromLatin1(keys[i]));
        QCOMPARE(int(layer_from_key(QString::fromLatin1(keys[i]))), i);
    }
    QCOMPARE(int(load_error), 0);
    // Also keys of a layer's length and first letter.
    for (const char *bad : {"copperTop", "", "Copper", "CopperTop ", "CopperTob", "Nermal", "SilkTip", "Helq", "H"}) {
        init();
        // A refused key gives layer 0, the same number as "Normal". Only the flag and the detail
        // show that the key was bad.
        QCOMPARE(int(layer_from_key(QString::fromLatin1(bad))), 0);
        QCOMPARE(int(load_error), 1);
        QCOMPARE(load_error_detail, QString("layer=") + bad);
    }
}

// A missing layer attribute reads as an empty text: it is refused even
// when the rows carry no keys yet.
void tst_value_codecs::layer_keys_before_rows_are_named()
{
    // layer_table is shared by all tests in this program, so its keys are kept here and put back
    // at the end.
    QString saved[layer_count];
    for (int i = 0; i < layer_count; ++i) {
        saved[i] = layer_table[i].key;
        layer_table[i].key.clear();
    }
    // With all keys blank, an empty text equals the key of row 0. A plain comparison would accept
    // it and return the same 0 a refusal gives, so the flag checked next is what matters.
    QCOMPARE(int(layer_from_key(QString())), 0);
    QCOMPARE(int(load_error), 1);
    QCOMPARE(load_error_detail, QString("layer="));
    for (int i = 0; i < layer_count; ++i)
        layer_table[i].key = saved[i];
}

void tst_value_codecs::pen_widths_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("schematic");
    QTest::addColumn<QString>("text");
    // Kept apart from width because the schematic form does not preserve every width.
    QTest::addColumn<int>("read_back");
    QTest::newRow("normal") << 1000 << 1 << "Normal" << 1000;
    QTest::newRow("semibold") << 1600 << 1 << "SemiBold" << 1600;
    QTest::newRow("bold") << 2200 << 1 << "Bold" << 2200;
    // A schematic knows three named widths: 1000, 1600 and 2200. Any other is written as "Bold",
    // so 1200 comes back as 2200.
    QTest::newRow("other is bold") << 1200 << 1 << "Bold" << 2200;
    QTest::newRow("zero is bold") << 0 << 1 << "Bold" << 2200;
    // With schematic 0 the width is written as a plain decimal integer and comes back unchanged,
    // negative values and INT_MAX included.
    QTest::newRow("board") << 1200 << 0 << "1200" << 1200;
    QTest::newRow("board negative") << -7 << 0 << "-7" << -7;
    QTest::newRow("board max") << INT_MAX << 0 << "2147483647" << INT_MAX;
}

void tst_value_codecs::pen_widths()
{
    QFETCH(int, width);
    QFETCH(int, schematic);
    QFETCH(QString, text);
    QFETCH(int, read_back);
    QCOMPARE(pen_width_to_text(width, quint8(schematic)), text);
    QCOMPARE(text_to_pen_width(text, quint8(schematic)), read_back);
    // Other words and non-numbers are never refused.
    QCOMPARE(text_to_pen_width("normal", 1), 2200);
    QCOMPARE(text_to_pen_width("", 1), 2200);
    // Board text that is no integer reads as 0, and so does a number too large for an int, as in
    // the next line.
    QCOMPARE(text_to_pen_width("x", 0), 0);
    QCOMPARE(text_to_pen_width("99999999999", 0), 0);
    QCOMPARE(int(load_error), 0);
}

void tst_value_codecs::points_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVector<QPoint>>("points");  // what text_to_points appends
    QTest::addColumn<QPoint>("point");            // what text_to_point gives
    using P = QVector<QPoint>;
    QTest::newRow("pair") << "5,-7" << P{{5, -7}} << QPoint(5, -7);
    QTest::newRow("bad y") << "5,x" << P{{5, 0}} << QPoint(5, 0);
    // text_to_points takes the parts two by two and drops one left over: "1,2,3,4,5" gives (1,2)
    // and (3,4), and the 5 is lost.
    QTest::newRow("odd count") << "1,2,3,4,5" << P{{1, 2}, {3, 4}} << QPoint(1, 2);
    QTest::newRow("empty part") << "1,2,,4" << P{{1, 2}, {0, 4}} << QPoint(1, 2);
    QTest::newRow("empty") << "" << P{} << QPoint(0, 0);
    // The two decoders part ways here. One part is no pair, so text_to_points appends nothing,
    // while text_to_point takes the 5 as x and reads the missing y as 0.
    QTest::newRow("one part") << "5" << P{} << QPoint(5, 0);
    // The comma makes a second, empty part that reads as 0, so unlike "5" this is a whole pair.
    QTest::newRow("trailing comma") << "5," << P{{5, 0}} << QPoint(5, 0);
    QTest::newRow("extremes") << "-2147483648,2147483647" << P{{INT_MIN, INT_MAX}} << QPoint(INT_MIN, INT_MAX);
    // 2147483648 is one more than INT_MAX. It reads as 0, neither clamped nor wrapped round, and
    // the y beside it is still read.
    QTest::newRow("overflow reads 0") << "2147483648,1" << P{{0, 1}} << QPoint(0, 1);
}

void tst_value_codecs::points()
{
    QFETCH(QString, text);
    QFETCH(QVector<QPoint>, points);
    QFETCH(QPoint, point);
    QCOMPARE(text_to_point(text), point);
    // The target starts with a point of its own, which shows that text_to_points appends and does
    // not clear what the caller already holds.
    QVector<QPoint> target{{9, 9}};
    text_to_points(text, target);
    const QVector<QPoint> expected = QVector<QPoint>{QPoint(9, 9)} + points;
    QCOMPARE(target, expected);
    QCOMPARE(int(load_error), 0);
    // Points written are read back exactly.
    if (points.size() == 1)
        QCOMPARE(text_to_point(point_to_text(points[0])), points[0]);
    QVector<QPoint> back;
    // An empty list is written as an empty text, which has to read back as no points rather than
    // as one point (0,0).
    text_to_points(points_to_text(points), back);
    QCOMPARE(back, points);
}

// What the point decoders read, literally: the text cut at every comma and
// each part a decimal integer as QString::toInt reads it (0 when it is none).
static QVector<QPoint> points_by_parts(const QString &text)
{
    QVector<QPoint> points;
    if (text.isEmpty())
        return points;
    const QStringList parts = text.split(QLatin1Char(','));
    // The condition i + 1 < size leaves out an unpaired last part. For "1,2,3", i = 0 gives (1,2),
    // and at i = 2 the test 3 < 3 ends the loop.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        points.append(QPoint(parts.at(i).toInt(), parts.at(i + 1).toInt()));
    return points;
}

static QPoint point_by_parts(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    // value() returns an empty string for a part that is not there, and toInt turns that into 0.
    // "5" therefore gives (5,0) and an empty text (0,0), where at() would be out of range.
    return QPoint(parts.value(0).toInt(), parts.value(1).toInt());
}

void tst_value_codecs::points_read_as_comma_parts_data()
{
    QTest::addColumn<QString>("text");
    // Numbers at the edges of what is stored and what an int holds, and
    // malformed ones.
    const char *const edges[] = {"0,0",
                                 "-0,-0",
                                 "-1073741824,1073741824",
                                 "-1073741825,1073741825",
                                 "999999999,-999999999",
                                 "1000000000,-1000000000",
                                 "2147483647,-2147483648",
                                 "2147483648,-2147483649",
                                 "99999999999999999999,1",
                                 "0000000012,-000000034",
                                 "007,-007",
                                 "+5,+0",
                                 " 5,6 ",
                                 "\t5,6\n",
                                 "5 6,7",
                                 "-,--5",
                                 "- 5,5-",
                                 "1.5,2e3",
                                 "0x10,1a",
                                 "\u0661\u0662,\uff13",
                                 "5",
                                 "5,",
                                 ",5",
                                 ",",
                                 ",,,",
                                 "1,2,3",
                                 "1,2,3,4,5,6",
                                 "123456789,-123456789,1234567890,-1234567890,12345678,9",
                                 "-999999999,-0000000001,0,00,-00,1,",
                                 "7,8,9 ,10,-,11,12-,13",
                                 "9999999,-9999999,12345678,-12345678,1,2",
                                 "1234567:,1,12/4567,12345678,7654321,1",
                                 "1200000,-0300400,5060708,90,8,-7,1234567,"};
    // The texts are taken as UTF-8 because one of them holds digits from outside ASCII.
    for (const char *e : edges)
        QTest::newRow(e) << QString::fromUtf8(e);
    // And texts of those characters at random.
    QRandomGenerator random(18);
    // Digits fill 31 of the 43 places and the comma 4, so most random texts hold numbers and
    // pairs, with signs, blanks and other characters breaking some of them. The fixed seed gives
    // the same rows on each run, so a failing "random" row can be run again by its name.
    const QString alphabet = QStringLiteral("0123456789012345678901234567890,,,,---+ x.\u0661");
    for (int i = 0; i < 300; ++i) {
        QString text;
        // Lengths run from 0 to 39, so an empty text can come up as well.
        const int length = int(random.bounded(40));
        for (int j = 0; j < length; ++j)
            text += alphabet.at(int(random.bounded(alphabet.size())));
        QTest::newRow(qPrintable(QStringLiteral("random %1").arg(i))) << text;
    }
}

void tst_value_codecs::points_read_as_comma_parts()
{
    QFETCH(QString, text);
    // The codecs are held against the plain split and toInt versions above, not against values
    // written by hand, so any text can be added to the table without working out its result.
    QCOMPARE(text_to_point(text), point_by_parts(text));
    QVector<QPoint> read{{-1, -1}};
    text_to_points(text, read);
    QCOMPARE(read, QVector<QPoint>{QPoint(-1, -1)} + points_by_parts(text));
    // The same read from the text's UTF-8 bytes, as a line in the writer's
    // form hands them over.
    const QByteArray bytes = text.toUtf8();
    // The byte decoders take a half-open range: end points one past the last byte. Both pointers
    // lead into bytes, which must stay alive and unchanged while they are used.
    const char *const begin = bytes.constData();
    const char *const end = begin + bytes.size();
    QCOMPARE(utf8_to_point(begin, end), point_by_parts(text));
    QVector<QPoint> from_bytes{{-1, -1}};
    utf8_to_points(begin, end, from_bytes);
    QCOMPARE(from_bytes, QVector<QPoint>{QPoint(-1, -1)} + points_by_parts(text));
    // Each part alone as an integer, with toInt's verdict.
    for (const QString &part : text.split(QLatin1Char(','))) {
        bool ok = false;
        const int expected = part.toInt(&ok);
        const QByteArray part_bytes = part.toUtf8();
        // Starts as the opposite of the expected verdict, so a utf8_to_int that never wrote to it
        // would fail the comparison below.
        bool bytes_ok = !ok;
        QCOMPARE(utf8_to_int(part_bytes.constData(), part_bytes.constData() + part_bytes.size(), &bytes_ok), expected);
        QCOMPARE(bytes_ok, ok);
    }
    // Malformed numbers read as 0 without raising load_error, in the text decoders and the byte
    // decoders alike.
    QCOMPARE(int(load_error), 0);
}

// Written as the decimals of QString::number joined by commas, whatever
// the locale.
void tst_value_codecs::points_written_as_decimal_pairs()
{
    QRandomGenerator random(7);
    // Values where the count of digits or the sign changes, and the ends of the int range. INT_MIN
    // is the awkward one: its positive counterpart does not fit in an int. Paired with each other
    // below, the twelve values give 144 points.
    const qint32 edges[] = {0, 1, -1, 9, 10, -10, 999999999, -1000000000, 1073741824, -1073741824, INT_MAX, INT_MIN};
    QVector<QPoint> points;
    for (const qint32 x : edges)
        for (const qint32 y : edges)
            points.append(QPoint(x, y));
    for (int i = 0; i < 200; ++i)
        points.append(QPoint(qint32(random.generate()), qint32(random.generate() >> int(random.bounded(32)))));
    QStringList parts;
    for (const QPoint &p : points) {
        const QString pair = QString::number(p.x()) + QLatin1Char(',') + QString::number(p.y());
        QCOMPARE(point_to_text(p), pair);
        // The buffer already holds text, so the comparison shows that append_point_text adds to
        // its end and leaves the start as it was.
        QByteArray bytes("x=");
        append_point_text(bytes, p);
        QCOMPARE(bytes, "x=" + pair.toLatin1());
        parts << pair;
    }
    QCOMPARE(points_to_text(points), parts.join(QLatin1Char(',')));
    QByteArray bytes("x=");
    append_points_text(bytes, points);
    QCOMPARE(bytes, "x=" + parts.join(QLatin1Char(',')).toLatin1());
    // append_integer_text takes 64-bit values: both ends of that range are tried, and 1 << 40,
    // which would be lost in 32 bits.
    for (const qint64 v : {qint64(0), qint64(-1), qint64(LLONG_MAX), qint64(LLONG_MIN), qint64(1) << 40}) {
        QByteArray number;
        append_integer_text(number, v);
        QCOMPARE(number, QByteArray::number(v));
    }
}

void tst_value_codecs::refusal_is_sticky()
{
    QCOMPARE(point_to_text(QPoint(-12000, 3500)), QString("-12000,3500"));
    QCOMPARE(points_to_text({{1, 2}, {-3, 4}}), QString("1,2,-3,4"));
    QCOMPARE(points_to_text({}), QString());
    // The returned 0 is ignored here. The call is made only to raise the flag and set the detail
    // that the following lines watch.
    text_to_pad_shape("Q");
    QCOMPARE(load_error_detail, QString("shape=Q"));
    text_to_pad_shape("R");  // a later good value leaves the flag up
    QCOMPARE(int(load_error), 1);
    QCOMPARE(load_error_detail, QString("shape=Q"));
    text_to_text_position("X");  // a later refusal replaces the detail
    QCOMPARE(int(load_error), 1);
    QCOMPARE(load_error_detail, QString("position=X"));
}

// Commas counted eight bytes at a time, at every length and offset, among
// bytes that differ from a comma in one bit (the top one among them).
void tst_value_codecs::comma_count_of_bytes()
{
    // A comma is 0x2C. '-' is 0x2D and differs in the lowest bit, and \xac differs in the top one.
    // Counting a word at a time usually means looking for zero bytes after an XOR with commas,
    // where '-' becomes 1, and a borrow or carry from the byte beside it could make it pass for a
    // match.
    const char near[] = {',', '+', '-', '.', '\x0c', '\xac', '\x6c', '\0', '1'};
    QRandomGenerator random(11);
    // Lengths 0 to 40 cover none to five whole words of eight bytes, with every remainder from 0
    // to 7 in between.
    for (int length = 0; length <= 40; ++length) {
        for (int round = 0; round < 20; ++round) {
            // The eight spare bytes leave room for an offset of up to 7. They are filled with the
            // same mix, commas included, so a count that strays outside the range is likely to
            // come out wrong.
            QByteArray bytes(length + 8, '0');
            for (int i = 0; i < bytes.size(); ++i)
                bytes[i] = near[random.bounded(int(sizeof near))];
            // Moving the start by 0 to 7 bytes varies how the range lies against word boundaries,
            // so the count may not rely on aligned input.
            const int offset = int(random.bounded(8));
            const char *begin = bytes.constData() + offset;
            QCOMPARE(utf8_comma_count(begin, begin + length), qint64(std::count(begin, begin + length, ',')));
        }
    }
}

// The codecs need no window system, so the test runs on a QCoreApplication and works without a
// display.
QTEST_GUILESS_MAIN(tst_value_codecs)
#include "tst_value_codecs.moc"
