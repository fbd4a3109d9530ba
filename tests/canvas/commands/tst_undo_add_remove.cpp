// The commands that put records into a document, take them out or rewire
// nodes and wires: each as an exact round trip, what each direction leaves
// behind, the refresh flags, and who owns the records on the way.

#include <QtTest>
#include <functional>
#include <memory>

#include "canvas/commands/add_component.h"
#include "canvas/commands/add_footprint.h"
#include "canvas/commands/add_node.h"
#include "canvas/commands/add_object.h"
#include "canvas/commands/clipboard_clear.h"
#include "canvas/commands/connection_insert_node.h"
#include "canvas/commands/delete_clean_up.h"
#include "canvas/commands/delete_selection.h"
#include "canvas/commands/disconnect_pin.h"
#include "canvas/commands/join_node.h"
#include "canvas/commands/split_node.h"
#include "canvas/edits/clipboard_lists.h"
#include "canvas/tools/snapping.h"
#include "canvas/view/current_document.h"
#include "canvas/view/hit_list.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "document_snapshot.h"
#include "edit_fixture.h"
#include "undo_harness.h"

namespace {
// One document of either kind for a table row.
struct any_fixture {
    // round_trip() fills exactly one of these two pointers. doc() falls through to board when
    // sheet is null, so a fixture with neither set must not be used.
    std::unique_ptr<sheet_fixture> sheet;
    std::unique_ptr<board_fixture> board;
    test_document &doc() { return sheet ? sheet->doc : board->doc; }
    QUndoStack &stack() { return doc().view->undo_stack; }
};

// One table row. Only push is called unconditionally; prepare, after_redo and after_undo may be
// left empty with {}. Anything a row changes by hand inside push, before its command runs, comes
// after the first snapshot, so undo has to take that change back as well.
struct edit_case {
    const char *name;
    bool board;
    std::function<void(any_fixture &)> prepare;  // before the first snapshot
    std::function<void(any_fixture &)> push;
    std::function<void(any_fixture &)> after_redo;
    std::function<void(any_fixture &)> after_undo;
};

// delete_selection takes no arguments, so the selection set here is its whole input. Clearing
// first matters because records left selected by earlier steps would be deleted too. The nodes are
// collected last, once the selected flags they depend on are final.
void select_only(test_document &doc, const QList<object_data *> &objects, const QList<myComponent *> &parts = {})
{
    doc.view->deselect_all();
    for (object_data *o : objects)
        o->set_selected(1);
    for (myComponent *c : parts)
        c->set_selected(1);
    doc.view->collect_selection_nodes();
}

// The document argument is not used: the node comes back unlisted, with no owner and no wires. The
// caller must hand it to an add_node, append it to view->nodes or delete it.
node_data *node_at(test_document &, qint32 x, qint32 y)
{
    auto *n = new node_data;
    n->point = QPoint(x, y);
    return n;
}

// Sets the wire's own ends but leaves the connected lists of both nodes alone. Rows that push
// add_object rely on the command to link them; rows that need the wire in the document beforehand
// append it to both lists themselves.
object_data *wire_between(node_data *a, node_data *b, quint8 layer = layer_wire)
{
    object_data *w = new_object(kind_wire, layer);
    w->node1 = a;
    w->node2 = b;
    w->penwidth = 1000;
    return w;
}

// Records made by a row's push, kept for its checks.
struct made_records {
    object_data *object = nullptr;
    object_data *other = nullptr;
    node_data *node = nullptr;
    node_data *other_node = nullptr;
    myComponent *component = nullptr;
};
// Shared at file level because a row's lambdas capture nothing, yet its checks need the records
// its push or prepare made. init() resets it before each test, so a row can't see pointers from
// the row before.
made_records made;

// Building the list runs none of the lambdas, so it creates no records. It is built once for the
// row names and again for each row run; the order has to stay the same each time, because a row is
// found by its index.
QList<edit_case> cases()
{
    QList<edit_case> list;
    list << edit_case{"add_node",
                      false,
                      {},
                      [](any_fixture &f) {
                          made.node = node_at(f.doc(), 5000, 5000);
                          f.stack().push(new add_node(made.node));
                      },
                      [](any_fixture &f) {
                          // Comparing with last() fixes the place as well as the presence: a new
                          // node goes to the end of the list.
                          QCOMPARE(f.doc().view->nodes.last(), made.node);
                          QVERIFY(f.doc().view->selection_nodes.contains(made.node));
                      },
                      [](any_fixture &f) {
                          QVERIFY(!f.doc().view->nodes.contains(made.node));
                          QVERIFY(!f.doc().view->selection_nodes.contains(made.node));
                      }};
    list << edit_case{"add_object wire already listed by its ends",
                      false,
                      {},
                      [](any_fixture &f) {
                          // Only end_a lists the wire before the push, so the command meets one
                          // end already linked and one not. Both must end up with a single entry:
                          // a blind append would give end_a a count of 2.
                          made.object = wire_between(f.sheet->end_a, f.sheet->end_b);
                          f.sheet->end_a->connected.append(made.object);  // as a tool may leave it
                          f.stack().push(new add_object(made.object));
                      },
                      [](any_fixture &f) {
                          QCOMPARE(f.sheet->end_a->connected.count(made.object), 1);
                          QCOMPARE(f.sheet->end_b->connected.count(made.object), 1);
                          QVERIFY(made.object->selected);
                          QVERIFY(f.doc().view->selected_objects.contains(made.object));
                          // The wire keeps a copy of its end's position beside the node pointer.
                          // wire_between() doesn't set it, so this shows that it has been brought
                          // up to date.
                          QCOMPARE(made.object->point2, f.sheet->end_b->point);
                      },
                      [](any_fixture &f) {
                          // The entry appended by hand at end_a has to go too. It was made after
                          // the first snapshot, so a count of 1 here would differ from the
                          // document as it was.
                          QCOMPARE(f.sheet->end_a->connected.count(made.object), 0);
                          QCOMPARE(f.sheet->end_b->connected.count(made.object), 0);
                          QVERIFY(!f.doc().view->selected_objects.contains(made.object));
                      }};
    list << edit_case{"add_object power symbol on a wire end",
                      false,
                      {},
                      [](any_fixture &f) {
                          // A symbol like this has one node and is tied to it through owner, not
                          // through connected. The checks look for both mistakes: a lost owner
                          // link, or the symbol turning up among the node's wires.
                          made.object = new_object(kind_power, layer_wire);
                          made.object->node1 = f.sheet->end_b;
                          made.object->text = QStringLiteral("VCC");
                          f.sheet->end_b->owner = made.object;  // the placing tool links the free node
                          f.stack().push(new add_object(made.object));
                      },
                      [](any_fixture &f) {
                          QCOMPARE(f.sheet->end_b->owner, made.object);
                          QCOMPARE(f.sheet->end_b->connected, QList<object_data *>{f.sheet->w_j_b});
                      },
                      [](any_fixture &f) {
                          // Undo clears the owner link although the row set it before pushing, for
                          // the same reason as the hand-made wire entry in the row above: the
                          // first snapshot had no owner here.
                          QCOMPARE(f.sheet->end_b->owner, static_cast<object_data *>(nullptr));
                          QCOMPARE(f.sheet->end_b->connected, QList<object_data *>{f.sheet->w_j_b});
                      }};
    list << edit_case{"add_node and add_object of a pad in one macro",
                      true,
                      {},
                      [](any_fixture &f) {
                          // Node and pad refer to each other before either is in the document. The
                          // node's command is pushed first, so the pad never stands in the
                          // document without its node; undoing the macro runs the two in reverse
                          // and takes the pad out first.
                          made.node = node_at(f.doc(), 50000, 50000);
                          made.object = new_object(kind_pad, layer_copper_top);
                          made.object->node1 = made.node;
                          made.object->width = made.object->height = 5000;
                          made.node->owner = made.object;
                          f.stack().beginMacro(QStringLiteral("Insert Pad/Via"));
                          f.stack().push(new add_node(made.node));
                          f.stack().push(new add_object(made.object));
                          f.stack().endMacro();
                      },
                      [](any_fixture &f) {
                          QCOMPARE(made.node->owner, made.object);
                          QVERIFY(made.node->connected.isEmpty());
                          QVERIFY(f.doc().scene->object_list.contains(made.object));
                      },
                      {}};
    list << edit_case{"add_component",
                      false,
                      {},
                      [](any_fixture &f) {
                          // The parts are given to the component before the push, and the single
                          // command must then bring in the component and all its objects.
                          made.component = new myComponent;
                          made.component->ident = QStringLiteral("U9");
                          object_data *box = new_object(kind_rectangle, layer_normal);
                          box->width = box->height = 1000;
                          object_data *label = new_object(kind_ident, layer_normal);
                          made.component->add_object(box);
                          made.component->add_object(label);
                          f.stack().push(new add_component(made.component));
                      },
                      [](any_fixture &f) {
                          QCOMPARE(f.doc().view->components.last(), made.component);
                          // Unlike a wire put in by add_object, which comes in selected, a new
                          // component comes in unselected.
                          QVERIFY(!made.component->selected);
                          for (object_data *o : made.component->objects)
                              QVERIFY(f.doc().scene->object_list.contains(o));
                      },
                      [](any_fixture &f) { QVERIFY(!f.doc().view->components.contains(made.component)); }};
    list << edit_case{"delete_selection of one of two wires at a corner",
                      false,
                      {},
                      [](any_fixture &f) {
                          // The corner joins w_p2_k and w_k_c. Deleting one of them must keep the
                          // corner for the other wire, while end_c, left with neither wire nor
                          // owner, goes with its wire.
                          select_only(f.doc(), {f.sheet->w_k_c});
                          f.stack().push(new delete_selection);
                      },
                      [](any_fixture &f) {
                          QVERIFY(f.doc().view->nodes.contains(f.sheet->corner));
                          QCOMPARE(f.sheet->corner->connected, QList<object_data *>{f.sheet->w_p2_k});
                          QVERIFY(!f.doc().view->nodes.contains(f.sheet->end_c));
                          // A removed record must not keep its selected flag. The command has to
                          // remember the state itself, since undo brings the wire back selected.
                          QVERIFY(!f.sheet->w_k_c->selected);
                          QVERIFY(f.doc().view->selection_nodes.isEmpty()
                                  || !f.doc().view->selection_nodes.contains(f.sheet->end_c));
                      },
                      [](any_fixture &f) {
                          // Counting catches two errors at once: 0 if end_c was not put back, 2 if
                          // the corner, which never left the list, was added again.
                          QCOMPARE(f.doc().view->nodes.count(f.sheet->end_c), 1);
                          QCOMPARE(f.doc().view->nodes.count(f.sheet->corner), 1);
                          QVERIFY(f.sheet->w_k_c->selected);
                      }};
    list << edit_case{"delete_selection of both wires at a corner",
                      false,
                      {},
                      [](any_fixture &f) {
                          // With both wires gone nothing uses the corner any more, so this time it
                          // goes as well. p2 loses its last wire but stays, because a node is kept
                          // for an owner as much as for a wire.
                          select_only(f.doc(), {f.sheet->w_k_c, f.sheet->w_p2_k});
                          f.stack().push(new delete_selection);
                      },
                      [](any_fixture &f) {
                          QVERIFY(!f.doc().view->nodes.contains(f.sheet->corner));
                          QVERIFY(f.doc().view->nodes.contains(f.sheet->p2));  // the pin still owns it
                          QVERIFY(f.sheet->p2->connected.isEmpty());
                      },
                      [](any_fixture &f) { QCOMPARE(f.doc().view->nodes.count(f.sheet->corner), 1); }};
    list << edit_case{"delete_selection of a symbol",
                      false,
                      {},
                      [](any_fixture &f) {
                          // Only the component is selected, not its pins, so the command has to
                          // find the component's objects itself and take them out of the scene
                          // with it.
                          select_only(f.doc(), {}, {f.sheet->symbol});
                          f.stack().push(new delete_selection);
                      },
                      [](any_fixture &f) {
                          QVERIFY(!f.doc().view->components.contains(f.sheet->symbol));
                          QVERIFY(!f.doc().scene->object_list.contains(f.sheet->pin1));
                          // The pin's node loses its owner but keeps its wire. Deleting a symbol
                          // leaves the wires drawn to it untouched, and undo must tie the same pin
                          // to the same node again.
                          QCOMPARE(f.sheet->p1->owner, static_cast<object_data *>(nullptr));
                          QCOMPARE(f.sheet->p1->connected, QList<object_data *>{f.sheet->w_p1_j});
                      },
                      [](any_fixture &f) {
                          QVERIFY(f.sheet->symbol->selected);
                          QCOMPARE(f.sheet->p1->owner, f.sheet->pin1);
                      }};
    list << edit_case{"delete_selection of a whole track run and its via",
                      true,
                      {},
                      [](any_fixture &f) {
                          // Nodes at the corner and under the via lose everything that used them
                          // and go. n_thru1 is checked for its wire list only: the deleted track
                          // must no longer be named there.
                          select_only(f.doc(), {f.board->t1, f.board->t2, f.board->t3, f.board->via});
                          f.stack().push(new delete_selection);
                      },
                      [](any_fixture &f) {
                          QVERIFY(!f.doc().view->nodes.contains(f.board->n_corner));
                          QVERIFY(!f.doc().view->nodes.contains(f.board->n_via));
                          QVERIFY(f.board->n_thru1->connected.isEmpty());
                      },
                      {}};
    list << edit_case{"delete_clean_up of a marked run",
                      true,
                      {},
                      [](any_fixture &f) {
                          // delete_clean_up takes its records from the highlight marks, not from
                          // the selection. n_corner lies between the two marked tracks and goes,
                          // while n_via stays because the unmarked t3 still ends there. On undo
                          // the two tracks come back selected, although nothing selected them
                          // before.
                          f.board->t1->highlight = 1;
                          f.board->t2->highlight = 1;
                          f.stack().push(new delete_clean_up);
                      },
                      [](any_fixture &f) {
                          QVERIFY(!f.doc().scene->object_list.contains(f.board->t1));
                          QVERIFY(!f.doc().view->nodes.contains(f.board->n_corner));
                          QVERIFY(f.doc().view->nodes.contains(f.board->n_via));
                          QCOMPARE(f.board->n_via->connected, QList<object_data *>{f.board->t3});
                      },
                      [](any_fixture &f) { QVERIFY(f.board->t1->selected && f.board->t2->selected); }};
    list << edit_case{"split_node where the pin stays",
                      false,
                      {},
                      [](any_fixture &f) {
                          // The moving flags decide who keeps the old node: what moves stays on
                          // it, and what stays put is handed to the new one. Here the wire moves,
                          // so p1 keeps the wire and the pin gets the fresh node.
                          f.sheet->w_p1_j->moving = 1;
                          f.stack().push(new split_node(f.sheet->p1));
                      },
                      [](any_fixture &f) {
                          // The command makes the second node itself and the row has no pointer to
                          // it, so it is picked up from the end of the list, where it was
                          // appended.
                          node_data *fresh = f.doc().view->nodes.last();
                          QVERIFY(fresh != f.sheet->p1);
                          QCOMPARE(fresh->owner, f.sheet->pin1);
                          QCOMPARE(f.sheet->pin1->node1, fresh);
                          QCOMPARE(f.sheet->p1->owner, static_cast<object_data *>(nullptr));
                          QCOMPARE(f.sheet->p1->connected, QList<object_data *>{f.sheet->w_p1_j});
                          // Both nodes lie on the same point after the split. The command only
                          // separates the links; it shifts nothing.
                          QCOMPARE(fresh->point, f.sheet->p1->point);
                      },
                      [](any_fixture &f) { QCOMPARE(f.sheet->pin1->node1, f.sheet->p1); }};
    list << edit_case{"split_node where the pin moves",
                      false,
                      {},
                      [](any_fixture &f) {
                          // The reverse of the row above: the pin moves and keeps p1, so the wire
                          // is the one rewired to the fresh node, through node1 as well as through
                          // the connected list.
                          f.sheet->pin1->moving = 1;
                          f.stack().push(new split_node(f.sheet->p1));
                      },
                      [](any_fixture &f) {
                          node_data *fresh = f.doc().view->nodes.last();
                          QCOMPARE(f.sheet->p1->owner, f.sheet->pin1);
                          QVERIFY(f.sheet->p1->connected.isEmpty());
                          QCOMPARE(fresh->connected, QList<object_data *>{f.sheet->w_p1_j});
                          QCOMPARE(f.sheet->w_p1_j->node1, fresh);
                      },
                      {}};
    // join_node(first, second) takes the first node out and hands its wires to the second, unless
    // the first has an owner. The three join rows cover this: here neither node is owned and end_a
    // goes; over the short wire made.node goes; with p1 given first, its pin keeps it and the
    // second node goes.
    list << edit_case{"join_node without a wire between",
                      false,
                      [](any_fixture &f) {
                          made.node = node_at(f.doc(), 30000, 30000);  // on end_a
                          made.other_node = node_at(f.doc(), 0, 60000);
                          f.doc().view->nodes << made.node << made.other_node;
                          made.object = wire_between(made.node, made.other_node);
                          made.node->connected << made.object;
                          made.other_node->connected << made.object;
                          f.doc().add(made.object);
                          // The wire and its nodes were put in by hand and not through commands,
                          // so the document is refreshed before the first snapshot is taken of it.
                          refresh_all(f.doc());
                      },
                      [](any_fixture &f) { f.stack().push(new join_node(f.sheet->end_a, made.node)); },
                      [](any_fixture &f) {
                          // end_a has no owner: it is the one that goes
                          QVERIFY(!f.doc().view->nodes.contains(f.sheet->end_a));
                          // The wire must follow on the side that named the lost node. w_j_a ended
                          // there with node2, so node2 is what changes.
                          QCOMPARE(f.sheet->w_j_a->node2, made.node);
                          // Order counts: the surviving node's own wire stays in front and the
                          // wire taken over is appended behind it.
                          QCOMPARE(made.node->connected, (QList<object_data *>{made.object, f.sheet->w_j_a}));
                          QCOMPARE(f.sheet->w_j_a->point2, made.node->point);
                      },
                      [](any_fixture &f) { QCOMPARE(f.sheet->w_j_a->node2, f.sheet->end_a); }};
    list << edit_case{"join_node over a wire of no length",
                      false,
                      [](any_fixture &f) {
                          // The new node lies on end_b, so the wire between them runs from 60000,
                          // 0 to 60000, 0. Once the nodes are joined it would start and end at the
                          // same node, so the command removes it.
                          made.node = node_at(f.doc(), 60000, 0);  // on end_b
                          f.doc().view->nodes << made.node;
                          made.object = wire_between(f.sheet->end_b, made.node);
                          f.sheet->end_b->connected << made.object;
                          made.node->connected << made.object;
                          f.doc().add(made.object);
                          // Selected on purpose: the check after redo can then show that a wire
                          // removed by a join also leaves selected_objects.
                          made.object->set_selected(1);
                          refresh_all(f.doc());
                      },
                      [](any_fixture &f) { f.stack().push(new join_node(made.node, f.sheet->end_b)); },
                      [](any_fixture &f) {
                          QVERIFY(!f.doc().scene->object_list.contains(made.object));
                          QVERIFY(!f.doc().view->selected_objects.contains(made.object));
                          QCOMPARE(f.sheet->end_b->connected, QList<object_data *>{f.sheet->w_j_b});
                          QVERIFY(!f.doc().view->nodes.contains(made.node));
                      },
                      [](any_fixture &f) {
                          // The short wire returns behind w_j_b, where prepare had appended it,
                          // and is listed again by both of its ends.
                          QCOMPARE(f.sheet->end_b->connected, (QList<object_data *>{f.sheet->w_j_b, made.object}));
                          QCOMPARE(made.node->connected, QList<object_data *>{made.object});
                      }};
    list << edit_case{"join_node keeps the owned node",
                      false,
                      [](any_fixture &f) {
                          // The owned node is passed first in this row, in the place of the node
                          // that would otherwise go, to show that ownership wins over the order of
                          // the arguments.
                          made.node = node_at(f.doc(), 0, 0);  // on the pin's node
                          made.other_node = node_at(f.doc(), -5000, -60000);
                          f.doc().view->nodes << made.node << made.other_node;
                          made.object = wire_between(made.other_node, made.node);
                          made.node->connected << made.object;
                          made.other_node->connected << made.object;
                          f.doc().add(made.object);
                          refresh_all(f.doc());
                      },
                      [](any_fixture &f) { f.stack().push(new join_node(f.sheet->p1, made.node)); },
                      [](any_fixture &f) {
                          QVERIFY(f.doc().view->nodes.contains(f.sheet->p1));
                          QVERIFY(!f.doc().view->nodes.contains(made.node));
                          QCOMPARE(made.object->node2, f.sheet->p1);
                      },
                      {}};
    list << edit_case{"connection_insert_node with its add_node",
                      false,
                      {},
                      [](any_fixture &f) {
                          // connection_insert_node expects its node to be in the document already,
                          // so add_node comes before it in the macro. The count of 1 checked later
                          // shows that the second command does not list the node again.
                          made.node = node_at(f.doc(), 45000, 5000);
                          f.stack().beginMacro(QStringLiteral("Insert Node"));
                          f.stack().push(new add_node(made.node));
                          auto *insert = new connection_insert_node(f.sheet->w_j_b, made.node);
                          // The two halves exist as soon as the command is constructed. They are
                          // read here, before push, because the stack owns the command from then
                          // on.
                          made.object = insert->first_half_made();
                          made.other = insert->second_half_made();
                          f.stack().push(insert);
                          f.stack().endMacro();
                      },
                      [](any_fixture &f) {
                          QCOMPARE(f.doc().view->nodes.count(made.node), 1);
                          QVERIFY(!f.doc().scene->object_list.contains(f.sheet->w_j_b));
                          // The old wire is gone from the scene and from both of its ends. At the
                          // junction the first half is appended behind the remaining wires; at
                          // end_b, which had only the old wire, the second half is all that is
                          // left.
                          QVERIFY(!f.sheet->junction->connected.contains(f.sheet->w_j_b));
                          QCOMPARE(f.sheet->junction->connected.last(), made.object);
                          QCOMPARE(f.sheet->end_b->connected, QList<object_data *>{made.other});
                          QCOMPARE(made.node->connected, (QList<object_data *>{made.object, made.other}));
                          QVERIFY(!made.object->selected && !made.other->selected);
                          // The halves take their looks from the wire they replace, so cutting a
                          // wire must not change its layer or width.
                          QCOMPARE(made.object->layer, f.sheet->w_j_b->layer);
                          QCOMPARE(made.other->penwidth, f.sheet->w_j_b->penwidth);
                      },
                      [](any_fixture &f) {
                          QVERIFY(f.sheet->junction->connected.contains(f.sheet->w_j_b));
                          QVERIFY(!f.sheet->junction->connected.contains(made.object));
                          QCOMPARE(f.sheet->end_b->connected, QList<object_data *>{f.sheet->w_j_b});
                          // Undo restores the old wire unselected, as it was. A deleted wire, by
                          // contrast, comes back selected because it was selected when deleted.
                          QVERIFY(!f.sheet->w_j_b->selected);
                      }};
    list << edit_case{"disconnect_pin moves only the wires that do not go with it",
                      false,
                      [](any_fixture &f) {
                          // p1 needs a second, unselected wire so that the command has something
                          // to separate. The symbol and w_p1_j are selected and go together;
                          // made.object is the one that must let go of the pin.
                          made.node = node_at(f.doc(), -30000, 0);
                          f.doc().view->nodes << made.node;
                          made.object = wire_between(f.sheet->p1, made.node);
                          f.sheet->p1->connected << made.object;
                          made.node->connected << made.object;
                          f.doc().add(made.object);
                          select_only(f.doc(), {f.sheet->w_p1_j}, {f.sheet->symbol});
                      },
                      [](any_fixture &f) { f.stack().push(new disconnect_pin(f.sheet->pin1)); },
                      [](any_fixture &f) {
                          node_data *fresh = f.doc().view->nodes.last();
                          // The pin and the selected wire keep the old node. The other wire gets a
                          // new node on the same point, and that node has no owner, so the wire
                          // end stays where it was when the symbol is moved.
                          QCOMPARE(f.sheet->p1->connected, QList<object_data *>{f.sheet->w_p1_j});
                          QCOMPARE(fresh->connected, QList<object_data *>{made.object});
                          QCOMPARE(made.object->node1, fresh);
                          QCOMPARE(fresh->owner, static_cast<object_data *>(nullptr));
                          QCOMPARE(fresh->point, f.sheet->p1->point);
                      },
                      [](any_fixture &f) {
                          // The wire goes back behind w_p1_j, so the list has its old order and
                          // not merely its old members.
                          QCOMPARE(f.sheet->p1->connected, (QList<object_data *>{f.sheet->w_p1_j, made.object}));
                      }};
    return list;
}
}  // namespace

