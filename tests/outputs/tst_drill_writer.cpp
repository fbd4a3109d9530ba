// The Excellon text of one layer pair: the pairs found, the tools by
// diameter in order of first use, the holes by tool, checked against
// literal text.

#include <QRandomGenerator>
#include <QtTest>

#include "canvas/canvas_fixture.h"
#include "design/records/object_data.h"
#include "outputs/drill_writer.h"
#include "outputs/gerber_writer.h"

namespace {

// Holds the drill file of one layer pair to exact bytes, in small boards with literal expected
// text and in larger random ones. Each test draws pads on an in-memory document and passes its
// object list to drill_file, directly or through a helper that prints any error and returns the
// text. For the random boards a second, deliberately plain writer builds the same layout from the
// same list, and text and error must both agree. Both writers share the list's order, since tool
// numbers follow first use.
QByteArray pair_text(test_document &doc, int first, int last, bool only_selected = false)
{
    QString error;
    const QByteArray text = drill_file(doc.scene->object_list, first, last, only_selected, error);
    if (!error.isEmpty())
        qWarning("%s", qPrintable(error));
    return text;
}

// The text as the file's layout states it: each hole's diameter written,
// a tool per distinct text in order of first use, the holes by tool in
// list order.
QByteArray plain_pair_text(const QList<object_data *> &objects, int first, int last, QString &error)
{
    // Tools are kept as written text, not as numbers, so two diameters that print alike become one
    // tool.
    QList<QByteArray> tools;
    QList<const object_data *> holes;
    for (const object_data *o : objects) {
        // The layers are compared in order: a hole from bottom to top does not belong to the pair
        // from top to bottom.
        if ((o->kind != kind_pad && o->kind != kind_via) || o->layer == o->layerto || !o->node1 || o->layer != first
            || o->layerto != last)
            continue;
        QByteArray tool = "C";
        // The number is appended after the "C". The first diameter in list order that cannot be
        // written ends the run with its error and no partial text.
        if (!format_gerber_number(o->drill, true, tool)) {
            error = number_format_error(o->drill);
            return QByteArray();
        }
        if (!tools.contains(tool))
            tools.append(tool);
        holes.append(o);
    }
    QByteArray out = "M48\nINCH\n";
    // With no hole the header still declares one tool, here with a two-digit number, and no tool
    // section follows the G05.
    if (tools.isEmpty())
        out += "T01C0.0550\n";
    for (int i = 0; i < tools.size(); ++i)
        out += "T" + QByteArray::number(i + 1) + tools.at(i) + "\n";
    out += "%\nG05\n";
    for (int i = 0; i < tools.size(); ++i) {
        out += "T" + QByteArray::number(i + 1) + "\n";
        for (const object_data *o : holes) {
            // The diameter is formatted again so that holes are matched to tools by the same text
            // that made the tool list.
            QByteArray tool = "C";
            format_gerber_number(o->drill, true, tool);
            if (tool != tools.at(i))
                continue;
            out += 'X';
            format_gerber_number(o->node1->point.x(), true, out);
            out += 'Y';
            // Drawings have y down and the file has y up, hence the minus; widening to 64 bits
            // first keeps the negation of the lowest 32-bit value from overflowing.
            format_gerber_number(-qint64(o->node1->point.y()), true, out);
            out += '\n';
        }
    }
    return out + "T00\nM30\n";
}

}  // namespace

class tst_drill_writer : public QObject {
    Q_OBJECT

private slots:
    void init();
    void worked_example();
    void tools_in_order_of_first_use();
    void pairs_and_names();
    void only_selected();
    void values_outside_the_format_are_refused();
    void random_boards_as_the_plain_text_data();
    void random_boards_as_the_plain_text();
};

void tst_drill_writer::init()
{
    // Qt Test calls this before every test function and every data row, so each starts from the
    // same canvas globals.
    init_canvas_globals();
}

