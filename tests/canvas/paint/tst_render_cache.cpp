// The view's kept picture against a full paint without it: after each of a
// list of edits and setting changes the two are the same pixels, and small
// edits paint only their part again.

#include <QPainter>
#include <QRandomGenerator>
#include <QtTest>
#include <functional>
#include <memory>

#include "canvas/commands/add_object.h"
#include "canvas/commands/change_wire_width.h"
#include "canvas/commands/connection_move_node.h"
#include "canvas/commands/delete_selection.h"
#include "canvas/commands/join_node.h"
#include "canvas/commands/mirror_obj.h"
#include "canvas/commands/move_obj.h"
#include "canvas/commands/pol_move_node.h"
#include "canvas/commands/rotate_obj.h"
#include "canvas/paint/render_cache.h"
#include "canvas/tools/paste_buffer.h"
#include "canvas/view/canvas_state.h"
#include "canvas/view/current_document.h"
#include "canvas/view/zoom_and_pan.h"
#include "canvas_fixture.h"
#include "design/board/ground_plane_fill.h"
#include "design/board/ratsnest.h"
#include "design/font/vector_font.h"
#include "design/program/program_state.h"
#include "design/program/working_settings.h"
#include "design/records/design_state.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/static_tables.h"
#include "design/stored/stored_limits.h"
#include "support/test_support.h"

namespace {

// Without frame or scroll bars the viewport is exactly the size asked for, and that size is also
// the size of the images compared. The view really gets shown, so that it behaves as a visible
// widget, but the attribute keeps a window from appearing on the screen.
void show_view(myGraphicsView *view, const QSize &size)
{
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setAttribute(Qt::WA_DontShowOnScreen);
    view->resize(size);
    view->show();
}

// The view painted as its paint event paints it, through its kept picture
// or without.
QImage painted(myGraphicsView *view, bool cached)
{
    // Both ways of painting go through the same render call; only this switch differs, so a
    // difference between two images can come only from the use of the kept picture.
    view->picture_cache.enabled = cached;
    QImage image(view->viewport()->size(), QImage::Format_RGB32);
    // Every image starts from the same loud colour, not from uninitialised memory, so the
    // comparison gives the same result in each run and a spot left unpainted in only one of the
    // two images shows up.
    image.fill(QColor(255, 0, 255));
    QPainter painter(&image);
    // The target has the size of the source, so the view is drawn one to one and no scaling can
    // blur a difference of a single pixel.
    view->render(&painter, QRectF(image.rect()), view->viewport()->rect());
    painter.end();
    // The picture is switched on again whatever was asked for, so a reference paint does not
    // change how the next paint works.
    view->picture_cache.enabled = true;
    return image;
}

// A small board: tracks of many widths on both sides, pads of each shape,
// through-hole pads and vias, silk texts and shapes, and a hatched plane.
struct board {
    test_document doc{false};
    // The steps pick tracks by index, and the index settles how a track was made: even ones lie on
    // the top copper, odd ones on the bottom, the net is 1 + i % 5 and the width 500 + (i % 7) *
    // 1500. Changing the loop that fills this list changes what the steps test.
    QVector<object_data *> tracks;
    QVector<object_data *> pads;
    object_data *text = nullptr;
    object_data *ring = nullptr;
    object_data *outline = nullptr;
    object_data *plane = nullptr;
    object_data *small_plane = nullptr;

