/*
 * Puts new records on the current view's undo stack and plays mouse and dialog input to it. Each
 * draw function wraps its commands in one macro, so a single undo takes back the object together
 * with its nodes. Nodes are pushed before the object that points to them, and undo runs a macro
 * backwards, so the object leaves first. The drawing and deleting functions need a current view;
 * only click_on_view checks for one.
 */
#include "document_edits.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QtTest>

#include "canvas/commands/add_node.h"
#include "canvas/commands/add_object.h"
#include "canvas/commands/delete_selection.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_view.h"
#include "design/program/working_settings.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "dialogs/win_object_prop.h"

namespace {

// Has to be called inside an open macro, otherwise the node becomes an undo step of its own. The
// push runs the command at once, so the point is set beforehand.
node_data *new_node(const QPoint &at)
{
    auto *node = new node_data;
    node->point = at;
    current_view->undo_stack.push(new add_node(node));
    return node;
}

}  // namespace

object_data *draw_wire(const QPoint &from, const QPoint &to)
{
    current_view->undo_stack.beginMacro(QStringLiteral("Insert Wire"));
    node_data *a = new_node(from);
    node_data *b = new_node(to);
    auto *wire = new object_data(kind_wire);
    wire->node1 = a;
    wire->node2 = b;
    // The end points are held twice, in the nodes and in the wire itself, and both must agree.
    wire->point1 = from;
    wire->point2 = to;
    wire->penwidth = sch_pen_width_wire;
    wire->layer = wire->layerto = layer_wire;
    current_view->undo_stack.push(new add_object(wire));
    current_view->undo_stack.endMacro();
    current_view->deselect_all();
    return wire;
}

object_data *draw_text(const QString &text, const QPoint &at)
{
    auto *object = new object_data(kind_text);
    object->text = text;
    object->point1 = at;
    // The same layer in both fields keeps the text on one layer; which one depends on whether the
    // view is a sheet or a board.
    object->layer = object->layerto = current_view->is_schematic ? layer_normal : layer_silk_top;
    object->textheight = current_view->is_schematic ? sch_font_height : pcb_font_height;
    object->textposition = pos_right;
    current_view->undo_stack.beginMacro(QStringLiteral("Insert Text"));
    current_view->undo_stack.push(new add_object(object));
    current_view->undo_stack.endMacro();
    current_view->deselect_all();
    return object;
}

object_data *draw_rectangle(const QRect &rect)
{
    auto *object = new object_data(kind_rectangle);
    object->point1 = rect.topLeft();
    // QRect counts its edges inclusively: a rectangle made from a size of 4000 x 2000 stores 4000
    // and 2000, while one made from the corners (0, 0) and (4000, 2000) stores 4001 and 2001.
    object->width = rect.width();
    object->height = rect.height();
    object->layer = object->layerto = current_view->is_schematic ? layer_normal : layer_silk_top;
    object->penwidth = current_view->is_schematic ? sch_pen_width_normal : pcb_pen_width_silk;
    current_view->undo_stack.beginMacro(QStringLiteral("Insert Rectangle"));
    current_view->undo_stack.push(new add_object(object));
    current_view->undo_stack.endMacro();
    current_view->deselect_all();
    return object;
}

object_data *draw_pad(qint32 number, const QPoint &at)
{
    current_view->undo_stack.beginMacro(QStringLiteral("Insert Pad/Via"));
    node_data *node = new_node(at);
    auto *pad = new object_data(kind_pad);
    pad->node1 = node;
    pad->point1 = at;
    pad->number = number;
    pad->shape = quint8(pcb_pad_shape);
    pad->width = pcb_pad_width;
    pad->height = pcb_pad_height;
    pad->drill = pcb_pad_drill;
    // Unlike text and rectangles, a pad takes separate start and end layers.
    pad->layer = pcb_pad_layer_from;
    pad->layerto = pcb_pad_layer_to;
    current_view->undo_stack.push(new add_object(pad));
    current_view->undo_stack.endMacro();
    current_view->deselect_all();
    return pad;
}

object_data *draw_via(const QPoint &at)
{
    current_view->undo_stack.beginMacro(QStringLiteral("Insert Pad/Via"));
    node_data *node = new_node(at);
    auto *via = new object_data(kind_via);
    via->node1 = node;
    via->point1 = at;
    // One setting serves both dimensions, so the via is as high as it is wide.
    via->width = via->height = pcb_via_width;
    via->drill = pcb_via_drill;
    via->layer = pcb_via_layer_from;
    via->layerto = pcb_via_layer_to;
    current_view->undo_stack.push(new add_object(via));
    current_view->undo_stack.endMacro();
    current_view->deselect_all();
    return via;
}

object_data *draw_ground_plane(const QRect &outline, const QString &net, quint8 layer)
{
    current_view->undo_stack.beginMacro(QStringLiteral("Ground Plane"));
    auto *plane = new object_data(kind_groundplane);
    // The corners run round from the top left without repeating the first. For QRect(0, 0, 4000,
    // 2000) the bottom right is (3999, 1999), since QRect's far corner lies one unit inside.
    plane->points = {outline.topLeft(), outline.topRight(), outline.bottomRight(), outline.bottomLeft()};
    plane->text = net;
    // On a ground plane these fields change their meaning: penwidth holds the spacing and width
    // holds the grid, while text above holds the net name.
    plane->penwidth = 1000;
    plane->width = 2500;
    plane->layer = plane->layerto = layer;
    current_view->undo_stack.push(new add_object(plane));
    current_view->undo_stack.endMacro();
    current_view->deselect_all();
    return plane;
}

bool click_on_view(const QPoint &scene)
{
    if (!current_view)
        return false;
    QWidget *port = current_view->viewport();
    const QPoint at = current_view->mapFromScene(QPointF(scene));
    // A point scrolled out of sight is refused; nothing is scrolled to reach it. True therefore
    // means the click was delivered, not that the tool did something with it.
    if (!port->rect().contains(at))
        return false;
    // The real pointer is moved for code that asks QCursor for its position. The move event is
    // sent as well, so that the view has handled it before the press arrives.
    QCursor::setPos(port->mapToGlobal(at));
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(port->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(port, &move);
    QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, at);
    return true;
}

void accept_object_dialog(QWidget *modal, const QString &text)
{
    auto *dialog = qobject_cast<win_object_prop *>(modal);
    // A window of another kind is closed, so the call that opened it can return.
    if (!dialog) {
        modal->close();
        return;
    }
    if (dialog->text_edit)
        dialog->text_edit->setText(text);
    // The text goes in before this search, as the click may end the dialog. Without an "Ok" button
    // the dialog is rejected rather than left open.
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->text() == QLatin1String("Ok")) {
            button->click();
            return;
        }
    }
    dialog->reject();
}

void delete_object(object_data *object)
{
    // The delete command is given no object and works on the selection, so everything else is
    // deselected first and the object selected before the push.
    current_view->deselect_all();
    object->set_selected(1);
    current_view->selection_rect(true);
    current_view->undo_stack.beginMacro(QStringLiteral("Delete"));
    current_view->undo_stack.push(new delete_selection);
    current_view->undo_stack.endMacro();
}

QByteArray file_bytes(const QString &path)
{
    QFile file(path);
    // A file that can't be opened gives the same empty bytes as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}
