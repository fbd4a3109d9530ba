// The placing tools driven by the mouse: each click opens the object dialog
// for a new object with its defaults, the dialog is answered for real, and
// an accepted object goes into the document as one undo step with its node.

#include <QtTest>

#include <QLineEdit>
#include <QMessageBox>
#include <QUndoCommand>

#include "canvas/commands/command_support.h"
#include "canvas/tools/snapping.h"
#include "canvas/view/current_document.h"
#include "canvas/view/shell_hooks.h"
#include "design/program/working_settings.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "dialogs/win_object_prop.h"
#include "tool_fixture.h"

namespace {

// What the dialog showed and how it was answered.
struct dialog_record {
    // Stays false when the callback never met an object dialog, so tests check it before they
    // trust the other fields.
    bool seen = false;
    QString title;
    quint8 kind = 255;
    QString text;    // the text or name field as shown
    QString number;  // the number field as shown
};

// Answers the next object dialog: records it, types a name or text when
// given, then presses "Ok" (or "Cancel").
void answer_object_dialog(dialog_record *record, const QString &typed = QString(), bool accept = true)
{
    // The lambda copies the record's address, not the record, so the caller's record has to live
    // until the click is over. Tests call this before the click, because the dialog has to be
    // answered while the click is still being handled.
    on_next_modal([=](QWidget *modal) {
        auto *dialog = qobject_cast<win_object_prop *>(modal);
        if (!dialog)
            return false;
        record->seen = true;
        record->title = dialog->windowTitle();
        record->kind = dialog->object->kind;
        // Which of the two line edits exists depends on the dialog's object, and both may be null,
        // hence the checks on field below.
        QLineEdit *field = dialog->text_edit ? dialog->text_edit : dialog->name_edit;
        // Read before anything is typed, so the record holds the default the dialog offered and
        // not the test's own answer.
        if (field)
            record->text = field->text();
        if (dialog->number_edit)
            record->number = dialog->number_edit->text();
        // The test is for null, not for empty: the default QString() keeps the offered text, while
        // an empty but non-null string would clear the field.
        if (field && !typed.isNull())
            field->setText(typed);
        return click_button(dialog, accept ? QStringLiteral("Ok") : QStringLiteral("Cancel"));
    });
}

// Answers the pad-or-via question of a footprint file with a button, or
// with Escape when the button is empty, and records its texts.
void answer_pad_or_via(modal_answer *record, const QString &button)
{
    on_next_modal([=](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return false;
        record->title = box->windowTitle();
        record->text = box->text();
        record->answered = true;
        // The "Escape" data row passes QString(), which counts as empty here, so the question is
        // closed by key without choosing a button by its text.
        if (button.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Escape);
            return true;
        }
        return click_button(box, button);
    });
}

// Finds the object that is in the scene but not in the earlier list, comparing pointers. Null
// means either that nothing was added or that more than one object was, so a single QVERIFY on the
// result proves exactly one.
object_data *only_new_object(const QList<object_data *> &before, const myGraphicsScene *scene)
{
    object_data *found = nullptr;
    for (object_data *object : scene->object_list) {
        if (before.contains(object))
            continue;
        if (found)
            return nullptr;
        found = object;
    }
    return found;
}

// Puts a pin or pad straight into the document without a tool or dialog. The tests use it for
// numbers that are already taken, and their undo counts cover the clicks alone.
object_data *add_numbered(test_document &doc, quint8 kind, qint32 number, QPoint at)
{
    node_data *node = doc.add_node(at.x(), at.y());
    auto *object = new object_data(kind);
    object->number = number;
    object->text = QString::number(number);
    object->point1 = at;
    // Object and node must point at each other: node1 leads to the node, and owner marks that node
    // as taken, which decides whether a later connector may share it.
    object->node1 = node;
    node->owner = object;
    if (kind == kind_pad) {
        object->width = object->height = 5511;
        object->layer = layer_copper_top;
        object->layerto = layer_copper_bottom;
    }
    doc.add(object);
    // Comes last, once position, size and layers have their final values.
    object->update_geometry();
    return object;
}

}  // namespace