    board()
    {
        // The seed is fixed, so each board built in a run has the same objects in the same places.
        // The test of the records made afresh needs that: its second board differs from the first
        // only by the edits made to it.
        QRandomGenerator random(7);
        auto point = [&] { return QPoint(random.bounded(-200000, 200000), random.bounded(-150000, 150000)); };
        for (int i = 0; i < 160; ++i) {
            const QPoint a = point();
            // The second end lies less than or exactly 60000 away from the first in x and in y, so
            // tracks stay local and an edit of one touches a small part of the picture. An end may
            // fall outside the board outline.
            const QPoint b = a + QPoint(random.bounded(-60000, 60000), random.bounded(-60000, 60000));
            const quint8 layer = i % 2 ? layer_copper_bottom : layer_copper_top;
            // Widths run from 500 to 9500. Track 10, for example, has 10 % 7 = 3 and is made 5000
            // wide; the step that sets it to 9000 therefore changes pixels. A width step that set
            // the width a track already has would test nothing.
            object_data *w =
                doc.add_wire(doc.add_node(a.x(), a.y()), doc.add_node(b.x(), b.y()), 500 + (i % 7) * 1500, layer);
            // Nets 1 to 5 take turns, so every net has 32 tracks. Net 1 is also the net of the
            // planes.
            w->net = 1 + i % 5;
            tracks.append(w);
        }
        for (int i = 0; i < 40; ++i) {
            const QPoint p = point();
            // Every third pad goes through the board. As i % 3 also gives the shape, all the
            // through pads here have shape 0, while shapes 1 and 2 occur on single-sided ones. Pad
            // 6 is a through pad of 4600 by 3900; pad 7 is a via on the bottom alone, 4700 by
            // 4800, with shape 1.
            const bool through = i % 3 == 0;
            const quint8 from = i % 2 ? layer_copper_bottom : layer_copper_top;
            object_data *pad =
                doc.add_pad(doc.add_node(p.x(), p.y()), 4000 + i * 100, 3000 + (i % 5) * 900, through ? 1500 : 0,
                            through ? quint8(layer_copper_top) : from, through ? quint8(layer_copper_bottom) : from,
                            quint8(i % 3), i % 4 == 3 ? kind_via : kind_pad);
            pad->net = 1 + i % 5;
            pads.append(pad);
        }
        text = add_text(layer_silk_top, QPoint(-150000, -100000), QStringLiteral("A?A A"));
        add_text(layer_silk_bottom, QPoint(20000, 90000), QStringLiteral("AA?"));
        // As for the other objects made by hand here, the fields are filled first, then the
        // geometry is brought up to date from them, and only then does the object go into the
        // document.
        ring = new object_data(kind_ellipse);
        ring->layer = ring->layerto = layer_silk_top;
        ring->point1 = QPoint(60000, -40000);
        ring->width = 50000;
        ring->height = 30000;
        ring->penwidth = 1200;
        ring->update_geometry();
        doc.add(ring);
        outline = new object_data(kind_polygon);
        outline->layer = outline->layerto = layer_board;
        outline->points = {QPoint(-210000, -160000), QPoint(210000, -160000), QPoint(210000, 160000),
                           QPoint(-210000, 160000)};
        outline->penwidth = 800;
        outline->update_geometry();
        doc.add(outline);
        // The large plane covers the left half of the board on the bottom copper. Its extent comes
        // from its points; width is a setting of the fill, which the steps change just before they
        // fill the plane again.
        plane = new object_data(kind_groundplane);
        plane->layer = plane->layerto = layer_copper_bottom;
        plane->points = {QPoint(-190000, -140000), QPoint(0, -140000), QPoint(0, 140000), QPoint(-190000, 140000)};
        plane->penwidth = 1000;
        plane->width = 5000;
        plane->text = QStringLiteral("GND");
        plane->update_geometry();
        doc.add(plane);
        // Copper of the planes' net under each of them: a plane keeps the
        // hatch joined to its net.
        for (const QPoint &p : {QPoint(-100000, 0), QPoint(125000, 80000)})
            doc.add_pad(doc.add_node(p.x(), p.y()), 6000, 6000, 2000, layer_copper_top, layer_copper_bottom)->net = 1;
        // The fill has to come after the two pads are added. Each plane has one of them inside:
        // (-100000, 0) lies in this one and (125000, 80000) in the small one, and as both pads go
        // through the board they reach the copper side of either plane.
        ground_plane_fill(plane, 1);
        // This plane is 50000 by 40000, small enough that filling it again is expected to repaint
        // only a part of the picture.
        small_plane = new object_data(kind_groundplane);
        small_plane->layer = small_plane->layerto = layer_copper_top;
        small_plane->points = {QPoint(100000, 60000), QPoint(150000, 60000), QPoint(150000, 100000),
                               QPoint(100000, 100000)};
        small_plane->penwidth = 1000;
        small_plane->width = 5000;
        small_plane->update_geometry();
        doc.add(small_plane);
        ground_plane_fill(small_plane, 1);
        // Zero shows the planes with their hatch and one shows them sketched. The board starts
        // hatched, so the first steps can test the change to the sketched picture that an edit
        // brings.
        doc.view->ground_plane_sketch = 0;
        // The view gets its size before the zoom, because the scale that fits the whole board
        // depends on the size of the viewport.
        show_view(doc.view, QSize(420, 300));
        doc.view->zoom_to_all();
    }

    // Makes a text, puts it into the document and hands it back, so that a caller can keep it for
    // later changes. The geometry is worked out last, from the place, height and string set
    // before.
    object_data *add_text(quint8 layer, const QPoint &at, const QString &s)
    {
        auto *t = new object_data(kind_text);
        t->layer = t->layerto = layer;
        t->point1 = at;
        t->textheight = 40;
        t->text = s;
        t->update_geometry();
        return doc.add(t);
    }
};

// One change to the board and the way the next paint through the kept picture must deal with it: a
// full paint, a partial paint of the changed area, or a blit, where the picture is used as it is.
// The name goes into the failure message.
struct step {
    const char *name;
    std::function<void(board &)> change;
    // The kind of paint the kept picture must make; none: any.
    int kind;
};

// Lies outside the paint kinds, which is why a step holds its kind as an int. It is for steps
// whose changed area may be small or large; their pixels are compared all the same.
constexpr int any_kind = -1;

// The view left alone until it has made its picture with the planes
// sketched. The widget does not paint itself meanwhile: its paints would
// take the picture over from the test's.
void wait_for_sketched_picture(board &x)
{
    QWidget *port = x.doc.view->viewport();
    port->setUpdatesEnabled(false);
    // This paint leaves the sketched picture pending, which the next check confirms. Without that
    // check the wait could end at once and prove nothing.
    painted(x.doc.view, true);
    QVERIFY(x.doc.view->picture_cache.sketched_pending());
    // The wait runs the event loop, so the view's own timer gets to do the work. The limit is
    // generous because a slow machine may need long for it; the wait ends as soon as the picture
    // is there.
    QTRY_VERIFY_WITH_TIMEOUT(!x.doc.view->picture_cache.sketched_pending(), 120000);
    port->setUpdatesEnabled(true);
}

// The same made at once, as the view's timer makes it.
void make_sketched_picture(board &x)
{
    painted(x.doc.view, true);
    QVERIFY(x.doc.view->picture_cache.sketched_pending());
    // Calls directly what the other helper waits for, so the later idle steps take no waiting
    // time. The paint before it is still needed, since that is what leaves the sketched picture
    // pending.
    x.doc.view->picture_cache.prepare_sketched(x.doc.view);
    QVERIFY(!x.doc.view->picture_cache.sketched_pending());
}

}  // namespace

