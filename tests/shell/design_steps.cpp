/*
 * Drives the main window the way a user would, through its actions, synthesized mouse events and
 * answered dialogs. Steps that open a dialog queue the answer in a modal_script first and trigger
 * the action second, since the answer has to be waiting when the dialog appears. Placing, wiring
 * and updating return a bool that also covers the state left behind, such as the select tool being
 * back. The lookups walk the records of a view or browser in stored order and give null when
 * nothing fits.
 */
#include "design_steps.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/stored/xml_writer.h"
#include "dialogs/win_add_component.h"
#include "dialogs/win_report.h"
#include "document_edits.h"
#include "modal_script.h"
#include "shell/documents.h"
#include "shell_fixture.h"

QByteArray written_project()
{
    xml_writer writer;
    writer.version = QStringLiteral("1.4.5");
    writer.write_header(file_project);
    writer.write_project(open_documents());
    // A refusal comes back as text, so it differs from any empty result and carries its reason
    // into a failed comparison.
    if (!writer.invalid_detail.isEmpty())
        return "refused: " + writer.invalid_detail.toUtf8();
    return writer.text;
}

bool open_example(shell_fixture &f, const QString &name)
{
    const QString copy = f.environment.path() + QLatin1Char('/') + name;
    // QFile::copy never overwrites, so a copy left by an earlier call in the same folder has to go
    // first.
    QFile::remove(copy);
    if (!QFile::copy(source_dir() + QStringLiteral("/Projects/") + name, copy))
        return false;
    return f.window->open_file(copy);
}

void show_view(win_main *w, myGraphicsView *view)
{
    w->tab_widget->setCurrentIndex(w->tab_widget->indexOf(view));
}

myComponent *component_of(const myGraphicsView *view, const QString &ident)
{
    for (myComponent *c : view->components) {
        if (c->ident == ident)
            return c;
    }
    return nullptr;
}

node_data *first_netted_pad_node(const myGraphicsView *view)
{
    // Pads without an owner are passed over, and a net of 0 or below counts as no net. The node is
    // tested before its net is read because a pad may have none.
    for (const object_data *o : view->scene->object_list) {
        if (o->kind == kind_pad && o->owner && o->node1 && o->node1->net > 0)
            return o->node1;
    }
    return nullptr;
}

QTreeWidgetItem *device_of(const win_add_component &browser, const QString &file)
{
    // A row with an empty third column is skipped even when its name matches. A matching row with
    // children stands for several devices and yields its first child; without children it is
    // returned itself.
    for (QTreeWidgetItem *row : browser.row_list)
        if (row->text(0) == file && !row->text(2).isEmpty())
            return row->childCount() > 0 ? row->child(0) : row;
    return nullptr;
}

QPoint mouse_to_view_middle()
{
    QWidget *port = current_view->viewport();
    const QPoint at = port->rect().center();
    QCursor::setPos(port->mapToGlobal(at));
    const QPointF p = current_view->mapToScene(at);
    // mapToScene gives fractions, which are rounded to the nearest whole scene unit: 1249.6
    // becomes 1250.
    return QPoint(qRound(p.x()), qRound(p.y()));
}

bool place_from_library(win_main *w, const QString &file, const QPoint &at, placed_device *chosen)
{
    bool found = false;
    modal_script script;
    script.step([&](QWidget *modal) {
        auto *browser = qobject_cast<win_add_component *>(modal);
        QTreeWidgetItem *device = browser ? device_of(*browser, file) : nullptr;
        if (!device) {
            modal->close();
            return;
        }
        // The row must be current before the accept button is clicked, and its texts are read
        // while the browser is still open.
        browser->tree->setCurrentItem(device);
        if (chosen)
            *chosen = {device->text(0), device->text(3)};
        found = true;
        browser->accept_button->click();
    });
    // The operands run left to right, so the script's results and found are read only after the
    // trigger has returned.
    if (!trigger_enabled(w->act_actions_add) || !script.done() || !script.unexpected.isEmpty() || !found)
        return false;
    if (!click_on_view(at))
        return false;
    // A library part goes on placing copies until Esc.
    if (current_view->tool != tool_add || !trigger_enabled(w->act_actions_escape))
        return false;
    return current_view->tool == tool_select;
}

namespace {

// The mouse moved over the current view to the scene point, no button held.
void move_on_view(const QPoint &scene)
{
    QWidget *port = current_view->viewport();
    const QPoint at = current_view->mapFromScene(QPointF(scene));
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(port->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(port, &move);
}

// Gives -1, 0 or 1: sign(-2500) is 0 - 1 = -1.
int sign(int v)
{
    return (v > 0) - (v < 0);
}

}  // namespace

bool wire_through_window(win_main *w, const QList<QPoint> &points)
{
    if (points.size() < 2 || !trigger_enabled(w->act_actions_connection))
        return false;
    // The pending flag must be false before the first click and true before each later one; for
    // three points that is false, true, true, then false again after the loop.
    for (int i = 0; i < points.size(); ++i) {
        // Only the last point ends the route.
        if (placement_pending != (i > 0))
            return false;
        if (i > 0) {
            // The mouse leaves the corner toward the next one, as a hand
            // does, so that the wire's leg takes that way.
            const QPoint from = points.at(i - 1), to = points.at(i);
            // From (0, 0) to (0, 5000) the signs are 0 and 1, so the mouse goes to (0, 10000). On
            // a straight leg one sign is zero, which keeps the move on the leg's axis.
            move_on_view(from + QPoint(sign(to.x() - from.x()), sign(to.y() - from.y())) * 10000);
        }
        if (!click_on_view(points.at(i)))
            return false;
    }
    if (placement_pending || !trigger_enabled(w->act_actions_select))
        return false;
    return current_view->tool == tool_select;
}

bool update_through_window(win_main *w, report_seen &seen)
{
    modal_script script;
    script.step([&seen](QWidget *modal) {
        auto *report = qobject_cast<win_report *>(modal);
        if (!report) {
            modal->close();
            return;
        }
        // Rows are appended to what the caller passed, so seen should start out empty.
        for (int i = 0; i < report->message_list->count(); ++i)
            seen.rows << report->message_list->item(i)->text();
        seen.board = report->board_label->text();
        // Noted before the click, because it describes the time the report is open.
        seen.cursor_during = QApplication::overrideCursor() != nullptr;
        report->findChild<QPushButton *>(QStringLiteral("ok_button"))->click();
    });
    if (!trigger_enabled(w->act_documents_update_netlist))
        return false;
    // A different window is closed by the step without a word, so the recorded class name is what
    // turns that into a failure. Exactly one window may have appeared.
    return script.done() && script.unexpected.isEmpty() && script.seen.size() == 1
           && script.seen.first().class_name == QLatin1String("win_report");
}

QStringList agreeing_report_rows()
{
    return {QStringLiteral("Netlist updated succesfully"), QStringLiteral("-------------------------"),
            QStringLiteral("0 Error(s), 0 Warning(s)")};
}
