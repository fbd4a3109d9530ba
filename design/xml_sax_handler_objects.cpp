// The file reader's object elements: every field of an object from its
// attributes, its nodes checked before anything is linked.

#include <memory>

#include "design/design_state.h"
#include "design/my_component.h"
#include "design/node_data.h"
#include "design/object_data.h"
#include "design/program_state.h"
#include "design/stored_limits.h"
#include "design/value_codecs.h"
#include "design/view_data.h"
#include "design/working_settings.h"
#include "design/xml_sax_handler.h"

// Turns one object element into an object_data linked to its nodes, scene and component. Fields
// are read and checked in a switch on the kind, while the object is still held by a local owner
// and nothing else points to it. Only after the switch are nodes, scene and component changed, so
// a refused element leaves them as they were. Nodes are named by their position in
// read_view->nodes and must already have been read.
QT_WARNING_DISABLE_DEPRECATED

static QString attr(const QXmlAttributes &attributes, const char *name)
{
    return attributes.value(QLatin1String(name));
}

// Looks up a node by its list position. Wires pass owning as false and may share a node; the other
// kinds pass true and are refused a node that already has an owner.
bool xml_sax_handler::node_attribute(const QXmlAttributes &attributes, const char *name, bool owning, node_data *&node)
{
    node = nullptr;
    const QString text = attr(attributes, name);
    bool number = false;
    // The number flag tells a stored 0 from missing or malformed text, which would otherwise link
    // the object to the first node.
    const int index = text.toInt(&number);
    const QString detail = QLatin1String(name) + QLatin1Char('=') + text;
    if (!number || index < 0 || index >= read_view->nodes.size())
        return wrong_attribute_value(detail);
    node = read_view->nodes.at(index);
    // A connection point belongs to one pin, port, power symbol, pad or via.
    if (owning && node->owner)
        return wrong_attribute_value(detail);
    return true;
}

// A list of coordinates that comes in whole groups of `group` numbers: x, y
// pairs, or the two ends of each hatch segment. A stray last number would
// be dropped without a word.
static bool whole_groups(const QString &text, int group)
{
    // Counts the commas plus one: "1,2,3" is 3 numbers, which leaves a remainder of 1 in pairs and
    // is refused. Empty text counts as 0 numbers and passes.
    const int numbers = text.isEmpty() ? 0 : text.count(QLatin1Char(',')) + 1;
    return numbers % group == 0;
}

