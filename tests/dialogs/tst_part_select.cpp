// The part chooser in its two modes: the choices it offers, what it leaves
// in part_selection_result, and the add mode's enabling.

#include <QtTest>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "dialogs/dialog_common.h"
#include "dialogs/win_part_select.h"
#include "shell_fixture.h"

// The third constructor argument picks the mode: 0 asks for a number of parts, 1 adds a part. The
// outcome travels through the global part_selection_result, where 0 means cancelled and an
// accepted run leaves the combo index plus one.
class tst_part_select : public QObject {
    Q_OBJECT

private slots:
    void part_count_choices();
    void part_count_results_data();
    void part_count_results();
    void add_mode_choices();
    void add_mode_results();
};

void tst_part_select::part_count_choices()
{
    shell_fixture shell;
    win_part_select dialog(shell.window.get(), standard_dialog_flags(), 0);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("New SSF"));
    QVERIFY(dialog.isModal());
    // The radio buttons are not built in this mode and their pointers stay null, so code that
    // serves both modes must check before using them.
    QVERIFY(!dialog.available_part_button && !dialog.new_component_button);
    auto *group = dialog.findChild<QGroupBox *>();
    QVERIFY(group);
    QCOMPARE(group->title(), QStringLiteral("Number of parts"));
    QCOMPARE(dialog.findChild<QLabel *>()->text(), QStringLiteral("Number of parts:"));
    QStringList texts;
    for (int i = 0; i < dialog.combo->count(); ++i)
        texts << dialog.combo->itemText(i);
    QStringList expected{QStringLiteral("Single Body")};
    // Entry i stands for i + 1 parts. The last letter is 'A' + n - 1, so n = 4 gives D and n = 16
    // gives P.
    for (int n = 2; n <= 16; ++n)
        expected << QStringLiteral("%1 part (A-%2)").arg(n).arg(QChar('A' + n - 1));
    QCOMPARE(texts, expected);
    // Two entries are also compared with literal text, so a mistake in the loop above cannot hide
    // the same mistake in the dialog.
    QCOMPARE(texts[3], QStringLiteral("4 part (A-D)"));
    QCOMPARE(texts[15], QStringLiteral("16 part (A-P)"));
    QCOMPARE(dialog.combo->currentIndex(), 0);
    QVERIFY(!dialog.combo->isEditable());
    // One button only.
    const QList<QPushButton *> buttons = dialog.findChildren<QPushButton *>();
    // There is no Cancel button; the results test leaves by Escape and by closing the window.
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(buttons.first()->text(), QStringLiteral("Ok"));
}

void tst_part_select::part_count_results_data()
{
    // index is the combo row chosen, how the way the dialog is ended, and result what the global
    // must hold. An accepted row gives index + 1, and a cancelled one gives 0 whatever was chosen.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::newRow("single body") << 0 << "ok" << 1;
    QTest::newRow("four parts") << 3 << "ok" << 4;
    QTest::newRow("sixteen parts") << 15 << "ok" << 16;
    QTest::newRow("Enter") << 5 << "enter" << 6;
    QTest::newRow("Escape") << 3 << "escape" << 0;
    QTest::newRow("title bar close") << 3 << "close" << 0;
}

