/*
 * Reads a library file once into detached copies and stamps out new components from them later.
 * read() closes every open document before and after its work, so all parts must be read before a
 * project's own documents are opened. Links between objects and nodes are kept as indexes into the
 * node list, and place_part turns them back into pointers to the new nodes it adds to the current
 * document.
 */
#include "tools/library_maker/part_template.h"

#include "design/program/window_hooks.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/view_data.h"
#include "design/stored/xml_sax_handler.h"

bool part_template::read(const QString &path, QString *error)
{
    close_all_documents();
    xml_sax_handler reader;
    if (!reader.parse_file(path, false) || !current_view_data || !current_view_data->own_component) {
        *error = QStringLiteral("cannot read %1").arg(path);
        close_all_documents();
        return false;
    }
    const myComponent *c = current_view_data->own_component;
    alias = c->alias;
    partcount = c->partcount;
    ungatedpins = c->ungatedpins;
    pinnumbervisible = c->pinnumbervisible;
    pinnamevisible = c->pinnamevisible;
    const QList<node_data *> &list = current_view_data->nodes;
    for (const node_data *n : list)
        nodes.append(n->point);
    for (const object_data *o : current_scene_data->object_list) {
        object_data copy = *o;
        copy.owner = nullptr;
        // These pointers lead into the document that is closed below, so the copy drops them and
        // the links are saved as node indexes instead.
        copy.node1 = copy.node2 = nullptr;
        copy.selected = 0;
        objects.push_back(copy);
        node1.append(o->node1 ? list.indexOf(o->node1) : -1);
        node2.append(o->node2 ? list.indexOf(o->node2) : -1);
    }
    close_all_documents();
    return true;
}

myComponent *place_part(const part_template &part, const placement &where, QVector<node_data *> &pin_nodes)
{
    auto *c = new myComponent;
    current_view_data->components.append(c);
    c->alias = part.alias;
    c->partcount = part.partcount;
    c->part = 1;
    c->ungatedpins = part.ungatedpins;
    c->pinnumbervisible = part.pinnumbervisible;
    c->pinnamevisible = part.pinnamevisible;
    c->anchorpoint = where.at;
    // Turn, then mirror, then shift. With y pointing down, (100, 50) turns to (-50, 100), mirrors
    // to (50, 100) and then has the anchor added.
    auto moved = [&](QPoint p) {
        if (where.turned)
            p = QPoint(-p.y(), p.x());
        if (where.mirrored)
            p.setX(-p.x());
        return p + where.at;
    };
    QVector<node_data *> nodes;
    for (const QPoint &p : part.nodes) {
        auto *n = new node_data;
        n->point = moved(p);
        current_view_data->nodes.append(n);
        nodes.append(n);
    }
    pin_nodes.clear();
    for (size_t i = 0; i < part.objects.size(); ++i) {
        // The object goes through the same steps in the same order as its nodes; mirroring first
        // would give a different result for a part both turned and mirrored.
        auto *o = new object_data(part.objects[i]);
        if (where.turned)
            o->rotate(0, 0, 1);
        if (where.mirrored)
            o->mirror(0, 0, 1);
        o->move_by(where.at.x(), where.at.y());
        const int a = part.node1.at(int(i));
        const int b = part.node2.at(int(i));
        o->node1 = a >= 0 ? nodes.at(a) : nullptr;
        o->node2 = b >= 0 ? nodes.at(b) : nullptr;
        if (o->node1 && (o->kind == kind_pin || o->kind == kind_pad)) {
            o->node1->owner = o;
            // The list is indexed by pin number and grows to the highest one met. Numbers the part
            // lacks stay null, and of two pins with one number the later takes the slot.
            if (pin_nodes.size() <= o->number)
                pin_nodes.resize(o->number + 1);
            pin_nodes[o->number] = o->node1;
        }
        current_scene_data->insert_object(o);
        c->add_object(o);
    }
    return c;
}
