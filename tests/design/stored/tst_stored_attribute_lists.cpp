// The attribute lists of the stored kinds, walked: for every object kind
// and component, and every attribute it holds in a document, a record whose
// field is off its plain value is written with that value and reads back
// with it, through the XML parser and the canonical reading alike.

#include <QtTest>

#include "design/program/program_state.h"
#include "design/program/working_settings.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/view_data.h"
#include "design/stored/stored_component_attributes.h"
#include "design/stored/stored_object_attributes.h"
#include "design/stored/value_codecs.h"
#include "file_fixture.h"
#include "support/test_support.h"

namespace {

// Where the records are put: a project's sheet or board, or the one
// document of a symbol or footprint file.
struct place {
    const char *name;
    quint8 type;
    bool schematic;
};
const place places[] = {
    {"project sheet", file_project, true},
    {"project board", file_project, false},
    {"symbol file", file_symbol, true},
    {"footprint file", file_footprint, false},
};

stored_context context_of(const place &p)
{
    stored_context c;
    c.schematic = p.schematic;
    c.project = p.type == file_project;
    return c;
}

bool bottom_side(quint8 layer)
{
    return layer >= layer_copper_bottom && layer <= layer_paste_bottom;
}

// The fields a kind has fixed by the file format rather than stored: what
// every record of the kind holds once it is read.
void set_fixed_fields(object_data *o, bool schematic)
{
    const bool fixed_text = o->kind == kind_pin || o->kind == kind_partpin || o->kind == kind_port
                            || o->kind == kind_power || o->kind == kind_value || (o->kind == kind_ident && schematic);
    if (fixed_text) {
        o->textheight = 8;
        o->bold = 0;
        o->italic = 0;
    }
    if (o->kind == kind_wire && schematic)
        o->penwidth = sch_pen_width_wire;
    if (o->kind == kind_via)
        o->height = o->width;
}

// A board's ident and value are mirrored as their side is, when nothing
// else is said.
void mirror_as_the_side(object_data *o, bool schematic)
{
    if ((o->kind == kind_ident || o->kind == kind_value) && !schematic)
        o->textmirror = bottom_side(o->layer);
}

// A record of the kind that the writer takes, every field at a plain value.
object_data *plain_object(file_fixture &f, quint8 kind, bool schematic, const QList<node_data *> &nodes)
{
    const bool range = kind == kind_pad || kind == kind_via;
    object_data *o = f.object(kind, range ? layer_copper_top : layer_silk_top);
    if (range)
        o->layerto = layer_copper_bottom;
    if (kind == kind_wire) {
        o->node1 = nodes.at(0);
        o->node2 = nodes.at(1);
    } else if (kind == kind_pin || range || kind == kind_port || kind == kind_power) {
        o->node1 = nodes.at(0);
    }
    if (kind == kind_text || kind == kind_ident || kind == kind_value || kind == kind_pin || kind == kind_partpin
        || kind == kind_port || kind == kind_power) {
        o->textheight = 8;
        o->textposition = pos_right;
    }
    const bool drawn = kind == kind_polyline || kind == kind_ellipse || kind == kind_rectangle || kind == kind_polygon;
    if (drawn && schematic)
        o->penwidth = 1000;
    if (kind == kind_groundplane)
        o->width = 2000;
    set_fixed_fields(o, schematic);
    mirror_as_the_side(o, schematic);
    return o;
}

// Moves the attribute's field off its plain value, to one the attribute
// can hold.
void move_off_plain(object_data *o, const stored_object_attribute &a, bool schematic, node_data *spare)
{
    switch (a.format) {
    case stored_format::layer:
        o->layer = o->layerto = layer_silk_bottom;
        mirror_as_the_side(o, schematic);
        break;
    case stored_format::layer_from:
        o->layer = layer_paste_top;
        break;
    case stored_format::layer_to:
        // Held from the top down, as some files hold it.
        o->layerto = layer_paste_bottom;
        o->layers_stored_upward = 1;
        break;
    case stored_format::point:
        o->point1 = QPoint(1234, -567);
        break;
    case stored_format::points:
    case stored_format::outline:
        o->points = {QPoint(1, 2), QPoint(30, 4), QPoint(50, 600)};
        break;
    case stored_format::hatch:
        // Inside an outline: a hatch that leaves it is not taken as a fill.
        o->points = {QPoint(0, -100), QPoint(2000, -100), QPoint(2000, 100), QPoint(0, 100)};
        o->lines = {QPoint(0, 0), QPoint(1000, 0)};
        break;
    case stored_format::wire_end:
        o->*a.node = spare;
        break;
    case stored_format::owned_node:
        o->node1 = spare;
        break;
    case stored_format::node_net:
        o->node1->net = 7;
        break;
    case stored_format::coordinate:
        o->*a.number = 4321;
        break;
    case stored_format::integer:
        o->*a.number = 77;
        break;
    case stored_format::text:
        o->text = QStringLiteral("R1 & <\"x\">");
        break;
    case stored_format::yes_no:
        o->*a.flag = 1;
        break;
    case stored_format::text_height:
        o->textheight = 37;
        // A board's idents are as high as its project says (the fixture
        // sets the factory value again for the next case).
        if (o->kind == kind_ident && !schematic)
            pcb_ident_height = 37;
        break;
    case stored_format::text_position:
        o->textposition = pos_bottom;
        break;
    case stored_format::side_mirror:
        o->textmirror = !bottom_side(o->layer);
        break;
    case stored_format::pen_width:
        o->penwidth = schematic ? 1600 : 555;
        break;
    case stored_format::pin_shape:
    case stored_format::port_shape:
    case stored_format::power_shape:
    case stored_format::pad_shape:
    case stored_format::plane_style:
        o->shape = 2;
        break;
    case stored_format::plane_spacing:
        o->penwidth = 1234;
        break;
    case stored_format::plane_grid:
        o->width = 3000;
        break;
    }
    set_fixed_fields(o, schematic);
}

void move_off_plain(myComponent *c, const stored_component_attribute &a)
{
    switch (a.format) {
    case component_format::integer:
        c->*a.number = 4242;
        break;
    case component_format::part_count:
        c->partcount = 3;
        break;
    case component_format::part:
        c->partcount = 3;
        c->part = 2;
        break;
    case component_format::text:
        c->*a.text = QStringLiteral("A & <\"b\">");
        break;
    case component_format::plain:
        c->*a.text = QStringLiteral("4;GND;8;VCC");
        break;
    case component_format::yes_no:
        c->*a.flag = 0;
        break;
    case component_format::point:
        c->anchorpoint = QPoint(300, -400);
        break;
    }
}

// The document of the place, made current; a project has a sheet and a
// board.
view_data *open_place(file_fixture &f, const place &p)
{
    f.start_file(p.type);
    if (p.type != file_project) {
        // Named as the reader names it, by the part's ident; its part by
        // the part menu's rule.
        view_data *view = f.add_part_view(QStringLiteral("U***"));
        view->own_component->partcount = 1;
        view->own_component->part = 1;
        return view;
    }
    view_data *sheet = f.add_sheet(QStringLiteral("Sheet"));
    view_data *board = f.add_board(QStringLiteral("Board"));
    view_data *view = p.schematic ? sheet : board;
    f.make_current(view);
    return view;
}

}  // namespace