bool xml_sax_handler::read_object_element(const QString &name, const QXmlAttributes &a)
{
    const quint8 kind = object_kind_from_name(name);
    // Held by unique_ptr so that each early return below deletes the unfinished object.
    std::unique_ptr<object_data> owned(new object_data(kind));
    object_data *o = owned.get();
    const bool schematic = read_view->is_schematic;
    const bool project = file_type == file_project;
    auto integer = [&](const char *n) { return qint64(attr(a, n).toInt()); };
    auto layer_pair = [&](const char *n) {
        // Kinds with a single layer span from it to itself; pads and vias read both ends
        // separately.
        o->layer = layer_from_key(attr(a, n));
        o->layerto = o->layer;
    };
    // Sizes and pen widths stay within the coordinate range.
    auto size = [&](const char *n, qint32 &field) {
        const qint64 v = integer(n);
        // The field is set before the check, which does no harm because a refusal discards the
        // whole object.
        field = qint32(v);
        return in_range(a, n, v, -stored_coordinate_limit, stored_coordinate_limit);
    };
    auto pen_width = [&]() {
        const qint32 w = text_to_pen_width(attr(a, "penwidth"), schematic);
        o->penwidth = w;
        return in_range(a, "penwidth", w, -stored_coordinate_limit, stored_coordinate_limit);
    };
    auto text_height = [&]() {
        const qint64 h = integer("height");
        // The check uses the wide h, not the narrowed field: a height of 300 would turn into 44 in
        // a qint8 and could pass as valid.
        o->textheight = qint8(h);
        return in_range(a, "height", h, text_height_min, text_height_max);
    };
    auto fixed_text = [&]() {
        // For kinds whose height, bold and italic are not read from the file, these must be set
        // here.
        o->textheight = 8;
        o->bold = 0;
        o->italic = 0;
    };
    auto whole_points = [&](const char *n, int group) {
        const QString text = attr(a, n);
        return whole_groups(text, group) || wrong_attribute_value(QLatin1String(n) + QLatin1Char('=') + text);
    };
    // Both stay null for kinds without nodes, which the linking step after the switch relies on.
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
            // Schematic wires share one fixed width, so a stored penwidth is ignored; board wires
            // read their own.
            o->penwidth = sch_pen_width_wire;
        }
        break;
    case kind_polyline:
        layer_pair("layer");
        if (!points_attribute(a, "points", o->points) || !pen_width())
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
        if (!points_attribute(a, "points", o->points) || !pen_width())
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
        // Only the ident on a board has a stored font. Values, and idents in a schematic, get the
        // fixed one.
        if (!schematic && kind == kind_ident) {
            if (!text_height())
                return false;
            o->bold = yn_to_bool(attr(a, "bold"));
            o->italic = yn_to_bool(attr(a, "italic"));
        } else {
            fixed_text();
        }
        o->textposition = text_to_text_position(attr(a, "textposition"));
        break;
    case kind_pin:
        layer_pair("layer");
        if (!node_attribute(a, "node1", true, node1))
            return false;
        o->textposition = text_to_text_position(attr(a, "textposition"));
        o->number = attr(a, "number").toInt();
        if (!text_attribute(a, "name", o->text))
            return false;
        o->shape = text_to_pin_shape(attr(a, "shape"));
        fixed_text();
        break;
    case kind_partpin:
        o->layer = layer_from_key(attr(a, "layer"));
        // For a partpin, drill holds the part number, not a hole size. The object has a point of
        // its own instead of a node.
        o->drill = attr(a, "part").toInt();
        o->layerto = o->layer;
        if (!point_attribute(a, "point1", o->point1))
            return false;
        o->textposition = text_to_text_position(attr(a, "textposition"));
        o->number = attr(a, "number").toInt();
        if (!text_attribute(a, "name", o->text))
            return false;
        o->shape = text_to_pin_shape(attr(a, "shape"));
        fixed_text();
        break;
    case kind_pad:
    case kind_via:
        o->layer = layer_from_key(attr(a, "layerfrom"));
        o->layerto = layer_from_key(attr(a, "layerto"));
        // The span must run from the lower layer number to the higher; equal layers are allowed.
        if (o->layer > o->layerto)
            return wrong_attribute_value(QLatin1String("layerto=") + attr(a, "layerto"));
        if (!node_attribute(a, "node1", true, node1))
            return false;
        if (kind == kind_pad) {
            o->number = attr(a, "number").toInt();
            o->shape = text_to_pad_shape(attr(a, "shape"));
            if (!size("width", o->width) || !size("height", o->height) || !size("drill", o->drill))
                return false;
        } else {
            o->shape = 0;
            if (!size("width", o->width) || !size("drill", o->drill))
                return false;
            // A via stores one size only, so height copies the width that was just checked.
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
            // For a power symbol, fillpolygon carries the showname flag.
            o->fillpolygon = yn_to_bool(attr(a, "showname"));
        }
        fixed_text();
        break;
    case kind_groundplane: {
        layer_pair("layer");
        // The count is tested on the raw text, before parsing could drop a stray last number.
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
        // A ground plane reuses general fields: penwidth holds the spacing, width the grid, shape
        // the style and text the net. They are narrowed only after the range checks above.
        o->penwidth = double(spacing);
        o->width = qint32(grid);
        o->shape = quint8(style);
        // Each hatch segment needs four numbers. Ten numbers would pass as points, but here 10 % 4
        // leaves 2 and the list is refused.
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
        // A wire whose two ends name the same node is entered in that node's list twice.
        node1->connected.append(o);
        node2->connected.append(o);
    } else if (node1) {
        o->node1 = node1;
        // Setting the owner is what makes node_attribute refuse this node to a later pin, port,
        // power symbol, pad or via.
        node1->owner = o;
        if (project && (kind == kind_pad || kind == kind_via))
            node1->net = attr(a, "net").toInt();
    }
    // A plane stored without hatch lines marks the view as sketched. With several planes, the last
    // one read decides.
    if (kind == kind_groundplane)
        read_view->ground_plane_sketch = o->lines.isEmpty() ? 1 : 0;
    // From here the scene's list holds the object, and the local owner no longer deletes it.
    read_object = owned.release();
    read_scene->object_list.append(read_object);
    unsorted_scene = read_scene;
    if (project && read_component)
        read_component->add_object(read_object);
    // Comes last because the node links and all fields have to be in place before the geometry is
    // worked out.
    read_object->update_geometry();
    return true;
}
