/*
 * Maps drawing units to printer pixels and paints the current scene. fit_scale yields a factor and
 * objects_centre a drawing point, both of the kind print_matrix combines into the transform that
 * paint_on_printer passes to render_print. Black printing overwrites the shared colour tables
 * while the paint lasts, so other code reading them in that time gets the print colours too.
 */
#include "outputs/print_render.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QRect>

#include <cmath>
#include <memory>

#include "canvas/view/canvas_state.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "design/records/object_data.h"
#include "design/records/static_tables.h"
#include "design/records/view_data.h"

black_print_colours_scope::black_print_colours_scope()
{
    for (int i = 0; i < layer_count; ++i) {
        saved_layers[i] = layer_table[i].colour;
        layer_table[i].colour = QColor(0, 0, 0);
    }
    for (int i = 0; i < colour_item_count; ++i) {
        saved_items[i] = colour_items[i].colour;
        colour_items[i].colour = QColor(0, 0, 0);
    }
    // Set after the loop, which has just blackened this entry with the rest.
    colour_items[colour_pcb_background].colour = QColor(255, 255, 255);
}

black_print_colours_scope::~black_print_colours_scope()
{
    for (int i = 0; i < layer_count; ++i)
        layer_table[i].colour = saved_layers[i];
    for (int i = 0; i < colour_item_count; ++i)
        colour_items[i].colour = saved_items[i];
}

double fit_scale(double page_width, double page_height, double dpi_x, double dpi_y, double paper_width,
                 double paper_height)
{
    const double pw = page_width * dpi_x / 100000;
    const double ph = page_height * dpi_y / 100000;
    // The form !(x > 0) also catches NaN, before anything is divided.
    if (!(pw > 0) || !(ph > 0) || !(paper_width > 0) || !(paper_height > 0) || !std::isfinite(pw) || !std::isfinite(ph))
        return 1.0;
    if ((ph >= pw) == (paper_height >= paper_width))
        return std::min(paper_width / pw, paper_height / ph);
    // Page and paper lie differently, so the sides are swapped: 1100000 x 850000 at 600 dpi is
    // 6600 x 5100 pixels, and paper of 4800 x 6400 gives min(4800 / 5100, 6400 / 6600), about
    // 0.94. Only the factor allows for the turn; nothing is rotated here.
    return std::min(paper_width / ph, paper_height / pw);
}

QPoint objects_centre(const scene_data &scene)
{
    QRect all;
    for (const object_data *object : scene.object_list)
        all = all.united(object->drag_rect().normalized());
    if (all.isNull())
        return QPoint(0, 0);
    // 64 bits: the edges may lie at either end of the coordinate range.
    const qint64 x = (qint64(all.left()) + all.right()) / 2;
    const qint64 y = (qint64(all.top()) + all.bottom()) / 2;
    return QPoint(int(x), int(y));
}

QTransform print_matrix(const QPoint &paper_centre, double dots_x, double dots_y, double scale, const QPointF &centre,
                        bool mirror)
{
    // The offset below uses this signed value, so centre lands on paper_centre whether mirrored or
    // not.
    const double sx = (mirror ? -scale : scale) * dots_x;
    const double sy = scale * dots_y;
    return QTransform(sx, 0, 0, sy, paper_centre.x() - sx * centre.x(), paper_centre.y() - sy * centre.y());
}

bool paint_on_printer(QPrinter &printer, const QTransform &matrix, char colour_mode, bool through_image)
{
    myGraphicsScene *scene = current_scene;
    printer.setColorMode(colour_mode == print_colour ? QPrinter::Color : QPrinter::GrayScale);
    // Declared outside the if so that the black colours last until the function returns, by
    // whichever path.
    std::unique_ptr<black_print_colours_scope> black;
    if (colour_mode == print_black)
        black = std::make_unique<black_print_colours_scope>();

    if (!through_image) {
        QPainter painter;
        if (!painter.begin(&printer))
            return false;
        if (scene)
            scene->render_print(&painter, matrix);
        return painter.end();
    }
    const QRect page = printer.pageRect(QPrinter::DevicePixel).toRect();
    QImage image(page.size(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return false;
    image.fill(Qt::transparent);
    {
        // The block ends this painter before the image is drawn on the printer.
        QPainter image_painter(&image);
        if (scene)
            scene->render_print(&image_painter, matrix);
    }
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.drawImage(0, 0, image);
    return painter.end();
}
