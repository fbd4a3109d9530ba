// The settings dialog's colour tables: their rows, the highlight of the row
// under the mouse and the colour chooser of a clicked row.

#include "dialogs/win_settings.h"

#include <QColorDialog>
#include <QCursor>
#include <QGroupBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "design/records/static_tables.h"

QTableWidget *win_settings::create_workspace_colour_table(bool schematic)
{
    // The first colour keys are the colour_items rows, in table order.
    QList<QPair<QString, int>> rows;
    for (int i = 0; i < colour_item_count; ++i)
        if ((colour_items[i].schematic != 0) == schematic)
            rows.append({colour_items[i].name, i});
    return create_colour_table(rows);
}

QTableWidget *win_settings::create_layer_colour_table(bool schematic)
{
    // The layer colour keys follow the workspace ones, in layer_table order.
    QList<QPair<QString, int>> rows;
    for (int i = 0; i < layer_count; ++i)
        if ((layer_table[i].schematic != 0) == schematic)
            rows.append({layer_table[i].name, colour_item_count + i});
    return create_colour_table(rows);
}

QTableWidget *win_settings::create_colour_table(const QList<QPair<QString, int>> &rows)
{
    auto *table = new QTableWidget(rows.size(), 2);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setFocusPolicy(Qt::NoFocus);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int r = 0; r < rows.size(); ++r) {
        auto *swatch = new QTableWidgetItem(QStringLiteral("  "));
        swatch->setData(settings_index_role, rows.at(r).second);
        table->setItem(r, 0, swatch);
        table->setItem(r, 1, new QTableWidgetItem(rows.at(r).first));
    }
    // The rows are sized once the name column is as wide as its longest
    // name; sized before, a long name wraps into a row of two lines.
    table->resizeColumnToContents(1);
    table->setColumnWidth(0, 24);
    table->resizeRowsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    // Every row and the whole of every name stay in sight: the table has no
    // scroll bar to reach the rest.
    const int frame = 2 * table->frameWidth();
    int rows_height = 0;
    for (int r = 0; r < table->rowCount(); ++r)
        rows_height += table->rowHeight(r);
    table->setMinimumSize(table->columnWidth(0) + table->columnWidth(1) + frame, rows_height + frame);
    connect(table, &QTableWidget::itemClicked, this, &win_settings::change_color);
    return table;
}

QGroupBox *win_settings::colour_group(const QString &title, QTableWidget *table)
{
    auto *layout = new QVBoxLayout;
    layout->addWidget(table);
    auto *group = new QGroupBox(title);
    group->setLayout(layout);
    return group;
}

QList<QTableWidget *> win_settings::colour_tables() const
{
    QList<QTableWidget *> tables;
    for (QTableWidget *table : {sch_workspace_table, sch_layer_table, pcb_workspace_table, pcb_layer_table})
        if (table)
            tables.append(table);
    return tables;
}

void win_settings::timeout()
{
    QTableWidget *table_under = nullptr;
    int row_under = 0;
    // By geometry: the mouse's enter and leave events are not needed.
    const QPoint cursor = QCursor::pos();
    for (QTableWidget *table : colour_tables()) {
        if (!table->isVisible())
            continue;  // on a tab not shown
        const QPoint local = table->viewport()->mapFromGlobal(cursor);
        if (!table->viewport()->rect().contains(local))
            continue;
        if (QTableWidgetItem *item = table->itemAt(local)) {
            table_under = table;
            row_under = item->row();
        }
        break;
    }
    if (table_under == hover_table && (!table_under || row_under == hover_row))
        return;
    if (hover_table)
        if (QTableWidgetItem *name = hover_table->item(hover_row, 1))
            name->setSelected(false);
    if (table_under)
        if (QTableWidgetItem *name = table_under->item(row_under, 1))
            name->setSelected(true);
    hover_table = table_under;
    hover_row = row_under;
}

void win_settings::change_color(QTableWidgetItem *item)
{
    if (!item || !item->tableWidget())
        return;
    if (hover_timer)
        hover_timer->stop();
    timeout();
    QTableWidgetItem *swatch = item->tableWidget()->item(item->row(), 0);
    if (swatch) {
        const QColor chosen = QColorDialog::getColor(swatch->background().color(), nullptr, QString());
        if (chosen.isValid())
            swatch->setBackground(chosen);
    }
    if (hover_timer)
        hover_timer->start(200);
}