// Qt Test runs init() and cleanup() around every test slot and around each data row, so each row
// starts from fresh globals. A slot ending in _data fills the table for the slot of the same name.
class tst_undo_add_remove : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        init_canvas_globals();
        reset_record_names();
        made = made_records();
    }
    // These globals hold plain pointers to records that belong to a fixture or to local variables
    // of the test. A failed check returns early and may leave them filled, so they are emptied
    // here, where they run whatever the outcome.
    void cleanup()
    {
        clear_hit_list();
        clipboard_objects.clear();
        clipboard_components.clear();
        clipboard_nodes.clear();
    }

    void round_trip_data();
    void round_trip();
    void refresh_flags_data();
    void refresh_flags();
    void delete_undo_restores_places_and_links();
    void add_footprint_takes_the_preview();
    void add_footprint_without_footprint_does_nothing();
    void clipboard_clear_empties_on_undo_only();
    void commands_free_what_they_hold();
    void undo_lets_go_of_links_to_removed_records();
    void retired_nodes_have_one_owner();
    void commands_act_on_the_current_document();
};

void tst_undo_add_remove::round_trip_data()
{
    // The table carries just the index; round_trip() looks the row up in a newly built list.
    QTest::addColumn<int>("row");
    const QList<edit_case> list = cases();
    for (int i = 0; i < list.size(); ++i)
        QTest::newRow(list.at(i).name) << i;
}

