// The file reader's elements: the root with the project settings, the
// documents, the components and the nodes, each checked against the
// element it stands in.

#include <QFileInfo>
#include <QTextEdit>

#include "design/design_state.h"
#include "design/my_component.h"
#include "design/node_data.h"
#include "design/object_data.h"
#include "design/program_state.h"
#include "design/settings_table.h"
#include "design/stored_limits.h"
#include "design/value_codecs.h"
#include "design/view_data.h"
#include "design/window_hooks.h"
#include "design/working_settings.h"
#include "design/xml_sax_handler.h"

// Builds documents, components and nodes from the start tags of a stored file. The first element
// must be a root, which selects the file type and settings or, for an import, is only checked
// against the preview. Each later element is judged by the context on top of open_elements and
// pushes its own once it has been read. Documents set read_view and read_scene, components set
// read_component, and the nodes and objects that follow go into those, so the order of elements
// matters. The attribute helpers report a bad value through wrong_attribute_value and return its
// answer.
QT_WARNING_DISABLE_DEPRECATED

static QString attr(const QXmlAttributes &attributes, const char *name)
{
    return attributes.value(QLatin1String(name));
}

static bool is_object_name(const QString &name)
{
    static const char *const names[] = {"wire",      "polyline", "polygon", "groundplane", "text",
                                        "rectangle", "ellipse",  "partpin", "pin",         "port",
                                        "pad",       "via",      "ident",   "value",       "power"};
    for (const char *n : names) {
        if (name == QLatin1String(n))
            return true;
    }
    return false;
}

static bool is_root_name(const QString &name)
{
    return name == QLatin1String("ardvinproject") || name == QLatin1String("ardvinschsymbol")
           || name == QLatin1String("ardvinpcbsymbol");
}

// Chooses a reader by the element's name together with its parent's context; a known name in the
// wrong place is refused just like an unknown one. Returning false stops the parse.
bool xml_sax_handler::startElement(const QString &, const QString &, const QString &name,
                                   const QXmlAttributes &attributes)
{
    if (!root_seen) {
        if (!start_root(name, attributes))
            return false;
        open_elements.append(in_root);
        return true;
    }
    // With nothing open after the root, the parent counts as a leaf, and since no branch below
    // accepts a leaf as parent the element is refused.
    const context parent = open_elements.isEmpty() ? in_leaf : open_elements.last();
    // start_root leaves file_type untouched for an import, so the type alone could still say
    // project while a library part is being read.
    const bool project = file_type == file_project && !importing;
    const bool component = name == QLatin1String("symbol") || name == QLatin1String("footprint");
    bool ok = false;
    context opened = in_leaf;
    if (parent == in_root && project && name == QLatin1String("document")) {
        ok = read_document(attributes);
        // Set before ok is looked at, so a refused document counts as seen too.
        document_seen = 1;
        // No branch accepts in_text_document as a parent, so any element inside a text document is
        // refused.
        opened = attr(attributes, "type") == QLatin1String("txt") ? in_text_document : in_graphic_document;
    } else if (component && ((parent == in_root && !project && !part_seen) || parent == in_graphic_document)) {
        ok = read_component_element(attributes);
        // A part file's component holds its own nodes and objects. A project's component holds
        // objects only, because there the nodes stand directly in the document.
        opened = parent == in_root ? in_file_component : in_project_component;
    } else if (name == QLatin1String("node") && (parent == in_graphic_document || parent == in_file_component)) {
        ok = read_node(attributes);
    } else if (is_object_name(name)
               && (parent == in_graphic_document || parent == in_file_component || parent == in_project_component)) {
        ok = read_object_element(name, attributes);
    } else {
        return unexpected_element(name);
    }
    if (!ok)
        return false;
    open_elements.append(opened);
    return common_end();
}

