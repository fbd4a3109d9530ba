// The schematic netlist on sheets built in code: nets from wires, names
// from ports and power symbols merged across sheets, ungated pins, the pads
// of the footprints; the fast flood, merge and not-connected report against
// literal forms written from their definitions; pin numbers far beyond any
// dialog's range.

#include <QRandomGenerator>
#include <QtTest>
#include <climits>
#include <functional>
#include <memory>

#include "design/board/netlist.h"
#include "design/program/program_state.h"
#include "design/records/design_types.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/view_data.h"

namespace {

// A sheet or board of records; every record it makes is deleted with it.
struct test_sheet {
    explicit test_sheet(bool schematic = true, const QString &name = QStringLiteral("Sheet1"))
        : view(new view_data(schematic ? 1 : 0, name))
    {
    }
    // The scene goes last: the view's components name its objects.
    scene_data scene;
    std::unique_ptr<view_data> view;

    node_data *node()
    {
        auto *n = new node_data;
        n->point = QPoint(view->nodes.size() * 10000, 0);
        view->nodes.append(n);
        return n;
    }
    object_data *wire(node_data *a, node_data *b)
    {
        auto *w = new object_data(kind_wire);
        w->node1 = a;
        w->node2 = b;
        a->connected.append(w);
        b->connected.append(w);
        scene.object_list.append(w);
        return w;
    }
    object_data *owned(quint8 kind, node_data *n, const QString &text = QString())
    {
        auto *o = new object_data(kind);
        o->node1 = n;
        o->text = text;
        n->owner = o;
        scene.object_list.append(o);
        return o;
    }
    object_data *port(node_data *n, const QString &name) { return owned(kind_port, n, name); }
    object_data *power(node_data *n, const QString &name) { return owned(kind_power, n, name); }
    // Each component its own idstamp unless the parts of one are made.
    myComponent *component(const QString &ident, qint32 idstamp = 0)
    {
        static qint32 last_idstamp = 1000;
        auto *c = new myComponent;
        c->ident = ident;
        c->idstamp = idstamp ? idstamp : ++last_idstamp;
        view->components.append(c);
        return c;
    }
    object_data *pin(myComponent *c, qint32 number, node_data *n = nullptr)
    {
        object_data *p = owned(kind_pin, n ? n : node());
        p->number = number;
        c->add_object(p);
        return p;
    }
    object_data *pad(myComponent *c, qint32 number)
    {
        object_data *p = owned(kind_pad, node());
        p->number = number;
        c->add_object(p);
        return p;
    }
};

struct project_setting {
    project_setting() : saved(file_type) { file_type = file_project; }
    ~project_setting() { file_type = saved; }
    quint8 saved;
};

// The merge by name as it is defined: for each entry in order, every entry
// compared in order, whole-list relabelling and renaming each time.
void literal_merge(QVector<netlist_entry> &entries)
{
    const int n = entries.size();
    for (int i = 0; i < n; ++i) {
        const QString a_name = entries[i].name;
        const qint32 a = entries[i].net;
        if (a_name.isEmpty())
            continue;
        for (int k = 0; k < n; ++k) {
            const QString b_name = entries[k].name;
            const qint32 b = entries[k].net;
            if (b != a && b_name == a_name) {
                for (netlist_entry &e : entries) {
                    if (e.net == b)
                        e.net = a;
                }
            }
            if (b_name != a_name && b == a && !b_name.isEmpty()) {
                for (netlist_entry &e : entries) {
                    if (e.name == b_name)
                        e.name = a_name;
                }
            }
        }
    }
}

// The wire flood as a recursion with a linear membership search.
void literal_flood(QList<node_data *> &list, node_data *node)
{
    list.append(node);
    for (object_data *w : node->connected) {
        if (w->node1 != node && !list.contains(w->node1))
            literal_flood(list, w->node1);
        if (w->node2 != node && !list.contains(w->node2))
            literal_flood(list, w->node2);
    }
}

// The report as defined: every number from 0 to the highest pin number,
// each looked up by scanning; entries of one idstamp and pin are one pin.
QString literal_report(const view_data *sheet, const QVector<netlist_entry> &entries)
{
    QStringList lines;
    for (const myComponent *s : sheet->components) {
        const qint32 m = s->max_pin_number();
        // The pairs as the component dialog lists them: empty members keep
        // their place.
        const QStringList ungated = s->ungatedpins.split(';');
        QString text;
        for (qint32 i = 0; i <= m; ++i) {
            bool exists = false;
            for (const object_data *o : s->objects)
                exists = exists || (o->kind == kind_pin && o->number == i);
            for (int u = 0; u < ungated.size(); u += 2) {
                bool ok = false;
                exists = exists || (ungated[u].toInt(&ok) == i && ok);
            }
            if (!exists)
                continue;
            bool has_net = false;
            qint32 net = 0;
            for (const netlist_entry &e : entries) {
                if (e.component == s && e.pin == i) {
                    net = e.net;
                    has_net = true;
                }
            }
            bool connected = false;
            for (const netlist_entry &e : entries) {
                if (has_net && e.net == net && e.component && (e.component->idstamp != s->idstamp || e.pin != i))
                    connected = true;
            }
            if (connected)
                continue;
            text += (text.isEmpty() ? "" : ",") + QString::number(i);
        }
        if (!text.isEmpty())
            lines << s->ident + " (" + text + ")\n";
    }
    if (lines.isEmpty())
        return "All pins connected.";
    lines.sort(Qt::CaseSensitive);
    return "Not connected pins:\n" + lines.join(QString());
}

}  // namespace

