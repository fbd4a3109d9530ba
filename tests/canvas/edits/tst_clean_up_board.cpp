// The Clean Up command on a board view: the questions group by group, the
// answers and the undo macros they leave.

#include <QtTest>

#include <QAbstractButton>
#include <QMessageBox>
#include <memory>

#include "canvas/edits/clean_up_board.h"
#include "canvas/view/current_document.h"
#include "canvas_fixture.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"

namespace {
struct question {
    QString text;
    QList<object_data *> selection;
    bool parentless_warning;
    QStringList buttons;  // text and role, in the order the box lays them out
    QRect opened, left;   // where the box opened and where the user left it
};

// Answers the next message boxes in turn with the given buttons ("Escape"
// presses the key), recording each question and the selection it shows.
// Waits for each box as long as it takes; stops when alive turns false.
void answer_in_turn(QStringList answers, QList<question> *asked, std::shared_ptr<bool> alive)
{
    QTimer::singleShot(10, [=]() mutable {
        if (!*alive)
            return;
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            answer_in_turn(answers, asked, alive);
            return;
        }
        question q{box->text(),
                   current_view->selected_objects,
                   box->icon() == QMessageBox::Warning && !box->parentWidget(),
                   {},
                   box->geometry(),
                   {}};
        for (QAbstractButton *b : box->buttons())
            q.buttons << b->text() + QLatin1Char(' ') + QString::number(box->buttonRole(b));
        asked->append(q);
        // The user moves and widens the box before answering.
        box->setGeometry(box->geometry().translated(37, 23).adjusted(0, 0, 40, 10));
        asked->last().left = box->geometry();
        const QString answer = answers.takeFirst();
        if (answer == QLatin1String("Escape")) {
            QTest::keyClick(box, Qt::Key_Escape);
        } else {
            for (QAbstractButton *b : box->buttons()) {
                if (b->text() == answer)
                    b->click();
            }
        }
        if (!answers.isEmpty())
            answer_in_turn(answers, asked, alive);
    });
}

// A board: a pad-to-pad track, a dangling track from the first pad with a
// via at its loose end (one group of two), and far away a lone via.
struct clean_up_board_fixture {
    test_document doc{false};
    object_data *needed, *dangling, *end_via, *lone_via;

    clean_up_board_fixture()
    {
        node_data *a = doc.add_node(0, 0), *b = doc.add_node(20000, 0);
        doc.add_pad(a, 2000, 2000, 800, layer_copper_top, layer_copper_bottom);
        doc.add_pad(b, 2000, 2000, 800, layer_copper_top, layer_copper_bottom);
        needed = doc.add_wire(a, b, 1000, layer_copper_top);
        node_data *loose = doc.add_node(0, 15000);
        dangling = doc.add_wire(a, loose, 1000, layer_copper_top);
        end_via = doc.add_pad(loose, 1500, 1500, 600, layer_copper_top, layer_copper_bottom, 0, kind_via);
        lone_via =
            doc.add_pad(doc.add_node(200000, 0), 1500, 1500, 600, layer_copper_top, layer_copper_bottom, 0, kind_via);
        for (object_data *o : doc.scene->object_list)
            o->update_geometry();
    }
};

QSet<object_data *> as_set(const QList<object_data *> &list)
{
    return QSet<object_data *>(list.begin(), list.end());
}
}  // namespace

class tst_clean_up_board : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { init_canvas_globals(); }
    void skip_then_delete();
    void each_deletion_is_its_own_macro();
    void exit_or_escape_deletes_nothing_data();
    void exit_or_escape_deletes_nothing();
    void clean_board_asks_nothing();
};

