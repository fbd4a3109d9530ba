/*
 * Packs what a paint depends on into flat byte arrays, so that two moments can be compared with
 * one equality test. painter_state covers the painter's side and document_state the view, document
 * and settings, both through a state_writer that appends to the array they return. Fields carry no
 * tags and pointers stand for identity, so an array compares only with one from the same function
 * in the same run.
 */
#include "canvas/paint/picture_state.h"

#include <QPaintDevice>
#include <QPainter>

#include <type_traits>

#include "canvas/tools/snapping.h"
#include "canvas/view/canvas_state.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/program/program_state.h"
#include "design/program/working_settings.h"
#include "design/records/design_state.h"
#include "design/records/my_component.h"
#include "design/records/object_data.h"
#include "design/records/static_tables.h"

namespace {

// Raw bytes of plain values, appended in order.
class state_writer {
public:
    explicit state_writer(QByteArray &bytes) : bytes_(bytes) {}
    template <class T>
    void add(const T &value)
    {
        // The bytes are copied as they lie in memory, so a type with padding would bring in bytes
        // that can differ between equal values.
        static_assert(std::is_trivially_copyable<T>::value, "plain values only");
        bytes_.append(reinterpret_cast<const char *>(&value), int(sizeof value));
    }
    void add_colour(const QColor &colour)
    {
        // An invalid QColor has the same channels as opaque black; the spec tells the two apart.
        add(qint32(colour.spec()));
        add(colour.rgba64());
    }
    void add_transform(const QTransform &t)
    {
        // Element by element, as QTransform also holds a cached type that can differ between equal
        // transforms.
        for (double v : {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33()})
            add(v);
    }
    // A title block text: what its row is measured and laid out from. Its
    // anchor is not: the page frame's painter places it in its row at every
    // paint, and the text's geometry puts it back at the text's point.
    void add_title_text(const object_data *o)
    {
        // Written before the null test, so that an absent text still leaves its mark, a zero.
        add(quintptr(o));
        if (!o)
            return;
        add(o->rect);
        add(o->textheight);
        add(o->bold);
        add(o->italic);
        add(o->textposition);
        add(o->textmirror);
        // The length comes first, since whatever is added next follows the characters with nothing
        // between them.
        add(qint32(o->text.size()));
        bytes_.append(reinterpret_cast<const char *>(o->text.constData()), o->text.size() * int(sizeof(QChar)));
    }

private:
    QByteArray &bytes_;
};

}  // namespace

QImage::Format cache_format(const QPaintDevice *device)
{
    switch (device->devType()) {
    case QInternal::Image: {
        const QImage::Format f = static_cast<const QImage *>(device)->format();
        return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32_Premultiplied ? f : QImage::Format_Invalid;
    }
    case QInternal::Widget:
    case QInternal::Pixmap:
        return QImage::Format_ARGB32_Premultiplied;
    default:
        return QImage::Format_Invalid;
    }
}

// The painter must be active, as its device is read without a null test.
QByteArray painter_state(QPainter *painter)
{
    QByteArray bytes;
    state_writer w(bytes);
    // The painter and its device.
    const QPaintDevice *device = painter->device();
    w.add(qint32(device->width()));
    w.add(qint32(device->height()));
    w.add(qint32(cache_format(device)));
    w.add_transform(painter->worldTransform());
    w.add(painter->viewport());
    w.add(painter->window());
    w.add(qint32(painter->renderHints()));
    return bytes;
}

QByteArray document_state(const myGraphicsView *view)
{
    QByteArray bytes;
    bytes.reserve(2048);
    state_writer w(bytes);
    // The view that paints: background, page and grid.
    w.add(quintptr(view));
    w.add(view->is_schematic);
    w.add(view->preview);
    w.add(view->page_width);
    w.add(view->page_height);
    w.add(view->origin);
    w.add(view->tool);
    w.add_transform(view->transform());
    w.add(qint32(view->width()));
    w.add(qint32(view->height()));
    // transform() leaves out scrolling; the scene points under the two corners bring it in.
    w.add(view->mapToScene(QPoint(0, 0)));
    w.add(view->mapToScene(QPoint(view->width(), view->height())));
    w.add(snap_step(view));
    w.add(pcb_grid_visible);
    w.add(file_type);
    // The document rendered and the state its painters read.
    w.add(quintptr(current_view));
    w.add(quintptr(current_scene));
    w.add(quintptr(current_view_data));
    // The painting view and the shown one can be different objects, so the mode, page size and
    // tool of each go in. With no shown view the zero pointer above records that.
    if (const myGraphicsView *shown = current_view) {
        w.add(shown->is_schematic);
        w.add(shown->preview);
        w.add(shown->tool);
        w.add(shown->ground_plane_sketch);
        w.add(shown->page_width);
        w.add(shown->page_height);
        for (const layer_flag &flag : shown->layer_flags)
            w.add(flag.visible);
        // Under other tools hover_index is left out, so a change to it alone gives the same bytes.
        if (shown->tool == tool_edit_node)
            w.add(shown->hover_index);
        for (const object_data *t : {shown->title_organization, shown->title_title, shown->title_doc_num,
                                     shown->title_rev, shown->title_date, shown->title_page})
            w.add_title_text(t);
    }
    if (const view_data *data = current_view_data) {
        if (const myComponent *own = data->own_component) {
            w.add(own->part);
            w.add(own->pinnumbervisible);
            w.add(own->pinnamevisible);
        }
    }
    if (const myGraphicsScene *scene = current_scene)
        w.add(scene->paint_literal);
    w.add(pcb_pad_via_filled);
    w.add(net_highlight_on);
    w.add(placement_pending);
    // The object records leave the drag offset out, so a drag step shows up here.
    w.add(drag_delta);
    // Colours and the pens the painters start from.
    for (const colour_row &row : colour_items)
        w.add_colour(row.colour);
    // Each row goes in whatever its layer's visible flag says, so recolouring a hidden layer
    // changes the bytes too.
    for (const layer_row &row : layer_table) {
        w.add_colour(row.colour);
        w.add(row.conductive);
    }
    w.add_colour(selection_colour);
    w.add(qint32(default_pen.capStyle()));
    w.add(qint32(default_pen.joinStyle()));
    w.add(default_pen.miterLimit());
    w.add(default_pen.isCosmetic());
    w.add(qint32(default_brush.style()));
    return bytes;
}
