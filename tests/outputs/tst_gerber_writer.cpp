// The Gerber text of one layer: the 2.4 number format, the aperture list,
// which objects each layer file takes, and the records of each kind, checked
// against literal text.

#include <QRandomGenerator>
#include <QtTest>

#include "canvas/canvas_fixture.h"
#include "canvas/view/current_document.h"
#include "design/board/clearance.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "outputs/gerber_writer.h"

namespace {

QByteArray layer_text(test_document &doc, int layer, bool board_and_drills = false, bool only_selected = false)
{
    gerber_options options;
    options.board_and_drills = board_and_drills;
    options.only_selected = only_selected;
    options.version = QStringLiteral("1.4.5");
    QString error;
    const QByteArray text = gerber_layer_file(doc.scene->object_list, layer, options, error);
    if (!error.isEmpty())
        qWarning("%s", qPrintable(error));
    return text;
}

// The lines between the aperture definitions and "M02*".
QList<QByteArray> records(const QByteArray &text)
{
    QList<QByteArray> lines = text.split('\n');
    const int start = lines.indexOf("G01*") + 1;
    const int end = lines.indexOf("M02*");
    return lines.mid(start, end - start);
}

QList<QByteArray> apertures(const QByteArray &text)
{
    QList<QByteArray> out;
    for (const QByteArray &line : text.split('\n'))
        if (line.startsWith("%AD"))
            out << line;
    return out;
}

// The size of an aperture line ("%ADD10C,0.0084*%") in internal units.
qint64 aperture_size(const QByteArray &line)
{
    const int comma = line.indexOf(',');
    return qint64(std::llround(line.mid(comma + 1, line.indexOf('*') - comma - 1).toDouble() * 100000));
}

// The y of every record drawn with the aperture, in internal units (the
// file's y negated back).
QList<qint64> record_ys(const QByteArray &text, const QByteArray &code)
{
    QList<qint64> ys;
    bool selected = false;
    for (const QByteArray &line : records(text)) {
        if (line.startsWith('D')) {
            selected = line == code + "*";
            continue;
        }
        const int y = line.indexOf('Y');
        if (selected && y > 0)
            ys << -line.mid(y + 1, line.indexOf('D') - y - 1).toLongLong() * 10;
    }
    return ys;
}

// A "?" on the top copper: the stroke and the dot of the test font.
object_data *question_mark(test_document &doc, int height, bool bold)
{
    auto *text = new object_data(kind_text);
    text->text = QStringLiteral("?");
    text->textheight = qint8(height);
    text->bold = bold ? 1 : 0;
    text->textposition = pos_right;
    text->layer = text->layerto = layer_copper_top;
    doc.add(text);
    text->update_geometry();
    return text;
}

// The smallest distance from a point of the text at which a via of width
// 1000 in the direction (dx, dy) passes the check with no clearance.
qint32 passing_distance(const object_data *text, const QPoint &from, int dx, int dy)
{
    node_data node;
    object_data via(kind_via);
    via.layer = layer_copper_top;
    via.layerto = layer_copper_bottom;
    via.width = via.height = 1000;
    via.shape = pad_round;
    via.node1 = &node;
    const working_clearance_scope none(0, 0, 0);
    qint32 low = 0, high = 100000;  // too close at low, passes at high
    while (high - low > 1) {
        const qint32 d = (low + high) / 2;
        node.point = from + QPoint(dx * d, dy * d);
        (insulation_check_pair(text, &via) ? high : low) = d;
    }
    return high;
}

const QByteArray header = "G04 Gerber R-274X file produced by Ardvin 1.4.5*\n%FSLAX24Y24*%\n%MOIN*%\n";

// The number of a value as the format defines it, made the plain way: the
// digits of value / 10 (truncated toward zero, at least 1), with leading
// zeros to five characters up to three digits and to six beyond, or
// split into inches and four decimals; empty outside the format.
QByteArray reference_number(qint64 value, bool with_point)
{
    qint64 magnitude = qAbs(value / 10);
    if (magnitude >= 1000000)
        return QByteArray();
    if (magnitude == 0)
        magnitude = 1;
    const QByteArray digits = QByteArray::number(magnitude);
    const QByteArray sign = value < 0 ? "-" : "";
    if (with_point) {
        const QByteArray padded = digits.rightJustified(5, '0');
        return sign + padded.left(padded.size() - 4) + "." + padded.right(4);
    }
    return sign + digits.rightJustified(digits.size() <= 3 ? 5 : 6, '0');
}

// A silk polyline through the points.
object_data *add_polyline(test_document &doc, const QVector<QPoint> &points)
{
    auto *line = new object_data(kind_polyline);
    line->points = points;
    line->penwidth = 500;
    line->layer = layer_silk_top;
    doc.add(line);
    return line;
}

// The file of one polyline through the points, made the plain way.
QByteArray reference_polyline_file(const QVector<QPoint> &points)
{
    QByteArray text = header + "%ADD10C,0.0050*%\nG01*\nD10*\n";
    for (int i = 0; i < points.size(); ++i)
        text += "X" + reference_number(points.at(i).x(), false) + "Y"
                + reference_number(-qint64(points.at(i).y()), false) + (i == 0 ? "D02*\n" : "D01*\n");
    return text + "M02*\n";
}

}  // namespace

