// The scene's object list and its rendering, on screen and for paper, and
// the view's background and foreground, painted for real.

#include <QPainter>
#include <QPicture>
#include <QtTest>
#include <cmath>

#include "canvas/tools/paste_buffer.h"
#include "canvas/tools/snapping.h"
#include "canvas/view/canvas_state.h"
#include "canvas/view/current_document.h"
#include "canvas/view/zoom_and_pan.h"
#include "canvas_fixture.h"
#include "design/board/ratsnest.h"
#include "design/program/program_state.h"
#include "design/program/working_settings.h"
#include "design/records/design_state.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/static_tables.h"

static const QColor black(0, 0, 0);
static const QColor white(255, 255, 255);
static const QColor red(255, 0, 0);
static const QColor green(0, 255, 0);
static const QColor blue(0, 0, 255);
static const QColor yellow(255, 255, 0);

// Renders the current document into an image of the board background (or
// white), scene (0, 0) at the image's centre.
static QImage rendered(test_document &doc, double scale, bool print = false, int size = 200, const QColor &fill = black)
{
    const QTransform m(scale, 0, 0, scale, size / 2, size / 2);
    return paint_image(size, size, fill, [&](QPainter &p) {
        p.setWorldTransform(m);
        if (print)
            doc.scene->render_print(&p, m);
        else
            doc.scene->render(&p, m);
    });
}

// The bytes of the painter commands the scene's paint records: a count of
// the work handed to the engine.
static uint recorded_size(test_document &doc, const QTransform &matrix)
{
    QPicture picture;
    picture.setBoundingRect(QRect(0, 0, 200, 200));
    QPainter p(&picture);
    doc.scene->render(&p, matrix);
    p.end();
    return picture.size();
}

static object_data *filled_rect(test_document &doc, quint8 layer, QRect r)
{
    auto *o = new object_data(kind_rectangle);
    o->layer = o->layerto = layer;
    o->point1 = r.topLeft();
    o->width = r.width();
    o->height = r.height();
    o->fillpolygon = 1;
    o->update_geometry();
    return doc.add(o);
}

// A text drawn to the right of at, of the height in the stroke font's units.
static object_data *text_at(test_document &doc, quint8 layer, QPoint at, qint8 height, const QString &text)
{
    auto *t = new object_data(kind_text);
    t->layer = t->layerto = layer;
    t->point1 = at;
    t->textheight = height;
    t->textposition = pos_right;
    t->text = text;
    t->update_geometry();
    return doc.add(t);
}

// The bent polyline of the copies tests, 1500 wide.
static object_data *bent_line(test_document &doc, quint8 layer)
{
    auto *line = new object_data(kind_polyline);
    line->layer = line->layerto = layer;
    line->penwidth = 1500;
    line->points = {QPoint(-20000, 0), QPoint(0, 6000), QPoint(9000, -7000)};
    line->update_geometry();
    return doc.add(line);
}

class tst_scene_render : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        init_canvas_globals();
        install_test_font();
        set_selection_colours(colour_items[colour_pcb_selection].colour);
    }
    void cleanup()
    {
        ratsnest_lines.clear();
        paste_objects.clear();
        sheet_views.clear();
    }

    void insertion_keeps_layer_order();
    void later_layers_cover_earlier();
    void hidden_layers_and_selection();
    void outline_mode_mixes_copper();
    void solid_mode_pads_and_holes();
    void printing();
    void junctions();
    void page_frame_and_title_block();
    void empty_date_shows_today_and_stays_empty();
    void skipped_pads_change_no_pixel();
    void pads_piled_at_one_place_paint_once_data();
    void pads_piled_at_one_place_paint_once();
    void copies_at_one_place_paint_once();
    void lit_copies_at_one_place_paint_once();
    void texts_at_one_place_draw_each_stroke_once();
    void hatch_lines_over_one_another_drawn_once();
    void polygons_hidden_by_others_left_out();
    void polygons_hidden_by_others_change_no_pixel();
    void paste_buffer_follows_placing();
    void background_grid_and_origin_data();
    void background_grid_and_origin();
    void foreground_ratsnest_handles_and_previews();
};

void tst_scene_render::insertion_keeps_layer_order()
{
    test_document doc(false);
    auto make = [&](quint8 layer) {
        auto *o = new object_data(kind_polyline);
        o->layer = o->layerto = layer;
        return o;
    };
    object_data *a = make(7), *b = make(3), *c = make(7), *d = make(12);
    for (object_data *o : {a, b, c, d})
        doc.scene->insert_object(o);
    QCOMPARE(doc.scene->object_list, (QList<object_data *>{d, a, c, b}));
    object_data *pad = new object_data(kind_pad);
    pad->layer = 7;
    pad->layerto = 8;
    doc.scene->insert_object(pad);
    QCOMPARE(doc.scene->build_layer_index(), 5);
    QCOMPARE(doc.scene->layer_first[7], 1);
    QCOMPARE(doc.scene->layer_last[7], 2);  // the pad is left out
    QCOMPARE(doc.scene->layer_first[12], 0);
    QCOMPARE(doc.scene->layer_first[5], -1);
    QCOMPARE(doc.scene->layer_last[5], -2);
    doc.scene->object_list.append(a);
    doc.scene->remove_object(a);
    QCOMPARE(doc.scene->object_list, (QList<object_data *>{d, c, pad, b}));
    delete a;
}

