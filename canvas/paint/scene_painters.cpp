// The painters that work through a view's nodes and page: the page frame
// and title block, schematic junctions, pads and vias in both modes, drill
// holes; and the net highlight flags.

#include <QPainter>

#include <cmath>
#include <utility>
#include <vector>

#include "canvas/paint/copy_table.h"
#include "canvas/paint/object_painter.h"
#include "canvas/view/canvas_state.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/program/program_state.h"
#include "design/program/working_settings.h"
#include "design/records/design_state.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/static_tables.h"

using painter_detail::scaled;

// Whether something within `reach` units of p can show in the area (no
// area: everything can).
static bool near_area(const QRectF &area, const QPoint &p, double reach)
{
    // The default, null rectangle stands for no limit, so a caller that sets no area gets every
    // node painted.
    if (area.isNull())
        return true;
    // Each axis is tested on its own and touching counts: at x 100 with reach 30, an area starting
    // at 130 still passes. A node may pass without painting a pixel there, which only costs time.
    return p.x() + reach >= area.left() && p.x() - reach <= area.right() && p.y() + reach >= area.top()
           && p.y() - reach <= area.bottom();
}

// Half the largest of the sizes, plus one unit: a 60000 by 40000 pad with a 30000 drill reaches
// 30001. As near_area tests the axes separately, the half sides are enough and no diagonal is
// needed.
static double pad_paint_reach(const object_data *pad)
{
    return std::max({std::abs(double(pad->width)), std::abs(double(pad->height)), std::abs(double(pad->drill))}) / 2
           + 1;
}

// The node must have an owner; the callers skip those without one first. While the owner is
// dragged, its node keeps the old point and the drag delta is added here.
static QPoint owner_position(const node_data *node)
{
    return node->point + (node->owner->moving ? drag_delta : QPoint(0, 0));
}

// Draws the frame, then stacks the title block's rows upwards from its lower right corner. The
// column widths must be known before the first row is drawn, so all texts are measured first.
// Besides painting, it moves the anchors of the title texts.
void draw_page_frame(myGraphicsView *view, QPainter *painter, const QTransform &m)
{
    // Points are mapped through m here, so the painter's own matrix would transform them twice.
    // Every way out has to switch it on again.
    painter->setWorldMatrixEnabled(false);
    const QColor frame = layer_table[layer_frame].colour;
    // Called again before each group of lines, because texts are painted in between and
    // default_pen is shared.
    auto frame_pen = [&] {
        default_pen.setColor(frame);
        default_pen.setStyle(Qt::SolidLine);
        default_pen.setWidth(std::max(scaled(m, sch_pen_width_frame), 0));
        painter->setPen(default_pen);
        painter->setBrush(Qt::NoBrush);
    };
    frame_pen();
    // The page is centred on the scene's origin. With a width of 1000000 the frame runs from
    // -460630 to 460630.
    const qint64 w = view->page_width;
    const qint64 h = view->page_height;
    const qint64 xr = w / 2 - 39370;
    const qint64 yb = h / 2 - 39370;
    auto map = [&m](qint64 x, qint64 y) { return m.map(QPoint(int(x), int(y))); };
    painter->drawRect(QRect(map(39370 - w / 2, 39370 - h / 2), map(xr, yb)));

    update_sheet_title_fields(view);
    // Lives to the end of the function, so that the date is measured and painted in the same form.
    const shown_title_date_scope shown_date(view->title_date);
    object_data *org = view->title_organization;
    object_data *title = view->title_title;
    object_data *doc_num = view->title_doc_num;
    object_data *rev = view->title_rev;
    object_data *date = view->title_date;
    object_data *page = view->title_page;
    if (!org || !title || !doc_num || !rev || !date || !page) {
        painter->setWorldMatrixEnabled(true);
        return;
    }
    // The texts are measured by their cached rectangles; make sure those
    // follow the texts' current contents.
    for (object_data *t : {org, title, doc_num, rev})
        t->update_geometry();
    default_pen.setColor(frame);
    default_brush.setColor(frame);
    // One text's height sets the spacing of all rows. With a height of 10 the gap is 12000, the
    // baseline lies 15000 below the row's top and the row is 24000 high.
    const qint64 th = org->textheight;
    const qint64 gap = 1200 * th;
    const qint64 base = 1500 * th;
    const qint64 row = 2400 * th;
    auto width_of = [](const object_data *t) { return qint64(t->drag_rect().width()); };
    // A row's height equals two gaps, so adding it to the wider text leaves one gap on either side
    // of that text.
    const qint64 left = row + std::max(width_of(doc_num), width_of(date));
    const qint64 right = row + std::max(width_of(rev), width_of(page));
    // When the organization or title needs more room than both columns, the left column takes the
    // surplus, since the divider is measured from the right edge.
    const qint64 d = std::max(left + right, row + std::max(width_of(org), width_of(title)));
    qint64 y = yb;
    // Moves y up one row, then draws only the top and left edges: the bottom is the frame or the
    // top of the row below, and the right is the frame.
    auto draw_row = [&](object_data *first, object_data *second) {
        y -= row;
        frame_pen();
        painter->drawLine(map(xr - d, y), map(xr, y));
        painter->drawLine(map(xr - d, y), map(xr - d, y + row));
        first->text_anchor = QPoint(int(xr - d + gap), int(y + base));
        paint_object(first, painter, m);
        if (second) {
            frame_pen();
            painter->drawLine(map(xr - right, y), map(xr - right, y + row));
            second->text_anchor = QPoint(int(xr - right + gap), int(y + base));
            paint_object(second, painter, m);
        }
    };
    // This row is always drawn. The others are skipped when empty and leave no blank space, as y
    // moves only inside draw_row.
    draw_row(date, page);
    if (!doc_num->text.isEmpty() || !rev->text.isEmpty())
        draw_row(doc_num, rev);
    if (!title->text.isEmpty())
        draw_row(title, nullptr);
    if (!org->text.isEmpty())
        draw_row(org, nullptr);
    painter->setWorldMatrixEnabled(true);
}

