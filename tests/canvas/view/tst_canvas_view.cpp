// The document view: what a new view holds, tool switching, ending an
// operation, the node and component list operations, pen widths, the zoom
// tool's cursor.

#include <QBitmap>
#include <QLabel>
#include <QUndoCommand>
#include <QtTest>

#include "canvas/tools/snapping.h"
#include "canvas/view/canvas_state.h"
#include "canvas/view/current_document.h"
#include "canvas/view/shell_hooks.h"
#include "canvas_fixture.h"
#include "design/board/clearance_state.h"
#include "design/program/working_settings.h"
#include "design/records/design_state.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/static_tables.h"

namespace {
// A command that sets an integer, so that a test can see which commands have run. Pushing it onto
// a stack already calls redo, so the value changes at once.
struct note_command : QUndoCommand {
    int *value;
    int to;
    int from = 0;
    note_command(int *v, int t) : value(v), to(t) {}
    void redo() override
    {
        // The old value is read when the command runs, so a chain unwinds properly: 0, 1, 2 goes
        // back to 1 and then to 0.
        from = *value;
        *value = to;
    }
    void undo() override { *value = from; }
};
}  // namespace

class tst_canvas_view : public QObject {
    Q_OBJECT

private slots:
    void init() { init_canvas_globals(); }
    // The hooks are global and the tests put in lambdas that refer to their own local variables.
    // Left in place, they would be called after those variables are gone.
    void cleanup() { shell_hooks = canvas_shell_hooks(); }

    void construction_data();
    void construction();
    void board_view_resets_clearances();
    void constructor_connects_undo_only_with_window();
    void set_tool_same_tool_changes_nothing();
    void set_tool_switches_and_remembers();
    void set_tool_clears_edit_hover();
    void escape_per_tool();
    void escape_ends_open_macros();
    void escape_without_operation();
    void remove_orphan_nodes();
    void find_component_by_ident();
    void default_pen_width_data();
    void default_pen_width();
    void zoom_cursor_picture();
    void layer_icon();
    void deselect_and_selection_rect();
    void destroying_the_current_view_clears_it();
};

void tst_canvas_view::construction_data()
{
    QTest::addColumn<bool>("schematic");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("layer");
    QTest::addColumn<bool>("titles");
    QTest::addColumn<bool>("own");
    // Schematic views start on layer 0 and have the title texts, the others start on layer 7
    // without them. Every type here except file_project gets a component of its own, even
    // file_none.
    QTest::newRow("project sheet") << true << int(file_project) << 0 << true << false;
    QTest::newRow("project board") << false << int(file_project) << 7 << false << false;
    QTest::newRow("symbol editor") << true << int(file_symbol) << 0 << true << true;
    QTest::newRow("footprint editor") << false << int(file_footprint) << 7 << false << true;
    QTest::newRow("preview before any file") << true << int(file_none) << 0 << true << true;
}