void tst_scene_render::later_layers_cover_earlier()
{
    test_document doc(false);
    pcb_pad_via_filled = 1;
    layer_table[layer_silk_top].colour = yellow;
    layer_table[layer_board].colour = blue;
    layer_table[layer_help].colour = red;
    filled_rect(doc, layer_board, QRect(-5000, -5000, 10000, 10000));
    filled_rect(doc, layer_silk_top, QRect(0, 0, 8000, 8000));
    filled_rect(doc, layer_help, QRect(-8000, -8000, 4000, 4000));
    const QImage image = rendered(doc, 0.01);
    QVERIFY(is_colour(image, 120, 120, blue));  // Board ends on top
    QVERIFY(is_colour(image, 160, 160, yellow));
    QVERIFY(is_colour(image, 22, 22, red));
    QVERIFY(is_colour(image, 52, 52, blue));
    // On a sheet Normal ends on top of Wire.
    test_document sheet(true, file_symbol);
    layer_table[layer_normal].colour = green;
    layer_table[layer_wire].colour = blue;
    filled_rect(sheet, layer_normal, QRect(0, 0, 5000, 5000));
    filled_rect(sheet, layer_wire, QRect(-5000, -5000, 10000, 10000));
    const QImage s = rendered(sheet, 0.01);
    QVERIFY(is_colour(s, 120, 120, green));
    QVERIFY(is_colour(s, 80, 80, blue));
}

void tst_scene_render::hidden_layers_and_selection()
{
    test_document doc(false);
    pcb_pad_via_filled = 1;
    layer_table[layer_silk_top].colour = yellow;
    set_selection_colours(white);
    object_data *a = filled_rect(doc, layer_silk_top, QRect(-8000, -8000, 4000, 4000));
    object_data *b = filled_rect(doc, layer_silk_top, QRect(4000, 4000, 4000, 4000));
    doc.view->layer_flags[layer_silk_top].visible = 0;
    b->set_selected(1);
    const QImage image = rendered(doc, 0.01);
    QVERIFY(is_colour(image, 40, 40, black));    // hidden
    QVERIFY(is_colour(image, 160, 160, white));  // selected: shown in the selection colour
    Q_UNUSED(a);
    // A highlighted track on a board while the net is highlighted: lightened.
    doc.view->layer_flags[layer_silk_top].visible = 1;
    layer_table[layer_silk_top].colour = QColor(100, 0, 0);
    a->highlight = 1;
    net_highlight_on = 1;
    const QImage lit = rendered(doc, 0.01);
    QCOMPARE(lit.pixelColor(40, 40), QColor(100, 0, 0).lighter(150));
}

void tst_scene_render::outline_mode_mixes_copper()
{
    test_document doc(false);
    pcb_pad_via_filled = 0;
    layer_table[layer_copper_top].colour = green;
    layer_table[layer_copper_bottom].colour = red;
    filled_rect(doc, layer_copper_top, QRect(-6000, -6000, 8000, 8000));
    filled_rect(doc, layer_copper_bottom, QRect(-2000, -2000, 8000, 8000));
    node_data *n = doc.add_node(-7000, 7000);
    doc.add_pad(n, 2000, 2000, 800, 7, 8, pad_rectangle);
    n->owner->update_geometry();
    colour_items[colour_pad_through].colour = blue;
    const QImage image = rendered(doc, 0.01);
    QVERIFY(is_colour(image, 100, 100, yellow));  // both layers
    QVERIFY(is_colour(image, 60, 60, green));
    QVERIFY(is_colour(image, 140, 140, red));
    // The pad is an outline in its colour, with no drill hole.
    QVERIFY(is_colour(image, 20, 170, blue));
    QVERIFY(is_colour(image, 30, 170, black));
}

void tst_scene_render::solid_mode_pads_and_holes()
{
    test_document doc(false);
    pcb_pad_via_filled = 1;
    layer_table[layer_copper_top].colour = green;
    layer_table[layer_copper_bottom].colour = red;
    colour_items[colour_pcb_background].colour = QColor(10, 20, 30);
    node_data *n = doc.add_node(0, 0);
    doc.add_pad(n, 6000, 6000, 2000, 7, 8, pad_round);
    node_data *m = doc.add_node(-6000, 0);
    doc.add_pad(m, 2000, 2000, 0, 8, 8, pad_rectangle);
    const QImage image = rendered(doc, 0.01);
    QVERIFY(is_colour(image, 125, 100, green));               // top copper over bottom
    QVERIFY(is_colour(image, 100, 100, QColor(10, 20, 30)));  // the drill hole
    QVERIFY(is_colour(image, 40, 100, red));
    // A selected pad is painted in the selection colour.
    set_selection_colours(white);
    n->owner->update_geometry();
    n->owner->set_selected(1);
    const QImage selected = rendered(doc, 0.01);
    QVERIFY(is_colour(selected, 125, 100, white));
}