// Each test paints the view twice, through the kept picture and without it, and asks for the first
// difference between the images; an empty string means they are equal. Most also check which kind
// of paint was made, since a cache that painted everything each time would pass on pixels alone.
class tst_render_cache : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and before every row of a data-driven one. The
    // tests change global settings such as the highlight, the pad mode and the drag offset, so
    // each must start from the same state and font.
    void init()
    {
        init_canvas_globals();
        install_test_font();
    }
    void cleanup()
    {
        // Qt Test calls the cleanup after a failed check too, so these global lists do not carry
        // over into the next test.
        ratsnest_lines.clear();
        paste_objects.clear();
        init_canvas_globals();
    }

    void kept_picture_equals_full_paint_after_each_change();
    void switching_documents_paints_the_shown_one();
    void off_screen_edit_keeps_the_picture();
    void records_made_afresh_after_their_view_goes();
    void sheet_repaints_from_the_kept_picture();
    void objects_across_the_range_data();
    void objects_across_the_range();
};

void tst_render_cache::kept_picture_equals_full_paint_after_each_change()
{
    board b;
    myGraphicsView *v = b.doc.view;
    myGraphicsScene *s = b.doc.scene;
    // Both planes must really have a hatch. With empty ones the steps that refill, sketch or trim
    // them would compare pictures without any plane lines and pass for no reason.
    QVERIFY(b.plane->lines.size() > 8);
    QVERIFY(b.small_plane->lines.size() > 8);
    // The steps overwrite these two entries of the global layer table; they are kept here and put
    // back at the end.
    const QColor bottom_colour = layer_table[layer_copper_bottom].colour;
    const QColor top_colour = layer_table[layer_copper_top].colour;
    using k = render_cache;
    // The steps build on one another: each starts from the board, the undo stack and the kept
    // picture that the one before left. Moving, adding or removing a step can change the kind of
    // paint expected further down. After planes are set to hatched, for instance, the next command
    // needs a full paint unless an idle step made the sketched picture in between.
    const QVector<step> steps = {
        {"first paint", [](board &) {}, k::paint_full},
        {"nothing", [](board &) {}, k::paint_blit},
        // Left alone, the view makes its picture with the planes sketched.
        {"idle", wait_for_sketched_picture, k::paint_blit},
        // An edit shows the planes sketched: the picture made for that is
        // painted where the edit changed it.
        {"first edit", [](board &x) { x.doc.view->undo_stack.push(new change_wire_width(x.tracks.at(2), 4000)); },
         k::paint_partial},
        {"move a track end",
         [](board &x) { x.doc.view->undo_stack.push(new connection_move_node(9000, -4000, x.tracks.at(3)->node1)); },
         k::paint_partial},
        {"track width", [](board &x) { x.doc.view->undo_stack.push(new change_wire_width(x.tracks.at(10), 9000)); },
         k::paint_partial},
        {"undo", [](board &x) { x.doc.view->undo_stack.undo(); }, k::paint_partial},
        {"redo", [](board &x) { x.doc.view->undo_stack.redo(); }, k::paint_partial},
        {"select", [](board &x) { x.tracks.at(20)->set_selected(1); }, k::paint_partial},
        {"delete the selection", [](board &x) { x.doc.view->undo_stack.push(new delete_selection); }, k::paint_partial},
        {"undo the delete", [](board &x) { x.doc.view->undo_stack.undo(); }, k::paint_partial},
        {"deselect", [](board &x) { x.doc.view->deselect_all(); }, k::paint_partial},
        {"select a pad", [](board &x) { x.pads.at(4)->set_selected(1); }, k::paint_partial},
        {"deselect the pad", [](board &x) { x.doc.view->deselect_all(); }, k::paint_partial},
        {"pad size",
         [](board &x) {
             // The pad is changed directly, with no command on the undo stack. The kept picture
             // has to notice this as well as it notices an edit made by a command.
             x.pads.at(6)->width += 3000;
             x.pads.at(6)->update_geometry();
         },
         k::paint_partial},
        {"track to the other side",
         [](board &x) {
             // Track 31 has an odd index and so was made on the bottom copper; it goes to the top.
             // It is taken out of the scene while its layer changes and put in again afterwards.
             // The old place has to be repainted as well, since the drawing order of the layers
             // changes what covers what.
             object_data *t = x.tracks.at(31);
             x.doc.scene->remove_object(t);
             t->layer = t->layerto = t->layer == layer_copper_top ? layer_copper_bottom : layer_copper_top;
             x.doc.scene->insert_object(t);
         },
         k::paint_partial},
        {"text",
         [](board &x) {
             x.text->text = QStringLiteral("AAAA ?");
             x.text->update_geometry();
         },
         k::paint_partial},
        // Each kind of edit command changes the records of a few objects
        // and nodes.
        {"move a text", [](board &x) { x.doc.view->undo_stack.push(new move_obj(6000, -4000, x.text)); },
         k::paint_partial},
        {"rotate a pad",
         [](board &x) {
             // The pad is turned about its own node, so it stays in place. Pad 8 is 4800 wide and
             // 5700 high, and with unequal sides a turn can show in the pixels.
             object_data *pad = x.pads.at(8);
             x.doc.view->undo_stack.push(new rotate_obj(pad->node1->point.x(), pad->node1->point.y(), pad, 0));
         },
         k::paint_partial},
        {"mirror the ring", [](board &x) { x.doc.view->undo_stack.push(new mirror_obj(70000, 0, x.ring, 0)); },
         k::paint_partial},
        {"move an outline corner",
         [](board &x) { x.doc.view->undo_stack.push(new pol_move_node(5000, 3000, x.outline, 2)); }, any_kind},
        {"add a text",
         [](board &x) {
             // This text is not added to the document here: the command puts it in, and the next
             // step takes it out again by undoing that command.
             auto *t = new object_data(kind_text);
             t->layer = t->layerto = layer_silk_top;
             t->point1 = QPoint(-60000, 50000);
             t->textheight = 30;
             t->text = QStringLiteral("A?");
             t->update_geometry();
             x.doc.view->undo_stack.push(new add_object(t));
         },
         k::paint_partial},
        {"undo the added text", [](board &x) { x.doc.view->undo_stack.undo(); }, k::paint_partial},
        {"join two track ends",
         [](board &x) { x.doc.view->undo_stack.push(new join_node(x.tracks.at(46)->node2, x.tracks.at(47)->node1)); },
         any_kind},
        {"undo the join", [](board &x) { x.doc.view->undo_stack.undo(); }, any_kind},
        {"undo the outline corner", [](board &x) { x.doc.view->undo_stack.undo(); }, any_kind},
        {"undo the mirror, rotation and move",
         [](board &x) {
             // The added text, the join and the outline corner have been undone by the steps
             // before, so the top three commands on the stack are now the mirror, the rotation and
             // the move. A command pushed in between without its undo would make these three undo
             // the wrong ones.
             for (int i = 0; i < 3; ++i)
                 x.doc.view->undo_stack.undo();
         },
         k::paint_partial},
        {"net highlight",
         [](board &x) {
             // Net 2 has 32 tracks and 8 pads spread over the board, so the changed area may be
             // too large to be worth a partial paint; the step leaves the kind open.
             net_highlight_on = 1;
             x.doc.view->route_net = 2;
             highlight_current_net(x.doc.view);
         },
         any_kind},
        {"highlight off",
         [](board &) {
             net_highlight_on = 0;
             clear_highlight();
         },
         any_kind},
        {"highlight on, none lit", [](board &) { net_highlight_on = 1; }, k::paint_full},
        {"a net of two tracks lit",
         [](board &x) {
             // The two tracks come from nets 1 and 2 and get a net that nothing else on the board
             // has. Highlighting is already on from the step before, so only these two change
             // their look and a partial paint must do.
             for (object_data *t : {x.tracks.at(60), x.tracks.at(61)})
                 t->net = 40;
             x.doc.view->route_net = 40;
             highlight_current_net(x.doc.view);
         },
         k::paint_partial},
        {"highlight off again",
         [](board &) {
             // Here the kind is fixed: turning the highlight on with no net lit already needed a
             // full paint, so turning it off must need one as well.
             net_highlight_on = 0;
             clear_highlight();
         },
         k::paint_full},
        {"layer hidden", [](board &x) { x.doc.view->layer_flags[layer_copper_top].visible = 0; }, k::paint_full},
        {"layer shown", [](board &x) { x.doc.view->layer_flags[layer_copper_top].visible = 1; }, k::paint_full},
        {"layer colour", [](board &) { layer_table[layer_copper_bottom].colour = QColor(10, 200, 90); }, k::paint_full},
        {"background colour", [](board &) { colour_items[colour_pcb_background].colour = QColor(30, 0, 40); },
         k::paint_full},
        {"plane hatched", [](board &x) { x.doc.view->ground_plane_sketch = 0; }, k::paint_full},
        {"other pad mode", [](board &) { pcb_pad_via_filled = !pcb_pad_via_filled; }, k::paint_full},
        {"other pad mode: first edit",
         [](board &x) { x.doc.view->undo_stack.push(new change_wire_width(x.tracks.at(5), 6000)); }, k::paint_full},
        {"other pad mode: track width",
         [](board &x) { x.doc.view->undo_stack.push(new change_wire_width(x.tracks.at(12), 7000)); }, k::paint_partial},
        {"other pad mode: move a track end",
         [](board &x) { x.doc.view->undo_stack.push(new connection_move_node(-7000, 3000, x.tracks.at(40)->node2)); },
         k::paint_partial},
        {"other pad mode: pad size",
         [](board &x) {
             x.pads.at(9)->height += 2000;
             x.pads.at(9)->update_geometry();
         },
         k::paint_partial},
        {"other pad mode: select", [](board &x) { x.tracks.at(41)->set_selected(1); }, k::paint_partial},
        {"other pad mode: deselect", [](board &x) { x.doc.view->deselect_all(); }, k::paint_partial},
        {"pad mode back", [](board &) { pcb_pad_via_filled = !pcb_pad_via_filled; }, k::paint_full},
        {"plane refill",
         [](board &x) {
             // The new width has no effect on the hatch until the plane is filled again, so the
             // order of these two lines matters. The planes are then set to hatched, so that the
             // new lines are what is shown.
             x.plane->width = 4000;
             ground_plane_fill(x.plane, 1);
             x.doc.view->ground_plane_sketch = 0;
         },
         k::paint_full},
        {"idle after the refill", make_sketched_picture, k::paint_blit},
        {"small plane refilled",
         [](board &x) {
             // The planes are shown hatched at this point, so the new hatch is visible. Unlike the
             // refill of the large plane, this one must cost only a partial paint.
             x.small_plane->width = 3000;
             ground_plane_fill(x.small_plane, 1);
         },
         k::paint_partial},
        {"hatch lines alone", [](board &x) { x.small_plane->lines = x.small_plane->lines.mid(4); }, k::paint_partial},
        {"pen alone, rectangle as it was", [](board &x) { x.tracks.at(70)->penwidth += 2500; }, k::paint_partial},
        {"hatched: pad size",
         [](board &x) {
             // Because no command is pushed, the planes stay hatched, and the partial paint has to
             // restore the hatch around the pad, not the sketch.
             x.pads.at(11)->width += 2500;
             x.pads.at(11)->update_geometry();
         },
         k::paint_partial},
        // What was painted since the sketched picture was made is painted
        // in it again.
        {"plane sketched", [](board &x) { x.doc.view->ground_plane_sketch = 1; }, k::paint_partial},
        {"hatched again", [](board &x) { x.doc.view->ground_plane_sketch = 0; }, k::paint_full},
        {"idle, hatched", make_sketched_picture, k::paint_blit},
        // A zoom makes the sketched picture of the other scale useless.
        {"hatched: zoom in", [](board &x) { x.doc.view->scale(2, 2); }, k::paint_full},
        {"hatched, zoomed: edit",
         [](board &x) { x.doc.view->undo_stack.push(new change_wire_width(x.tracks.at(16), 5000)); }, k::paint_full},
        {"zoomed back", [](board &x) { x.doc.view->zoom_to_all(); }, k::paint_full},
        {"hatched once more", [](board &x) { x.doc.view->ground_plane_sketch = 0; }, k::paint_full},
        {"idle, hatched once more", make_sketched_picture, k::paint_blit},
        {"hatched: colour", [](board &) { layer_table[layer_copper_top].colour = QColor(220, 90, 10); }, k::paint_full},
        {"hatched, other colour: edit",
         [](board &x) { x.doc.view->undo_stack.push(new change_wire_width(x.tracks.at(18), 5000)); }, k::paint_full},
        {"zoom in", [](board &x) { x.doc.view->scale(6, 6); }, k::paint_full},
        {"zoomed: track width",
         [](board &x) { x.doc.view->undo_stack.push(new change_wire_width(x.tracks.at(14), 12000)); }, any_kind},
        {"pan", [](board &x) { x.doc.view->centerOn(QPointF(-30000, 20000)); }, k::paint_full},
        {"zoom all", [](board &x) { x.doc.view->zoom_to_all(); }, k::paint_full},
        {"resize", [](board &x) { x.doc.view->resize(380, 330); }, k::paint_full},
        {"paste",
         [](board &x) {
             // The objects go straight into the document, as new ones the kept picture has no
             // record of yet. The track is appended, so the indexes the other steps use stay
             // valid.
             object_data *w =
                 x.doc.add_wire(x.doc.add_node(-10000, -10000), x.doc.add_node(30000, 5000), 2500, layer_copper_top);
             x.tracks.append(w);
             x.add_text(layer_silk_top, QPoint(40000, 40000), QStringLiteral("A A"));
         },
         k::paint_partial},
        {"drag in progress",
         [](board &x) {
             // A drag is marked on the objects and on their nodes alike, and the one global offset
             // then applies to all that are marked. Both tracks have two nodes, so neither pointer
             // is tested here.
             for (object_data *t : {x.tracks.at(50), x.tracks.at(51)}) {
                 t->moving = 1;
                 t->node1->moving = t->node2->moving = 1;
             }
             drag_delta = QPoint(12000, 8000);
         },
         k::paint_full},
        {"drag moves on", [](board &) { drag_delta = QPoint(20000, -5000); }, k::paint_full},
        {"drag ends",
         [](board &x) {
             for (object_data *t : {x.tracks.at(50), x.tracks.at(51)}) {
                 t->moving = 0;
                 t->node1->moving = t->node2->moving = 0;
             }
             // The offset goes back to zero along with the marks. The tracks were never moved in
             // their own coordinates, so they must appear again where they were before the drag.
             drag_delta = QPoint();
         },
         k::paint_full},
        // Back at the start of a drag the objects are drawn where they lie
        // while still moving; what changes in them then is painted in part,
        // over where they were drawn, not where the drag had them.
        {"drag again",
         [](board &x) {
             // The track and the pad are made very large on purpose, 30000 across, so that the
             // later steps can shrink them. The full paint of this step takes in the new sizes and
             // the offset together.
             for (object_data *t : {x.tracks.at(52), x.tracks.at(53)}) {
                 t->moving = 1;
                 t->node1->moving = t->node2->moving = 1;
             }
             x.tracks.at(52)->penwidth = 30000;
             x.tracks.at(52)->update_geometry();
             object_data *pad = x.pads.at(13);
             pad->width = pad->height = 30000;
             pad->update_geometry();
             pad->moving = pad->node1->moving = 1;
             drag_delta = QPoint(15000, 9000);
         },
         k::paint_full},
        {"drag back to the start", [](board &) { drag_delta = QPoint(); }, k::paint_full},
        {"moving track narrowed",
         [](board &x) {
             // From 30000 down to 500 the track uncovers far more than it still covers. A repaint
             // of just its new extent would leave the old broad band in the picture.
             object_data *t = x.tracks.at(52);
             t->penwidth = 500;
             t->update_geometry();
         },
         k::paint_partial},
        {"moving track widened",
         [](board &x) { x.doc.view->undo_stack.push(new change_wire_width(x.tracks.at(53), 9000)); }, k::paint_partial},
        {"pad shrunk while moving",
         [](board &x) {
             object_data *pad = x.pads.at(13);
             pad->width = pad->height = 1200;
             pad->update_geometry();
         },
         k::paint_partial},
        {"dropped",
         [](board &x) {
             for (object_data *t : {x.tracks.at(52), x.tracks.at(53), x.pads.at(13)}) {
                 t->moving = 0;
                 t->node1->moving = 0;
                 // The list mixes tracks and a pad, and a pad hangs on one node only, so the
                 // second has to be tested here.
                 if (t->node2)
                     t->node2->moving = 0;
             }
         },
         k::paint_partial},
        {"stroke font", [](board &) { install_test_font(false); }, k::paint_full},
        {"nothing again", [](board &) {}, k::paint_blit},
    };
    for (const step &st : steps) {
        st.change(b);
        // The kept paint comes first and its kind is read before the reference paint, so the kind
        // surely belongs to the image being checked.
        const QImage kept = painted(v, true);
        const render_cache::paint_kind made = v->picture_cache.last_paint;
        const QImage full = painted(v, false);
        const QString difference = first_difference(kept, full);
        // The pixels are checked before the kind: a wrong picture is reported as such, with the
        // step's name and the place of the first difference.
        QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(st.name, difference)));
        if (st.kind != any_kind)
            QVERIFY2(made == st.kind, qPrintable(QStringLiteral("%1: paint kind %2").arg(st.name).arg(int(made))));
    }
    // The commands work on a document that is current; none of the steps may have switched to
    // another scene.
    QCOMPARE(current_scene, s);
    layer_table[layer_copper_bottom].colour = bottom_colour;
    layer_table[layer_copper_top].colour = top_colour;
}

