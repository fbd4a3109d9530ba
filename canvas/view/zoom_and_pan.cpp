/*
 * Changes the scale and position of a view. Zoom steps and fits pass through scale_view, which
 * enforces the largest scale and keeps the viewport inside the scene. A fit or centring also
 * leaves a note in unseen, because the viewport may still change size before it is first painted;
 * viewportEvent repeats the placement on each resize until a paint, a new scale or a pan cancels
 * it.
 */
#include "canvas/view/zoom_and_pan.h"

#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "canvas/view/zoom.h"
#include "design/program/program_state.h"
#include "design/records/object_data.h"
#include "design/records/static_tables.h"

// The largest scales: 2000 pixels per inch on a schematic, one pixel per
// unit on a board.
static constexpr double schematic_max_scale = 0.02;
static constexpr double board_max_scale = 1.0;

// Multiplies the scale by factor and reports whether the result was kept. A factor beyond the
// limit is reduced, not refused.
bool scale_view(myGraphicsView *view, double factor)
{
    const double m11 = view->transform().m11();
    // Written as negated comparisons so that a NaN fails them as well.
    if (!(factor > 0) || !std::isfinite(factor) || !(m11 > 0))
        return false;
    // A scale asked for replaces any fit still waiting for the real size.
    view->unseen.pending = false;
    const double limit = view->is_schematic ? schematic_max_scale : board_max_scale;
    // On a schematic at 0.016, a factor of 1.5 would give 0.024, so it is cut to 1.25 and the
    // scale ends at 0.02.
    if (factor * m11 > limit)
        factor = limit / m11;
    const QTransform before = view->transform();
    view->scale(factor, factor);
    const QWidget *port = view->viewport();
    const QPointF a = view->mapToScene(QPoint(0, 0));
    const QPointF b = view->mapToScene(QPoint(port->width() - 1, port->height() - 1));
    const QRectF visible(a, b);
    // Zooming out stops here: once the viewport would show more than the scene rectangle, the old
    // transform is put back.
    if (view->sceneRect().contains(visible.normalized()))
        return true;
    view->setTransform(before);
    return false;
}

static void zoom_step(myGraphicsView *view, QGraphicsView::ViewportAnchor anchor, double factor)
{
    view->setTransformationAnchor(anchor);
    if (!scale_view(view, factor))
        return;
    // Reached only when the scale was kept, so a refused step leaves the zoom box and the focus
    // alone.
    update_zoom_text(zoom_box);
    view->send_synthetic_mouse_move();
}

void zoom_in(myGraphicsView *view, QGraphicsView::ViewportAnchor anchor)
{
    // 1.25 and the 0.8 of zoom_out multiply to 1, so a step in and a step out return to the same
    // scale unless a limit intervened.
    zoom_step(view, anchor, 1.25);
}

void zoom_out(myGraphicsView *view, QGraphicsView::ViewportAnchor anchor)
{
    zoom_step(view, anchor, 0.8);
}

static void fit_scene_rect(myGraphicsView *view, const QRectF &rect)
{
    view->setUpdatesEnabled(false);
    view->fitInView(rect, Qt::KeepAspectRatio);
    view->setTransformationAnchor(QGraphicsView::AnchorViewCenter);
    // A factor of 1 asks for no change, but sends the scale fitInView chose through the limits of
    // scale_view. The centre anchor set before keeps the rectangle in the middle if the scale is
    // cut.
    scale_view(view, 1.0);
    view->setUpdatesEnabled(true);
    // Has to come after scale_view, which clears the pending flag.
    view->unseen = {true, true, rect, false, false, QRect(), Qt::ScrollBarAsNeeded, Qt::ScrollBarAsNeeded};
}

static void fit_rect(myGraphicsView *view, qint64 x1, qint64 y1, qint64 width, qint64 height)
{
    fit_scene_rect(view, QRectF(double(x1), double(y1), double(width), double(height)));
    if (!view->preview)
        update_zoom_text(zoom_box);
}

void zoom_to_rect(myGraphicsView *view, qint32 x1, qint32 y1, qint32 x2, qint32 y2)
{
    // The corners are inclusive, so 0 to 99 is 100 units wide. Widening to 64 bits first keeps
    // extreme coordinates from overflowing.
    fit_rect(view, x1, y1, qint64(x2) - x1 + 1, qint64(y2) - y1 + 1);
}

