// Each object kind as the stored files hold it: the reader's object element
// and the writer's object line, both going through the kind's attributes
// (design/stored/stored_object_attributes.h), each attribute read and written by
// the step of its form. The reader checks every attribute and the nodes
// named before anything is linked.

#include <QPolygon>
#include <memory>
#include <utility>

#include "design/board/plane_hatch_check.h"
#include "design/program/program_state.h"
#include "design/records/design_state.h"
#include "design/records/geometry.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/view_data.h"
#include "design/stored/stored_attributes.h"
#include "design/stored/stored_limits.h"
#include "design/stored/stored_object_attributes.h"
#include "design/stored/value_codecs.h"
#include "design/stored/xml_sax_handler.h"
#include "design/stored/xml_writer.h"
#include "design/stored/xml_writer_plans.h"

QT_WARNING_DISABLE_DEPRECATED

// The mirror a board's ident or value has on its layer when the file names
// none: mirrored on the bottom side.
static bool side_text_mirror(quint8 layer)
{
    return layer >= layer_copper_bottom && layer <= layer_paste_bottom;
}

// Reading.

// A list of coordinates that comes in whole groups of `group` numbers: x, y
// pairs, or the two ends of each hatch segment. A stray last number would
// be dropped without a word.
inline bool xml_sax_handler::whole_points(const element_attributes &a, const char *name, int group)
{
    return a.parts(name) % group == 0 || wrong_attribute_value(QLatin1String(name) + QLatin1Char('=') + attr(a, name));
}

bool xml_sax_handler::read_object_element(const QString &name, quint8 kind, const element_attributes &a)
{
    const stored_object_kind *described = stored_object_kind_of(kind);
    if (!described)
        return unexpected_element(name);
    std::unique_ptr<object_data> owned(new object_data(kind));
    stored_context context;
    context.schematic = read_view->is_schematic;
    context.project = file_type == file_project;
    object_links links;
    if (!read_object_attributes(*owned, *described, context, a, links))
        return false;
    if (described->derive)
        described->derive(*owned, context);
    link_read_object(owned.release(), links, context);
    return true;
}

// The attributes of the kind that the element holds, each by its form,
// most in one step of their own.
bool xml_sax_handler::read_object_attributes(object_data &o, const stored_object_kind &kind,
                                             const stored_context &context, const element_attributes &a,
                                             object_links &links)
{
    for (const stored_object_attribute *e = kind.begin; e != kind.end; ++e) {
        if (!e->stands_in(context))
            continue;
        const char *n = e->name;
        bool ok = true;
        switch (e->format) {
        case stored_format::layer:
            o.layer = layer_from_key(attr(a, n));
            o.layerto = o.layer;
            break;
        case stored_format::layer_from:
            o.layer = layer_from_key(attr(a, n));
            break;
        case stored_format::layer_to:
            read_layer_to(o, a, n);
            break;
        case stored_format::point:
            ok = point_attribute(a, n, o.point1);
            break;
        case stored_format::points:
            ok = whole_points(a, n, 2) && points_attribute(a, n, o.points);
            break;
        case stored_format::outline:
            ok = read_outline(o, a, n);
            break;
        case stored_format::hatch:
            ok = read_hatch(o, a, n);
            break;
        case stored_format::wire_end:
            ok = node_attribute(a, n, false, o.*e->node);
            break;
        case stored_format::owned_node:
            ok = node_attribute(a, n, true, o.node1);
            break;
        case stored_format::node_net:
            ok = number_attribute(a, n, links.node_net);
            links.has_node_net = true;
            break;
        case stored_format::coordinate:
            ok = read_bounded(a, n, -stored_coordinate_limit, stored_coordinate_limit, o.*e->number);
            break;
        case stored_format::integer:
            ok = number_attribute(a, n, o.*e->number);
            break;
        case stored_format::text:
            ok = text_attribute(a, n, o.text);
            break;
        case stored_format::yes_no:
            o.*e->flag = yn_to_bool(attr(a, n));
            break;
        case stored_format::text_height:
            ok = read_bounded(a, n, text_height_min, text_height_max, o.textheight);
            break;
        case stored_format::text_position:
            o.textposition = text_to_text_position(attr(a, n));
            break;
        case stored_format::side_mirror:
            read_side_mirror(o, a, n);
            break;
        case stored_format::pen_width:
            ok = read_pen_width(o, context, a, n);
            break;
        case stored_format::plane_spacing:
            ok = read_plane_spacing(o, a, n);
            break;
        case stored_format::plane_grid:
            ok = read_bounded(a, n, plane_grid_min, plane_grid_max, o.width);
            break;
        case stored_format::plane_style:
            ok = read_bounded(a, n, 0, plane_style_max, o.shape);
            break;
        case stored_format::pin_shape:
            o.shape = text_to_pin_shape(attr(a, n));
            break;
        case stored_format::port_shape:
            o.shape = text_to_port_shape(attr(a, n));
            break;
        case stored_format::power_shape:
            o.shape = text_to_power_shape(attr(a, n));
            break;
        case stored_format::pad_shape:
            o.shape = text_to_pad_shape(attr(a, n));
            break;
        }
        if (!ok)
            return false;
    }
    return true;
}

