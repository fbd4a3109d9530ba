// The page format and labelling dialog: what counts as a change and pushes
// one undoable step, what pushes nothing (an untouched custom page above
// all, which must not drift by a unit), and the refusal of a size out of
// range.

#include <QtTest>

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <functional>

#include "design/records/object_data.h"
#include "design/records/static_tables.h"
#include "design/records/units.h"
#include "dialog_fixture.h"
#include "dialogs/dialog_common.h"
#include "dialogs/layout_length.h"
#include "dialogs/layout_size.h"
#include "dialogs/win_page.h"
#include "support/test_support.h"

namespace {

// Exact, case-sensitive search that returns the first match. The callers below hand the index
// straight to paper_formats.at() or change_page_size(), so a name used in a test has to be in the
// table.
int format_named(const QString &name)
{
    for (int i = 0; i < paper_formats.size(); ++i)
        if (paper_formats.at(i).name == name)
            return i;
    return -1;
}

// A copy by value of what the tests watch on the sheet. The sizes are compared as integers, so a
// drift of a single unit already makes two states unequal.
struct sheet_state {
    qint32 width, height;
    QStringList texts;
    bool operator==(const sheet_state &o) const { return width == o.width && height == o.height && texts == o.texts; }
};

sheet_state state_of(const myGraphicsView *view)
{
    // The texts stand in the order organization, title, document number, revision. The state read
    // from the dialog in changes_push_one_step() uses the same order, or the two could not be
    // compared.
    return {
        view->page_width,
        view->page_height,
        {view->title_organization->text, view->title_title->text, view->title_doc_num->text, view->title_rev->text}};
}

// A sheet, A4 landscape unless given, with the texts "Org", "T", "1", "A".
struct page_sheet {
    // The dialogs are handed neither document nor view, so a sheet has to exist before a dialog is
    // constructed and must outlive it.
    dialog_document doc{true};
    // The defaults are whole millimetres at 3937 units each: 297 * 3937 = 1169289 and 210 * 3937 =
    // 826770.
    explicit page_sheet(qint32 width = 1169289, qint32 height = 826770)
    {
        doc.view->page_width = width;
        doc.view->page_height = height;
        doc.view->title_organization->text = QStringLiteral("Org");
        doc.view->title_title->text = QStringLiteral("T");
        doc.view->title_doc_num->text = QStringLiteral("1");
        doc.view->title_rev->text = QStringLiteral("A");
    }
};

// The title and text of the warning that accept() shows.
QString warning_of(QDialog &dialog, bool &accepted)
{
    // Title and text are joined so that one comparison covers both; the helper reports through the
    // reference whether the dialog was accepted.
    const modal_answer box = accept_refused(dialog, accepted);
    return box.title + QLatin1String(": ") + box.text;
}

}  // namespace

class tst_page : public QObject {
    Q_OBJECT

private slots:
    void init();
    void changes_push_one_step();
    void cancel_leaves_the_sheet();
    void untouched_custom_pages_keep_their_size();
    void sizes_out_of_range_are_refused();
};

void tst_page::init()
{
    // Qt Test calls init() before each test function, so none of them starts from the globals
    // another one left.
    init_dialog_globals();
}

void tst_page::changes_push_one_step()
{
    // edit works on the open dialog, and steps is the undo count expected after Ok. It is 1 at the
    // most, however many fields were edited.
    const struct {
        const char *name;
        std::function<void(win_page &)> edit;
        int steps;
    } cases[] = {
        {"none", [](win_page &) {}, 0},
        {"portrait", [](win_page &d) { d.size_input->portrait_radio->setChecked(true); }, 1},
        {"letter case", [](win_page &d) { d.title_edit->setText(QStringLiteral("t")); }, 1},
        {"typed and restored",
         [](win_page &d) {
             // A change is judged by comparing the values at Ok with the sheet, not by whether a
             // field was touched, so typing X and then T again pushes nothing.
             d.title_edit->setText(QStringLiteral("X"));
             d.title_edit->setText(QStringLiteral("T"));
         },
         0},
        {"empty revision", [](win_page &d) { d.rev_edit->clear(); }, 1},
        {"portrait and a title",
         [](win_page &d) {
             // Size and text go into the same step, so a single undo has to bring back both.
             d.size_input->portrait_radio->setChecked(true);
             d.organization_edit->setText(QStringLiteral("Darmo"));
         },
         1},
    };
    for (const auto &c : cases) {
        page_sheet sheet;
        myGraphicsView *view = sheet.doc.view;
        const sheet_state before = state_of(view);
        sheet_state after;
        {
            // The dialog lives in its own block and is gone before undo and redo run, which shows
            // that the pushed step does not depend on it.
            win_page dialog(nullptr, standard_dialog_flags());
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Page Format and Labelling"));
            QCOMPARE(dialog.title_edit->text(), QStringLiteral("T"));
            c.edit(dialog);
            // The expected state is read from the widgets before Ok, so the test checks that what
            // was shown is what reaches the sheet.
            after = {dialog.size_input->width_field->value,
                     dialog.size_input->height_field->value,
                     {dialog.organization_edit->text(), dialog.title_edit->text(), dialog.doc_num_edit->text(),
                      dialog.rev_edit->text()}};
            QVERIFY2(accept_quietly(dialog), c.name);
        }
        QCOMPARE(view->undo_stack.count(), c.steps);
        // An empty undo stack alone would miss a value written to the sheet without a step, so the
        // sheet itself is compared too.
        if (c.steps == 0) {
            QVERIFY2(state_of(view) == before, c.name);
            QVERIFY(view->undo_stack.isClean());
            continue;
        }
        QVERIFY2(state_of(view) == after, c.name);
        QCOMPARE(view->undo_stack.undoText(), QStringLiteral("Change Page and Labelling Properties"));
        view->undo_stack.undo();
        QVERIFY2(state_of(view) == before, c.name);
        view->undo_stack.redo();
        QVERIFY2(state_of(view) == after, c.name);
    }

    // Tabloid on a Ledger page (the same size, the same way round).
    page_sheet ledger(paper_formats.at(format_named("Ledger")).width, paper_formats.at(format_named("Ledger")).height);
    // The combo moves to another format name while width and height stay equal. No step follows,
    // so the size counts as the change and the name does not.
    win_page dialog(nullptr, standard_dialog_flags());
    dialog.size_input->change_page_size(format_named("Tabloid"));
    QCOMPARE(dialog.size_input->format_combo->currentText(), QStringLiteral("Tabloid"));
    QVERIFY(accept_quietly(dialog));
    QCOMPARE(ledger.doc.view->undo_stack.count(), 0);
}

