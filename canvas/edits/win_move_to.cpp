/*
 * Turns two typed lengths into one offset and applies it to the current selection, either as a
 * move or as a pasted copy. The constructor reads the selection's position before it builds the
 * fields, because that reading decides whether an absolute position can be offered at all. Both
 * actions refuse invalid fields, end a gesture in progress, cut the offset to the drawing area,
 * work with view updates switched off and finish by reading the position again. The stored y is
 * the displayed one, so it is negated on reading when the y axis points up, and offset() turns it
 * back.
 */
#include "canvas/edits/win_move_to.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "canvas/edits/clipboard_lists.h"
#include "canvas/tools/paste_buffer.h"
#include "canvas/tools/tool_support.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_view.h"
#include "canvas/view/selection_topology.h"
#include "design/program/program_state.h"
#include "design/records/design_state.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "dialogs/layout_length.h"

win_move_to::win_move_to(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    // The main window's "Edit Position" action, in its translation context.
    setWindowTitle(QCoreApplication::translate("win_main", "Edit Position"));
    setModal(true);
    read_position();
    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->addWidget(create_position_group(), 0, 0);
    grid->addLayout(create_button_row(), 0, 1);
}

// A pad or via is located by its node, so one without a node offers no absolute position.
void win_move_to::read_position()
{
    myGraphicsView *view = current_view;
    if (!view)
        return;
    if (view->selected_components.size() == 1 && view->selected_objects.isEmpty()) {
        absolute_available = true;
        current_x = view->selected_components.first()->anchorpoint.x();
        current_y = view->selected_components.first()->anchorpoint.y();
    } else if (view->selected_components.isEmpty() && view->selected_objects.size() == 1) {
        const object_data *object = view->selected_objects.first();
        if ((object->kind != kind_pad && object->kind != kind_via) || !object->node1)
            return;
        absolute_available = true;
        current_x = object->node1->point.x();
        current_y = object->node1->point.y();
    } else {
        // Returning here skips the sign change below, which would otherwise negate a y kept from
        // an earlier reading a second time.
        return;
    }
    // With the axis up, a node at scene y 3000 is stored and shown as -3000.
    if (y_axis_is_up)
        current_y = -current_y;
}

QGroupBox *win_move_to::create_position_group()
{
    auto *group = new QGroupBox(tr("Position"), this);
    auto *grid = new QGridLayout(group);
    int row = 0;
    // Without an absolute position relative_box stays null, which offset() takes to mean relative.
    if (absolute_available) {
        relative_box = new QCheckBox(tr("Relative Position"), group);
        // Checked before the signal is connected: the slot writes to the labels and fields, which
        // do not exist yet at this point.
        relative_box->setChecked(true);
        grid->addWidget(relative_box, 0, 0, 1, 2);
        connect(relative_box, &QCheckBox::stateChanged, this, &win_move_to::change_is_relative);
        row = 1;
    }
    x_label = new QLabel(group);
    y_label = new QLabel(group);
    for (QLabel *label : {x_label, y_label})
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    x_field = new layout_length(QString(), 0, -2000000, 2000000);
    y_field = new layout_length(QString(), 0, -2000000, 2000000);
    grid->addWidget(x_label, row, 0);
    grid->addLayout(x_field, row, 1);
    grid->addWidget(y_label, row + 1, 0);
    grid->addLayout(y_field, row + 1, 1);
    change_is_relative(1);
    return group;
}

QVBoxLayout *win_move_to::create_button_row()
{
    auto *column = new QVBoxLayout;
    column->setSpacing(6);
    column->setContentsMargins(0, 0, 0, 0);
    auto *drag = new QPushButton(tr("Drag"), this);
    drag->setObjectName(QStringLiteral("drag_button"));
    // A push button in a dialog is auto-default unless told otherwise, so Enter in a field could
    // start a move or a copy.
    drag->setAutoDefault(false);
    auto *copy = new QPushButton(tr("Duplicate"), this);
    copy->setObjectName(QStringLiteral("duplicate_button"));
    copy->setAutoDefault(false);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel_button"));
    connect(drag, &QPushButton::clicked, this, &win_move_to::drag_move);
    connect(copy, &QPushButton::clicked, this, &win_move_to::duplicate);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    column->addWidget(drag);
    column->addWidget(copy);
    column->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    column->addWidget(cancel);
    return column;
}