void tst_render_cache::switching_documents_paints_the_shown_one()
{
    board b;
    test_document sheet(true);
    auto *wire = sheet.add_wire(sheet.add_node(-50000, 0), sheet.add_node(50000, 20000), 0, layer_wire);
    Q_UNUSED(wire);
    show_view(sheet.view, QSize(300, 200));
    // The board view paints the document that is current, whichever it is.
    for (int round = 0; round < 2; ++round) {
        // Both views are painted while each document is current, the view of the other document
        // included. The second round comes back to pictures made before the switch, so one kept
        // from the wrong document would show up there: eight comparisons in all.
        for (test_document *doc : {&b.doc, &sheet}) {
            set_current_document(doc->view, doc->scene);
            for (myGraphicsView *v : {b.doc.view, sheet.view}) {
                const QImage kept = painted(v, true);
                const QString difference = first_difference(kept, painted(v, false));
                QVERIFY2(difference.isEmpty(), qPrintable(difference));
            }
        }
    }
    // The sheet was declared last and is destroyed first; by then the board is the current
    // document again.
    set_current_document(b.doc.view, b.doc.scene);
}

void tst_render_cache::off_screen_edit_keeps_the_picture()
{
    board b;
    myGraphicsView *v = b.doc.view;
    // An edit shows the planes sketched. Setting that beforehand leaves the track's width as the
    // only change, for a switch from hatched to sketched would itself need painting and hide what
    // is tested.
    v->ground_plane_sketch = 1;
    v->scale(8, 8);
    v->centerOn(QPointF(150000, 100000));
    painted(v, true);
    // The track lies far from the shown corner.
    object_data *far = nullptr;
    // The shown area is grown by 20000 on each side to leave room for the pen. The widest track is
    // 9500 and gains 3000, so half of its width is at most 6250, well within that margin.
    const QRectF shown = v->mapToScene(v->viewport()->rect()).boundingRect().adjusted(-20000, -20000, 20000, 20000);
    for (object_data *t : qAsConst(b.tracks)) {
        if (!far && !shown.intersects(QRectF(t->rect.normalized())))
            far = t;
    }
    // Without a track off the screen the test would have no subject, so this fails plainly instead
    // of using a null pointer.
    QVERIFY(far);
    v->undo_stack.push(new change_wire_width(far, far->penwidth + 3000));
    const QImage kept = painted(v, true);
    // A blit, not merely a partial paint: the edit must be recognised as lying outside the view,
    // with nothing painted again.
    QCOMPARE(int(v->picture_cache.last_paint), int(render_cache::paint_blit));
    QVERIFY(first_difference(kept, painted(v, false)).isEmpty());
}