class tst_netlist : public QObject {
    Q_OBJECT

private slots:
    void nets_come_from_wires_and_names_join_them();
    void ungated_pins_and_pads();
    void ungated_pins_keep_empty_members();
    void merge_equals_literal_merge_on_random_entries();
    void flood_keeps_depth_first_order_and_survives_long_chains();
    void report_lists_unconnected_pins_data();
    void report_lists_unconnected_pins();
    void report_equals_literal_report_on_random_sheets();
    void report_visits_only_existing_pin_numbers();
};

void tst_netlist::nets_come_from_wires_and_names_join_them()
{
    project_setting project;
    test_sheet one, two(true, QStringLiteral("Sheet2"));
    // Sheet 1: two wires on their own, no entries; R1 pin 1 on GND.
    node_data *a = one.node(), *b = one.node(), *c = one.node(), *d = one.node();
    one.wire(a, b);
    one.wire(c, d);
    myComponent *r1 = one.component("R1");
    node_data *g1 = one.node();
    one.power(g1, "GND");
    one.wire(g1, one.pin(r1, 1)->node1);
    // Sheet 2: R2 pin 2 on GND; a net named by port A and power B; another
    // net named B with R2 pin 1 on it.
    myComponent *r2 = two.component("R2");
    node_data *g2 = two.node();
    two.power(g2, "GND");
    two.wire(g2, two.pin(r2, 2)->node1);
    node_data *p = two.node();
    two.port(p, "A");
    two.wire(p, two.power(two.node(), "B")->node1);
    node_data *b2 = two.node();
    two.power(b2, "B");
    two.wire(b2, two.pin(r2, 1)->node1);

    const QVector<netlist_entry> entries = build_netlist({one.view.get(), two.view.get()}, nullptr);
    QCOMPARE(a->net, b->net);
    QCOMPARE(c->net, d->net);
    QVERIFY(a->net != c->net);
    QCOMPARE(entries.size(), 8);
    auto entry_of = [&](const myComponent *comp, qint32 pin) {
        for (const netlist_entry &e : entries)
            if (e.component == comp && e.pin == pin)
                return e;
        return netlist_entry();
    };
    // GND across sheets: one net; pin entries keep empty names.
    QCOMPARE(entry_of(r1, 1).net, entry_of(r2, 2).net);
    QVERIFY(entry_of(r1, 1).name.isEmpty());
    // A and B: every B is renamed A and its net joins.
    QVERIFY(entry_of(r2, 1).net != entry_of(r2, 2).net);
    for (const netlist_entry &e : entries) {
        QVERIFY(e.name != "B");
        if (e.name == "A")
            QCOMPARE(e.net, entry_of(r2, 1).net);
        if (e.name == "GND")
            QCOMPARE(e.net, entry_of(r1, 1).net);
    }
    QVERIFY(!entry_of(r1, 1).pad);  // no footprint, no pad
}

