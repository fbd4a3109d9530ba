// The attribute list of the stored symbol and footprint elements.

#include "design/stored/stored_component_attributes.h"

#include "design/records/my_component.h"
#include "design/stored/stored_limits.h"

// Named apart from the other lists, which share their builders' names.
namespace component_lists {
namespace {

using attribute = stored_component_attribute;
using format = component_format;
using when = component_when;

// The three member pointers tell copy() what to move, so a builder sets just one and leaves the
// others null.
constexpr attribute number(const char *name, format f, qint32 myComponent::*field, when w = when::always)
{
    return {name, f, w, 0, field, nullptr, nullptr};
}
// The limit counts only for format::text: reading and writing a plain text do not look at it.
constexpr attribute text(const char *name, format f, QString myComponent::*field, when w = when::always,
                         int limit = stored_text_length_max)
{
    return {name, f, w, limit, nullptr, field, nullptr};
}
constexpr attribute flag(const char *name, quint8 myComponent::*field)
{
    return {name, format::yes_no, when::on_schematic, 0, nullptr, nullptr, field};
}

// The reader goes through the rows in this order, and partcount must stand before part: part is
// checked against the partcount just read, so with a partcount of 2 a part of 3 is out of range.
// The attribute "name" fills ident, which a part file's own component does not take over.
const attribute list[] = {
    number("idstamp", format::integer, &myComponent::idstamp),
    number("partcount", format::part_count, &myComponent::partcount, when::on_schematic),
    number("part", format::part, &myComponent::part, when::project_schematic),
    // The alias leaves room for the "***" of the ident a part file's own
    // component is given.
    text("alias", format::text, &myComponent::alias, when::always, stored_text_length_max - 3),
    text("name", format::text, &myComponent::ident),
    text("value", format::text, &myComponent::value),
    flag("pinnumbervisible", &myComponent::pinnumbervisible),
    flag("pinnamevisible", &myComponent::pinnamevisible),
    text("ungatedpins", format::plain, &myComponent::ungatedpins, when::on_schematic),
    text("footprintlink", format::plain, &myComponent::footprintlink, when::linked),
    text("devices", format::plain, &myComponent::devices, when::symbol_file),
    {"anchorpoint", format::point, when::in_project, 0, nullptr, nullptr, nullptr},
};

const stored_component_attributes whole_list = {list, list + sizeof(list) / sizeof(list[0])};

}  // namespace
}  // namespace component_lists

void stored_component_attribute::copy(const myComponent &from, myComponent &to) const
{
    // The first member pointer that is not null picks the field. A row with none, as anchorpoint
    // has, falls to the last branch, so a new row of another type without a pointer would copy the
    // anchor point instead of its own field.
    if (number)
        to.*number = from.*number;
    else if (text)
        to.*text = from.*text;
    else if (flag)
        to.*flag = from.*flag;
    else
        to.anchorpoint = from.anchorpoint;
}

const stored_component_attributes &stored_component_list()
{
    return component_lists::whole_list;
}