// The records are kept for the next view when the one that held them goes:
// a board of the same objects in other places, and one of fewer, each
// painted whole and then in part after an edit, equal to a fresh paint.
void tst_render_cache::records_made_afresh_after_their_view_goes()
{
    for (const bool fewer : {false, true}) {
        // Held by pointer so that it can be destroyed in the middle of the test, before the second
        // board exists. Its records are then free for the next view to take over.
        auto first = std::make_unique<board>();
        painted(first->doc.view, true);
        QCOMPARE(int(first->doc.view->picture_cache.last_paint), int(render_cache::paint_full));
        first.reset();
        board next;
        myGraphicsView *v = next.doc.view;
        // Every one of the 160 tracks is moved, so a record left over from the first board would
        // hold a wrong place for each of them.
        for (object_data *t : qAsConst(next.tracks))
            v->undo_stack.push(new move_obj(7000, -5000, t));
        if (fewer) {
            // With the first 30 tracks gone there are fewer objects than records from the first
            // board, and the surplus must not be painted. Track 100, edited below, is not among
            // them.
            for (object_data *t : next.tracks.mid(0, 30))
                t->set_selected(1);
            v->undo_stack.push(new delete_selection);
        }
        v->ground_plane_sketch = 1;
        for (const char *stage : {"first paint", "edit"}) {
            const QImage kept = painted(v, true);
            const render_cache::paint_kind made = v->picture_cache.last_paint;
            // The records made for the first paint serve the edit's.
            if (!qstrcmp(stage, "edit"))
                QVERIFY(made != render_cache::paint_full);
            const QString difference = first_difference(kept, painted(v, false));
            QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(stage), difference)));
            // The edit stands at the end of the loop, so the one made in the first pass is what
            // the second pass, named edit, paints: track 100 goes from 3500 to 15000. The one
            // pushed in the last pass is not painted any more.
            v->undo_stack.push(new change_wire_width(next.tracks.at(100), 15000));
        }
    }
}