void tst_netlist::ungated_pins_and_pads()
{
    project_setting project;
    test_sheet sheet;
    test_sheet board(false, QStringLiteral("Board"));
    myComponent *u1 = sheet.component("U1", 1);
    sheet.pin(u1, 1);
    // Pin 5 on VCC, "05" and a last number without a name left alone.
    u1->ungatedpins = QStringLiteral("5;VCC;05;VCC;7");
    node_data *v = sheet.node();
    sheet.power(v, "VCC");
    sheet.wire(v, sheet.pin(sheet.component("R1"), 1)->node1);

    myComponent *fp = board.component("U1", 1);
    object_data *first_one = board.pad(fp, 1);
    object_data *later_one = board.pad(fp, 1);
    object_data *five = board.pad(fp, 5);
    u1->counterpart = fp;
    fp->counterpart = u1;

    QVector<netlist_entry> entries = build_netlist({sheet.view.get()}, board.view.get());
    QCOMPARE(entries.size(), 5);  // U1 pin 1, VCC, R1 pin 1, two ungated pins
    QCOMPARE(entries[0].pad, later_one);
    QVERIFY(entries[0].pad != first_one);
    const netlist_entry &five_entry = entries[3];
    QCOMPARE(five_entry.pin, 5);
    QCOMPARE(five_entry.pad, five);
    QCOMPARE(five_entry.net, entries[1].net);  // VCC's net
    QCOMPARE(entries[2].net, entries[1].net);  // R1 pin 1 too
    QCOMPARE(entries[4].pin, 5);               // "05" reads as 5 ...
    QVERIFY(!entries[4].pad);                  // ... but prints otherwise

    // A footprint no longer on the board is not looked into.
    board.view->components.removeAll(fp);
    entries = build_netlist({sheet.view.get()}, board.view.get());
    for (const netlist_entry &e : entries)
        QVERIFY(!e.pad);
    delete fp;
}

// The pairs are those the component dialog shows: an empty net keeps its
// place, so "7;;8;GND" is pin 7 on no net and pin 8 on GND, not pin 7 on a
// net named "8".
void tst_netlist::ungated_pins_keep_empty_members()
{
    project_setting project;
    test_sheet sheet;
    myComponent *u1 = sheet.component("U1", 1);
    u1->ungatedpins = QStringLiteral("7;;8;GND");
    node_data *g = sheet.node();
    sheet.power(g, "GND");
    sheet.wire(g, sheet.pin(sheet.component("R1", 2), 1)->node1);
    const QVector<netlist_entry> entries = build_netlist({sheet.view.get()}, nullptr);
    QList<QPair<qint32, QString>> ungated;
    qint32 gnd = 0;
    for (const netlist_entry &e : entries) {
        if (e.component == u1)
            ungated.append(qMakePair(e.pin, e.name));
        if (!e.component && e.name == QLatin1String("GND"))
            gnd = e.net;
    }
    QCOMPARE(ungated, (QList<QPair<qint32, QString>>{{8, QStringLiteral("GND")}}));
    for (const netlist_entry &e : entries) {
        if (e.component == u1)
            QCOMPARE(e.net, gnd);
    }
    QCOMPARE(not_connected_report(sheet.view.get(), entries), QStringLiteral("Not connected pins:\nU1 (7)\n"));
}

