// The status bar: layer box, grid and style buttons, zoom box, cursor
// readouts and unit box, with the summaries shown as tooltips.

#include "shell/win_main.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QStatusBar>
#include <QToolButton>

#include <QSettings>

#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_view.h"
#include "canvas/view/zoom.h"
#include "design/program/working_settings.h"
#include "design/records/static_tables.h"
#include "design/records/units.h"
#include "design/stored/value_codecs.h"
#include "shell/app_state.h"
#include "shell/documents.h"

// Builds the status bar of the main window and keeps it in step with the current document. The
// widgets are made once, the grid, style, zoom and unit ones disabled; sb_refresh later shows or
// hides them by document kind and refills the layer box. Choices made in the bar are written
// straight to shared state, the view's active layer or current_unit, and the tooltips are then
// rebuilt from that state. Rows carry meaning by position: a layer row is the layer number minus
// layer_board, a unit row is the index into measure_units.
void win_main::create_status_bar()
{
    status_bar = statusBar();
    status_bar->setFixedHeight(25);

    layer_box = new QComboBox(this);
    layer_box->setFocusPolicy(Qt::NoFocus);
    connect(layer_box, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &win_main::sb_layer_changed);
    status_bar->addPermanentWidget(layer_box);
    layer_box->hide();

    // The buttons start disabled and are connected to pressed, not clicked, so their handlers run
    // while the button is still down and have to raise it themselves.
    auto make_button = [this](const char *icon) {
        auto *button = new QToolButton(this);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setIcon(QIcon(QStringLiteral(":/Resources/") + QLatin1String(icon)));
        button->setAutoRaise(true);
        button->setEnabled(false);
        status_bar->addPermanentWidget(button);
        return button;
    };
    grid_button = make_button("grid.png");
    connect(grid_button, &QToolButton::pressed, this, &win_main::sb_grid_pressed);
    style_button = make_button("style_edit.png");
    connect(style_button, &QToolButton::pressed, this, &win_main::sb_style_pressed);

    zoom_box = new Zoom(this);
    zoom_box->setEnabled(false);
    status_bar->addPermanentWidget(zoom_box);

    // The loop runs over the addresses of the member pointers, so each new label is stored in its
    // member.
    for (QLabel **label : {&x_label, &y_label, &dx_label, &dy_label}) {
        *label = new QLabel(this);
        (*label)->setFixedWidth(125);
        (*label)->setFrameShape(QFrame::StyledPanel);
        (*label)->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        (*label)->setMargin(0);
        status_bar->addPermanentWidget(*label);
    }

    unit_box = new QComboBox(this);
    for (const measure_unit &unit : measure_units)
        unit_box->addItem(unit.name);
    unit_box->setCurrentIndex(current_unit);
    // activated is emitted only for a choice by the user, so setting the index from code never
    // saves the unit again.
    connect(unit_box, QOverload<int>::of(&QComboBox::activated), this, &win_main::sb_um_change);
    unit_box->setEnabled(false);
    status_bar->addPermanentWidget(unit_box);
}

// Run on each switch of document. An Info document hides all the widgets; a sheet, or no view at
// all, hides only the layer box; a board shows everything.
void win_main::sb_refresh()
{
    const QList<QWidget *> right_side = {zoom_box, grid_button, x_label, y_label, dx_label, dy_label, unit_box};
    if (current_document_kind() == document_info) {
        layer_box->hide();
        style_button->hide();
        for (QWidget *widget : right_side)
            widget->hide();
        return;
    }
    style_button->show();
    if (!current_view || current_view->is_schematic) {
        layer_box->hide();
    } else {
        layer_box->show();
        // Clearing and refilling the box moves its index to -1 and then to 0. Were the handler
        // still connected, row 0 would overwrite active_layer before it is read below.
        disconnect(layer_box, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &win_main::sb_layer_changed);
        layer_box->clear();
        const int icon_size = 3 * layer_box->height() / 4;
        for (int layer = 0; layer < layer_count; ++layer)
            if (!layer_table[layer].schematic)
                layer_box->addItem(layer_colour_icon(layer, icon_size), layer_table[layer].key);
        connect(layer_box, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &win_main::sb_layer_changed);
        // This is the inverse of the sum in sb_layer_changed and relies on the listed layers
        // following one another from layer_board. An active layer of layer_board + 2 selects row
        // 2; a layer outside the list leaves row 0 selected.
        const int row = int(current_view->active_layer) - layer_board;
        if (row >= 0 && row < layer_box->count())
            layer_box->setCurrentIndex(row);
    }
    for (QWidget *widget : right_side)
        widget->show();
}

