// A symbol's pins against a footprint's pads.

#include <QtTest>

#include <memory>
#include <vector>

#include "design/records/my_component.h"
#include "design/records/object_data.h"

// A component with objects of the given kind and numbers; it owns them.
struct part {
    myComponent component;
    // The component is handed raw pointers, so ownership stays here. Holding each object by
    // unique_ptr keeps its address fixed when the vector grows.
    std::vector<std::unique_ptr<object_data>> owned;
    // Appends in call order, so an index into owned follows the order of the numbers across
    // chained calls.
    part &add(quint8 kind, std::initializer_list<qint32> numbers)
    {
        for (const qint32 n : numbers) {
            owned.push_back(std::make_unique<object_data>(kind));
            // Set before add_object, so the component never receives an object without its number.
            owned.back()->number = n;
            component.add_object(owned.back().get());
        }
        return *this;
    }
};

using numbers = QVector<qint32>;

class tst_pin_pad_checks : public QObject {
    Q_OBJECT
private slots:
    void match_data();
    void match();
    void counts_and_maxima();
    void finders_take_the_first();
    void huge_numbers_finish_at_once();  // a hang would hit the test timeout
};

void tst_pin_pad_checks::match_data()
{
    // QFETCH in match() looks columns up by these names and types, and each row must stream its
    // values in this order.
    QTest::addColumn<numbers>("pins");
    QTest::addColumn<numbers>("part_pins");
    QTest::addColumn<int>("partcount");
    // Semicolon-separated members alternating pin number and net: "4;GND" is pin 4 on GND.
    QTest::addColumn<QString>("ungated");
    QTest::addColumn<numbers>("pads");
    QTest::addColumn<bool>("match");

    QTest::newRow("ungated pin completes the set")
        << numbers{1, 2, 3} << numbers{} << 1 << "4;GND" << numbers{1, 2, 3, 4} << true;
    // Both sides count four (3 + 2 / 2 pins, four pads), so the highest numbers, 4 against 5, tell
    // them apart.
    QTest::newRow("maxima differ") << numbers{1, 2, 3} << numbers{} << 1 << "4;GND" << numbers{1, 2, 3, 5} << false;
    QTest::newRow("gap in numbers") << numbers{1, 3} << numbers{} << 1 << "" << numbers{1, 3} << true;
    QTest::newRow("gap against other pads") << numbers{1, 3} << numbers{} << 1 << "" << numbers{1, 2} << false;
    QTest::newRow("duplicates agree") << numbers{1, 1} << numbers{} << 1 << "" << numbers{1, 1} << true;
    // Three against three with maximum 4 on both sides: only looking up pin 2 can reject this.
    QTest::newRow("same counts, pin 2 without pad")
        << numbers{1, 2, 4} << numbers{} << 1 << "" << numbers{1, 3, 4} << false;
    QTest::newRow("nothing against nothing") << numbers{} << numbers{} << 0 << "" << numbers{} << true;
    // Two parts: only part pins count, but plain pins are still looked up.
    QTest::newRow("part pins counted") << numbers{} << numbers{1, 2} << 2 << "" << numbers{1, 2} << true;
    QTest::newRow("plain pin of a multi-part symbol needs its pad")
        << numbers{3} << numbers{1, 2} << 2 << "" << numbers{1, 2} << false;
    // The plain pin adds nothing to the count; otherwise three pins would face two pads.
    QTest::newRow("plain pin found among pads") << numbers{2} << numbers{1, 2} << 2 << "" << numbers{1, 2} << true;
    // An unpaired last part counts once but both numbers need pads.
    QTest::newRow("unpaired ungated part")
        << numbers{1, 2, 3} << numbers{} << 1 << "4;GND;5" << numbers{1, 2, 3, 5} << false;
    // Three members give 3 / 2 = 1, plus the plain pin makes two, equal to the pads, and both 4
    // and 5 are found.
    QTest::newRow("unpaired ungated part, all pads")
        << numbers{4} << numbers{} << 1 << "4;GND;5" << numbers{4, 5} << true;
    // Empty members keep their place, as the component dialog lists the
    // pins: pin 7 without a net and pin 8 on GND; a pair of two empty
    // members is left out.
    QTest::newRow("empty net keeps its place")
        << numbers{1} << numbers{} << 1 << "7;;8;GND" << numbers{1, 7, 8} << true;
    // Only 2;VCC counts, giving two pins; counting the empty pairs too would give four.
    QTest::newRow("empty pair left out") << numbers{1} << numbers{} << 1 << ";;2;VCC;;" << numbers{1, 2} << true;
    // Negative numbers are below every number the check visits.
    QTest::newRow("negative pin") << numbers{-1, 1} << numbers{} << 1 << "" << numbers{1, 7} << false;
    // Pin -1 has no pad, yet counts (2) and maxima (1) agree and pin 1 is found. Pad 0 without a
    // pin does not matter either.
    QTest::newRow("negative pin, pad max agrees") << numbers{-1, 1} << numbers{} << 1 << "" << numbers{0, 1} << true;
}