class tst_gerber_writer : public QObject {
    Q_OBJECT

private slots:
    void init();
    void number_format_data();
    void number_format();
    void number_format_matches_the_plain_reference();
    void repeated_coordinates_data();
    void repeated_coordinates();
    void long_file_of_every_number_length();
    void apertures_shared_by_their_text();
    void values_outside_the_format_are_refused();
    void worked_example_and_empty_layer();
    void apertures_follow_first_use();
    void long_file_keeps_every_record_in_order();
    void pads_reach_their_layers_data();
    void pads_reach_their_layers();
    void pad_shapes();
    void filled_shapes_are_regions();
    void outlines_texts_and_planes();
    void text_strokes_are_the_checked_copper_data();
    void text_strokes_are_the_checked_copper();
    void track_beside_checked_text_copper();
    void only_selected();
};

void tst_gerber_writer::init()
{
    init_canvas_globals();
    install_test_font();
}

void tst_gerber_writer::number_format_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("pointed");
    const struct {
        qint64 value;
        const char *plain;
        const char *pointed;
    } rows[] = {
        {0, "00001", "0.0001"},
        {5, "00001", "0.0001"},
        {-5, "-00001", "-0.0001"},
        {9, "00001", "0.0001"},
        {10, "00001", "0.0001"},
        {-10, "-00001", "-0.0001"},
        {15, "00001", "0.0001"},
        {-15, "-00001", "-0.0001"},
        {999, "00099", "0.0099"},
        {1000, "00100", "0.0100"},
        {1500, "00150", "0.0150"},
        {9999, "00999", "0.0999"},
        {10000, "001000", "0.1000"},
        {99999, "009999", "0.9999"},
        {100000, "010000", "1.0000"},
        {-50000, "-005000", "-0.5000"},
        {999999, "099999", "9.9999"},
        {2000000, "200000", "20.0000"},
        {-2000000, "-200000", "-20.0000"},
        {9999999, "999999", "99.9999"},
    };
    for (const auto &r : rows)
        QTest::addRow("%lld", r.value) << r.value << QString::fromLatin1(r.plain) << QString::fromLatin1(r.pointed);
}

void tst_gerber_writer::number_format()
{
    QFETCH(qint64, value);
    QFETCH(QString, plain);
    QFETCH(QString, pointed);
    QCOMPARE(gerber_number(value, false), plain);
    QCOMPARE(gerber_number(value, true), pointed);
}

void tst_gerber_writer::number_format_matches_the_plain_reference()
{
    // Every value near zero and near each step of the digit count, and
    // values spread over the whole format and beyond it.
    QVector<qint64> values;
    for (qint64 v = -30000; v <= 30000; ++v)
        values << v;
    for (qint64 step = 100000; step <= 100000000; step *= 10) {
        for (qint64 d = -200; d <= 200; ++d)
            values << step + d << -step + d;
    }
    QRandomGenerator random(77);
    for (int i = 0; i < 200000; ++i)
        values << qint64(random.bounded(2 * 10000100)) - 10000100;
    int mismatches = 0;
    for (qint64 v : qAsConst(values)) {
        for (bool with_point : {false, true}) {
            QByteArray text;
            const bool inside = format_gerber_number(v, with_point, text);
            const QByteArray expected = reference_number(v, with_point);
            if (inside != !expected.isEmpty() || text != expected) {
                if (++mismatches <= 5)
                    qWarning("%lld: %s instead of %s", v, text.constData(), expected.constData());
            }
        }
    }
    QCOMPARE(mismatches, 0);
}

