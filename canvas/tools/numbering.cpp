/*
 * Finds free idents, pin and pad numbers and idstamps by gathering those in use into a set and
 * then counting up from 1. Idents and idstamps are looked up over all open document views, pin and
 * pad numbers only in the current document. Nothing is reserved: a caller that needs several must
 * store each result where the next question will see it.
 */
#include "canvas/tools/numbering.h"

#include <QSet>
#include <limits>

#include "canvas/tools/paste_buffer.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/board/idstamp_sharing.h"
#include "design/records/design_state.h"
#include "design/records/my_component.h"
#include "design/records/object_data.h"

namespace {

// Every ident in use, gathered once per question so that numbering many
// parts stays fast in large designs.
QSet<QString> used_idents(bool include_paste_buffer)
{
    QSet<QString> used;
    for (const myGraphicsView *view : qAsConst(document_views))
        for (const myComponent *component : view->components)
            used.insert(component->ident);
    if (include_paste_buffer)
        for (const myComponent *component : qAsConst(paste_components))
            used.insert(component->ident);
    return used;
}

// Pins and part pins share one number series; pads have their own.
bool is_pin(const object_data *object)
{
    return object->kind == kind_pin || object->kind == kind_partpin;
}

bool is_pad(const object_data *object)
{
    return object->kind == kind_pad;
}

// The test picks the kind of object that counts. Numbers 1, 2 and 4 in use give 3; zero and
// negative numbers never block a result. Without a current document only the paste buffer can
// count.
template <typename Test>
int first_free_number(Test test, bool include_paste_buffer)
{
    QSet<qint32> used;
    if (current_scene)
        for (const object_data *object : qAsConst(current_scene->object_list))
            if (test(object))
                used.insert(object->number);
    if (include_paste_buffer) {
        for (const object_data *object : qAsConst(paste_objects))
            if (test(object))
                used.insert(object->number);
        // Pins and pads inside pasted components count as well as the loose ones.
        for (const myComponent *component : qAsConst(paste_components))
            for (const object_data *object : component->objects)
                if (test(object))
                    used.insert(object->number);
    }
    int n = 1;
    while (used.contains(n))
        ++n;
    return n;
}

}  // namespace

bool ident_is_free(const QString &ident, bool include_paste_buffer)
{
    return !used_idents(include_paste_buffer).contains(ident);
}

QString next_free_ident(const QString &prefix, bool include_paste_buffer)
{
    const QSet<QString> used = used_idents(include_paste_buffer);
    // With prefix R and idents R1 and R3 in use, R2 is returned.
    for (int n = 1;; ++n) {
        const QString candidate = prefix + QString::number(n);
        if (!used.contains(candidate))
            return candidate;
    }
}

int first_free_pin_number(bool include_paste_buffer)
{
    return first_free_number(is_pin, include_paste_buffer);
}

int first_free_pad_number(bool include_paste_buffer)
{
    return first_free_number(is_pad, include_paste_buffer);
}

qint32 next_free_idstamp()
{
    // The usual case reads no document and relies on the counter being at least the largest
    // idstamp in use. The test also keeps the increment from overflowing.
    if (idstamp_counter < std::numeric_limits<qint32>::max())
        return ++idstamp_counter;
    QSet<qint32> used;
    for (const myGraphicsView *view : qAsConst(document_views))
        for (const myComponent *component : view->components)
            used.insert(component->idstamp);
    return first_free_idstamp(used);
}