// Takes the nodes from current_view and sets only the width and style of default_pen, so its
// colour must be set before the call.
void paint_schematic_junctions(QPainter *painter, const QTransform &m)
{
    const myGraphicsView *view = current_view;
    if (!view)
        return;
    const QRectF &area = view->node_paint_area;
    const int dot = scaled(m, 4000);
    const double h = 500 * m.m11();
    for (const node_data *node : view->nodes) {
        if (node->moving)
            continue;
        const int n = node->connected.size();
        // An owner lowers the threshold by one: an owned node gets a dot from two connections, a
        // free one from three. A free node with two is a plain bend and gets nothing; with one it
        // is a loose end and gets a cross.
        if ((node->owner && n >= 2) || (!node->owner && n >= 3)) {
            if (!near_area(area, node->point, 2000))
                continue;
            default_pen.setWidth(dot);
            default_pen.setStyle(Qt::SolidLine);
            painter->setPen(default_pen);
            painter->drawPoint(m.map(node->point));
        } else if (!node->owner && n == 1) {
            if (!near_area(area, node->point, 500))
                continue;
            default_pen.setWidth(0);
            default_pen.setStyle(Qt::SolidLine);
            painter->setPen(default_pen);
            const QPointF c = m.map(QPointF(node->point));
            // Cuts towards zero where QPointF's own conversion would round: 13.6 becomes 13, not
            // 14.
            auto at = [](double x, double y) { return QPoint(int(std::trunc(x)), int(std::trunc(y))); };
            painter->drawLine(at(c.x() - h, c.y() - h), at(c.x() + h, c.y() + h));
            painter->drawLine(at(c.x() + h, c.y() - h), at(c.x() - h, c.y() + h));
        }
    }
}

static bool lit(bool screen, const object_data *owner)
{
    return screen && net_highlight_on && owner->highlight;
}