void tst_gerber_writer::repeated_coordinates_data()
{
    // A line repeats the text of a coordinate the line before wrote only
    // when the value is the same: values of one text, a sign apart, or x
    // and y swapped are written anew.
    QTest::addColumn<QVector<QPoint>>("points");
    QTest::newRow("the same point") << QVector<QPoint>{{1000, 2000}, {1000, 2000}, {1000, 2000}};
    QTest::newRow("along each axis") << QVector<QPoint>{{0, 0}, {0, 5000}, {7000, 5000}, {7000, 0}, {0, 0}};
    QTest::newRow("one text, other values") << QVector<QPoint>{{5, 9}, {9, 5}, {0, 0}, {-5, -9}, {5, 9}};
    QTest::newRow("signs apart") << QVector<QPoint>{{-12345, 12345}, {12345, 12345}, {12345, -12345}, {-12345, -12345}};
    QTest::newRow("x becomes y") << QVector<QPoint>{{3000, -4000}, {-4000, 3000}, {3000, -4000}};
    QTest::newRow("lengths change") << QVector<QPoint>{
        {9999, 10000}, {10000, 9999}, {999999, -999999}, {-9999999, 9999999}, {9999, 10000}};
}

void tst_gerber_writer::repeated_coordinates()
{
    QFETCH(QVector<QPoint>, points);
    test_document doc(false);
    add_polyline(doc, points);
    QCOMPARE(layer_text(doc, layer_silk_top), reference_polyline_file(points));
}

void tst_gerber_writer::long_file_of_every_number_length()
{
    // Some megabytes of lines, beyond the room the writer first makes and
    // through several of its growths: x or y repeated from the line before
    // now and then, numbers of every length and sign.
    QRandomGenerator random(4242);
    QVector<QPoint> points;
    const int spans[] = {20, 2000, 200000, 9999999};
    auto value = [&] {
        const int span = spans[random.bounded(4)];
        return int(random.bounded(2 * span + 1)) - span;
    };
    QPoint p(0, 0);
    for (int i = 0; i < 400000; ++i) {
        switch (random.bounded(4)) {
        case 0:
            p.setX(value());
            break;
        case 1:
            p.setY(value());
            break;
        default:
            p = QPoint(value(), value());
            break;
        }
        points << p;
    }
    test_document doc(false);
    add_polyline(doc, points);
    const QByteArray text = layer_text(doc, layer_silk_top);
    const QByteArray expected = reference_polyline_file(points);
    QVERIFY(expected.size() > 6000000);
    QCOMPARE(text.size(), expected.size());
    QVERIFY(text == expected);
}

void tst_gerber_writer::apertures_shared_by_their_text()
{
    // Objects whose sizes give one definition share its aperture, whatever
    // their kind; a rectangle of the same size is another one.
    test_document doc(false);
    node_data *a = doc.add_node(0, 0);
    node_data *b = doc.add_node(1000, 0);
    doc.add_wire(a, b, 1500, layer_copper_top);
    doc.add_pad(doc.add_node(5000, 0), 1500, 1500, 800, layer_copper_top, layer_copper_top, pad_rectangle);
    doc.add_pad(doc.add_node(9000, 0), 1500, 1600, 800, layer_copper_top, layer_copper_top, pad_rectangle);
    doc.add_wire(a, b, 1505, layer_copper_top);
    doc.add_pad(doc.add_node(6000, 0), 1509, 1509, 800, layer_copper_top, layer_copper_top, pad_round);
    doc.add_pad(doc.add_node(7000, 0), 1500, 3000, 800, layer_copper_top, layer_copper_top, pad_rounded_rectangle);
    doc.add_pad(doc.add_node(8000, 0), 1509, 1505, 800, layer_copper_top, layer_copper_top, pad_rectangle);
    doc.add_wire(a, b, 1510, layer_copper_top);
    const QByteArray text = layer_text(doc, layer_copper_top);
    QCOMPARE(apertures(text), (QList<QByteArray>{"%ADD10C,0.0150*%", "%ADD11R,0.0150X0.0150*%",
                                                 "%ADD12R,0.0150X0.0160*%", "%ADD13C,0.0151*%"}));
    QList<QByteArray> selections;
    for (const QByteArray &line : records(text))
        if (!line.startsWith('X'))
            selections << line;
    QCOMPARE(selections, (QList<QByteArray>{"D10*", "D11*", "D12*", "D10*", "D10*", "D10*", "D11*", "D13*"}));
}