void tst_canvas_view::construction()
{
    QFETCH(bool, schematic);
    QFETCH(int, type);
    QFETCH(int, layer);
    QFETCH(bool, titles);
    QFETCH(bool, own);
    // Both globals get values other than their defaults, so that the checks below prove that
    // building a view resets them.
    drag_delta = QPoint(5, 5);
    dynamic_ratsnest_on = 1;
    test_document doc(schematic, quint8(type), QStringLiteral("Sheet 1"));
    myGraphicsView *v = doc.view;
    QCOMPARE(v->name, QStringLiteral("Sheet 1"));
    QCOMPARE(int(v->is_schematic), schematic ? 1 : 0);
    QCOMPARE(int(v->active_layer), layer);
    QCOMPARE(int(v->tool), 0);
    QCOMPARE(v->page_width, 1169289);
    QCOMPARE(v->page_height, 826770);
    QCOMPARE(v->origin, QPoint(0, 0));
    QCOMPARE(int(v->preview), 0);
    // A new view has its ratsnest, selection rectangle and ground-plane sketch marked for a
    // refresh, but not its selection nodes.
    QCOMPARE(int(v->ratsnest_stale), 1);
    QCOMPARE(int(v->selection_rect_stale), 1);
    QCOMPARE(int(v->ground_plane_sketch), 1);
    QCOMPARE(int(v->selection_nodes_stale), 0);
    for (const layer_flag &f : v->layer_flags) {
        QCOMPARE(int(f.visible), 1);
        QCOMPARE(int(f.printable), 1);
        QCOMPARE(int(f.gerber_output), 1);
    }
    // The scene reaches 2000000 units from 0, 0 in each direction, so negative coordinates are as
    // usable as positive ones.
    QCOMPARE(v->sceneRect(), QRectF(-2000000, -2000000, 4000000, 4000000));
    QCOMPARE(drag_delta, QPoint(0, 0));
    QCOMPARE(int(dynamic_ratsnest_on), 0);
    QVERIFY(v->ruler_label && v->ruler_label->isHidden());
    QVERIFY(v->probe_wire);
    QCOMPARE(int(v->probe_wire->kind), int(kind_wire));
    QVERIFY(v->hasMouseTracking());
    QVERIFY(!v->renderHints().testFlag(QPainter::Antialiasing));

    QCOMPARE(v->title_organization != nullptr, titles);
    if (titles) {
        // The two lists are matched by position. The date and the page come last and start out
        // empty.
        const QList<object_data *> texts{v->title_organization, v->title_title, v->title_doc_num,
                                         v->title_rev,          v->title_date,  v->title_page};
        const QStringList expected{"Organization", "Title", "Doc. Num.", "Rev.", "", ""};
        for (int i = 0; i < texts.size(); ++i) {
            QVERIFY(texts[i]);
            QCOMPARE(texts[i]->text, expected[i]);
            QCOMPARE(int(texts[i]->kind), int(kind_text));
            QCOMPARE(int(texts[i]->layer), int(layer_frame));
            QCOMPARE(int(texts[i]->layerto), int(layer_frame));
            QCOMPARE(int(texts[i]->textheight), 10);
            QCOMPARE(int(texts[i]->textposition), int(pos_right));
            QCOMPARE(int(texts[i]->bold), 0);
        }
    } else {
        // Drawing code has to reckon with null title texts on a board.
        QVERIFY(!v->title_date && !v->title_page);
    }
    QCOMPARE(v->own_component != nullptr, own);
    if (own) {
        QCOMPARE(v->own_component->alias, QStringLiteral("U"));
        QCOMPARE(v->own_component->ident, QStringLiteral("U***"));
        QCOMPARE(v->own_component->value, QStringLiteral("Value"));
        QCOMPARE(v->own_component->partcount, 0);
    }
}

void tst_canvas_view::board_view_resets_clearances()
{
    // The clearances are globals shared by all views. 1234 differs from the 5000 expected later,
    // so a value that was not reset shows.
    drc_line_line = drc_line_via = drc_via_via = 1234;
    insulation_line_line = insulation_line_via = insulation_via_via = 1234;
    realtime_drc_enabled = low_insulation_check = false;
    {
        // The inner block destroys the sheet before the board is built, so the two views do not
        // overlap.
        test_document sheet(true);
        QCOMPARE(drc_line_line, 1234);  // a sheet leaves them
        QVERIFY(!realtime_drc_enabled);
    }
    test_document board(false);
    // Building a board view sets all six clearances to 5000 and switches both checks on, whatever
    // was set before.
    for (qint32 c :
         {drc_line_line, drc_line_via, drc_via_via, insulation_line_line, insulation_line_via, insulation_via_via})
        QCOMPARE(c, 5000);
    QVERIFY(realtime_drc_enabled);
    QVERIFY(low_insulation_check);
}

void tst_canvas_view::constructor_connects_undo_only_with_window()
{
    {
        test_document doc(true);  // no window, an empty hook: the library preview's case
        QVERIFY(!shell_hooks.connect_undo_stack);
    }
    QList<myGraphicsView *> connected;
    // The hook has to be in place before the document is built, since the call comes from the
    // constructor. Collecting the views in a list also reveals a second call for the same view.
    shell_hooks.connect_undo_stack = [&connected](myGraphicsView *view) { connected.append(view); };
    test_document doc(true);
    QCOMPARE(connected, QList<myGraphicsView *>{doc.view});
}

void tst_canvas_view::set_tool_same_tool_changes_nothing()
{
    test_document doc(true);
    placement_pending = true;
    click_count = 3;
    // The field is written directly, because set_tool would itself end the pending operation. The
    // call below then finds its tool already active and must leave the running operation alone.
    doc.view->tool = tool_polyline;
    doc.view->set_tool(tool_polyline);
    QVERIFY(placement_pending);
    QCOMPARE(click_count, 3);
}