void tst_scene_render::printing()
{
    test_document doc(false);
    pcb_pad_via_filled = 0;
    layer_table[layer_copper_top].colour = green;
    layer_table[layer_silk_top].colour = yellow;
    node_data *n = doc.add_node(0, 0);
    doc.add_pad(n, 6000, 6000, 2000, 7, 8, pad_round);
    object_data *silk = filled_rect(doc, layer_silk_top, QRect(-8000, -8000, 4000, 4000));
    silk->set_selected(1);
    doc.view->layer_flags[layer_silk_top].printable = 1;
    const QImage paper = rendered(doc, 0.01, true);
    QVERIFY(is_colour(paper, 125, 100, green));  // solid whatever the setting
    QVERIFY(is_colour(paper, 100, 100, white));  // drill holes white
    QVERIFY(is_colour(paper, 40, 40, yellow));   // selected objects in their layer colour
    QCOMPARE(int(pcb_pad_via_filled), 0);
    QCOMPARE(colour_items[colour_pcb_background].colour, QColor(0, 0, 0));
    doc.view->layer_flags[layer_silk_top].printable = 0;
    QVERIFY(is_colour(rendered(doc, 0.01, true), 40, 40, black));
}

void tst_scene_render::junctions()
{
    test_document doc(true, file_symbol);
    layer_table[layer_normal].colour = black;
    layer_table[layer_wire].colour = blue;
    node_data *centre = doc.add_node(0, 0);
    for (QPoint p : {QPoint(-10000, 0), QPoint(10000, 0), QPoint(0, 10000)})
        doc.add_wire(centre, doc.add_node(p.x(), p.y()), 0, layer_wire);
    node_data *two = doc.add_node(0, -8000);
    doc.add_wire(two, doc.add_node(-8000, -8000), 0, layer_wire);
    doc.add_wire(two, doc.add_node(8000, -8000), 0, layer_wire);
    const QImage image = rendered(doc, 0.01, false, 300, white);
    // A dot of 4000 units at the three-wire junction, in the Normal colour.
    QVERIFY(is_colour(image, 150 + 15, 150 + 15, white));
    QVERIFY(is_colour(image, 150 + 12, 150 + 12, black));
    // Nothing at the two-wire corner: only the wire.
    QVERIFY(is_colour(image, 152, 150 - 82, white));
    // Open ends show a cross of 1000 units.
    QVERIFY(is_colour(image, 150 - 100 + 4, 150 + 4, black));
    QVERIFY(is_colour(image, 150 - 100 - 4, 150 - 4, black));
}

void tst_scene_render::page_frame_and_title_block()
{
    test_document doc(true, file_project);
    sheet_views.append(doc.view);
    layer_table[layer_frame].colour = black;
    sch_pen_width_frame = 1000;
    // A 40000 x 30000-unit page... use the A4 page at a small scale.
    const double s = 0.0002;
    const int size = 300;
    const QImage image = rendered(doc, s, false, size, white);
    auto px = [&](double v) { return size / 2 + qRound(v * s); };
    const int inset_x = px(39370 - 1169289 / 2);
    const int inset_y = px(39370 - 826770 / 2);
    QVERIFY(is_colour(image, inset_x, size / 2, black));
    QVERIFY(is_colour(image, inset_x - 2, size / 2, white));
    QVERIFY(is_colour(image, size / 2, inset_y, black));
    QCOMPARE(doc.view->title_page->text, QStringLiteral("Page 1/1"));
    QVERIFY(doc.view->title_date->text.isEmpty());
    // All four optional texts empty: one row (date and page), so the block is one row high.
    for (object_data *t :
         {doc.view->title_organization, doc.view->title_title, doc.view->title_doc_num, doc.view->title_rev})
        t->text.clear();
    const QImage one_row = rendered(doc, s, false, size, white);
    const int yb = 826770 / 2 - 39370;
    const int row = 24000;
    const int xr = px(1169289 / 2 - 39370);
    QVERIFY(is_colour(one_row, xr - 3, px(yb - row), black));
    QVERIFY(is_colour(one_row, xr - 3, px(yb - 2 * row), white));
    // With every text the block has four rows.
    doc.view->title_organization->text = QStringLiteral("A");
    doc.view->title_title->text = QStringLiteral("A");
    doc.view->title_doc_num->text = QStringLiteral("A");
    const QImage four = rendered(doc, s, false, size, white);
    QVERIFY(is_colour(four, xr - 3, px(yb - 4 * row), black));
    QVERIFY(is_colour(four, xr - 3, px(yb - 5 * row), white));
    // No frame on a symbol sheet.
    file_type = file_symbol;
    QVERIFY(is_colour(rendered(doc, s, false, size, white), inset_x, size / 2, white));
}

// The title block shows an empty date as the day of the paint, on screen
// and on paper, and the sheet keeps its empty date.
void tst_scene_render::empty_date_shows_today_and_stays_empty()
{
    test_document doc(true, file_project);
    sheet_views.append(doc.view);
    layer_table[layer_frame].colour = black;
    layer_table[layer_normal].colour = black;
    // The lower right corner of the A4 page, where the title block stands.
    const double s = 0.002;
    const QPointF corner(1169289 / 2 - 39370 - 200000, 826770 / 2 - 39370 - 60000);
    const QTransform m(s, 0, 0, s, -corner.x() * s, -corner.y() * s);
    const auto block = [&](bool print) {
        return paint_image(400, 120, white, [&](QPainter &p) {
            p.setWorldTransform(m);
            if (print)
                doc.scene->render_print(&p, m);
            else
                doc.scene->render(&p, m);
        });
    };
    object_data *date = doc.view->title_date;
    for (const bool print : {false, true}) {
        date->text.clear();
        const QImage empty = block(print);
        QVERIFY(date->text.isEmpty());
        date->text = QLocale::system().toString(QDate::currentDate(), QStringLiteral("d MMMM yyyy"));
        QCOMPARE(block(print), empty);
        date->text = QStringLiteral("1 May 2000");
        QVERIFY(block(print) != empty);
    }
}