void tst_gerber_writer::values_outside_the_format_are_refused()
{
    for (qint64 value : {qint64(10000000), qint64(-10000000), qint64(INT_MAX), qint64(INT_MIN)}) {
        QByteArray text = "kept";
        QVERIFY(!format_gerber_number(value, false, text));
        QVERIFY(!format_gerber_number(value, true, text));
        QCOMPARE(text, QByteArray("kept"));
    }
    // A track reaching 100 inches, a pad that large, a text too high for a
    // stroke: the layer is refused whole, with a message.
    test_document doc(false);
    doc.add_wire(doc.add_node(0, 0), doc.add_node(10000000, 0), 1000, layer_copper_top);
    gerber_options options;
    QString error;
    QVERIFY(gerber_layer_file(doc.scene->object_list, layer_copper_top, options, error).isEmpty());
    QVERIFY(error.contains(QStringLiteral("100 inches")));
    QVERIFY(error.contains(QStringLiteral("100.00000")));
    // Far in y: the drawing's y is named, not the file's negated one.
    test_document doc2(false);
    doc2.add_pad(doc2.add_node(0, -12000000), 2000, 2000, 800, layer_copper_top, layer_copper_top);
    QVERIFY(gerber_layer_file(doc2.scene->object_list, layer_copper_top, options, error).isEmpty());
    QVERIFY(error.contains(QStringLiteral("-120.00000")));
    // Fine on the layers it does not reach.
    QVERIFY(!gerber_layer_file(doc2.scene->object_list, layer_silk_top, options, error).isEmpty());
    QVERIFY(error.isEmpty());
    // A rectangle whose far corner lies past the 32-bit range: refused too.
    test_document doc3(false);
    auto *rect = new object_data(kind_rectangle);
    rect->point1 = QPoint(1 << 30, 1 << 30);
    rect->width = 1 << 30;
    rect->height = 1 << 30;
    rect->penwidth = 300;
    rect->layer = layer_silk_top;
    doc3.add(rect);
    QVERIFY(gerber_layer_file(doc3.scene->object_list, layer_silk_top, options, error).isEmpty());
    QVERIFY(!error.isEmpty());
    // So is an ellipse whose outline reaches past it, on either side.
    for (const int side : {1, -1}) {
        test_document doc4(false);
        auto *ellipse = new object_data(kind_ellipse);
        ellipse->point1 = QPoint(side * (1 << 30), side * (1 << 30));
        ellipse->width = 1 << 30;
        ellipse->height = 1 << 30;
        ellipse->penwidth = 300;
        ellipse->layer = layer_silk_top;
        doc4.add(ellipse);
        QVERIFY(gerber_layer_file(doc4.scene->object_list, layer_silk_top, options, error).isEmpty());
        QVERIFY(!error.isEmpty());
    }
}

void tst_gerber_writer::worked_example_and_empty_layer()
{
    test_document doc(false);
    doc.add_wire(doc.add_node(0, 0), doc.add_node(100000, 0), 1500, layer_copper_top);
    QCOMPARE(layer_text(doc, layer_copper_top),
             header + "%ADD10C,0.0150*%\nG01*\nD10*\nX00001Y00001D02*\nX010000Y00001D01*\nM02*\n");
    QCOMPARE(layer_text(doc, layer_silk_top), header + "%ADD10C,0.0550*%\nG01*\nM02*\n");
}

void tst_gerber_writer::apertures_follow_first_use()
{
    test_document doc(false);
    node_data *a = doc.add_node(0, 0);
    node_data *b = doc.add_node(1000, 0);
    doc.add_wire(a, b, 1000, layer_copper_top);
    doc.add_wire(b, a, 2000, layer_copper_top);
    doc.add_wire(a, b, 1000, layer_copper_top);
    doc.add_pad(doc.add_node(5000, 5000), 6000, 4000, 3000, layer_copper_top, layer_copper_bottom, pad_rectangle);
    const QByteArray text = layer_text(doc, layer_copper_top);
    QCOMPARE(apertures(text), (QList<QByteArray>{"%ADD10C,0.0100*%", "%ADD11C,0.0200*%", "%ADD12R,0.0600X0.0400*%"}));
    const QList<QByteArray> lines = records(text);
    QCOMPARE(lines.at(0), QByteArray("D10*"));
    QCOMPARE(lines.at(3), QByteArray("D11*"));
    QCOMPARE(lines.at(6), QByteArray("D10*"));
    QCOMPARE(lines.at(9), QByteArray("D12*"));
    QCOMPARE(lines.at(10), QByteArray("X00500Y-00500D03*"));
    // Every file starts again at D10.
    QCOMPARE(apertures(layer_text(doc, layer_mask_top)), QList<QByteArray>{"%ADD10R,0.0600X0.0400*%"});
}

