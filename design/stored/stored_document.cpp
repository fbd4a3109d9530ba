// The file and its documents as the stored files hold them: the root with
// the project settings and the document elements (sheets, board, Info
// text), read beside the header, root and document lines the writer makes.

#include <QColor>
#include <QDate>
#include <QLocale>

#include "design/notes/info_html.h"
#include "design/program/program_state.h"
#include "design/program/settings_table.h"
#include "design/program/window_hooks.h"
#include "design/program/working_settings.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/view_data.h"
#include "design/stored/stored_attributes.h"
#include "design/stored/stored_limits.h"
#include "design/stored/value_codecs.h"
#include "design/stored/xml_sax_handler.h"
#include "design/stored/xml_writer.h"

// Carries the outer layers of a stored file between text and program state: the root with its
// settings, and one element for each document. In reading, start_root settles the file type and
// the settings, then read_document sets read_view and read_scene, the targets for what stands
// inside the document. In writing, each element's text is gathered in line and put out by
// write_line, with depth raised around its children and lowered before the closing tag.
// write_document sets write_view and write_scene and calls index_nodes before it writes contents,
// so that order must be kept.
QT_WARNING_DISABLE_DEPRECATED

// Reading.

static bool is_root_name(const QString &name)
{
    // The comparison is exact and case-sensitive. These are the names the writer puts in its
    // DOCTYPE and root lines, so a change to one has to be made in both places.
    return name == QLatin1String("ardvinproject") || name == QLatin1String("ardvinschsymbol")
           || name == QLatin1String("ardvinpcbsymbol");
}

