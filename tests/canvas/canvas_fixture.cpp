#include "canvas_fixture.h"

#include "canvas/canvas_state.h"
#include "canvas/snapping.h"
#include "design/design_state.h"
#include "design/node_data.h"
#include "design/object_data.h"
#include "design/settings_table.h"
#include "design/static_tables.h"
#include "shell/app_state.h"
#include "shell/current_document.h"
#include "shell/working_settings.h"

void init_canvas_globals()
{
    static bool tables_built = false;
    if (!tables_built) {
        init_static_tables();
        init_layer_and_colour_rows();
        tables_built = true;
    }
    reset_to_factory_values();
    apply_settings();
    drag_delta = QPoint(0, 0);
    placement_pending = false;
    move_prepared = 0;
    net_highlight_on = 0;
    dynamic_ratsnest_on = 0;
    drag_mode = true;
    node_edit_all_layers = true;
    cursor_point = press_point = previous_press_point = release_point = QPoint();
    cursor_node = press_node = previous_press_node = release_node = nullptr;
    click_count = 0;
    bend_direction = '?';
}

test_document::test_document(bool schematic, quint8 type, const QString &name)
{
    file_type = type;
    scene = new myGraphicsScene;
    view = new myGraphicsView(scene, nullptr, schematic ? 1 : 0, name);
    set_current_document(view, scene);
}

test_document::~test_document()
{
    delete view;
    delete scene;
    set_current_document(nullptr, nullptr);
}

node_data *test_document::add_node(qint32 x, qint32 y)
{
    auto *node = new node_data;
    node->point = QPoint(x, y);
    view->nodes.append(node);
    return node;
}

object_data *test_document::add(object_data *object)
{
    scene->insert_object(object);
    return object;
}

object_data *test_document::add_wire(node_data *a, node_data *b, double pen, quint8 layer)
{
    auto *wire = new object_data(kind_wire);
    wire->node1 = a;
    wire->node2 = b;
    wire->point1 = a->point;
    wire->point2 = b->point;
    wire->penwidth = pen;
    wire->layer = wire->layerto = layer;
    a->connected.append(wire);
    b->connected.append(wire);
    return add(wire);
}

object_data *test_document::add_pad(node_data *node, qint32 w, qint32 h, qint32 drill, quint8 from, quint8 to,
                                    quint8 shape, quint8 kind)
{
    auto *pad = new object_data(kind);
    pad->node1 = node;
    node->owner = pad;
    pad->width = w;
    pad->height = h;
    pad->drill = drill;
    pad->layer = from;
    pad->layerto = to;
    pad->shape = shape;
    return add(pad);
}