void tst_gerber_writer::long_file_keeps_every_record_in_order()
{
    // Far more records than the writer gathers before it adds them to the
    // file, each of its own: none lost, none doubled, none out of place.
    test_document doc(false);
    const int tracks = 6000;
    QByteArray expected = header + "%ADD10C,0.0200*%\n%ADD11C,0.0100*%\nG01*\n";
    for (int i = 0; i < tracks; ++i) {
        const int pen = i % 3 ? 1000 : 2000;
        doc.add_wire(doc.add_node(i * 10, 0), doc.add_node(i * 10, 50000 + i * 10), pen, layer_copper_top);
        expected += pen == 2000 ? "D10*\n" : "D11*\n";
        expected += "X" + gerber_number(i * 10, false).toLatin1() + "Y00001D02*\n";
        expected += "X" + gerber_number(i * 10, false).toLatin1() + "Y"
                    + gerber_number(-(50000 + i * 10), false).toLatin1() + "D01*\n";
    }
    expected += "M02*\n";
    QVERIFY(expected.size() > 200000);
    QCOMPARE(layer_text(doc, layer_copper_top), expected);
}

void tst_gerber_writer::pads_reach_their_layers_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("board_and_drills");
    QTest::addColumn<QList<int>>("layers");
    QTest::addColumn<QList<int>>("pad_only");  // the paste a pad gets and a via does not
    const QList<int> through{layer_mask_top, layer_copper_top, layer_copper_bottom, layer_mask_bottom};
    QTest::newRow("top") << int(layer_copper_top) << int(layer_copper_top) << false
                         << QList<int>{layer_mask_top, layer_copper_top} << QList<int>{layer_paste_top};
    QTest::newRow("bottom") << int(layer_copper_bottom) << int(layer_copper_bottom) << false
                            << QList<int>{layer_copper_bottom, layer_mask_bottom} << QList<int>{layer_paste_bottom};
    QTest::newRow("through") << int(layer_copper_top) << int(layer_copper_bottom) << false << through << QList<int>();
    // Stored the other way round: still copper and mask on both sides.
    QTest::newRow("through reversed") << int(layer_copper_bottom) << int(layer_copper_top) << false << through
                                      << QList<int>();
    QTest::newRow("board and drills") << int(layer_copper_top) << int(layer_copper_bottom) << true
                                      << (QList<int>{layer_board} + through) << QList<int>();
    QTest::newRow("board and drills reversed") << int(layer_copper_bottom) << int(layer_copper_top) << true
                                               << (QList<int>{layer_board} + through) << QList<int>();
    QTest::newRow("board and drills top") << int(layer_copper_top) << int(layer_copper_top) << true
                                          << QList<int>{layer_mask_top, layer_copper_top} << QList<int>();
}

void tst_gerber_writer::pads_reach_their_layers()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, board_and_drills);
    QFETCH(QList<int>, layers);
    QFETCH(QList<int>, pad_only);
    for (quint8 kind : {quint8(kind_pad), quint8(kind_via)}) {
        test_document doc(false);
        doc.add_pad(doc.add_node(1000, 2000), 5000, 5000, 3149, quint8(from), quint8(to), pad_rectangle, kind);
        // Board and drills writes the Board layer alone.
        for (int layer = 0; layer < layer_count; ++layer) {
            if (board_and_drills && layer != layer_board)
                continue;
            const QByteArray text = layer_text(doc, layer, board_and_drills);
            const bool written = text.contains("X00100Y-00200D03*");
            const bool expected = layers.contains(layer) || (kind == kind_pad && pad_only.contains(layer));
            QVERIFY2(written == expected, qPrintable(QStringLiteral("kind %1, layer %2").arg(kind).arg(layer)));
            if (written && board_and_drills)
                QCOMPARE(apertures(text), QList<QByteArray>{"%ADD10C,0.0314*%"});
        }
    }
}