// Each test builds its own tool_view, so no document carries over from one case to the next. The
// steps keep one order: fill the document, choose the tool, queue the dialog answer, click, then
// inspect the scene, the nodes and the undo stack. Queuing the answer after the click would be too
// late.
class tst_tools_placing : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and again before each data row, so globals such
    // as press_node and the hooks do not leak between rows.
    void init()
    {
        init_canvas_globals();
        install_test_font();
        shell_hooks = canvas_shell_hooks();
    }
    // Runs after a failed test too, so hooks set during one test cannot reach the next.
    void cleanup() { shell_hooks = canvas_shell_hooks(); }

    void placed_objects_data();
    void placed_objects();
    void board_text_mirrors_on_the_bottom_layers();
    void pins_take_the_first_free_number();
    void a_pin_of_a_multi_part_symbol_is_a_part_pin();
    void a_pin_gets_its_own_node_on_a_wire_end();
    void pad_or_via_in_a_footprint_data();
    void pad_or_via_in_a_footprint();
    void connectors_take_a_free_node_and_give_it_back();
    void a_via_on_a_pad_gets_a_node_of_its_own();
    void a_cancelled_dialog_changes_nothing();
};

void tst_tools_placing::placed_objects_data()
{
    QTest::addColumn<bool>("schematic");
    QTest::addColumn<quint8>("type");
    QTest::addColumn<quint8>("tool");
    // In document units. The values are multiples of 250, so they fall on whole pixels and the
    // mouse position loses nothing before snapping.
    QTest::addColumn<QPoint>("click");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<quint8>("kind");
    // The snapped position. For the text row, 1000 is 0.4 steps of 2500 and goes to 0, while 3500
    // is 1.4 steps and goes to 2500.
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<quint8>("layer");
    // 1 when only the object is inserted, as for a text; 2 when a new node has to be inserted with
    // it.
    QTest::addColumn<int>("commands");  // in the one undo step
    QTest::addColumn<QString>("title");

    // Texts snap to the sheet's artistic grid (2500), the rest to its wire
    // grid (10000); one pixel is 250 units.
    QTest::newRow("text on a sheet") << true << quint8(file_project) << quint8(tool_text) << QPoint(1000, 3500)
                                     << "Hello" << quint8(kind_text) << QPoint(0, 2500) << quint8(layer_normal) << 1
                                     << "Insert Text";
    // 14000 goes down to 10000 and -6000 goes out to -10000, so snapping picks the nearest grid
    // point on both sides of zero. The null typed text leaves the pin's default in place.
    QTest::newRow("pin in a symbol") << true << quint8(file_symbol) << quint8(tool_pin) << QPoint(14000, -6000)
                                     << QString() << quint8(kind_pin) << QPoint(10000, -10000) << quint8(layer_normal)
                                     << 2 << "Insert Pin";
    QTest::newRow("module port") << true << quint8(file_project) << quint8(tool_port) << QPoint(-21000, 9000) << "IN1"
                                 << quint8(kind_port) << QPoint(-20000, 10000) << quint8(layer_normal) << 2
                                 << "Insert Module Port";
    QTest::newRow("power symbol") << true << quint8(file_project) << quint8(tool_add_power) << QPoint(0, 0) << "VCC"
                                  << quint8(kind_power) << QPoint(0, 0) << quint8(layer_normal) << 2 << "Insert Power";
    // 6000 moves down and 4000 moves up, both to 5000, which rounding in one fixed direction could
    // not give.
    QTest::newRow("via on a project board")
        << false << quint8(file_project) << quint8(tool_padvia) << QPoint(6000, 4000) << QString() << quint8(kind_via)
        << QPoint(5000, 5000) << quint8(layer_copper_top) << 2 << "Insert Pad/Via";
}

