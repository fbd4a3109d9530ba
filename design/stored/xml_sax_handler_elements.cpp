// The file reader's elements: each element checked against the element it
// stands in and handed to the reading of its kind, and the attribute
// checks every kind shares.

#include "design/program/program_state.h"
#include "design/stored/project_document_count.h"
#include "design/stored/stored_attributes.h"
#include "design/stored/stored_limits.h"
#include "design/stored/stored_text.h"
#include "design/stored/value_codecs.h"
#include "design/stored/xml_sax_handler.h"

QT_WARNING_DISABLE_DEPRECATED

// The element's name is n: the lengths first, as most names differ there.
static bool named(const QString &name, QLatin1String n)
{
    return name.size() == n.size() && name == n;
}

bool xml_sax_handler::startElement(const QString &, const QString &, const QString &name,
                                   const QXmlAttributes &attributes)
{
    return start_element(name, element_attributes(attributes));
}

bool xml_sax_handler::start_element(const QString &name, const element_attributes &attributes)
{
    if (!root_seen) {
        if (!start_root(name, attributes))
            return false;
        open_elements.append(in_root);
        return true;
    }
    const context parent = open_elements.isEmpty() ? in_leaf : open_elements.last();
    const bool project = file_type == file_project && !importing;
    const bool component = named(name, QLatin1String("symbol")) || named(name, QLatin1String("footprint"));
    bool ok = false;
    int kind = -1;
    context opened = in_leaf;
    if (parent == in_root && project && named(name, QLatin1String("document"))) {
        if (++documents_read > project_documents_max) {
            error_text = too_many_documents_message();
            return false;
        }
        ok = read_document(attributes);
        document_seen = 1;
        opened = attr(attributes, "type") == QLatin1String("txt") ? in_text_document : in_graphic_document;
    } else if (component && ((parent == in_root && !project && !part_seen) || parent == in_graphic_document)) {
        ok = read_component_element(attributes);
        opened = parent == in_root ? in_file_component : in_project_component;
    } else if (named(name, QLatin1String("node")) && (parent == in_graphic_document || parent == in_file_component)) {
        ok = read_node(attributes);
    } else if ((kind = object_kind_index(name)) >= 0
               && (parent == in_graphic_document || parent == in_file_component || parent == in_project_component)) {
        ok = read_object_element(name, quint8(kind), attributes);
    } else {
        return unexpected_element(name);
    }
    if (!ok)
        return false;
    open_elements.append(opened);
    return common_end();
}

bool xml_sax_handler::in_range(const element_attributes &attributes, const char *name, qint64 value, qint64 low,
                               qint64 high)
{
    if (value >= low && value <= high)
        return true;
    return wrong_attribute_value(QLatin1String(name) + QLatin1Char('=') + attr(attributes, name));
}

bool xml_sax_handler::number_refused(const element_attributes &attributes, const char *name)
{
    // A number the file does not give, or gives as no number at all, reads
    // as 0; a whole number beyond 32 bits, or one padded longer than any
    // number is written, is refused: no value the program holds.
    const QString text = attr(attributes, name);
    if (text.isEmpty() || (text.size() <= stored_text_length_max && !text_is_whole_number(text)))
        return true;
    return wrong_attribute_value(QLatin1String(name) + QLatin1Char('=') + text);
}

bool xml_sax_handler::text_attribute(const element_attributes &attributes, const char *name, QString &value, int limit)
{
    bool longer = false;
    value = attributes.value_within(name, limit, longer);
    if (!longer)
        return storable_value(attributes, value);
    // The line feeding hands a value only so far past the bound (its
    // characters counted from the bytes), so the message names the bound.
    const QString detail = QObject::tr("%1 of more than %2 characters").arg(QLatin1String(name)).arg(limit);
    value.clear();
    return wrong_attribute_value(detail);
}

bool xml_sax_handler::storable_value(const element_attributes &attributes, QString &value)
{
    // The text's bytes hold none (check_stored_text), and nor do the
    // references of the writer's form.
    if (!attributes.from_parser())
        return true;
    const int at = first_unstorable_character(value);
    if (at < 0)
        return true;
    error_text = unstorable_character_message(value, at);
    value.clear();
    return false;
}

bool xml_sax_handler::point_attribute(const element_attributes &attributes, const char *name, QPoint &point)
{
    bool numbers = true;
    point = attributes.point(name, &numbers);
    if (numbers && coordinate_in_range(point.x()) && coordinate_in_range(point.y()))
        return true;
    return wrong_attribute_value(QLatin1String(name) + QLatin1Char('=') + attr(attributes, name));
}

bool xml_sax_handler::points_attribute(const element_attributes &attributes, const char *name, QVector<QPoint> &points)
{
    const int first = points.size();
    bool numbers = true;
    attributes.points(name, points, &numbers);
    if (!numbers) {
        points.resize(first);
        return wrong_attribute_value(QLatin1String(name) + QLatin1Char('=') + attr(attributes, name));
    }
    for (int i = first; i < points.size(); ++i) {
        const QPoint p = points.at(i);
        if (!coordinate_in_range(p.x()) || !coordinate_in_range(p.y())) {
            points.resize(first);
            return wrong_attribute_value(QLatin1String(name) + QLatin1Char('=') + point_to_text(p));
        }
    }
    return true;
}