void zoom_to_rect_margin(myGraphicsView *view, qint32 x1, qint32 y1, qint32 x2, qint32 y2)
{
    const qint64 w = qint64(x2) - x1 + 1;
    const qint64 h = qint64(y2) - y1 + 1;
    // A twentieth on each side, rounded down: a width of 1000 gets 50 left and right and becomes
    // 1100, while one below 20 gets no margin.
    const qint64 e = qint64(std::trunc(double(w) * 0.05));
    const qint64 g = qint64(std::trunc(double(h) * 0.05));
    fit_rect(view, x1 - e, y1 - g, w + 2 * e, h + 2 * g);
}

void zoom_page(myGraphicsView *view)
{
    const qint32 w = view->page_width;
    const qint32 h = view->page_height;
    // Centres the page on the origin without losing a unit to odd sizes: 101 runs from -50 to 50,
    // 100 from -50 to 49.
    zoom_to_rect_margin(view, -(w / 2), -(h / 2), w - w / 2 - 1, h - h / 2 - 1);
}

void zoom_page_width(myGraphicsView *view)
{
    const qint32 w = view->page_width;
    // The height is a band of just 20 units, so that the width decides the scale when the aspect
    // ratio is kept. zoom_page_height does the same the other way round.
    zoom_to_rect_margin(view, -(w / 2), -10, w - w / 2 - 1, 9);
}

void zoom_page_height(myGraphicsView *view)
{
    const qint32 h = view->page_height;
    zoom_to_rect_margin(view, -10, -(h / 2), 9, h - h / 2 - 1);
}

void initial_view(myGraphicsView *view)
{
    if (view->is_schematic && file_type == file_project) {
        zoom_page(view);
        return;
    }
    view->centerOn(0, 0);
    const double m11 = view->transform().m11();
    // Dividing by the present scale makes the result 0.05 whatever it was before; a schematic is
    // then held to its lower limit of 0.02.
    scale_view(view, double(float(0.05 / m11)));
    view->unseen = {true, false, QRectF(), false, false, QRect(), Qt::ScrollBarAsNeeded, Qt::ScrollBarAsNeeded};
    update_zoom_text(zoom_box);
}

// The extent of the objects of the current document (else the view's).
static QRect objects_extent(const myGraphicsView *view)
{
    const scene_data *objects = current_scene_data ? current_scene_data : view->scene;
    QRect r;
    if (objects) {
        for (const object_data *object : objects->object_list)
            r = r.united(object->drag_rect());
    }
    return r;
}

// With all false, plans a first view for the first resize. With all true, extends such a plan if
// it is still waiting, and otherwise zooms to everything at once.
void plan_first_view(myGraphicsView *view, bool all)
{
    if (!all) {
        // The scroll bar policies are saved here before being switched off below; give_first_view
        // puts them back.
        view->unseen = {true,
                        false,
                        QRectF(),
                        true,
                        false,
                        QRect(),
                        view->horizontalScrollBarPolicy(),
                        view->verticalScrollBarPolicy()};
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        return;
    }
    if (!view->unseen.pending || !view->unseen.first) {
        view->zoom_to_all();
        return;
    }
    view->unseen.all = true;
    // Measured now, because another document may be the current one when the resize arrives.
    view->unseen.objects = objects_extent(view);
}

// The first view planned, on the view's first size.
static void give_first_view(myGraphicsView *view)
{
    const myGraphicsView::unseen_placement plan = view->unseen;
    // The plan is copied and cleared before the policies change, since showing a scroll bar can
    // resize the viewport and lead back into viewportEvent, which would otherwise start the first
    // view again.
    view->unseen = {};
    view->setHorizontalScrollBarPolicy(plan.horizontal);
    view->setVerticalScrollBarPolicy(plan.vertical);
    // Makes this document the current one for the duration, as the zoom text is taken from the
    // current view.
    const current_document_guard shown(view, view->scene);
    initial_view(view);
    if (!plan.all)
        return;
    const QRect &r = plan.objects;
    if (r.isNull())
        initial_view(view);
    else
        zoom_to_rect_margin(view, r.left(), r.top(), r.right(), r.bottom());
}

void myGraphicsView::zoom_to_all()
{
    const QRect r = objects_extent(this);
    if (r.isNull()) {
        initial_view(this);
        return;
    }
    zoom_to_rect_margin(this, r.left(), r.top(), r.right(), r.bottom());
}

