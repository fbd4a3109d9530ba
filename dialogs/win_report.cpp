/*
 * Collects the findings of a netlist update and closes them with a summary. The update calls
 * add_message for its findings, each shown as a row and counted; show_summary then counts the
 * board's pads, vias and nets, derives the wired connections and appends the totals. Since it
 * appends to the same list and reads the counters, it belongs after the last finding, and a second
 * call would add the closing rows again.
 */
#include "dialogs/win_report.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>

#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/board/ratsnest.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "dialogs/dialog_common.h"

win_report::win_report(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setWindowTitle(tr("Report"));
    setModal(true);
    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    message_list = new QListWidget(this);
    message_list->setSelectionMode(QAbstractItemView::SingleSelection);
    message_list->setIconSize(QSize(24, 22));
    message_list->setFocusPolicy(Qt::NoFocus);
    message_list->setFixedHeight(300);
    grid->addWidget(message_list, 0, 0);
    grid->setRowMinimumHeight(1, 6);
    board_label = new QLabel(this);
    board_label->setTextFormat(Qt::PlainText);
    grid->addWidget(board_label, 2, 0);
    ratsnest_label = new QLabel(this);
    ratsnest_label->setTextFormat(Qt::PlainText);
    grid->addWidget(ratsnest_label, 3, 0);
    add_ok_row(this, grid, 4);
}

// A kind other than 'E' or 'W' adds no row and no count. The item's constructor inserts it into
// message_list, which then owns it.
void win_report::add_message(const QString &text, char kind)
{
    if (kind == 'E') {
        new QListWidgetItem(QIcon(QStringLiteral(":/Resources/error.png")), text, message_list);
        ++error_count;
    } else if (kind == 'W') {
        new QListWidgetItem(QIcon(QStringLiteral(":/Resources/warning.png")), text, message_list);
        ++warning_count;
    }
}

void win_report::show_summary()
{
    pad_count = 0;
    via_count = 0;
    if (current_scene) {
        for (const object_data *object : qAsConst(current_scene->object_list)) {
            if (object->kind == kind_pad)
                ++pad_count;
            else if (object->kind == kind_via)
                ++via_count;
        }
    }
    // Pads per net: a net of k >= 2 pads needs k - 1 connections.
    QHash<qint32, int> pads_per_net;
    // Pads are counted here by their nodes, since the net is held there; nodes with net 0 or below
    // count as unconnected and are left out.
    if (current_view) {
        for (const node_data *node : qAsConst(current_view->nodes)) {
            if (node->owner && node->owner->kind == kind_pad && node->net > 0)
                ++pads_per_net[node->net];
        }
    }
    // Nets with 3, 2 and 1 pads give nets = 2 and required = 2 + 1 = 3; the net with a single pad
    // needs no connection.
    int nets = 0;
    int required = 0;
    for (const int k : qAsConst(pads_per_net)) {
        if (k >= 2) {
            ++nets;
            required += k - 1;
        }
    }
    // Each line still in ratsnest_lines is a connection not yet made, so the rest are wired: 3
    // required and 1 active leave 2. The lower bound of 0 keeps the label from showing a negative
    // number when there are more lines than required connections.
    active_ratsnest_count = ratsnest_lines.size();
    wired_ratsnest_count = std::max(0, required - active_ratsnest_count);
    board_label->setText(tr("%n Pad(s)", nullptr, pad_count) + QStringLiteral(", ")
                         + tr("%n Via(s)", nullptr, via_count) + QStringLiteral(", ") + tr("%n Net(s)", nullptr, nets));
    ratsnest_label->setText(tr("%n Wired Ratsnests(s)", nullptr, wired_ratsnest_count) + QStringLiteral(", ")
                            + tr("%n Active Ratsnests(s)", nullptr, active_ratsnest_count));
    // Has to be tested before the separator and totals are added, because after them the list is
    // not empty even when the update found nothing.
    if (message_list->count() == 0)
        message_list->insertItem(0, new QListWidgetItem(QIcon(QStringLiteral(":/Resources/information.png")),
                                                        tr("Netlist updated succesfully")));
    message_list->addItem(QStringLiteral("-------------------------"));
    message_list->addItem(tr("%n Error(s)", nullptr, error_count) + QStringLiteral(", ")
                          + tr("%n Warning(s)", nullptr, warning_count));
    message_list->scrollToBottom();
    // Qt stacks override cursors, and this takes one off; without the test, a call with no wait
    // cursor set would have nothing to restore.
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}