void tst_scene_render::skipped_pads_change_no_pixel()
{
    test_document doc(false);
    layer_table[layer_copper_top].colour = green;
    for (int i = -30; i <= 30; ++i) {
        node_data *n = doc.add_node(i * 1700, (i % 7) * 1900);
        doc.add_pad(n, 3000, 1500, 900, 7, 8, quint8(qAbs(i) % 3));
        n->owner->update_geometry();
        node_data *j = doc.add_node(i * 1300, 8000 + i * 37);
        doc.add_wire(n, j, 500, layer_copper_top)->update_geometry();
    }
    for (quint8 solid : {quint8(0), quint8(1)}) {
        pcb_pad_via_filled = solid;
        // The small image must equal the middle of a larger one.
        const QImage small = rendered(doc, 0.01, false, 120);
        const QImage large = rendered(doc, 0.01, false, 400);
        QCOMPARE(small, large.copy(140, 140, 120, 120));
    }
}

void tst_scene_render::pads_piled_at_one_place_paint_once_data()
{
    QTest::addColumn<int>("solid");
    QTest::addColumn<int>("via_alpha");
    QTest::addColumn<bool>("once");  // the picture of many piles that of one
    QTest::newRow("outlines") << 0 << 255 << true;
    QTest::newRow("filled") << 1 << 255 << true;
    // A translucent via darkens what is under it each time.
    QTest::newRow("outlines, translucent vias") << 0 << 120 << false;
}

// Piles of pads and vias at one place, of several shapes and colours in
// turn, some lit: the recorded paint of many piles is that of one, and the
// pixels are those of painting every pad, at two zooms.
void tst_scene_render::pads_piled_at_one_place_paint_once()
{
    QFETCH(int, solid);
    QFETCH(int, via_alpha);
    QFETCH(bool, once);
    test_document doc(false);
    pcb_pad_via_filled = quint8(solid);
    layer_table[layer_copper_top].colour = green;
    layer_table[layer_copper_bottom].colour = blue;
    colour_items[colour_pad_through].colour = yellow;
    colour_items[colour_pad_top].colour = red;
    colour_items[colour_via].colour = QColor(255, 255, 255, via_alpha);
    auto add_pile = [&](int copies) {
        for (int i = 0; i < copies; ++i) {
            doc.add_pad(doc.add_node(0, 0), 6000, 3000, 1200, layer_copper_top, layer_copper_bottom, pad_rectangle)
                ->update_geometry();
            doc.add_pad(doc.add_node(0, 0), 4000, 4000, 800, layer_copper_top, layer_copper_bottom, pad_round, kind_via)
                ->update_geometry();
            doc.add_pad(doc.add_node(1000, 500), 5000, 2000, 0, layer_copper_top, layer_copper_top, pad_round)
                ->update_geometry();
            object_data *lit =
                doc.add_pad(doc.add_node(0, 0), 6000, 3000, 1200, layer_copper_top, layer_copper_bottom, pad_rectangle);
            lit->highlight = 1;
            lit->update_geometry();
        }
    };
    net_highlight_on = 1;
    const QTransform m(0.004, 0, 0, 0.004, 100, 100);
    add_pile(1);
    const uint one = recorded_size(doc, m);
    add_pile(200);
    if (once)
        QCOMPARE(recorded_size(doc, m), one);
    else
        QVERIFY(recorded_size(doc, m) > one);
    for (const double scale : {0.004, 0.03}) {
        doc.scene->paint_literal = true;
        const QImage literal = rendered(doc, scale);
        doc.scene->paint_literal = false;
        QCOMPARE(rendered(doc, scale), literal);
        int inked = 0;
        for (int x = 0; x < literal.width(); ++x)
            inked += literal.height() - count_in_column(literal, x, black);
        QVERIFY(inked > 40);
    }
    net_highlight_on = 0;
}

void tst_scene_render::paste_buffer_follows_placing()
{
    test_document doc(false);
    set_selection_colours(white);
    object_data floating(kind_rectangle);
    floating.point1 = QPoint(-3000, -3000);
    floating.width = floating.height = 6000;
    floating.fillpolygon = 1;
    paste_objects.append(&floating);
    QVERIFY(is_colour(rendered(doc, 0.01), 100, 100, black));
    doc.view->tool = tool_add;
    placement_pending = true;
    QVERIFY(is_colour(rendered(doc, 0.01), 100, 100, white));
}

void tst_scene_render::background_grid_and_origin_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("schematic");
    QTest::addColumn<int>("tool");
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("dots");
    QTest::addColumn<bool>("cross");
    // A 50-thou board grid is 5000 units: dots need more than 10 pixels.
    QTest::newRow("board, dots 10.5 px apart") << int(file_project) << false << 0 << 0.0021 << true << false;
    QTest::newRow("board, dots 9.5 px apart") << int(file_project) << false << 0 << 0.0019 << false << false;
    QTest::newRow("board, set origin") << int(file_project) << false << 14 << 0.0019 << false << true;
    QTest::newRow("footprint") << int(file_footprint) << false << 0 << 0.0021 << true << true;
    QTest::newRow("symbol, 10000 grid") << int(file_symbol) << true << 0 << 0.0011 << true << true;
    QTest::newRow("symbol, too dense") << int(file_symbol) << true << 0 << 0.001 << false << true;
    QTest::newRow("project sheet") << int(file_project) << true << 0 << 0.01 << false << false;
}