void tst_tools_placing::placed_objects()
{
    QFETCH(bool, schematic);
    QFETCH(quint8, type);
    QFETCH(quint8, tool);
    QFETCH(QPoint, click);
    QFETCH(QString, typed);
    QFETCH(quint8, kind);
    QFETCH(QPoint, at);
    QFETCH(quint8, layer);
    QFETCH(int, commands);
    QFETCH(QString, title);

    tool_view t(schematic, type);
    t.view->set_tool(tool);
    // Taken after the view is built, so anything the fixture itself put into the scene is not
    // counted as new.
    const QList<object_data *> before = t.doc.scene->object_list;
    dialog_record shown;
    answer_object_dialog(&shown, typed);
    t.click(click);
    QVERIFY(shown.seen);
    QCOMPARE(shown.title, title);
    QCOMPARE(shown.kind, kind);

    object_data *object = only_new_object(before, t.doc.scene);
    QVERIFY(object);
    QCOMPARE(object->kind, kind);
    QCOMPARE(object->point1, at);
    QCOMPARE(object->layer, layer);
    // Rows with a null text accept the default, which the pin case checks for itself further down.
    if (!typed.isNull())
        QCOMPARE(object->text, typed);
    switch (kind) {
    case kind_text:
        QCOMPARE(object->textposition, quint8(pos_right));
        QCOMPARE(object->textheight, sch_font_height);
        QCOMPARE(object->bold, sch_font_bold);
        QCOMPARE(object->textmirror, quint8(0));
        break;
    case kind_pin:
        // The symbol has no pins yet, so numbering starts at 1, and the text follows the number.
        QCOMPARE(object->number, 1);
        QCOMPARE(object->text, QStringLiteral("1"));
        QCOMPARE(shown.number, QStringLiteral("1"));
        QCOMPARE(object->shape, quint8(pin_line));
        QCOMPARE(object->textposition, quint8(pos_right));
        break;
    case kind_port:
        QCOMPARE(object->textposition, quint8(pos_right));
        QCOMPARE(object->shape, quint8(port_generic));
        break;
    // The name typed is "VCC", yet the shape is still the ground default: the name does not choose
    // the shape.
    case kind_power:
        QCOMPARE(object->textposition, quint8(pos_left));
        QCOMPARE(object->shape, quint8(power_ground));
        break;
    case kind_via:
        QCOMPARE(object->width, pcb_via_width);
        // Height is compared with the width setting as well, because a new via is as high as it is
        // wide.
        QCOMPARE(object->height, pcb_via_width);
        QCOMPARE(object->drill, pcb_via_drill);
        QCOMPARE(object->layerto, quint8(layer_copper_bottom));
        QCOMPARE(object->number, 0);
        break;
    default:
        break;
    }
    // A text connects to nothing and has no node; the other kinds must sit on a node at their own
    // point that names them as owner.
    if (kind == kind_text) {
        QVERIFY(!object->node1);
    } else {
        QVERIFY(object->node1);
        QCOMPARE(object->node1->point, at);
        QCOMPARE(object->node1->owner, object);
        QVERIFY(t.view->nodes.contains(object->node1));
    }

    QUndoStack &stack = t.view->undo_stack;
    QCOMPARE(stack.count(), 1);
    QCOMPARE(stack.text(0), title);
    QCOMPARE(stack.command(0)->childCount(), commands);
    const int node_count = t.view->nodes.size();
    stack.undo();
    QCOMPARE(t.doc.scene->object_list, before);
    // Each command beyond the object's own insertion added a node. With 2 commands undo removes
    // one node, with 1 command it removes none.
    QCOMPARE(t.view->nodes.size(), node_count - (commands - 1));
    stack.redo();
    // Redo must bring back the very same object, not an equal copy, since the comparison is by
    // pointer.
    QCOMPARE(only_new_object(before, t.doc.scene), object);
    QCOMPARE(t.view->nodes.size(), node_count);
}

void tst_tools_placing::board_text_mirrors_on_the_bottom_layers()
{
    for (quint8 layer :
         {quint8(layer_copper_top), quint8(layer_copper_bottom), quint8(layer_silk_bottom), quint8(layer_silk_top)}) {
        tool_view t(false);
        // Set before the tool is used, because the new text takes its layer from the active one.
        t.view->active_layer = layer;
        t.view->set_tool(tool_text);
        dialog_record shown;
        answer_object_dialog(&shown, QStringLiteral("A"));
        t.click({0, 0});
        QVERIFY(shown.seen);
        QCOMPARE(t.doc.scene->object_list.size(), 1);
        const object_data *text = t.doc.scene->object_list.first();
        QCOMPARE(text->layer, layer);
        // The expected flag rests on the numeric order of the layer constants: layer_copper_top is
        // not above itself and gives 0, a higher number gives 1. Renumbering the layers changes
        // what this line asks for.
        QCOMPARE(text->textmirror, quint8(layer > layer_copper_top ? 1 : 0));
        QCOMPARE(text->textheight, pcb_font_height);
    }
}

void tst_tools_placing::pins_take_the_first_free_number()
{
    tool_view t(true, file_symbol);
    // Pins 1 and 3 leave a gap. The first click fills it with 2; then 1, 2 and 3 are taken and the
    // second click gets 4.
    add_numbered(t.doc, kind_pin, 1, {-30000, 0});
    add_numbered(t.doc, kind_pin, 3, {-30000, 10000});
    t.view->set_tool(tool_pin);
    dialog_record shown;
    answer_object_dialog(&shown);
    t.click({0, 0});
    QCOMPARE(shown.number, QStringLiteral("2"));
    QCOMPARE(shown.text, QStringLiteral("2"));
    // A fresh record, so the second check cannot pass on values left from the first dialog.
    dialog_record next;
    answer_object_dialog(&next);
    t.click({0, 10000});
    QCOMPARE(next.number, QStringLiteral("4"));
    QCOMPARE(t.view->undo_stack.count(), 2);
}