// Pads and vias: every layer test, fill, paint and output takes a range
// from its first layer to its last, so one stored from the top down is
// turned, and remembered as stored so.
inline void xml_sax_handler::read_layer_to(object_data &o, const element_attributes &a, const char *name)
{
    o.layerto = layer_from_key(attr(a, name));
    if (o.layer > o.layerto) {
        std::swap(o.layer, o.layerto);
        o.layers_stored_upward = 1;
    }
}

// A polygon's corners: one corner is no outline, nothing would show it.
inline bool xml_sax_handler::read_outline(object_data &o, const element_attributes &a, const char *name)
{
    if (!whole_points(a, name, 2) || !points_attribute(a, name, o.points))
        return false;
    return o.points.size() != 1 || wrong_attribute_value(QLatin1String(name) + QLatin1Char('=') + attr(a, name));
}

// A ground plane's hatch. A board saved filled writes it for every plane,
// and saved sketched for none. A plane whose fill gave no copper has an
// empty hatch with filled="Y" beside it; an empty hatch alone is a fill
// still to be made, as another writer or a hand leaves it. One plane that
// holds copper, or says it was filled, tells that the board was filled,
// whatever the others hold (files of earlier versions wrote an empty hatch
// without the mark), unless the board's end finds it otherwise.
inline bool xml_sax_handler::read_hatch(object_data &o, const element_attributes &a, const char *name)
{
    if (!a.contains(name))
        plane_without_hatch = 1;
    if (!whole_points(a, name, 4) || !points_attribute(a, name, o.lines))
        return false;
    if (!o.lines.isEmpty() || attr(a, empty_hatch_mark) == QLatin1String("Y"))
        read_view->ground_plane_sketch = 0;
    return true;
}

// No writer of a filled board leaves a plane without its hatch, and the
// fill keeps every hatch line inside its plane's outline: a board that has
// such a plane is a fill still to be made, so that no output takes copper
// the fill would not give.
void xml_sax_handler::settle_plane_fill()
{
    const bool without_hatch = plane_without_hatch;
    plane_without_hatch = 0;
    if (!read_view || read_view->is_schematic || read_view->ground_plane_sketch || !read_scene)
        return;
    if (without_hatch) {
        read_view->ground_plane_sketch = 1;
        return;
    }
    for (const object_data *o : qAsConst(read_scene->object_list)) {
        if (o->kind == kind_groundplane && !hatch_within_outline(QPolygon(o->points), o->lines)) {
            read_view->ground_plane_sketch = 1;
            return;
        }
    }
}