namespace {
// What a pad or via paints in a colour (see paint_pad): its place, outline
// and size.
struct pad_paint {
    qint32 x, y, width, height;
    QRgb colour;
    quint8 via, shape;
    bool operator==(const pad_paint &o) const
    {
        return x == o.x && y == o.y && width == o.width && height == o.height && colour == o.colour && via == o.via
               && shape == o.shape;
    }
    // The kind and shape fill the low 16 bits below the colour, so they never overlap. Different
    // paints may still share a hash; operator== decides.
    quint64 hash() const
    {
        quint64 h = quint64(colour) << 16 | via << 8 | shape;
        copy_table::mix(h, x, y);
        copy_table::mix(h, width, height);
        return h;
    }
};

// With exact_ set, pads are only collected by add and painted by the destructor, leaving out those
// that an identical opaque one repaints later. Otherwise add paints at once. The painter, the
// transform and the added pads must outlive the object and stay unchanged until then.
class pad_paints {
public:
    // may_pile: whether two pads or vias of the view may lie at one place;
    // where none do, each is painted as it comes.
    pad_paints(QPainter *painter, const QTransform &m, bool may_pile)
        : painter_(painter), m_(m),
          exact_(may_pile && !painter_detail::screen_shortcuts_off
                 && painter->compositionMode() == QPainter::CompositionMode_SourceOver
                 && !painter->testRenderHint(QPainter::Antialiasing) && painter->opacity() == 1.0)
    {
    }
    // A copy would paint the collected list a second time.
    pad_paints(const pad_paints &) = delete;
    pad_paints &operator=(const pad_paints &) = delete;
    ~pad_paints() { paint_kept(); }
    void add(const object_data *pad, const QColor &colour)
    {
        if (exact_) {
            list_.append({pad, colour});
            return;
        }
        set_default_colour(colour);
        paint_object(pad, painter_, m_);
    }

private:
    void paint_kept() const
    {
        static copy_table later;
        static std::vector<quint8> shown_later;
        later.start(list_.size());
        shown_later.assign(size_t(list_.size()), 0);
        // Walks backwards, so an entry already in the table comes later in the list. For A, B, A
        // the first A is dropped and B, A remain: the last copy must be the one kept, since B may
        // cover part of the first.
        for (int i = list_.size() - 1; i >= 0; --i) {
            // Translucent copies blend with each other, so each of them has to be painted.
            if (list_.at(i).colour.alpha() != 255)
                continue;
            const pad_paint key = key_of(i);
            shown_later[size_t(i)] = later.earlier(key.hash(), i, [&](int j) { return key_of(j) == key; }) >= 0;
        }
        for (int i = 0; i < list_.size(); ++i) {
            if (shown_later[size_t(i)])
                continue;
            set_default_colour(list_.at(i).colour);
            paint_object(list_.at(i).pad, painter_, m_);
        }
    }
    struct item {
        const object_data *pad;
        QColor colour;
    };
    pad_paint key_of(int i) const
    {
        const item &it = list_.at(i);
        const object_data *o = it.pad;
        const QPoint p = o->node1->point + painter_detail::shift_of(o);
        return {p.x(), p.y(), o->width, o->height, it.colour.rgba(), quint8(o->kind == kind_via), o->shape};
    }
    QPainter *painter_;
    const QTransform &m_;
    bool exact_;
    QVector<item> list_;
};
}  // namespace

// True may also mean that nobody looked; it then only costs the search for copies. False has to be
// certain, because pad_paints and the drill holes then skip that search.
bool pads_share_a_place(const myGraphicsView *view)
{
    // A paint of a part of the view paints few pads: they are searched
    // for piles as they come, which costs less than a look at all of them.
    if (!view->render_area.isNull())
        return true;
    static copy_table places;
    places.start(view->nodes.size());
    for (const node_data *node : view->nodes) {
        const object_data *owner = node->owner;
        if (!owner || (owner->kind != kind_pad && owner->kind != kind_via))
            continue;
        const QPoint p = owner_position(node);
        // The place itself is the hash: equal hashes are equal places.
        const quint64 place = quint64(quint32(p.x())) << 32 | quint32(p.y());
        if (places.earlier(place, 0, [](int) { return true; }) >= 0)
            return true;
    }
    return false;
}

void paint_pads_and_vias(myGraphicsView *view, QPainter *painter, const QTransform &m, bool screen)
{
    // In the collecting mode the pads reach the painter only when this goes out of scope, at the
    // end of the function.
    pad_paints pads(painter, m, view->pads_may_pile);
    const QRectF &area = view->node_paint_area;
    for (const node_data *node : qAsConst(view->nodes)) {
        const object_data *owner = node->owner;
        if (!owner || (screen && owner->selected))
            continue;
        if (owner->kind != kind_pad && owner->kind != kind_via)
            continue;
        if (!near_area(area, owner_position(node), pad_paint_reach(owner)))
            continue;
        // Also stays the colour of a pad that lies on a single layer other than top or bottom
        // copper.
        int item = colour_via;
        if (owner->kind == kind_pad) {
            if (owner->layer != owner->layerto)
                item = colour_pad_through;
            else if (owner->layer == layer_copper_top)
                item = colour_pad_top;
            else if (owner->layer == layer_copper_bottom)
                item = colour_pad_bottom;
        }
        QColor colour = colour_items[item].colour;
        if (lit(screen, owner))
            colour = colour.lighter(150);
        pads.add(owner, colour);
    }
}

