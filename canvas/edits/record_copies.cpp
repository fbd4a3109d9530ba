/*
 * Clones records and keeps, in three sets, those that no document has taken. Nodes come first:
 * clone_object finds its ends through the copy links of the source's nodes, so these must be set
 * for the current copying before objects or components are cloned. hand_over takes a record out of
 * its set, which puts it beyond the reach of release_unnamed_copies, the sweep that deletes what
 * the clipboard and paste lists do not name.
 */
#include "canvas/edits/record_copies.h"

#include <QSet>

#include "canvas/edits/clipboard_lists.h"
#include "canvas/tools/paste_buffer.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/property_values.h"

namespace {
// Being in a set means the pool must delete the record. Objects inside a component are never
// entered here, since the component's entry covers them and a second entry would delete them
// twice.
QSet<node_data *> pooled_nodes;
QSet<object_data *> pooled_objects;
QSet<myComponent *> pooled_components;

bool owns_its_node(quint8 kind)
{
    return kind == kind_pin || kind == kind_pad || kind == kind_via || kind == kind_port || kind == kind_power;
}

// The union of two lists as a set, so a record on both counts once and each lookup in the sweep is
// quick.
template <typename T>
QSet<T *> named(const QList<T *> &a, const QList<T *> &b)
{
    QSet<T *> set(a.begin(), a.end());
    for (T *record : b)
        set.insert(record);
    return set;
}
}  // namespace

object_data *clone_object(const object_data *source, myComponent *owner)
{
    auto *copy = new object_data(source->kind);
    assign_object_values(*copy, property_values_of(*source));
    copy->point1 = source->point1;
    copy->point2 = source->point2;
    copy->points = source->points;
    copy->owner = owner;
    // A source node without a copy link leaves this end of the clone null. A link left from an
    // earlier copying would tie the clone to that copying's node.
    if (source->node1)
        copy->node1 = source->node1->copy;
    if (source->node2)
        copy->node2 = source->node2->copy;
    if (copy->kind == kind_wire) {
        for (node_data *node : {copy->node1, copy->node2})
            if (node)
                node->connected.append(copy);
    } else if (owns_its_node(copy->kind) && copy->node1) {
        // The back link is set on node1 only; kinds outside owns_its_node leave their node's owner
        // untouched.
        copy->node1->owner = copy;
    }
    copy->update_geometry();
    // An owned object is freed through its component's list, so only a free one joins the pool.
    if (!owner)
        pooled_objects.insert(copy);
    return copy;
}

myComponent *clone_component(const myComponent *source)
{
    auto *copy = new myComponent;
    copy->idstamp = source->idstamp;
    copy->part = source->part;
    copy->partcount = source->partcount;
    copy->alias = source->alias;
    copy->ident = source->ident;
    copy->value = source->value;
    copy->pinnumbervisible = source->pinnumbervisible;
    copy->pinnamevisible = source->pinnamevisible;
    copy->ungatedpins = source->ungatedpins;
    copy->footprintlink = source->footprintlink;
    copy->rect = source->rect;
    copy->anchorpoint = source->anchorpoint;
    for (const object_data *object : source->objects)
        copy->objects.append(clone_object(object, copy));
    copy->update_rect();
    pooled_components.insert(copy);
    return copy;
}

node_data *new_pooled_node()
{
    auto *node = new node_data;
    pooled_nodes.insert(node);
    return node;
}

void hand_over(node_data *node)
{
    pooled_nodes.remove(node);
}

void hand_over(object_data *object)
{
    pooled_objects.remove(object);
}

void hand_over(myComponent *component)
{
    pooled_components.remove(component);
}

bool is_pooled(const myComponent *component)
{
    // The cast only matches the set's key type; the component is not changed.
    return pooled_components.contains(const_cast<myComponent *>(component));
}

void release_unnamed_copies()
{
    const QSet<node_data *> nodes = named(paste_nodes, clipboard_nodes);
    const QSet<object_data *> objects = named(paste_objects, clipboard_objects);
    const QSet<myComponent *> components = named(paste_components, clipboard_components);
    for (auto it = pooled_components.begin(); it != pooled_components.end();) {
        if (components.contains(*it)) {
            ++it;
            continue;
        }
        // The objects are deleted here, before the component whose list names them.
        qDeleteAll((*it)->objects);
        delete *it;
        // erase answers the next entry, so the iterator is advanced by hand only for records that
        // are kept.
        it = pooled_components.erase(it);
    }
    for (auto it = pooled_objects.begin(); it != pooled_objects.end();) {
        if (objects.contains(*it)) {
            ++it;
            continue;
        }
        delete *it;
        it = pooled_objects.erase(it);
    }
    for (auto it = pooled_nodes.begin(); it != pooled_nodes.end();) {
        if (nodes.contains(*it)) {
            ++it;
            continue;
        }
        delete *it;
        it = pooled_nodes.erase(it);
    }
}

void release_all_copies()
{
    // With all six lists empty the sweep finds nothing named and frees the whole pool. Records
    // handed over before are no longer in it and survive.
    clipboard_nodes.clear();
    clipboard_components.clear();
    clipboard_objects.clear();
    paste_nodes.clear();
    paste_components.clear();
    paste_objects.clear();
    release_unnamed_copies();
}
