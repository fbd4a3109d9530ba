// The script that answers modal windows, on plain dialogs: a step that
// opens a box of its own and goes on after the box's answer keeps its
// window to itself, although the script looks for windows again meanwhile.

#include <QtTest>

#include <QDialog>
#include <QMessageBox>

#include "modal_script.h"

class tst_modal_script : public QObject {
    Q_OBJECT

private slots:
    void step_goes_on_after_its_box();
};

void tst_modal_script::step_goes_on_after_its_box()
{
    QDialog dialog;
    modal_script script;
    bool open_after_box = false;
    int polls_after_box = 0;
    script
        .step([&](QWidget *modal) {
            auto *shown = qobject_cast<QDialog *>(modal);
            QVERIFY(shown);
            // The next step answers the box; then this step still holds
            // its dialog while the script looks again.
            QMessageBox::warning(shown, QStringLiteral("Refused"), QStringLiteral("Not valid."));
            QSignalSpy polls(&script, &modal_script::polled);
            QVERIFY(polls.wait());
            polls_after_box = polls.count();
            open_after_box = shown->isVisible();
            shown->accept();
        })
        .button(QStringLiteral("OK"));
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(script.done());
    QCOMPARE(script.unexpected, QStringList());
    QVERIFY(polls_after_box > 0);
    QVERIFY(open_after_box);
    QCOMPARE(script.seen.size(), 2);
    QCOMPARE(script.seen.at(0).class_name, QStringLiteral("QDialog"));
    QCOMPARE(script.seen.at(1).text, QStringLiteral("Not valid."));
}

QTEST_MAIN(tst_modal_script)
#include "tst_modal_script.moc"