void tst_undo_add_remove::round_trip()
{
    QFETCH(int, row);
    const edit_case c = cases().at(row);
    any_fixture f;
    if (c.board)
        f.board.reset(new board_fixture);
    else
        f.sheet.reset(new sheet_fixture);
    // Binds a row's check to this fixture. An empty check stays an empty function: wrapped in a
    // lambda it would look callable to the harness and throw std::bad_function_call when run.
    auto check = [&](const std::function<void(any_fixture &)> &fn) -> std::function<void()> {
        if (!fn)
            return {};
        return [&f, fn] { fn(f); };
    };
    // Runs before the harness is entered and outside the undo stack, so what it adds is part of
    // the starting document and no undo takes it away.
    if (c.prepare)
        c.prepare(f);
    undo_round_trip(
        f.doc().view, f.doc().scene, [&] { c.push(f); }, check(c.after_redo), check(c.after_undo));
}

namespace {
// make may prepare the document before it builds the command, but must not push it. The two flag
// values are sums of the bits below and are compared as a whole, so an extra flag fails the row
// just as a missing one does.
struct flag_case {
    const char *name;
    std::function<QUndoCommand *(sheet_fixture &)> make;
    int redo_flags;
    int undo_flags;
};
// Each constant is one bit, so they combine freely: S | G is 6, R | S | G is 7, and with N added
// it is 15.
constexpr int R = 1, S = 2, G = 4, N = 8;
// Redo and undo need not raise the same flags: delete_selection gives 7 on redo and 15 on undo.
// clipboard_clear and disconnect_pin expect 0 both ways, so whoever pushes them can't count on
// them for a refresh.
QList<flag_case> flag_cases()
{
    return {
        {"add_node", [](sheet_fixture &f) { return new add_node(node_at(f.doc, 1, 1)); }, S | G, S | G},
        {"add_object", [](sheet_fixture &f) { return new add_object(wire_between(f.end_a, f.end_b)); }, R | S | G,
         R | S | G},
        {"add_component",
         [](sheet_fixture &) {
             auto *c = new myComponent;
             c->add_object(new_object(kind_text, layer_normal));
             return new add_component(c);
         },
         R | S | G, R | S | G},
        {"delete_selection",
         [](sheet_fixture &f) {
             // Selecting raises flags of its own, perhaps, but they don't reach the result:
             // refresh_flags() clears them after make and before the push.
             select_only(f.doc, {f.w_k_c});
             return new delete_selection;
         },
         R | S | G, R | S | G | N},
        {"delete_clean_up",
         [](sheet_fixture &f) {
             f.w_k_c->highlight = 1;
             return new delete_clean_up;
         },
         R | S | G, R | S | G},
        {"clipboard_clear", [](sheet_fixture &) { return new clipboard_clear; }, 0, 0},
        {"split_node", [](sheet_fixture &f) { return new split_node(f.junction); }, S | G, S | G},
        {"join_node",
         [](sheet_fixture &f) {
             // Put straight into the list, not through a command, so that the stack holds nothing
             // but the command under test and one undo reaches it.
             node_data *n = node_at(f.doc, 30000, 30000);
             f.doc.view->nodes << n;
             return new join_node(n, f.end_a);
         },
         S | G, S | G},
        {"connection_insert_node",
         [](sheet_fixture &f) {
             node_data *n = node_at(f.doc, 1000, 1000);
             f.doc.view->nodes << n;  // as the add_node before it leaves it
             return new connection_insert_node(f.w_j_b, n);
         },
         S | G, S | G},
        {"disconnect_pin", [](sheet_fixture &f) { return new disconnect_pin(f.pin1); }, 0, 0},
    };
}
}  // namespace

