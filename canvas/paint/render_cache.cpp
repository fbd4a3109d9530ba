#include "canvas/paint/render_cache.h"

#include <QPaintDevice>
#include <QPainter>
#include <QRegion>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "canvas/paint/paint_records.h"
#include "canvas/paint/picture_state.h"
#include "canvas/tools/paste_buffer.h"
#include "canvas/view/canvas_state.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/font/vector_font.h"
#include "design/program/program_state.h"
#include "design/program/working_settings.h"
#include "design/records/design_state.h"
#include "design/records/object_data.h"
#include "design/records/static_tables.h"

namespace {

// Pixels every dirty rectangle is grown by on each side: the painters round
// points and widths to whole pixels and round caps reach a pixel further.
constexpr int pixel_margin = 3;
// Beyond this many pieces a full paint costs less.
constexpr int most_pieces = 16;

// Only one view keeps a picture: a second view that paints takes it over,
// so that going through many sheets holds no picture per sheet.
render_cache *picture_holder = nullptr;

// The pixels a scene rectangle can touch.
QRect device_rect(const QTransform &world, const QRect &extent)
{
    if (extent.isNull())
        return QRect();
    const QRectF scene(QPointF(extent.left(), extent.top()), QPointF(extent.right() + 1.0, extent.bottom() + 1.0));
    const QRectF mapped = world.mapRect(scene);
    // Far outside the device: clamp before converting to pixels.
    const double limit = 1e9;
    const QRectF bounded = mapped.intersected(QRectF(-limit, -limit, 2 * limit, 2 * limit));
    if (bounded.isEmpty())
        return QRect();
    return bounded.toAlignedRect().adjusted(-pixel_margin, -pixel_margin, pixel_margin, pixel_margin);
}

// Whether the background colours are opaque, so that the picture covers
// its device whole.
bool opaque_backgrounds()
{
    for (int item : {colour_sch_background, colour_sch_page, colour_pcb_background}) {
        if (colour_items[item].colour.alpha() != 255)
            return false;
    }
    return true;
}

// Whether the cache can stand in for the painter: it paints opaque onto
// the whole of a device of one of the picture's formats, through a matrix
// that only scales and moves, with nothing floating above the picture.
bool picture_serves(const QPainter *painter)
{
    const QPaintDevice *device = painter->device();
    const myGraphicsView *shown = current_view;
    const bool floating_paste = shown && shown->tool == tool_add && placement_pending;
    if (!device || floating_paste || !opaque_backgrounds())
        return false;
    return cache_format(device) != QImage::Format_Invalid && device->devicePixelRatioF() == 1.0
           && painter->worldTransform().type() <= QTransform::TxScale
           && painter->viewport() == QRect(0, 0, device->width(), device->height())
           && (!painter->viewTransformEnabled() || painter->window() == painter->viewport())
           && painter->compositionMode() == QPainter::CompositionMode_SourceOver && painter->opacity() == 1.0;
}

// The title block's texts as its painter will lay them out.
void lay_out_title_texts(myGraphicsView *shown)
{
    update_sheet_title_fields(shown);
    for (object_data *t : {shown->title_organization, shown->title_title, shown->title_doc_num, shown->title_rev})
        if (t)
            t->update_geometry();
}

// The device rectangles of what changed and what is carried: false when
// they cover so much of the image that the whole picture is cheaper.
bool dirty_pieces(const QTransform &world, const QVector<QRect> &changed, const QVector<QRect> &carried,
                  const QRect &image, QVector<QRect> &dirty)
{
    QRegion region;
    for (const QRect &extent : changed) {
        const QRect pixels = device_rect(world, extent) & image;
        if (!pixels.isEmpty())
            region += pixels;
    }
    for (const QRect &pixels : carried)
        region += pixels;
    if (region.isEmpty())
        return true;
    qint64 area = 0;
    for (const QRect &r : region)
        area += qint64(r.width()) * r.height();
    if (area * 3 > qint64(image.width()) * image.height())
        return false;
    if (region.rectCount() > most_pieces) {
        const QRect all = region.boundingRect();
        if (qint64(all.width()) * all.height() * 3 > qint64(image.width()) * image.height())
            return false;
        dirty.append(all);
    } else
        dirty = QVector<QRect>(region.begin(), region.end());
    return true;
}

// Whether the view shows a board with planes, not sketched: an edit
// changes how every one of them looks, hatched or empty.
bool hatched_planes_shown(const myGraphicsView *shown, const myGraphicsScene *scene)
{
    if (!shown || shown->is_schematic || shown->ground_plane_sketch || !scene)
        return false;
    return std::any_of(scene->object_list.begin(), scene->object_list.end(),
                       [](const object_data *o) { return o->kind == kind_groundplane; });
}

// The shown view's planes sketched for a while.
class plane_sketch_scope {
public:
    explicit plane_sketch_scope(myGraphicsView *view) : view_(view), kept_(view->ground_plane_sketch)
    {
        view->ground_plane_sketch = 1;
    }
    ~plane_sketch_scope() { view_->ground_plane_sketch = kept_; }
    plane_sketch_scope(const plane_sketch_scope &) = delete;
    plane_sketch_scope &operator=(const plane_sketch_scope &) = delete;

private:
    myGraphicsView *view_;
    quint8 kept_;
};

// The user has left the view alone this long before its sketched picture is made.
constexpr int sketch_delay_ms = 250;

}  // namespace

