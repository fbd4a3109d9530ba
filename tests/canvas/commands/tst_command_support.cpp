// The commands' selection in bulk against the plain way, set_selected on
// each record in turn: the same flags and the same selection lists, in
// order, over random states of a board, including lists that hold a record
// twice, a record whose flag is clear, or a footprint's own object.

#include <QRandomGenerator>
#include <QtTest>
#include <functional>

#include "canvas/commands/command_support.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/records/my_component.h"
#include "design/records/object_data.h"
#include "edit_fixture.h"

namespace {
// The selection flags of every record and the view's two lists.
struct selection_state {
    QVector<quint8> object_flags, component_flags;
    QList<object_data *> objects;
    QList<myComponent *> components;
    bool operator==(const selection_state &o) const
    {
        return object_flags == o.object_flags && component_flags == o.component_flags && objects == o.objects
               && components == o.components;
    }
};

selection_state state_of(const test_document &doc)
{
    selection_state s;
    for (const object_data *o : qAsConst(doc.scene->object_list))
        s.object_flags.append(o->selected);
    for (const myComponent *c : qAsConst(doc.view->components))
        s.component_flags.append(c->selected);
    s.objects = doc.view->selected_objects;
    s.components = doc.view->selected_components;
    return s;
}

void restore(test_document &doc, const selection_state &s)
{
    for (int i = 0; i < s.object_flags.size(); ++i)
        doc.scene->object_list.at(i)->selected = s.object_flags.at(i);
    for (int i = 0; i < s.component_flags.size(); ++i)
        doc.view->components.at(i)->selected = s.component_flags.at(i);
    doc.view->selected_objects = s.objects;
    doc.view->selected_components = s.components;
}

template <class T>
QList<T *> random_records(QRandomGenerator &random, const QList<T *> &from, int most)
{
    QList<T *> list;
    const int n = int(random.bounded(most + 1));
    for (int i = 0; i < n; ++i)
        list.append(from.at(int(random.bounded(from.size()))));
    return list;
}
}  // namespace

class tst_command_support : public QObject {
    Q_OBJECT
private slots:
    void bulk_selection_is_the_plain_selection();
};

void tst_command_support::bulk_selection_is_the_plain_selection()
{
    board_fixture board;
    test_document &doc = board.doc;
    const QList<object_data *> all = doc.scene->object_list;
    const QList<myComponent *> parts = doc.view->components;
    QRandomGenerator random(77);
    int changed = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        // A random state: any flag on any record, lists with anything in them.
        for (object_data *o : all)
            o->selected = quint8(random.bounded(3) == 0 ? random.bounded(3) : 0);
        for (myComponent *c : parts)
            c->selected = quint8(random.bounded(3));
        doc.view->selected_objects = random_records(random, all, 6);
        doc.view->selected_components = random_records(random, parts, 3);
        const selection_state before = state_of(doc);
        const quint8 flag = quint8(random.bounded(3));
        const bool of_components = random.bounded(2);
        const QList<object_data *> objects = random_records(random, all, 12);
        const QList<myComponent *> components = random_records(random, parts, 4);

        if (of_components) {
            for (myComponent *c : components)
                c->set_selected(flag);
        } else {
            for (object_data *o : objects)
                o->set_selected(flag);
        }
        const selection_state plain = state_of(doc);
        restore(doc, before);
        if (of_components)
            select_components(components, flag);
        else
            select_objects(objects, flag);
        const selection_state bulk = state_of(doc);
        if (!(bulk == plain))
            QFAIL(qPrintable(QStringLiteral("trial %1 (flag %2, %3) differs from the plain way")
                                 .arg(trial)
                                 .arg(flag)
                                 .arg(of_components ? "components" : "objects")));
        changed += !(plain == before);
    }
    // The random states reach changes, not only no-ops.
    QVERIFY(changed > 1000);
}

QTEST_MAIN(tst_command_support)
#include "tst_command_support.moc"