void tst_pin_pad_checks::match()
{
    QFETCH(numbers, pins);
    QFETCH(numbers, part_pins);
    QFETCH(int, partcount);
    QFETCH(QString, ungated);
    QFETCH(numbers, pads);
    QFETCH(bool, match);

    part symbol;
    for (qint32 n : pins)
        symbol.add(kind_pin, {n});
    for (qint32 n : part_pins)
        symbol.add(kind_partpin, {n});
    symbol.component.partcount = partcount;
    symbol.component.ungatedpins = ungated;
    part footprint;
    for (qint32 n : pads)
        footprint.add(kind_pad, {n});
    // Other objects of the footprint play no part.
    footprint.add(kind_rectangle, {99}).add(kind_pin, {42});
    // The symbol is the side asked, with the footprint as argument; the two roles are not
    // interchangeable.
    QCOMPARE(symbol.component.pins_match_pads(&footprint.component), match);
}

void tst_pin_pad_checks::counts_and_maxima()
{
    part symbol;
    symbol.add(kind_pin, {1, 2, 9}).add(kind_partpin, {1, 12}).add(kind_pad, {40});
    symbol.component.ungatedpins = "14;GND;x;VCC;3";
    symbol.component.partcount = 1;
    // With one part, the three plain pins count, plus five ungated members halved to 2. Part pins
    // and the pad are left out.
    QCOMPARE(symbol.component.pin_count(), 3 + 5 / 2);
    symbol.component.partcount = 2;
    // With two parts, the two part pins replace the plain ones; the ungated share stays 2.
    QCOMPARE(symbol.component.pin_count(), 2 + 2);
    // The ungated 14 beats part pin 12 and plain pin 9; pad 40 is ignored.
    QCOMPARE(symbol.component.max_pin_number(), 14);
    QCOMPARE(symbol.component.pad_count(), 1);
    QCOMPARE(symbol.component.max_pad_number(), 40);

    part negative;
    negative.add(kind_pin, {-5}).add(kind_pad, {-3});
    // The maximum starts from 0, so negative numbers alone never lower it.
    QCOMPARE(negative.component.max_pin_number(), 0);
    QCOMPARE(negative.component.max_pad_number(), 0);
}

void tst_pin_pad_checks::finders_take_the_first()
{
    part p;
    p.add(kind_pad, {3}).add(kind_partpin, {3}).add(kind_pin, {3}).add(kind_pad, {3});
    // The part pin at index 1 was added before the plain pin at index 2. Both kinds qualify, so
    // order decides; the pad at index 0 is skipped.
    QCOMPARE(p.component.find_pin_by_number(3), p.owned[1].get());
    QCOMPARE(p.component.find_pad_by_number(3), p.owned[0].get());
    QVERIFY(!p.component.find_pin_by_number(4));
    QVERIFY(!p.component.find_pad_by_number(4));
}

// Uses the largest qint32, where stepping through every number would take about two billion rounds
// and a 32-bit counter could not pass the end.
void tst_pin_pad_checks::huge_numbers_finish_at_once()
{
    part symbol;
    symbol.add(kind_pin, {1, 2147483647});
    part footprint;
    footprint.add(kind_pad, {1, 2147483647});
    QVERIFY(symbol.component.pins_match_pads(&footprint.component));
    symbol.component.ungatedpins = "2147483646;GND";
    // Added after the larger pad, so the pads are out of numeric order; the counts are three on
    // each side.
    footprint.add(kind_pad, {2147483646});
    QVERIFY(symbol.component.pins_match_pads(&footprint.component));
}

QTEST_MAIN(tst_pin_pad_checks)
#include "tst_pin_pad_checks.moc"
