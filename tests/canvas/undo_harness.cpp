/*
 * Carries out an edit once and then steps the undo stack back and forth over it twice, comparing
 * snapshots of the document at each stop. The public function hands its arguments to a static
 * body, which runs the caller's checks between the comparisons. The two flag helpers work apart
 * from this, on four refresh marks kept in the view.
 */
#include "undo_harness.h"

#include <QtTest>

#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "document_snapshot.h"

static void round_trip_body(myGraphicsView *view, myGraphicsScene *scene, const std::function<void()> &push,
                            const std::function<void()> &after_redo, const std::function<void()> &after_undo)
{
    CHECK_DOCUMENT(view, scene);
    const QString before = document_snapshot(view, scene);
    const int steps = view->undo_stack.index();
    push();
    // The edit must advance the stack by exactly one step, so several pushes have to be merged or
    // wrapped in a macro; the loop below undoes one step only.
    QCOMPARE(view->undo_stack.index(), steps + 1);
    const QString after = document_snapshot(view, scene);
    CHECK_DOCUMENT(view, scene);
    if (after_redo)
        after_redo();
    for (int round = 0; round < 2; ++round) {
        view->undo_stack.undo();
        CHECK_SNAPSHOT(before, document_snapshot(view, scene));
        CHECK_DOCUMENT(view, scene);
        if (after_undo)
            after_undo();
        // A failed check inside a callback returns from the callback alone, so the failure is
        // asked for here to stop the loop.
        if (QTest::currentTestFailed())
            return;
        view->undo_stack.redo();
        CHECK_SNAPSHOT(after, document_snapshot(view, scene));
        CHECK_DOCUMENT(view, scene);
        if (after_redo)
            after_redo();
        if (QTest::currentTestFailed())
            return;
    }
}

void undo_round_trip(myGraphicsView *view, myGraphicsScene *scene, const std::function<void()> &push,
                     const std::function<void()> &after_redo, const std::function<void()> &after_undo)
{
    round_trip_body(view, scene, push, after_redo, after_undo);
}

int refresh_flag_bits(const myGraphicsView *view)
{
    return (view->ratsnest_stale ? 1 : 0) | (view->selection_rect_stale ? 2 : 0) | (view->ground_plane_sketch ? 4 : 0)
           | (view->selection_nodes_stale ? 8 : 0);
}

void clear_refresh_flags(myGraphicsView *view)
{
    view->ratsnest_stale = 0;
    view->selection_rect_stale = 0;
    view->ground_plane_sketch = 0;
    view->selection_nodes_stale = 0;
}
