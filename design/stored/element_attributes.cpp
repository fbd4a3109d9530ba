#include "design/stored/element_attributes.h"

#include <QXmlAttributes>
#include <algorithm>

#include "design/stored/stored_limits.h"
#include "design/stored/value_codecs.h"

QT_WARNING_DISABLE_DEPRECATED

element_attributes::element_attributes(const QXmlAttributes &parsed) : parsed(&parsed) {}

element_attributes::element_attributes(const std::vector<canonical_line_scanner::attribute> &canonical)
    : canonical(&canonical)
{
}

namespace {

// Whether the attribute's name is name: its bytes, then the name's end.
// The attribute's name holds no NUL byte, so the comparison stops at the
// end of a shorter name. The names are short: a call of a library
// comparison costs more than the loop.
inline bool named(const canonical_line_scanner::attribute &a, const char *name)
{
    const char *const b = a.name.begin;
    const int size = a.name.size;
    for (int i = 0; i < size; ++i) {
        if (b[i] != name[i])
            return false;
    }
    return name[size] == '\0';
}

}  // namespace

const canonical_line_scanner::attribute *element_attributes::find(const char *name) const
{
    // The readers ask for a kind's attributes in the order the writer puts
    // them: the attribute after the one found last is looked at first.
    const std::vector<canonical_line_scanner::attribute> &list = *canonical;
    const size_t count = list.size();
    if (next_index < count && named(list[next_index], name))
        return &list[next_index++];
    for (size_t i = 0; i < count; ++i) {
        if (named(list[i], name)) {
            next_index = i + 1;
            return &list[i];
        }
    }
    return nullptr;
}

const canonical_line_scanner::attribute *element_attributes::plain(const char *name) const
{
    if (!canonical)
        return nullptr;
    const canonical_line_scanner::attribute *a = find(name);
    return a && a->as_is ? a : nullptr;
}

const QString &element_attributes::kept_text(const canonical_line_scanner::span &bytes) const
{
    if (kept.empty())
        kept.resize(kept_count);
    // The size and the first, second and last bytes tell the repeated
    // values apart.
    const int size = bytes.size;
    const auto *b = reinterpret_cast<const uchar *>(bytes.begin);
    const uint hash =
        size == 0 ? 0u : (uint(size) * 40503u + b[0] * 2u + b[size / 2] * 5u + b[size - 1] * 11u) * 2654435761u;
    kept_value &k = kept[(hash >> 26) % kept_count];
    if (!k.bytes.begin || !(k.bytes == bytes)) {
        k.bytes = bytes;
        k.text = utf8_text(bytes.begin, bytes.size);
    }
    return k.text;
}

bool element_attributes::contains(const char *name) const
{
    if (parsed)
        return parsed->index(QLatin1String(name)) >= 0;
    return find(name) != nullptr;
}

QString element_attributes::value(const char *name) const
{
    if (parsed)
        return parsed->value(QLatin1String(name));
    const canonical_line_scanner::attribute *a = find(name);
    return a ? text_of(*a) : QString();
}

Q_ALWAYS_INLINE QString element_attributes::text_of(const canonical_line_scanner::attribute &a) const
{
    if (!a.as_is) {
        const QByteArray bytes = canonical_line_scanner::value_bytes(a);
        return utf8_text(bytes.constData(), bytes.size());
    }
    if (a.value.size <= kept_size_max)
        return kept_text(a.value);
    return utf8_text(a.value.begin, a.value.size);
}

QString element_attributes::value_within(const char *name, int limit, bool &longer) const
{
    longer = false;
    QString text;
    if (canonical) {
        const canonical_line_scanner::attribute *a = find(name);
        if (!a)
            return text;
        // No more code units than bytes: only a longer value as it is is
        // counted, a code unit for every byte that starts a character, two
        // for one of four bytes.
        if (a->as_is && a->value.size > limit) {
            const auto *b = reinterpret_cast<const uchar *>(a->value.begin);
            qint64 units = 0;
            for (int i = 0; i < a->value.size; ++i)
                units += int((b[i] & 0xC0) != 0x80) + int(b[i] >= 0xF0);
            if (units > limit) {
                longer = true;
                return text;
            }
        }
        text = text_of(*a);
    } else {
        text = value(name);
    }
    if (text.size() > limit) {
        longer = true;
        return QString();
    }
    return text;
}

QString element_attributes::value(const QString &name) const
{
    if (parsed)
        return parsed->value(name);
    const QByteArray bytes = name.toLatin1();
    return value(bytes.constData());
}

namespace {

// A value this long holds no number the writer gives: it is none.
template <typename T>
bool too_long_for_a_number(qint64 size, T *none)
{
    if (size <= stored_text_length_max)
        return false;
    if (none)
        *none = false;
    return true;
}

}  // namespace

qint32 element_attributes::integer(const char *name, bool *ok) const
{
    if (const canonical_line_scanner::attribute *a = plain(name)) {
        if (too_long_for_a_number(a->value.size, ok))
            return 0;
        return utf8_to_int(a->value.begin, a->value.begin + a->value.size, ok);
    }
    const QString text = value(name);
    if (too_long_for_a_number(text.size(), ok))
        return 0;
    return text.toInt(ok);
}

QPoint element_attributes::point(const char *name, bool *all_numbers) const
{
    if (const canonical_line_scanner::attribute *a = plain(name)) {
        if (too_long_for_a_number(a->value.size, all_numbers))
            return QPoint();
        return utf8_to_point(a->value.begin, a->value.begin + a->value.size, all_numbers);
    }
    const QString text = value(name);
    if (too_long_for_a_number(text.size(), all_numbers))
        return QPoint();
    return text_to_point(text, all_numbers);
}

void element_attributes::points(const char *name, QVector<QPoint> &target, bool *all_numbers) const
{
    if (const canonical_line_scanner::attribute *a = plain(name))
        utf8_to_points(a->value.begin, a->value.begin + a->value.size, target, all_numbers);
    else
        text_to_points(value(name), target, all_numbers);
}

int element_attributes::parts(const char *name) const
{
    if (const canonical_line_scanner::attribute *a = plain(name))
        return a->value.size == 0 ? 0 : int(utf8_comma_count(a->value.begin, a->value.begin + a->value.size)) + 1;
    const QString text = value(name);
    return text.isEmpty() ? 0 : text.count(QLatin1Char(',')) + 1;
}
