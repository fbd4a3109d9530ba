// Update Netlist on a project built in code, with footprints written into a
// temporary library through the program's own writer: footprints added with
// their pads on the nets of the wires, the report's lines, undo and redo
// byte for byte in the written file, the written project read back, a
// changed footprint link, footprint links that leave the library, multi-part
// components, and the placement of a footprint whose track shares a pad's
// node.

#include "netlist_project_fixture.h"

using namespace netlist_fixture;

class tst_update_netlist : public QObject {
    Q_OBJECT

private slots:
    void init() { init_canvas_globals(); }
    void footprints_arrive_on_the_nets_of_the_wires();
    void undo_redo_and_reading_back_keep_the_file();
    void changed_link_replaces_the_footprint();
    void links_out_of_the_library_are_not_read_data();
    void links_out_of_the_library_are_not_read();
    void multi_part_component_gets_one_footprint();
    void removed_footprint_leaves_no_part_linked();
    void conflicts_leave_or_are_reported();
    void report_dialog_lists_and_sums_up();
    void planes_too_large_to_fill_are_named();
    void planes_left_without_copper_are_named();
};

void tst_update_netlist::footprints_arrive_on_the_nets_of_the_wires()
{
    project p;
    myComponent *r1, *d1, *j1;
    p.three_in_a_ring(r1, d1, j1);

    QCOMPARE(p.update(), (QStringList{"W Added R1.", "W Added D1.", "W Added J1."}));
    QCOMPARE(p.board.view->components.size(), 3);
    myComponent *fr = p.footprint_of("R1"), *fd = p.footprint_of("D1"), *fj = p.footprint_of("J1");
    QVERIFY(fr && fd && fj);
    QCOMPARE(fr->counterpart, r1);
    QCOMPARE(r1->counterpart, fr);
    QCOMPARE(fd->footprintlink, QString("LED.pff"));
    QCOMPARE(fd->idstamp, d1->idstamp);
    const qint32 a = pad_net(fr, 2), b = pad_net(fd, 2), c = pad_net(fj, 2);
    QVERIFY(a > 0 && b > 0 && c > 0 && a != b && b != c && a != c);
    QCOMPARE(pad_net(fd, 1), a);
    QCOMPARE(pad_net(fj, 1), b);
    QCOMPARE(pad_net(fr, 1), c);
    QCOMPARE(p.board.view->undo_stack.count(), 1);
    QCOMPARE(p.board.view->undo_stack.text(0), QString("Update Netlist"));

    // The LED's track starts on its pad 1: after the placement its node is
    // still the pad's, each moved once, 20000 apart as in the library.
    object_data *pad1 = fd->find_pad_by_number(1);
    object_data *track = nullptr;
    for (object_data *o : fd->objects)
        if (o->kind == kind_wire)
            track = o;
    QVERIFY(track);
    QCOMPARE(track->node1, pad1->node1);
    QCOMPARE(track->node2->point - track->node1->point, QPoint(0, -20000));
    QCOMPARE(fd->find_pad_by_number(2)->node1->point - pad1->node1->point, QPoint(10000, 0));
    QCOMPARE(track->point1, track->node1->point);

    // Nothing to do a second time: no line, only the pad nets set again.
    QCOMPARE(p.update(), QStringList());
    QCOMPARE(p.board.view->components.size(), 3);
    QCOMPARE(pad_net(fd, 1), a);
}

