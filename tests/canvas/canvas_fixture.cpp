/*
 * Provides the canvas tests with a known program state, small documents and pixel checks. A test
 * calls init_canvas_globals first, then makes a test_document, whose constructor makes it the
 * current document; nodes are added before the wires and pads that refer to them. Since the
 * current document and file type are program-wide, only one test_document should be alive at a
 * time.
 */
#include "canvas_fixture.h"

#include "canvas/tools/snapping.h"
#include "canvas/view/canvas_state.h"
#include "canvas/view/current_document.h"
#include "design/font/vector_font.h"
#include "design/program/program_state.h"
#include "design/program/settings_table.h"
#include "design/program/working_settings.h"
#include "design/records/design_state.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/static_tables.h"
#include <QPainter>

void init_canvas_globals()
{
    // The tables are built on the first call only; the settings and the canvas state below are
    // reset on every call, so no test depends on the one before it.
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
    // Nodes noted by an earlier test may belong to a document that is gone.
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

// The view has no parent, so it is deleted here, ahead of the scene it shows. The current document
// is then cleared so that it does not point at deleted objects; file_type keeps its value.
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

// Both nodes must exist, as their points are copied into the wire. The wire is also entered in
// each node's connected list, so moving a node's point later does not move the wire's copy.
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

// The pad becomes the owner of its node and is not entered in the connected list, unlike a wire.
// Its fields are filled before add, so the scene receives a complete object.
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

void install_test_font(bool with_question_mark)
{
    // The font is program-wide, so glyphs from an earlier call are dropped first; otherwise a
    // question mark could remain when none is wanted.
    vector_font.clear();
    char_symbol question;
    question.code = '?';
    question.width = 8;
    question.strokes.append(char_line{0, -4, 6, -4});
    question.dots.append(char_point{3, 0});
    char_symbol a;
    a.code = 'A';
    a.width = 6;
    a.dots.append(char_point{1, -7});
    a.strokes.append(char_line{0, 0, 3, -8});
    char_symbol space;
    space.code = ' ';
    space.width = 8;
    if (with_question_mark)
        vector_font.insert('?', question);
    vector_font.insert('A', a);
    vector_font.insert(' ', space);
}

QImage paint_image(int width, int height, const QColor &fill, const std::function<void(QPainter &)> &paint)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    QPainter painter(&image);
    paint(painter);
    // Painting is ended before the image is returned, so no painter is still active on it.
    painter.end();
    return image;
}

// A point outside the image counts as not matching, so counting in column -1 gives 0. The alpha of
// the colour asked for is ignored, because rgb() returns an opaque value.
bool is_colour(const QImage &image, int x, int y, const QColor &colour)
{
    return image.rect().contains(x, y) && image.pixelColor(x, y).rgb() == colour.rgb();
}

int count_in_column(const QImage &image, int x, const QColor &colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        n += is_colour(image, x, y, colour) ? 1 : 0;
    return n;
}

int count_in_row(const QImage &image, int y, const QColor &colour)
{
    int n = 0;
    for (int x = 0; x < image.width(); ++x)
        n += is_colour(image, x, y, colour) ? 1 : 0;
    return n;
}
