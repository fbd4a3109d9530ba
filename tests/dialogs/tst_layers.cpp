// The layer table in its three modes and the Layers dialog: clicks on the
// flag columns change the current view's flags at once and the icons follow;
// the active layer cannot be hidden; presses elsewhere change nothing.

#include <QtTest>

#include <QPushButton>

#include "canvas/view/shell_hooks.h"
#include "design/records/design_types.h"
#include "design/records/static_tables.h"
#include "dialog_fixture.h"
#include "dialogs/my_layers.h"
#include "dialogs/win_edit_layers.h"

namespace {

// Presses the left (or another) button in the middle of a cell.
void press_cell(My_Layers &table, int row, int column, Qt::MouseButton button = Qt::LeftButton)
{
    // visualRect answers in viewport coordinates, so the press must go to the viewport and not to
    // the table itself. No release follows, so the table has to act on the press alone.
    const QRect cell = table.visualRect(table.model()->index(row, column));
    QTest::mousePress(table.viewport(), button, Qt::NoModifier, cell.center());
}

bool has_icon(const My_Layers &table, int row, int column)
{
    // A cell without an item counts as having no icon, so a negated check also passes for a row of
    // -1. Pair it with a positive check where the cell's existence matters.
    const QTableWidgetItem *cell = table.item(row, column);
    return cell && !cell->icon().isNull();
}

int row_of(const My_Layers &table, int layer)
{
    // Searches the table's own row_layer map, so the tests do not depend on the row order. It is
    // only meaningful after fill().
    for (int row = 0; row < table.rowCount(); ++row)
        if (table.row_layer[row] == layer)
            return row;
    // No row shows this layer, or the table has not been filled.
    return -1;
}

}  // namespace

// Qt Test runs each private slot as a test, with init() before it and cleanup() after it, so no
// test sees the hooks another one installed.
class tst_layers : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rows_are_the_board_layers_in_each_mode();
    void visibility_mode_pen_and_eye();
    void printed_and_output_flags_toggle();
    void presses_elsewhere_change_nothing();
    void resize_keeps_flag_columns();
    void dialog_ok_updates_tools_and_close_does_not();
};

void tst_layers::init()
{
    init_dialog_globals();
}

void tst_layers::cleanup()
{
    // Tests install hooks that capture their local counters by reference. Putting fresh hooks back
    // here keeps a later call from writing to a counter that no longer exists.
    shell_hooks = canvas_shell_hooks();
}

void tst_layers::rows_are_the_board_layers_in_each_mode()
{
    dialog_document doc(false);
    // One flag is cleared for each of the print and output modes before any table is filled, so
    // fill() itself has to leave those icons out.
    doc.view->layer_flags[layer_silk_bottom].printable = 0;
    doc.view->layer_flags[layer_help].gerber_output = 0;
    const struct {
        char mode;
        // 'X' stands for a mode the table does not know: it must end up with no columns, and the
        // row checks are then skipped.
        int columns;
    } cases[] = {{'V', 3}, {'P', 2}, {'G', 2}, {'X', 0}};
    for (const auto &c : cases) {
        My_Layers table;
        table.mode = c.mode;
        table.fill();
        QCOMPARE(table.columnCount(), c.columns);
        if (c.columns == 0)
            continue;
        // Ten consecutive layers starting at layer_board, one per row: row 3 holds layer_board +
        // 3.
        QCOMPARE(table.rowCount(), 10);
        for (int row = 0; row < 10; ++row) {
            QCOMPARE(table.row_layer[row], layer_board + row);
            QCOMPARE(table.item(row, 0)->text(), layer_table[layer_board + row].key);
        }
        // In both 'P' and 'G' modes column 1 carries the flag. The cleared layer must lack the
        // icon and an untouched one must have it, which rules out a column that is blank or filled
        // throughout.
        if (c.mode == 'P') {
            QVERIFY(!has_icon(table, row_of(table, layer_silk_bottom), 1));
            QVERIFY(has_icon(table, row_of(table, layer_silk_top), 1));
        }
        if (c.mode == 'G') {
            QVERIFY(!has_icon(table, row_of(table, layer_help), 1));
            QVERIFY(has_icon(table, row_of(table, layer_copper_top), 1));
        }
    }
    // The loop compares the cells with layer_table itself, so a wrong table would still match.
    // These two literals pin the actual names.
    QCOMPARE(layer_table[layer_board].key, QStringLiteral("Board"));
    QCOMPARE(layer_table[layer_help].key, QStringLiteral("Help"));
}

