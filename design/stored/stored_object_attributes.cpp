// The attribute lists of the stored object kinds, and the fields each kind
// derives or fixes where no attribute holds them.

#include "design/stored/stored_object_attributes.h"

#include <cstddef>

#include "design/program/working_settings.h"
#include "design/records/design_types.h"
#include "design/records/object_data.h"

// Named apart from the other lists, which share their builders' names.
namespace object_lists {
namespace {

using attribute = stored_object_attribute;
using format = stored_format;
using when = stored_when;

// The three null members are the pointers to a flag, a number and a node field. Forms built here
// need none of them, since their reading and writing steps name the object field themselves.
constexpr attribute plain(const char *name, format f, when w = when::always)
{
    return {name, f, w, nullptr, nullptr, nullptr};
}
// The yes_no step reads and writes through this member pointer, so one form serves bold, italic,
// textmirror and fillpolygon alike.
constexpr attribute flag(const char *name, quint8 object_data::*field, when w = when::always)
{
    return {name, format::yes_no, w, field, nullptr, nullptr};
}
// The form decides the check on reading: coordinate refuses values beyond plus or minus 2^30,
// while integer takes the number without that range.
constexpr attribute number(const char *name, format f, qint32 object_data::*field)
{
    return {name, f, when::always, nullptr, field, nullptr};
}
// Unlike owned_node, this form lets several wires name the same node, and reading a wire leaves
// the node's owner as it is.
constexpr attribute wire_end(const char *name, node_data *object_data::*field)
{
    return {name, format::wire_end, when::always, nullptr, nullptr, field};
}

constexpr attribute layer = plain("layer", format::layer);
constexpr attribute point1 = plain("point1", format::point);
constexpr attribute pen_width = plain("penwidth", format::pen_width);
// The reader refuses a node that already has an owner, and the writer refuses a second object
// claiming it.
constexpr attribute owned_node = plain("node1", format::owned_node);
constexpr attribute text_position = plain("textposition", format::text_position);
constexpr attribute pin_number = number("number", format::integer, &object_data::number);
constexpr attribute pin_name = plain("name", format::text);
constexpr attribute layer_from = plain("layerfrom", format::layer_from);
// Has to follow layer_from in a list: the reader compares the two ends here and swaps them if the
// first is higher. A pad stored from 5 to 2 becomes 2 to 5, marked so that the writer gives 5 to 2
// again.
constexpr attribute layer_to = plain("layerto", format::layer_to);
// The number belongs to the node, not the object: the reader holds it in the links and sets it on
// node1 once all attributes have passed.
constexpr attribute node_net = plain("net", format::node_net, when::in_project);
constexpr attribute width = number("width", format::coordinate, &object_data::width);
constexpr attribute height = number("height", format::coordinate, &object_data::height);
constexpr attribute drill = number("drill", format::coordinate, &object_data::drill);
constexpr attribute fill = flag("fillpolygon", &object_data::fillpolygon);

// A sheet's wire holds no penwidth in the file; sheet_wire_pen supplies it after reading.
constexpr attribute wire[] = {layer, wire_end("node1", &object_data::node1), wire_end("node2", &object_data::node2),
                              plain("penwidth", format::pen_width, when::on_board)};
constexpr attribute polyline[] = {layer, plain("points", format::points), pen_width};
constexpr attribute ellipse_or_rectangle[] = {layer, point1, width, height, fill, pen_width};
// The outline form refuses a single corner, which the points form of a polyline lets through.
constexpr attribute polygon[] = {layer, plain("points", format::outline), pen_width, fill};
constexpr attribute text[] = {layer,
                              point1,
                              plain("text", format::text),
                              plain("height", format::text_height),
                              flag("bold", &object_data::bold),
                              flag("italic", &object_data::italic),
                              text_position,
                              flag("textmirror", &object_data::textmirror, when::on_board)};
// The layer has to come before textmirror, because a missing mirror is worked out from the layer
// already read. An ident on the bottom copper without the attribute is read as mirrored.
constexpr attribute ident[] = {layer,
                               point1,
                               plain("height", format::text_height, when::on_board),
                               flag("bold", &object_data::bold, when::on_board),
                               flag("italic", &object_data::italic, when::on_board),
                               text_position,
                               plain("textmirror", format::side_mirror, when::on_board)};
constexpr attribute value[] = {layer, point1, text_position, plain("textmirror", format::side_mirror, when::on_board)};
constexpr attribute pin[] = {layer, owned_node, pin_number, pin_name, text_position, plain("shape", format::pin_shape)};
// The part number is kept in the drill field. The pin has its own point1 here, where a placed pin
// names a node.
constexpr attribute partpin[] = {layer,
                                 number("part", format::integer, &object_data::drill),
                                 point1,
                                 pin_number,
                                 pin_name,
                                 text_position,
                                 plain("shape", format::pin_shape)};
constexpr attribute pad[] = {
    layer_from, layer_to, owned_node, pin_number, node_net, plain("shape", format::pad_shape), width, height, drill,
};
constexpr attribute via[] = {layer_from, layer_to, owned_node, node_net, width, drill};
constexpr attribute port[] = {layer, owned_node, pin_name, text_position, plain("shape", format::port_shape)};
// The showname flag is kept in fillpolygon.
constexpr attribute power[] = {layer,
                               owned_node,
                               pin_name,
                               text_position,
                               plain("shape", format::power_shape),
                               flag("showname", &object_data::fillpolygon)};
// A plane reuses general fields: the net name goes to text, the spacing to penwidth, the grid to
// width and the style to shape. The writer puts out the hatch only for a board that is not
// sketched.
constexpr attribute groundplane[] = {layer,
                                     plain("points", format::points),
                                     plain("net", format::text),
                                     plain("spacing", format::plane_spacing),
                                     plain("grid", format::plane_grid),
                                     plain("style", format::plane_style),
                                     plain("lines", format::hatch, when::filled)};

// The text of pins, ports, power symbols and a sheet's idents and values:
// the one size, upright and plain.
void fixed_text_style(object_data &o, const stored_context &)
{
    // Derive functions run after the attributes are read and before the object is linked, so these
    // values replace whatever the object held.
    o.textheight = 8;
    o.bold = 0;
    o.italic = 0;
}

// A board's ident keeps its own size and style; a sheet's has the fixed one.
void sheet_ident_text_style(object_data &o, const stored_context &context)
{
    if (context.schematic)
        fixed_text_style(o, context);
}

// A sheet's wires are drawn with the project's wire width.
void sheet_wire_pen(object_data &o, const stored_context &context)
{
    // The width is taken from the setting as it stands when the sheet is read, and the writer does
    // not store it for a sheet.
    if (context.schematic)
        o.penwidth = sch_pen_width_wire;
}

// A via is round: as high as it is wide.
void round_via(object_data &o, const stored_context &)
{
    // Needs the width already read; it is set before linking updates the object's geometry.
    o.height = o.width;
}

// The array reference lets the compiler deduce the length, so a list can grow without a count to
// keep in step. Without a derive function the pointer stays null, and the reader skips that step.
template <std::size_t n>
constexpr stored_object_kind described(const attribute (&list)[n],
                                       void (*derive)(object_data &, const stored_context &) = nullptr)
{
    return {list, list + n, derive};
}
}  // namespace
}  // namespace object_lists

