/*
 * Turns a document in memory into text, so that a test can compare two of its states line by line,
 * and checks that the links between its records agree. Records appear under short names that are
 * handed out on first meeting and kept in a table shared by all calls, so two snapshots can be
 * compared only if that table was not cleared between them. The fault check uses the same names
 * but walks the live lists, while the comparison works on plain strings and reports the first line
 * that changed.
 */
#include "document_snapshot.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include "canvas/tools/snapping.h"
#include "canvas/view/current_document.h"
#include "canvas/view/hit_list.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"

// The address serves only as a key here and is not followed, so even a record that has left the
// document can be named in a fault line.
static QHash<const void *, QString> names;
// One count runs through all letters: a first node and its owner come out as N1 and O2, not N1 and
// O1.
static int counter = 0;

// Call this before the first snapshot of a test, not between two that are to be compared. The
// records would then be numbered afresh by position, and a record replaced by another with equal
// fields would go unnoticed.
void reset_record_names()
{
    names.clear();
    counter = 0;
}

// The letter matters only when a record is first met; later calls return the stored name whatever
// letter they pass. A null link gives "-" and uses up no number.
static QString name_of(const void *record, char letter)
{
    if (!record)
        return QStringLiteral("-");
    auto it = names.find(record);
    if (it == names.end())
        it = names.insert(record, QString(QChar(letter)) + QString::number(++counter));
    return it.value();
}

static QString point(const QPoint &p)
{
    return QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y());
}

static QString points(const QVector<QPoint> &list)
{
    QStringList parts;
    for (const QPoint &p : list)
        parts << point(p);
    return QLatin1Char('[') + parts.join(QLatin1Char(' ')) + QLatin1Char(']');
}

// Keeps the order of the list, so two links that change places show as a difference. An empty list
// gives "[]".
template <class T>
static QString names_of(const QList<T *> &list, char letter)
{
    QStringList parts;
    for (const T *record : list)
        parts << name_of(record, letter);
    return QLatin1Char('[') + parts.join(QLatin1Char(' ')) + QLatin1Char(']');
}

static QString object_line(const object_data *o, bool with_selection)
{
    QString s = QStringLiteral("%1 kind=%2 layer=%3-%4 owner=%5 n1=%6 n2=%7 p1=%8 p2=%9")
                    .arg(name_of(o, 'O'))
                    .arg(o->kind)
                    .arg(o->layer)
                    .arg(o->layerto)
                    .arg(name_of(o->owner, 'C'), name_of(o->node1, 'N'), name_of(o->node2, 'N'), point(o->point1),
                         point(o->point2));
    // The pen width is written with 17 significant digits, enough to tell any two doubles apart;
    // the default of six would hide small drifts.
    s += QStringLiteral(" pts=%1 lines=%2 num=%3 pen=%4 th=%5 b=%6 i=%7 shape=%8 w=%9")
             .arg(points(o->points), points(o->lines))
             .arg(o->number)
             .arg(o->penwidth, 0, 'g', 17)
             .arg(o->textheight)
             .arg(o->bold)
             .arg(o->italic)
             .arg(o->shape)
             .arg(o->width);
    s += QStringLiteral(" h=%1 drill=%2 fill=%3 text=\"%4\" tp=%5 tm=%6")
             .arg(o->height)
             .arg(o->drill)
             .arg(o->fillpolygon)
             .arg(o->text)
             .arg(o->textposition)
             .arg(o->textmirror);
    if (with_selection)
        s += QStringLiteral(" sel=%1").arg(o->selected);
    return s;
}

