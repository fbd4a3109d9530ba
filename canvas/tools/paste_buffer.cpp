/*
 * Keeps the floating paste buffer and moves, renumbers and searches it. Moving works by
 * differences from paste_origin, so the origin and the records must change together. Renumbering
 * first wipes the old names or numbers and then asks the numbering functions with the buffer
 * included, so each new one is seen by the next question.
 */
#include "canvas/tools/paste_buffer.h"

#include <QHash>
#include <QRect>
#include <QSet>

#include "canvas/tools/numbering.h"
#include "design/program/program_state.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"

QList<node_data *> paste_nodes;
QList<myComponent *> paste_components;
QList<object_data *> paste_objects;

QPoint paste_origin;
char paste_mode = 'P';

QPoint paste_buffer_centre()
{
    // A null rectangle is ignored by united(), so the origin is not drawn into the union. For an
    // empty buffer its right edge is -1, and -1 / 2 is cut to 0.
    QRect r(0, 0, 0, 0);
    for (const object_data *object : qAsConst(paste_objects))
        r = r.united(object->drag_rect());
    for (const myComponent *component : qAsConst(paste_components))
        r = r.united(component->rect);
    // The toolkit's integer centre, without overflow.
    return QPoint(int((qint64(r.left()) + r.right()) / 2), int((qint64(r.top()) + r.bottom()) / 2));
}

void move_paste_buffer_to(qint32 x, qint32 y, bool restart)
{
    // After a restart the records count as lying at their own coordinates around (0, 0) and shift
    // by the whole of (x, y).
    if (restart)
        paste_origin = QPoint(0, 0);
    // With the origin at (100, 50), a move to (130, 40) shifts everything by (30, -10).
    const qint32 dx = qint32(qint64(x) - paste_origin.x());
    const qint32 dy = qint32(qint64(y) - paste_origin.y());
    for (node_data *node : qAsConst(paste_nodes))
        node->point += QPoint(dx, dy);
    for (object_data *object : qAsConst(paste_objects)) {
        object->move_by(dx, dy);
        object->update_geometry();
    }
    for (myComponent *component : qAsConst(paste_components)) {
        component->move_by(dx, dy);
        for (object_data *object : qAsConst(component->objects))
            object->update_geometry();
        // The rectangle is renewed last, after the geometry of the component's objects.
        component->update_rect();
    }
    paste_origin = QPoint(x, y);
}

namespace {

bool numbered_as_pin(const object_data *object)
{
    return object->kind == kind_pin || object->kind == kind_partpin;
}

void renumber_components()
{
    // Parts of one multi-part component keep sharing one component: they
    // are known by their old idstamp and ident, and each part number
    // appears once in a group.
    struct group_key {
        qint32 idstamp;
        QString ident;
        bool operator==(const group_key &o) const { return idstamp == o.idstamp && ident == o.ident; }
    };
    struct group {
        QString new_ident;
        QSet<qint32> parts;
    };
    QList<QPair<group_key, group>> groups;
    QList<group_key> keys;
    // The old identities are saved before the idents are cleared. Clearing frees the buffer's old
    // names, so they can be given out again where no document uses them.
    for (const myComponent *component : qAsConst(paste_components))
        keys.append({component->idstamp, component->ident});
    for (myComponent *component : qAsConst(paste_components))
        component->ident.clear();
    for (int i = 0; i < paste_components.size(); ++i) {
        myComponent *component = paste_components.at(i);
        // Points into the groups list, so it must not be used after an append.
        group *shared = nullptr;
        if (component->partcount > 1) {
            for (auto &entry : groups) {
                // Parts 1, 2, 1, 2 with the same old identity make two components: the second part
                // 1 finds its number taken and opens a new group, which the second part 2 then
                // joins.
                if (entry.first == keys.at(i) && !entry.second.parts.contains(component->part)) {
                    shared = &entry.second;
                    break;
                }
            }
        }
        if (shared) {
            component->ident = shared->new_ident;
            shared->parts.insert(component->part);
            continue;
        }
        // This part's ident is set before the next one is sought, so two groups cannot get the
        // same name.
        component->ident = next_free_ident(component->alias, true);
        if (component->partcount > 1)
            groups.append({keys.at(i), group{component->ident, {component->part}}});
    }
}

void renumber_pins_and_pads()
{
    // Zeroing everything first keeps old numbers from blocking new ones, as counting starts at 1.
    // If a document holds pins 1 to 6, two pasted pins become 7 and 8. Only loose objects are
    // renumbered.
    for (object_data *object : qAsConst(paste_objects)) {
        if (numbered_as_pin(object) || object->kind == kind_pad)
            object->number = 0;
    }
    for (object_data *object : qAsConst(paste_objects)) {
        if (numbered_as_pin(object))
            object->number = first_free_pin_number(true);
        else if (object->kind == kind_pad)
            object->number = first_free_pad_number(true);
    }
}

}  // namespace

void renumber_paste_buffer()
{
    if (file_type == file_project)
        renumber_components();
    else
        renumber_pins_and_pads();
}

myComponent *find_paste_component_by_ident(const QString &ident)
{
    for (myComponent *component : qAsConst(paste_components))
        if (component->ident == ident)
            return component;
    return nullptr;
}

// Searches the loose objects only. Pins and pads are numbered apart, so a pin and a pad may carry
// the same number.
object_data *find_paste_pin_by_number(qint32 n)
{
    for (object_data *object : qAsConst(paste_objects))
        if (numbered_as_pin(object) && object->number == n)
            return object;
    return nullptr;
}

object_data *find_paste_pad_by_number(qint32 n)
{
    for (object_data *object : qAsConst(paste_objects))
        if (object->kind == kind_pad && object->number == n)
            return object;
    return nullptr;
}