// A project sheet: left alone its picture is kept, an edit paints its part,
// and a change of any title block field (title, page number, date) paints
// the block again with the new text.
void tst_render_cache::sheet_repaints_from_the_kept_picture()
{
    // Has no part in the pictures; it only serves to put a second page in front of the tested
    // sheet.
    test_document other_sheet(true);
    test_document sheet(true);
    myGraphicsView *v = sheet.view;
    // The page number comes from the place in this list, so the sheet starts as the only page.
    sheet_views = {v};
    QVERIFY(v->title_title && v->title_page && v->title_date);
    v->title_title->text = QStringLiteral("A A");
    v->title_doc_num->text = QStringLiteral("AA");
    v->title_date->text = QStringLiteral("A?");
    object_data *wire = sheet.add_wire(sheet.add_node(-300000, -100000), sheet.add_node(200000, 150000), 0, layer_wire);
    wire->update_geometry();
    auto *label = new object_data(kind_text);
    label->layer = label->layerto = layer_normal;
    label->point1 = QPoint(-200000, 200000);
    label->textheight = 60;
    label->text = QStringLiteral("A?A");
    label->update_geometry();
    sheet.add(label);
    show_view(v, QSize(400, 300));
    zoom_page(v);
    using k = render_cache;
    // Like the step of the board test, but the changes reach the sheet through their captures, and
    // the kind of paint is checked for every one.
    struct sheet_step {
        const char *name;
        std::function<void()> change;
        render_cache::paint_kind kind;
    };
    // Each change of the title block is followed by a step that changes nothing and must be a
    // blit. So the new text has to be taken into the kept picture once and must not count as a
    // change again at the next paint.
    const QVector<sheet_step> steps = {
        {"first paint", [] {}, k::paint_full},
        {"nothing", [] {}, k::paint_blit},
        {"nothing again", [] {}, k::paint_blit},
        {"wire width", [&] { v->undo_stack.push(new change_wire_width(wire, 3000)); }, k::paint_partial},
        {"text moved", [&] { v->undo_stack.push(new move_obj(20000, -10000, label)); }, k::paint_partial},
        {"after the edits", [] {}, k::paint_blit},
        {"title", [&] { v->title_title->text = QStringLiteral("AAAA A"); }, k::paint_full},
        {"title kept", [] {}, k::paint_blit},
        {"page number",
         [&] {
             // With another sheet in front this one becomes the second of two, although nothing in
             // the sheet itself was touched. The check after the loop looks for the matching text.
             sheet_views = {other_sheet.view, v};
         },
         k::paint_full},
        {"page number kept", [] {}, k::paint_blit},
        {"date", [&] { v->title_date->text = QStringLiteral("AA?A"); }, k::paint_full},
        {"date kept", [] {}, k::paint_blit},
        {"date cleared: today's", [&] { v->title_date->text.clear(); }, k::paint_full},
        {"today's kept", [] {}, k::paint_blit},
        {"wire deselected", [&] { v->deselect_all(); }, k::paint_partial},
    };
    // The wire has to cross the shown area. Otherwise its edits would need no painting, and the
    // partial paints expected below could not come about.
    QVERIFY(QRectF(v->mapToScene(v->viewport()->rect()).boundingRect()).intersects(QRectF(wire->rect.normalized())));
    for (const sheet_step &st : steps) {
        st.change();
        const QImage kept = painted(v, true);
        const render_cache::paint_kind made = v->picture_cache.last_paint;
        const QImage full = painted(v, false);
        const QString difference = first_difference(kept, full);
        QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(st.name, difference)));
        QVERIFY2(made == st.kind, qPrintable(QStringLiteral("%1: paint kind %2").arg(st.name).arg(int(made))));
    }
    QCOMPARE(v->title_page->text, QStringLiteral("Page 2/2"));
    // Shown as today's, the cleared date stays empty.
    QVERIFY(v->title_date->text.isEmpty());
    // The list is global and holds pointers to the views of the two local sheets, which are
    // destroyed when the function ends.
    sheet_views.clear();
}