void tst_canvas_view::set_tool_switches_and_remembers()
{
    test_document sheet(true);
    test_document board(false);
    // A pretended operation in progress, which a real change of tool has to drop together with its
    // click count.
    placement_pending = true;
    click_count = 2;
    // Two documents exist, so the current one is set explicitly before each group of checks.
    set_current_document(sheet.view, sheet.scene);
    sheet.view->set_tool(tool_zoom);
    QCOMPARE(int(sheet.view->tool), int(tool_zoom));
    QVERIFY(!placement_pending);
    QCOMPARE(click_count, 0);
    QCOMPARE(int(last_tool_schematic), int(tool_zoom));
    // Each kind of view remembers its own last tool, so a switch on the sheet leaves the board's
    // memory untouched.
    QCOMPARE(int(last_tool_board), 0);
    QCOMPARE(sheet.view->viewport()->cursor().shape(), Qt::BitmapCursor);
    QCOMPARE(sheet.view->dragMode(), QGraphicsView::NoDrag);

    set_current_document(board.view, board.scene);
    board.view->set_tool(tool_hand);
    // In this mode Qt itself scrolls the view while the mouse drags. The next tool has to switch
    // it off again, or dragging with the ruler would move the sheet.
    QCOMPARE(board.view->dragMode(), QGraphicsView::ScrollHandDrag);
    QCOMPARE(int(last_tool_board), int(tool_hand));
    board.view->set_tool(tool_ruler);
    QCOMPARE(board.view->viewport()->cursor().shape(), Qt::CrossCursor);
    QCOMPARE(board.view->dragMode(), QGraphicsView::NoDrag);
    board.view->set_tool(tool_select);
    QCOMPARE(board.view->viewport()->cursor().shape(), Qt::ArrowCursor);

    // restore_tool takes the remembered tool of the view's kind and checks its action.
    int checked = -1;
    // The start value -1 cannot be the number of a tool, which is a quint8, so a hook that was
    // never called would show.
    shell_hooks.check_tool_action = [&checked](quint8 t) { checked = t; };
    last_tool_board = tool_connection;
    board.view->restore_tool();
    QCOMPARE(int(board.view->tool), int(tool_connection));
    QCOMPARE(checked, int(tool_connection));
}

void tst_canvas_view::set_tool_clears_edit_hover()
{
    test_document doc(true);
    auto *text = doc.add(new object_data(kind_text));
    auto *wire_a = doc.add(new object_data(kind_wire));
    // Between two tools that are not edit tools the hover stays.
    doc.view->hover_wire = wire_a;
    doc.view->set_tool(tool_zoom);
    QCOMPARE(doc.view->hover_wire, wire_a);
    text->set_selected(1);
    QCOMPARE(doc.view->selected_objects.size(), 1);
    // Entering an edit tool drops both the hover and the selection, because the tool works with
    // its own idea of what is under the cursor.
    doc.view->set_tool(tool_edit_node);
    QVERIFY(!doc.view->hover_wire);
    QVERIFY(doc.view->selected_objects.isEmpty());
    // Selection is held in two places, the view's list and the flag in the object, and both have
    // to be cleared.
    QCOMPARE(int(text->selected), 0);
    // Leaving the edit-component tool with a hovered value clears it too.
    doc.view->set_tool(tool_edit_component);
    doc.view->hover_value = text;
    doc.view->hover_pad = wire_a;
    doc.view->set_tool(tool_select);
    QVERIFY(!doc.view->hover_value && !doc.view->hover_pad);
}