bool xml_sax_handler::start_root(const QString &name, const QXmlAttributes &attributes)
{
    // Cleared ahead of every check, so that even a refused root leaves no pointer from an earlier
    // read behind.
    read_view = nullptr;
    read_scene = nullptr;
    read_object = nullptr;
    read_component = nullptr;
    if (!is_root_name(name))
        return unexpected_element(name);
    // A library part read into the preview must be the kind asked for.
    if (importing) {
        // Imports go into the library preview only, never into the open file.
        if (!current_view_data || !current_view_data->preview)
            return unexpected_element(name);
        // The preview's kind decides: a schematic preview takes only a symbol root, a board
        // preview only a footprint root.
        const bool symbol_expected = current_view_data->is_schematic;
        if (name != QLatin1String(symbol_expected ? "ardvinschsymbol" : "ardvinpcbsymbol"))
            return unexpected_element(name);
    }
    attr(attributes, "version");  // read, not used
    root_seen = 1;
    // An import ends here, which leaves file_type and the working settings of the open file as
    // they are.
    if (importing)
        return true;
    if (name == QLatin1String("ardvinproject")) {
        file_type = file_project;
        for (setting_entry &entry : settings_table) {
            const QString v = attributes.value(entry.key);
            // A missing attribute and an empty one look alike here. Both take the factory value,
            // so the setting of a previously open project does not carry over.
            if (v.isEmpty()) {
                entry.current_value = entry.factory_value;
            } else if (entry.key == QLatin1String("PCB_pad_layer_from")
                       || entry.key == QLatin1String("PCB_pad_layer_to")
                       || entry.key == QLatin1String("PCB_via_layer_from")
                       || entry.key == QLatin1String("PCB_via_layer_to")) {
                // Layers are stored as keys, not numbers, so these four entries are converted by
                // name before the general switch on type.
                entry.current_value = int(layer_from_key(v));
            } else {
                switch (entry.type) {
                case setting_int:
                    entry.current_value = v;
                    break;
                case setting_bool:
                    entry.current_value = yn_to_bool(v);
                    break;
                case setting_double:
                    entry.current_value = text_to_double(v);
                    break;
                case setting_colour:
                    entry.current_value = QColor(v);
                    break;
                default:
                    break;
                }
            }
        }
        apply_settings();
        return true;
    }
    // Only the three root names get this far, so what is not a symbol is a footprint. Neither
    // brings settings of its own, so the general defaults are loaded before being applied.
    file_type = name == QLatin1String("ardvinschsymbol") ? file_symbol : file_footprint;
    read_general_default_settings();
    apply_settings();
    return true;
}

// Both limits are inclusive. The caller passes the number already parsed, and the attribute is
// read again only to quote its stored text in the message. As toInt gives 0 for missing or
// malformed text, such text passes wherever 0 is allowed.
bool xml_sax_handler::in_range(const QXmlAttributes &attributes, const char *name, qint64 value, qint64 low,
                               qint64 high)
{
    if (value >= low && value <= high)
        return true;
    return wrong_attribute_value(QLatin1String(name) + QLatin1Char('=') + attr(attributes, name));
}

// The length is counted in QString units, and exactly limit of them still pass. A text that is too
// long is refused, not cut, and value is left empty.
bool xml_sax_handler::text_attribute(const QXmlAttributes &attributes, const char *name, QString &value, int limit)
{
    value = attr(attributes, name);
    if (value.size() <= limit)
        return true;
    const QString detail = QObject::tr("%1 of %2 characters").arg(QLatin1String(name)).arg(value.size());
    value.clear();
    return wrong_attribute_value(detail);
}

// The point is written before it is checked, so after a false answer it holds the refused
// coordinates.
bool xml_sax_handler::point_attribute(const QXmlAttributes &attributes, const char *name, QPoint &point)
{
    point = text_to_point(attr(attributes, name));
    if (coordinate_in_range(point.x()) && coordinate_in_range(point.y()))
        return true;
    return wrong_attribute_value(QLatin1String(name) + QLatin1Char('=') + attr(attributes, name));
}

// Checks only the points from index first on and cuts them off again on refusal. If an empty list
// receives three points and the second is out of range, it goes back to size 0 and the message
// quotes just that second point.
bool xml_sax_handler::points_attribute(const QXmlAttributes &attributes, const char *name, QVector<QPoint> &points)
{
    const int first = points.size();
    text_to_points(attr(attributes, name), points);
    for (int i = first; i < points.size(); ++i) {
        const QPoint p = points.at(i);
        if (!coordinate_in_range(p.x()) || !coordinate_in_range(p.y())) {
            points.resize(first);
            return wrong_attribute_value(QLatin1String(name) + QLatin1Char('=') + point_to_text(p));
        }
    }
    return true;
}

// A node's position in the list is the number by which objects refer to it. Nodes must therefore
// be appended in file order and come before the objects that name them.
bool xml_sax_handler::read_node(const QXmlAttributes &attributes)
{
    QPoint point;
    if (!point_attribute(attributes, "point", point))
        return false;
    auto *node = new node_data;
    node->point = point;
    read_view->nodes.append(node);
    return true;
}