void tst_scene_render::background_grid_and_origin()
{
    QFETCH(int, type);
    QFETCH(bool, schematic);
    QFETCH(int, tool);
    QFETCH(double, scale);
    QFETCH(bool, dots);
    QFETCH(bool, cross);
    test_document doc(schematic, quint8(type));
    myGraphicsView *v = doc.view;
    v->setFrameShape(QFrame::NoFrame);
    v->resize(300, 200);
    v->show();
    v->setTransform(QTransform::fromScale(scale, scale));
    v->tool = quint8(tool);
    v->origin = QPoint(33333, 0);
    const QImage image = v->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor grid = colour_items[schematic ? colour_sch_grid : colour_pcb_grid].colour;
    const QPoint o = v->mapFromScene(QPointF(33333, 0));
    // Grid dots away from the cross-hair; the cross-hair's vertical line.
    int dot_pixels = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (std::abs(x - o.x()) > 2 && std::abs(y - o.y()) > 2 && is_colour(image, x, y, grid))
                ++dot_pixels;
        }
    }
    QCOMPARE(dot_pixels > 0, dots);
    int line = 0;
    for (int x = o.x() - 1; x <= o.x() + 1; ++x)
        line = std::max(line, count_in_column(image, x, grid));
    QCOMPARE(line > image.height() / 3, cross);
    // The background: page colour on a symbol sheet, board background on a board.
    const QColor background = colour_items[schematic ? colour_sch_page : colour_pcb_background].colour;
    QVERIFY(is_colour(image, 1, 1, background));
}