void tst_part_select::part_count_results()
{
    QFETCH(int, index);
    QFETCH(QString, how);
    QFETCH(int, result);
    shell_fixture shell;
    win_part_select dialog(shell.window.get(), standard_dialog_flags(), 0);
    // No path gives -7, so the 0 expected after a cancel must have been written by the dialog and
    // cannot be a leftover.
    part_selection_result = -7;
    // exec() blocks, so the input is queued first and runs once its event loop starts. The
    // captured locals are still alive then, because exec() has not returned.
    QTimer::singleShot(0, &dialog, [&] {
        dialog.combo->setCurrentIndex(index);
        if (how == "ok")
            dialog.findChild<QPushButton *>()->click();
        else if (how == "enter")
            QTest::keyClick(&dialog, Qt::Key_Return);
        else if (how == "escape")
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            dialog.close();
    });
    const int code = dialog.exec();
    // The exit code and the global have to agree: a non-zero result goes with Accepted, zero with
    // Rejected.
    QCOMPARE(code, result ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(part_selection_result, result);
}

void tst_part_select::add_mode_choices()
{
    shell_fixture shell;
    win_main *w = shell.window.get();
    // The three lists are parallel, one index for one free part. The combo text is the ident plus
    // a letter for the part number: U3 with 2 becomes U3B, with 4 U3D. U3 stands twice under one
    // stamp, as two parts of the same component.
    w->available_part_idents = QStringList{QStringLiteral("U3"), QStringLiteral("U3"), QStringLiteral("IC12")};
    w->available_part_idstamps = {4, 4, 9};
    w->available_part_numbers = {2, 4, 1};
    // The lists must be filled before this line, since the combo is read right after construction.
    win_part_select dialog(w, standard_dialog_flags(), 1);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Add"));
    QCOMPARE(dialog.findChild<QGroupBox *>()->title(), QStringLiteral("Add"));
    QStringList texts;
    for (int i = 0; i < dialog.combo->count(); ++i)
        texts << dialog.combo->itemText(i);
    QCOMPARE(texts, (QStringList{QStringLiteral("U3B"), QStringLiteral("U3D"), QStringLiteral("IC12A")}));
    QCOMPARE(dialog.available_part_button->text(), QStringLiteral("Available part of used component"));
    QCOMPARE(dialog.new_component_button->text(), QStringLiteral("New component"));
    QVERIFY(dialog.available_part_button->isChecked());
    QVERIFY(!dialog.new_component_button->isChecked());
    QVERIFY(dialog.combo->isEnabled());
    // The combo follows the first choice; the two exclude each other.
    dialog.new_component_button->click();
    // Neither click touches the other button directly; checking one has to clear its partner and
    // switch the combo with it.
    QVERIFY(!dialog.available_part_button->isChecked());
    QVERIFY(!dialog.combo->isEnabled());
    dialog.available_part_button->click();
    QVERIFY(!dialog.new_component_button->isChecked());
    QVERIFY(dialog.combo->isEnabled());
}

void tst_part_select::add_mode_results()
{
    shell_fixture shell;
    win_main *w = shell.window.get();
    w->available_part_idents = QStringList{QStringLiteral("U3"), QStringLiteral("U7")};
    w->available_part_idstamps = {4, 8};
    w->available_part_numbers = {2, 3};
    {
        // The caller reads the widgets after the run: U7C chosen.
        win_part_select dialog(w, standard_dialog_flags(), 1);
        QTimer::singleShot(0, &dialog, [&] {
            dialog.combo->setCurrentIndex(1);
            dialog.findChild<QPushButton *>()->click();
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QVERIFY(dialog.available_part_button->isChecked());
        // The combo index is also the index into the window's lists, so the order of the entries
        // must not differ from theirs. Row 1 gives stamp 8 and number 3, which is U7C.
        QCOMPARE(w->available_part_idstamps.at(dialog.combo->currentIndex()), 8);
        QCOMPARE(w->available_part_numbers.at(dialog.combo->currentIndex()), 3);
        // Index 1 plus one, the same rule as in the other mode.
        QCOMPARE(part_selection_result, 2);
    }
    {
        win_part_select dialog(w, standard_dialog_flags(), 1);
        QTimer::singleShot(0, &dialog, [&] {
            dialog.new_component_button->click();
            dialog.findChild<QPushButton *>()->click();
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        // For a new component the radio button is what tells the caller; the combo row has no
        // meaning then.
        QVERIFY(!dialog.available_part_button->isChecked());
    }
    {
        // The first run of this test left 2 in the global, so after a cancel it has to read 0, or
        // a caller could take the old value for a choice.
        win_part_select dialog(w, standard_dialog_flags(), 1);
        QTimer::singleShot(0, &dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QCOMPARE(part_selection_result, 0);
    }
}

QTEST_MAIN(tst_part_select)
#include "tst_part_select.moc"
