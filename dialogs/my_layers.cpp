/*
 * Shows a row for each layer that isn't schematic, up to ten, and turns clicks into changes of the
 * current view's layer flags. fill builds the rows for the mode and records their layer numbers in
 * row_layer; mousePressEvent finds the row and column and calls the method for that mode, which
 * looks the layer up in row_layer. Set mode before fill, and call fill before fit_height. The
 * active layer is kept visible: set_active_layer shows it and toggle_visible won't hide it.
 */
#include "dialogs/my_layers.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScreen>

#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_view.h"
#include "canvas/view/shell_hooks.h"
#include "design/records/static_tables.h"

namespace {

constexpr int flag_column_width = 30;

void refresh_status_bar()
{
    if (shell_hooks.refresh_status_bar)
        shell_hooks.refresh_status_bar();
}

}  // namespace

My_Layers::My_Layers()
{
    setShowGrid(true);
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::NoSelection);
    horizontalHeader()->hide();
    // The flag columns are narrower than the header's default minimum.
    horizontalHeader()->setMinimumSectionSize(flag_column_width);
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(20, 20));
}

void My_Layers::fill()
{
    // Deletes the old cells, so no icon of an earlier mode remains; set_flag_icon makes new ones.
    clear();
    setRowCount(10);
    if (mode == 'V')
        setColumnCount(3);
    else if (mode == 'P' || mode == 'G')
        setColumnCount(2);
    else {
        // An unknown mode leaves no columns, which makes content_size return an empty size.
        setColumnCount(0);
        return;
    }
    view_data *view = current_view_data;
    int row = 0;
    // row_layer has ten places, so the loop stops at ten rows even if more layers qualify. The
    // table is cut to the rows used afterwards.
    for (int layer = 0; layer < layer_count && row < 10; ++layer) {
        if (layer_table[layer].schematic)
            continue;
        row_layer[row] = layer;
        auto *name = new QTableWidgetItem(layer_colour_icon(layer, 20), layer_table[layer].key);
        setItem(row, 0, name);
        // Without a current view the rows still appear, with the flags of a default layer_flag and
        // no pen.
        const layer_flag flags = view ? view->layer_flags[layer] : layer_flag();
        if (mode == 'V') {
            set_flag_icon(row, 1, view && view->active_layer == layer, QIcon(QStringLiteral(":/Resources/pen.png")));
            set_flag_icon(row, 2, flags.visible, QIcon(QStringLiteral(":/Resources/eye.png")));
        } else if (mode == 'P')
            set_flag_icon(row, 1, flags.printable, QIcon(QStringLiteral(":/Resources/printer.png")));
        else
            set_flag_icon(row, 1, flags.gerber_output, QIcon(QStringLiteral(":/Resources/cog.png")));
        ++row;
    }
    setRowCount(row);
    set_column_widths(viewport()->width());
    refresh_status_bar();
}

QSize My_Layers::content_size() const
{
    if (rowCount() == 0 || columnCount() == 0)
        return QSize(0, 0);
    const QRect last = visualRect(model()->index(rowCount() - 1, 0));
    return QSize(last.left() + 4, last.bottom() + 4);
}

void My_Layers::fit_height()
{
    const int height = content_size().height();
    const QScreen *screen = QGuiApplication::primaryScreen();
    // With 1080 pixels available the limit is 720: a height of 719 is fixed, one of 720 is not.
    if (screen && height < 2 * screen->availableGeometry().height() / 3)
        setFixedHeight(height);
}

void My_Layers::set_column_widths(int viewport_width)
{
    const int flags = columnCount() - 1;
    if (flags < 1)
        return;
    for (int column = 1; column <= flags; ++column)
        setColumnWidth(column, flag_column_width);
    // The name column takes what the flags leave: 200 pixels with two flags give 140. A viewport
    // narrower than the flags gives 0, not a negative width.
    setColumnWidth(0, std::max(viewport_width - flags * flag_column_width, 0));
}

// An off flag gets an empty icon in the same cell. A new cell belongs to the table once setItem
// has taken it.
void My_Layers::set_flag_icon(int row, int column, bool on, const QIcon &icon)
{
    QTableWidgetItem *cell = item(row, column);
    if (!cell) {
        cell = new QTableWidgetItem;
        setItem(row, column, cell);
    }
    cell->setIcon(on ? icon : QIcon());
}

// The base class isn't called, so a press starts no selection of its own. Presses below the last
// row or in the name column do nothing.
void My_Layers::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || rowCount() == 0)
        return;
    const QRect last = visualRect(model()->index(rowCount() - 1, 0));
    if (event->pos().y() > last.bottom())
        return;
    const int row = rowAt(event->pos().y());
    const int column = columnAt(event->pos().x());
    if (row < 0 || row >= rowCount())
        return;
    if (mode == 'V') {
        if (column == 1)
            set_active_layer(row);
        else if (column == 2)
            toggle_visible(row);
    } else if (mode == 'P' && column == 1)
        toggle_printable(row);
    else if (mode == 'G' && column == 1)
        toggle_output(row);
}

void My_Layers::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    set_column_widths(viewport()->width());
}

// Expects the columns of mode 'V': 1 holds the pen, 2 the eye. The pens of all rows are wiped
// first, since only one layer is active.
void My_Layers::set_active_layer(int row)
{
    view_data *view = current_view_data;
    if (!view || row < 0 || row >= rowCount())
        return;
    for (int r = 0; r < rowCount(); ++r)
        set_flag_icon(r, 1, false, QIcon());
    const int layer = row_layer[row];
    view->layer_flags[layer].visible = 1;
    set_flag_icon(row, 2, true, QIcon(QStringLiteral(":/Resources/eye.png")));
    set_flag_icon(row, 1, true, QIcon(QStringLiteral(":/Resources/pen.png")));
    view->active_layer = static_cast<quint8>(layer);
    viewport()->update();
    if (current_view)
        current_view->viewport()->update();
    refresh_status_bar();
}

void My_Layers::toggle_visible(int row)
{
    view_data *view = current_view_data;
    if (!view || row < 0 || row >= rowCount())
        return;
    const int layer = row_layer[row];
    if (view->active_layer == layer)
        return;
    layer_flag &flags = view->layer_flags[layer];
    flags.visible = flags.visible ? 0 : 1;
    set_flag_icon(row, 2, flags.visible, QIcon(QStringLiteral(":/Resources/eye.png")));
    viewport()->update();
    if (current_view)
        current_view->viewport()->update();
}

// Unlike toggle_visible, this repaints just the table, not the document view, and makes no
// exception for the active layer. toggle_output does the same with gerber_output.
void My_Layers::toggle_printable(int row)
{
    view_data *view = current_view_data;
    if (!view || row < 0 || row >= rowCount())
        return;
    layer_flag &flags = view->layer_flags[row_layer[row]];
    flags.printable = flags.printable ? 0 : 1;
    set_flag_icon(row, 1, flags.printable, QIcon(QStringLiteral(":/Resources/printer.png")));
    viewport()->update();
}

void My_Layers::toggle_output(int row)
{
    view_data *view = current_view_data;
    if (!view || row < 0 || row >= rowCount())
        return;
    layer_flag &flags = view->layer_flags[row_layer[row]];
    flags.gerber_output = flags.gerber_output ? 0 : 1;
    set_flag_icon(row, 1, flags.gerber_output, QIcon(QStringLiteral(":/Resources/cog.png")));
    viewport()->update();
}