void tst_layers::visibility_mode_pen_and_eye()
{
    dialog_document doc(false);
    doc.view->active_layer = layer_copper_top;
    // Hidden from the start, so the later press on its pen has to change both the active layer and
    // the visibility.
    doc.view->layer_flags[layer_silk_top].visible = 0;
    int refreshes = 0;
    shell_hooks.refresh_status_bar = [&refreshes] { ++refreshes; };
    My_Layers table;
    table.mode = 'V';
    table.fill();
    table.resize(300, 400);
    table.show();
    // Cell rectangles are used as click targets, so the table must be on screen and laid out
    // before the first press.
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    const int copper = row_of(table, layer_copper_top);
    const int silk = row_of(table, layer_silk_top);
    // In 'V' mode column 1 is the pen of the active layer and column 2 the eye of a visible one.
    QVERIFY(has_icon(table, copper, 1));
    QVERIFY(!has_icon(table, silk, 2));

    // The active layer's eye does nothing.
    press_cell(table, copper, 2);
    QCOMPARE(doc.view->layer_flags[layer_copper_top].visible, quint8(1));
    QVERIFY(has_icon(table, copper, 2));

    // Another layer's eye toggles it.
    const int board = row_of(table, layer_board);
    // The board is not the active layer, so its eye goes 1, 0, 1 over two presses, with the icon
    // following the flag.
    press_cell(table, board, 2);
    QCOMPARE(doc.view->layer_flags[layer_board].visible, quint8(0));
    QVERIFY(!has_icon(table, board, 2));
    press_cell(table, board, 2);
    QCOMPARE(doc.view->layer_flags[layer_board].visible, quint8(1));

    // A hidden layer made active is shown again and takes the pen.
    refreshes = 0;
    // The counter was set back to zero just before, so the check for 1 below counts this press
    // alone: changing the layer and showing it must cost a single refresh.
    press_cell(table, silk, 1);
    QCOMPARE(doc.view->active_layer, quint8(layer_silk_top));
    QCOMPARE(doc.view->layer_flags[layer_silk_top].visible, quint8(1));
    QVERIFY(has_icon(table, silk, 1));
    QVERIFY(has_icon(table, silk, 2));
    QVERIFY(!has_icon(table, copper, 1));
    QCOMPARE(refreshes, 1);
    // Column 0 does nothing.
    press_cell(table, copper, 0);
    QCOMPARE(doc.view->active_layer, quint8(layer_silk_top));
}

void tst_layers::printed_and_output_flags_toggle()
{
    dialog_document doc(false);
    // Each mode is paired with a layer whose flag starts at 1, so two presses take it to 0 and
    // back.
    const struct {
        char mode;
        int layer;
    } cases[] = {{'P', layer_silk_bottom}, {'G', layer_mask_top}};
    for (const auto &c : cases) {
        My_Layers table;
        table.mode = c.mode;
        table.fill();
        table.resize(300, 400);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        const int row = row_of(table, c.layer);
        // Looks the flag up in the document on every call, so each check sees the state after the
        // latest press and not a copy taken earlier.
        auto flag = [&] {
            const layer_flag &f = doc.view->layer_flags[c.layer];
            return c.mode == 'P' ? f.printable : f.gerber_output;
        };
        QCOMPARE(flag(), quint8(1));
        press_cell(table, row, 1);
        QCOMPARE(flag(), quint8(0));
        QVERIFY(!has_icon(table, row, 1));
        // The other flags stay.
        QCOMPARE(doc.view->layer_flags[c.layer].visible, quint8(1));
        press_cell(table, row, 1);
        QCOMPARE(flag(), quint8(1));
        QVERIFY(has_icon(table, row, 1));
    }
}