bool xml_sax_handler::start_root(const QString &name, const element_attributes &attributes)
{
    // The targets are cleared before the name is even checked, so that a refused root leaves none
    // from an earlier read.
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
        // The kind of the preview's view picks the single root accepted: ardvinschsymbol when
        // is_schematic is set, ardvinpcbsymbol otherwise. A project root passes is_root_name but
        // is refused here in both cases.
        const bool symbol_expected = current_view_data->is_schematic;
        if (name != QLatin1String(symbol_expected ? "ardvinschsymbol" : "ardvinpcbsymbol"))
            return unexpected_element(name);
    }
    attr(attributes, "version");  // read, not used
    root_seen = 1;
    // An import ends here, before file_type and the settings table are touched, so those of the
    // open file stay as they are.
    if (importing)
        return true;
    if (name == QLatin1String("ardvinproject")) {
        file_type = file_project;
        for (setting_entry &entry : settings_table) {
            // A setting is a number, a flag, a layer or a colour: a value
            // longer than any stored text holds none of them.
            bool longer = false;
            const QString v = attributes.value_within(entry.key.toLatin1().constData(), stored_text_length_max, longer);
            if (longer)
                return wrong_attribute_value(
                    QObject::tr("%1 of more than %2 characters").arg(entry.key).arg(stored_text_length_max));
            // An empty value takes the factory value. Skipping the entry instead would leave the
            // setting of the file that was open before.
            if (v.isEmpty()) {
                entry.current_value = entry.factory_value;
            } else if (entry.key == QLatin1String("PCB_pad_layer_from")
                       || entry.key == QLatin1String("PCB_pad_layer_to")
                       || entry.key == QLatin1String("PCB_via_layer_from")
                       || entry.key == QLatin1String("PCB_via_layer_to")) {
                // These four layers are stored as keys but held as numbers. They are picked out by
                // name before the switch on type, because the setting_int case would keep the key
                // itself as text. write_project turns the same four back with layer_key, so both
                // lists of names must agree.
                entry.current_value = int(layer_from_key(v));
            } else {
                switch (entry.type) {
                case setting_int:
                    // The text is kept as it stands and converted when the value is asked for as a
                    // number: "12" then gives 12, and a text that is no number gives 0.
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
        // Runs once, after the loop has given every entry its value, and not at all when a value
        // was refused.
        apply_settings();
        return true;
    }
    file_type = name == QLatin1String("ardvinschsymbol") ? file_symbol : file_footprint;
    // The root of a part file is not searched for settings. The general defaults are read in their
    // place, and must be in before apply_settings runs.
    read_general_default_settings();
    apply_settings();
    return true;
}

bool xml_sax_handler::read_document(const element_attributes &attributes)
{
    // In each branch below the attributes are read and checked before a document is added, so an
    // attribute that is refused adds none.
    const QString type = attr(attributes, "type");
    QString name;
    if (!text_attribute(attributes, "name", name))
        return false;
    if (type == QLatin1String("sch")) {
        qint32 page_width = 0;
        qint32 page_height = 0;
        if (!number_attribute(attributes, "pagewidth", page_width)
            || !in_range(attributes, "pagewidth", page_width, page_size_min, page_size_max)
            || !number_attribute(attributes, "pageheight", page_height)
            || !in_range(attributes, "pageheight", page_height, page_size_min, page_size_max))
            return false;
        QString title_texts[5];
        const char *const title_names[5] = {"organization", "title", "docnum", "rev", "date"};
        for (int i = 0; i < 5; ++i) {
            if (!text_attribute(attributes, title_names[i], title_texts[i]))
                return false;
        }
        // Has to come before add_graphic_document: until then read_scene is still the scene of the
        // document read before this one.
        sort_read_scene();
        add_graphic_document(document_sheet, name, read_view, read_scene);
        // add_graphic_document returns its result through read_view and read_scene, so a null view
        // here is how a failure shows.
        if (!read_view)
            return unexpected_element(QStringLiteral("document"));
        read_view->page_width = qint32(page_width);
        read_view->page_height = qint32(page_height);
        // The order must match title_names, since texts and objects are paired by index: 0 is the
        // organization, 4 the date. A sheet that lacks one of the objects drops that text.
        object_data *const titles[5] = {read_view->title_organization, read_view->title_title, read_view->title_doc_num,
                                        read_view->title_rev, read_view->title_date};
        for (int i = 0; i < 5; ++i) {
            if (!titles[i])
                continue;
            titles[i]->text = title_texts[i];
            // The geometry follows from the text, so it is updated after the new text is set.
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
        board_seen = 1;
        read_view->origin = origin;
        return true;
    }
    if (type == QLatin1String("txt")) {
        QString html;
        // Html has its own limit in place of the one for ordinary texts. write_document checks
        // against the same constant, so that what it writes can be read back.
        if (!text_attribute(attributes, "html", html, info_html_length_max))
            return false;
        sort_read_scene();
        if (!add_info_document(name, html))
            return unexpected_element(QStringLiteral("document"));
        // Simplifications do not refuse the document. They are noted with its name, and only when
        // there are some.
        const QStringList simplified = info_html_simplifications(html);
        if (!simplified.isEmpty())
            simplified_notes.append({name, simplified});
        // Nodes and objects have no document until the next graphic one.
        read_view = nullptr;
        read_scene = nullptr;
        return true;
    }
    return wrong_attribute_value(QLatin1String("type=") + type);
}

// Writing.

void xml_writer::write_header(quint8 type)
{
    // Starts a new file at the outermost level. The texts given to line carry no angle brackets,
    // here or in the closing tags, which begin with a bare slash.
    depth = 0;
    line = QStringLiteral("?xml version=\"1.0\" encoding=\"UTF-8\"?");
    write_line();
    switch (type) {
    case file_project:
        line = QStringLiteral("!DOCTYPE ardvinproject");
        break;
    case file_symbol:
        line = QStringLiteral("!DOCTYPE ardvinschsymbol");
        break;
    case file_footprint:
        line = QStringLiteral("!DOCTYPE ardvinpcbsymbol");
        break;
    default:
        return;
    }
    write_line();
}

void xml_writer::write_project(const QList<document_record> &documents)
{
    line = QLatin1String("ardvinproject version=") + quote_text(version);
    // Must precede the loop, which writes whatever current_value holds by then.
    capture_settings();
    for (const setting_entry &entry : settings_table) {
        QString value;
        switch (entry.type) {
        case setting_colour:
            // name() gives the form #rrggbb, which QColor reads back in start_root; an alpha value
            // is not stored.
            value = entry.current_value.value<QColor>().name();
            break;
        case setting_bool:
            value = bool_to_yn(entry.current_value.toBool());
            break;
        case setting_double:
            value = double_to_text(entry.current_value.toDouble());
            break;
        case setting_int:
            if (entry.key == QLatin1String("PCB_pad_layer_from") || entry.key == QLatin1String("PCB_pad_layer_to")
                || entry.key == QLatin1String("PCB_via_layer_from") || entry.key == QLatin1String("PCB_via_layer_to"))
                value = layer_key(quint8(entry.current_value.toInt()));
            else
                value = QString::number(entry.current_value.toInt());
            break;
        default:
            // A setting of another type gets no attribute, just as the reader has no case for one.
            continue;
        }
        line += QLatin1Char(' ') + entry.key + QLatin1Char('=') + quote_text(value);
    }
    write_line();
    check(documents.size() <= project_documents_max,
          [&] { return QString(QObject::tr("%1 documents").arg(documents.size())); });
    ++depth;
    for (const document_record &document : documents)
        write_document(document);
    --depth;
    line = QStringLiteral("/ardvinproject");
    write_line();
}

void xml_writer::write_document(const document_record &document)
{
    if (document.kind != document_info && document.view) {
        view_data *view = document.view;
        write_view = view;
        write_scene = document.scene;
        // Takes no arguments, so write_view and write_scene must already be those of this
        // document, and it must run before the nodes, objects and components are written.
        index_nodes();
        check_length("name", view->name, stored_text_length_max);
        line = QLatin1String("document name=") + quote_text(view->name);
        if (view->is_schematic) {
            line += QLatin1String(" type=") + quote_text(QStringLiteral("sch"));
            if (file_type == file_project) {
                check(view->page_width >= page_size_min && view->page_width <= page_size_max,
                      [&] { return QString(QLatin1String("pagewidth=") + QString::number(view->page_width)); });
                check(view->page_height >= page_size_min && view->page_height <= page_size_max,
                      [&] { return QString(QLatin1String("pageheight=") + QString::number(view->page_height)); });
                append_int("pagewidth", view->page_width);
                append_int("pageheight", view->page_height);
                // Only an edited sheet gets today's date; others keep the date they had. The
                // sheet's own title object is changed, not just the file, and this must happen
                // before the date is appended below. The month name follows the system's language.
                if (document.edited && view->title_date) {
                    view->title_date->text =
                        QLocale::system().toString(QDate::currentDate(), QStringLiteral("d MMMM yyyy"));
                    view->title_date->update_geometry();
                }
                // A title object that is missing counts as an empty text.
                auto title = [](const object_data *t) { return t ? t->text : QString(); };
                append_text("organization", title(view->title_organization));
                append_text("title", title(view->title_title));
                append_text("docnum", title(view->title_doc_num));
                append_text("rev", title(view->title_rev));
                append_text("date", title(view->title_date));
            }
        } else {
            line += QLatin1String(" type=") + quote_text(QStringLiteral("pcb"));
            if (file_type == file_project)
                append_point("origin", view->origin.x(), view->origin.y());
        }
        write_line();
        ++depth;
        write_nodes();
        if (write_scene) {
            // Objects with an owner are passed over, so that only free-standing ones appear
            // directly under the document, after the nodes and before the components.
            for (object_data *object : write_scene->object_list) {
                if (!object->owner)
                    write_object(object);
            }
        }
        for (myComponent *component : view->components)
            write_component(component);
        --depth;
    } else if (document.kind == document_info) {
        // An Info document has no view: its refusals name it themselves.
        write_view = nullptr;
        write_scene = nullptr;
        const QString &name = document.name;
        const QString &html = document.html;
        check(name.size() <= stored_text_length_max,
              [&] { return QString(QObject::tr("name of %1 characters").arg(name.size())); });
        check(html.size() <= info_html_length_max, [&] {
            return QString(name.left(80) + QLatin1String(": ") + QObject::tr("html of %1 characters").arg(html.size()));
        });
        line = QLatin1String("document name=") + quote_text(name) + QLatin1String(" type=")
               + quote_text(QStringLiteral("txt")) + QLatin1String(" html=");
        line.append_quoted(html);
        write_line();
    } else {
        // A graphic document without a view has written nothing so far. Returning here also skips
        // the closing tag, which would otherwise have no opening one.
        return;
    }
    line = QStringLiteral("/document");
    write_line();
}

void xml_writer::write_symbol_file()
{
    // A symbol file is written from the current document, not from a list. Its root holds the
    // view's own component directly, with no document element between and no settings; without
    // such a component the root stays empty.
    write_view = current_view_data;
    write_scene = current_scene_data;
    index_nodes();
    line = QLatin1String("ardvinschsymbol version=") + quote_text(version);
    write_line();
    ++depth;
    if (write_view && write_view->own_component)
        write_component(write_view->own_component);
    --depth;
    line = QStringLiteral("/ardvinschsymbol");
    write_line();
}

void xml_writer::write_footprint_file()
{
    write_view = current_view_data;
    write_scene = current_scene_data;
    index_nodes();
    // Apart from the root name the steps are those of write_symbol_file. The name must be the one
    // start_root takes for a footprint, and the closing tag below must repeat it.
    line = QLatin1String("ardvinpcbsymbol version=") + quote_text(version);
    write_line();
    ++depth;
    if (write_view && write_view->own_component)
        write_component(write_view->own_component);
    --depth;
    line = QStringLiteral("/ardvinpcbsymbol");
    write_line();
}