void tst_tools_placing::a_pin_of_a_multi_part_symbol_is_a_part_pin()
{
    tool_view t(true, file_symbol);
    t.view->own_component->partcount = 2;
    // The pin is drawn for the second of two parts, and that part number is expected back in the
    // pin's drill field.
    t.view->own_component->part = 2;
    t.view->set_tool(tool_pin);
    const int nodes = t.view->nodes.size();
    dialog_record shown;
    answer_object_dialog(&shown);
    t.click({10000, 0});
    QCOMPARE(t.doc.scene->object_list.size(), 1);
    const object_data *pin = t.doc.scene->object_list.first();
    QCOMPARE(pin->kind, quint8(kind_partpin));
    QCOMPARE(pin->drill, 2);
    QCOMPARE(pin->number, 1);
    // A part pin has no node, so the node count stays the same and the undo step holds just one
    // command.
    QVERIFY(!pin->node1);
    QCOMPARE(t.view->nodes.size(), nodes);
    QCOMPARE(t.view->undo_stack.command(0)->childCount(), 1);
}

void tst_tools_placing::a_pin_gets_its_own_node_on_a_wire_end()
{
    tool_view t(true, file_symbol);
    node_data *a = t.doc.add_node(0, 0);
    node_data *b = t.doc.add_node(20000, 0);
    t.doc.add_wire(a, b, 1000, layer_wire)->update_geometry();
    t.view->set_tool(tool_pin);
    dialog_record shown;
    answer_object_dialog(&shown);
    t.click({20000, 0});
    // The press does find the wire's end node, but the pin must not take it over: afterwards two
    // separate nodes lie at (20000, 0), and the wire's node still has no owner.
    QCOMPARE(press_node, b);
    // The scene holds just the wire and the pin, in an order the test does not rely on, so it
    // takes whichever end of the list is the pin.
    const object_data *pin = t.doc.scene->object_list.first()->kind == kind_pin ? t.doc.scene->object_list.first()
                                                                                : t.doc.scene->object_list.last();
    QCOMPARE(pin->kind, quint8(kind_pin));
    QVERIFY(pin->node1 != b);
    QCOMPARE(pin->node1->point, QPoint(20000, 0));
    QVERIFY(!b->owner);
}

void tst_tools_placing::pad_or_via_in_a_footprint_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<quint8>("kind");
    QTest::newRow("Pad") << "Pad" << quint8(kind_pad);
    QTest::newRow("Via") << "Via" << quint8(kind_via);
    // Dismissing the question does not cancel the placing; it goes on with a via.
    QTest::newRow("Escape") << QString() << quint8(kind_via);
}

void tst_tools_placing::pad_or_via_in_a_footprint()
{
    QFETCH(QString, button);
    QFETCH(quint8, kind);
    tool_view t(false, file_footprint);
    // Takes number 1, so a pad placed by the click must be offered 2.
    add_numbered(t.doc, kind_pad, 1, {-30000, 0});
    t.view->set_tool(tool_padvia);
    modal_answer question;
    // Two modal windows follow one click, and the answers are queued in the order they appear:
    // first the question, then the object dialog.
    answer_pad_or_via(&question, button);
    dialog_record shown;
    answer_object_dialog(&shown);
    t.click({10000, 0});
    QVERIFY(question.answered);
    QCOMPARE(question.title, QStringLiteral("Ardvin"));
    QCOMPARE(question.text, QStringLiteral("What do you want to add?\n - a Pad (associated with a schematic symbol "
                                           "Pin)\n - a Via (no association)"));
    QVERIFY(shown.seen);
    QCOMPARE(shown.kind, kind);
    QCOMPARE(shown.title, QStringLiteral("Insert Pad/Via"));
    QCOMPARE(t.doc.scene->object_list.size(), 2);
    object_data *made = nullptr;
    // The earlier pad is at (-30000, 0), so the position alone tells the new object apart.
    for (object_data *o : t.doc.scene->object_list) {
        if (o->point1 == QPoint(10000, 0))
            made = o;
    }
    QVERIFY(made);
    QCOMPARE(made->kind, kind);
    if (kind == kind_pad) {
        QCOMPARE(made->number, 2);
        QCOMPARE(made->text, QStringLiteral("2"));
        QCOMPARE(made->shape, quint8(pcb_pad_shape));
        QCOMPARE(made->width, pcb_pad_width);
        QCOMPARE(made->height, pcb_pad_height);
        QCOMPARE(made->drill, pcb_pad_drill);
        QCOMPARE(made->layer, pcb_pad_layer_from);
        QCOMPARE(made->layerto, pcb_pad_layer_to);
    } else {
        QCOMPARE(made->width, pcb_via_width);
        QCOMPARE(made->height, pcb_via_width);
        QCOMPARE(made->drill, pcb_via_drill);
    }
}

