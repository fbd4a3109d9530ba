// Comparison of a symbol's pin numbers with a footprint's pad numbers.

#include <QSet>
#include <QStringList>

#include "design/my_component.h"
#include "design/object_data.h"

// The pin numbers of the ungated-pin pairs, in order: the parts at even
// positions once the text is split at ";" with empty parts dropped.
static QVector<qint32> ungated_pin_numbers(const QString &ungatedpins, int *part_count = nullptr)
{
    const QStringList parts = ungatedpins.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (part_count)
        *part_count = parts.size();
    QVector<qint32> numbers;
    numbers.reserve((parts.size() + 1) / 2);
    for (int i = 0; i < parts.size(); i += 2)
        numbers.append(parts.at(i).toInt());  // 0 when not a number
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
    int parts = 0;
    ungated_pin_numbers(ungatedpins, &parts);
    return count + parts / 2;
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