void tst_canvas_view::escape_per_tool()
{
    test_document doc(true);
    myGraphicsView *v = doc.view;
    // add: the placing ends and the view returns to select for good.
    v->tool = tool_add;
    last_tool_schematic = tool_add;
    placement_pending = true;
    // A moving object is drawn shifted by drag_delta. Escape has to clear the flag and the shift
    // together, or the object would stay displaced or take part in the next drag.
    auto *object = doc.add(new object_data(kind_text));
    object->moving = 1;
    drag_delta = QPoint(100, 0);
    v->escape();
    QCOMPARE(int(v->tool), int(tool_select));
    // The remembered tool changes as well; otherwise restore_tool would bring the add tool back.
    QCOMPARE(int(last_tool_schematic), int(tool_select));
    QCOMPARE(drag_delta, QPoint(0, 0));
    QCOMPARE(int(object->moving), 0);
    QVERIFY(!placement_pending);
    // ruler: the readout is hidden.
    v->tool = tool_ruler;
    v->ruler_label->show();
    // Set again for each case, because escape acts on the ruler's read-out only while an operation
    // is pending.
    placement_pending = true;
    v->escape();
    QVERIFY(v->ruler_label->isHidden());
    // outline tools hand over to the line exit.
    int exits = 0;
    shell_hooks.line_exit = [&exits] { ++exits; };
    // Each tool starts with a pending operation and must reach the hook once, which makes three
    // exits for three tools.
    for (quint8 t : {tool_polyline, tool_polygon, tool_ground_plane}) {
        v->tool = t;
        placement_pending = true;
        v->escape();
    }
    QCOMPARE(exits, 3);
}

void tst_canvas_view::escape_ends_open_macros()
{
    test_document doc(false);
    myGraphicsView *v = doc.view;
    int value = 0;
    // A route: the committed segments stay one undo step.
    v->tool = tool_connection;
    placement_pending = true;
    net_highlight_on = 1;
    dynamic_ratsnest_on = 1;
    v->ratsnest_stale = 0;
    // The macro is opened first and the flag then records it. The flag is what tells escape that
    // there is a macro to end.
    v->undo_stack.beginMacro(QStringLiteral("Insert Wire"));
    v->route_macro_open = 1;
    v->undo_stack.push(new note_command(&value, 1));
    v->undo_stack.push(new note_command(&value, 2));
    v->escape();
    // Both segments are children of the macro, so the stack counts one command and not two.
    QCOMPARE(v->undo_stack.count(), 1);
    QCOMPARE(int(v->ratsnest_stale), 1);
    QCOMPARE(int(net_highlight_on), 0);
    QCOMPARE(int(dynamic_ratsnest_on), 0);
    QCOMPARE(int(v->route_macro_open), 0);
    // One undo takes back both segments in reverse order, from 2 to 1 to 0.
    v->undo_stack.undo();
    QCOMPARE(value, 0);
    // A route whose macro is already closed is not closed twice.
    placement_pending = true;
    v->escape();
    // The undo above only moved the stack's index, so the undone route still counts as one
    // command.
    QCOMPARE(v->undo_stack.count(), 1);

    // A move that opened its "Move" macro.
    v->tool = tool_select;
    placement_pending = true;
    v->undo_stack.beginMacro(QStringLiteral("Move"));
    // For a move this flag plays the part that route_macro_open plays for a route.
    move_prepared = 1;
    v->undo_stack.push(new note_command(&value, 5));
    v->escape();
    QCOMPARE(int(move_prepared), 0);
    QCOMPARE(v->undo_stack.index(), 1);
    // The route had been undone, so opening a new macro removed it from the stack. The move takes
    // its place, which gives a count of 1 and not 2.
    QCOMPARE(v->undo_stack.count(), 1);
    // Escape closes the macro but does not undo it, so the value already set stays.
    QCOMPARE(value, 5);
}

void tst_canvas_view::escape_without_operation()
{
    test_document doc(true);
    int cleared = 0;
    shell_hooks.clear_status_message = [&cleared] { ++cleared; };
    doc.view->tool = tool_ruler;
    doc.view->ruler_label->show();
    doc.view->placing_part = 1;
    // Nothing is pending in this test. Escape then leaves the click count and a visible ruler
    // read-out alone, and only drops the part being placed and the status message.
    click_count = 4;
    doc.view->escape();
    QCOMPARE(click_count, 4);
    QCOMPARE(int(doc.view->placing_part), 0);
    QVERIFY(!doc.view->ruler_label->isHidden());
    QCOMPARE(cleared, 1);
}