render_cache::render_cache() = default;

render_cache::~render_cache()
{
    if (picture_holder == this) {
        picture_records::forget();
        picture_holder = nullptr;
    }
}

bool render_cache::sketched_pending() const
{
    return sketch_timer_ && sketch_timer_->isActive();
}

void render_cache::drop_sketched()
{
    sketched_ready_ = false;
    sketched_ = QImage();
    sketched_state_.clear();
    sketched_dirty_.clear();
    if (sketch_timer_)
        sketch_timer_->stop();
}

void render_cache::follow_paint(myGraphicsView *view, const QVector<QRect> &dirty)
{
    if (last_paint == paint_blit)
        return;
    if (last_paint == paint_partial && sketched_ready_) {
        sketched_dirty_ += dirty;
        if (sketched_dirty_.size() <= 4 * most_pieces)
            return;
    }
    drop_sketched();
    if (!hatched_planes_shown(current_view, current_scene))
        return;
    if (!sketch_timer_) {
        sketch_timer_ = std::make_unique<QTimer>();
        sketch_timer_->setSingleShot(true);
        sketch_timer_->setInterval(sketch_delay_ms);
        QObject::connect(sketch_timer_.get(), &QTimer::timeout, view, [this, view] { prepare_sketched(view); });
    }
    // Each paint of a hatched picture puts it off again: while the user
    // zooms or scrolls, the pictures would only be thrown away.
    sketch_timer_->start();
}

void render_cache::prepare_sketched(myGraphicsView *view)
{
    if (sketch_timer_)
        sketch_timer_->stop();
    myGraphicsView *shown = current_view;
    if (!enabled || !valid_ || sketched_ready_ || picture_holder != this || !hatched_planes_shown(shown, current_scene))
        return;
    // Anything changed since the last paint is painted soon, and the
    // sketched picture made after it.
    if (painter_state_ + document_state(view) != global_ || !font_.isSharedWith(vector_font)
        || !picture_records::records_hold())
        return;
    {
        const plane_sketch_scope sketch(shown);
        sketched_ = QImage(image_.size(), image_.format());
        render_picture(view, sketched_);
        sketched_state_ = painter_state_ + document_state(view);
    }
    sketched_dirty_.clear();
    sketched_ready_ = true;
}

void render_cache::clear()
{
    valid_ = false;
    image_ = QImage();
    global_.clear();
    font_.clear();
    overhang_ = 0;
    drop_sketched();
    if (picture_holder == this) {
        picture_records::forget();
        picture_holder = nullptr;
    }
}

bool render_cache::paint(myGraphicsView *view, QPainter *painter)
{
    last_paint = paint_direct;
    // Switched off, the records and the picture stay as they are: they
    // still describe each other. The library preview is small and painted
    // beside a document; it does not take the picture over.
    if (!enabled || view->preview)
        return false;
    if (!picture_serves(painter)) {
        clear();
        return false;
    }
    if (picture_holder && picture_holder != this)
        picture_holder->clear();
    picture_holder = this;
    // The title block's texts as its painter will lay them out, the date
    // as shown for the whole paint.
    myGraphicsView *shown = current_view;
    const bool title_block = shown && shown->is_schematic && file_type == file_project;
    const shown_title_date_scope shown_date(title_block ? shown->title_date : nullptr);
    if (title_block)
        lay_out_title_texts(shown);
    painter_state_ = painter_state(painter);
    world_ = painter->worldTransform();
    hints_ = int(painter->renderHints());
    QVector<QRect> carried;
    const bool same_setting = setting_holds(view, painter->device(), carried);
    QVector<QRect> dirty;
    last_paint = repaint(view, painter, same_setting, carried, dirty);
    if (last_paint != paint_blit) {
        // Painting lays out the title block: what it leaves is what the
        // next paint compares with.
        global_ = painter_state_ + document_state(view);
        font_ = vector_font;
        valid_ = true;
    }
    follow_paint(view, dirty);
    painter->save();
    painter->resetTransform();
    painter->drawImage(QPoint(0, 0), image_);
    painter->restore();
    return true;
}

