// The project's board connectivity as the canvas runs it: on the board view,
// whichever document is current, and not at all without a board.

#include <QtTest>

#include "canvas/view/current_document.h"
#include "canvas_fixture.h"
#include "design/records/design_types.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"

class tst_current_document : public QObject {
    Q_OBJECT

private slots:
    void init() { init_canvas_globals(); }
    void cleanup() { board_view = nullptr; }
    void board_connectivity_runs_on_the_board();
    void board_connectivity_nothing_without_a_board();
};

void tst_current_document::board_connectivity_runs_on_the_board()
{
    test_document board(false);
    node_data *marked = board.add_node(0, 0);
    marked->net = 8;  // a via's node keeps no net of its own
    object_data *via = board.add_pad(marked, 1000, 1000, 300, layer_copper_top, layer_copper_bottom, 0, kind_via);
    via->net = 5;
    test_document sheet(true);  // current now
    board_view = board.view;
    update_board_connectivity();
    QCOMPARE(marked->net, 0);
    QCOMPARE(via->net, 0);
    QCOMPARE(current_view, sheet.view);
    QCOMPARE(current_scene, sheet.scene);
}

void tst_current_document::board_connectivity_nothing_without_a_board()
{
    test_document board(false);
    node_data *marked = board.add_node(0, 0);
    marked->net = 8;
    object_data *via = board.add_pad(marked, 1000, 1000, 300, layer_copper_top, layer_copper_bottom, 0, kind_via);
    via->net = 5;
    QVERIFY(!board_view);
    update_board_connectivity();
    QCOMPARE(marked->net, 8);
    QCOMPARE(via->net, 5);
}

QTEST_MAIN(tst_current_document)
#include "tst_current_document.moc"