void tst_undo_add_remove::refresh_flags_data()
{
    QTest::addColumn<int>("row");
    const QList<flag_case> list = flag_cases();
    for (int i = 0; i < list.size(); ++i)
        QTest::newRow(list.at(i).name) << i;
}

void tst_undo_add_remove::refresh_flags()
{
    QFETCH(int, row);
    const flag_case c = flag_cases().at(row);
    sheet_fixture f;
    QUndoCommand *command = c.make(f);
    // Cleared after the command is built, so only what the push raises is counted. The second
    // clearing does the same for undo; without it the flags left by redo would hide one that undo
    // failed to raise.
    clear_refresh_flags(f.doc.view);
    f.doc.view->undo_stack.push(command);
    QCOMPARE(refresh_flag_bits(f.doc.view), c.redo_flags);
    clear_refresh_flags(f.doc.view);
    f.doc.view->undo_stack.undo();
    QCOMPARE(refresh_flag_bits(f.doc.view), c.undo_flags);
}

void tst_undo_add_remove::delete_undo_restores_places_and_links()
{
    // Deleting from the middle of every list and undoing puts each record
    // back in its old place, wire lists in their old order included.
    sheet_fixture f;
    // Reversed so that the order to restore is not the one the fixture built. An undo that merely
    // rebuilt the list in its usual order would pass without this. The snapshot is taken
    // afterwards and holds the reversed order.
    std::reverse(f.junction->connected.begin(), f.junction->connected.end());
    const QString before = document_snapshot(f.doc.view, f.doc.scene);
    select_only(f.doc, {f.w_j_a, f.text, f.polygon}, {f.symbol});
    f.doc.view->undo_stack.push(new delete_selection);
    QVERIFY(!f.doc.view->nodes.contains(f.end_a));
    f.doc.view->undo_stack.undo();
    CHECK_SNAPSHOT(before, document_snapshot(f.doc.view, f.doc.scene));
    // The three are the wire, the text and the polygon. The symbol is counted in
    // selected_components, and its own objects must not appear among the selected objects.
    QCOMPARE(f.doc.view->selected_objects.size(), 3);
    QCOMPARE(f.doc.view->selected_components, QList<myComponent *>{f.symbol});
    // Undo need not collect the selection's nodes at once, but it has to mark them as out of date.
    QVERIFY(f.doc.view->selection_nodes_stale);
}