void tst_canvas_view::remove_orphan_nodes()
{
    test_document doc(true);
    node_data *orphan = doc.add_node(0, 0);
    // A node listed twice must lose both entries, since one left behind would still be in the list
    // after the node is gone.
    doc.view->nodes.append(orphan);  // listed twice
    node_data *a = doc.add_node(10000, 0);
    node_data *b = doc.add_node(20000, 0);
    doc.add_wire(a, b, 1000, layer_wire);
    node_data *owned = doc.add_node(30000, 0);
    auto *pin = doc.add(new object_data(kind_pin));
    // This node has no wire and is kept only because a pin owns it. The link is set in both
    // directions, as the node and the pin each name the other.
    owned->owner = pin;
    pin->node1 = owned;
    doc.view->selection_nodes = {a, orphan, owned};
    doc.view->remove_orphan_nodes();
    // The wire keeps a and b, the pin keeps the third node, and the order of those that remain is
    // unchanged.
    QCOMPARE(doc.view->nodes, (QList<node_data *>{a, b, owned}));
    // The selection keeps the nodes it still needs.
    QCOMPARE(doc.view->selection_nodes, (QList<node_data *>{a, owned}));
    // Nothing to remove: the selection nodes stay as they are.
    doc.view->remove_orphan_nodes();
    QCOMPARE(doc.view->selection_nodes, (QList<node_data *>{a, owned}));
    QCOMPARE(doc.view->nodes.size(), 3);
}

void tst_canvas_view::find_component_by_ident()
{
    test_document doc(true);
    auto *first = new myComponent;
    first->ident = QStringLiteral("U1");
    auto *second = new myComponent;
    second->ident = QStringLiteral("U1");
    auto *other = new myComponent;
    other->ident = QStringLiteral("R1");
    // Two components share the ident U1, and another stands before them, so simply returning the
    // first entry would fail. The earlier of the two must be found.
    doc.view->components = {other, first, second};
    QCOMPARE(doc.view->find_component_by_ident(QStringLiteral("U1")), first);
    // The search is case-sensitive, and an ident that is not found gives null.
    QCOMPARE(doc.view->find_component_by_ident(QStringLiteral("u1")), static_cast<myComponent *>(nullptr));
    QCOMPARE(doc.view->find_component_by_ident(QStringLiteral("R1")), other);
}

void tst_canvas_view::default_pen_width_data()
{
    QTest::addColumn<bool>("schematic");
    QTest::addColumn<int>("layer");
    QTest::addColumn<int>("expected");
    // Distinct working values, so that a wrong row shows.
    QTest::newRow("Normal") << true << 0 << 101;
    QTest::newRow("Frame") << true << 1 << 102;
    QTest::newRow("Wire") << true << 2 << 103;
    QTest::newRow("Board") << false << 3 << 204;
    QTest::newRow("PasteTop") << false << 4 << 205;
    QTest::newRow("SilkTop") << false << 5 << 206;
    QTest::newRow("MaskTop") << false << 6 << 207;
    // The board layers pair up around the two copper layers and share a width: 7 and 8 use 208, 6
    // and 9 use 207, 5 and 10 use 206, 4 and 11 use 205.
    QTest::newRow("CopperTop") << false << 7 << 208;
    QTest::newRow("CopperBottom") << false << 8 << 208;
    QTest::newRow("MaskBottom") << false << 9 << 207;
    QTest::newRow("SilkBottom") << false << 10 << 206;
    QTest::newRow("PasteBottom") << false << 11 << 205;
    QTest::newRow("Help") << false << 12 << 209;
}

void tst_canvas_view::default_pen_width()
{
    QFETCH(bool, schematic);
    QFETCH(int, layer);
    QFETCH(int, expected);
    // The widths are globals that the view looks up by its active layer, so each one is set to a
    // value of its own here.
    sch_pen_width_normal = 101;
    sch_pen_width_frame = 102;
    sch_pen_width_wire = 103;
    pcb_pen_width_board = 204;
    pcb_pen_width_paste = 205;
    pcb_pen_width_silk = 206;
    pcb_pen_width_mask = 207;
    pcb_pen_width_copper = 208;
    pcb_pen_width_help = 209;
    test_document doc(schematic);
    doc.view->active_layer = quint8(layer);
    QCOMPARE(doc.view->default_pen_width(), expected);
}

