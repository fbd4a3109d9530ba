// Comparison of a symbol's pin numbers with a footprint's pad numbers.

#include <QSet>

#include "design/records/my_component.h"
#include "design/records/object_data.h"
#include "design/records/text_pairs.h"

// The pin numbers of the ungated pins, in order, as the component dialog
// lists the pairs (an empty member keeps its place); paired, when asked
// for, is the number of them that have their net member in the text: an
// unpaired last part is a pin number too, but is not counted as a pin.
static QVector<qint32> ungated_pin_numbers(const QString &ungatedpins, int *paired = nullptr)
{
    const QList<QPair<QString, QString>> pairs = split_text_pairs(ungatedpins);
    QVector<qint32> numbers;
    numbers.reserve(pairs.size());
    for (const auto &pair : pairs)
        numbers.append(pair.first.toInt());  // 0 when not a number
    if (paired) {
        // The text has an odd number of parts, the last one not empty.
        const bool unpaired_last = ungatedpins.count(QLatin1Char(';')) % 2 == 0 && !ungatedpins.isEmpty()
                                   && !ungatedpins.endsWith(QLatin1Char(';'));
        *paired = int(pairs.size()) - (unpaired_last ? 1 : 0);
    }
    return numbers;
}

static bool is_pin(const object_data *object)
{
    return object->kind == kind_pin || object->kind == kind_partpin;
}

qint32 myComponent::pin_count() const
{
    const quint8 counted = partcount < 2 ? kind_pin : kind_partpin;
    qint32 count = 0;
    for (const object_data *object : objects) {
        if (object->kind == counted)
            ++count;
    }
    int paired = 0;
    ungated_pin_numbers(ungatedpins, &paired);
    return count + paired;
}

qint32 myComponent::max_pin_number() const
{
    qint32 highest = 0;
    for (const object_data *object : objects) {
        if (is_pin(object))
            highest = std::max(highest, object->number);
    }
    for (const qint32 n : ungated_pin_numbers(ungatedpins))
        highest = std::max(highest, n);
    return highest;
}

qint32 myComponent::pad_count() const
{
    qint32 count = 0;
    for (const object_data *object : objects) {
        if (object->kind == kind_pad)
            ++count;
    }
    return count;
}

qint32 myComponent::max_pad_number() const
{
    qint32 highest = 0;
    for (const object_data *object : objects) {
        if (object->kind == kind_pad)
            highest = std::max(highest, object->number);
    }
    return highest;
}

object_data *myComponent::find_pin_by_number(qint32 n) const
{
    for (object_data *object : objects) {
        if (is_pin(object) && object->number == n)
            return object;
    }
    return nullptr;
}

object_data *myComponent::find_pad_by_number(qint32 n) const
{
    for (object_data *object : objects) {
        if (object->kind == kind_pad && object->number == n)
            return object;
    }
    return nullptr;
}

bool myComponent::pins_match_pads(const myComponent *footprint) const
{
    if (pin_count() != footprint->pad_count())
        return false;
    if (max_pin_number() != footprint->max_pad_number())
        return false;
    QSet<qint32> pads;
    for (const object_data *object : footprint->objects) {
        if (object->kind == kind_pad)
            pads.insert(object->number);
    }
    // Every pin numbered from 0 up to the highest number needs its pad; the
    // pins themselves are visited, never the range of numbers.
    for (const object_data *object : objects) {
        if (is_pin(object) && object->number >= 0 && !pads.contains(object->number))
            return false;
    }
    for (const qint32 n : ungated_pin_numbers(ungatedpins)) {
        if (!pads.contains(n))
            return false;
    }
    return true;
}