void tst_undo_add_remove::add_footprint_takes_the_preview()
{
    board_fixture f;
    // The footprint just loaded into the preview, and the schematic part.
    file_type = file_project;
    // A second view and scene stand in for the preview. They are filled by hand below: the
    // component, its node and its pad each have to be listed, because the command moves all three
    // kinds.
    auto *preview_scene = new myGraphicsScene;
    auto *preview = new myGraphicsView(preview_scene, nullptr, 0, QStringLiteral("preview"));
    auto *fp = new myComponent;
    fp->ident = QStringLiteral("R***");
    auto *pad_node = new node_data;
    pad_node->point = QPoint(1000, 2000);
    object_data *pad = new_object(kind_pad, layer_copper_top);
    pad->node1 = pad_node;
    pad->width = pad->height = 3000;
    pad_node->owner = pad;
    fp->add_object(pad);
    preview->components << fp;
    preview->nodes << pad_node;
    preview_scene->object_list << pad;
    myComponent schematic;
    schematic.ident = QStringLiteral("R7");
    schematic.value = QStringLiteral("10k");
    schematic.footprintlink = QStringLiteral("smd/0805.pff");
    schematic.idstamp = 42;

    // Building the preview comes first and this call second, because the command works on the
    // current document, and that has to be the board and not the preview.
    set_current_document(f.doc.view, f.doc.scene);
    undo_round_trip(
        f.doc.view, f.doc.scene,
        [&] { f.doc.view->undo_stack.push(new add_footprint(&schematic, preview, preview_scene)); },
        [&] {
            // The same pointers turn up in the board: the preview's records are moved over, not
            // copied. That is why the preview must be empty afterwards, or two documents would
            // hold one record.
            QCOMPARE(f.doc.view->components.last(), fp);
            QCOMPARE(f.doc.view->nodes.last(), pad_node);
            QVERIFY(f.doc.scene->object_list.contains(pad));
        },
        [&] {
            QVERIFY(!f.doc.view->components.contains(fp));
            QVERIFY(!f.doc.view->nodes.contains(pad_node));
        });
    // The footprint came with the placeholder R*** and takes its name, value, link and stamp from
    // the schematic part. The counterpart pointers are then set both ways, so each part can find
    // the other.
    QCOMPARE(fp->ident, QStringLiteral("R7"));
    QCOMPARE(fp->value, QStringLiteral("10k"));
    QCOMPARE(fp->footprintlink, schematic.footprintlink);
    QCOMPARE(fp->idstamp, 42);
    QCOMPARE(fp->counterpart, &schematic);
    QCOMPARE(schematic.counterpart, fp);
    // The preview stays empty whichever way the stack runs.
    QVERIFY(preview->components.isEmpty());
    QVERIFY(preview->nodes.isEmpty());
    QVERIFY(preview_scene->object_list.isEmpty());
    // The preview is deleted by the test, after the checks that it no longer lists the footprint.
    // The board is then made current again before its fixture is torn down.
    delete preview;
    delete preview_scene;
    set_current_document(f.doc.view, f.doc.scene);
}

