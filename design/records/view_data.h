#pragma once
// What a document holds besides its drawn objects: its name and kind, page
// and origin, the per-layer flags, the current tool and its transient state,
// the node and component lists, the selection lists, the hover links of the
// edit tools, the objects being drawn, the title block and the refresh flags
// through which edits ask the painters for work. The canvas view of a
// document is built on this record; the record operations and the board
// computations only need this part of it.

#include <QList>
#include <QPoint>
#include <QSet>
#include <QString>

#include "design/records/design_types.h"
#include "design/records/node_data.h"

struct object_data;
class myComponent;

// The tools of a document view.
enum tool_code : quint8 {
    tool_select = 0,
    tool_edit_node = 1,
    tool_zoom = 2,
    tool_hand = 3,
    tool_connection = 4,
    tool_polyline = 5,
    tool_polygon = 6,
    tool_circle = 7,
    tool_rectangle = 8,
    tool_text = 9,
    tool_pin = 10,
    tool_padvia = 11,
    tool_port = 12,
    tool_add = 13,
    tool_set_origin = 14,
    tool_ruler = 15,
    tool_add_power = 16,
    tool_edit_component = 17,
    tool_ground_plane = 18,
};

struct layer_flag {
    quint8 visible = 1;
    quint8 printable = 1;
    quint8 gerber_output = 1;
};

// Factory page of a schematic sheet: A4 landscape.
constexpr qint32 default_page_width = 1169289;
constexpr qint32 default_page_height = 826770;

struct view_data {
    // A document of the given kind; a document made while no project is
    // open (symbol or footprint file, library preview) gets its own
    // component, and a schematic-kind document its six title-block texts.
    explicit view_data(quint8 is_schematic = 1, const QString &name = QString());
    view_data(const view_data &) = delete;
    view_data &operator=(const view_data &) = delete;
    // Deletes the document's components and nodes, its own component, the
    // probe wire and the title-block texts.
    virtual ~view_data();

    QString name;
    quint8 is_schematic = 1;
    quint8 preview = 0;  // the library preview's document
    QPoint origin;       // where displayed coordinates start
    qint32 page_width = default_page_width;
    qint32 page_height = default_page_height;
    layer_flag layer_flags[layer_count];
    quint8 active_layer = 0;
    quint8 tool = tool_select;  // tool_code
    quint8 tool_preview_on = 0;

    // Refresh flags: edits raise them, the painters act on them.
    quint8 ratsnest_stale = 1;
    quint8 selection_rect_stale = 1;
    quint8 ground_plane_sketch = 1;
    quint8 selection_nodes_stale = 0;

    // Exactly Shift, exactly Ctrl, exactly Alt at the last press.
    quint8 shift_pressed = 0;
    quint8 ctrl_pressed = 0;
    quint8 alt_pressed = 0;
    quint8 panning = 0;
    QPoint pan_start;
    QPoint pan_scroll_start;  // x the horizontal, y the vertical scroll value

    myComponent *own_component = nullptr;  // the part of a symbol or footprint file
    QList<myComponent *> components;
    QList<node_data *> nodes;
    QList<object_data *> selected_objects;
    QList<myComponent *> selected_components;
    QList<node_data *> selection_nodes;

    // Hover state of the edit-node and edit-component tools.
    object_data *hover_wire = nullptr;
    node_data *hover_node = nullptr;
    object_data *hover_ident = nullptr;
    object_data *hover_value = nullptr;
    object_data *hover_pad = nullptr;
    object_data *hover_shape = nullptr;
    quint8 hover_on_vertex = 0;
    qint32 hover_index = 0;
    QPoint menu_screen_pos;

    // Routing and drawing in progress.
    qint32 route_net = 0;
    object_data *route_segment = nullptr;
    quint8 route_macro_open = 0;  // the running route has opened its undo macro
    object_data *drawing_polyline = nullptr;
    object_data *drawing_polygon = nullptr;
    object_data *drawing_shape = nullptr;

    // Scratch wire of the ground-plane fill, with its two ends.
    object_data *probe_wire = nullptr;
    node_data probe_node_a;
    node_data probe_node_b;

    // Title block of a schematic sheet; none on a board.
    object_data *title_organization = nullptr;
    object_data *title_title = nullptr;
    object_data *title_doc_num = nullptr;
    object_data *title_rev = nullptr;
    object_data *title_date = nullptr;
    object_data *title_page = nullptr;

    // Placing the parts of a multi-part component.
    quint8 placing_part = 0;
    quint8 placing_unplaced_part = 0;
    qint32 placing_idstamp = 0;

    // Empties the selection lists and deletes every component and node.
    void clear_components();
    // Takes every node that has no owner and no wire out of the node list
    // (and out of selection_nodes); the records are kept until the document
    // goes, since undo commands may still name them.
    void remove_orphan_nodes();
    // A set: a node put back into the list is looked for in it, and a sheet
    // may retire a million free nodes on its open.
    QSet<node_data *> retired_nodes;
    // The first component whose ident is exactly the text, or none.
    myComponent *find_component_by_ident(const QString &ident) const;
    // Pen width for a new line on the active layer, from the working settings.
    qint32 default_pen_width() const;
    // Clears the six hover links.
    void clear_hover();
};

// The list of every object of one document, which it owns, sorted by
// descending layer.
struct scene_data {
    scene_data() = default;
    scene_data(const scene_data &) = delete;
    scene_data &operator=(const scene_data &) = delete;
    virtual ~scene_data();

    QList<object_data *> object_list;

    // Deletes every object and empties the list.
    void clear_objects();
    // Inserts after the last object of the same or a higher layer.
    void insert_object(object_data *object);
};

// The document that record operations and computations act on. They mirror
// the shell's current view and scene; only set_current_data changes them.
extern view_data *const &current_view_data;
extern scene_data *const &current_scene_data;
void set_current_data(view_data *view, scene_data *scene);

// Clears the net highlight of the current document's objects and nodes.
void clear_highlight();