// The order of the sections is fixed, and it also decides the numbering: nodes are met first and
// bring in the objects they link to, before the scene list is read.
QString document_snapshot(myGraphicsView *view, myGraphicsScene *scene, bool with_selection)
{
    QStringList out;
    out << QStringLiteral("page %1x%2 origin %3").arg(view->page_width).arg(view->page_height).arg(point(view->origin));
    // Title objects may be null, in which case they add no line.
    for (const object_data *t :
         {view->title_organization, view->title_title, view->title_doc_num, view->title_rev, view->title_date}) {
        if (t)
            out << QStringLiteral("title \"%1\"").arg(t->text);
    }
    for (const node_data *n : view->nodes) {
        out << QStringLiteral("%1 at=%2 net=%3 owner=%4 wires=%5")
                   .arg(name_of(n, 'N'), point(n->point))
                   .arg(n->net)
                   .arg(name_of(n->owner, 'O'), names_of(n->connected, 'O'));
    }
    for (const object_data *o : scene->object_list)
        out << object_line(o, with_selection);
    // Shared by the component list and own_component, so that both are written with the same
    // fields.
    auto component_line = [&](const myComponent *c) {
        // The texts go in through one arg call, which fills all places in a single pass; a "%3"
        // inside an alias is therefore not taken for a place to fill.
        QString s =
            QStringLiteral("%1 alias=%2 ident=%3 value=%4 fp=%5 ungated=%6 devices=%7")
                .arg(name_of(c, 'C'), c->alias, c->ident, c->value, c->footprintlink, c->ungatedpins, c->devices);
        s += QStringLiteral(" vis=%1%2 idstamp=%3 anchor=%4 parts=%5/%6 objects=%7")
                 .arg(c->pinnumbervisible)
                 .arg(c->pinnamevisible)
                 .arg(c->idstamp)
                 .arg(point(c->anchorpoint))
                 .arg(c->part)
                 .arg(c->partcount)
                 .arg(names_of(c->objects, 'O'));
        if (with_selection)
            s += QStringLiteral(" sel=%1").arg(c->selected);
        return s;
    };
    for (const myComponent *c : view->components)
        out << component_line(c);
    if (view->own_component)
        out << QStringLiteral("own ") + component_line(view->own_component);
    if (with_selection) {
        out << QStringLiteral("selected objects ") + names_of(view->selected_objects, 'O');
        out << QStringLiteral("selected components ") + names_of(view->selected_components, 'C');
    }
    return out.join(QLatin1Char('\n'));
}