void tst_update_netlist::undo_redo_and_reading_back_keep_the_file()
{
    project p;
    myComponent *r1 = p.part("R1", "R.pff", {1, 2}, {0, 0});
    myComponent *d1 = p.part("D1", "LED.pff", {1, 2}, {100000, 0});
    p.wire(p.pin_node(r1, 2), p.pin_node(d1, 1));
    // A board that already holds a footprint of a gone component, a via
    // and a ground plane: their marks and the hatch must come back too.
    test_document &b = p.board;
    myComponent *old = new_component(b, "X", "X9", {0, -100000});
    old->idstamp = 77;
    add_connector(b, old, kind_pad, b.add_node(0, -100000), layer_copper_top, layer_copper_bottom)->number = 1;
    add_connector(b, nullptr, kind_via, b.add_node(-50000, -50000), layer_copper_top, layer_copper_bottom)->node1->net =
        3;
    object_data *plane = new_object(kind_groundplane, layer_copper_bottom);
    plane->points = {{-200000, -200000}, {200000, -200000}, {200000, 200000}, {-200000, 200000}};
    plane->penwidth = 1000;
    plane->width = 5000;
    plane->text = "GND";
    plane->lines = {{0, 0}, {10, 0}};
    b.add(plane);
    refresh_all(b);
    // Its hatch is current, so written: undo must leave it so.
    b.view->ground_plane_sketch = 0;

    const QByteArray before = p.file();
    QVERIFY(before.contains("lines=\"0,0,10,0\""));
    QVERIFY(!before.startsWith("refused"));
    QCOMPARE(p.update(), (QStringList{"W Removed X9.", "W Added R1.", "W Added D1."}));
    const QByteArray after = p.file();
    QVERIFY(after != before);
    QVERIFY(after.contains("lines=\"-"));  // the new hatch is written
    QUndoStack &stack = b.view->undo_stack;
    stack.undo();
    QCOMPARE(p.file(), before);
    stack.redo();
    QCOMPARE(p.file(), after);

    // Written and read back on the design records alone, it writes the same.
    const QString path = p.env.path() + "/project.tvn";
    {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(pack_stored_text(after));
    }
    {
        xml_sax_handler reader;
        QVERIFY(reader.parse_file(path, false));
        xml_writer writer;
        writer.version = QStringLiteral("1.4.5");
        writer.write_header(file_project);
        writer.write_project(open_documents());
        QCOMPARE(writer.text, after);
        close_all_documents();
    }
    file_type = file_project;
    set_current_document(b.view, b.scene);
}

void tst_update_netlist::changed_link_replaces_the_footprint()
{
    project p;
    myComponent *r1 = p.part("R1", "R.pff", {1, 2}, {0, 0});
    myComponent *j1 = p.part("J1", "HDR.pff", {1, 2}, {100000, 0});
    p.wire(p.pin_node(r1, 1), p.pin_node(j1, 1));
    p.update();
    myComponent *first = p.footprint_of("R1");
    QVERIFY(first);
    r1->footprintlink = "LED.pff";
    QCOMPARE(p.update(), (QStringList{"W Removed R1.", "W Added R1."}));
    QCOMPARE(p.board.view->components.size(), 2);
    myComponent *second = p.footprint_of("R1");
    QVERIFY(second && second != first);
    QCOMPARE(second->footprintlink, QString("LED.pff"));
    QCOMPARE(pad_net(second, 1), pad_net(p.footprint_of("J1"), 1));
    // Changed ident and value reach the footprint through the command.
    j1->ident = "J7";
    j1->value = "2 pins";
    QCOMPARE(p.update(), QStringList());
    QCOMPARE(p.footprint_of("J7")->value, QString("2 pins"));
    p.board.view->undo_stack.undo();
    QVERIFY(p.footprint_of("J1"));
}

void tst_update_netlist::links_out_of_the_library_are_not_read_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("line");
    QTest::newRow("no link") << ""
                             << "W Component U1 has no footprint.";
    QTest::newRow("missing file") << "none.pff"
                                  << "E Footprint of component U1 not found.";
    QTest::newRow("dot dot") << "../outside.pff"
                             << "E Footprint of component U1 not found.";
    QTest::newRow("inside and back") << "sub/../../outside.pff"
                                     << "E Footprint of component U1 not found.";
    QTest::newRow("absolute") << "%1/outside.pff"
                              << "E Footprint of component U1 not found.";
    QTest::newRow("link out") << "escape.pff"
                              << "E Footprint of component U1 not found.";
    QTest::newRow("not a footprint file") << "R.txt"
                                          << "E Footprint of component U1 not found.";
    QTest::newRow("link to a text file") << "disguised.pff"
                                         << "E Footprint of component U1 not found.";
    QTest::newRow("pads do not fit") << "QUAD.pff"
                                     << "E Component U1 has a wrong footprint: pad numbers incompatible.";
    QTest::newRow("inside") << "R.pff"
                            << "W Added U1.";
}