void tst_scene_render::foreground_ratsnest_handles_and_previews()
{
    test_document doc(false, file_project);
    myGraphicsView *v = doc.view;
    v->setFrameShape(QFrame::NoFrame);
    v->resize(300, 200);
    v->show();
    v->setTransform(QTransform::fromScale(0.01, 0.01));
    v->centerOn(0, 0);
    colour_items[colour_ratsnest].colour = yellow;
    node_data *a = doc.add_node(-5000, -5000);
    node_data *b = doc.add_node(5000, -5000);
    // Lines as they stand are drawn; a stale ratsnest is rebuilt first.
    v->ratsnest_stale = 0;
    ratsnest_lines.append(ratsnest_line{1, a, b});
    auto grab = [v] { return v->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    QImage image = grab();
    const QPoint mid = v->mapFromScene(QPointF(0, -5000));
    QVERIFY(is_colour(image, mid.x(), mid.y(), yellow));
    // The line follows a moving node.
    a->moving = b->moving = 1;
    drag_delta = QPoint(0, 3000);
    image = grab();
    QVERIFY(is_colour(image, mid.x(), mid.y() + 30, yellow));
    a->moving = b->moving = 0;
    drag_delta = QPoint();
    // The board has no pads: the rebuild leaves no line, and the flag down.
    v->ratsnest_stale = 1;
    image = grab();
    QCOMPARE(int(v->ratsnest_stale), 0);
    QVERIFY(ratsnest_lines.isEmpty());
    QVERIFY(!is_colour(image, mid.x(), mid.y(), yellow));

    // Selection handles just outside the selection's box.
    object_data *r = filled_rect(doc, layer_silk_top, QRect(-2000, -1000, 4000, 2000));
    r->set_selected(1);
    v->selection_rect_stale = 1;
    image = grab();
    const QRect box = QRect(v->mapFromScene(QPointF(-2000, -1000)), v->mapFromScene(QPointF(1999, 999)));
    const QRect sb = item_screen_box(v, r->rect);
    Q_UNUSED(box);
    QVERIFY(is_colour(image, sb.right() + 2, sb.bottom() + 2, white));
    QVERIFY(is_colour(image, sb.right(), sb.bottom(), black));
    QVERIFY(is_colour(image, sb.left() - 3, sb.top() - 3, white));
    // None while the selection moves.
    placement_pending = true;
    image = grab();
    QVERIFY(!is_colour(image, sb.right() + 2, sb.bottom() + 2, white));
    placement_pending = false;

    // The rectangle tool's preview follows the cursor.
    auto *shape = new object_data(kind_rectangle);
    shape->layer = shape->layerto = layer_silk_top;
    v->drawing_shape = shape;
    v->tool = tool_rectangle;
    v->tool_preview_on = 1;
    placement_pending = true;
    press_point = QPoint(3000, 3000);
    cursor_point = QPoint(1000, 6000);
    grab();
    QCOMPARE(shape->point1, QPoint(1000, 3000));
    QCOMPARE(shape->width, 2001);
    QCOMPARE(shape->height, 3001);
    v->drawing_shape = nullptr;
    delete shape;
    // The library preview shows only its background and objects.
    v->preview = 1;
    placement_pending = false;
    v->tool = tool_select;
    image = grab();
    QVERIFY(!is_colour(image, mid.x(), mid.y(), yellow));
}

// Copies of a symbol's shapes, texts and pins piled at one place are
// painted once: the commands the scene gives a painter do not grow with
// the copies, and the pixels are those of painting every copy. On a board
// with a net lit, copies of both colours are painted in their order.
void tst_scene_render::copies_at_one_place_paint_once()
{
    for (const bool board : {false, true}) {
        test_document doc(!board, board ? quint8(file_project) : quint8(file_symbol));
        // Copper painted straight onto the device, not through the layer image.
        pcb_pad_via_filled = 1;
        const quint8 layer = board ? quint8(layer_copper_top) : quint8(layer_normal);
        layer_table[layer].colour = board ? QColor(100, 100, 100) : white;
        auto add_copies = [&](int n, const QString &text) {
            for (int i = 0; i < n; ++i) {
                filled_rect(doc, layer, QRect(-20000, -8000, 30000, 12000))->fillpolygon = 0;
                text_at(doc, layer, QPoint(-15000, 9000), 12, text);
                bent_line(doc, layer)->highlight = i % 3 == 0;
                if (!board) {
                    auto *pin = new object_data(kind_pin);
                    pin->layer = pin->layerto = layer_wire;
                    pin->node1 = doc.add_node(-20000, 2000);
                    pin->node1->owner = pin;
                    pin->number = 7;
                    pin->text = QStringLiteral("A?");
                    pin->textposition = pos_left;
                    pin->shape = 3;
                    pin->update_geometry();
                    doc.add(pin);
                }
            }
        };
        auto picture_size = [&] { return recorded_size(doc, QTransform(0.004, 0, 0, 0.004, 100, 100)); };
        auto painted = [&](bool literal) {
            doc.scene->paint_literal = literal;
            const QImage image = rendered(doc, 0.004);
            doc.scene->paint_literal = false;
            return image;
        };
        const uint none = picture_size();
        // Three copies: lines lit and unlit.
        add_copies(3, QStringLiteral("A?A"));
        const uint one = picture_size();
        QVERIFY(one > none + 100);
        add_copies(297, QStringLiteral("A?A"));
        QCOMPARE(picture_size(), one);
        // Another text among the copies is painted too.
        add_copies(1, QStringLiteral("?A"));
        add_copies(50, QStringLiteral("A?A"));
        QVERIFY(picture_size() > one);
        QCOMPARE(painted(false), painted(true));
        if (board) {
            // Lit copies among unlit ones, in another colour: each in its
            // turn, so that a lit line under a last unlit copy stays covered.
            auto *wide = new object_data(kind_polyline);
            wide->layer = wide->layerto = layer;
            wide->penwidth = 4000;
            wide->points = {QPoint(-20000, 0), QPoint(0, 6000), QPoint(9000, -7000)};
            wide->update_geometry();
            doc.add(wide)->highlight = 1;
            add_copies(2, QStringLiteral("A?A"));
            doc.scene->object_list.last()->highlight = 0;
            net_highlight_on = 1;
            QCOMPARE(painted(false), painted(true));
            net_highlight_on = 0;
        }
    }
}

// With the net highlight on (as the insulation check leaves it), a pile
// of copies costs what one costs while no copy of the other colour lies
// between them; where lit and unlit copies take turns, each turn is
// painted, and the pixels are always those of painting every copy.
void tst_scene_render::lit_copies_at_one_place_paint_once()
{
    test_document doc(false, file_project);
    pcb_pad_via_filled = 1;
    layer_table[layer_copper_top].colour = QColor(100, 100, 100);
    layer_table[layer_silk_top].colour = QColor(0, 200, 200);
    net_highlight_on = 1;
    // A footprint's silk line and texts, and a copper line that may be lit.
    auto add_copies = [&](int n, bool lit, const QString &text) {
        for (int i = 0; i < n; ++i) {
            auto *silk = new object_data(kind_polyline);
            silk->layer = silk->layerto = layer_silk_top;
            silk->penwidth = 500;
            silk->points = {QPoint(-15000, -5000), QPoint(15000, -5000)};
            silk->update_geometry();
            doc.add(silk);
            text_at(doc, layer_silk_top, QPoint(-5000, 8000), 8, text + QString::number(i % 7));
            bent_line(doc, layer_copper_top)->highlight = lit;
        }
    };
    auto picture_size = [&] { return recorded_size(doc, QTransform(0.004, 0, 0, 0.004, 100, 100)); };
    auto painted = [&](bool literal) {
        doc.scene->paint_literal = literal;
        const QImage image = rendered(doc, 0.004);
        doc.scene->paint_literal = false;
        return image;
    };
    add_copies(3, false, QStringLiteral("R"));
    add_copies(3, true, QStringLiteral("R"));
    const uint one_each = picture_size();
    add_copies(300, true, QStringLiteral("R"));
    QCOMPARE(picture_size(), one_each);
    QCOMPARE(painted(false), painted(true));
    // Unlit copies after the lit ones cover them: painted again, once.
    add_copies(1, false, QStringLiteral("R"));
    const uint covered = picture_size();
    QVERIFY(covered > one_each);
    add_copies(300, false, QStringLiteral("R"));
    QCOMPARE(picture_size(), covered);
    QCOMPARE(painted(false), painted(true));
    // Turns of one copy each: every turn painted, in its colour.
    for (int turn = 0; turn < 20; ++turn)
        add_copies(1, turn % 2 == 0, QStringLiteral("R"));
    QVERIFY(picture_size() > covered + 10 * (covered - one_each) / 2);
    QCOMPARE(painted(false), painted(true));
    // A wide lit line, then unlit copies over it with a lit one last.
    auto *wide = new object_data(kind_polyline);
    wide->layer = wide->layerto = layer_copper_top;
    wide->penwidth = 4000;
    wide->points = {QPoint(-20000, 0), QPoint(0, 6000), QPoint(9000, -7000)};
    wide->update_geometry();
    doc.add(wide)->highlight = 1;
    add_copies(2, false, QStringLiteral("R"));
    add_copies(1, true, QStringLiteral("R"));
    QCOMPARE(painted(false), painted(true));
    net_highlight_on = 0;
}

// Different texts at one place whose glyphs lie on one another ("?" and
// the space advance alike, so every "?" of them is at one of nine places):
// in a wide pen each stroke and dot is drawn once, and the pixels are those
// of drawing every text.
void tst_scene_render::texts_at_one_place_draw_each_stroke_once()
{
    test_document doc(true, file_symbol);
    layer_table[layer_normal].colour = white;
    auto add_text = [&](const QString &text) { text_at(doc, layer_normal, QPoint(-30000, 5000), 12, text); };
    auto picture_size = [&] { return recorded_size(doc, QTransform(0.004, 0, 0, 0.004, 100, 100)); };
    add_text(QStringLiteral("?").repeated(9));
    const uint all_places = picture_size();
    for (int bits = 1; bits < 512; ++bits) {
        QString text;
        for (int k = 0; k < 9; ++k)
            text += bits & 1 << k ? QLatin1Char('?') : QLatin1Char(' ');
        add_text(text);
    }
    QCOMPARE(picture_size(), all_places);
    doc.scene->paint_literal = true;
    const QImage literal = rendered(doc, 0.004);
    doc.scene->paint_literal = false;
    QCOMPARE(rendered(doc, 0.004), literal);
}

// A stored hatch whose lines lie over one another (as many as a pixel row
// holds at a small zoom, or copies), in a pen several pixels wide: each
// line the device shows is drawn once, the pixels those of every line.
void tst_scene_render::hatch_lines_over_one_another_drawn_once()
{
    test_document doc(false, file_project);
    pcb_pad_via_filled = 1;
    layer_table[layer_copper_top].colour = green;
    auto *plane = new object_data(kind_groundplane);
    plane->layer = plane->layerto = layer_copper_top;
    plane->points = {QPoint(-20000, -20000), QPoint(20000, -20000), QPoint(20000, 20000), QPoint(-20000, 20000)};
    plane->width = 2500;
    plane->shape = plane_full;
    plane->update_geometry();
    doc.add(plane);
    doc.view->ground_plane_sketch = 0;
    const QTransform m(0.004, 0, 0, 0.004, 100, 100);
    auto picture_size = [&] { return recorded_size(doc, m); };
    // Ten rows 2500 apart, ten pixels at this zoom.
    for (int row = 0; row < 10; ++row)
        plane->lines << QPoint(-18000, -12500 + row * 2500) << QPoint(18000, -12500 + row * 2500);
    const uint rows = picture_size();
    // Each row again and again, and rows a unit apart that land on it.
    const QVector<QPoint> once = plane->lines;
    for (int copy = 0; copy < 300; ++copy) {
        for (int i = 0; i < once.size(); i += 2)
            plane->lines << once.at(i) + QPoint(0, copy % 3) << once.at(i + 1) + QPoint(0, copy % 3);
    }
    QCOMPARE(picture_size(), rows);
    doc.scene->paint_literal = true;
    const QImage literal = rendered(doc, 0.004);
    doc.scene->paint_literal = false;
    QCOMPARE(rendered(doc, 0.004), literal);
    QVERIFY(count_in_column(literal, 100, green) > 50);
}

// A polygon of n corners round a centre, every other corner drawn in by
// the ratio (1: a regular polygon; below 1: a star; a negative ratio makes
// the outline cross itself).
static object_data *ring_polygon(test_document &doc, quint8 layer, QPoint centre, int radius, int n, double ratio,
                                 bool filled)
{
    auto *o = new object_data(kind_polygon);
    o->layer = o->layerto = layer;
    for (int k = 0; k < n; ++k) {
        const double angle = 6.283185307179586 * k / n;
        const double r = k % 2 ? radius * ratio : radius;
        o->points << centre + QPoint(qRound(r * std::cos(angle)), qRound(r * std::sin(angle)));
    }
    o->fillpolygon = filled ? 1 : 0;
    o->penwidth = filled ? 0 : 1200;
    o->update_geometry();
    return doc.add(o);
}

// A pile of filled polygons inside one larger: only the larger reaches the
// painter, wherever it lies in the list; one reaching out of it is painted
// too.
void tst_scene_render::polygons_hidden_by_others_left_out()
{
    test_document doc(false, file_project);
    // Solid pads: the copper is painted on the picture itself.
    pcb_pad_via_filled = 1;
    layer_table[layer_copper_top].colour = green;
    const QTransform m(0.004, 0, 0, 0.004, 100, 100);
    auto picture_size = [&] { return recorded_size(doc, m); };
    object_data *outer = ring_polygon(doc, layer_copper_top, QPoint(1000, -500), 22000, 200, 1, true);
    const uint alone = picture_size();
    for (int i = 0; i < 100; ++i)
        ring_polygon(doc, layer_copper_top, QPoint(0, 0), 3000 + 150 * i, 200, 1, true);
    QCOMPARE(picture_size(), alone);
    // The pile before it in the list, and another after it.
    doc.scene->remove_object(outer);
    doc.scene->insert_object(outer);
    for (int i = 0; i < 100; ++i)
        ring_polygon(doc, layer_copper_top, QPoint(500, 0), 2000 + 150 * i, 200, 1, true);
    QCOMPARE(picture_size(), alone);
    // Out of it by a few pixels.
    ring_polygon(doc, layer_copper_top, QPoint(0, 0), 24000, 200, 1, true);
    QVERIFY(picture_size() > alone);
    pcb_pad_via_filled = 0;
}

// Boards of filled and unfilled polygons overlapping in many ways (nested,
// crossing, stars, outlines crossing themselves, corners out of the view,
// lines and points), on two copper layers, with selected and highlighted
// ones, painted at many zooms in both pad modes: the pixels are those of
// painting every object.
void tst_scene_render::polygons_hidden_by_others_change_no_pixel()
{
    struct board_case {
        const char *name;
        bool solid;
        bool select;
        bool highlight;
        bool colours_differ;
        bool range_ends;
    };
    const board_case cases[] = {
        {"outline mode", false, false, false, false, false},
        {"solid mode", true, false, false, false, false},
        {"selection", false, true, false, false, false},
        {"highlight", true, false, true, false, false},
        {"two colours", false, false, false, true, false},
        {"at the ends of the range", true, false, false, false, true},
    };
    const double zooms[] = {0.0005, 0.002, 0.004, 0.013, 0.05, 0.4};
    for (const board_case &c : cases) {
        test_document doc(false, file_project);
        pcb_pad_via_filled = c.solid;
        layer_table[layer_copper_top].colour = green;
        layer_table[layer_copper_bottom].colour = c.colours_differ ? red : green;
        quint32 seed = 12345;
        auto next = [&seed](int range) {
            seed = seed * 1103515245u + 12345u;
            return int((seed >> 8) % quint32(range));
        };
        for (int i = 0; i < 160; ++i) {
            const quint8 layer = i % 5 == 4 ? quint8(layer_copper_bottom) : quint8(layer_copper_top);
            const QPoint centre(next(40000) - 20000, next(40000) - 20000);
            const int radius = 200 + next(i % 7 == 0 ? 60000 : 15000);
            const int n = i % 11 == 0 ? 2 : 3 + next(60);
            const double ratios[] = {1, 1, 0.5, -0.7, 0.95};
            object_data *o = ring_polygon(doc, layer, centre, radius, n, ratios[i % 5], i % 6 != 5);
            o->selected = c.select && i % 9 == 0;
            o->highlight = c.highlight && i % 4 == 0;
        }
        // Nested piles at three places, one of them of copies, one of
        // rings and squares a fraction of a pixel to a few pixels apart, and
        // copies moved by such steps.
        for (int i = 0; i < 60; ++i) {
            ring_polygon(doc, layer_copper_top, QPoint(2000, 9000), 9000 + 25 * i, 70, 1, true);
            ring_polygon(doc, layer_copper_top, QPoint(-15000, -15000), 4000 + 30 * i, 4, 1, true);
            ring_polygon(doc, layer_copper_top, QPoint(-15000 + 40 * i, 15000 - 15 * i), 4000, 24, 1, true);
            ring_polygon(doc, layer_copper_top, QPoint(-9000, 4000), 1000 + 250 * i, 90, 1, true);
            ring_polygon(doc, layer_copper_top, QPoint(12000, -3000), 9000, 40, 1, true);
        }
        if (c.range_ends) {
            // Polygons reaching the ends of the coordinate range, the view
            // inside them or at their corners and edges.
            const int e = 1 << 30;
            auto *huge = new object_data(kind_polygon);
            huge->layer = huge->layerto = layer_copper_top;
            huge->points = {QPoint(-e, -e), QPoint(e, -e), QPoint(e, 20000), QPoint(-e, 15000)};
            huge->fillpolygon = 1;
            huge->update_geometry();
            doc.add(huge);
            auto *wedge = new object_data(kind_polygon);
            wedge->layer = wedge->layerto = layer_copper_top;
            wedge->points = {QPoint(-e, e), QPoint(e, -e), QPoint(e, e)};
            wedge->fillpolygon = 1;
            wedge->update_geometry();
            doc.add(wedge);
        }
        net_highlight_on = c.highlight;
        for (const double zoom : zooms) {
            doc.scene->paint_literal = true;
            const QImage literal = rendered(doc, zoom);
            doc.scene->paint_literal = false;
            const QImage fast = rendered(doc, zoom);
            QVERIFY2(fast == literal, qPrintable(QStringLiteral("%1 at %2").arg(QLatin1String(c.name)).arg(zoom)));
        }
        net_highlight_on = 0;
        pcb_pad_via_filled = 0;
    }
}

QTEST_MAIN(tst_scene_render)
#include "tst_scene_render.moc"