// Works in two passes. The first collects the addresses of all listed nodes, objects and
// components; the second looks up links in these sets. Faults are gathered rather than ending the
// check, so one broken link can give several lines.
QString document_faults(myGraphicsView *view, myGraphicsScene *scene)
{
    QStringList faults;
    QSet<const void *> nodes, objects, components;
    for (const node_data *n : view->nodes) {
        // A record found three times gives two lines, one for each repeat.
        if (nodes.contains(n))
            faults << QStringLiteral("node %1 listed twice").arg(name_of(n, 'N'));
        nodes.insert(n);
    }
    for (const object_data *o : scene->object_list) {
        if (objects.contains(o))
            faults << QStringLiteral("object %1 listed twice").arg(name_of(o, 'O'));
        objects.insert(o);
    }
    for (const myComponent *c : view->components) {
        if (components.contains(c))
            faults << QStringLiteral("component %1 listed twice").arg(name_of(c, 'C'));
        components.insert(c);
    }
    // The order is by falling layer, and equal neighbours are allowed: layers 5, 5, 3 pass, while
    // 3, 5 is reported at 1, the index of the later object. Lists with fewer than two objects
    // pass.
    for (int i = 1; i < scene->object_list.size(); ++i) {
        if (scene->object_list.at(i - 1)->layer < scene->object_list.at(i)->layer)
            faults << QStringLiteral("scene not sorted at %1").arg(i);
    }
    for (const node_data *n : view->nodes) {
        // A node may have no owner, as where only wires meet. If it has one, the link must run
        // both ways: the owner's node1 has to be this node.
        if (n->owner) {
            // Membership is tested first because the next branch reads the owner's fields, and an
            // owner outside the document may no longer exist.
            if (!objects.contains(n->owner))
                faults << QStringLiteral("node %1 owned by %2 outside the document")
                              .arg(name_of(n, 'N'), name_of(n->owner, 'O'));
            else if (n->owner->node1 != n)
                faults << QStringLiteral("node %1 owner %2 names another node")
                              .arg(name_of(n, 'N'), name_of(n->owner, 'O'));
        }
        // Starts empty for each node, since a wire rightly appears in the lists of both its end
        // nodes.
        QSet<const void *> seen;
        for (const object_data *w : n->connected) {
            if (seen.contains(w))
                faults << QStringLiteral("node %1 lists %2 twice").arg(name_of(n, 'N'), name_of(w, 'O'));
            seen.insert(w);
            if (!objects.contains(w))
                faults << QStringLiteral("node %1 lists %2 outside the document").arg(name_of(n, 'N'), name_of(w, 'O'));
            else if (w->node1 != n && w->node2 != n)
                faults << QStringLiteral("node %1 lists %2, which does not end there")
                              .arg(name_of(n, 'N'), name_of(w, 'O'));
        }
    }
    for (const object_data *o : scene->object_list) {
        // This is the reverse of the node check above: there each listed wire must end at the
        // node, here each end node must list the wire. Together they catch a link that was updated
        // on one side only.
        if (o->kind == kind_wire) {
            for (const node_data *n : {o->node1, o->node2}) {
                // The cast in the next branch only makes the pointer type match the list's; the
                // object is compared by address and not changed.
                if (!n || !nodes.contains(n))
                    faults << QStringLiteral("wire %1 ends on a node outside the document").arg(name_of(o, 'O'));
                else if (!n->connected.contains(const_cast<object_data *>(o)))
                    faults << QStringLiteral("wire %1 missing from node %2").arg(name_of(o, 'O'), name_of(n, 'N'));
            }
        } else if (o->kind == kind_pin || o->kind == kind_pad || o->kind == kind_via || o->kind == kind_port
                   || o->kind == kind_power) {
            // These kinds hang on a single node, so only node1 is looked at, and that node must
            // name the object as its owner.
            if (!o->node1 || !nodes.contains(o->node1))
                faults << QStringLiteral("%1 has no node in the document").arg(name_of(o, 'O'));
            else if (o->node1->owner != o)
                faults << QStringLiteral("%1 does not own its node").arg(name_of(o, 'O'));
        }
        // Free objects have a null owner and pass both owner checks.
        if (o->owner && !components.contains(o->owner))
            faults << QStringLiteral("%1 belongs to a component outside the document").arg(name_of(o, 'O'));
        if (o->owner && !o->owner->objects.contains(const_cast<object_data *>(o)))
            faults << QStringLiteral("%1 not in its component's list").arg(name_of(o, 'O'));
    }
    for (const myComponent *c : view->components) {
        for (const object_data *o : c->objects) {
            if (!objects.contains(o))
                faults
                    << QStringLiteral("component %1 holds %2 outside the scene").arg(name_of(c, 'C'), name_of(o, 'O'));
            if (o->owner != c)
                faults << QStringLiteral("component %1 holds %2 owned elsewhere").arg(name_of(c, 'C'), name_of(o, 'O'));
        }
    }
    // The selection is kept twice, as a list and as a flag on the object, and a listed object must
    // carry the flag.
    for (const object_data *o : view->selected_objects) {
        if (!objects.contains(o))
            faults << QStringLiteral("selection holds %1 outside the document").arg(name_of(o, 'O'));
        else if (!o->selected)
            faults << QStringLiteral("selection holds unselected %1").arg(name_of(o, 'O'));
    }
    // own_component is accepted here even when it is not in the component list.
    for (const myComponent *c : view->selected_components) {
        if (!components.contains(c) && c != view->own_component)
            faults << QStringLiteral("selection holds %1 outside the document").arg(name_of(c, 'C'));
    }
    for (const node_data *n : view->selection_nodes) {
        if (!nodes.contains(n))
            faults << QStringLiteral("selection nodes hold %1 outside the document").arg(name_of(n, 'N'));
    }
    // Null means that nothing is hovered and is no fault.
    for (const object_data *o :
         {view->hover_wire, view->hover_ident, view->hover_value, view->hover_pad, view->hover_shape}) {
        if (o && !objects.contains(o))
            faults << QStringLiteral("hover link to %1 outside the document").arg(name_of(o, 'O'));
    }
    if (view->hover_node && !nodes.contains(view->hover_node))
        faults << QStringLiteral("hover node outside the document");
    // The hit list and the press and cursor nodes belong to the current
    // document.
    if (view != current_view)
        return faults.join(QLatin1Char('\n'));
    for (const object_data *o : hit_objects) {
        if (!objects.contains(o))
            faults << QStringLiteral("hit list holds %1 outside the document").arg(name_of(o, 'O'));
    }
    for (const myComponent *c : hit_components) {
        if (!components.contains(c))
            faults << QStringLiteral("hit list holds %1 outside the document").arg(name_of(c, 'C'));
    }
    // Each of these may be null; only a node that is set has to be in the document.
    for (const node_data *n : {press_node, previous_press_node, cursor_node, release_node}) {
        if (n && !nodes.contains(n))
            faults << QStringLiteral("press or cursor node %1 outside the document").arg(name_of(n, 'N'));
    }
    return faults.join(QLatin1Char('\n'));
}

// An empty result means equal, which is what the checking macros test for.
QString snapshot_difference(const QString &expected, const QString &actual)
{
    if (expected == actual)
        return QString();
    const QStringList a = expected.split(QLatin1Char('\n'));
    const QStringList b = actual.split(QLatin1Char('\n'));
    for (int i = 0; i < std::max(a.size(), b.size()); ++i) {
        const QString x = i < a.size() ? a.at(i) : QStringLiteral("<none>");
        const QString y = i < b.size() ? b.at(i) : QStringLiteral("<none>");
        if (x != y)
            return QStringLiteral("line %1\n expected: %2\n actual:   %3").arg(i + 1).arg(x, y);
    }
    return QStringLiteral("snapshots differ");
}
