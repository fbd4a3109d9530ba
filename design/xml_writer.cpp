// The XML text of the stored files: one element per line, two blanks of
// indentation per level, attributes in their fixed order.

#include "design/xml_writer.h"

#include <QDate>
#include <QLocale>
#include <QTextEdit>

#include "design/geometry.h"
#include "design/my_component.h"
#include "design/node_data.h"
#include "design/object_data.h"
#include "design/program_state.h"
#include "design/settings_table.h"
#include "design/stored_limits.h"
#include "design/stored_text.h"
#include "design/value_codecs.h"
#include "design/view_data.h"
#include "design/window_hooks.h"
#include "design/working_settings.h"

// The document being written and its scene, shared by the writing methods below. write_document,
// write_symbol_file and write_footprint_file set both before index_nodes runs; for an Info
// document both are null.
view_data *write_view = nullptr;
scene_data *write_scene = nullptr;

// line holds the element without its angle brackets, so callers end it with a slash for an empty
// element and start it with one for a closing tag. depth has to be right before the call: at depth
// 2 the line gets four blanks. line is not cleared; the next element assigns it anew.
void xml_writer::write_line()
{
    const QString out = QString(2 * depth, QLatin1Char(' ')) + QLatin1Char('<') + line + QLatin1String(">\n");
    text += out.toUtf8();
}

