// The DRC and insulation-check dialog: the enabling of its switches, what Ok
// and "Check" write, the marks of the check on a small board, and the
// refusal of a clearance out of range, after which nothing is set or checked.

#include <QtTest>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "canvas/view/current_document.h"
#include "design/board/clearance_state.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "dialog_fixture.h"
#include "dialogs/dialog_common.h"
#include "dialogs/layout_length.h"
#include "dialogs/win_drc.h"
#include "support/test_support.h"

namespace {

constexpr quint8 unit_thou = 2;  // 100 units a thou: typed thou are exact

// Puts both sets of clearances and both switches into one known state. init() and cleanup() both
// call it because some tests leave values such as 1111 or switched-off flags in these globals.
void reset_clearances()
{
    drc_line_line = drc_line_via = drc_via_via = default_clearance;
    insulation_line_line = insulation_line_via = insulation_via_via = default_clearance;
    realtime_drc_enabled = true;
    low_insulation_check = true;
}

// Replaces the whole text without key events. setText() emits textChanged but not textEdited, so
// only handlers tied to the former notice it.
void type(layout_length *field, const QString &text)
{
    field->edit->setText(text);
}

// A project board made current (and the project's board) with linked
// footprints, so that their pads keep the nets given here.
struct drc_board {
    // Members are destroyed after the destructor body and in reverse order. board_view is
    // therefore put back while doc still lives, and never points at a view that is already gone.
    dialog_document doc{false};
    myGraphicsView *saved_board = board_view;
    QList<myComponent *> counterparts;

    // The board under test is also the project's board, as both names now lead to the same view.
    drc_board() { board_view = doc.view; }
    ~drc_board()
    {
        board_view = saved_board;
        qDeleteAll(counterparts);
    }

    // A one-pad footprint: a round pad of the diameter on the net.
    object_data *pad(qint32 x, qint32 y, qint32 diameter, qint32 net)
    {
        auto *footprint = new myComponent;
        auto *stand_in = new myComponent;
        // The link is set in both directions before the footprint gets its pad, so neither side is
        // ever seen half linked by the calls below.
        footprint->counterpart = stand_in;
        stand_in->counterpart = footprint;
        counterparts.append(stand_in);
        doc.view->components.append(footprint);
        auto *node = new node_data;
        node->point = QPoint(x, y);
        // The net is held by the node, not by the pad. The pad reaches it through node1, and the
        // node points back through owner.
        node->net = net;
        doc.view->nodes.append(node);
        auto *o = new object_data(kind_pad);
        // The pad spans the copper from top to bottom, so it is present on both outer layers.
        o->layer = layer_copper_top;
        o->layerto = layer_copper_bottom;
        o->width = o->height = diameter;
        o->shape = pad_round;
        o->node1 = node;
        node->owner = o;
        footprint->add_object(o);
        doc.add(o);
        // The geometry comes last because it can only reflect the size, shape and node already
        // set.
        o->update_geometry();
        return o;
    }
    // Adds a square plane on the bottom copper. Its spacing travels in penwidth, the value the
    // check holds against the line clearances: 5000 there equals 50 typed thou.
    object_data *ground_plane(double spacing)
    {
        auto *o = new object_data(kind_groundplane);
        o->layer = o->layerto = layer_copper_bottom;
        o->points = {QPoint(200000, 200000), QPoint(300000, 200000), QPoint(300000, 300000), QPoint(200000, 300000)};
        o->penwidth = spacing;
        o->width = 2500;
        doc.add(o);
        o->update_geometry();
        return o;
    }
};

// The title and text of the warning that accept() shows.
QString warning_of(QDialog &dialog, bool &accepted)
{
    // accept_refused() reports through the reference whether the dialog was accepted after all, so
    // the caller can test that apart from the text.
    const modal_answer box = accept_refused(dialog, accepted);
    // Title and text are joined so that one comparison covers both, as in "Warning: Line to Line
    // parameter is not valid."
    return box.title + QLatin1String(": ") + box.text;
}

}  // namespace