// A number of the attribute within [low, high], kept in field also when it
// is refused.
template <typename Field>
inline bool xml_sax_handler::read_bounded(const element_attributes &a, const char *name, qint64 low, qint64 high,
                                          Field &field)
{
    qint32 v = 0;
    const bool number = number_attribute(a, name, v);
    field = Field(v);
    return number && in_range(a, name, v, low, high);
}

// A board's ident and value are mirrored on the bottom side, as the side
// change leaves them, unless the file says otherwise.
inline void xml_sax_handler::read_side_mirror(object_data &o, const element_attributes &a, const char *name)
{
    const QString mirror = attr(a, name);
    o.textmirror = (mirror.isEmpty() ? side_text_mirror(o.layer) : yn_to_bool(mirror)) ? 1 : 0;
}

// A sheet's pen width is a pen word; a board's is its number
// (text_to_pen_width without a word). Either stays within the coordinate
// range.
inline bool xml_sax_handler::read_pen_width(object_data &o, const stored_context &context, const element_attributes &a,
                                            const char *name)
{
    qint32 w = 0;
    if (context.schematic)
        w = text_to_pen_width(attr(a, name), 1);
    else if (!number_attribute(a, name, w))
        return false;
    o.penwidth = w;
    return in_range(a, name, w, -stored_coordinate_limit, stored_coordinate_limit);
}

inline bool xml_sax_handler::read_plane_spacing(object_data &o, const element_attributes &a, const char *name)
{
    qint32 spacing = 0;
    if (!number_attribute(a, name, spacing) || !in_range(a, name, spacing, 0, plane_spacing_max))
        return false;
    o.penwidth = double(spacing);
    return true;
}

// Every check has passed: the object joins its nodes, scene and part.
inline void xml_sax_handler::link_read_object(object_data *o, const object_links &links, const stored_context &context)
{
    if (o->kind == kind_wire) {
        o->node1->connected.append(o);
        o->node2->connected.append(o);
    } else if (o->node1) {
        o->node1->owner = o;
        if (links.has_node_net)
            o->node1->net = links.node_net;
    }
    read_object = o;
    read_scene->object_list.append(o);
    unsorted_scene = read_scene;
    if (context.project && read_component)
        read_component->add_object(o);
    // The part's rectangle grows by each object as it is read, not from
    // its first object every time.
    o->update_own_geometry();
    if (myComponent *owner = o->owner)
        owner->unite_last_object_rect();
}

// Writing.

void xml_writer::write_object(object_data *o)
{
    const QLatin1String key = object_kind_key(o->kind);
    line.assign(key.data(), key.size());
    check(!line.isEmpty(), [&] { return QString(QLatin1String("kind=") + QString::number(o->kind)); });
    if (const stored_object_kind *described = stored_object_kind_of(o->kind)) {
        stored_context context;
        context.schematic = write_view->is_schematic;
        context.project = file_type == file_project;
        context.filled = !write_view->ground_plane_sketch;
        write_object_attributes(*o, plans->object_steps(o->kind, *described, context), context);
    }
    char *out = line.room(2);
    *out++ = ' ';
    *out++ = '/';
    line.end_at(out);
    write_line();
}