QString xml_writer::quote_text(const QString &value)
{
    // What the reader would stop at never reaches the file.
    QString t = storable_text(value);
    // The ampersand goes first: replaced after the others, it would hit the ampersands they had
    // just put in, and < would come out as &amp;lt; instead of &lt;.
    t.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    t.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    t.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    t.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

QString xml_writer::quote_int(qint64 value)
{
    return QLatin1Char('"') + QString::number(value) + QLatin1Char('"');
}

// A failed check does not stop the writing. The first failure is kept, later ones are dropped, and
// save_file looks at invalid_detail once the whole text is built and then refuses the save.
void xml_writer::check(bool ok, const QString &detail)
{
    if (!ok && invalid_detail.isEmpty()) {
        const QString document = write_view ? write_view->name : QString();
        invalid_detail = document.isEmpty() ? detail : document + QLatin1String(": ") + detail;
    }
}

void xml_writer::append(const char *name, const QString &value)
{
    line += QLatin1Char(' ') + QLatin1String(name) + QLatin1Char('=') + quote_text(value);
}

// Counts UTF-16 units before escaping: a single & counts as 1 although it takes five characters in
// the file. A value of exactly limit passes.
void xml_writer::check_length(const char *name, const QString &value, int limit)
{
    check(value.size() <= limit, QObject::tr("%1 of %2 characters").arg(QLatin1String(name)).arg(value.size()));
}

void xml_writer::append_text(const char *name, const QString &value)
{
    check_length(name, value, stored_text_length_max);
    append(name, value);
}

void xml_writer::append_int(const char *name, qint64 value)
{
    line += QLatin1Char(' ') + QLatin1String(name) + QLatin1Char('=') + quote_int(value);
}

// A value out of range is still added to line; the failed check keeps it out of the file, because
// save_file then drops the text.
void xml_writer::append_coordinate(const char *name, qint64 value)
{
    check(coordinate_in_range(value), QLatin1String(name) + QLatin1Char('=') + QString::number(value));
    append_int(name, value);
}

void xml_writer::append_point(const char *name, qint32 x, qint32 y)
{
    check(coordinate_in_range(x) && coordinate_in_range(y),
          QLatin1String(name) + QLatin1Char('=') + point_to_text(QPoint(x, y)));
    append(name, point_to_text(QPoint(x, y)));
}

void xml_writer::append_points(const char *name, const QVector<QPoint> &points)
{
    for (const QPoint &p : points)
        check(coordinate_in_range(p.x()) && coordinate_in_range(p.y()),
              QLatin1String(name) + QLatin1Char('=') + point_to_text(p));
    append(name, points_to_text(points));
}

// Maps each node of write_view to its place in the nodes list, the same number write_nodes puts
// into the index attribute. The list must therefore stay unchanged until the document is written.
void xml_writer::index_nodes()
{
    // Cleared ahead of the null test, so that neither indices nor claims of the previous document
    // survive into this one.
    node_index.clear();
    claimed_nodes.clear();
    if (!write_view)
        return;
    const QList<node_data *> &nodes = write_view->nodes;
    node_index.reserve(nodes.size());
    for (int i = 0; i < nodes.size(); ++i)
        node_index.insert(nodes.at(i), i);
}

void xml_writer::append_node(const char *name, const node_data *node)
{
    // A null node and a node of another document both give -1. It is written all the same, and the
    // failed check makes save_file refuse the text.
    const int index = node ? node_index.value(node, -1) : -1;
    check(index >= 0, QLatin1String(name) + QLatin1String(" names no node of the document"));
    append_int(name, index);
}

// Pins, pads, vias, ports and power objects claim their node; wires do not, so several wires may
// meet at one. When a pad and a via share a node, the second claim finds it in the set and fails.
// A null node is passed over, since append_node has already recorded it.
void xml_writer::claim_node(const node_data *node)
{
    if (!node)
        return;
    check(!claimed_nodes.contains(node), QObject::tr("two objects own one connection point"));
    claimed_nodes.insert(node);
}

void xml_writer::write_header(quint8 type)
{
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
    capture_settings();
    for (const setting_entry &entry : settings_table) {
        QString value;
        switch (entry.type) {
        case setting_colour:
            value = entry.current_value.value<QColor>().name();
            break;
        case setting_bool:
            value = bool_to_yn(entry.current_value.toBool());
            break;
        case setting_double:
            value = double_to_text(entry.current_value.toDouble());
            break;
        case setting_int:
            // These four settings hold a layer and are stored by the key layer_key gives, as the
            // layer attributes of the objects are; other integers are stored as plain numbers.
            if (entry.key == QLatin1String("PCB_pad_layer_from") || entry.key == QLatin1String("PCB_pad_layer_to")
                || entry.key == QLatin1String("PCB_via_layer_from") || entry.key == QLatin1String("PCB_via_layer_to"))
                value = layer_key(quint8(entry.current_value.toInt()));
            else
                value = QString::number(entry.current_value.toInt());
            break;
        default:
            // continue acts on the loop around the switch: an entry of another type adds no
            // attribute at all, rather than an empty one.
            continue;
        }
        line += QLatin1Char(' ') + entry.key + QLatin1Char('=') + quote_text(value);
    }
    write_line();
    ++depth;
    for (const document_record &document : documents)
        write_document(document);
    --depth;
    line = QStringLiteral("/ardvinproject");
    write_line();
}

void xml_writer::write_document(const document_record &document)
{
    // A record with a view is written with its nodes, objects and components, an Info document
    // with its html; any other record without a view writes nothing.
    if (document.kind != document_info && document.view) {
        view_data *view = document.view;
        write_view = view;
        write_scene = document.scene;
        index_nodes();
        check_length("name", view->name, stored_text_length_max);
        line = QLatin1String("document name=") + quote_text(view->name);
        if (view->is_schematic) {
            line += QLatin1String(" type=") + quote_text(QStringLiteral("sch"));
            if (file_type == file_project) {
                check(view->page_width >= page_size_min && view->page_width <= page_size_max,
                      QLatin1String("pagewidth=") + QString::number(view->page_width));
                check(view->page_height >= page_size_min && view->page_height <= page_size_max,
                      QLatin1String("pageheight=") + QString::number(view->page_height));
                append_int("pagewidth", view->page_width);
                append_int("pageheight", view->page_height);
                // Saving an edited project changes the drawing itself: the title date becomes
                // today's date in the system's locale. This has to happen before the date
                // attribute is written below; an unedited document keeps the date it had.
                if (document.edited && view->title_date) {
                    view->title_date->text =
                        QLocale::system().toString(QDate::currentDate(), QStringLiteral("d MMMM yyyy"));
                    view->title_date->update_geometry();
                }
                // A missing title object gives an empty string, so the attribute is still written,
                // with an empty value.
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
        // The nodes come ahead of the objects, which name them by index.
        write_nodes();
        if (write_scene) {
            for (object_data *object : write_scene->object_list) {
                // Objects with an owner are skipped here; write_component writes the objects of a
                // component inside that component's element.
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
        // The name is checked before the html, so when both are too long the message tells of the
        // name. That message gives just the length, while the one for the html quotes up to 80
        // characters of the name.
        check(name.size() <= stored_text_length_max, QObject::tr("name of %1 characters").arg(name.size()));
        check(html.size() <= info_html_length_max,
              name.left(80) + QLatin1String(": ") + QObject::tr("html of %1 characters").arg(html.size()));
        line = QLatin1String("document name=") + quote_text(name) + QLatin1String(" type=")
               + quote_text(QStringLiteral("txt")) + QLatin1String(" html=") + quote_text(html);
        write_line();
    } else {
        // Leaves before the closing tag below, as no opening tag was written.
        return;
    }
    line = QStringLiteral("/document");
    write_line();
}

// Writes the symbol from the current globals instead of a document record. Whether write_component
// makes a symbol or a footprint element depends on write_view->is_schematic, not on this method.
// Without an own component the root element stays empty.
void xml_writer::write_symbol_file()
{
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
    line = QLatin1String("ardvinpcbsymbol version=") + quote_text(version);
    write_line();
    ++depth;
    if (write_view && write_view->own_component)
        write_component(write_view->own_component);
    --depth;
    line = QStringLiteral("/ardvinpcbsymbol");
    write_line();
}

// Expects write_view to be set, which the callers make sure of. In a project the nodes are already
// in the file and the objects come from the component; in a symbol or footprint file the nodes and
// all objects of the scene are written here, inside the element.
void xml_writer::write_component(myComponent *component)
{
    const bool schematic = write_view->is_schematic;
    const bool project = file_type == file_project;
    line = schematic ? QStringLiteral("symbol ") : QStringLiteral("footprint ");
    append_int("idstamp", component->idstamp);
    if (schematic) {
        check(component->partcount >= part_count_min && component->partcount <= part_count_max,
              QLatin1String("partcount=") + QString::number(component->partcount));
        append_int("partcount", component->partcount);
        if (project) {
            // part is held against partcount, not against a fixed limit: with a partcount of 4,
            // parts 1 to 4 pass, while 0 and 5 are refused.
            check(component->part >= 1 && component->part <= component->partcount,
                  QLatin1String("part=") + QString::number(component->part));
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
        // A symbol in a project stores the footprint link, a symbol file the devices attribute in
        // its place.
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

// The index is the place in the list and must match what index_nodes stored, or node1 and node2
// would point to other nodes. Nodes that no object uses are written too, so the numbers have no
// gaps.
void xml_writer::write_nodes()
{
    const QList<node_data *> &nodes = write_view->nodes;
    for (int i = 0; i < nodes.size(); ++i) {
        const QPoint p = nodes.at(i)->point;
        line = QLatin1String("node index=") + quote_int(i);
        append_point("point", p.x(), p.y());
        line += QLatin1String(" /");
        write_line();
    }
}

// Writes one object as a single element. The kind decides which attributes are written, in which
// order, and what the shared fields mean: shape, width, drill, text and fillpolygon serve
// different attributes from kind to kind.
void xml_writer::write_object(object_data *o)
{
    const bool schematic = write_view->is_schematic;
    const bool project = file_type == file_project;
    line = object_kind_name(o->kind);
    // A kind without a name makes the whole save fail, rather than leaving the object out of the
    // file unnoticed.
    check(!line.isEmpty(), QLatin1String("kind=") + QString::number(o->kind));
    // Pen widths and spacings are cut toward zero.
    const qint32 pen = saturate_to_int(o->penwidth);
    // The range is tested when a kind calls this, not up front, so a pen width that is not written
    // cannot refuse the save.
    auto pen_width = [&](quint8 as_schematic) {
        check(coordinate_in_range(pen), QLatin1String("penwidth=") + QString::number(pen));
        append("penwidth", pen_width_to_text(pen, as_schematic));
    };
    auto text_height = [&]() {
        check(o->textheight >= text_height_min && o->textheight <= text_height_max,
              QLatin1String("height=") + QString::number(o->textheight));
        append_int("height", o->textheight);
    };
    auto size = [&](const char *name, qint32 v) { append_coordinate(name, v); };
    switch (o->kind) {
    case kind_wire:
        append("layer", layer_key(o->layer));
        append_node("node1", o->node1);
        append_node("node2", o->node2);
        if (!schematic)
            pen_width(0);
        break;
    case kind_polyline:
        append("layer", layer_key(o->layer));
        append_points("points", o->points);
        pen_width(schematic);
        break;
    case kind_ellipse:
    case kind_rectangle:
        append("layer", layer_key(o->layer));
        append_point("point1", o->point1.x(), o->point1.y());
        size("width", o->width);
        size("height", o->height);
        append("fillpolygon", bool_to_yn(o->fillpolygon));
        pen_width(schematic);
        break;
    case kind_polygon:
        append("layer", layer_key(o->layer));
        // An empty polygon passes, as do two points and more; a single point is refused.
        check(o->points.size() != 1, QLatin1String("points=") + points_to_text(o->points));
        append_points("points", o->points);
        pen_width(schematic);
        append("fillpolygon", bool_to_yn(o->fillpolygon));
        break;
    case kind_text:
        append("layer", layer_key(o->layer));
        append_point("point1", o->point1.x(), o->point1.y());
        append_text("text", o->text);
        text_height();
        append("bold", bool_to_yn(o->bold));
        append("italic", bool_to_yn(o->italic));
        append("textposition", text_position_to_text(o->textposition));
        if (!schematic)
            append("textmirror", bool_to_yn(o->textmirror));
        break;
    case kind_ident:
    case kind_value:
        append("layer", layer_key(o->layer));
        append_point("point1", o->point1.x(), o->point1.y());
        // Of these two kinds, just the ident outside a schematic stores height, bold and italic;
        // in the other cases none of the three is written, nor the height checked.
        if (!schematic && o->kind == kind_ident) {
            text_height();
            append("bold", bool_to_yn(o->bold));
            append("italic", bool_to_yn(o->italic));
        }
        append("textposition", text_position_to_text(o->textposition));
        break;
    case kind_pin:
        append("layer", layer_key(o->layer));
        append_node("node1", o->node1);
        claim_node(o->node1);
        append_int("number", o->number);
        append_text("name", o->text);
        append("textposition", text_position_to_text(o->textposition));
        append("shape", pin_shape_to_text(o->shape));
        break;
    case kind_partpin:
        append("layer", layer_key(o->layer));
        // A partpin keeps its part number in drill, and it stores its own point where a pin refers
        // to a node.
        append_int("part", o->drill);
        append_point("point1", o->point1.x(), o->point1.y());
        append_int("number", o->number);
        append_text("name", o->text);
        append("textposition", text_position_to_text(o->textposition));
        append("shape", pin_shape_to_text(o->shape));
        break;
    case kind_pad:
        // The span must not run backwards; equal layers pass, for a pad on one layer.
        check(o->layer <= o->layerto, QLatin1String("layerto=") + layer_key(o->layerto));
        append("layerfrom", layer_key(o->layer));
        append("layerto", layer_key(o->layerto));
        append_node("node1", o->node1);
        claim_node(o->node1);
        append_int("number", o->number);
        // The net is taken from the node. A pad without a node gets here too, as append_node
        // merely records the failure, so the null test is needed.
        if (project)
            append_int("net", o->node1 ? o->node1->net : 0);
        append("shape", pad_shape_to_text(o->shape));
        size("width", o->width);
        size("height", o->height);
        size("drill", o->drill);
        break;
    case kind_via:
        check(o->layer <= o->layerto, QLatin1String("layerto=") + layer_key(o->layerto));
        append("layerfrom", layer_key(o->layer));
        append("layerto", layer_key(o->layerto));
        append_node("node1", o->node1);
        claim_node(o->node1);
        if (project)
            append_int("net", o->node1 ? o->node1->net : 0);
        size("width", o->width);
        size("drill", o->drill);
        break;
    case kind_port:
        append("layer", layer_key(o->layer));
        append_node("node1", o->node1);
        claim_node(o->node1);
        append_text("name", o->text);
        append("textposition", text_position_to_text(o->textposition));
        append("shape", port_shape_to_text(o->shape));
        break;
    case kind_power:
        append("layer", layer_key(o->layer));
        append_node("node1", o->node1);
        claim_node(o->node1);
        append_text("name", o->text);
        append("textposition", text_position_to_text(o->textposition));
        append("shape", power_shape_to_text(o->shape));
        // For a power object fillpolygon tells whether the name is shown.
        append("showname", bool_to_yn(o->fillpolygon));
        break;
    // A ground plane borrows fields: the net name is in text, the spacing in penwidth, the grid in
    // width and the style in shape.
    case kind_groundplane:
        append("layer", layer_key(o->layer));
        append_points("points", o->points);
        append_text("net", o->text);
        check(pen >= 0 && pen <= plane_spacing_max, QLatin1String("spacing=") + QString::number(pen));
        append_int("spacing", pen);
        check(o->width >= plane_grid_min && o->width <= plane_grid_max,
              QLatin1String("grid=") + QString::number(o->width));
        append_int("grid", o->width);
        check(o->shape <= plane_style_max, QLatin1String("style=") + QString::number(o->shape));
        append_int("style", o->shape);
        // In sketch mode the lines attribute is left out and its check with it. Otherwise 6 points
        // are three segments and pass, while 5 leave one end without a partner and are refused.
        if (!write_view->ground_plane_sketch) {
            // The hatch is pairs of segment ends.
            check(o->lines.size() % 2 == 0, QLatin1String("lines=") + points_to_text(o->lines));
            append_points("lines", o->lines);
        }
        break;
    default:
        break;
    }
    line += QLatin1String(" /");
    write_line();
}
