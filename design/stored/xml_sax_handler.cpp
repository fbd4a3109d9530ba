// The file reader: feeding the stored text to the parser, the refusal box,
// and what happens at the end of a read.

#include "design/stored/xml_sax_handler.h"

#include "design/program/program_state.h"
#include "design/program/window_hooks.h"
#include "design/records/design_state.h"
#include "design/records/layer_sort.h"
#include "design/records/object_data.h"
#include "design/records/part_pins.h"
#include "design/records/view_data.h"
#include "design/stored/message_quote.h"
#include "design/stored/project_document_count.h"
#include "design/stored/stored_file.h"
#include "design/stored/stored_text_check.h"
#include "design/stored/xml_line_feed.h"

QT_WARNING_DISABLE_DEPRECATED

view_data *read_view = nullptr;
scene_data *read_scene = nullptr;
object_data *read_object = nullptr;
myComponent *read_component = nullptr;

// The text of the reader's box for a text it cannot parse.
static QString parse_error_message(const QString &file_name, int line, const QString &message)
{
    // One arg() for all three: a file name holding "%2" stays as it is.
    return QObject::tr("File %1\nParse error at line %2 in XML data:\n%3")
        .arg(file_name, QString::number(line), message);
}

bool xml_sax_handler::parse_file(const QString &path, bool import_flag)
{
    importing = import_flag;
    file.setFileName(path);
    if (!read_file())
        return false;
    root_seen = 0;
    failed = 0;
    root_closed = 0;
    part_seen = 0;
    board_seen = 0;
    document_seen = 0;
    documents_read = 0;
    open_elements.clear();
    unsorted_scene = nullptr;
    error_text.clear();
    simplified_notes.clear();
    line_number = 0;
    load_error = 0;
    load_error_detail.clear();
    // What the parser must never see is refused before anything is built,
    // and so is a project of more documents than it may hold: a text in
    // the writer's own form is counted from its tags, any other by a parse
    // of its own.
    stored_text_refusal refusal;
    bool refused = !check_stored_text(text_buffer, refusal);
    canonical_read outcome = not_canonical;
    if (!refused && canonical_reading)
        outcome = read_canonical_text(refusal);
    if (outcome == not_canonical && !refused)
        refused = !importing && find_documents_beyond_limit(text_buffer, refusal);
    if (refused || outcome == canonical_refused) {
        // As the parser's error at that line, with nothing built.
        text_buffer.clear();
        file.close();
        line_number = refusal.line;
        fatalError(QXmlParseException(refusal.message));
        return false;
    }
    if (outcome == not_canonical)
        parse_lines();
    text_buffer.clear();
    file.close();
    sort_read_scene();
    if (!failed && !root_closed)
        failed = 1;  // the parser stopped without a box (cannot happen with a complete text)

    if (failed) {
        // An import keeps what it read in the preview and never touches the
        // open file.
        if (!importing)
            close_all_documents();
        return false;
    }
    return true;
}

void xml_sax_handler::parse_lines()
{
    reader.setContentHandler(this);
    reader.setErrorHandler(this);
    // Elements and attributes are found by their names as written; the
    // stored files declare no namespaces, so the parser is spared their
    // bookkeeping (an "xmlns" attribute is then one more attribute that
    // nothing asks for).
    reader.setFeature(QStringLiteral("http://xml.org/sax/features/namespaces"), false);
    reader.setFeature(QStringLiteral("http://xml.org/sax/features/namespace-prefixes"), true);
    feed_xml_lines(reader, input, text_buffer, line_number, current_line, failed);
}

bool xml_sax_handler::characters(const QString &)
{
    return true;
}

QString xml_sax_handler::errorString() const
{
    return error_text;
}

bool xml_sax_handler::fatalError(const QXmlParseException &exception)
{
    sort_read_scene();
    failed = 1;
    show_file_warning(QObject::tr("Error"), parse_error_message(file.fileName(), line_number, exception.message()));
    return false;
}

bool xml_sax_handler::unexpected_element(const QString &name)
{
    error_text = QObject::tr("Unexpected %1").arg(message_quote(name));
    return false;
}

bool xml_sax_handler::wrong_attribute_value(const QString &detail)
{
    // The detail quotes the value after its attribute's name.
    error_text = QObject::tr("Wrong attribute value (%1).").arg(message_quote(detail));
    return false;
}

bool xml_sax_handler::common_end()
{
    if (load_error)
        return wrong_attribute_value(load_error_detail);
    return true;
}

void xml_sax_handler::sort_read_scene()
{
    if (!unsorted_scene)
        return;
    // The order of inserting one object at a time after the last object of
    // the same or a higher layer, in one pass.
    QList<object_data *> &list = unsorted_scene->object_list;
    sort_objects_by_layer(list);
    unsorted_scene = nullptr;
}

bool xml_sax_handler::endElement(const QString &, const QString &, const QString &qualified_name)
{
    const context closed = open_elements.isEmpty() ? in_leaf : open_elements.takeLast();
    switch (closed) {
    case in_root:
        return end_root(qualified_name);
    case in_graphic_document:
        sort_read_scene();
        settle_plane_fill();
        document_read(current_view_data);
        return true;
    case in_project_component:
    case in_file_component:
        if (file_type == file_project) {
            // A multi-part symbol read for the library browser shows the pins
            // of its current part.
            if (library_browser_open && read_component && current_view_data)
                switch_part_pins(read_component);
            if (!importing) {
                read_component = nullptr;
                return true;
            }
        }
        sort_read_scene();
        document_read(current_view_data);
        read_component = nullptr;
        return true;
    case in_text_document:
    case in_leaf:
        return true;
    }
    return true;
}

bool xml_sax_handler::end_root(const QString &name)
{
    root_closed = 1;
    // A symbol or footprint file holds its part; without it there is no
    // document to show.
    if (name != QLatin1String("ardvinproject") && !part_seen)
        return unexpected_element(QLatin1Char('/') + name);
    // A project is worked on in its documents; one without any would open
    // with nothing to show and nothing to add one with.
    if (name == QLatin1String("ardvinproject") && !importing && !document_seen) {
        error_text = QObject::tr("The project has no documents.");
        return false;
    }
    if (!importing) {
        const quint8 type = name == QLatin1String("ardvinproject")     ? file_project
                            : name == QLatin1String("ardvinschsymbol") ? file_symbol
                                                                       : file_footprint;
        finish_file_read(type);
    }
    return true;
}
