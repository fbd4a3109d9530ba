// Components as the stored files hold them: the reader's symbol and
// footprint elements (a project's components, a part file's own part, an
// import into the library preview) beside the writer's component element
// with its objects.

#include <QFileInfo>

#include "design/program/program_state.h"
#include "design/program/window_hooks.h"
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

// Reading.

bool xml_sax_handler::read_component_element(const element_attributes &attributes)
{
    const qint64 partcount = attributes.integer("partcount");
    const qint64 part = attributes.integer("part");
    const bool project = file_type == file_project;
    // The alias leaves room for the "***" of the ident a part file's own
    // component is given.
    QString alias, ident, value;
    if (!text_attribute(attributes, "alias", alias, stored_text_length_max - 3)
        || !text_attribute(attributes, "name", ident) || !text_attribute(attributes, "value", value))
        return false;
    if (importing) {
        if (!current_view_data)
            return unexpected_element(QStringLiteral("symbol"));
        const bool schematic = current_view_data->is_schematic;
        if (!in_range(attributes, "partcount", partcount, schematic ? part_count_min : 0, part_count_max))
            return false;
        read_view = current_view_data;
        read_scene = current_scene_data;
        read_component = new myComponent;
        read_component->partcount = qint32(partcount);
        read_component->part = 1;
        read_component->ident = alias + QLatin1String("***");
        read_component->value = QFileInfo(file.fileName()).completeBaseName();
        read_view->components.append(read_component);
    } else if (project) {
        const bool schematic = read_view->is_schematic;
        QPoint anchor;
        if (!point_attribute(attributes, "anchorpoint", anchor))
            return false;
        if (schematic) {
            if (!in_range(attributes, "partcount", partcount, part_count_min, part_count_max)
                || !in_range(attributes, "part", part, 1, partcount))
                return false;
        } else if (!in_range(attributes, "partcount", partcount, 0, part_count_max)
                   || !in_range(attributes, "part", part, 0, part_count_max)) {
            return false;
        }
        read_component = new myComponent;
        read_view->components.append(read_component);
        read_component->ident = ident;
        read_component->value = value;
        read_component->anchorpoint = anchor;
        read_component->partcount = qint32(partcount);
        read_component->part = qint32(part);
    } else {
        const bool symbol_file = file_type == file_symbol;
        if (!in_range(attributes, "partcount", partcount, symbol_file ? part_count_min : 0, part_count_max))
            return false;
        add_graphic_document(symbol_file ? document_sheet : document_board, ident, read_view, read_scene);
        if (!read_view || !read_view->own_component || open_documents().size() != 1)
            return unexpected_element(ident);
        part_seen = 1;
        read_component = read_view->own_component;
        read_component->ident = alias + QLatin1String("***");
        if (read_view->is_schematic)
            read_component->value = QStringLiteral("Value");
        part_selection_result = qint32(partcount);
        // The part's record by the part menu's rule (1 to 16 parts, the
        // first shown), also when no window builds that menu.
        read_component->partcount = qBound(part_count_min, int(partcount), part_count_max);
        read_component->part = 1;
        update_part_menu();
    }
    if (importing)
        part_seen = 1;
    myComponent *c = read_component;
    c->idstamp = attributes.integer("idstamp");
    c->alias = alias;
    if (!read_view->is_schematic) {
        c->footprintlink = attr(attributes, "footprintlink");
    } else {
        c->pinnumbervisible = yn_to_bool(attr(attributes, "pinnumbervisible"));
        c->pinnamevisible = yn_to_bool(attr(attributes, "pinnamevisible"));
        if (file_type == file_project)
            c->footprintlink = attr(attributes, "footprintlink");
        else
            c->devices = attr(attributes, "devices");
        c->ungatedpins = attr(attributes, "ungatedpins");
    }
    return true;
}

// Writing.

void xml_writer::write_component(myComponent *component)
{
    const bool schematic = write_view->is_schematic;
    const bool project = file_type == file_project;
    line = schematic ? QStringLiteral("symbol ") : QStringLiteral("footprint ");
    append_int("idstamp", component->idstamp);
    if (schematic) {
        check(component->partcount >= part_count_min && component->partcount <= part_count_max,
              [&] { return QString(QLatin1String("partcount=") + QString::number(component->partcount)); });
        append_int("partcount", component->partcount);
        if (project) {
            check(component->part >= 1 && component->part <= component->partcount,
                  [&] { return QString(QLatin1String("part=") + QString::number(component->part)); });
            append_int("part", component->part);
        }
    }
    append_text("alias", component->alias);
    append_text("name", component->ident);
    append_text("value", component->value);
    if (schematic) {
        append("pinnumbervisible", bool_to_yn(component->pinnumbervisible));
        append("pinnamevisible", bool_to_yn(component->pinnamevisible));
        append("ungatedpins", component->ungatedpins);
        if (project)
            append("footprintlink", component->footprintlink);
        else
            append("devices", component->devices);
    } else {
        append("footprintlink", component->footprintlink);
    }
    if (project)
        append_point("anchorpoint", component->anchorpoint.x(), component->anchorpoint.y());
    write_line();
    ++depth;
    if (project) {
        for (object_data *object : component->objects)
            write_object(object);
    } else {
        write_nodes();
        if (write_scene) {
            for (object_data *object : write_scene->object_list)
                write_object(object);
        }
    }
    --depth;
    line = schematic ? QStringLiteral("/symbol") : QStringLiteral("/footprint");
    write_line();
}