// The text is a snapshot of the pen and font settings, so it has to be rebuilt whenever these, the
// unit or the kind of view change. Without a view the old tooltip stays.
void win_main::sb_style_tooltip()
{
    if (!current_view)
        return;
    QString summary;
    if (current_view->is_schematic) {
        summary = tr("Pen Style:\n  Width = ") + pen_width_to_text(sch_pen_width_wire, 1) + QLatin1Char('\n')
                  + tr("\nText Style:\n  Height = %1").arg(int(sch_font_height));
        if (sch_font_bold)
            summary += tr(", bold");
        if (sch_font_italic)
            summary += tr(", italic");
    } else {
        const QString unit = measure_units.value(current_unit).name;
        // tr gets a variable here, which the translation tools cannot extract; QT_TR_NOOP around
        // each literal marks it for them. %1 takes the length converted to the current unit, %2
        // the unit's name.
        auto width = [&unit](const char *line, qint32 pen_width) {
            return tr(line).arg(length_to_text(pen_width, current_unit), unit);
        };
        summary = width(QT_TR_NOOP("Lines Style:\n  Copper Pen Width = %1 %2"), pcb_pen_width_copper)
                  + QLatin1Char('\n') + width(QT_TR_NOOP("  Silk Pen Width = %1 %2"), pcb_pen_width_silk)
                  + QLatin1Char('\n') + width(QT_TR_NOOP("  Paste Pen Width = %1 %2"), pcb_pen_width_paste)
                  + QLatin1Char('\n') + width(QT_TR_NOOP("  Board Pen Width = %1 %2"), pcb_pen_width_board)
                  + QLatin1Char('\n') + width(QT_TR_NOOP("  Help Pen Width = %1 %2"), pcb_pen_width_help)
                  + tr("\n\nText Style:\n  Height = %1").arg(int(pcb_font_height));
        if (pcb_font_bold)
            summary += tr(", bold");
        if (pcb_font_italic)
            summary += tr(", italic");
    }
    style_button->setToolTip(summary);
}

void win_main::sb_grid_tooltip()
{
    if (!current_view)
        return;
    QString summary;
    if (current_view->is_schematic) {
        // The stored grid is divided by 100 for display, so 5000 reads as 50 thou.
        summary =
            QStringLiteral("Artistic Grid\n") + tr("  %1 thou").arg(QString::number(sch_artistic_grid / 100, 'g'));
    } else {
        summary = tr("Grid\n  Visible = %1").arg(bool_to_yn(pcb_grid_visible))
                  + tr("\n  Size = %1").arg(double_to_text(pcb_grid_size))
                  + (pcb_grid_thou ? QStringLiteral(" thou") : QStringLiteral(" mm"));
        switch (pcb_grid_snap) {
        case 'I':
            summary += tr("\n  Snap = Nodes and Grid");
            break;
        case 'N':
            summary += tr("\n  Snap = None");
            break;
        case 'G':
            summary += tr("\n  Snap = Grid");
            break;
        default:
            break;
        }
    }
    grid_button->setToolTip(summary);
}

// Without a view the board's grid command is the one that runs. The focus goes back to the drawing
// so that keys reach it again.
void win_main::sb_grid_pressed()
{
    if (current_view && current_view->is_schematic)
        documents_artistic_grid();
    else
        documents_grid();
    // The release went to the dialog.
    grid_button->setDown(false);
    if (current_view)
        current_view->setFocus();
}

void win_main::sb_style_pressed()
{
    documents_style();
    style_button->setDown(false);
    if (current_view)
        current_view->setFocus();
}

// Decides which of connection, ground plane and polyline can be used on the active layer, and
// moves the view off a tool that no longer fits. On a conductive layer of a project, lines are
// drawn as connections; on other board layers, and in footprint files, as polylines.
void win_main::update_tools_for_layer()
{
    myGraphicsView *view = current_view;
    if (!view)
        return;
    if (view->is_schematic) {
        act_actions_connection->setEnabled(file_type == file_project);
        act_actions_ground_plane->setEnabled(false);
        // A board on a copper layer disabled it; sheets always draw polylines.
        act_actions_polyline->setEnabled(true);
    } else if (file_type == file_project && view->active_layer < layer_count
               && layer_table[view->active_layer].conductive) {
        act_actions_connection->setEnabled(true);
        act_actions_ground_plane->setEnabled(true);
        act_actions_polyline->setEnabled(false);
        if (view->tool == tool_polyline) {
            // The drawing in progress is ended while the old tool is still set. Going from silk to
            // copper with the polyline tool thus ends the polyline and carries on with the
            // connection tool.
            view->escape();
            view->tool = tool_connection;
            act_actions_connection->setChecked(true);
        }
    } else {
        act_actions_connection->setEnabled(false);
        act_actions_ground_plane->setEnabled(false);
        act_actions_polyline->setEnabled(true);
        if (view->tool == tool_connection) {
            view->escape();
            view->tool = tool_polyline;
            act_actions_polyline->setChecked(true);
        }
    }
    // A tool whose action is disabled now (the ground plane off copper, say)
    // must not go on drawing: the select tool takes over.
    const QAction *in_use = tool_action_of(view->tool);
    if (in_use && !in_use->isEnabled()) {
        view->set_tool(tool_select);
        act_actions_select->setChecked(true);
    }
    sb_style_tooltip();
}

// Also runs when sb_refresh selects a row other than 0. The index is read from the box, not from
// the argument, and -1, an empty box, is ignored.
void win_main::sb_layer_changed(int)
{
    myGraphicsView *view = current_view;
    const int row = layer_box->currentIndex();
    if (!view || row < 0)
        return;
    // Whatever is being drawn is ended before the layer changes under it.
    view->escape();
    view->active_layer = quint8(row + layer_board);
    // The active layer is always made visible, so that new objects do not land on a hidden one.
    view->layer_flags[view->active_layer].visible = 1;
    update_tools_for_layer();
    view->setUpdatesEnabled(false);
    // Turning updates on again makes Qt schedule a repaint of the view.
    view->setUpdatesEnabled(true);
}

void win_main::sb_um_change(int)
{
    // The index -1 would become 255 in the quint8 below.
    if (unit_box->currentIndex() < 0)
        return;
    current_unit = quint8(unit_box->currentIndex());
    sb_grid_tooltip();
    sb_style_tooltip();
    if (current_view)
        current_view->setFocus();
    // The name is saved, not the index, so the setting does not depend on the order of the table.
    settings_store->setValue(QStringLiteral("measure_unit"), measure_units.value(current_unit).name);
}