// The attributes of the kind that stand in the context, each by its form,
// most in one step of their own.
void xml_writer::write_object_attributes(const object_data &o, const std::vector<xml_object_step> &steps,
                                         const stored_context &context)
{
    for (const xml_object_step &step : steps) {
        const stored_object_attribute *e = step.attribute;
        const xml_attribute_name &n = step.name;
        switch (e->format) {
        case stored_format::layer:
            append_enumerated(n, xml_enumerated::layer, o.layer);
            break;
        case stored_format::layer_from:
        case stored_format::layer_to:
            write_layer_end(o, n, e->format == stored_format::layer_from);
            break;
        case stored_format::point:
            append_point(n, o.point1.x(), o.point1.y());
            break;
        case stored_format::points:
            append_points(n, o.points);
            break;
        case stored_format::outline:
            check(o.points.size() != 1,
                  [&] { return QString(QLatin1String(n.name) + QLatin1Char('=') + points_to_text(o.points)); });
            append_points(n, o.points);
            break;
        case stored_format::hatch:
            // The hatch is pairs of segment ends.
            check(o.lines.size() % 2 == 0,
                  [&] { return QString(QLatin1String(n.name) + QLatin1Char('=') + points_to_text(o.lines)); });
            append_points(n, o.lines);
            if (o.lines.isEmpty())
                append(empty_hatch_mark, bool_to_yn(1));
            break;
        case stored_format::wire_end:
            append_node(n, o.*e->node);
            break;
        case stored_format::owned_node:
            // Written, and counted as claimed.
            append_node(n, o.node1);
            claim_node(o.node1);
            break;
        case stored_format::node_net:
            append_int(n, o.node1 ? o.node1->net : 0);
            break;
        case stored_format::coordinate:
            append_coordinate(n, o.*e->number);
            break;
        case stored_format::integer:
            append_int(n, o.*e->number);
            break;
        case stored_format::text:
            check_length(n.name, o.text, stored_text_length_max);
            append(n, o.text);
            break;
        case stored_format::yes_no:
            append_enumerated(n, xml_enumerated::yes_no, o.*e->flag);
            break;
        case stored_format::text_height:
            append_bounded(n, o.textheight, text_height_min, text_height_max);
            break;
        case stored_format::text_position:
            append_enumerated(n, xml_enumerated::text_position, o.textposition);
            break;
        case stored_format::side_mirror:
            // Only a mirror that is not its side's is written: a file of older
            // writers, which hold none, reads as it always did.
            if (bool(o.textmirror) != side_text_mirror(o.layer))
                append_enumerated(n, xml_enumerated::yes_no, o.textmirror);
            break;
        case stored_format::pen_width:
            write_pen_width(o, context, n);
            break;
        case stored_format::plane_spacing:
            // Spacings are cut toward zero.
            append_bounded(n, saturate_to_int(o.penwidth), 0, plane_spacing_max);
            break;
        case stored_format::plane_grid:
            append_bounded(n, o.width, plane_grid_min, plane_grid_max);
            break;
        case stored_format::plane_style:
            append_bounded(n, o.shape, 0, plane_style_max);
            break;
        case stored_format::pin_shape:
            append_enumerated(n, xml_enumerated::pin_shape, o.shape);
            break;
        case stored_format::port_shape:
            append_enumerated(n, xml_enumerated::port_shape, o.shape);
            break;
        case stored_format::power_shape:
            append_enumerated(n, xml_enumerated::power_shape, o.shape);
            break;
        case stored_format::pad_shape:
            append_enumerated(n, xml_enumerated::pad_shape, o.shape);
            break;
        }
    }
}

// Pads and vias: their layer range, from the bottom to the top where the
// file it came from held it so.
inline void xml_writer::write_layer_end(const object_data &o, const xml_attribute_name &name, bool from)
{
    const bool upward = o.layers_stored_upward && o.layer < o.layerto;
    append_enumerated(name, xml_enumerated::layer, from != upward ? o.layer : o.layerto);
}

// Pen widths are cut toward zero. On a board the width is its number, as
// pen_width_to_text gives it.
inline void xml_writer::write_pen_width(const object_data &o, const stored_context &context,
                                        const xml_attribute_name &name)
{
    const qint32 pen = saturate_to_int(o.penwidth);
    check(coordinate_in_range(pen),
          [&] { return QString(QLatin1String(name.name) + QLatin1Char('=') + QString::number(pen)); });
    if (context.schematic)
        append(name, pen_width_to_text(pen, 1));
    else
        append_int(name, pen);
}

void xml_writer::append_bounded(const xml_attribute_name &name, qint64 value, qint64 low, qint64 high)
{
    check(value >= low && value <= high,
          [&] { return QString(QLatin1String(name.name) + QLatin1Char('=') + QString::number(value)); });
    append_int(name, value);
}