void tst_undo_add_remove::add_footprint_without_footprint_does_nothing()
{
    board_fixture f;
    auto *preview_scene = new myGraphicsScene;
    auto *preview = new myGraphicsView(preview_scene, nullptr, 0, QStringLiteral("preview"));
    set_current_document(f.doc.view, f.doc.scene);
    // With nothing in the preview there is no footprint to take. The command must still be
    // harmless on the stack in both directions, and the schematic part must not be linked to
    // anything.
    myComponent schematic;
    undo_round_trip(f.doc.view, f.doc.scene,
                    [&] { f.doc.view->undo_stack.push(new add_footprint(&schematic, preview, preview_scene)); });
    QCOMPARE(schematic.counterpart, static_cast<myComponent *>(nullptr));
    delete preview;
    delete preview_scene;
    set_current_document(f.doc.view, f.doc.scene);
}

void tst_undo_add_remove::clipboard_clear_empties_on_undo_only()
{
    sheet_fixture f;
    // These three are local variables, so clearing the clipboard may only drop the pointers.
    // Deleting the records would free memory that was never allocated.
    object_data copy(kind_text);
    node_data copied_node;
    myComponent copied_part;
    clipboard_objects << &copy;
    clipboard_nodes << &copied_node;
    clipboard_components << &copied_part;
    QUndoStack &stack = f.doc.view->undo_stack;
    stack.beginMacro(QStringLiteral("Cut"));
    select_only(f.doc, {f.text});
    stack.push(new delete_selection);
    // Pushing runs redo, which does nothing here, so the freshly cut records stay available for
    // pasting. Undoing the macro is what empties the lists, as the cut records are back in the
    // document by then.
    stack.push(new clipboard_clear);
    stack.endMacro();
    QCOMPARE(clipboard_objects.size(), 1);  // the cut itself keeps the clipboard
    stack.undo();
    QVERIFY(clipboard_objects.isEmpty() && clipboard_nodes.isEmpty() && clipboard_components.isEmpty());
    QVERIFY(f.doc.scene->object_list.contains(f.text));
    // Redo repeats the deletion but can't refill the clipboard: the command keeps no copy of what
    // it cleared.
    stack.redo();
    QVERIFY(clipboard_objects.isEmpty());
    QVERIFY(!f.doc.scene->object_list.contains(f.text));
}