void tst_gerber_writer::pad_shapes()
{
    test_document doc(false);
    auto *round = doc.add_pad(doc.add_node(0, 0), 6000, 6000, 3000, layer_copper_top, layer_copper_top);
    doc.add_pad(doc.add_node(20000, 0), 9000, 3000, 0, layer_copper_top, layer_copper_top, pad_rounded_rectangle);
    doc.add_pad(doc.add_node(40000, 0), 3000, 8001, 0, layer_copper_top, layer_copper_top, pad_rounded_rectangle);
    doc.add_pad(doc.add_node(60000, 0), 4000, 4000, 0, layer_copper_top, layer_copper_top, pad_rounded_rectangle);
    auto *oval = doc.add_pad(doc.add_node(80000, 0), 8000, 4000, 0, layer_copper_top, layer_copper_top, pad_round);
    doc.add_pad(doc.add_node(90000, 0), 8000, 4000, 0, layer_copper_top, layer_copper_top, 7);
    const QByteArray text = layer_text(doc, layer_copper_top);
    QCOMPARE(apertures(text), (QList<QByteArray>{"%ADD10C,0.0600*%", "%ADD11C,0.0300*%", "%ADD12C,0.0400*%"}));
    QList<QByteArray> expected{"D10*",
                               "X00001Y00001D03*",
                               "D11*",
                               "X001700Y00001D02*",
                               "X002300Y00001D01*",
                               "D11*",
                               "X004000Y-00250D02*",
                               "X004000Y00250D01*",
                               "D12*",
                               "X006000Y00001D02*",
                               "X006000Y00001D01*",
                               "G36*"};
    // The oval: the same outline the clearance check measures, as a region.
    QVector<QPoint> outline;
    oval->to_polygon(outline);
    QVERIFY(outline.size() >= 36);
    for (const QPoint &p : qAsConst(outline))
        expected << "X" + gerber_number(p.x(), false).toLatin1() + "Y" + gerber_number(-p.y(), false).toLatin1()
                        + (expected.last() == "G36*" ? "D02*" : "D01*");
    expected << "X" + gerber_number(outline.first().x(), false).toLatin1() + "Y"
                    + gerber_number(-outline.first().y(), false).toLatin1() + "D01*";
    expected << "G37*";
    QCOMPARE(records(text), expected);
    Q_UNUSED(round);
}

void tst_gerber_writer::filled_shapes_are_regions()
{
    test_document doc(false);
    auto *rect = new object_data(kind_rectangle);
    rect->point1 = QPoint(1000, 2000);
    rect->width = 3000;
    rect->height = 1000;
    rect->penwidth = 500;
    rect->fillpolygon = 1;
    rect->layer = layer_copper_bottom;
    doc.add(rect);
    auto *ellipse = new object_data(kind_ellipse);
    ellipse->point1 = QPoint(0, 0);
    ellipse->width = 10000;
    ellipse->height = 6000;
    ellipse->penwidth = 500;
    ellipse->fillpolygon = 1;
    ellipse->layer = layer_copper_bottom;
    doc.add(ellipse);
    auto *polygon = new object_data(kind_polygon);
    polygon->points = {QPoint(0, 0), QPoint(1000, 0), QPoint(0, 1000)};
    polygon->penwidth = 200;
    polygon->fillpolygon = 1;
    polygon->layer = layer_copper_bottom;
    doc.add(polygon);
    const QList<QByteArray> lines = records(layer_text(doc, layer_copper_bottom));
    const QByteArray rect_corners = "X00100Y-00200D02*\nX00400Y-00200D01*\nX00400Y-00300D01*\nX00100Y-00300D01*\n"
                                    "X00100Y-00200D01*";
    const QByteArray joined = lines.join('\n');
    // Rectangle: the area, then its outline drawn with the pen.
    QVERIFY(joined.startsWith("D10*\nG36*\n" + rect_corners + "\nG37*\n" + rect_corners + "\n"));
    // Ellipse: a region too, closed on its first point.
    const int ellipse_start = lines.indexOf("G36*", 2);
    QVERIFY(ellipse_start > 0);
    const int ellipse_end = lines.indexOf("G37*", ellipse_start);
    QVERIFY(ellipse_end - ellipse_start > 36);
    QCOMPARE(lines.at(ellipse_start + 1).right(4), QByteArray("D02*"));
    QCOMPARE(lines.at(ellipse_end - 1).left(lines.at(ellipse_end - 1).size() - 4),
             lines.at(ellipse_start + 1).left(lines.at(ellipse_start + 1).size() - 4));
    // Polygon: region only, after its select line.
    QVERIFY(joined.endsWith("D11*\nG36*\nX00001Y00001D02*\nX00100Y00001D01*\nX00001Y-00100D01*\n"
                            "X00001Y00001D01*\nG37*"));
}