void tst_drill_writer::worked_example()
{
    test_document doc(false);
    // At 100000 units to the inch, x 100000 gives 1.0000 and y 50000 gives -0.5000. The drill of
    // 3149 is cut to four decimals, 0.0314, not rounded to 0.0315.
    doc.add_pad(doc.add_node(100000, 50000), 6000, 6000, 3149, layer_copper_top, layer_copper_bottom, 0, kind_via);
    QCOMPARE(pair_text(doc, layer_copper_top, layer_copper_bottom),
             QByteArray("M48\nINCH\nT1C0.0314\n%\nG05\nT1\nX1.0000Y-0.5000\nT00\nM30\n"));
}

void tst_drill_writer::tools_in_order_of_first_use()
{
    test_document doc(false);
    doc.add_pad(doc.add_node(0, 0), 6000, 6000, 3149, layer_copper_top, layer_copper_bottom, 0, kind_via);
    doc.add_pad(doc.add_node(10000, 0), 6000, 6000, 3937, layer_copper_top, layer_copper_bottom, 0, kind_via);
    // Shares T1 with the first hole although a T2 hole lies between them in the list. Its 5 and -5
    // are below the written step of 10 units, and like a plain 0 they are expected as 0.0001.
    doc.add_pad(doc.add_node(5, -5), 6000, 6000, 3149, layer_copper_top, layer_copper_bottom, 1, kind_pad);
    // Not drilled: single-layer pads.
    doc.add_pad(doc.add_node(30000, 0), 6000, 6000, 3000, layer_copper_top, layer_copper_top);
    QCOMPARE(pair_text(doc, layer_copper_top, layer_copper_bottom),
             QByteArray("M48\nINCH\nT1C0.0314\nT2C0.0393\n%\nG05\nT1\nX0.0001Y0.0001\nX0.0001Y0.0001\nT2\n"
                        "X0.1000Y0.0001\nT00\nM30\n"));
}

void tst_drill_writer::pairs_and_names()
{
    test_document doc(false);
    doc.add_pad(doc.add_node(0, 0), 6000, 6000, 3000, layer_copper_top, layer_copper_top);
    QVERIFY(drill_layer_pairs(doc.scene->object_list, false).isEmpty());
    doc.add_pad(doc.add_node(0, 0), 6000, 6000, 3000, layer_copper_bottom, layer_copper_top);
    doc.add_pad(doc.add_node(0, 0), 6000, 6000, 3000, layer_copper_top, layer_copper_bottom, 0, kind_via);
    doc.add_pad(doc.add_node(0, 0), 6000, 6000, 3000, layer_copper_bottom, layer_copper_top);
    // A pair is coded as first layer times 256 plus last layer. The two bottom-to-top pads give
    // one entry, listed first because such a pad comes first; the single-layer pad gives none.
    const QList<int> pairs = drill_layer_pairs(doc.scene->object_list, false);
    QCOMPARE(pairs,
             (QList<int>{layer_copper_bottom * 256 + layer_copper_top, layer_copper_top * 256 + layer_copper_bottom}));
    QCOMPARE(drill_pair_name(layer_copper_top, layer_copper_bottom), QStringLiteral("_from_Top_to_Bottom"));
    QCOMPARE(drill_pair_name(layer_copper_bottom, layer_copper_top), QStringLiteral("_from_Bottom_to_Top"));
    // Each file holds its own pair only, tools from T1.
    QCOMPARE(pair_text(doc, layer_copper_bottom, layer_copper_top).count("X0.0001Y0.0001"), 2);
    QCOMPARE(pair_text(doc, layer_copper_top, layer_copper_bottom).count("X0.0001Y0.0001"), 1);
    QVERIFY(pair_text(doc, layer_copper_bottom, layer_copper_top).contains("\nT1C0.0300\n"));
}

void tst_drill_writer::only_selected()
{
    test_document doc(false);
    doc.add_pad(doc.add_node(0, 0), 6000, 6000, 3000, layer_copper_top, layer_copper_bottom);
    doc.add_pad(doc.add_node(1000, 0), 6000, 6000, 3000, layer_copper_bottom, layer_copper_top)->selected = 1;
    // The unselected pad's pair is missing altogether, not listed as a pair without holes.
    QCOMPARE(drill_layer_pairs(doc.scene->object_list, true), QList<int>{layer_copper_bottom * 256 + layer_copper_top});
    QVERIFY(!pair_text(doc, layer_copper_bottom, layer_copper_top, true).contains("X0.0001"));
    QVERIFY(pair_text(doc, layer_copper_bottom, layer_copper_top, true).contains("X0.0100Y0.0001"));
}

