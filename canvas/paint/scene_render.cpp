// Painting a document's object list: layer by layer on screen (with the
// composition of the copper layers in outline mode, pads, vias, drill holes,
// junctions, the selection and the floating paste buffer) and for paper.

#include <QPainter>
#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

#include "canvas/paint/copy_table.h"
#include "canvas/paint/direct_pixels.h"
#include "canvas/paint/object_painter.h"
#include "canvas/paint/paint_hash.h"
#include "canvas/paint/polygon_cover.h"
#include "canvas/tools/paste_buffer.h"
#include "canvas/view/canvas_state.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/program/program_state.h"
#include "design/program/working_settings.h"
#include "design/records/my_component.h"
#include "design/records/object_data.h"
#include "design/records/static_tables.h"

// Whether a cached rectangle meets the exposed area. A rectangle of zero
// width or height (a thin horizontal or vertical wire) still counts as the
// span between its corners.
Q_ALWAYS_INLINE static bool meets(const QRect &r, const QRectF &area)
{
    if (r.isNull())
        return false;
    const double x1 = std::min(r.left(), r.right());
    const double x2 = std::max(r.left(), r.right());
    const double y1 = std::min(r.top(), r.bottom());
    const double y2 = std::max(r.top(), r.bottom());
    return x1 <= area.right() && x2 >= area.left() && y1 <= area.bottom() && y2 >= area.top();
}

// The viewport in scene units, and the same grown by a few pixels for the
// painters that skip what lies outside it.
static QRectF exposed_area(QPainter *painter, const QTransform &matrix)
{
    return matrix.inverted().mapRect(QRectF(painter->viewport()));
}

static QRectF grown_area(const QRectF &area, const QTransform &matrix)
{
    const double m = std::fabs(matrix.m11());
    const double margin = m > 0 ? 3 / m + 1 : 0;
    return area.adjusted(-margin, -margin, margin, margin);
}

// The smallest rectangle holding every pixel of the image within the
// rectangle that is not fully clear (premultiplied: not zero).
static QRect inked_box(const QImage &image, const QRect &within)
{
    const int x0 = within.left();
    const int w = within.width();
    auto row_of = [&image, x0](int y) { return reinterpret_cast<const quint32 *>(image.constScanLine(y)) + x0; };
    auto empty = [&](int y) {
        const quint32 *row = row_of(y);
        quint32 any = 0;
        for (int x = 0; x < w; ++x)
            any |= row[x];
        return any == 0;
    };
    int top = within.top();
    while (top <= within.bottom() && empty(top))
        ++top;
    if (top > within.bottom())
        return QRect();
    int bottom = within.bottom();
    while (empty(bottom))
        --bottom;
    // Between them only what lies beyond the columns found so far is read.
    int left = w, right = -1;
    // Four pixels at a time while they are all clear.
    for (int y = top; y <= bottom; ++y) {
        const quint32 *row = row_of(y);
        int x = 0;
        while (x + 4 <= left && (row[x] | row[x + 1] | row[x + 2] | row[x + 3]) == 0)
            x += 4;
        while (x < left && !row[x])
            ++x;
        left = std::min(left, x);
        x = w - 1;
        while (x - 4 >= right && (row[x] | row[x - 1] | row[x - 2] | row[x - 3]) == 0)
            x -= 4;
        while (x > right && !row[x])
            --x;
        right = std::max(right, x);
    }
    return QRect(QPoint(x0 + left, top), QPoint(x0 + right, bottom));
}

static void clear_box(QImage &image, const QRect &box)
{
    for (int y = box.top(); y <= box.bottom(); ++y) {
        quint32 *row = reinterpret_cast<quint32 *>(image.scanLine(y));
        std::fill(row + box.left(), row + box.right() + 1, 0u);
    }
}

// Whether the painter's coordinates are the device's pixels.
static bool paints_in_device_pixels(const QPainter *painter)
{
    if (painter->worldMatrixEnabled() && !painter->worldTransform().isIdentity())
        return false;
    return !painter->viewTransformEnabled() || painter->window() == painter->viewport();
}