class tst_drc : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init() before and cleanup() after every test function, even a failed one, so
    // the globals do not leak from one test to the next.
    void init();
    void cleanup();
    void realtime_switches_enable_the_fields();
    void realtime_ok_sets_both_clearances_and_cancel_nothing();
    void check_marks_pairs_closer_than_the_typed_clearance();
    void check_marks_ground_planes_by_the_line_clearances();
    void out_of_range_clearances_are_refused();
};

void tst_drc::init()
{
    init_dialog_globals();
    // The unit has to be set before a dialog is built, since the fields show and read their
    // lengths in it.
    current_unit = unit_thou;
    reset_clearances();
}

void tst_drc::cleanup()
{
    current_unit = 0;
    reset_clearances();
}

// Covers the chain of switches: the low insulation box is open only with DRC on, and the clearance
// fields only with both on.
void tst_drc::realtime_switches_enable_the_fields()
{
    dialog_document doc(false);
    const struct {
        bool drc, low;
        bool low_enabled, fields_enabled;
    } cases[] = {{true, true, true, true},
                 {true, false, true, false},
                 {false, true, false, false},
                 {false, false, false, false}};
    for (const auto &c : cases) {
        realtime_drc_enabled = c.drc;
        low_insulation_check = c.low;
        // The switches are read from the globals at construction, so these are set first. The last
        // argument picks the mode: 0 is the realtime dialog, 1 the check.
        win_drc dialog(nullptr, standard_dialog_flags(), 0);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Realtime DRC"));
        QCOMPARE(dialog.low_insulation_box->isEnabled(), c.low_enabled);
        for (layout_length *field : {dialog.line_line_field, dialog.line_via_field, dialog.via_via_field})
            QCOMPARE(field->edit->isEnabled(), c.fields_enabled);
    }
    // Checking the switches from the dialog brings the fields along.
    realtime_drc_enabled = false;
    // With the second switch on but DRC off, ticking the one DRC box must open both the box below
    // it and the fields.
    low_insulation_check = true;
    win_drc dialog(nullptr, standard_dialog_flags(), 0);
    dialog.drc_box->setChecked(true);
    QVERIFY(dialog.low_insulation_box->isEnabled());
    QVERIFY(dialog.via_via_field->edit->isEnabled());
    dialog.low_insulation_box->setChecked(false);
    QVERIFY(!dialog.via_via_field->edit->isEnabled());

    // The check has neither switch, and its fields are always open.
    win_drc check(nullptr, standard_dialog_flags(), 1);
    QCOMPARE(check.windowTitle(), QStringLiteral("Insulation Check"));
    // Both pointers are null in check mode, so code that serves both modes must look at the mode
    // before using them.
    QVERIFY(!check.drc_box && !check.low_insulation_box);
    QCOMPARE(check.accept_button->text(), QStringLiteral("Check"));
    QVERIFY(check.line_line_field->edit->isEnabled());
}

