// Components as the stored files hold them: the reader's symbol and
// footprint elements (a project's components, a part file's own part, an
// import into the library preview) beside the writer's component element
// with its objects, both going through the component's attributes
// (design/stored/stored_component_attributes.h).

#include <QFileInfo>
#include <utility>

#include "design/program/program_state.h"
#include "design/program/window_hooks.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/view_data.h"
#include "design/stored/stored_attributes.h"
#include "design/stored/stored_component_attributes.h"
#include "design/stored/stored_limits.h"
#include "design/stored/value_codecs.h"
#include "design/stored/xml_sax_handler.h"
#include "design/stored/xml_writer.h"
#include "design/stored/xml_writer_plans.h"

QT_WARNING_DISABLE_DEPRECATED

// Reading.

bool xml_sax_handler::read_component_element(const element_attributes &attributes)
{
    stored_context context;
    if (importing) {
        // An import goes into the current document, the library preview.
        if (!current_view_data)
            return unexpected_element(QStringLiteral("symbol"));
        context.schematic = current_view_data->is_schematic;
    } else if (file_type == file_project) {
        context.schematic = read_view->is_schematic;
        context.project = true;
    } else {
        context.schematic = file_type == file_symbol;
    }
    myComponent stored;
    if (!read_component_attributes(stored, context, attributes))
        return false;
    if (importing) {
        place_imported_component(stored, context);
        return true;
    }
    if (context.project) {
        // A project's component is the record as read.
        read_component = new myComponent(std::move(stored));
        read_view->components.append(read_component);
        return true;
    }
    return place_part_file_component(stored, context);
}

bool xml_sax_handler::read_component_attributes(myComponent &stored, const stored_context &context,
                                                const element_attributes &a)
{
    const stored_component_attributes &list = stored_component_list();
    for (const stored_component_attribute *e = list.begin; e != list.end; ++e) {
        if (e->stands_in(context) && !read_component_attribute(stored, *e, a))
            return false;
    }
    return true;
}

bool xml_sax_handler::read_component_attribute(myComponent &stored, const stored_component_attribute &e,
                                               const element_attributes &a)
{
    const char *n = e.name;
    switch (e.format) {
    case component_format::integer:
        return number_attribute(a, n, stored.*e.number);
    case component_format::part_count:
        return number_attribute(a, n, stored.*e.number)
               && in_range(a, n, stored.*e.number, part_count_min, part_count_max);
    case component_format::part:
        return number_attribute(a, n, stored.*e.number) && in_range(a, n, stored.*e.number, 1, stored.partcount);
    case component_format::text:
        return text_attribute(a, n, stored.*e.text, e.limit);
    case component_format::plain:
        stored.*e.text = attr(a, n);
        return storable_value(a, stored.*e.text);
    case component_format::yes_no:
        stored.*e.flag = yn_to_bool(attr(a, n));
        return true;
    case component_format::point:
        return point_attribute(a, n, stored.anchorpoint);
    }
    return false;
}

// A part's own component (or an import of it) takes the fields of every
// attribute the element holds but its ident and value, which come from its
// alias and file.
void xml_sax_handler::take_part_fields(const myComponent &stored, myComponent &target, const stored_context &context)
{
    const stored_component_attributes &list = stored_component_list();
    for (const stored_component_attribute *e = list.begin; e != list.end; ++e) {
        const bool name = e->text == &myComponent::ident || e->text == &myComponent::value;
        if (e->stands_in(context) && !name)
            e->copy(stored, target);
    }
}

// A part read into the library preview: named by its alias and file, its
// first part shown.
void xml_sax_handler::place_imported_component(const myComponent &stored, const stored_context &context)
{
    read_view = current_view_data;
    read_scene = current_scene_data;
    read_component = new myComponent;
    take_part_fields(stored, *read_component, context);
    read_component->part = 1;
    read_component->ident = stored.alias + QLatin1String("***");
    read_component->value = QFileInfo(file.fileName()).completeBaseName();
    read_view->components.append(read_component);
    part_seen = 1;
}

// A symbol or footprint file's own part: its document made, the part's
// record by the part menu's rule (1 to 16 parts, the first shown), also
// when no window builds that menu.
bool xml_sax_handler::place_part_file_component(const myComponent &stored, const stored_context &context)
{
    add_graphic_document(context.schematic ? document_sheet : document_board, stored.ident, read_view, read_scene);
    if (!read_view || !read_view->own_component || open_documents().size() != 1)
        return unexpected_element(stored.ident);
    part_seen = 1;
    read_component = read_view->own_component;
    take_part_fields(stored, *read_component, context);
    read_component->ident = stored.alias + QLatin1String("***");
    if (read_view->is_schematic)
        read_component->value = QStringLiteral("Value");
    part_selection_result = stored.partcount;
    read_component->partcount = qBound(part_count_min, int(stored.partcount), part_count_max);
    read_component->part = 1;
    update_part_menu();
    return true;
}

// Writing.

void xml_writer::write_component(myComponent *component)
{
    const bool schematic = write_view->is_schematic;
    stored_context context;
    context.schematic = schematic;
    context.project = file_type == file_project;
    if (schematic)
        line.assign("symbol ", 7);
    else
        line.assign("footprint ", 10);
    for (const xml_component_step &step : plans->component_steps(context))
        write_component_attribute(*component, step);
    write_line();
    ++depth;
    write_component_objects(component, context.project);
    --depth;
    line = schematic ? QStringLiteral("/symbol") : QStringLiteral("/footprint");
    write_line();
}

void xml_writer::write_component_attribute(const myComponent &c, const xml_component_step &step)
{
    const stored_component_attribute &e = *step.attribute;
    const xml_attribute_name &n = step.name;
    switch (e.format) {
    case component_format::integer:
        append_int(n, c.*e.number);
        break;
    case component_format::part_count:
        append_bounded(n, c.*e.number, part_count_min, part_count_max);
        break;
    case component_format::part:
        append_bounded(n, c.*e.number, 1, c.partcount);
        break;
    case component_format::text:
        check_length(n.name, c.*e.text, e.limit);
        append(n, c.*e.text);
        break;
    case component_format::plain:
        append(n, c.*e.text);
        break;
    case component_format::yes_no:
        append_enumerated(n, xml_enumerated::yes_no, c.*e.flag);
        break;
    case component_format::point:
        append_point(n, c.anchorpoint.x(), c.anchorpoint.y());
        break;
    }
}

// A project's component holds its objects; a part file's holds the nodes
// and objects of its document.
void xml_writer::write_component_objects(myComponent *component, bool project)
{
    if (project) {
        for (object_data *object : component->objects)
            write_object(object);
        return;
    }
    write_nodes();
    if (write_scene) {
        for (object_data *object : write_scene->object_list)
            write_object(object);
    }
}