void tst_canvas_view::zoom_cursor_picture()
{
    test_document doc(true);
    const QCursor &c = doc.view->zoom_cursor;
    // The hot spot is in the middle of the 16 by 16 picture, so a click lands on the point the
    // cursor is centred on.
    QCOMPARE(c.hotSpot(), QPoint(8, 8));
    // A Qt cursor of this kind is a pair of one-bit pictures. A pixel set in both is black, one
    // set only in the mask is white, and one set in neither is transparent. Set bits come out
    // black in the converted images.
    const QImage bits = c.bitmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_Mono);
    const QImage mask = c.mask(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_Mono);
    QCOMPARE(bits.size(), QSize(16, 16));
    // Black where the pattern has "x", white on " ", transparent on "-".
    auto black = [](const QImage &img, int x, int y) { return qGray(img.pixel(x, y)) < 128; };
    QVERIFY(black(bits, 5, 0) && black(mask, 5, 0));      // x
    QVERIFY(black(bits, 3, 1) && black(mask, 3, 1));      // x at (3,1)
    QVERIFY(!black(bits, 5, 1) && black(mask, 5, 1));     // blank: white
    QVERIFY(!black(bits, 0, 0) && !black(mask, 0, 0));    // transparent
    QVERIFY(black(bits, 14, 15) && black(mask, 14, 15));  // the handle's end
    // The pixel right beside the handle's end is already transparent, so a pattern shifted by one
    // column would fail.
    QVERIFY(!black(mask, 15, 15));
}

void tst_canvas_view::layer_icon()
{
    // The colour goes into the table before the icon is made, as the icon is painted from the
    // table's entry.
    layer_table[layer_copper_top].colour = QColor(0, 255, 0);
    const QIcon icon = layer_colour_icon(layer_copper_top, 20);
    const QPixmap pixmap = icon.pixmap(16, 16);
    QCOMPARE(pixmap.size(), QSize(16, 16));
    // The middle pixel is compared, well clear of the edges.
    QCOMPARE(pixmap.toImage().pixelColor(8, 8), QColor(0, 255, 0));
}

void tst_canvas_view::deselect_and_selection_rect()
{
    test_document doc(true);
    test_document other(true);
    auto *a = doc.add(new object_data(kind_rectangle));
    // A QRect built from two points includes both of them, so right() is 999 and bottom() is 499.
    a->rect = QRect(QPoint(0, 0), QPoint(999, 499));
    auto *b = doc.add(new object_data(kind_rectangle));
    b->rect = QRect(QPoint(2000, -100), QPoint(2999, 99));
    set_current_document(doc.view, doc.scene);
    a->set_selected(1);
    b->set_selected(1);
    // The union takes its left edge 0 and bottom 499 from the first rectangle, and its top -100
    // and right edge 2999 from the second.
    QCOMPARE(doc.view->selection_rect(true), QRect(QPoint(0, -100), QPoint(2999, 499)));
    // Asking for the rectangle also clears its stale flag.
    QCOMPARE(int(doc.view->selection_rect_stale), 0);
    // A moving object counts where it is drawn.
    b->moving = 1;
    drag_delta = QPoint(1000, 0);
    // Only the second rectangle is moving, so its right edge counts as 2999 + 1000 = 3999, while
    // its stored rect is unchanged.
    QCOMPARE(doc.view->selection_rect(true).right(), 3999);
    // Deselecting works on its own view whichever is current, and leaves the current one.
    set_current_document(other.view, other.scene);
    doc.view->deselect_all();
    QCOMPARE(current_view, other.view);
    QVERIFY(doc.view->selected_objects.isEmpty());
    QCOMPARE(int(a->selected) + int(b->selected), 0);
    // Deselecting marks the rectangle stale again; the next request then gives a null rectangle,
    // as nothing is selected.
    QCOMPARE(int(doc.view->selection_rect_stale), 1);
    QVERIFY(doc.view->selection_rect(true).isNull());
}

void tst_canvas_view::destroying_the_current_view_clears_it()
{
    // Made on the heap so that the view can be destroyed on its own while the rest of the document
    // still exists.
    auto *doc = new test_document(true);
    // The same view is held in two globals, once as the view and once as its data part, and both
    // have to be cleared when it goes.
    QCOMPARE(current_view_data, static_cast<view_data *>(doc->view));
    delete doc->view;
    // Set to null so that deleting the document afterwards cannot reach the destroyed view again.
    doc->view = nullptr;
    QVERIFY(!current_view);
    QVERIFY(!current_view_data);
    delete doc;
}

QTEST_MAIN(tst_canvas_view)
#include "tst_canvas_view.moc"