void tst_tools_placing::connectors_take_a_free_node_and_give_it_back()
{
    // A port or power symbol on a wire end, a via on a free track junction:
    // the existing node becomes theirs, and undo leaves it without owner.
    struct place_case {
        bool schematic;
        quint8 tool;
        QString name;
    };
    for (const place_case &c :
         {place_case{true, tool_add_power, QStringLiteral("GND")}, place_case{true, tool_port, QStringLiteral("OUT")},
          place_case{false, tool_padvia, QString()}}) {
        tool_view t(c.schematic);
        // The wires must lie on a layer that fits the document: the wire layer on a sheet, a
        // copper layer on a board.
        const quint8 layer = c.schematic ? layer_wire : layer_copper_top;
        node_data *a = t.doc.add_node(-20000, 0);
        // Two wires meet here but no connector owns the node, which is what lets the placed object
        // adopt it.
        node_data *junction = t.doc.add_node(0, 0);
        node_data *b = t.doc.add_node(20000, 0);
        t.doc.add_wire(a, junction, 1500, layer)->update_geometry();
        t.doc.add_wire(junction, b, 1500, layer)->update_geometry();
        const int node_count = t.view->nodes.size();
        t.view->set_tool(c.tool);
        dialog_record shown;
        answer_object_dialog(&shown, c.name);
        t.click({0, 0});
        QVERIFY(shown.seen);
        QCOMPARE(press_node, junction);
        object_data *placed = junction->owner;
        QVERIFY(placed);
        QCOMPARE(placed->node1, junction);
        QCOMPARE(t.view->nodes.size(), node_count);
        // No node is added, so the step has one command, where the same tools on an empty spot
        // need two.
        QCOMPARE(t.view->undo_stack.command(0)->childCount(), 1);
        t.view->undo_stack.undo();
        QVERIFY(!junction->owner);
        // Undo takes away only the ownership; both wires stay attached to the junction.
        QCOMPARE(junction->connected.size(), 2);
        t.view->undo_stack.redo();
        QCOMPARE(junction->owner, placed);
    }
}

void tst_tools_placing::a_via_on_a_pad_gets_a_node_of_its_own()
{
    tool_view t(false);
    // This node already has an owner, unlike the free junction in the previous test, so the via
    // cannot adopt it.
    object_data *pad = add_numbered(t.doc, kind_pad, 1, {0, 0});
    const int node_count = t.view->nodes.size();
    t.view->set_tool(tool_padvia);
    dialog_record shown;
    answer_object_dialog(&shown);
    t.click({0, 0});
    QCOMPARE(press_node, pad->node1);
    QCOMPARE(pad->node1->owner, pad);
    QCOMPARE(t.view->nodes.size(), node_count + 1);
    // The added node is expected at the end of the list, at the same point as the pad's node but
    // owned by the via.
    const node_data *own = t.view->nodes.last();
    QCOMPARE(own->point, QPoint(0, 0));
    QCOMPARE(own->owner->kind, quint8(kind_via));
}

void tst_tools_placing::a_cancelled_dialog_changes_nothing()
{
    for (quint8 tool : {quint8(tool_text), quint8(tool_port), quint8(tool_add_power)}) {
        tool_view t(true);
        t.view->set_tool(tool);
        const int nodes = t.view->nodes.size();
        dialog_record shown;
        // Types "X" before pressing "Cancel", so the test also shows that entered text is dropped.
        answer_object_dialog(&shown, QStringLiteral("X"), false);
        t.click({0, 0});
        QVERIFY(shown.seen);
        QVERIFY(t.doc.scene->object_list.isEmpty());
        // Catches a node that was made for the connector before the dialog and then left behind.
        QCOMPARE(t.view->nodes.size(), nodes);
        QCOMPARE(t.view->undo_stack.count(), 0);
    }
}

// The class with Q_OBJECT is declared in this source file and not in a header, so its moc output
// has to be included below.
QTEST_MAIN(tst_tools_placing)
#include "tst_tools_placing.moc"