// The wires at each node and its owner, as the reader links them.
static void link_nodes(view_data *view, const scene_data *scene)
{
    for (node_data *n : view->nodes) {
        n->connected.clear();
        n->owner = nullptr;
    }
    for (object_data *o : scene->object_list) {
        if (o->kind == kind_wire) {
            o->node1->connected.append(o);
            o->node2->connected.append(o);
        } else if (o->node1) {
            o->node1->owner = o;
        }
    }
}

// The text the writer makes of the open file. A write or read that fails
// shows its box: it is answered, and its text kept, so that the case fails
// with it at once.
static QByteArray written(file_fixture &f, QString &refusal)
{
    modal_answer box;
    answer_next_modal(&box);
    const QByteArray text = f.written_text();
    refusal = box.text;
    return text;
}

static bool read_written(file_fixture &f, bool canonical, QString &refusal)
{
    modal_answer box;
    answer_next_modal(&box);
    const bool read = f.read(f.path(QStringLiteral("written.stored")), canonical);
    refusal = box.text;
    return read;
}

// The records as built are written with a text other than the plain
// records', and read back, by either reading, into the same records and
// the same text.
static void check_read_back(file_fixture &f, const QByteArray &plain_text)
{
    f.finish();
    const QStringList built = f.dump();
    QString refusal;
    const QByteArray text = written(f, refusal);
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    QVERIFY2(text != plain_text, "the writer does not store the value");
    for (bool canonical : {false, true}) {
        QVERIFY2(read_written(f, canonical, refusal), qPrintable(refusal));
        QCOMPARE(f.dump(), built);
        QCOMPARE(written(f, refusal), text);
    }
}

