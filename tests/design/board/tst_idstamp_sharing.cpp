// Idstamps shared by components of different idents or by several
// footprints: which component keeps the idstamp, which takes a new one,
// which footprint follows which component, and the box's text.

#include <QtTest>
#include <limits>

#include "design/board/idstamp_sharing.h"
#include "design/records/my_component.h"
#include "design/records/view_data.h"

namespace {

// One row entry, holding just the two fields the separation is judged by here; a row lists its
// components in view order.
struct stamped {
    QString ident;
    qint32 idstamp;
};
using stamps = QVector<stamped>;

// Appends in the order given, which idstamps_of reads back, so expected lists can be compared by
// position. The view holds raw pointers to the new components, and nothing in this function
// deletes them.
void fill(view_data &view, const stamps &components)
{
    for (const stamped &s : components) {
        auto *c = new myComponent;
        c->ident = s.ident;
        c->idstamp = s.idstamp;
        view.components.append(c);
    }
}

QVector<qint32> idstamps_of(const view_data &view)
{
    QVector<qint32> result;
    for (const myComponent *c : view.components)
        result.append(c->idstamp);
    return result;
}

// Starts from 0, so negative idstamps never count, not even by magnitude: views holding only -3
// give 0.
qint32 largest_of(const QList<view_data *> &views)
{
    qint32 largest = 0;
    for (const view_data *view : views)
        for (const myComponent *c : view->components)
            largest = qMax(largest, c->idstamp);
    return largest;
}

}  // namespace

// Test data travels through QVariant, so addColumn and QFETCH need this type registered. The macro
// has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(stamps)

class tst_idstamp_sharing : public QObject {
    Q_OBJECT

private slots:
    // QtTest pairs this with the test of the same name by the _data suffix and runs that test once
    // per row.
    void each_component_and_footprint_gets_its_own_data();
    void each_component_and_footprint_gets_its_own();
    void message_names_a_few_changes();
};

void tst_idstamp_sharing::each_component_and_footprint_gets_its_own_data()
{
    QTest::addColumn<stamps>("sheet1");
    QTest::addColumn<stamps>("sheet2");
    QTest::addColumn<stamps>("board");
    // Holds sheet 1's idstamps followed by sheet 2's, in one list.
    QTest::addColumn<QVector<qint32>>("sheets_after");
    QTest::addColumn<QVector<qint32>>("board_after");
    // Counts changed components and changed footprints together.
    QTest::addColumn<int>("changes");
    const qint32 top = std::numeric_limits<qint32>::max();
    // Parts of one component share its ident and idstamp; footprints
    // placed on the board alone may share 0 or a negative idstamp, and so
    // may sheet components a file gave one.
    QTest::newRow("sound project") << stamps{{"U3", 5}, {"R1", 1}} << stamps{{"U3", 5}}
                                   << stamps{{"U3", 5}, {"R1", 1}, {"X", 0}, {"Y", 0}, {"Z", -7}, {"W", -7}}
                                   << QVector<qint32>{5, 1, 5} << QVector<qint32>{5, 1, 0, 0, -7, -7} << 0;
    QTest::newRow("negative on the sheets") << stamps{{"A", -3}, {"B", -3}} << stamps{} << stamps{{"A", -3}}
                                            << QVector<qint32>{-3, -3} << QVector<qint32>{-3} << 0;
    // The first component, U1, keeps 2. R1 takes 4, one above the largest idstamp 3, and its
    // footprint follows by ident: two changes.
    QTest::newRow("two components, two footprints")
        << stamps{{"U1", 2}, {"R1", 2}, {"R2", 3}} << stamps{} << stamps{{"U1", 2}, {"R1", 2}, {"R2", 3}}
        << QVector<qint32>{2, 4, 3} << QVector<qint32>{2, 4, 3} << 2;
    // Sheet order decides who keeps 2, not board order: R1's footprint comes first but still moves
    // to 3 with R1.
    QTest::newRow("footprints in the other order")
        << stamps{{"U1", 2}, {"R1", 2}} << stamps{} << stamps{{"R1", 2}, {"U1", 2}} << QVector<qint32>{2, 3}
        << QVector<qint32>{3, 2} << 2;
    // Both parts of R9 must move to the same new idstamp, 6; with the footprint that makes three
    // changes.
    QTest::newRow("parts on two sheets") << stamps{{"U3", 5}, {"R9", 5}} << stamps{{"U3", 5}, {"R9", 5}}
                                         << stamps{{"R9", 5}} << QVector<qint32>{5, 6, 5, 6} << QVector<qint32>{6} << 3;
    // Q1 matches neither ident, so it stays at 2 with U1, and only R1 changes.
    QTest::newRow("two components, the footprint of neither")
        << stamps{{"U1", 2}, {"R1", 2}} << stamps{} << stamps{{"Q1", 2}} << QVector<qint32>{2, 3} << QVector<qint32>{2}
        << 1;
    // The surplus footprint has no component to follow, so it takes the next number negated: after
    // 2 comes -3.
    QTest::newRow("two footprints of one component") << stamps{{"U1", 2}} << stamps{} << stamps{{"U1", 2}, {"U1", 2}}
                                                     << QVector<qint32>{2} << QVector<qint32>{2, -3} << 1;
    QTest::newRow("two footprints, neither of its ident")
        << stamps{{"U1", 2}} << stamps{} << stamps{{"X", 2}, {"Y", 2}, {"Z", 2}} << QVector<qint32>{2}
        << QVector<qint32>{2, -3, -4} << 2;
    // No sheet component has 2, yet the first footprint still keeps it; only the second changes.
    QTest::newRow("two footprints of a component gone")
        << stamps{{"R1", 1}} << stamps{} << stamps{{"U1", 2}, {"U1", 2}, {"R1", 1}} << QVector<qint32>{1}
        << QVector<qint32>{2, -3, 1} << 1;
    // Nothing lies above the largest qint32, so R1 takes the lowest free number: 1 belongs to R2,
    // which leaves 2.
    QTest::newRow("the largest idstamp shared")
        << stamps{{"U1", top}, {"R1", top}, {"R2", 1}} << stamps{} << stamps{{"U1", top}, {"R1", top}}
        << QVector<qint32>{top, 2, 1} << QVector<qint32>{top, 2} << 2;
    // A footprint placed on the board alone carries the negative of its
    // number: that number is not free.
    QTest::newRow("the largest idstamp shared beside a footprint of -2")
        << stamps{{"U1", top}, {"R1", top}, {"R2", 1}} << stamps{} << stamps{{"U1", top}, {"R1", top}, {"X", -2}}
        << QVector<qint32>{top, 3, 1} << QVector<qint32>{top, 3, -2} << 2;
}