bool render_cache::setting_holds(myGraphicsView *view, const QPaintDevice *device, QVector<QRect> &carried)
{
    const QSize size(device->width(), device->height());
    const QImage::Format format = cache_format(device);
    const QByteArray state = painter_state_ + document_state(view);
    const bool same_font = font_.isSharedWith(vector_font);
    if (valid_ && state == global_ && same_font && image_.size() == size && image_.format() == format)
        return true;
    // The planes turned sketched: the picture kept for that, with what was
    // painted since it was made.
    if (valid_ && sketched_ready_ && state == sketched_state_ && same_font && sketched_.size() == size
        && sketched_.format() == format) {
        image_.swap(sketched_);
        carried = sketched_dirty_;
        drop_sketched();
        return true;
    }
    return false;
}

render_cache::paint_kind render_cache::repaint(myGraphicsView *view, QPainter *painter, bool same_setting,
                                               const QVector<QRect> &carried, QVector<QRect> &dirty)
{
    // The origin cross-hair's dashes are painted whole.
    const bool cross_hair = file_type != file_project || (!view->is_schematic && view->tool == tool_set_origin);
    if (!same_setting || !collect_dirty(world_, dirty, carried) || (cross_hair && !dirty.isEmpty())) {
        const QPaintDevice *device = painter->device();
        const QSize size(device->width(), device->height());
        const QImage::Format format = cache_format(device);
        if (image_.size() != size || image_.format() != format)
            image_ = QImage(size, format);
        render_full(view);
        return paint_full;
    }
    if (!dirty.isEmpty()) {
        render_dirty(view, painter, dirty);
        return paint_partial;
    }
    return paint_blit;
}

bool render_cache::collect_dirty(const QTransform &world, QVector<QRect> &dirty, const QVector<QRect> &carried)
{
    // Scene extents of what changed: the old and the new of each.
    QVector<QRect> changed;
    if (!picture_records::collect_changed(changed, overhang_))
        return false;
    if (changed.isEmpty() && carried.isEmpty())
        return true;
    // Objects drawn shifted are painted whole.
    if (drag_delta != QPoint(0, 0))
        return false;
    return dirty_pieces(world, changed, carried, image_.rect(), dirty);
}

void render_cache::render_full(myGraphicsView *view)
{
    render_picture(view, image_);
    overhang_ = picture_records::record_all();
}

void render_cache::render_picture(myGraphicsView *view, QImage &image) const
{
    QPainter p(&image);
    p.setRenderHints(QPainter::RenderHints(hints_));
    p.setWorldTransform(world_);
    const QRectF all = world_.inverted().mapRect(QRectF(image.rect()).adjusted(-1, -1, 1, 1));
    view->paint_picture(&p, all);
}

void render_cache::render_dirty(myGraphicsView *view, QPainter *painter, const QVector<QRect> &dirty)
{
    const QTransform world = painter->worldTransform();
    const QTransform back = world.inverted();
    const double scale = std::fabs(world.m11()) > 0 ? std::fabs(world.m11()) : 1;
    const double reach = double(overhang_) + (pixel_margin + 1) / scale;
    QPainter p(&image_);
    p.setRenderHints(painter->renderHints());
    for (const QRect &piece : dirty) {
        // The clip in pixels, then the scene's transform.
        p.resetTransform();
        p.setClipRect(piece);
        p.setWorldTransform(world);
        const QRectF area = back.mapRect(QRectF(piece)).adjusted(-reach, -reach, reach, reach);
        view->render_area = area;
        view->paint_picture(&p, back.mapRect(QRectF(piece).adjusted(-1, -1, 1, 1)));
    }
    view->render_area = QRectF();
}
