// Each object kind as the stored files hold it: the reader's object element,
// every field from its attributes with its nodes checked before anything is
// linked, beside the writer's object line with its fields in their fixed
// order.

#include <memory>
#include <utility>

#include "design/program/program_state.h"
#include "design/program/working_settings.h"
#include "design/records/design_state.h"
#include "design/records/geometry.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/view_data.h"
#include "design/stored/stored_attributes.h"
#include "design/stored/stored_limits.h"
#include "design/stored/value_codecs.h"
#include "design/stored/xml_sax_handler.h"
#include "design/stored/xml_writer.h"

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
static bool whole_groups(const element_attributes &a, const char *name, int group)
{
    return a.parts(name) % group == 0;
}

bool xml_sax_handler::read_object_element(const QString &name, quint8 kind, const element_attributes &a)
{
    std::unique_ptr<object_data> owned(new object_data(kind));
    object_data *o = owned.get();
    const bool schematic = read_view->is_schematic;
    const bool project = file_type == file_project;
    auto integer = [&](const char *n) { return qint64(a.integer(n)); };
    auto layer_pair = [&](const char *n) {
        o->layer = layer_from_key(attr(a, n));
        o->layerto = o->layer;
    };
    // Sizes and pen widths stay within the coordinate range.
    auto size = [&](const char *n, qint32 &field) {
        const qint64 v = integer(n);
        field = qint32(v);
        return in_range(a, n, v, -stored_coordinate_limit, stored_coordinate_limit);
    };
    auto pen_width = [&]() {
        // A board's pen width is its number (text_to_pen_width without a word).
        const qint32 w = schematic ? text_to_pen_width(attr(a, "penwidth"), schematic) : a.integer("penwidth");
        o->penwidth = w;
        return in_range(a, "penwidth", w, -stored_coordinate_limit, stored_coordinate_limit);
    };
    auto text_height = [&]() {
        const qint64 h = integer("height");
        o->textheight = qint8(h);
        return in_range(a, "height", h, text_height_min, text_height_max);
    };
    auto fixed_text = [&]() {
        o->textheight = 8;
        o->bold = 0;
        o->italic = 0;
    };
    auto whole_points = [&](const char *n, int group) {
        return whole_groups(a, n, group) || wrong_attribute_value(QLatin1String(n) + QLatin1Char('=') + attr(a, n));
    };
    node_data *node1 = nullptr;
    node_data *node2 = nullptr;

    switch (kind) {
    case kind_wire:
        layer_pair("layer");
        if (!node_attribute(a, "node1", false, node1) || !node_attribute(a, "node2", false, node2))
            return false;
        if (!schematic) {
            if (!pen_width())
                return false;
        } else {
            o->penwidth = sch_pen_width_wire;
        }
        break;
    case kind_polyline:
        layer_pair("layer");
        if (!whole_points("points", 2) || !points_attribute(a, "points", o->points) || !pen_width())
            return false;
        break;
    case kind_ellipse:
    case kind_rectangle:
        layer_pair("layer");
        if (!point_attribute(a, "point1", o->point1) || !pen_width() || !size("width", o->width)
            || !size("height", o->height))
            return false;
        o->fillpolygon = yn_to_bool(attr(a, "fillpolygon"));
        break;
    case kind_polygon:
        layer_pair("layer");
        if (!whole_points("points", 2) || !points_attribute(a, "points", o->points) || !pen_width())
            return false;
        // One corner is no outline: nothing would show it.
        if (o->points.size() == 1)
            return wrong_attribute_value(QLatin1String("points=") + attr(a, "points"));
        o->fillpolygon = yn_to_bool(attr(a, "fillpolygon"));
        break;
    case kind_text:
        layer_pair("layer");
        if (!point_attribute(a, "point1", o->point1))
            return false;
        if (!text_attribute(a, "text", o->text))
            return false;
        if (!text_height())
            return false;
        o->bold = yn_to_bool(attr(a, "bold"));
        o->italic = yn_to_bool(attr(a, "italic"));
        o->textposition = text_to_text_position(attr(a, "textposition"));
        if (!schematic)
            o->textmirror = yn_to_bool(attr(a, "textmirror"));
        break;
    case kind_ident:
    case kind_value:
        layer_pair("layer");
        if (!point_attribute(a, "point1", o->point1))
            return false;
        if (!schematic && kind == kind_ident) {
            if (!text_height())
                return false;
            o->bold = yn_to_bool(attr(a, "bold"));
            o->italic = yn_to_bool(attr(a, "italic"));
        } else {
            fixed_text();
        }
        o->textposition = text_to_text_position(attr(a, "textposition"));
        // A board's ident and value are mirrored on the bottom side, as the
        // side change leaves them, unless the file says otherwise.
        if (!schematic) {
            const QString mirror = attr(a, "textmirror");
            o->textmirror = (mirror.isEmpty() ? side_text_mirror(o->layer) : yn_to_bool(mirror)) ? 1 : 0;
        }
        break;
    case kind_pin:
        layer_pair("layer");
        if (!node_attribute(a, "node1", true, node1))
            return false;
        o->textposition = text_to_text_position(attr(a, "textposition"));
        o->number = a.integer("number");
        if (!text_attribute(a, "name", o->text))
            return false;
        o->shape = text_to_pin_shape(attr(a, "shape"));
        fixed_text();
        break;
    case kind_partpin:
        o->layer = layer_from_key(attr(a, "layer"));
        o->drill = a.integer("part");
        o->layerto = o->layer;
        if (!point_attribute(a, "point1", o->point1))
            return false;
        o->textposition = text_to_text_position(attr(a, "textposition"));
        o->number = a.integer("number");
        if (!text_attribute(a, "name", o->text))
            return false;
        o->shape = text_to_pin_shape(attr(a, "shape"));
        fixed_text();
        break;
    case kind_pad:
    case kind_via:
        o->layer = layer_from_key(attr(a, "layerfrom"));
        o->layerto = layer_from_key(attr(a, "layerto"));
        // Every layer test, fill, paint and output takes a range from its
        // first layer to its last.
        if (o->layer > o->layerto) {
            std::swap(o->layer, o->layerto);
            o->layers_stored_upward = 1;
        }
        if (!node_attribute(a, "node1", true, node1))
            return false;
        if (kind == kind_pad) {
            o->number = a.integer("number");
            o->shape = text_to_pad_shape(attr(a, "shape"));
            if (!size("width", o->width) || !size("height", o->height) || !size("drill", o->drill))
                return false;
        } else {
            o->shape = 0;
            if (!size("width", o->width) || !size("drill", o->drill))
                return false;
            o->height = o->width;
        }
        break;
    case kind_port:
    case kind_power:
        layer_pair("layer");
        if (!node_attribute(a, "node1", true, node1))
            return false;
        o->textposition = text_to_text_position(attr(a, "textposition"));
        if (!text_attribute(a, "name", o->text))
            return false;
        if (kind == kind_port) {
            o->shape = text_to_port_shape(attr(a, "shape"));
        } else {
            o->shape = text_to_power_shape(attr(a, "shape"));
            o->fillpolygon = yn_to_bool(attr(a, "showname"));
        }
        fixed_text();
        break;
    case kind_groundplane: {
        layer_pair("layer");
        if (!whole_points("points", 2) || !points_attribute(a, "points", o->points))
            return false;
        if (!text_attribute(a, "net", o->text))
            return false;
        const qint64 spacing = integer("spacing");
        const qint64 grid = integer("grid");
        const qint64 style = integer("style");
        if (!in_range(a, "spacing", spacing, 0, plane_spacing_max)
            || !in_range(a, "grid", grid, plane_grid_min, plane_grid_max)
            || !in_range(a, "style", style, 0, plane_style_max))
            return false;
        o->penwidth = double(spacing);
        o->width = qint32(grid);
        o->shape = quint8(style);
        if (!whole_points("lines", 4) || !points_attribute(a, "lines", o->lines))
            return false;
        break;
    }
    default:
        return unexpected_element(name);
    }

    // Every check has passed: the object joins its nodes, scene and part.
    if (kind == kind_wire) {
        o->node1 = node1;
        o->node2 = node2;
        node1->connected.append(o);
        node2->connected.append(o);
    } else if (node1) {
        o->node1 = node1;
        node1->owner = o;
        if (project && (kind == kind_pad || kind == kind_via))
            node1->net = a.integer("net");
    }
    // A board saved filled writes "lines" for every plane, empty where the
    // fill found no room, and saved sketched for none: one plane that
    // carries it tells that the board was filled, whatever the others hold.
    if (kind == kind_groundplane && a.contains("lines"))
        read_view->ground_plane_sketch = 0;
    read_object = owned.release();
    read_scene->object_list.append(read_object);
    unsorted_scene = read_scene;
    if (project && read_component)
        read_component->add_object(read_object);
    // The part's rectangle grows by each object as it is read, not from
    // its first object every time.
    read_object->update_own_geometry();
    if (myComponent *owner = read_object->owner)
        owner->unite_last_object_rect();
    return true;
}