// The filled polygons of a layer's stretch of objects that others of the
// stretch hide whole (polygon_cover), all painted in one opaque colour: the
// flags, by index from the first. The largest are taken first, as they hide
// the most. Moving objects are neither hidden nor taken as hiding.
static std::vector<bool> hidden_polygons(const QList<object_data *> &objects, int first, int last, int layer,
                                         bool screen, const QRectF &exposed, QPainter *painter,
                                         const QTransform &matrix)
{
    std::vector<bool> hidden;
    const QPaintDevice *device = painter->device();
    if (!device || !paints_in_device_pixels(painter)
        || painter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return hidden;
    struct candidate {
        int index;
        double area;
    };
    std::vector<candidate> candidates;
    for (int i = first; i <= last; ++i) {
        const object_data *o = objects.at(i);
        if (o->kind != kind_polygon || !o->fillpolygon || o->moving || o->layer != layer || o->points.size() < 3)
            continue;
        if ((screen && o->selected) || !meets(o->drag_rect(), exposed))
            continue;
        // From the corners: a rectangle across the coordinate range has a
        // width no int holds.
        const QRect r = o->drag_rect();
        const QRectF box = matrix.mapRect(QRectF(QPointF(r.left(), r.top()), QPointF(r.right(), r.bottom())));
        candidates.push_back({i, box.width() * box.height()});
    }
    if (candidates.size() < 2)
        return hidden;
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const candidate &a, const candidate &b) { return a.area > b.area; });
    hidden.assign(size_t(last - first + 1), false);
    polygon_cover cover(device->width(), device->height());
    const painter_detail::point_mapper mapper(matrix);
    QPolygon mapped;
    // Mapping keeps the order of coordinates along each axis while the
    // matrix only scales and moves: the box of the mapped points is then
    // the mapped box of the points, and a polygon whose box is hidden needs
    // no point mapped.
    const bool axis_order_kept = matrix.type() <= QTransform::TxScale;
    for (const candidate &c : candidates) {
        const QVector<QPoint> &points = objects.at(c.index)->points;
        if (axis_order_kept) {
            int left = points.first().x(), right = left, top = points.first().y(), bottom = top;
            for (const QPoint &p : points) {
                left = std::min(left, p.x());
                right = std::max(right, p.x());
                top = std::min(top, p.y());
                bottom = std::max(bottom, p.y());
            }
            const QPoint a = mapper.map(QPoint(left, top));
            const QPoint b = mapper.map(QPoint(right, bottom));
            const QRect box(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                            QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
            if (cover.hides_box(box)) {
                hidden[size_t(c.index - first)] = true;
                continue;
            }
        }
        mapped.resize(points.size());
        for (int k = 0; k < points.size(); ++k)
            mapped[k] = mapper.map(points.at(k));
        if (cover.hides(mapped))
            hidden[size_t(c.index - first)] = true;
        else
            cover.add(mapped);
    }
    return hidden;
}

// What any two objects that paint alike share, read from the object
// alone: its kind, layer and first points (the first of its point list for
// the kinds drawn from one). Two multiplications, so that a board without
// piles pays little for the search for them.
static QPoint first_listed(const object_data *o)
{
    const bool listed = o->kind == kind_polyline || o->kind == kind_polygon || o->kind == kind_groundplane;
    return listed && !o->points.isEmpty() ? o->points.constFirst() : QPoint();
}

static quint64 shared_fields_hash(const object_data *o, const QPoint &listed)
{
    const quint64 a = quint64(quint32(o->point1.x())) << 32 | quint32(o->point1.y() ^ listed.x());
    const quint64 b = quint64(quint32(o->point2.x() ^ listed.y())) << 32 | quint32(o->point2.y());
    return (a * 0xc2b2ae3d27d4eb4fULL ^ b) * 0x165667b19e3779f9ULL ^ (quint64(o->kind) << 8 | o->layer);
}

static bool same_shared_fields(const object_data *a, const object_data *b)
{
    return a->kind == b->kind && a->layer == b->layer && a->point1 == b->point1 && a->point2 == b->point2
           && a->points.size() == b->points.size() && first_listed(a) == first_listed(b);
}

static void render_hints_off(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setRenderHint(QPainter::TextAntialiasing, false);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
}

bool myGraphicsScene::paints_literally() const
{
    return paint_literal || painter_detail::screen_shortcuts_off;
}