// The attributes of each type are checked before its document is added, so a refused value leaves
// no half-filled document behind.
bool xml_sax_handler::read_document(const QXmlAttributes &attributes)
{
    const QString type = attr(attributes, "type");
    QString name;
    if (!text_attribute(attributes, "name", name))
        return false;
    if (type == QLatin1String("sch")) {
        const qint64 page_width = attr(attributes, "pagewidth").toInt();
        const qint64 page_height = attr(attributes, "pageheight").toInt();
        if (!in_range(attributes, "pagewidth", page_width, page_size_min, page_size_max)
            || !in_range(attributes, "pageheight", page_height, page_size_min, page_size_max))
            return false;
        QString title_texts[5];
        // Same order as the titles array below; the two are matched by index.
        const char *const title_names[5] = {"organization", "title", "docnum", "rev", "date"};
        for (int i = 0; i < 5; ++i) {
            if (!text_attribute(attributes, title_names[i], title_texts[i]))
                return false;
        }
        // Objects were appended to the previous scene in file order, so it is sorted before
        // add_graphic_document points read_scene at the new one.
        sort_read_scene();
        add_graphic_document(document_sheet, name, read_view, read_scene);
        if (!read_view)
            return unexpected_element(QStringLiteral("document"));
        read_view->page_width = qint32(page_width);
        read_view->page_height = qint32(page_height);
        object_data *const titles[5] = {read_view->title_organization, read_view->title_title, read_view->title_doc_num,
                                        read_view->title_rev, read_view->title_date};
        for (int i = 0; i < 5; ++i) {
            // A sheet may lack a title object; its text is then dropped without an error.
            if (!titles[i])
                continue;
            titles[i]->text = title_texts[i];
            titles[i]->update_geometry();
        }
        return true;
    }
    if (type == QLatin1String("pcb")) {
        // A project has at most one board.
        if (board_seen)
            return wrong_attribute_value(QLatin1String("type=") + type);
        QPoint origin;
        if (!point_attribute(attributes, "origin", origin))
            return false;
        sort_read_scene();
        add_graphic_document(document_board, name, read_view, read_scene);
        if (!read_view || read_view->is_schematic)
            return unexpected_element(QStringLiteral("document"));
        // Set only once the board really exists; from then on the check above refuses a second
        // one.
        board_seen = 1;
        read_view->origin = origin;
        return true;
    }
    if (type == QLatin1String("txt")) {
        QString html;
        if (!text_attribute(attributes, "html", html, info_html_length_max))
            return false;
        sort_read_scene();
        if (!add_info_document(name, html))
            return unexpected_element(QStringLiteral("document"));
        // Nodes and objects have no document until the next graphic one.
        read_view = nullptr;
        read_scene = nullptr;
        return true;
    }
    return wrong_attribute_value(QLatin1String("type=") + type);
}

// Handles three cases: a part imported into the preview, a component of a project document, and
// the own component of an opened part file. Each sets read_component, and the attributes they
// share are filled in at the end.
bool xml_sax_handler::read_component_element(const QXmlAttributes &attributes)
{
    const qint64 partcount = attr(attributes, "partcount").toInt();
    const qint64 part = attr(attributes, "part").toInt();
    const bool project = file_type == file_project;
    // The alias leaves room for the "***" of the ident a part file's own
    // component is given.
    QString alias, ident, value;
    if (!text_attribute(attributes, "alias", alias, stored_text_length_max - 3)
        || !text_attribute(attributes, "name", ident) || !text_attribute(attributes, "value", value))
        return false;
    // Must be tested before project, because file_type during an import is not that of the file
    // being read.
    if (importing) {
        if (!current_view_data)
            return unexpected_element(QStringLiteral("symbol"));
        const bool schematic = current_view_data->is_schematic;
        // A symbol needs at least part_count_min parts, while a footprint may state 0.
        if (!in_range(attributes, "partcount", partcount, schematic ? part_count_min : 0, part_count_max))
            return false;
        read_view = current_view_data;
        read_scene = current_scene_data;
        read_component = new myComponent;
        read_component->partcount = qint32(partcount);
        read_component->part = 1;
        // An alias of "U" gives the ident "U***". The value is the file name without its last
        // suffix, so "amp.small.sym" gives "amp.small".
        read_component->ident = alias + QLatin1String("***");
        read_component->value = QFileInfo(file.fileName()).completeBaseName();
        read_view->components.append(read_component);
    } else if (project) {
        const bool schematic = read_view->is_schematic;
        QPoint anchor;
        if (!point_attribute(attributes, "anchorpoint", anchor))
            return false;
        if (schematic) {
            // The count is checked first because it is the upper limit for part: with partcount 4,
            // parts 1 to 4 pass and 5 is refused. On a board both may be 0 and part is not tied to
            // the count.
            if (!in_range(attributes, "partcount", partcount, part_count_min, part_count_max)
                || !in_range(attributes, "part", part, 1, partcount))
                return false;
        } else if (!in_range(attributes, "partcount", partcount, 0, part_count_max)
                   || !in_range(attributes, "part", part, 0, part_count_max)) {
            return false;
        }
        // Created after the last check that can fail, then handed at once to the view, which owns
        // and deletes it.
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
        // The new document must bring its own component and be the only one open; otherwise the
        // part is refused.
        if (!read_view || !read_view->own_component || open_documents().size() != 1)
            return unexpected_element(ident);
        part_seen = 1;
        read_component = read_view->own_component;
        read_component->ident = alias + QLatin1String("***");
        if (read_view->is_schematic)
            read_component->value = QStringLiteral("Value");
        // Keeps the count as stored, while the record below is clamped. A footprint with partcount
        // 0 leaves 0 here and 1 in the component.
        part_selection_result = qint32(partcount);
        // The part's record by the part menu's rule (1 to 16 parts, the
        // first shown), also when no window builds that menu.
        read_component->partcount = qBound(part_count_min, int(partcount), part_count_max);
        read_component->part = 1;
        update_part_menu();
    }
    // Together with the same flag in the part file branch, this makes startElement refuse a second
    // component under the root.
    if (importing)
        part_seen = 1;
    myComponent *c = read_component;
    c->idstamp = attr(attributes, "idstamp").toInt();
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