void tst_page::cancel_leaves_the_sheet()
{
    page_sheet sheet;
    const sheet_state before = state_of(sheet.doc.view);
    win_page dialog(nullptr, standard_dialog_flags());
    // Format, orientation and a text are all altered, so that each kind of edit is seen to be
    // dropped on reject.
    dialog.size_input->change_page_size(format_named("A3"));
    dialog.size_input->portrait_radio->setChecked(true);
    dialog.title_edit->setText(QStringLiteral("Other"));
    dialog.reject();
    QVERIFY(state_of(sheet.doc.view) == before);
    QCOMPARE(sheet.doc.view->undo_stack.count(), 0);
}

void tst_page::untouched_custom_pages_keep_their_size()
{
    // Sizes of no format, whose lengths the fields cannot show to the unit.
    const struct {
        // The last page is one unit larger each way than the 1169289 by 826770 used for A4, so it
        // must not be rounded to that format.
        qint32 width, height;
    } pages[] = {{1181585, 826770}, {1000003, 2000001}, {1169290, 826771}};
    for (const auto &p : pages) {
        page_sheet sheet(p.width, p.height);
        // Each round opens a new dialog on what the last one left, so even a tiny loss per Ok
        // would add up and show.
        for (int round = 0; round < 3; ++round) {
            win_page dialog(nullptr, standard_dialog_flags());
            QVERIFY(dialog.size_input->width_field->edit->isEnabled());
            // value carries the exact length even where the text beside it is rounded; reading the
            // text back would change the page.
            QCOMPARE(dialog.size_input->width_field->value, p.width);
            QCOMPARE(dialog.size_input->height_field->value, p.height);
            QVERIFY(!dialog.is_changed());
            QVERIFY(accept_quietly(dialog));
        }
        QCOMPARE(sheet.doc.view->undo_stack.count(), 0);
        QCOMPARE(sheet.doc.view->page_width, p.width);
        QCOMPARE(sheet.doc.view->page_height, p.height);
    }
    // A size typed into a custom page is taken as typed, once.
    page_sheet sheet(1181585, 826770);
    {
        win_page dialog(nullptr, standard_dialog_flags());
        dialog.size_input->width_field->edit->setText(QStringLiteral("310"));
        QVERIFY(accept_quietly(dialog));
    }
    QCOMPARE(sheet.doc.view->undo_stack.count(), 1);
    const qint32 typed = sheet.doc.view->page_width;
    QCOMPARE(typed, text_to_length(QStringLiteral("310"), 0));
    {
        // The typed size is now the sheet's own, so a second untouched Ok must neither push
        // another step nor convert it again.
        win_page dialog(nullptr, standard_dialog_flags());
        QVERIFY(accept_quietly(dialog));
    }
    QCOMPARE(sheet.doc.view->undo_stack.count(), 1);
    QCOMPARE(sheet.doc.view->page_width, typed);
}

void tst_page::sizes_out_of_range_are_refused()
{
    // width picks the field typed into. The row with 0.001 shows that the lower limit lies above
    // zero: a tiny positive length is refused as well.
    const struct {
        bool width;
        const char *typed;
        const char *warning;
    } cases[] = {
        {true, "0", "Warning: Width parameter is not valid."},
        {false, "0.001", "Warning: Height parameter is not valid."},
        {true, "999999", "Warning: Width parameter is not valid."},
    };
    for (const auto &c : cases) {
        // A custom page is used because its length fields are open for typing.
        page_sheet sheet(1181585, 826770);
        const sheet_state before = state_of(sheet.doc.view);
        win_page dialog(nullptr, standard_dialog_flags());
        layout_length *field = c.width ? dialog.size_input->width_field : dialog.size_input->height_field;
        field->edit->setText(QLatin1String(c.typed));
        // A valid title goes along with the bad size, so the test also shows that a refusal
        // applies nothing in part.
        dialog.title_edit->setText(QStringLiteral("New"));
        // Starts as true so that the check below fails unless the helper really reports a refusal.
        bool accepted = true;
        QCOMPARE(warning_of(dialog, accepted), QLatin1String(c.warning));
        QVERIFY(!accepted);
        QCOMPARE(sheet.doc.view->undo_stack.count(), 0);
        QVERIFY(state_of(sheet.doc.view) == before);
    }
}

QTEST_MAIN(tst_page)
#include "tst_page.moc"