void tst_netlist::merge_equals_literal_merge_on_random_entries()
{
    QRandomGenerator rng(14);
    const QStringList names = {"", "", "", "A", "B", "C", "D", "GND"};
    // Small lists where every order of the sweep shows; long ones with many
    // names and nets, where names chain nets together across the list. A
    // long list draws "N<k>" for k below its name count, or no name.
    struct shape {
        int rounds;
        int entries;
        int nets;
        int names;
    };
    const shape shapes[] = {{3000, 14, 6, 0}, {200, 300, 60, 40}, {10, 1500, 600, 300}};
    for (const shape &s : shapes)
        for (int round = 0; round < s.rounds; ++round) {
            QVector<netlist_entry> entries;
            const int n = 1 + rng.bounded(s.entries);
            for (int i = 0; i < n; ++i) {
                QString name;
                if (s.names == 0) {
                    name = names.at(rng.bounded(names.size()));
                } else {
                    const int k = rng.bounded(2 * s.names);
                    if (k < s.names)
                        name = QStringLiteral("N%1").arg(k);
                }
                entries.append({name, nullptr, 0, qint32(1 + rng.bounded(s.nets)), nullptr});
            }
            QVector<netlist_entry> literal = entries;
            literal_merge(literal);
            merge_netlist_names(entries);
            for (int i = 0; i < n; ++i) {
                QCOMPARE(entries[i].net, literal[i].net);
                QCOMPARE(entries[i].name, literal[i].name);
            }
        }
}

void tst_netlist::flood_keeps_depth_first_order_and_survives_long_chains()
{
    QRandomGenerator rng(7);
    for (int round = 0; round < 200; ++round) {
        test_sheet sheet;
        const int n = 2 + rng.bounded(12);
        for (int i = 0; i < n; ++i)
            sheet.node();
        const int wires = rng.bounded(2 * n);
        for (int i = 0; i < wires; ++i)
            sheet.wire(sheet.view->nodes.at(rng.bounded(n)), sheet.view->nodes.at(rng.bounded(n)));
        node_data *start = sheet.view->nodes.at(rng.bounded(n));
        QList<node_data *> fast, literal;
        flood_schematic_net(fast, start);
        literal_flood(literal, start);
        QCOMPARE(fast, literal);
    }
    // A wired chain of 100000 nodes is one net, without a deep recursion.
    test_sheet chain;
    node_data *previous = chain.node();
    for (int i = 1; i < 100000; ++i) {
        node_data *next = chain.node();
        chain.wire(previous, next);
        previous = next;
    }
    build_netlist({chain.view.get()}, nullptr);
    QCOMPARE(chain.view->nodes.first()->net, 1);
    QCOMPARE(chain.view->nodes.last()->net, 1);
}

void tst_netlist::report_lists_unconnected_pins_data()
{
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("layout");
    QTest::newRow("every pin shares a net") << "All pins connected." << 0;
    QTest::newRow("pins 1, 4 and 7 open") << "Not connected pins:\nU3 (1,4,7)\n" << 1;
    QTest::newRow("only a power symbol on the net") << "Not connected pins:\nR1 (1)\n" << 2;
    QTest::newRow("lines sorted case-sensitively") << "Not connected pins:\nC1 (2,5)\nR10 (1)\nR2 (1)\nb1 (1)\n" << 3;
    // Each placed part adds the ungated pins again; they are the same
    // pins, not another component's.
    QTest::newRow("ungated pins of two placed parts") << "Not connected pins:\nU3 (1,7,14)\nU3 (2,7,14)\n" << 4;
    QTest::newRow("ungated pin shared with another component") << "Not connected pins:\nU3 (1,7)\nU3 (2,7)\n" << 5;
}