void tst_render_cache::objects_across_the_range_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QPoint>("a");
    QTest::addColumn<QPoint>("b");
    // The largest coordinate the rows use. The points a and b are the two ends of a track or
    // opposite corners of a shape, and the last two rows put a track only 5000 long at either end
    // of the range.
    const int far = int(stored_coordinate_limit);
    QTest::newRow("track end to end") << int(kind_wire) << QPoint(-far, -far) << QPoint(far, far);
    QTest::newRow("track across, near the middle") << int(kind_wire) << QPoint(-far, 1000) << QPoint(far, -3000);
    QTest::newRow("polygon end to end") << int(kind_polygon) << QPoint(-far, -far) << QPoint(far, far);
    QTest::newRow("polyline end to end") << int(kind_polyline) << QPoint(-far, far) << QPoint(far, -far);
    QTest::newRow("rectangle end to end") << int(kind_rectangle) << QPoint(-far, -far) << QPoint(far, far);
    QTest::newRow("track at the low end") << int(kind_wire) << QPoint(-far, -far) << QPoint(-far + 5000, -far);
    QTest::newRow("track at the high end") << int(kind_wire) << QPoint(far - 5000, far) << QPoint(far, far);
}

// An object spanning the coordinate range, or lying at one of its ends,
// painted as the view paints it: through the kept picture, whole and after
// an edit, the same pixels as without it.
void tst_render_cache::objects_across_the_range()
{
    QFETCH(int, kind);
    QFETCH(QPoint, a);
    QFETCH(QPoint, b);
    // The board has fitted its view before the object is added, so the scale stays that of the
    // board. A long object reaches far beyond the viewport on both sides, which is where device
    // coordinates become very large.
    board x;
    myGraphicsView *v = x.doc.view;
    object_data *o = nullptr;
    if (kind == kind_wire) {
        o = x.doc.add_wire(x.doc.add_node(a.x(), a.y()), x.doc.add_node(b.x(), b.y()), 3000, layer_copper_top);
    } else {
        o = new object_data(quint8(kind));
        o->layer = o->layerto = layer_silk_top;
        o->penwidth = 2000;
        if (kind == kind_rectangle) {
            // A size reaches as far as a coordinate: from one end to the middle.
            o->point1 = a;
            // The subtraction is done in 64 bits because the full span is twice the limit L. From
            // -L to L it gives 2L, which is cut to L, so the rectangle runs from -L to 0.
            o->width = int(std::min<qint64>(qint64(b.x()) - a.x(), stored_coordinate_limit));
            o->height = int(std::min<qint64>(qint64(b.y()) - a.y(), stored_coordinate_limit));
        } else {
            // The four corners go round the rectangle spanned by a and b: a, then b's x with a's
            // y, then b, then a's x with b's y. A polyline gets the same points.
            o->points = {a, QPoint(b.x(), a.y()), b, QPoint(a.x(), b.y())};
        }
        o->update_geometry();
        x.doc.add(o);
    }
    // The stages cover a paint with the new object, one after its look has changed and one with no
    // change. Only the last has a fixed kind, a blit: an object at the limits must not look
    // changed at every paint.
    for (const char *stage : {"first paint", "selected", "nothing"}) {
        if (!qstrcmp(stage, "selected"))
            o->set_selected(1);
        const QImage kept = painted(v, true);
        const render_cache::paint_kind made = v->picture_cache.last_paint;
        const QString difference = first_difference(kept, painted(v, false));
        QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(stage), difference)));
        if (!qstrcmp(stage, "nothing"))
            QCOMPARE(int(made), int(render_cache::paint_blit));
    }
}

// The tests show widgets and wait on timers, so they need the application object that this macro
// creates.
QTEST_MAIN(tst_render_cache)
#include "tst_render_cache.moc"