void tst_undo_add_remove::commands_free_what_they_hold()
{
    // Run under the sanitizer: every path ends without a leak, a double
    // free or a use after free.
    {
        // Undone commands go when a new command is pushed over them.
        sheet_fixture f;
        QUndoStack &stack = f.doc.view->undo_stack;
        node_data *n = node_at(f.doc, 7000, 7000);
        stack.beginMacro(QStringLiteral("Insert Wire"));
        stack.push(new add_node(n));
        stack.push(new add_object(wire_between(f.end_a, n)));
        stack.endMacro();
        // After the undo the node and its wire belong to the undone macro alone. The next push
        // discards that macro and both records with it, which leaves one command on the stack.
        stack.undo();
        stack.push(new add_object(wire_between(f.end_a, f.end_b)));
        QCOMPARE(stack.count(), 1);
    }
    {
        // Done commands that took records out go when the stack is cleared.
        sheet_fixture f;
        select_only(f.doc, {f.w_k_c, f.w_p2_k, f.text}, {f.symbol});
        f.doc.view->undo_stack.push(new delete_selection);
        // The commands being destroyed hold the deleted records and free them. The document is
        // checked afterwards because nothing left in it may still point at one of them.
        f.doc.view->undo_stack.clear();
        CHECK_DOCUMENT(f.doc.view, f.doc.scene);
    }
    {
        // A document closed with done and undone commands on its stack.
        board_fixture f;
        QUndoStack &stack = f.doc.view->undo_stack;
        f.board_text->set_selected(1);
        stack.push(new delete_selection);
        // The steps from here mix the cases: a macro that adds and rewires, a split that is undone
        // and then discarded by the next push, and a join with a node added directly. The fixture
        // closes with the remaining commands still on its stack.
        node_data *mid = node_at(f.doc, 120000, 40000);
        stack.beginMacro(QStringLiteral("Insert Node"));
        stack.push(new add_node(mid));
        stack.push(new connection_insert_node(f.t2, mid));
        stack.endMacro();
        stack.push(new split_node(f.n_via));
        stack.undo();
        f.t4->highlight = 1;
        stack.push(new delete_clean_up);
        stack.push(new join_node(f.doc.add_node(-10000, 0), f.n_top1));
    }
    {
        // Commands made and never pushed give back what they made.
        sheet_fixture f;
        // Who frees a node depends on the command. connection_insert_node only borrows the node it
        // is given, so the test deletes it, after the command whose halves refer to it. add_node
        // takes its node over, so the last line keeps no pointer to it.
        node_data *middle = node_at(f.doc, 1, 1);
        delete new connection_insert_node(f.w_j_a, middle);
        delete middle;
        delete new split_node(f.junction);
        delete new disconnect_pin(f.pin1);
        delete new add_node(node_at(f.doc, 2, 2));
    }
}