void tst_update_netlist::links_out_of_the_library_are_not_read()
{
    QFETCH(QString, link);
    QFETCH(QString, line);
    project p;
    const QString root = p.env.path();
    // Real footprints outside the library folder, reached by each link.
    write_footprint(root + "/Library/outside.pff", {{1, {0, 0}}, {2, {10000, 0}}});
    write_footprint(root + "/outside.pff", {{1, {0, 0}}, {2, {10000, 0}}});
    QDir().mkpath(p.library + "/sub");
    QVERIFY(QFile::link(root + "/outside.pff", p.library + "/escape.pff"));
    QVERIFY(QFile::copy(p.library + "/R.pff", p.library + "/R.txt"));
    QVERIFY(QFile::link(p.library + "/R.txt", p.library + "/disguised.pff"));
    p.part("U1", link.contains("%1") ? link.arg(root) : link, {1, 2}, {0, 0});
    QCOMPARE(p.update(), QStringList{line});
    QCOMPARE(p.board.view->components.size(), line.startsWith("W Added") ? 1 : 0);
}

void tst_update_netlist::multi_part_component_gets_one_footprint()
{
    project p;
    test_document second(true, file_project, QStringLiteral("Sheet2"));
    sheet_views = {p.sheet.view, second.view};
    document_views = {p.sheet.view, second.view, p.board.view};
    // U1 of two parts on two sheets, each with its ident and the part pins
    // of both parts, the pins of its own part drawn.
    myComponent *parts[2];
    object_data *idents[2];
    test_document *docs[2] = {&p.sheet, &second};
    for (int k = 0; k < 2; ++k) {
        test_document &d = *docs[k];
        set_current_document(d.view, d.scene);
        myComponent *c = new_component(d, "U", "U1", {0, 0});
        c->idstamp = 40;
        c->partcount = 2;
        c->part = k + 1;
        c->footprintlink = "QUAD.pff";
        for (int n = 1; n <= 4; ++n) {
            object_data *partpin = new_object(kind_partpin, layer_wire);
            partpin->number = n;
            partpin->drill = n <= 2 ? 1 : 2;
            partpin->point1 = QPoint(0, 10000 * n);
            add_owned(d, c, partpin);
        }
        for (int n = 2 * k + 1; n <= 2 * k + 2; ++n)
            add_connector(d, c, kind_pin, d.add_node(0, 10000 * n), layer_wire)->number = n;
        // Texts laid out differently on a board than on a sheet: the
        // height of board idents differs, and a sheet places a text at
        // "L" or "B" beside its point.
        idents[k] = new_object(kind_ident, layer_normal);
        idents[k]->text = "U1";
        idents[k]->textheight = 8;
        idents[k]->textposition = k ? pos_left : pos_bottom;
        add_owned(d, c, idents[k]);
        refresh_all(d);
        parts[k] = c;
    }
    const qint8 height = idents[1]->textheight;
    const QRect rect = idents[1]->rect;
    const QPoint anchor = idents[1]->text_anchor;
    const qint32 saved_ident_height = pcb_ident_height;
    pcb_ident_height = 20;
    set_current_document(p.board.view, p.board.scene);
    recorded_report report;
    update_netlist(report, QStringLiteral("Update Netlist"));
    pcb_ident_height = saved_ident_height;
    QCOMPARE(report.lines, QStringList{"W Added U1."});
    QCOMPARE(p.board.view->components.size(), 1);
    QCOMPARE(parts[0]->counterpart, p.board.view->components.first());
    QCOMPARE(parts[1]->counterpart, p.board.view->components.first());
    // The other part keeps its own sheet's geometry.
    QCOMPARE(idents[1]->textheight, height);
    QCOMPARE(idents[1]->rect, rect);
    QCOMPARE(idents[1]->text_anchor, anchor);
    // Each part's pins give their pads nets; the pads of one part's pins
    // are on that part's sheet nets.
    auto drawn_pin = [](const myComponent *c, qint32 number) {
        for (object_data *o : c->objects)
            if (o->kind == kind_pin && o->number == number)
                return o;
        return static_cast<object_data *>(nullptr);
    };
    QCOMPARE(pad_net(parts[0]->counterpart, 3), drawn_pin(parts[1], 3)->node1->net);
    QCOMPARE(pad_net(parts[0]->counterpart, 1), drawn_pin(parts[0], 1)->node1->net);
}