void myGraphicsScene::paint_layer(QPainter *painter, const QTransform &matrix, const QRectF &exposed, bool screen,
                                  int layer)
{
    myGraphicsView *view = current_view;
    if (layer < 0 || layer >= layer_count)
        return;
    if (pcb_pad_via_filled && view)
        view->paint_copper_pads(painter, matrix, screen, layer);
    const QColor colour = layer_table[layer].colour;
    set_default_colour(colour);
    const bool highlight = view && !view->is_schematic && screen && net_highlight_on;
    const int first = layer_first[layer];
    const int last = std::min(layer_last[layer], object_list.size() - 1);
    // Runs of wires and texts in one pen go to the painter together.
    const bool literal = paints_literally();
    const QScopedValueRollback<bool> literal_lines(painter_detail::screen_shortcuts_off, literal);
    painter_detail::line_batch batch(painter, !literal);
    // While the layer is painted in one opaque colour, an object that
    // paints what one before it painted adds no pixel: it is left out, so
    // that a pile of copies at one place costs one. With the net highlight
    // on, lit objects paint in a lighter colour: a copy is then left out
    // only when no object of the other colour was painted since the one it
    // copies (runs of one colour are counted; copies agree on being lit).
    const bool skip_alike = !literal && colour.alpha() == 255;
    // Each object painted is looked up by the fields that copies share;
    // only one that shares them with an object painted before is compared
    // with those whole, in a table of its own.
    static copy_table sharing, painted;
    static std::vector<int> painted_run;
    if (skip_alike) {
        sharing.start(last - first + 1);
        painted.start(last - first + 1);
        if (highlight && first >= 0)
            painted_run.assign(size_t(last - first + 1), -1);
    }
    int run = 0;
    bool run_lit = false;
    // Filled polygons that others of the layer hide whole are left out too,
    // in one colour.
    std::vector<bool> hidden;
    if (skip_alike && !highlight && first >= 0 && layer_polygons[layer] >= 2)
        hidden = hidden_polygons(object_list, first, last, layer, screen, exposed, painter, matrix);
    const auto alike = [&](const object_data *object) {
        return [this, object](int j) { return paints_alike(object_list.at(j), object); };
    };
    // The loop made twice, so that a layer painted in one colour pays
    // nothing for the runs of two.
    const auto paint_objects = [&](auto two_colours) {
        constexpr bool lit_ones = decltype(two_colours)::value;
        for (int i = std::max(first, 0); i <= last; ++i) {
            const object_data *object = object_list.at(i);
            if (object->kind == kind_pad || object->kind == kind_via || object->layer != layer)
                continue;
            if (screen && object->selected)
                continue;
            if (!meets(object->drag_rect(), exposed))
                continue;
            if (!hidden.empty() && hidden[size_t(i - first)])
                continue;
            const bool lit = lit_ones && object->highlight;
            const int this_run = lit_ones && lit != run_lit ? run + 1 : run;
            // Whether an object painted before is still all there, in this
            // object's colour.
            const auto in_this_run = [&](int j) { return !lit_ones || painted_run[size_t(j - first)] == this_run; };
            bool maybe = false;
            const object_data *remembered = nullptr;
            if (skip_alike) {
                const int sharer = sharing.earlier(shared_fields_hash(object, first_listed(object)), i, [&](int j) {
                    return same_shared_fields(object_list.at(j), object);
                });
                if (sharer >= 0) {
                    // The first painted of those that share the fields joins
                    // the others, once.
                    const object_data *first_sharer = object_list.at(sharer);
                    const bool joined = painted.earlier(paint_hash(first_sharer), sharer, alike(first_sharer)) < 0;
                    if (qint32 *copied = painted.kept_earlier(paint_hash(object), i, alike(object))) {
                        if (in_this_run(*copied))
                            continue;
                        // Painted again; later copies look back to this one.
                        *copied = i;
                    }
                    maybe = true;
                    // Glyphs are remembered only for texts that others may lie
                    // on, the first of them once it is found to be one.
                    if (joined && in_this_run(sharer) && first_sharer->kind != kind_wire
                        && paints_into_batch(first_sharer))
                        remembered = first_sharer;
                }
            }
            if (lit)
                set_default_colour(colour.lighter(150));
            if (maybe) {
                batch.want_glyph_memory(true);
                if (remembered)
                    painter_detail::remember_text(remembered, batch, matrix);
            }
            batch.want_glyph_memory(maybe);
            if (paints_into_batch(object)) {
                paint_object_into(object, batch, matrix);
            } else {
                batch.flush();
                paint_object(object, painter, matrix);
            }
            if (lit)
                set_default_colour(colour);
            if (lit_ones && skip_alike) {
                run = this_run;
                run_lit = lit;
                painted_run[size_t(i - first)] = run;
            }
        }
    };
    if (highlight)
        paint_objects(std::true_type());
    else
        paint_objects(std::false_type());
}