// Writing.

void xml_writer::write_object(object_data *o)
{
    const bool schematic = write_view->is_schematic;
    const bool project = file_type == file_project;
    line = object_kind_key(o->kind);
    check(!line.isEmpty(), [&] { return QString(QLatin1String("kind=") + QString::number(o->kind)); });
    // Pen widths and spacings are cut toward zero.
    const qint32 pen = saturate_to_int(o->penwidth);
    auto pen_width = [&](quint8 as_schematic) {
        check(coordinate_in_range(pen), [&] { return QString(QLatin1String("penwidth=") + QString::number(pen)); });
        // On a board the width is its number, as pen_width_to_text gives it.
        if (as_schematic)
            append("penwidth", pen_width_to_text(pen, as_schematic));
        else
            append_int("penwidth", pen);
    };
    auto text_height = [&]() {
        check(o->textheight >= text_height_min && o->textheight <= text_height_max,
              [&] { return QString(QLatin1String("height=") + QString::number(o->textheight)); });
        append_int("height", o->textheight);
    };
    auto size = [&](const char *name, qint32 v) { append_coordinate(name, v); };
    // The node an object owns: written, and counted as claimed.
    auto owned_node = [&]() {
        append_node("node1", o->node1);
        claim_node(o->node1);
    };
    // Pads and vias: their layer range, from the bottom to the top where
    // the file it came from held it so.
    auto layer_range = [&]() {
        const bool upward = o->layers_stored_upward && o->layer < o->layerto;
        append("layerfrom", layer_key(upward ? o->layerto : o->layer));
        append("layerto", layer_key(upward ? o->layer : o->layerto));
    };
    // Pins, ports and power symbols end with their name, its place and a shape.
    auto name_and_shape = [&](const QString &shape) {
        append_text("name", o->text);
        append("textposition", text_position_to_text(o->textposition));
        append("shape", shape);
    };
    switch (o->kind) {
    case kind_wire:
        append("layer", layer_key(o->layer));
        append_node("node1", o->node1);
        append_node("node2", o->node2);
        if (!schematic)
            pen_width(0);
        break;
    case kind_polyline:
        append("layer", layer_key(o->layer));
        append_points("points", o->points);
        pen_width(schematic);
        break;
    case kind_ellipse:
    case kind_rectangle:
        append("layer", layer_key(o->layer));
        append_point("point1", o->point1.x(), o->point1.y());
        size("width", o->width);
        size("height", o->height);
        append("fillpolygon", bool_to_yn(o->fillpolygon));
        pen_width(schematic);
        break;
    case kind_polygon:
        append("layer", layer_key(o->layer));
        check(o->points.size() != 1, [&] { return QString(QLatin1String("points=") + points_to_text(o->points)); });
        append_points("points", o->points);
        pen_width(schematic);
        append("fillpolygon", bool_to_yn(o->fillpolygon));
        break;
    case kind_text:
        append("layer", layer_key(o->layer));
        append_point("point1", o->point1.x(), o->point1.y());
        append_text("text", o->text);
        text_height();
        append("bold", bool_to_yn(o->bold));
        append("italic", bool_to_yn(o->italic));
        append("textposition", text_position_to_text(o->textposition));
        if (!schematic)
            append("textmirror", bool_to_yn(o->textmirror));
        break;
    case kind_ident:
    case kind_value:
        append("layer", layer_key(o->layer));
        append_point("point1", o->point1.x(), o->point1.y());
        if (!schematic && o->kind == kind_ident) {
            text_height();
            append("bold", bool_to_yn(o->bold));
            append("italic", bool_to_yn(o->italic));
        }
        append("textposition", text_position_to_text(o->textposition));
        // Only a mirror that is not its side's is written: a file of older
        // writers, which hold none, reads as it always did.
        if (!schematic && bool(o->textmirror) != side_text_mirror(o->layer))
            append("textmirror", bool_to_yn(o->textmirror));
        break;
    case kind_pin:
        append("layer", layer_key(o->layer));
        owned_node();
        append_int("number", o->number);
        name_and_shape(pin_shape_to_text(o->shape));
        break;
    case kind_partpin:
        append("layer", layer_key(o->layer));
        append_int("part", o->drill);
        append_point("point1", o->point1.x(), o->point1.y());
        append_int("number", o->number);
        name_and_shape(pin_shape_to_text(o->shape));
        break;
    case kind_pad:
        layer_range();
        owned_node();
        append_int("number", o->number);
        if (project)
            append_int("net", o->node1 ? o->node1->net : 0);
        append("shape", pad_shape_to_text(o->shape));
        size("width", o->width);
        size("height", o->height);
        size("drill", o->drill);
        break;
    case kind_via:
        layer_range();
        owned_node();
        if (project)
            append_int("net", o->node1 ? o->node1->net : 0);
        size("width", o->width);
        size("drill", o->drill);
        break;
    case kind_port:
        append("layer", layer_key(o->layer));
        owned_node();
        name_and_shape(port_shape_to_text(o->shape));
        break;
    case kind_power:
        append("layer", layer_key(o->layer));
        owned_node();
        name_and_shape(power_shape_to_text(o->shape));
        append("showname", bool_to_yn(o->fillpolygon));
        break;
    case kind_groundplane:
        append("layer", layer_key(o->layer));
        append_points("points", o->points);
        append_text("net", o->text);
        check(pen >= 0 && pen <= plane_spacing_max,
              [&] { return QString(QLatin1String("spacing=") + QString::number(pen)); });
        append_int("spacing", pen);
        check(o->width >= plane_grid_min && o->width <= plane_grid_max,
              [&] { return QString(QLatin1String("grid=") + QString::number(o->width)); });
        append_int("grid", o->width);
        check(o->shape <= plane_style_max,
              [&] { return QString(QLatin1String("style=") + QString::number(o->shape)); });
        append_int("style", o->shape);
        if (!write_view->ground_plane_sketch) {
            // The hatch is pairs of segment ends.
            check(o->lines.size() % 2 == 0,
                  [&] { return QString(QLatin1String("lines=") + points_to_text(o->lines)); });
            append_points("lines", o->lines);
        }
        break;
    default:
        break;
    }
    line += QLatin1String(" /");
    write_line();
}
