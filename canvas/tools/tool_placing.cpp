// The placing tools: one click makes a text, pin, pad or via, module port
// or power symbol with its defaults at the snapped point; the object dialog
// edits it, and an accepted dialog puts it into the document as one undo
// step named after the tool.

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

#include "canvas/commands/add_node.h"
#include "canvas/commands/add_object.h"
#include "canvas/tools/numbering.h"
#include "canvas/tools/snapping.h"
#include "canvas/tools/tool_support.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/program/program_state.h"
#include "design/program/working_settings.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "dialogs/dialog_common.h"
#include "dialogs/layout_pad_via.h"
#include "dialogs/win_object_prop.h"

namespace {
// In a footprint file the user chooses; on a board it is a via.
quint8 ask_pad_or_via(QWidget *parent)
{
    if (file_type != file_footprint)
        return kind_via;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Ardvin"),
                    QCoreApplication::translate("myGraphicsView",
                                                "What do you want to add?\n - a Pad (associated with a schematic "
                                                "symbol Pin)\n - a Via (no association)"),
                    QMessageBox::NoButton, parent);
    QPushButton *pad = box.addButton(QCoreApplication::translate("myGraphicsView", "&Pad"), QMessageBox::AcceptRole);
    QPushButton *via = box.addButton(QCoreApplication::translate("myGraphicsView", "&Via"), QMessageBox::RejectRole);
    box.setDefaultButton(pad);
    box.setEscapeButton(via);
    box.exec();
    return box.clickedButton() == pad ? kind_pad : kind_via;
}

// The name, its side and font, and the shape of a new pin, port or power symbol.
void take_name_and_shape(object_data *object, const win_object_prop &dialog)
{
    object->text = dialog.text;
    object->textposition = dialog.textposition;
    object->textheight = dialog.textheight;
    object->bold = dialog.bold;
    object->italic = dialog.italic;
    object->shape = dialog.shape;
}
// The kind of object the tool places, with the layer it goes on; false
// for a tool that places none.
bool placed_kind(myGraphicsView &view, quint8 &kind)
{
    kind = kind_text;
    switch (view.tool) {
    case tool_text:
        if (view.is_schematic)
            view.active_layer = layer_normal;
        return true;
    case tool_pin:
        view.active_layer = layer_normal;
        kind = kind_pin;
        return true;
    case tool_padvia:
        kind = ask_pad_or_via(&view);
        return true;
    case tool_port:
        view.active_layer = layer_normal;
        kind = kind_port;
        return true;
    case tool_add_power:
        view.active_layer = layer_normal;
        kind = kind_power;
        return true;
    default:
        return false;
    }
}

// A text in the font of its sheet or board.
void text_defaults(object_data *object, const myGraphicsView &view)
{
    object->textposition = pos_right;
    if (view.is_schematic) {
        object->textheight = sch_font_height;
        object->bold = sch_font_bold;
        object->italic = sch_font_italic;
        object->textmirror = 0;
    } else {
        object->textheight = pcb_font_height;
        object->bold = pcb_font_bold;
        object->italic = pcb_font_italic;
        // Bottom copper and the layers below it read mirrored.
        object->textmirror = view.active_layer > layer_copper_top ? 1 : 0;
    }
}

// A new object of the kind at the pressed point, with its defaults.
object_data *new_placed_object(const myGraphicsView &view, quint8 kind)
{
    auto *object = new object_data(kind);
    object->point1 = press_point;
    object->layer = object->layerto = view.active_layer;
    switch (kind) {
    case kind_text:
        text_defaults(object, view);
        break;
    case kind_pin:
        object->number = first_free_pin_number(false);
        object->text = QString::number(object->number);
        object->textposition = pos_right;
        object->shape = pin_line;
        break;
    case kind_pad:
        object->number = first_free_pad_number(false);
        object->text = QString::number(object->number);
        object->shape = quint8(pcb_pad_shape);
        object->width = pcb_pad_width;
        object->height = pcb_pad_height;
        object->drill = pcb_pad_drill;
        object->layer = pcb_pad_layer_from;
        object->layerto = pcb_pad_layer_to;
        break;
    case kind_via:
        object->width = pcb_via_width;
        object->drill = pcb_via_drill;
        object->layer = pcb_via_layer_from;
        object->layerto = pcb_via_layer_to;
        break;
    case kind_port:
        object->textposition = pos_right;
        object->shape = port_generic;
        break;
    case kind_power:
        object->textposition = pos_left;
        object->shape = power_ground;
        break;
    default:
        break;
    }
    return object;
}

// The size, drill and layers of a new pad or via.
void take_pad_or_via(object_data *object, quint8 kind, win_object_prop &dialog)
{
    if (kind == kind_pad) {
        if (dialog.pad_input)
            dialog.pad_input->read_widgets();
        object->number = dialog.number;
        object->shape = dialog.shape;
        object->width = dialog.width;
        object->height = dialog.height;
    } else {
        if (dialog.via_input)
            dialog.via_input->read_widgets();
        object->width = dialog.width;
        object->height = dialog.width;  // a via has one diameter
    }
    object->layer = dialog.layer;
    object->layerto = dialog.layerto;
    object->drill = dialog.drill;
}

// What the accepted dialog holds for the object.
void take_dialog_values(object_data *object, quint8 kind, win_object_prop &dialog)
{
    switch (kind) {
    case kind_text:
        object->textheight = dialog.textheight;
        object->bold = dialog.bold;
        object->italic = dialog.italic;
        object->textmirror = dialog.textmirror;
        object->text = dialog.text;
        break;
    case kind_pin:
        object->number = dialog.number;
        take_name_and_shape(object, dialog);
        break;
    case kind_pad:
    case kind_via:
        take_pad_or_via(object, kind, dialog);
        break;
    case kind_port:
        take_name_and_shape(object, dialog);
        break;
    case kind_power:
        take_name_and_shape(object, dialog);
        object->fillpolygon = dialog.fillpolygon;
        break;
    default:
        break;
    }
}

// The new object into the document, with its node where it has one.
void push_placed(myGraphicsView &view, object_data *object, quint8 kind)
{
    if (kind == kind_text) {
        view.undo_stack.push(new add_object(object));
        return;
    }
    myComponent *own = view.own_component;
    if (kind == kind_pin && own && own->partcount >= 2) {
        // A part pin of the part being edited: it has no node.
        object->kind = kind_partpin;
        object->drill = own->part;
        view.undo_stack.push(new add_object(object));
        return;
    }
    if (kind != kind_pin && press_node && !press_node->owner) {
        // A wire or track end or junction becomes the object's node; the
        // command sets the node's owner and gives it back on undo.
        object->node1 = press_node;
    } else {
        auto *node = new node_data;
        node->point = press_point;
        node->owner = object;
        object->node1 = node;
        view.undo_stack.push(new add_node(node));
    }
    view.undo_stack.push(new add_object(object));
}

}  // namespace

void myGraphicsView::place_object()
{
    net_highlight_on = 0;
    quint8 kind = kind_text;
    if (!placed_kind(*this, kind))
        return;
    object_data *object = new_placed_object(*this, kind);
    const QString text = tool_action_text(tool);
    win_object_prop dialog(this, standard_dialog_flags(), object);
    dialog.setWindowTitle(text);
    if (dialog.exec() != QDialog::Accepted) {
        delete object;
        return;
    }

    updates_off_scope off(this);
    deselect_all();
    take_dialog_values(object, kind, dialog);
    undo_macro_scope macro(this, text);
    push_placed(*this, object, kind);
}