// A row for every attribute of every object kind in the place.
static void add_object_rows(int p)
{
    QTest::addColumn<int>("place_index");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("attribute");
    for (int kind = 0; kind <= kind_partpin; ++kind) {
        const stored_object_kind *k = stored_object_kind_of(quint8(kind));
        if (!k)
            continue;
        for (const stored_object_attribute *a = k->begin; a != k->end; ++a) {
            // A footprint file holds no project settings: its idents are as
            // high as the settings in force say.
            const bool setting = kind == kind_ident && a->format == stored_format::text_height;
            if (!a->stands_in(context_of(places[p])) || (setting && places[p].type != file_project))
                continue;
            QTest::addRow("%s %s", qPrintable(object_kind_name(quint8(kind))), a->name)
                << p << kind << int(a - k->begin);
        }
    }
}

// The part files hold what a project's documents hold, but for nets: a
// footprint file stands for both.
class tst_stored_attribute_lists : public QObject {
    Q_OBJECT
private slots:
    void object_attributes_on_a_sheet_data() { add_object_rows(0); }
    void object_attributes_on_a_sheet() { object_attributes_read_back(); }
    void object_attributes_on_a_board_data() { add_object_rows(1); }
    void object_attributes_on_a_board() { object_attributes_read_back(); }
    void object_attributes_in_a_footprint_file_data() { add_object_rows(3); }
    void object_attributes_in_a_footprint_file() { object_attributes_read_back(); }
    void component_attributes_read_back_data();
    void component_attributes_read_back();

private:
    void object_attributes_read_back();
};

void tst_stored_attribute_lists::object_attributes_read_back()
{
    QFETCH(int, place_index);
    QFETCH(int, kind);
    QFETCH(int, attribute);
    const place &p = places[place_index];
    const stored_object_attribute &a = stored_object_kind_of(quint8(kind))->begin[attribute];
    file_fixture f;
    view_data *view = open_place(f, p);
    QList<node_data *> nodes;
    for (int i = 0; i < 3; ++i)
        nodes << f.node(100 * i, 50);
    object_data *o = plain_object(f, quint8(kind), p.schematic, nodes);
    if (kind == kind_groundplane)
        view->ground_plane_sketch = a.format != stored_format::hatch;
    f.finish();
    QString refusal;
    const QByteArray plain_text = written(f, refusal);
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    move_off_plain(o, a, p.schematic, nodes.at(2));
    link_nodes(view, f.scene(view));
    check_read_back(f, plain_text);
}

void tst_stored_attribute_lists::component_attributes_read_back_data()
{
    QTest::addColumn<int>("place_index");
    QTest::addColumn<int>("attribute");
    const stored_component_attributes &list = stored_component_list();
    for (int p = 0; p < 4; ++p) {
        for (const stored_component_attribute *a = list.begin; a != list.end; ++a) {
            // A part file's own component is named by its alias: its ident
            // and value are not its own.
            const bool named = a->text == &myComponent::ident || a->text == &myComponent::value;
            if (!a->stands_in(context_of(places[p])) || (named && places[p].type != file_project))
                continue;
            QTest::addRow("%s %s", places[p].name, a->name) << p << int(a - list.begin);
        }
    }
}

void tst_stored_attribute_lists::component_attributes_read_back()
{
    QFETCH(int, place_index);
    QFETCH(int, attribute);
    const place &p = places[place_index];
    const stored_component_attribute &a = stored_component_list().begin[attribute];
    file_fixture f;
    view_data *view = open_place(f, p);
    myComponent *c = view->own_component;
    if (p.type == file_project) {
        c = f.component();
        c->alias = QStringLiteral("U");
        c->ident = QStringLiteral("U1");
        c->value = QStringLiteral("v");
        c->part = p.schematic ? 1 : 0;
        c->partcount = p.schematic ? 1 : 0;
    }
    // One object of the component (a part file's are its document's).
    object_data *o =
        f.object(p.schematic ? kind_polyline : kind_pad, layer_copper_top, p.type == file_project ? c : nullptr);
    o->layerto = p.schematic ? layer_copper_top : layer_copper_bottom;
    o->penwidth = p.schematic ? 1000 : 0;
    if (!p.schematic)
        o->node1 = f.node(0, 0);
    QString refusal;
    const QByteArray plain_text = written(f, refusal);
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    move_off_plain(c, a);
    if (p.type != file_project) {
        c->part = 1;
        c->ident = c->alias + QLatin1String("***");
        view->name = c->ident;
    }
    link_nodes(view, f.scene(view));
    check_read_back(f, plain_text);
}

QTEST_MAIN(tst_stored_attribute_lists)
#include "tst_stored_attribute_lists.moc"