void tst_layers::presses_elsewhere_change_nothing()
{
    dialog_document doc(false);
    doc.view->active_layer = layer_copper_top;
    My_Layers table;
    table.mode = 'V';
    table.fill();
    // Taller than in the other tests, to leave empty space below the last row for the presses
    // there.
    table.resize(300, 600);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    const int board = row_of(table, layer_board);
    // The right button on an eye and the middle button on a pen: either cell would react to the
    // left button.
    press_cell(table, board, 2, Qt::RightButton);
    press_cell(table, board, 1, Qt::MiddleButton);
    // Below the last row, under the flag columns.
    const QRect last = table.visualRect(table.model()->index(table.rowCount() - 1, 2));
    // Makes sure that the points 8 pixels below the last row still lie inside the viewport;
    // otherwise the presses would prove nothing.
    QVERIFY(last.bottom() + 10 < table.viewport()->height());
    QTest::mousePress(table.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(last.center().x(), last.bottom() + 8));
    const QRect last_pen = table.visualRect(table.model()->index(table.rowCount() - 1, 1));
    QTest::mousePress(table.viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(last_pen.center().x(), last.bottom() + 8));
    QCOMPARE(doc.view->active_layer, quint8(layer_copper_top));
    // The active layer alone would not reveal a toggled eye, so each layer from the board up is
    // checked.
    for (int layer = layer_board; layer < layer_count; ++layer)
        QCOMPARE(doc.view->layer_flags[layer].visible, quint8(1));
}

void tst_layers::resize_keeps_flag_columns()
{
    dialog_document doc(false);
    My_Layers table;
    table.mode = 'V';
    table.fill();
    table.resize(250, 400);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    const int narrow = table.columnWidth(0);
    table.resize(400, 400);
    // Lets pending layout and resize events run before the widths are read.
    QCoreApplication::processEvents();
    QCOMPARE(table.columnWidth(1), 30);
    QCOMPARE(table.columnWidth(2), 30);
    // The two flag columns keep 30 pixels each and the name column takes the rest. Going from 250
    // to 400 wide must therefore give all 150 extra pixels to column 0.
    QCOMPARE(table.columnWidth(0), table.viewport()->width() - 60);
    QCOMPARE(table.columnWidth(0) - narrow, 150);
}

void tst_layers::dialog_ok_updates_tools_and_close_does_not()
{
    dialog_document doc(false);
    doc.view->active_layer = layer_copper_top;
    int updates = 0;
    // Counts how often the dialog asks for the tools to be updated. The counter is shared by both
    // dialogs below.
    shell_hooks.update_tools_for_layer = [&updates] { ++updates; };
    {
        win_edit_layers dialog(nullptr, Qt::Dialog);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Layers"));
        QVERIFY(dialog.isModal());
        // The only push button is OK, so there is no cancel that could undo a press.
        QCOMPARE(dialog.findChildren<QPushButton *>().size(), 1);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Ten rows fit the offscreen screen: the table's height is fixed.
        QCOMPARE(dialog.layers->maximumHeight(), dialog.layers->content_size().height());
        // The press writes to the view at once. Closing without OK therefore keeps the new active
        // layer and only leaves out the tool update.
        press_cell(*dialog.layers, row_of(*dialog.layers, layer_copper_bottom), 1);
        dialog.close();
        QCOMPARE(updates, 0);
        QCOMPARE(doc.view->active_layer, quint8(layer_copper_bottom));
    }
    win_edit_layers dialog(nullptr, Qt::Dialog);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("ok_button")), Qt::LeftButton);
    // The total over both dialogs: none from the closed one and one from OK.
    QCOMPARE(updates, 1);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

// The class is declared in a .cpp file, so its generated moc code has to be included after it, as
// below.
QTEST_MAIN(tst_layers)
#include "tst_layers.moc"
