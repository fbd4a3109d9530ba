#pragma once
// What the undo commands share: the document they act on (always the
// current one), the refresh flags they raise, the cached geometry they
// refresh, removal from and exact reinsertion into the document's lists,
// and the links that must be let go of when a record leaves the document.
//
// Ownership: a record taken out of its document by a command (or made by a
// command and not yet in the document) belongs to that command until the
// command puts it back; a command destroyed in that state deletes it. At any
// time a record has exactly one owner: its document's lists (scene object
// list, component list, node list or the view's retired nodes) or one
// command.

#include <QList>
#include <QVector>

#include "canvas/commands/address_set.h"

class myComponent;
class myGraphicsScene;
class myGraphicsView;
struct node_data;
struct object_data;

// The document a command's redo and undo change.
myGraphicsView *command_view();
myGraphicsScene *command_scene();

// Refresh flags of the current view, raised (never cleared) by the commands.
enum refresh_flag : int {
    refresh_ratsnest = 1,
    refresh_selection_rect = 2,
    refresh_plane_sketch = 4,
    refresh_selection_nodes = 8,
};
void raise_refresh_flags(int flags);

// A record and the index it had in its list before it was taken out.
template <class T>
struct list_slot {
    T *record;
    int index;
};

// Removes in one pass every record of the list that is in the set (every
// occurrence); returns what was removed with its former indices, ascending.
template <class T>
QVector<list_slot<T>> take_from_list(QList<T *> &list, const address_set &set)
{
    QVector<list_slot<T>> removed;
    if (set.isEmpty())
        return removed;
    QList<T *> kept;
    kept.reserve(list.size());
    const int count = list.size();
    for (int i = 0; i < count; ++i) {
        T *record = list.at(i);
        if (set.contains(record))
            removed.append({record, i});
        else
            kept.append(record);
    }
    if (!removed.isEmpty())
        list.swap(kept);
    return removed;
}

// Puts records back at the indices take_from_list gave them, so that the
// list is exactly as it was before the removal.
template <class T>
void put_back_into_list(QList<T *> &list, const QVector<list_slot<T>> &removed)
{
    if (removed.isEmpty())
        return;
    QList<T *> merged;
    merged.reserve(list.size() + removed.size());
    int from = 0;
    for (const list_slot<T> &slot : removed) {
        while (merged.size() < slot.index && from < list.size())
            merged.append(list.at(from++));
        merged.append(slot.record);
    }
    while (from < list.size())
        merged.append(list.at(from++));
    list.swap(merged);
}

// The records of a list of slots, in order.
template <class T>
QList<T *> records_of(const QVector<list_slot<T>> &taken)
{
    QList<T *> list;
    list.reserve(taken.size());
    for (const list_slot<T> &slot : taken)
        list.append(slot.record);
    return list;
}

// A set of record addresses, for the one-pass list operations.
template <class T>
address_set record_set(const QList<T *> &records)
{
    address_set set;
    set.reserve(records.size());
    for (const T *record : records)
        set.insert(record);
    return set;
}

// Inserts objects into the current scene in list order, each after the
// objects of its own and of higher layers; the same result as inserting
// them one after the other, in one pass over the scene.
void scene_insert_all(const QList<object_data *> &objects);

// Takes the object out of the current scene (every occurrence); true when
// it was there.
bool scene_take(object_data *object);

// Node list of the current view. put_node appends (and takes the node out
// of the view's retired nodes, so that only the list owns it); take_node
// removes every occurrence and tells whether the node was in the list.
void put_node(node_data *node);
bool take_node(node_data *node);

// The links of a node, kept so that an undo gives them back exactly.
struct node_links {
    node_data *node;
    object_data *owner;
    QList<object_data *> connected;
};
node_links save_links(node_data *node);
void restore_links(const node_links &links);

// Selection in bulk, with the same result as object_data::set_selected and
// myComponent::set_selected on each record in order, in linear time.
void select_objects(const QList<object_data *> &objects, quint8 flag);
void select_components(const QList<myComponent *> &components, quint8 flag);

// A record is leaving the current document: it is deselected and every
// hover link, hit-list entry, press or cursor node and ratsnest line that
// names it is let go of. The objects of a listed component count as listed.
void forget_records(const QList<object_data *> &objects, const QList<node_data *> &nodes,
                    const QList<myComponent *> &components);
void forget_object(object_data *object);
void forget_node(node_data *node);

// A document goes (or stops being current): the hit list, the press and
// cursor nodes and the view's hover links may name its records, so they
// are let go of.
void forget_document_links(myGraphicsView *view);