void tst_update_netlist::removed_footprint_leaves_no_part_linked()
{
    project p;
    test_document second(true, file_project, QStringLiteral("Sheet2"));
    sheet_views = {p.sheet.view, second.view};
    document_views = {p.sheet.view, second.view, p.board.view};
    myComponent *a = p.part("U1", "R.pff", {1, 2}, {0, 0});
    myComponent *b = p.part("U1", "R.pff", {}, {0, 0}, &second);
    b->idstamp = a->idstamp;
    // Two parts: the pins of both as part pins of each, part 1 drawing its.
    for (myComponent *c : {a, b}) {
        c->partcount = 2;
        for (int n = 1; n <= 2; ++n) {
            object_data *partpin = new_object(kind_partpin, layer_wire);
            partpin->number = n;
            partpin->drill = 1;
            add_owned(c == a ? p.sheet : second, c, partpin);
        }
    }
    b->part = 2;
    QCOMPARE(p.update(), QStringList{"W Added U1."});
    myComponent *footprint = p.footprint_of("U1");
    QVERIFY(footprint);
    // Both parts name a footprint file that is not there any more.
    a->footprintlink = b->footprintlink = "gone.pff";
    const QStringList lines = p.update();
    QCOMPARE(lines.first(), QString("W Removed U1."));
    QVERIFY(!p.board.view->components.contains(footprint));
    QVERIFY(a->counterpart != footprint);
    QVERIFY(b->counterpart != footprint);
    for (const netlist_entry &e : netlist_entries)
        QVERIFY(!e.pad);
}

// Free copper where two nets meet leaves the board; footprints whose pads
// of two nets overlap are named, in the order of their copper, and stay,
// no longer selected.
void tst_update_netlist::conflicts_leave_or_are_reported()
{
    project p;
    myComponent *r1, *d1, *j1;
    p.three_in_a_ring(r1, d1, j1);
    QCOMPARE(p.update().size(), 3);
    myComponent *fr = p.footprint_of("R1"), *fj = p.footprint_of("J1"), *fd = p.footprint_of("D1");
    QVERIFY(fr && fj && fd);
    // J1's pad 1 over R1's pad 1 (of another net), and a free track from
    // D1's pad 2 to R1's pad 2.
    const QPoint by = fr->find_pad_by_number(1)->node1->point - fj->find_pad_by_number(1)->node1->point;
    QSet<node_data *> moved;
    for (object_data *o : qAsConst(fj->objects)) {
        for (node_data *n : {o->node1, o->node2}) {
            if (n && !moved.contains(n)) {
                moved.insert(n);
                n->point += by;
            }
        }
    }
    fj->anchorpoint += by;
    const QPoint from = fd->find_pad_by_number(2)->node1->point, to = fr->find_pad_by_number(2)->node1->point;
    object_data *track = p.board.add_wire(p.board.add_node(from.x(), from.y()), p.board.add_node(to.x(), to.y()), 1000,
                                          layer_copper_top);
    refresh_all(p.board);
    const QStringList lines = p.update();
    QVERIFY2(lines.contains("W DRC error. Removed 1 object(s)."), qPrintable(lines.join('|')));
    const int first = lines.indexOf(QRegularExpression("W DRC error\\. .1 collision\\."));
    QVERIFY2(first >= 0, qPrintable(lines.join('|')));
    const QStringList collisions = lines.mid(first, 2);
    QVERIFY2(collisions.contains("W DRC error. R1 collision.") && collisions.contains("W DRC error. J1 collision."),
             qPrintable(lines.join('|')));
    QVERIFY(!p.board.scene->object_list.contains(track));
    QCOMPARE(p.board.view->components.size(), 3);
    QVERIFY(p.board.view->selected_components.isEmpty());
    QVERIFY(p.board.view->selected_objects.isEmpty());
    for (const myComponent *f : {fr, fj, fd})
        QVERIFY(!f->selected);
    p.board.view->undo_stack.undo();
    QVERIFY(p.board.scene->object_list.contains(track));
}

