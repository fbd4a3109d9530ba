#pragma once
// What a document holds besides its drawn objects: its name and kind, the
// per-layer flags, its node and component lists and the selection lists.
// The canvas view of a document is built on this record; the record
// operations and the board computations only need this part of it.

#include <QList>
#include <QString>

#include "design/design_types.h"

struct object_data;
struct node_data;
class myComponent;

struct layer_flag {
    quint8 visible = 1;
    quint8 printable = 1;
    quint8 gerber_output = 1;
};

struct view_data {
    view_data() = default;
    view_data(const view_data &) = delete;
    view_data &operator=(const view_data &) = delete;
    // The document's nodes and components are owned here.
    virtual ~view_data();

    QString name;
    quint8 is_schematic = 1;
    layer_flag layer_flags[layer_count];
    QList<myComponent *> components;
    QList<node_data *> nodes;
    QList<object_data *> selected_objects;
    QList<myComponent *> selected_components;

    // Deletes every component and node and empties the selection lists.
    void clear_components_and_nodes();
};

// The list of every object of one document, which it owns.
struct scene_data {
    scene_data() = default;
    scene_data(const scene_data &) = delete;
    scene_data &operator=(const scene_data &) = delete;
    virtual ~scene_data();

    QList<object_data *> objects;

    void delete_objects();
};

// The document that record operations and computations act on. They mirror
// the shell's current view and scene; only set_current_data changes them.
extern view_data *const &current_view_data;
extern scene_data *const &current_scene_data;
void set_current_data(view_data *view, scene_data *scene);