void tst_drc::realtime_ok_sets_both_clearances_and_cancel_nothing()
{
    dialog_document doc(false);
    {
        win_drc dialog(nullptr, standard_dialog_flags(), 0);
        type(dialog.line_line_field, QStringLiteral("70"));
        type(dialog.line_via_field, QStringLiteral("80"));
        dialog.low_insulation_box->setChecked(false);
        // reject() is the path of Cancel. The typed 70 and 80 and the cleared box must be dropped
        // with the dialog.
        dialog.reject();
    }
    QCOMPARE(drc_line_line, default_clearance);
    QCOMPARE(insulation_line_via, default_clearance);
    QVERIFY(low_insulation_check);

    {
        win_drc dialog(nullptr, standard_dialog_flags(), 0);
        type(dialog.line_line_field, QStringLiteral("60"));
        type(dialog.line_via_field, QStringLiteral("70"));
        type(dialog.via_via_field, QStringLiteral("80"));
        dialog.low_insulation_box->setChecked(false);
        // Clearing the box has just disabled the three fields, yet Ok still writes what they hold.
        QVERIFY(accept_quietly(dialog));
    }
    // At 100 units a thou, 60 becomes 6000, 70 becomes 7000 and 80 becomes 8000. The insulation
    // set must receive the same three numbers.
    QCOMPARE(drc_line_line, 6000);
    QCOMPARE(drc_line_via, 7000);
    QCOMPARE(drc_via_via, 8000);
    QCOMPARE(insulation_line_line, 6000);
    QCOMPARE(insulation_line_via, 7000);
    QCOMPARE(insulation_via_via, 8000);
    QVERIFY(realtime_drc_enabled);
    QVERIFY(!low_insulation_check);
    // The check opens with them.
    win_drc check(nullptr, standard_dialog_flags(), 1);
    QCOMPARE(check.line_line_field->edit->text(), QStringLiteral("60"));
    // The value is filled in at construction, without any typing in this dialog.
    QCOMPARE(check.via_via_field->value, 8000);
}

void tst_drc::check_marks_pairs_closer_than_the_typed_clearance()
{
    // Pads of 5000 across: a and b 5000 apart edge to edge, c and d 5500,
    // e alone; every pad on a net of its own.
    drc_board board;
    // The gap is the centre distance less two radii of 2500: 10000 - 5000 = 5000 for a and b,
    // 10500 - 5000 = 5500 for c and d. The rows lie 35000 apart edge to edge, so no pair across
    // them comes near.
    object_data *a = board.pad(0, 0, 5000, 1);
    object_data *b = board.pad(10000, 0, 5000, 2);
    object_data *c = board.pad(0, 40000, 5000, 3);
    object_data *d = board.pad(10500, 40000, 5000, 4);
    object_data *e = board.pad(80000, 80000, 5000, 5);
    // "54" is 5400, still below the 5500 between c and d, while "55" meets it exactly and marks
    // them. The clearances rise from case to case on one board, so marks only get added; a smaller
    // value placed later would also depend on old marks being cleared.
    const struct {
        const char *via_via;  // thou
        bool ab, cd;
    } cases[] = {
        {"40", false, false},  // a clean board at this clearance
        {"50", true, false},   // exactly the clearance apart counts as too close
        {"54", true, false},  {"55", true, true}, {"60", true, true},
    };
    // Three different values, none of them typed below, show up any write to the routing set or a
    // mix-up within it.
    drc_line_line = 1111;
    drc_line_via = 2222;
    drc_via_via = 3333;
    realtime_drc_enabled = false;
    low_insulation_check = false;
    for (const auto &c_ : cases) {
        win_drc dialog(nullptr, standard_dialog_flags(), 1);
        // Only the via to via field is typed: the distance between pads is judged by that
        // clearance, and the line clearances keep their default.
        type(dialog.via_via_field, QLatin1String(c_.via_via));
        QVERIFY2(accept_quietly(dialog), c_.via_via);
        // Only the presence of a mark is tested here, not its number.
        QCOMPARE(bool(a->highlight), c_.ab);
        QCOMPARE(bool(b->highlight), c_.ab);
        QCOMPARE(bool(c->highlight), c_.cd);
        QCOMPARE(bool(d->highlight), c_.cd);
        QCOMPARE(int(e->highlight), 0);
        // The routing clearances and switches stay; the check keeps its own.
        QCOMPARE(drc_line_line, 1111);
        QCOMPARE(drc_line_via, 2222);
        QCOMPARE(drc_via_via, 3333);
        QVERIFY(!realtime_drc_enabled && !low_insulation_check);
        QCOMPARE(insulation_via_via, dialog.via_via_field->value);
        QCOMPARE(insulation_line_line, default_clearance);
    }
}