void tst_undo_add_remove::undo_lets_go_of_links_to_removed_records()
{
    sheet_fixture f;
    QUndoStack &stack = f.doc.view->undo_stack;
    node_data *n = node_at(f.doc, 8000, 8000);
    object_data *w = wire_between(f.end_a, n);
    stack.beginMacro(QStringLiteral("Insert Wire"));
    stack.push(new add_node(n));
    stack.push(new add_object(w));
    stack.endMacro();
    // The edit tools hover the new wire, a click landed on its node, the hit
    // list holds it.
    f.doc.view->hover_wire = w;
    // All these pointers live outside the document's own lists, so taking a record out of those
    // lists doesn't reach them. Each has to be reset separately when the record goes.
    f.doc.view->hover_node = n;
    press_node = n;
    cursor_node = n;
    hit_objects << w;
    // The undone macro still holds n and w for a redo, so the pointers would not dangle yet. They
    // would once a later push discards the macro, which is what the delete further down does.
    stack.undo();
    QCOMPARE(f.doc.view->hover_wire, static_cast<object_data *>(nullptr));
    QCOMPARE(f.doc.view->hover_node, static_cast<node_data *>(nullptr));
    QCOMPARE(press_node, static_cast<node_data *>(nullptr));
    QCOMPARE(cursor_node, static_cast<node_data *>(nullptr));
    QVERIFY(hit_objects.isEmpty());
    QVERIFY(!f.doc.view->selected_objects.contains(w));
    CHECK_DOCUMENT(f.doc.view, f.doc.scene);

    // A delete lets go of what it removes, and keeps the rest.
    hit_objects << f.text << f.polyline;
    // One of the two listed objects is about to be deleted and is hovered as well. The hit list
    // must lose that one and keep the text, so clearing the whole list would not do.
    f.doc.view->hover_shape = f.polyline;
    select_only(f.doc, {f.polyline});
    stack.push(new delete_selection);
    QCOMPARE(hit_objects, QList<object_data *>{f.text});
    QCOMPARE(f.doc.view->hover_shape, static_cast<object_data *>(nullptr));
    CHECK_DOCUMENT(f.doc.view, f.doc.scene);
}

void tst_undo_add_remove::retired_nodes_have_one_owner()
{
    // A node the save's clean-up retired while a command still names it
    // belongs to the view once, whichever way the stack runs afterwards.
    sheet_fixture f;
    QUndoStack &stack = f.doc.view->undo_stack;
    node_data *n = node_at(f.doc, 9000, 9000);
    // The node has neither wires nor owner, so remove_orphan_nodes() takes it out although the
    // add_node command still refers to it.
    stack.push(new add_node(n));
    f.doc.view->remove_orphan_nodes();
    QVERIFY(!f.doc.view->nodes.contains(n));
    // Undo has to cope with a node that is no longer listed. Redo then lists it once and takes it
    // off the retired list; on both lists it would be freed twice.
    stack.undo();
    stack.redo();
    QCOMPARE(f.doc.view->nodes.count(n), 1);
    QVERIFY(!f.doc.view->retired_nodes.contains(n));
    // Retired a second time and then undone, the node is claimed by the view and by the command
    // together. Clearing the stack destroys the command, and just one of the two may free the
    // node.
    f.doc.view->remove_orphan_nodes();
    stack.undo();
    stack.clear();
    CHECK_DOCUMENT(f.doc.view, f.doc.scene);
}

void tst_undo_add_remove::commands_act_on_the_current_document()
{
    // A command changes whichever document is current when it runs: the
    // callers push only onto the current document's stack.
    sheet_fixture a;
    board_fixture b;
    set_current_document(a.doc.view, a.doc.scene);
    // The sheet is recorded while it is current, before the board takes over, so that any stray
    // change the board's command makes to it would show.
    const QString sheet_before = document_snapshot(a.doc.view, a.doc.scene);
    set_current_document(b.doc.view, b.doc.scene);
    node_data *n = node_at(b.doc, 1, 2);
    b.doc.view->undo_stack.push(new add_node(n));
    QCOMPARE(b.doc.view->nodes.last(), n);
    CHECK_SNAPSHOT(sheet_before, document_snapshot(a.doc.view, a.doc.scene));
    // Undone while the board is still current, because undo works on the current document just as
    // redo does. The sheet is made current only afterwards; b is destroyed before a, so the
    // current document is then one that still exists.
    b.doc.view->undo_stack.undo();
    set_current_document(a.doc.view, a.doc.scene);
}

QTEST_MAIN(tst_undo_add_remove)
#include "tst_undo_add_remove.moc"