void tst_netlist::report_lists_unconnected_pins()
{
    QFETCH(QString, expected);
    QFETCH(int, layout);
    project_setting project;
    test_sheet sheet;
    if (layout == 0) {
        myComponent *r1 = sheet.component("R1");
        myComponent *r2 = sheet.component("R2");
        sheet.wire(sheet.pin(r1, 1)->node1, sheet.pin(r2, 1)->node1);
        // Two pins of one component on one net count as connected.
        sheet.wire(sheet.pin(r1, 2)->node1, sheet.pin(r1, 3)->node1);
        r2->ungatedpins = "2;VCC";
        node_data *v = sheet.node();
        sheet.power(v, "VCC");
        sheet.wire(v, sheet.pin(r2, 3)->node1);
    } else if (layout == 1) {
        myComponent *u3 = sheet.component("U3");
        myComponent *r1 = sheet.component("R1");
        for (int pin : {1, 2, 4, 7})
            sheet.pin(u3, pin);
        sheet.wire(u3->find_pin_by_number(2)->node1, sheet.pin(r1, 1)->node1);
        sheet.wire(r1->objects.first()->node1, sheet.pin(r1, 2)->node1);
    } else if (layout == 2) {
        myComponent *r1 = sheet.component("R1");
        node_data *g = sheet.node();
        sheet.power(g, "GND");
        sheet.wire(g, sheet.pin(r1, 1)->node1);
    } else if (layout == 4 || layout == 5) {
        for (qint32 part : {1, 2}) {
            myComponent *u3 = sheet.component("U3", 7);
            u3->part = part;
            u3->partcount = 4;
            u3->ungatedpins = "7;GND;14;VCC";
            sheet.pin(u3, part);
        }
        if (layout == 5) {
            myComponent *c1 = sheet.component("C1");
            c1->ungatedpins = "1;VCC;2;VCC";
        }
    } else {
        for (const char *ident : {"R2", "b1", "R10"})
            sheet.pin(sheet.component(ident), 1);
        myComponent *c1 = sheet.component("C1");
        for (int pin : {2, 5})
            sheet.pin(c1, pin);
    }
    const QVector<netlist_entry> entries = build_netlist({sheet.view.get()}, nullptr);
    QCOMPARE(not_connected_report(sheet.view.get(), entries), expected);
    QCOMPARE(literal_report(sheet.view.get(), entries), expected);
}

void tst_netlist::report_equals_literal_report_on_random_sheets()
{
    project_setting project;
    QRandomGenerator rng(3);
    for (int round = 0; round < 300; ++round) {
        test_sheet sheet;
        const int components = 1 + rng.bounded(5);
        for (int c = 0; c < components; ++c) {
            // Now and then a further part of a component already made.
            const QList<myComponent *> &made = sheet.view->components;
            const myComponent *sibling =
                !made.isEmpty() && rng.bounded(3) == 0 ? made.at(rng.bounded(made.size())) : nullptr;
            myComponent *comp = sibling ? sheet.component(sibling->ident, sibling->idstamp)
                                        : sheet.component(QStringLiteral("R%1").arg(rng.bounded(20)));
            const int pins = rng.bounded(5);
            for (int p = 0; p < pins; ++p)
                sheet.pin(comp, rng.bounded(6));
            if (rng.bounded(3) == 0)
                comp->ungatedpins = QStringLiteral("%1;N%2;x;N1;%3;;;%4")
                                        .arg(rng.bounded(6))
                                        .arg(rng.bounded(3))
                                        .arg(rng.bounded(6))
                                        .arg(rng.bounded(6));
        }
        const int n = sheet.view->nodes.size();
        for (int i = 0; n > 1 && i < n / 2; ++i)
            sheet.wire(sheet.view->nodes.at(rng.bounded(n)), sheet.view->nodes.at(rng.bounded(n)));
        const QVector<netlist_entry> entries = build_netlist({sheet.view.get()}, nullptr);
        QCOMPARE(not_connected_report(sheet.view.get(), entries), literal_report(sheet.view.get(), entries));
        QCOMPARE(not_connected_report(sheet.view.get(), {}), literal_report(sheet.view.get(), {}));
    }
}

void tst_netlist::report_visits_only_existing_pin_numbers()
{
    // Pin numbers far beyond what a dialog offers, as a file may hold them:
    // the report visits the pins there are, so it ends at once.
    project_setting project;
    test_sheet sheet;
    myComponent *u1 = sheet.component("U1");
    sheet.pin(u1, 1);
    sheet.pin(u1, 10000000);
    sheet.pin(u1, INT_MAX);
    myComponent *u2 = sheet.component("U2");
    u2->ungatedpins = QStringLiteral("2147483647;VCC");
    sheet.wire(u1->objects.first()->node1, sheet.pin(u2, 1)->node1);
    const QVector<netlist_entry> entries = build_netlist({sheet.view.get()}, nullptr);
    QCOMPARE(not_connected_report(sheet.view.get(), entries),
             QStringLiteral("Not connected pins:\nU1 (10000000,2147483647)\nU2 (2147483647)\n"));
}

QTEST_GUILESS_MAIN(tst_netlist)
#include "tst_netlist.moc"