// The first question shows the dangling track with the via touching it;
// "&Skip" keeps them. The second shows the lone via; "&Delete" removes it
// in one macro "Clean Up", which undo puts back.
void tst_clean_up_board::skip_then_delete()
{
    init_canvas_globals();
    clean_up_board_fixture f;
    QList<question> asked;
    auto alive = std::make_shared<bool>(true);
    answer_in_turn({QStringLiteral("&Skip"), QStringLiteral("&Delete")}, &asked, alive);
    clean_up_board();
    *alive = false;
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked.at(0).text, QStringLiteral("Clean Up?"));
    QVERIFY(asked.at(0).parentless_warning);
    QStringList buttons = asked.at(0).buttons;
    buttons.sort();
    QCOMPARE(buttons, (QStringList{QStringLiteral("&Delete %1").arg(QMessageBox::YesRole),
                                   QStringLiteral("&Exit %1").arg(QMessageBox::RejectRole),
                                   QStringLiteral("&Skip %1").arg(QMessageBox::NoRole)}));
    QCOMPARE(as_set(asked.at(0).selection), (QSet<object_data *>{f.dangling, f.end_via}));
    QCOMPARE(asked.at(1).selection, QList<object_data *>{f.lone_via});
    QCOMPARE(f.doc.view->undo_stack.count(), 1);
    QCOMPARE(f.doc.view->undo_stack.text(0), QStringLiteral("Clean Up"));
    const QList<object_data *> &list = f.doc.scene->object_list;
    QVERIFY(!list.contains(f.lone_via));
    QVERIFY(list.contains(f.dangling) && list.contains(f.end_via) && list.contains(f.needed));
    f.doc.view->undo_stack.undo();
    QVERIFY(list.contains(f.lone_via));
}

// Two confirmed groups: two macros, the second question showing only its
// own group, in the box where the first one was left.
void tst_clean_up_board::each_deletion_is_its_own_macro()
{
    init_canvas_globals();
    clean_up_board_fixture f;
    QList<question> asked;
    auto alive = std::make_shared<bool>(true);
    answer_in_turn({QStringLiteral("&Delete"), QStringLiteral("&Delete")}, &asked, alive);
    clean_up_board();
    *alive = false;
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked.at(1).selection, QList<object_data *>{f.lone_via});
    QVERIFY(asked.at(0).opened != asked.at(0).left);
    QCOMPARE(asked.at(1).opened, asked.at(0).left);
    QCOMPARE(f.doc.view->undo_stack.count(), 2);
    QCOMPARE(f.doc.view->undo_stack.text(1), QStringLiteral("Clean Up"));
    QCOMPARE(f.doc.scene->object_list.size(), 3);  // the two pads and the track between them
    QVERIFY(f.doc.scene->object_list.contains(f.needed));
    QVERIFY(f.doc.view->selected_objects.isEmpty());
    f.doc.view->undo_stack.undo();
    QVERIFY(f.doc.scene->object_list.contains(f.lone_via));
    QVERIFY(!f.doc.scene->object_list.contains(f.dangling));
    f.doc.view->undo_stack.undo();
    QVERIFY(f.doc.scene->object_list.contains(f.dangling) && f.doc.scene->object_list.contains(f.end_via));
}

void tst_clean_up_board::exit_or_escape_deletes_nothing_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("exit") << QStringLiteral("&Exit");
    QTest::newRow("escape") << QStringLiteral("Escape");
}

void tst_clean_up_board::exit_or_escape_deletes_nothing()
{
    QFETCH(QString, answer);
    init_canvas_globals();
    clean_up_board_fixture f;
    const int objects = f.doc.scene->object_list.size();
    QList<question> asked;
    auto alive = std::make_shared<bool>(true);
    answer_in_turn({answer}, &asked, alive);
    clean_up_board();
    *alive = false;
    QCOMPARE(asked.size(), 1);
    QCOMPARE(f.doc.view->undo_stack.count(), 0);
    QCOMPARE(f.doc.scene->object_list.size(), objects);
}

void tst_clean_up_board::clean_board_asks_nothing()
{
    init_canvas_globals();
    test_document doc{false};
    node_data *a = doc.add_node(0, 0), *b = doc.add_node(20000, 0);
    doc.add_pad(a, 2000, 2000, 800, layer_copper_top, layer_copper_bottom);
    doc.add_pad(b, 2000, 2000, 800, layer_copper_top, layer_copper_bottom);
    doc.add_wire(a, b, 1000, layer_copper_top);
    for (object_data *o : doc.scene->object_list)
        o->update_geometry();
    QList<question> asked;
    auto alive = std::make_shared<bool>(true);
    answer_in_turn({QStringLiteral("&Delete")}, &asked, alive);
    clean_up_board();
    // A box is asked inside the clean-up; none may be left queued either.
    QCoreApplication::processEvents();
    *alive = false;
    QVERIFY(asked.isEmpty());
    QCOMPARE(doc.view->undo_stack.count(), 0);
}

QTEST_MAIN(tst_clean_up_board)
#include "tst_clean_up_board.moc"