void tst_idstamp_sharing::each_component_and_footprint_gets_its_own()
{
    QFETCH(stamps, sheet1);
    QFETCH(stamps, sheet2);
    QFETCH(stamps, board);
    QFETCH(QVector<qint32>, sheets_after);
    QFETCH(QVector<qint32>, board_after);
    QFETCH(int, changes);
    view_data s1(1, QStringLiteral("Sheet 1"));
    view_data s2(1, QStringLiteral("Sheet 2"));
    view_data b(0, QStringLiteral("Board"));
    fill(s1, sheet1);
    fill(s2, sheet2);
    fill(b, board);
    const QList<view_data *> sheets{&s1, &s2};
    // Kept apart from the counter, which the call may advance, so the two can be compared
    // afterwards. The board is included because a footprint may hold the largest idstamp.
    const qint32 largest = largest_of({&s1, &s2, &b});
    qint32 counter = largest;
    const QList<idstamp_change> made = separate_shared_idstamps(sheets, &b, counter);
    QCOMPARE(idstamps_of(s1) + idstamps_of(s2), sheets_after);
    QCOMPARE(idstamps_of(b), board_after);
    QCOMPARE(made.size(), changes);
    // The counter stays the largest idstamp handed out.
    QVERIFY(counter >= largest);
    // A negative idstamp uses up its magnitude, so -3 needs a counter of at least 3. Widening to
    // qint64 first keeps abs from overflowing on the lowest qint32.
    for (const idstamp_change &c : made)
        QVERIFY(std::abs(qint64(c.after)) <= counter || largest == std::numeric_limits<qint32>::max());
    // A second pass finds nothing left to separate.
    QVERIFY(separate_shared_idstamps(sheets, &b, counter).isEmpty());
}

void tst_idstamp_sharing::message_names_a_few_changes()
{
    QList<idstamp_change> changes;
    changes.append({QStringLiteral("R1"), QStringLiteral("Schematic 1"), 2, 9});
    changes.append({QStringLiteral("U1"), QStringLiteral("Board 1"), 2, -10});
    // With the two above this makes twelve changes: ten get a line and the other two are only
    // counted. The 200-character ident must not appear in full.
    for (int i = 0; i < 10; ++i)
        changes.append({QString(200, QLatin1Char('x')), QStringLiteral("Board 1"), 3, 11 + i});
    const QString text = idstamp_changes_message(changes);
    // The newlines at both ends pin the whole line, and a failure prints the full message.
    QVERIFY2(text.contains(QStringLiteral("\n- \"R1\" on \"Schematic 1\": idstamp 2 becomes 9\n")), qPrintable(text));
    QVERIFY(text.contains(
        QStringLiteral("\n- \"U1\" on \"Board 1\": idstamp 2 becomes -10, a footprint placed on the board alone\n")));
    QCOMPARE(text.count(QStringLiteral("\n- ")), 10);
    QVERIFY(text.contains(QStringLiteral("\nand 2 more\n")));
    QVERIFY(!text.contains(QString(200, QLatin1Char('x'))));
}

QTEST_MAIN(tst_idstamp_sharing)
#include "tst_idstamp_sharing.moc"
