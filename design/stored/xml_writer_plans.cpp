/*
 * Makes attribute lists and quoted value texts at their first request and answers later ones from
 * its arrays. Lists are found by object kind and context, value texts by kind and value. The bytes
 * made for them are laid out in blocks the plans own, so they last only as long as the plans do.
 */
#include "design/stored/xml_writer_plans.h"

#include <algorithm>

#include "design/stored/stored_component_attributes.h"
#include "design/stored/value_codecs.h"
#include "design/stored/xml_writer.h"

namespace {

// Gives 0 to 7, within context_count: a schematic context that is filled but no project gives 1 |
// 4 = 5.
int context_index(const stored_context &context)
{
    return (context.schematic ? 1 : 0) | (context.project ? 2 : 0) | (context.filled ? 4 : 0);
}

// The room the kept bytes are taken from, a block at a time.
constexpr size_t kept_block_size = 4096;

// The text of a value of the kind, as every writer of the kind's
// attributes gives it.
QString enumerated_text(xml_enumerated kind, quint8 value)
{
    switch (kind) {
    case xml_enumerated::layer:
        return layer_key(value);
    case xml_enumerated::yes_no:
        return bool_to_yn(value);
    case xml_enumerated::text_position:
        return text_position_to_text(value);
    case xml_enumerated::pin_shape:
        return pin_shape_to_text(value);
    case xml_enumerated::port_shape:
        return port_shape_to_text(value);
    case xml_enumerated::power_shape:
        return power_shape_to_text(value);
    case xml_enumerated::pad_shape:
        return pad_shape_to_text(value);
    }
    return QString();
}

}  // namespace

// The 7 * 256 = 1792 entries start with null bytes, which value_text takes as not made yet.
xml_writer_plans::xml_writer_plans() : values(new xml_made_bytes[xml_enumerated_count * 256]()) {}

xml_writer_plans::~xml_writer_plans() = default;

char *xml_writer_plans::keep_room(size_t size)
{
    // Zeroed, so that the pad behind the bytes is always the same.
    const size_t needed = size + xml_bytes_pad;
    // The rest of a block too small for the request is given up. A size of 4090 needs 4106 with
    // the pad and gets a block of its own size. Blocks stay where they are while the vector grows,
    // so earlier pointers hold.
    if (needed > kept_free) {
        const size_t block = std::max(needed, kept_block_size);
        kept.emplace_back(new char[block]());
        kept_at = kept.back().get();
        kept_free = block;
    }
    char *room = kept_at;
    kept_at += needed;
    kept_free -= needed;
    return room;
}

xml_made_bytes xml_writer_plans::keep(const char *bytes, size_t size)
{
    char *room = keep_room(size);
    std::memcpy(room, bytes, size);
    xml_made_bytes made;
    made.bytes = room;
    made.size = int(size);
    return made;
}

xml_attribute_name xml_writer_plans::made_name(const char *name)
{
    // ` name="`
    const size_t n = std::strlen(name);
    // The name layer takes 5 + 3 = 8 bytes. The plain name is kept as the caller's pointer, so it
    // must outlive the result.
    char *room = keep_room(n + 3);
    room[0] = ' ';
    std::memcpy(room + 1, name, n);
    room[n + 1] = '=';
    room[n + 2] = '"';
    xml_attribute_name made;
    made.bytes = room;
    made.size = int(n + 3);
    made.name = name;
    return made;
}

const std::vector<xml_object_step> &xml_writer_plans::object_steps(quint8 kind, const stored_object_kind &described,
                                                                   const stored_context &context)
{
    const int at = int(kind) * context_count + context_index(context);
    std::vector<xml_object_step> &steps = objects[at];
    // A flag is needed because a finished list may be empty. The steps point into the described
    // table, which must stay in place.
    if (!objects_made[at]) {
        objects_made[at] = true;
        for (const stored_object_attribute *e = described.begin; e != described.end; ++e) {
            if (e->stands_in(context))
                steps.push_back({e, made_name(e->name)});
        }
    }
    return steps;
}

const std::vector<xml_component_step> &xml_writer_plans::component_steps(const stored_context &context)
{
    const int at = context_index(context);
    std::vector<xml_component_step> &steps = components[at];
    if (!components_made[at]) {
        components_made[at] = true;
        const stored_component_attributes &list = stored_component_list();
        for (const stored_component_attribute *e = list.begin; e != list.end; ++e) {
            if (e->stands_in(context))
                steps.push_back({e, made_name(e->name)});
        }
    }
    return steps;
}

const xml_made_bytes &xml_writer_plans::make_value_text(xml_enumerated kind, quint8 value)
{
    // Quoted as any other value is: the quote that opens it is the name's.
    xml_line quoted;
    quoted.append_quoted(enumerated_text(kind, value));
    xml_made_bytes &made = values[int(kind) * 256 + value];
    // Leaves out the opening quote: a quoted Y of 3 bytes is kept as 2, the letter and its closing
    // quote.
    made = keep(quoted.bytes.constData() + 1, size_t(quoted.bytes.size() - 1));
    return made;
}