// Paints the pads and vias reaching one copper layer in that layer's colour; for other layers it
// does nothing.
void myGraphicsView::paint_copper_pads(QPainter *painter, const QTransform &m, bool screen, int layer)
{
    if (layer != layer_copper_top && layer != layer_copper_bottom)
        return;
    const QColor colour = layer_table[layer].colour;
    pad_paints pads(painter, m, pads_may_pile);
    for (const node_data *node : qAsConst(nodes)) {
        const object_data *owner = node->owner;
        if (!owner || (screen && owner->selected))
            continue;
        if (owner->kind != kind_pad && owner->kind != kind_via)
            continue;
        if (!owner->on_layers(qint8(layer), qint8(layer)))
            continue;
        if (!near_area(node_paint_area, owner_position(node), pad_paint_reach(owner)))
            continue;
        pads.add(owner, lit(screen, owner) ? colour.lighter(150) : colour);
    }
}

// Covers the drills with the background colour, so it has to run after the pads are on the
// painter.
void myGraphicsView::paint_drill_holes(QPainter *painter, const QTransform &m)
{
    if (!pcb_pad_via_filled)
        return;
    painter->setPen(Qt::NoPen);
    const QColor colour = colour_items[colour_pcb_background].colour;
    painter->setBrush(QBrush(colour, Qt::SolidPattern));
    // Every hole in one colour: in an opaque one a hole drawn again adds no
    // pixel.
    const bool once = pads_may_pile && !painter_detail::screen_shortcuts_off && colour.alpha() == 255
                      && painter->compositionMode() == QPainter::CompositionMode_SourceOver
                      && !painter->testRenderHint(QPainter::Antialiasing) && painter->opacity() == 1.0;
    static copy_table drawn;
    static std::vector<std::pair<QPoint, int>> holes;
    if (once) {
        drawn.start(nodes.size());
        holes.clear();
    }
    for (const node_data *node : qAsConst(nodes)) {
        const object_data *owner = node->owner;
        // Equal layers mean the pad does not pass through the board and has no hole to show.
        if (!owner || owner->layer == owner->layerto)
            continue;
        if (owner->kind != kind_pad && owner->kind != kind_via)
            continue;
        const QPoint p = owner_position(node);
        if (!near_area(node_paint_area, p, pad_paint_reach(owner)))
            continue;
        // Copies are compared in device pixels, so holes at slightly different places that map to
        // one pixel with one radius are also drawn once.
        const QPoint c = m.map(p);
        const int r = int(std::trunc(owner->drill * m.m11() * 0.5));
        if (once) {
            quint64 key = quint64(r);
            copy_table::mix(key, c.x(), c.y());
            const std::pair<QPoint, int> hole(c, r);
            // The index given is the one the hole gets from push_back below; the two must stay in
            // step for the lookup to compare the right entry.
            if (drawn.earlier(key, int(holes.size()), [&](int j) { return holes[size_t(j)] == hole; }) >= 0)
                continue;
            holes.push_back(hole);
        }
        // QRect includes both corners, hence the minus one: centre 100 and radius 15 give columns
        // 85 to 114, 30 in all. A radius of 0 gives an empty rectangle.
        painter_detail::draw_ellipse(painter,
                                     QRect(QPoint(c.x() - r, c.y() - r), QPoint(c.x() + r - 1, c.y() + r - 1)));
    }
}

// Only sets flags, on the objects of the current scene; those left from another net stay set. They
// show on screen only while net_highlight_on is set, see lit.
void highlight_current_net(myGraphicsView *view)
{
    if (const myGraphicsScene *scene = current_scene) {
        for (object_data *object : scene->object_list) {
            if (object->net == view->route_net)
                object->highlight = 1;
        }
    }
}