void tst_update_netlist::report_dialog_lists_and_sums_up()
{
    project p;
    myComponent *r1 = p.part("R1", "R.pff", {1, 2}, {0, 0});
    myComponent *j1 = p.part("<b>J1</b>", "HDR.pff", {1, 2}, {100000, 0});
    p.part("<i>U9</i>", "", {1}, {200000, 0});
    p.wire(p.pin_node(r1, 1), p.pin_node(j1, 1));
    p.wire(p.pin_node(r1, 2), p.pin_node(j1, 2));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    win_report report(nullptr, Qt::WindowFlags());
    set_current_document(p.board.view, p.board.scene);
    update_netlist(report, QStringLiteral("Update Netlist"));
    report.show_summary();
    QVERIFY(!QApplication::overrideCursor());
    QStringList rows;
    for (int i = 0; i < report.message_list->count(); ++i)
        rows << report.message_list->item(i)->text();
    // Idents read from files are shown as they are, not as markup.
    QCOMPARE(rows, (QStringList{"Added R1.", "Added <b>J1</b>.", "Component <i>U9</i> has no footprint.",
                                "-------------------------", "0 Error(s), 3 Warning(s)"}));
    QVERIFY(report.message_list->item(3)->icon().isNull());
    QCOMPARE(report.board_label->text(), QString("4 Pad(s), 0 Via(s), 2 Net(s)"));
    QCOMPARE(report.ratsnest_label->text(), QString("0 Wired Ratsnests(s), 2 Active Ratsnests(s)"));

    win_report quiet(nullptr, Qt::WindowFlags());
    quiet.show_summary();
    QCOMPARE(quiet.message_list->item(0)->text(), QString("Netlist updated succesfully"));
    QVERIFY(!quiet.message_list->item(0)->icon().isNull());
    QCOMPARE(quiet.message_list->item(2)->text(), QString("0 Error(s), 0 Warning(s)"));
}

// A plane whose scan lies beyond what the fill takes on is left without
// hatch, and the report names it as an error.
void tst_update_netlist::planes_too_large_to_fill_are_named()
{
    project p;
    test_document &b = p.board;
    const auto add_plane = [&b](quint8 layer, const QString &net, qint32 size) {
        object_data *plane = new_object(kind_groundplane, layer);
        plane->points = {{0, 0}, {size, 0}, {size, size}, {0, size}};
        plane->penwidth = 1000;
        plane->width = plane_grid_min;
        plane->text = net;
        plane->lines = {{0, 0}, {10, 0}};
        b.add(plane);
        return plane;
    };
    // Just over the limit of grid points.
    const qint32 side = qint32(std::sqrt(double(plane_scan_point_limit))) * plane_grid_min;
    object_data *small = add_plane(layer_copper_bottom, "GND", 20000);
    object_data *large = add_plane(layer_copper_bottom, "GND", side);
    object_data *unnamed = add_plane(layer_copper_top, QString(), side + plane_grid_min);
    refresh_all(b);
    // The board's list holds the bottom layer first; the small plane has
    // room, but no sheet names GND.
    QCOMPARE(p.update(), (QStringList{"W Ground plane GND on 16 Copper (Bottom) names a net that no sheet has: it "
                                      "has no hatch.",
                                      "E Ground plane GND on 16 Copper (Bottom) is too large to be filled: it has "
                                      "no hatch.",
                                      "E Ground plane on 1 Copper (Top) is too large to be filled: it has no hatch."}));
    for (const object_data *plane : {small, large, unnamed})
        QVERIFY(plane->lines.isEmpty());
    QCOMPARE(int(b.view->ground_plane_sketch), 0);
}

