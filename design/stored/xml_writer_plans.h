#pragma once
// What a save makes once and then writes for every element: the attributes
// an object kind or a symbol or footprint element writes in a context,
// walked from the kind's table into a list of the ones that stand there,
// each with its ` name="` made; and the texts of the values of few kinds
// (layer keys, shapes, text positions, "Y" and "N") as a line holds them.

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstring>
#include <memory>
#include <vector>

#include "design/stored/stored_object_attributes.h"

struct stored_component_attribute;

// Bytes made once for the writer's lines. They are followed by at least
// xml_bytes_pad more, so that a short run is copied in one move of fixed
// size.
struct xml_made_bytes {
    const char *bytes = nullptr;
    int size = 0;
};
constexpr int xml_bytes_pad = 16;

// The bytes at out, as many as bytes holds: a room of at least
// max(size, xml_bytes_pad) bytes is written to. Answers their end.
inline char *put_made_bytes(char *out, const xml_made_bytes &made)
{
    if (made.size <= xml_bytes_pad)
        std::memcpy(out, made.bytes, xml_bytes_pad);
    else
        std::memcpy(out, made.bytes, size_t(made.size));
    return out + made.size;
}

// ` name="` before an attribute's value, and the name for the messages.
struct xml_attribute_name : xml_made_bytes {
    const char *name = nullptr;
};

struct xml_object_step {
    const stored_object_attribute *attribute;
    xml_attribute_name name;
};

struct xml_component_step {
    const stored_component_attribute *attribute;
    xml_attribute_name name;
};

// The values of few kinds whose texts are made once.
enum class xml_enumerated : quint8 { layer, yes_no, text_position, pin_shape, port_shape, power_shape, pad_shape };
constexpr int xml_enumerated_count = 7;

class xml_writer_plans {
public:
    xml_writer_plans();
    ~xml_writer_plans();
    xml_writer_plans(const xml_writer_plans &) = delete;
    xml_writer_plans &operator=(const xml_writer_plans &) = delete;

    // The attributes of an object of the kind (described by described) that
    // stand in the context, in the table's order.
    const std::vector<xml_object_step> &object_steps(quint8 kind, const stored_object_kind &described,
                                                     const stored_context &context);
    // The same of a symbol or footprint element.
    const std::vector<xml_component_step> &component_steps(const stored_context &context);
    // The value's text, as a line holds it after ` name="`: quoted as the
    // writer quotes every value, with its closing quote.
    const xml_made_bytes &value_text(xml_enumerated kind, quint8 value)
    {
        const xml_made_bytes &made = values[int(kind) * 256 + value];
        return made.bytes ? made : make_value_text(kind, value);
    }

    // ` name="` made for a name of the writer's own lines.
    xml_attribute_name made_name(const char *name);

private:
    const xml_made_bytes &make_value_text(xml_enumerated kind, quint8 value);
    // Bytes with the pad behind them, kept as long as the plans.
    xml_made_bytes keep(const char *bytes, size_t size);
    char *keep_room(size_t size);

    // By kind and context (context_index).
    static constexpr int context_count = 8;
    std::vector<xml_object_step> objects[stored_object_kind_count * context_count];
    bool objects_made[stored_object_kind_count * context_count] = {};
    std::vector<xml_component_step> components[context_count];
    bool components_made[context_count] = {};
    // By kind and value; empty until first asked for.
    std::unique_ptr<xml_made_bytes[]> values;
    std::vector<std::unique_ptr<char[]>> kept;
    char *kept_at = nullptr;
    size_t kept_free = 0;
};
