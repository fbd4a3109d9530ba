#include "design/stored/read_attribute_names.h"

#include <QByteArray>
#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "design/program/settings_table.h"
#include "design/stored/stored_component_attributes.h"
#include "design/stored/stored_object_attributes.h"

namespace {

// The names of the element tables, sorted; fixed once built.
std::vector<QByteArray> table_names()
{
    std::vector<QByteArray> names;
    for (const stored_object_kind &kind : stored_object_kinds) {
        for (const stored_object_attribute *a = kind.begin; a != kind.end; ++a)
            names.emplace_back(a->name);
    }
    const stored_component_attributes &component = stored_component_list();
    for (const stored_component_attribute *a = component.begin; a != component.end; ++a)
        names.emplace_back(a->name);
    // The hatch's mark, a node's place, the roots' version and the
    // documents' own.
    for (const char *name : {empty_hatch_mark, "point", "version", "type", "name", "pagewidth", "pageheight",
                             "organization", "title", "docnum", "rev", "date", "origin", "html"})
        names.emplace_back(name);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

bool sorted_holds(const std::vector<QByteArray> &names, const char *name, int size)
{
    const QByteArray key = QByteArray::fromRawData(name, size);
    return std::binary_search(names.begin(), names.end(), key);
}

}  // namespace

bool attribute_name_read(const char *name, int size)
{
    static const std::vector<QByteArray> tables = table_names();
    if (sorted_holds(tables, name, size))
        return true;
    // The project's settings as the table holds them now: it is filled at
    // start, and a copy of its keys is made again when its size changes.
    static std::mutex guard;
    static std::vector<QByteArray> settings;
    static int settings_size = -1;
    const std::lock_guard<std::mutex> lock(guard);
    if (settings_size != settings_table.size()) {
        settings.clear();
        for (const setting_entry &entry : settings_table)
            settings.push_back(entry.key.toLatin1());
        std::sort(settings.begin(), settings.end());
        settings_size = settings_table.size();
    }
    return sorted_holds(settings, name, size);
}