void myGraphicsScene::render(QPainter *painter, const QTransform &matrix)
{
    myGraphicsView *view = current_view;
    if (!view)
        return;
    build_layer_index();
    // The literal paint draws every line and rectangle through the painter.
    const bool literal = paints_literally();
    const QScopedValueRollback<bool> literal_lines(painter_detail::screen_shortcuts_off, literal);
    render_hints_off(painter);
    if (view->is_schematic && file_type == file_project)
        draw_page_frame(view, painter, matrix);
    QRectF exposed = exposed_area(painter, matrix);
    if (!view->render_area.isNull())
        exposed = exposed.intersected(view->render_area);
    view->node_paint_area = grown_area(exposed, matrix);
    // One look at the pads' places for the whole paint.
    view->pads_may_pile = literal || pads_share_a_place(view);
    painter->setWorldMatrixEnabled(false);
    if (view->is_schematic) {
        for (int layer : {layer_wire, layer_frame, layer_normal}) {
            if (view->layer_flags[layer].visible)
                paint_layer(painter, matrix, exposed, true, layer);
        }
        paint_schematic_junctions(painter, matrix);
    } else if (pcb_pad_via_filled) {
        for (int layer = layer_help; layer >= layer_board; --layer) {
            if (view->layer_flags[layer].visible)
                paint_layer(painter, matrix, exposed, true, layer);
        }
        view->paint_drill_holes(painter, matrix);
    } else {
        const QRect port = painter->viewport();
        if (layer_image.size() != port.size()) {
            layer_image = QImage(port.size(), QImage::Format_ARGB32_Premultiplied);
            layer_image.fill(Qt::transparent);
        }
        // What a layer can ink: the whole image, or the pixels of the area
        // asked for.
        QRect inkable = layer_image.rect();
        if (!view->render_area.isNull())
            inkable &= matrix.mapRect(view->render_area).toAlignedRect().adjusted(-1, -1, 1, 1);
        for (int layer = layer_help; layer >= layer_board; --layer) {
            if (!view->layer_flags[layer].visible)
                continue;
            if (layer_table[layer].conductive) {
                // The image is clear outside what the last layer drew. A
                // clear pixel leaves the view's pixel as it is under
                // Exclusion, so only the box of what this layer drew is
                // blended and then cleared again.
                if (literal)
                    layer_image.fill(Qt::transparent);
                QPainter image_painter(&layer_image);
                render_hints_off(&image_painter);
                if (inkable != layer_image.rect())
                    image_painter.setClipRect(inkable);
                paint_layer(&image_painter, matrix, exposed, true, layer);
                image_painter.end();
                QRect drawn = layer_image.rect();
                if (!literal)
                    drawn = inkable.isEmpty() ? QRect() : inked_box(layer_image, inkable);
                // Composed pixel by pixel where the painter's image allows
                // it, as the painter composes it.
                if (literal || !direct_pixels::exclude_and_clear(painter, layer_image, drawn)) {
                    painter->setCompositionMode(QPainter::CompositionMode_Exclusion);
                    if (!drawn.isEmpty())
                        painter->drawImage(drawn.topLeft(), layer_image, drawn);
                    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
                    clear_box(layer_image, drawn);
                }
            } else {
                paint_layer(painter, matrix, exposed, true, layer);
            }
        }
        paint_pads_and_vias(view, painter, matrix, true);
        view->paint_drill_holes(painter, matrix);
    }
    // The selection, whatever its layers' visibility.
    set_default_colour(selection_colour);
    for (const object_data *object : qAsConst(object_list)) {
        if (object->selected && meets(object->drag_rect(), exposed))
            paint_object(object, painter, matrix);
    }
    // The floating paste buffer.
    if (view->tool == tool_add && placement_pending) {
        for (const myComponent *component : qAsConst(paste_components)) {
            for (const object_data *object : component->objects)
                paint_object(object, painter, matrix);
        }
        for (const object_data *object : qAsConst(paste_objects))
            paint_object(object, painter, matrix);
    }
    view->node_paint_area = QRectF();
    view->pads_may_pile = true;
    painter->setWorldMatrixEnabled(true);
}

void myGraphicsScene::render_print(QPainter *painter, const QTransform &matrix)
{
    myGraphicsView *view = current_view;
    if (!view)
        return;
    build_layer_index();
    // Paper and PDF files show what every object paints, each copy with
    // it: a viewer that smooths edges shows a pile darker than one.
    const painter_detail::screen_shortcuts_off_scope no_shortcuts;
    const quint8 saved_solid = pcb_pad_via_filled;
    pcb_pad_via_filled = 1;
    render_hints_off(painter);
    if (view->is_schematic && file_type == file_project)
        draw_page_frame(view, painter, matrix);
    const QRectF exposed = exposed_area(painter, matrix);
    view->node_paint_area = grown_area(exposed, matrix);
    painter->setWorldMatrixEnabled(false);
    if (view->is_schematic) {
        for (int layer : {layer_wire, layer_frame, layer_normal}) {
            if (view->layer_flags[layer].printable)
                paint_layer(painter, matrix, exposed, false, layer);
        }
        paint_schematic_junctions(painter, matrix);
    } else {
        for (int layer = layer_help; layer >= layer_board; --layer) {
            if (view->layer_flags[layer].printable)
                paint_layer(painter, matrix, exposed, false, layer);
        }
        colour_row &background = colour_items[colour_pcb_background];
        const QColor saved_background = background.colour;
        background.colour = QColor(255, 255, 255);
        view->paint_drill_holes(painter, matrix);
        background.colour = saved_background;
    }
    view->node_paint_area = QRectF();
    pcb_pad_via_filled = saved_solid;
    painter->setWorldMatrixEnabled(true);
}
