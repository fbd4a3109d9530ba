// The nodes as the stored files hold them: the reader's node elements and
// the node references of objects, beside the writer's node lines and the
// indexes its references use.

#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/view_data.h"
#include "design/stored/stored_attributes.h"
#include "design/stored/value_codecs.h"
#include "design/stored/xml_sax_handler.h"
#include "design/stored/xml_writer.h"
#include "design/stored/xml_writer_plans.h"

QT_WARNING_DISABLE_DEPRECATED

// Reading.

bool xml_sax_handler::read_node(const element_attributes &attributes)
{
    QPoint point;
    if (!point_attribute(attributes, "point", point))
        return false;
    auto *node = new node_data;
    node->point = point;
    read_view->nodes.append(node);
    return true;
}

bool xml_sax_handler::node_attribute(const element_attributes &attributes, const char *name, bool owning,
                                     node_data *&node)
{
    node = nullptr;
    bool number = false;
    const int index = attributes.integer(name, &number);
    auto refused = [&] {
        return wrong_attribute_value(QLatin1String(name) + QLatin1Char('=') + attr(attributes, name));
    };
    if (!number || index < 0 || index >= read_view->nodes.size())
        return refused();
    node = read_view->nodes.at(index);
    // A connection point belongs to one pin, port, power symbol, pad or via.
    if (owning && node->owner)
        return refused();
    return true;
}

// Writing.

void xml_writer::index_nodes()
{
    indexed_nodes = nullptr;
    claimed_nodes.clear();
    if (!write_view)
        return;
    const QList<node_data *> &nodes = write_view->nodes;
    indexed_nodes = &nodes;
    for (int i = 0; i < nodes.size(); ++i)
        nodes.at(i)->write_index = i;
    claimed_nodes.fill(false, nodes.size());
}

int xml_writer::node_index(const node_data *node) const
{
    // A node of another document, or one gone from this one, holds an index
    // that is not its own here.
    if (!node || !indexed_nodes)
        return -1;
    const int index = node->write_index;
    return index >= 0 && index < indexed_nodes->size() && indexed_nodes->at(index) == node ? index : -1;
}

void xml_writer::append_node(const xml_attribute_name &name, const node_data *node)
{
    const int index = node_index(node);
    check(index >= 0,
          [&] { return QString(QLatin1String(name.name) + QLatin1String(" names no node of the document")); });
    append_int(name, index);
}

void xml_writer::claim_node(const node_data *node)
{
    // A node that is not in the document was refused when it was written.
    const int index = node_index(node);
    if (index < 0)
        return;
    check(!claimed_nodes.at(index), [&] { return QString(QObject::tr("two objects own one connection point")); });
    claimed_nodes[index] = true;
}

void xml_writer::write_nodes()
{
    const QList<node_data *> &nodes = write_view->nodes;
    if (nodes.isEmpty())
        return;
    const xml_attribute_name index = plans->made_name("index");
    const xml_attribute_name point = plans->made_name("point");
    for (int i = 0; i < nodes.size(); ++i) {
        const QPoint p = nodes.at(i)->point;
        line.assign("node", 4);
        append_int(index, i);
        append_point(point, p.x(), p.y());
        char *out = line.room(2);
        *out++ = ' ';
        *out++ = '/';
        line.end_at(out);
        write_line();
    }
}
