#include "design/stored/read_attribute_names.h"

#include <QByteArray>
#include <algorithm>
#include <mutex>
#include <vector>

#include "design/program/settings_table.h"
#include "design/stored/stored_component_attributes.h"
#include "design/stored/stored_limits.h"
#include "design/stored/stored_object_attributes.h"
#include "design/stored/value_codecs.h"

namespace {

// A number, a node, a layer, a flag, a position, a shape or a pen width:
// none that is read is nearly this long.
constexpr int short_value_bound = stored_text_length_max;

struct read_name {
    QByteArray name;
    int bound;
    bool operator<(const read_name &other) const { return name < other.name; }
};

// The names an element's reader asks for, sorted.
using name_list = std::vector<read_name>;

void sort_names(name_list &names)
{
    std::stable_sort(names.begin(), names.end());
    // A name listed twice keeps its first bound.
    names.erase(std::unique(names.begin(), names.end(),
                            [](const read_name &a, const read_name &b) { return a.name == b.name; }),
                names.end());
}

int object_bound(stored_format format)
{
    switch (format) {
    case stored_format::points:
    case stored_format::outline:
    case stored_format::hatch:
        return read_value_unbounded;
    default:
        // A text's bound is the stored text's, as the short values'.
        return short_value_bound;
    }
}

int component_bound(const stored_component_attribute &a)
{
    switch (a.format) {
    case component_format::text:
        return a.limit;
    case component_format::plain:
        return read_value_unbounded;
    default:
        return short_value_bound;
    }
}

// The elements the readers take attributes of, by the index the filter
// keeps: the project's root first (its settings are looked up apart), the
// documents, the components, the nodes, then each object kind by its
// number (the kind of no stored element included, with nothing read).
enum element_index : int {
    element_project,
    element_document,
    element_symbol,
    element_footprint,
    element_node,
    element_objects,
    element_count = element_objects + stored_object_kind_count,
};

struct element_table {
    std::vector<QByteArray> element_names;  // by element_index
    std::vector<name_list> names;           // by element_index
};

element_table make_tables()
{
    element_table t;
    t.element_names.resize(element_count);
    t.names.resize(element_count);
    t.element_names[element_project] = "ardvinproject";
    t.element_names[element_document] = "document";
    t.element_names[element_symbol] = "symbol";
    t.element_names[element_footprint] = "footprint";
    t.element_names[element_node] = "node";
    // The roots' "version" is read and never used: it is passed over, and
    // so are all attributes of a symbol's or footprint's root.
    const int text_bound = stored_text_length_max;
    t.names[element_document] = {{"type", short_value_bound},
                                 {"name", text_bound},
                                 {"pagewidth", short_value_bound},
                                 {"pageheight", short_value_bound},
                                 {"organization", text_bound},
                                 {"title", text_bound},
                                 {"docnum", text_bound},
                                 {"rev", text_bound},
                                 {"date", text_bound},
                                 {"origin", short_value_bound},
                                 {"html", info_html_length_max}};
    name_list component;
    const stored_component_attributes &list = stored_component_list();
    for (const stored_component_attribute *a = list.begin; a != list.end; ++a)
        component.push_back({a->name, component_bound(*a)});
    t.names[element_symbol] = component;
    t.names[element_footprint] = component;
    t.names[element_node] = {{"point", short_value_bound}};
    for (int kind = 0; kind < stored_object_kind_count; ++kind) {
        const stored_object_kind &k = stored_object_kinds[kind];
        if (!k.begin)
            continue;
        t.element_names[size_t(element_objects + kind)] = object_kind_key(quint8(kind)).data();
        name_list &names = t.names[size_t(element_objects + kind)];
        for (const stored_object_attribute *a = k.begin; a != k.end; ++a) {
            names.push_back({a->name, object_bound(a->format)});
            // Beside a hatch, the mark of a plane filled without copper.
            if (a->format == stored_format::hatch)
                names.push_back({empty_hatch_mark, read_value_unbounded});
        }
    }
    for (name_list &names : t.names)
        sort_names(names);
    return t;
}

const element_table &tables()
{
    static const element_table t = make_tables();
    return t;
}

const read_name *find_name(const name_list &names, const char *name, int size)
{
    const read_name key{QByteArray::fromRawData(name, size), 0};
    const auto found = std::lower_bound(names.begin(), names.end(), key);
    return found != names.end() && found->name == key.name ? &*found : nullptr;
}

bool setting_read(const char *name, int size, int &bound)
{
    // The project's settings as the table holds them now: it is filled at
    // start, and a copy of its keys is made again when its size changes.
    static std::mutex guard;
    static name_list settings;
    static int settings_size = -1;
    const std::lock_guard<std::mutex> lock(guard);
    if (settings_size != settings_table.size()) {
        settings.clear();
        for (const setting_entry &entry : settings_table)
            settings.push_back({entry.key.toLatin1(), stored_text_length_max});
        sort_names(settings);
        settings_size = settings_table.size();
    }
    const read_name *found = find_name(settings, name, size);
    if (found)
        bound = found->bound;
    return found != nullptr;
}

}  // namespace

int read_element_of(const char *name, int size)
{
    const QByteArray key = QByteArray::fromRawData(name, size);
    const std::vector<QByteArray> &names = tables().element_names;
    for (size_t i = 0; i < names.size(); ++i) {
        if (!names[i].isEmpty() && names[i] == key)
            return int(i);
    }
    return read_element_none;
}

bool attribute_read(int element, const char *name, int size, int &bound)
{
    bound = read_value_unbounded;
    if (element < 0 || element >= element_count)
        return false;
    if (const read_name *found = find_name(tables().names[size_t(element)], name, size)) {
        bound = found->bound;
        return true;
    }
    return element == element_project && setting_read(name, size, bound);
}
