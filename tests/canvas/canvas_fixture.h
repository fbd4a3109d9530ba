#pragma once
// Small documents built in code for the canvas tests: a view and its scene
// made current, the static tables and working settings at their factory
// values, and helpers that add nodes and objects.

#include <QString>

#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/program/program_state.h"
#include "design/records/design_types.h"

struct object_data;
struct node_data;

// Builds the static tables and applies the factory settings (once), and
// resets the program-wide canvas state every time.
void init_canvas_globals();

// The three-glyph test font: "?" (width 8: a horizontal stroke from (0, -4)
// to (6, -4) and a dot at (3, 0)), "A" (width 6: a dot at (1, -7) and a
// stroke from (0, 0) to (3, -8)) and the space (width 8, no ink). Without
// the question mark when asked.
void install_test_font(bool with_question_mark = true);

// An image of the given size filled with a colour, painted by a function.
#include <QImage>
#include <functional>
class QPainter;
QImage paint_image(int width, int height, const QColor &fill, const std::function<void(QPainter &)> &paint);
// The pixels of a colour in a column or row of an image.
int count_in_column(const QImage &image, int x, const QColor &colour);
int count_in_row(const QImage &image, int y, const QColor &colour);
bool is_colour(const QImage &image, int x, int y, const QColor &colour);

// A view of the given kind on a scene of its own, made current; the file
// type is set before the view is made (it decides the own component).
struct test_document {
    explicit test_document(bool schematic, quint8 type = file_project, const QString &name = QStringLiteral("Doc"));
    ~test_document();
    test_document(const test_document &) = delete;
    test_document &operator=(const test_document &) = delete;

    myGraphicsScene *scene;
    myGraphicsView *view;

    node_data *add_node(qint32 x, qint32 y);
    // Adds an object to the scene (not yet to a node or component).
    object_data *add(object_data *object);
    object_data *add_wire(node_data *a, node_data *b, double pen, quint8 layer);
    object_data *add_pad(node_data *node, qint32 w, qint32 h, qint32 drill, quint8 from, quint8 to, quint8 shape = 0,
                         quint8 kind = 9);
};
