// Update Netlist places new footprints where every coordinate they store
// stays within the range a file holds: a footprint as wide as the range, and
// one whose row would stand above board content at the range's top edge,
// are moved only as far as they fit, named in the report, and the board
// saves; an ordinary footprint beside them is placed in its row as always.

#include "netlist_project_fixture.h"

using namespace netlist_fixture;

namespace {

// Every coordinate of the footprint that a file stores.
bool stored_in_range(const myComponent *footprint)
{
    const auto in = [](const QPoint &p) { return coordinate_in_range(p.x()) && coordinate_in_range(p.y()); };
    if (!in(footprint->anchorpoint))
        return false;
    for (const object_data *o : footprint->objects) {
        if (!in(o->point1) || (o->node1 && !in(o->node1->point)))
            return false;
    }
    return true;
}

}  // namespace

class tst_update_netlist_range : public QObject {
    Q_OBJECT

private slots:
    void init() { init_canvas_globals(); }
    void footprints_stay_within_the_range_data();
    void footprints_stay_within_the_range();
};

void tst_update_netlist_range::footprints_stay_within_the_range_data()
{
    QTest::addColumn<bool>("wide");
    QTest::addColumn<qint32>("content_top");
    QTest::addColumn<QStringList>("named");
    const qint32 edge = qint32(stored_coordinate_limit);
    QTest::newRow("footprint as wide as the range") << true << 0 << QStringList{"F1"};
    QTest::newRow("board content at the top edge") << false << -edge + 1000 << QStringList{"R1", "D1"};
    QTest::newRow("both") << true << -edge + 1000 << QStringList{"F1", "R1", "D1"};
}

void tst_update_netlist_range::footprints_stay_within_the_range()
{
    QFETCH(bool, wide);
    QFETCH(qint32, content_top);
    QFETCH(QStringList, named);
    project p;
    const qint32 edge = qint32(stored_coordinate_limit);
    write_footprint(p.library + "/FAR.pff", {{1, {edge, edge}}, {2, {-edge, -edge}}});
    myComponent *r1 = p.part("R1", "R.pff", {1, 2}, {0, 0});
    myComponent *d1 = p.part("D1", "LED.pff", {1, 2}, {100000, 0});
    p.wire(p.pin_node(r1, 2), p.pin_node(d1, 1));
    if (wide)
        p.part("F1", "FAR.pff", {1, 2}, {200000, 0});
    // A track on the board whose top edge is content_top.
    node_data *a = p.board.add_node(0, content_top + 500);
    node_data *b = p.board.add_node(100000, content_top + 500);
    p.board.add_wire(a, b, 1000, layer_copper_top);
    refresh_all(p.board);

    const QStringList lines = p.update();
    for (myComponent *footprint : p.board.view->components)
        QVERIFY2(stored_in_range(footprint), qPrintable(footprint->ident));
    const QByteArray file = p.file();
    QVERIFY2(!file.startsWith("refused"), file.constData());
    for (const QString &ident : named) {
        QVERIFY2(lines.contains("W Footprint " + ident
                                + " placed where its coordinates stay within the range a file holds."),
                 qPrintable(lines.join('\n')));
    }
    // Nets reach the pads of the footprints moved to fit.
    QCOMPARE(pad_net(p.footprint_of("R1"), 2), pad_net(p.footprint_of("D1"), 1));
    QVERIFY(pad_net(p.footprint_of("R1"), 2) > 0);
    // Undo takes every footprint away.
    p.board.view->undo_stack.undo();
    QCOMPARE(p.board.view->components.size(), 0);
}

QTEST_MAIN(tst_update_netlist_range)
#include "tst_update_netlist_range.moc"