// The outline being drawn is never stored.
const stored_object_kind stored_object_kinds[stored_object_kind_count] = {
    object_lists::described(object_lists::wire, object_lists::sheet_wire_pen),
    object_lists::described(object_lists::polyline),
    object_lists::described(object_lists::ellipse_or_rectangle),
    object_lists::described(object_lists::ellipse_or_rectangle),
    object_lists::described(object_lists::polygon),
    object_lists::described(object_lists::text),
    object_lists::described(object_lists::ident, object_lists::sheet_ident_text_style),
    object_lists::described(object_lists::value, object_lists::fixed_text_style),
    object_lists::described(object_lists::pin, object_lists::fixed_text_style),
    object_lists::described(object_lists::pad),
    object_lists::described(object_lists::via, object_lists::round_via),
    object_lists::described(object_lists::port, object_lists::fixed_text_style),
    object_lists::described(object_lists::power, object_lists::fixed_text_style),
    object_lists::described(object_lists::groundplane),
    {nullptr, nullptr, nullptr},
    object_lists::described(object_lists::partpin, object_lists::fixed_text_style),
};
// The table follows the numbers of the kinds, with partpin last. This catches a count that no
// longer fits the last kind, but not two entries in the wrong order, nor a missing one, which
// would be filled with nulls.
static_assert(kind_partpin + 1 == stored_object_kind_count, "one description for each object kind");
