#pragma once
// Steps of a design made through the real window, shared by the window
// tests: a part placed from the library browser, a wire drawn with the wire
// tool, Update Netlist with its report read, a shipped example opened, and
// the project as the writer writes it, for byte-for-byte comparisons.

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include "support/test_support.h"

class QTreeWidgetItem;
class myComponent;
class myGraphicsView;
struct node_data;
class win_add_component;
class win_main;
struct shell_fixture;

// The project as the writer writes it now; "refused: " and the writer's
// reason when it refuses.
QByteArray written_project();

#define COMPARE_WRITTEN(actual, expected)                                                                              \
    do {                                                                                                               \
        const QByteArray a_ = (actual), e_ = (expected);                                                               \
        QVERIFY2(a_ == e_, qPrintable(first_difference(a_, e_)));                                                      \
    } while (false)

// Opens a copy of the shipped example project in the test's folder.
bool open_example(shell_fixture &f, const QString &name);
// Shows the document's tab.
void show_view(win_main *w, myGraphicsView *view);
// The first component of the view with that ident.
myComponent *component_of(const myGraphicsView *view, const QString &ident);
// The node of the first footprint pad of the view that has a net, or null.
node_data *first_netted_pad_node(const myGraphicsView *view);

// The first device row under the browser's file row of that name; a file
// of one device is its own device row.
QTreeWidgetItem *device_of(const win_add_component &browser, const QString &file);
// Puts the mouse on the middle of the current view's viewport; answers the
// scene point under it.
QPoint mouse_to_view_middle();

struct placed_device {
    QString value;
    QString link;
};
// Insert Component: the library browser's first device of the file (by
// its name without extension) is chosen, one copy is placed at the scene
// point and the tool is ended with Esc. The device's value and footprint
// link go to chosen.
bool place_from_library(win_main *w, const QString &file, const QPoint &at, placed_device *chosen = nullptr);
// Insert Wire through the scene points, each caught on the node there: a
// sheet's wire runs across or down, so each point is straight across or
// below the one before. The route ends on the node at the last point, and
// the select tool is back.
bool wire_through_window(win_main *w, const QList<QPoint> &points);

struct report_seen {
    QStringList rows;
    QString board;
    bool cursor_during = false;
};
// Runs Update Netlist, reading the report's rows and summary before Ok.
bool update_through_window(win_main *w, report_seen &seen);
// The rows of the report of an update that changed nothing.
QStringList agreeing_report_rows();
