// Whether a scene point touches an object: the object is painted with the
// real painter into a 7 x 7-pixel image around the point, so that what is
// hit is exactly what is drawn, at the current zoom.

#include <QImage>
#include <QPainter>

#include "canvas/paint/object_painter.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_view.h"
#include "design/program/program_state.h"
#include "design/program/working_settings.h"
#include "design/records/object_data.h"
#include "design/records/static_tables.h"

// One image serves every call, so hit_test has to blacken it before painting.
static QImage &hit_image()
{
    static QImage image(7, 7, QImage::Format_RGB32);
    return image;
}

static bool is_closed_shape(quint8 kind)
{
    return kind == kind_ellipse || kind == kind_rectangle || kind == kind_polygon || kind == kind_groundplane;
}

// Paints the object white on black around the point and reports whether a pixel changed. The cheap
// refusals come first, because the painting is the costly part.
bool object_data::hit_test(qint32 x, qint32 y)
{
    const myGraphicsView *view = current_view;
    if (!view || layer > layerto)
        return false;
    // One visible layer in the object's span is enough. The bound by layer_count keeps the loop
    // inside layer_flags.
    bool shown = false;
    for (int i = layer; i <= layerto && i < layer_count; ++i)
        shown = shown || view->layer_flags[i].visible;
    if (!shown)
        return false;
    // The scale is a divisor below; the negated comparison refuses NaN along with zero and
    // negative values.
    const double m11 = view->transform().m11();
    if (!(m11 > 0))
        return false;
    QImage &image = hit_image();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(0, 0, 7, 7, Qt::black);
    QTransform matrix = view->transform();
    matrix.translate(-x, -y);
    // Brings the point to pixel 4 of the small image at equal scales: with m11 at 0.5 the shift is
    // 8 scene units, which the scale turns back into 4 pixels.
    matrix.translate(4 / m11, 4 / m11);
    default_pen.setColor(Qt::white);
    default_brush.setColor(Qt::white);

    const bool project = file_type == file_project;
    const quint8 saved_fill = fillpolygon;
    const quint8 saved_solid = pcb_pad_via_filled;
    // In a project, a component's closed shapes, the pads and vias, and the ports are painted
    // filled, so that a click in their interior hits as well as one on their edge.
    if (project) {
        if (owner && is_closed_shape(kind))
            fillpolygon = 1;
        if (kind == kind_pad || kind == kind_via)
            pcb_pad_via_filled = 1;
        if (kind == kind_port)
            fillpolygon = 1;
    }
    paint_object(this, &painter, matrix);
    if (project) {
        if (kind == kind_port)
            fillpolygon = 0;
        else
            fillpolygon = saved_fill;
        pcb_pad_via_filled = saved_solid;
    }
    // The painter must be finished with the image before its pixels are read.
    painter.end();
    for (int j = 0; j < 7; ++j) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(j));
        for (int i = 0; i < 7; ++i) {
            // The background is black, so red above zero means that the object painted here.
            if (qRed(row[i]) > 0)
                return true;
        }
    }
    return false;
}

// Poses as an outline while hit_test runs, since both the fill rules and the painter go by kind.
// The real kind must be back before anything else reads the object.
bool object_data::hit_test_outline(qint32 x, qint32 y)
{
    const quint8 saved = kind;
    kind = kind_outline;
    const bool hit = hit_test(x, y);
    kind = saved;
    return hit;
}
