#pragma once
// Lets the file reader read a text into records of its own while the open
// file stays as it is: for the guard's life the window's hooks are empty
// (so the reader keeps its documents as plain records instead of adding
// tabs), the design layer's own documents are set aside, and everything
// program-wide that a read sets is saved. The destructor deletes what the
// read built and puts all of it back.

#include <QList>
#include <QPoint>
#include <QString>
#include <QVector>

#include "design/program/settings_table.h"
#include "design/program/window_hooks.h"

class myComponent;
struct object_data;
struct scene_data;
struct view_data;

class scratch_read_scope {
public:
    scratch_read_scope();
    ~scratch_read_scope();
    scratch_read_scope(const scratch_read_scope &) = delete;
    scratch_read_scope &operator=(const scratch_read_scope &) = delete;

private:
    design_window_hooks hooks;
    QList<document_record> documents;
    view_data *view;
    scene_data *scene;
    quint8 type;
    view_data *reading_view;
    scene_data *reading_scene;
    object_data *reading_object;
    myComponent *reading_component;
    quint8 decoder_error;
    QString decoder_error_detail;
    qint32 part_selection;
    quint8 tool_schematic;
    quint8 tool_board;
    bool browser_open;
    // The settings table as it stands, and the working settings and row
    // colours as a table of their own (they need not agree with it).
    QVector<setting_entry> table;
    QVector<setting_entry> working;
    QVector<QPoint> layout_points;
    QVector<QPoint> layout_segments;
};