void tst_drill_writer::values_outside_the_format_are_refused()
{
    const struct {
        // Each case puts one value, x, y or drill, at exactly 100 inches, which is already out of
        // range.
        qint32 x, y, drill;
    } cases[] = {{10000000, 0, 3000}, {0, -10000000, 3000}, {0, 0, 10000000}};
    for (const auto &c : cases) {
        test_document doc(false);
        doc.add_pad(doc.add_node(c.x, c.y), 6000, 6000, c.drill, layer_copper_top, layer_copper_bottom);
        QString error;
        QVERIFY(drill_file(doc.scene->object_list, layer_copper_top, layer_copper_bottom, false, error).isEmpty());
        QVERIFY(error.contains(QStringLiteral("100 inches")));
    }
}

void tst_drill_writer::random_boards_as_the_plain_text_data()
{
    QTest::addColumn<int>("seed");
    QTest::addColumn<int>("holes");
    QTest::addColumn<bool>("one_too_large");  // a diameter beyond the format among them
    QTest::newRow("no hole") << 1 << 0 << false;
    QTest::newRow("a few") << 2 << 5 << false;
    QTest::newRow("many, sizes that write alike") << 3 << 400 << false;
    // The large size comes after 200 pads and before 100 more, so tools have been gathered by the
    // time it is met.
    QTest::newRow("a size beyond the format late") << 4 << 200 << true;
}

// Sizes that differ by less than the written step share a tool; pads of
// other layer pairs and single-layer pads stay out.
void tst_drill_writer::random_boards_as_the_plain_text()
{
    QFETCH(int, seed);
    QFETCH(int, holes);
    QFETCH(bool, one_too_large);
    test_document doc(false);
    // A fixed seed per row makes a failing board repeatable.
    QRandomGenerator random{quint32(seed)};
    // Several of these collapse when written: 3150, 3155 and 3159 all give 0.0315, and 1000 and
    // 1009 give 0.0100.
    const qint32 sizes[] = {3149, 3150, 3155, 3159, 3937, 1000, 1009, 0, 12, 5, -3149};
    for (int i = 0; i < holes; ++i) {
        const qint32 drill = sizes[random.bounded(int(sizeof sizes / sizeof sizes[0]))];
        // About one pad in five starts and ends on the top layer and so must not be drilled.
        const quint8 to = random.bounded(5) == 0 ? layer_copper_top : layer_copper_bottom;
        const quint8 kind = random.bounded(2) ? kind_via : kind_pad;
        node_data *n = doc.add_node(int(random.bounded(2000000)) - 1000000, int(random.bounded(2000000)) - 1000000);
        doc.add_pad(n, 6000, 6000, drill, layer_copper_top, to, 0, kind);
    }
    if (one_too_large)
        doc.add_pad(doc.add_node(0, 0), 6000, 6000, 20000000, layer_copper_top, layer_copper_bottom, 0, kind_via);
    // These later holes draw on the first five sizes only, which write as three texts, so they
    // mostly return to tools already in use.
    for (int i = 0; i < holes / 2; ++i) {
        node_data *n = doc.add_node(int(random.bounded(20000)), int(random.bounded(20000)));
        doc.add_pad(n, 6000, 6000, sizes[random.bounded(5)], layer_copper_top, layer_copper_bottom, 0, kind_via);
    }
    QString error, plain_error;
    const QByteArray text = drill_file(doc.scene->object_list, layer_copper_top, layer_copper_bottom, false, error);
    const QByteArray plain =
        plain_pair_text(doc.scene->object_list, layer_copper_top, layer_copper_bottom, plain_error);
    QCOMPARE(error, plain_error);
    // Without this check two empty texts with equal errors would pass on a board that should have
    // been written.
    QCOMPARE(error.isEmpty(), !one_too_large);
    QCOMPARE(text, plain);
}

QTEST_MAIN(tst_drill_writer)
#include "tst_drill_writer.moc"