void tst_drc::check_marks_ground_planes_by_the_line_clearances()
{
    // The plane's spacing is 5000. Either line clearance of 6000 marks it, while 9000 between vias
    // does not count. Unlike two pads, a plane whose spacing equals the clearance stays unmarked.
    const struct {
        const char *line_line, *line_via, *via_via;
        bool marked;
    } cases[] = {
        {"60", "40", "10", true},
        {"40", "60", "10", true},
        {"40", "40", "90", false},
        {"50", "50", "90", false},  // a spacing equal to the clearance is enough
    };
    for (const auto &c : cases) {
        // A new board for each case starts the plane without a mark, so no result depends on the
        // case before.
        drc_board board;
        object_data *plane = board.ground_plane(5000);
        win_drc dialog(nullptr, standard_dialog_flags(), 1);
        type(dialog.line_line_field, QLatin1String(c.line_line));
        type(dialog.line_via_field, QLatin1String(c.line_via));
        type(dialog.via_via_field, QLatin1String(c.via_via));
        QVERIFY(accept_quietly(dialog));
        QCOMPARE(bool(plane->highlight), c.marked);
    }
}

void tst_drc::out_of_range_clearances_are_refused()
{
    // The typed values fail in different ways: 0 is too small, 1001 and 2000 are too large, and
    // "12e" is no number. Each warning must name the field at fault.
    const struct {
        quint8 mode;
        int field;  // 0 line to line, 1 line to via, 2 via to via
        const char *typed;
        const char *warning;
    } cases[] = {
        {1, 0, "0", "Warning: Line to Line parameter is not valid."},
        {1, 1, "1001", "Warning: Line to Via parameter is not valid."},
        {1, 2, "12e", "Warning: Via to Via parameter is not valid."},
        {0, 0, "0", "Warning: Line to Line parameter is not valid."},
        {0, 2, "2000", "Warning: Via to Via parameter is not valid."},
    };
    for (const auto &c : cases) {
        drc_board board;
        object_data *a = board.pad(0, 0, 5000, 1);
        object_data *b = board.pad(100000, 0, 5000, 2);
        a->highlight = 1;  // an earlier mark stays: no check ran
        // A known value, so that the comparison after the refusal shows it was left alone.
        net_highlight_on = 0;
        drc_line_line = 1111;
        win_drc dialog(nullptr, standard_dialog_flags(), c.mode);
        // The box exists in mode 0 only. Clearing it gives the dialog a second change that a
        // refusal must not write, and shows that disabled fields are still validated.
        if (c.mode == 0)
            dialog.low_insulation_box->setChecked(false);
        // The order must match the field numbers in the table, which index this array.
        layout_length *fields[] = {dialog.line_line_field, dialog.line_via_field, dialog.via_via_field};
        type(fields[c.field], QLatin1String(c.typed));
        // Starts as true so that the false tested below has to come from the refused dialog.
        bool accepted = true;
        QCOMPARE(warning_of(dialog, accepted), QLatin1String(c.warning));
        QVERIFY2(!accepted, c.typed);
        QCOMPARE(drc_line_line, 1111);
        QCOMPARE(drc_line_via, default_clearance);
        QCOMPARE(drc_via_via, default_clearance);
        QCOMPARE(insulation_line_line, default_clearance);
        QCOMPARE(insulation_line_via, default_clearance);
        QCOMPARE(insulation_via_via, default_clearance);
        QVERIFY(low_insulation_check);
        QCOMPARE(int(a->highlight), 1);
        QCOMPARE(int(b->highlight), 0);
        QCOMPARE(int(net_highlight_on), 0);
        // Put right, the same dialog is taken.
        type(fields[c.field], QStringLiteral("50"));
        // One corrected field is enough, since the other two still hold what they were opened
        // with.
        QVERIFY(accept_quietly(dialog));
    }
}

// The macro creates the QApplication that widgets need. The moc output is included because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_drc)
#include "tst_drc.moc"