void tst_gerber_writer::outlines_texts_and_planes()
{
    test_document doc(false);
    auto *rect = new object_data(kind_rectangle);
    rect->point1 = QPoint(0, 0);
    rect->width = 1000;
    rect->height = 2000;
    rect->penwidth = 300;
    rect->layer = layer_silk_top;
    doc.add(rect);
    auto *line = new object_data(kind_polyline);
    line->points = {QPoint(100, 100)};
    line->penwidth = 300;
    line->layer = layer_silk_top;
    doc.add(line);
    auto *ident = new object_data(kind_ident);
    ident->text = QStringLiteral("A");
    ident->textheight = 10;
    ident->layer = layer_silk_top;
    ident->text_anchor = QPoint(0, 0);
    doc.add(ident);
    auto *value = new object_data(kind_value);
    value->text = QStringLiteral("A");
    value->textheight = 20;
    value->layer = layer_silk_top;
    doc.add(value);
    auto *plane = new object_data(kind_groundplane);
    plane->width = 2000;
    plane->shape = plane_medium;
    plane->layer = layer_silk_top;
    plane->points = {QPoint(0, 0), QPoint(9000, 0), QPoint(9000, 9000)};
    plane->lines = {QPoint(0, 1000), QPoint(5000, 1000), QPoint(2000, 0), QPoint(2000, 3000)};
    doc.add(plane);
    const QByteArray text = layer_text(doc, layer_silk_top);
    // The text's stroke is the copper a text of its height is checked as,
    // 84 x height; the value never.
    QCOMPARE(apertures(text), (QList<QByteArray>{"%ADD10C,0.0030*%", "%ADD11C,0.0084*%", "%ADD12C,0.0100*%"}));
    const QList<QByteArray> lines = records(text);
    QCOMPARE(lines.mid(0, 7), (QList<QByteArray>{"D10*", "X00001Y00001D02*", "X00100Y00001D01*", "X00100Y-00200D01*",
                                                 "X00001Y-00200D01*", "X00001Y00001D01*", "D10*"}));
    QCOMPARE(lines.at(7), QByteArray("X00010Y-00010D02*"));
    QCOMPARE(lines.at(8), QByteArray("D11*"));
    // "A": one dot, then one stroke.
    QVector<QPoint> dots, strokes;
    ident->layout_text(ident->text, 0, 0, dots, strokes);
    QCOMPARE(dots.size(), 1);
    QCOMPARE(strokes.size(), 2);
    QCOMPARE(lines.at(9).right(4), QByteArray("D03*"));
    QCOMPARE(lines.at(10).right(4), QByteArray("D02*"));
    QCOMPARE(lines.at(11).right(4), QByteArray("D01*"));
    QCOMPARE(lines.mid(12), (QList<QByteArray>{"D12*", "X00001Y-00100D02*", "X00500Y-00100D01*", "X00200Y00001D02*",
                                               "X00200Y-00300D01*"}));
}

void tst_gerber_writer::text_strokes_are_the_checked_copper_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("bold");
    for (int height : {2, 3, 10, 25, 100})
        for (bool bold : {false, true})
            QTest::addRow("%d%s", height, bold ? " bold" : "") << height << bold;
}