// Typed values are discarded on a switch. Each mode starts from values that mean no movement: 0
// and 0 when relative, the present position when absolute.
void win_move_to::change_is_relative(int state)
{
    const QString blanks(6, QLatin1Char(' '));
    if (state) {
        x_label->setText(blanks + QChar(0x0394) + QLatin1Char('X'));
        y_label->setText(blanks + QChar(0x0394) + QLatin1Char('Y'));
        x_field->set_value(0);
        y_field->set_value(0);
    } else {
        x_label->setText(blanks + QLatin1Char('X'));
        y_label->setText(blanks + QLatin1Char('Y'));
        x_field->set_value(current_x);
        y_field->set_value(current_y);
    }
}

// Example for an absolute y with the axis up: the node is at scene y 3000, so current_y is -3000.
// Typing -5000 gives dy 5000 and y 3000, and the result is 2000 in scene direction.
QPoint win_move_to::offset() const
{
    const bool relative = !absolute_available || !relative_box || relative_box->isChecked();
    qint32 dx = x_field->value;
    qint32 dy = y_field->value;
    qint32 y = current_y;
    if (y_axis_is_up) {
        dy = -dy;
        y = -y;
    }
    if (!relative) {
        dx -= current_x;
        dy -= y;
    }
    return QPoint(dx, dy);
}

// The y field is not checked once x is refused, so one call reports one field at most. The labels
// are trimmed because they carry leading blanks.
bool win_move_to::fields_refused()
{
    return x_field->check_valid(x_label->text().trimmed()) || y_field->check_valid(y_label->text().trimmed());
}

// The scene rectangle of every view.
static const qint64 drawing_area_limit = 2000000;

// Limits d so that low + d and high + d both stay within plus or minus limit. With low 1900000,
// high 1950000 and d 100000, most is 50000 and that is returned. A selection already over the edge
// is pulled back even for d 0: high 2010000 gives -10000.
static qint32 kept_between(qint64 low, qint64 high, qint64 d, qint64 limit)
{
    const qint64 least = -limit - low;
    const qint64 most = limit - high;
    if (least > most)
        return 0;  // wider than the area: it stays where it is
    return qint32(qBound(least, d, most));
}

QPoint win_move_to::kept_inside(myGraphicsView *view, QPoint delta)
{
    const QRect r = view->selection_rect(true);
    if (r.isNull())
        return delta;
    return QPoint(kept_between(r.left(), r.right(), delta.x(), drawing_area_limit),
                  kept_between(r.top(), r.bottom(), delta.y(), drawing_area_limit));
}

void win_move_to::drag_move()
{
    myGraphicsView *view = current_view;
    if (!view || fields_refused())
        return;
    // A mouse move in progress ends first: this move is a step of its own.
    view->escape();
    const QPoint delta = kept_inside(view, offset());
    view->setUpdatesEnabled(false);
    // The calls below receive only a mode, so the offset travels in this shared variable. It is
    // set for a zero offset too, replacing what an earlier gesture left.
    drag_delta = delta;
    if (!delta.isNull()) {
        const char mode = drag_mode ? 'D' : 'M';
        // The pin and track nodes go with the selection, and the move is
        // one undo step of its own: no preparation's macro is open here.
        view->collect_selection_nodes();
        move_prepared = 0;
        view->mark_for_move(mode);
        view->finish_move(mode);
        view->mark_for_move('R');
    }
    view->setUpdatesEnabled(true);
    // The next absolute offset must be measured from the new place; once the selection has
    // arrived, the same typed values ask for no further movement.
    read_position();
}

void win_move_to::duplicate()
{
    myGraphicsView *view = current_view;
    if (!view || fields_refused())
        return;
    view->escape();
    // Must come before deselect_all(), since the limits are taken from the rectangle of the
    // selection; the copy to the paste buffer needs the selection as well.
    const QPoint delta = kept_inside(view, offset());
    view->setUpdatesEnabled(false);
    view->copy_selection_to_paste_buffer();
    renumber_paste_buffer();
    view->deselect_all();
    view->mark_for_move('R');
    move_paste_buffer_to(delta.x(), delta.y(), true);
    {
        // The inner block closes the macro before the clipboard is emptied and the view is reset,
        // while the joining of schematic nodes still belongs to the same undo step.
        undo_macro_scope macro(view, tr("Duplicate"));
        view->commit_paste();
        // The committed records are the document's now; the buffer must
        // not go on naming them.
        paste_objects.clear();
        paste_components.clear();
        paste_nodes.clear();
        if (view->is_schematic)
            join_selected_nodes();
    }
    empty_clipboard();
    view->escape();
    view->setUpdatesEnabled(true);
    read_position();
    // The copy is made even so, but it covers its original exactly and would go unnoticed. The
    // message waits until updates are on again, so the view is not frozen behind it.
    if (delta.isNull())
        QMessageBox::warning(nullptr, tr("Warning"), tr("Duplication at same position."), QMessageBox::Ok);
}