// Every plane that ends with no copper is named with why: no room for a
// hatch line (a strip lower than a line and its edge distance), a net that
// no sheet has, or no copper of its net to join (also where the room lies
// beyond a neck narrower than a line, away from its net's pad). A plane
// with copper is no finding.
void tst_update_netlist::planes_left_without_copper_are_named()
{
    project p;
    myComponent *r1 = p.part("R1", "R.pff", {1, 2}, {0, 0});
    object_data *ground = add_connector(p.sheet, nullptr, kind_power, p.sheet.add_node(0, -20000), layer_wire);
    ground->text = "GND";
    p.wire(p.pin_node(r1, 1), ground->node1);
    QCOMPARE(p.update(), QStringList{"W Added R1."});
    const object_data *pad = p.footprint_of("R1")->find_pad_by_number(1);
    QVERIFY(pad && pad->node1->net > 0);
    const QPoint at = pad->node1->point;

    test_document &b = p.board;
    const auto add_plane = [&b](const QString &net, const QVector<QPoint> &outline, quint8 style = 0) {
        object_data *plane = new_object(kind_groundplane, layer_copper_bottom);
        plane->points = outline;
        plane->penwidth = 1000;
        plane->width = 2500;
        plane->shape = style;
        plane->text = net;
        b.add(plane);
        return plane;
    };
    const auto box = [](qint32 left, qint32 top, qint32 width, qint32 height) {
        return QVector<QPoint>{{left, top}, {left + width, top}, {left + width, top + height}, {left, top + height}};
    };
    // The strips stand around the grid row nearest to the pad.
    const qint32 x = at.x(), y = qRound(at.y() / 2500.0) * 2500;
    // Over the pad: copper.
    object_data *filled = add_plane("GND", box(x - 20000, y - 20000, 40000, 40000));
    // A strip of the full style 2,000 high over the pad: no grid point lies
    // half a line inside both edges. The thin style has room in it.
    add_plane("GND", box(x - 20000, y - 1000, 40000, 2000));
    object_data *thin = add_plane("GND", box(x - 20000, y - 1000, 40000, 2000), 2);
    // Room only in a lobe beyond a neck 1,500 wide from the pad's strip.
    add_plane("GND", {{x - 20000, y - 1000},
                      {x + 20000, y - 1000},
                      {x + 20000, y + 1000},
                      {x + 1000, y + 1000},
                      {x + 1000, y + 60000},
                      {x + 20000, y + 60000},
                      {x + 20000, y + 100000},
                      {x - 500, y + 100000},
                      {x - 500, y + 1000},
                      {x - 20000, y + 1000}});
    add_plane("VCC", box(x - 20000, y - 20000, 40000, 40000));
    add_plane("GND", box(x + 100000, y, 40000, 40000));
    add_plane(QString(), box(x + 100000, y + 100000, 40000, 40000));
    refresh_all(b);

    const QString bottom = QStringLiteral(" on 16 Copper (Bottom) ");
    QCOMPARE(p.update(), (QStringList{"W Ground plane GND" + bottom + "has no room for a hatch line: it has no hatch.",
                                      "W Ground plane GND" + bottom + "touches no copper of its net: it has no hatch.",
                                      "W Ground plane VCC" + bottom + "names a net that no sheet has: it has no hatch.",
                                      "W Ground plane GND" + bottom + "touches no copper of its net: it has no hatch.",
                                      "W Ground plane" + bottom + "touches no copper of its net: it has no hatch."}));
    QVERIFY(!filled->lines.isEmpty());
    QVERIFY(!thin->lines.isEmpty());
}

QTEST_MAIN(tst_update_netlist)
#include "tst_update_netlist.moc"