// The clearance check measures a text's stroke and dot as copper of some
// half width: a via beside them passes from that half width plus its own on.
// The copper file draws them exactly that wide (to the file's 1/10000 inch,
// never wider), so a board that passes the check is made as checked.
void tst_gerber_writer::text_strokes_are_the_checked_copper()
{
    QFETCH(int, height);
    QFETCH(bool, bold);
    test_document doc(false);
    object_data *text = question_mark(doc, height, bold);
    QVector<QPoint> dots, strokes;
    text->layout_text(text->text, text->text_anchor.x(), text->text_anchor.y(), dots, strokes);
    QCOMPARE(dots.size(), 1);
    QCOMPARE(strokes.size(), 2);
    QCOMPARE(strokes.at(0).y(), strokes.at(1).y());
    QVERIFY(strokes.at(0).y() < dots.at(0).y());
    // Above the stroke's middle, and below the dot: nothing else is nearer.
    const QPoint middle((strokes.at(0).x() + strokes.at(1).x()) / 2, strokes.at(0).y());
    const qint32 stroke_half = passing_distance(text, middle, 0, -1) - 1 - 500;
    const qint32 dot_half = passing_distance(text, dots.at(0), 0, 1) - 1 - 500;
    QCOMPARE(dot_half, stroke_half);
    QCOMPARE(qint64(stroke_half), text_copper_half_width(text));
    const QList<QByteArray> lines = apertures(layer_text(doc, layer_copper_top));
    QCOMPARE(lines.size(), 1);
    const qint64 written = aperture_size(lines.first());
    QVERIFY2(written <= 2 * stroke_half && written > 2 * stroke_half - 10,
             qPrintable(QStringLiteral("%1 written, %2 checked").arg(written).arg(2 * stroke_half)));
}

// A track just far enough from a text to pass the check: their copper in
// the file keeps the clearance apart, less at most one step of the file's
// 1/10000 inch (coordinates and sizes are truncated to it).
void tst_gerber_writer::track_beside_checked_text_copper()
{
    for (qint32 clearance : {100, 1000}) {
        test_document doc(false);
        object_data *text = question_mark(doc, 10, false);
        QVector<QPoint> dots, strokes;
        text->layout_text(text->text, text->text_anchor.x(), text->text_anchor.y(), dots, strokes);
        const qint32 y = strokes.at(0).y();
        node_data *left = doc.add_node(std::min(strokes.at(0).x(), strokes.at(1).x()) - 5000, y);
        node_data *right = doc.add_node(std::max(strokes.at(0).x(), strokes.at(1).x()) + 5000, y);
        object_data *track = doc.add_wire(left, right, 1000, layer_copper_top);
        // The track moved up from the stroke until it passes.
        const working_clearance_scope scope(clearance, clearance, clearance);
        qint32 d = 0;
        for (; d < 100000; ++d) {
            left->point.setY(y - d);
            right->point.setY(y - d);
            track->point1 = left->point;
            track->point2 = right->point;
            if (insulation_check_pair(text, track))
                break;
        }
        QCOMPARE(d, clearance + 420 + 500 + 1);
        const QByteArray file = layer_text(doc, layer_copper_top);
        const QList<QByteArray> lines = apertures(file);
        QCOMPARE(lines.size(), 2);
        const QList<qint64> text_ys = record_ys(file, "D10");
        const QList<qint64> track_ys = record_ys(file, "D11");
        // The dot, then the stroke's two ends; the track's two ends.
        QCOMPARE(text_ys.size(), 3);
        QCOMPARE(track_ys.size(), 2);
        const qint64 gap = *std::min_element(text_ys.cbegin(), text_ys.cend()) - track_ys.first()
                           - aperture_size(lines.at(0)) / 2 - aperture_size(lines.at(1)) / 2;
        QVERIFY2(gap > 0 && gap > clearance - 10,
                 qPrintable(QStringLiteral("clearance %1, gap %2").arg(clearance).arg(gap)));
    }
}

void tst_gerber_writer::only_selected()
{
    test_document doc(false);
    node_data *a = doc.add_node(0, 0);
    node_data *b = doc.add_node(1000, 0);
    doc.add_wire(a, b, 1000, layer_copper_top)->selected = 1;
    doc.add_wire(a, b, 2000, layer_copper_top);
    QCOMPARE(apertures(layer_text(doc, layer_copper_top, false, true)), QList<QByteArray>{"%ADD10C,0.0100*%"});
    QCOMPARE(apertures(layer_text(doc, layer_copper_top, false, false)).size(), 2);
    for (object_data *o : doc.scene->object_list)
        o->selected = 0;
    QCOMPARE(layer_text(doc, layer_copper_top, false, true), header + "%ADD10C,0.0550*%\nG01*\nM02*\n");
}

QTEST_MAIN(tst_gerber_writer)
#include "tst_gerber_writer.moc"