void myGraphicsView::zoom_to_selection()
{
    // Recomputes only if the selection changed since the last time; a null result means nothing is
    // selected and falls back to all objects.
    const QRect r = selection_rect(selection_rect_stale);
    if (r.isNull()) {
        zoom_to_all();
        return;
    }
    zoom_to_rect_margin(this, r.left(), r.top(), r.right(), r.bottom());
}

bool myGraphicsView::viewportEvent(QEvent *event)
{
    const bool handled = QGraphicsView::viewportEvent(event);
    if (event->type() == QEvent::Paint) {
        // Once painted, the placement has been seen, and later resizes must not move the drawing.
        unseen.pending = false;
    } else if (event->type() == QEvent::Resize && unseen.pending && unseen.first) {
        // The first size gets the planned view; resizes after it take the branch below until the
        // first paint.
        give_first_view(this);
    } else if (event->type() == QEvent::Resize && unseen.pending) {
        // The fit or centring ran on a size this viewport no longer has,
        // and nobody has seen its result yet: it is done again on the real
        // size. The zoom text follows only the document shown.
        const double m11 = transform().m11();
        if (unseen.fit)
            fit_scene_rect(this, unseen.rect);
        else
            centerOn(unseen.rect.center());
        if (!preview && this == current_view && transform().m11() != m11)
            update_zoom_text(zoom_box);
    }
    return handled;
}

void myGraphicsView::wheelEvent(QWheelEvent *event)
{
    if (event->angleDelta().y() > 0)
        zoom_in(this, QGraphicsView::AnchorUnderMouse);
    else
        zoom_out(this, QGraphicsView::AnchorUnderMouse);
    event->accept();
}

static void scroll_by_tenth(myGraphicsView *view, QScrollBar *bar, int sign)
{
    // Panning is a deliberate choice of position, so a waiting fit must not undo it on the next
    // resize.
    view->unseen.pending = false;
    // Whole-number division: a page step of 455 moves by 45. setValue keeps the result within the
    // bar's range.
    bar->setValue(bar->value() + sign * (bar->pageStep() / 10));
    view->send_synthetic_mouse_move();
}

void pan_up(myGraphicsView *view)
{
    scroll_by_tenth(view, view->verticalScrollBar(), -1);
}

void pan_down(myGraphicsView *view)
{
    scroll_by_tenth(view, view->verticalScrollBar(), 1);
}

void pan_left(myGraphicsView *view)
{
    scroll_by_tenth(view, view->horizontalScrollBar(), -1);
}

void pan_right(myGraphicsView *view)
{
    scroll_by_tenth(view, view->horizontalScrollBar(), 1);
}

QRect item_screen_box(const myGraphicsView *view, qint32 x1, qint32 y1, qint32 x2, qint32 y2)
{
    // These are the corners of a null rectangle, where right is left - 1 and bottom is top - 1; it
    // stays null and does not grow to the minimum box.
    if (qint64(x2) == qint64(x1) - 1 && qint64(y2) == qint64(y1) - 1)
        return QRect();
    const qint64 cx = (qint64(x1) + x2) / 2;
    const qint64 cy = (qint64(y1) + y2) / 2;
    const QPoint c = view->mapFromScene(QPointF(double(cx), double(cy)));
    const double m11 = view->transform().m11();
    // Half the width is scaled and rounded down: 1000 units at 0.05 give 25 and a box 51 pixels
    // wide. For 100 units the 2 is raised to 7, so even tiny items get 15 pixels.
    qint64 hw = qint64(std::trunc(double((qint64(x2) - x1 + 1) / 2) * m11));
    qint64 hh = qint64(std::trunc(double((qint64(y2) - y1 + 1) / 2) * m11));
    if (hw <= 6)
        hw = 7;
    if (hh <= 6)
        hh = 7;
    return QRect(QPoint(int(c.x() - hw), int(c.y() - hh)), QPoint(int(c.x() + hw), int(c.y() + hh)));
}

QRect item_screen_box(const myGraphicsView *view, const QRect &rect)
{
    return item_screen_box(view, rect.left(), rect.top(), rect.right(), rect.bottom());
}

int page_size_index(const myGraphicsView *view)
{
    // Searches at most the first 24 formats, and fewer if the list is shorter. Either orientation
    // matches, and 30, outside the indexes searched, stands for no match.
    for (int i = 0; i < qMin(24, paper_formats.size()); ++i) {
        const paper_format &f = paper_formats.at(i);
        if ((view->page_width == f.width && view->page_height == f.height)
            || (view->page_width == f.height && view->page_height == f.width))
            return i;
    }
    return 30;
}
