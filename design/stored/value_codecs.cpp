#include "design/stored/value_codecs.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "design/records/design_state.h"
#include "design/records/design_types.h"
#include "design/records/static_tables.h"

namespace {

const char *const kind_names[] = {"wire",  "polyline", "ellipse", "rectangle", "polygon", "text",  "ident",
                                  "value", "pin",      "pad",     "via",       "port",    "power", "groundplane"};
const char *const pin_shapes[] = {"N", "L", "C", "D", "DC"};
const char *const port_shapes[] = {"G", "I", "O", "B"};
const char *const power_shapes[] = {"P", "S", "E", "C", "B"};
const char *const pad_shapes[] = {"E", "R", "RR"};

template <int n>
QString letter_of(const char *const (&letters)[n], quint8 value)
{
    return QString::fromLatin1(letters[value < n ? value : 0]);
}

template <int n>
quint8 index_of(const char *const (&letters)[n], const QString &text, const char *attribute)
{
    for (int i = 0; i < n; ++i)
        if (text == QLatin1String(letters[i]))
            return quint8(i);
    load_error = 1;
    load_error_detail = QLatin1String(attribute) + text;
    return 0;
}

QString pen_word(const char *word)
{
    return QCoreApplication::translate("value_codecs", word);
}

// A decimal integer, 0 when the text is none.
qint32 to_int(const QString &text)
{
    return text.toInt();
}

// The code of a character of a text, or of a byte of its UTF-8 form.
unsigned code_of(QChar c)
{
    return c.unicode();
}
unsigned code_of(char c)
{
    return uchar(c);
}

// The characters from begin to end as a text of their own.
QString text_of(const QChar *begin, const QChar *end)
{
    return QString::fromRawData(begin, int(end - begin));
}
QString text_of(const char *begin, const char *end)
{
    return utf8_text(begin, int(end - begin));
}

// The value of the decimal digits from p up to most or the first other
// character, leaving p after them; most is at most nine places on, so that
// the value cannot overflow.
template <typename C>
qint32 leading_digits(const C *&p, const C *most)
{
    qint32 value = 0;
    for (; p != most; ++p) {
        const unsigned digit = code_of(*p) - unsigned('0');
        if (digit > 9)
            break;
        value = value * 10 + qint32(digit);
    }
    return value;
}

// Whether the characters are a whole number as QString::toInt reads one
// (blanks around, a sign, digits), whatever its size.
template <typename C>
bool whole_number(const C *p, const C *end)
{
    const auto blank = [](unsigned c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (p != end && blank(code_of(*p)))
        ++p;
    while (end != p && blank(code_of(end[-1])))
        --end;
    if (p != end && (code_of(*p) == unsigned('-') || code_of(*p) == unsigned('+')))
        ++p;
    if (p == end)
        return false;
    for (; p != end; ++p) {
        if (code_of(*p) < unsigned('0') || code_of(*p) > unsigned('9'))
            return false;
    }
    return true;
}

// What to_int leaves to QString::toInt, apart so that the writer's numbers
// take none of its cost.
template <typename C>
Q_NEVER_INLINE qint32 converted_int(const C *begin, const C *end, bool *ok, bool *numbers)
{
    bool converted = false;
    const qint32 value = text_of(begin, end).toInt(&converted);
    if (ok)
        *ok = converted;
    if (numbers && !converted && whole_number(begin, end))
        *numbers = false;
    return value;
}

// The decimal integer of the characters (or UTF-8 bytes) from begin to end,
// read as QString::toInt reads them (0 when they are none). What the writer
// puts there, a minus and up to nine digits, is read here; anything else
// (blanks, a plus, ten digits or more, no number) is left to toInt, and
// numbers, when given, is cleared there for a whole number beyond 32 bits:
// no value the program holds. Characters that are no number read as 0.
template <typename C>
qint32 to_int(const C *begin, const C *end, bool *ok = nullptr, bool *numbers = nullptr)
{
    const C *p = begin;
    const bool negative = p != end && code_of(*p) == unsigned('-');
    if (negative)
        ++p;
    const qptrdiff digits = end - p;
    if (digits >= 1 && digits <= 9) {
        const qint32 value = leading_digits(p, end);
        if (p == end) {
            if (ok)
                *ok = true;
            return negative ? -value : value;
        }
    }
    return converted_int(begin, end, ok, numbers);
}

// The end of the comma-separated part that starts at p.
template <typename C>
const C *part_end(const C *p, const C *end)
{
    while (p != end && code_of(*p) != unsigned(','))
        ++p;
    return p;
}

// The comma-separated part that starts at p as to_int reads it, leaving p at
// the comma or the end after it. The writer's parts (a minus and up to nine
// digits) are read in the one pass that finds their end.
// The value of one to seven decimal digits at q followed by a comma, read
// eight bytes at once, with q left at the comma; false for anything else
// (fewer than eight bytes left, no digit, eight digits or more, another
// character after them), which the plain reading then takes.
bool comma_ended_digits(const char *&q, const char *end, qint32 &value)
{
    if (end - q < 8)
        return false;
    quint64 word;
    std::memcpy(&word, q, 8);
    constexpr quint64 highs = 0xF0F0F0F0F0F0F0F0ull;
    constexpr quint64 sixes = 0x0606060606060606ull;
    constexpr quint64 threes = 0x3333333333333333ull;
    constexpr quint64 lows = 0x7F7F7F7F7F7F7F7Full;
    // A byte of kind is 0x33 for a digit (its high half 3, and still 3
    // after adding six); a carry out of a byte above 0xF9 changes only the
    // bytes after it, past the first that is not a digit.
    const quint64 kind = ((word & highs) | (((word + sixes) & highs) >> 4)) ^ threes;
    // The top bit of each byte that is not a digit.
    const quint64 other = (((kind & lows) + lows) | kind) & ~lows;
    if (other == 0)
        return false;
    const int digits = __builtin_ctzll(other) >> 3;
    if (digits == 0 || q[digits] != ',')
        return false;
    // The digits moved up to the top bytes, zeros before them, and joined
    // two, four and eight at a time.
    quint64 v = (word & 0x0F0F0F0F0F0F0F0Full) << (8 * (8 - digits));
    v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFull;
    v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFull;
    v = (v * 10000 + (v >> 32)) & 0x00000000FFFFFFFFull;
    value = qint32(v);
    q += digits;
    return true;
}
bool comma_ended_digits(const QChar *&, const QChar *, qint32 &)
{
    return false;
}

// numbers, when given, is cleared when a part is a whole number beyond 32
// bits.
template <typename C>
qint32 part_value(const C *&p, const C *end, bool *numbers)
{
    const C *const begin = p;
    const bool negative = p != end && code_of(*p) == unsigned('-');
    const C *q = negative ? p + 1 : p;
    qint32 quick = 0;
    if (comma_ended_digits(q, end, quick)) {
        p = q;
        return negative ? -quick : quick;
    }
    const C *const digits = q;
    const C *const most = end - q > 9 ? q + 9 : end;
    const qint32 value = leading_digits(q, most);
    if (q != digits && (q == end || code_of(*q) == unsigned(','))) {
        p = q;
        return negative ? -value : value;
    }
    p = part_end(q, end);
    return to_int(begin, p, nullptr, numbers);
}

template <typename C>
QPoint point_of(const C *begin, const C *end, bool *numbers)
{
    const C *const x_end = part_end(begin, end);
    const qint32 x = to_int(begin, x_end, nullptr, numbers);
    if (x_end == end)
        return QPoint(x, 0);
    const C *const y_end = part_end(x_end + 1, end);
    return QPoint(x, to_int(x_end + 1, y_end, nullptr, numbers));
}

qint64 commas_in(const QChar *begin, const QChar *end)
{
    return std::count(begin, end, QLatin1Char(','));
}
qint64 commas_in(const char *begin, const char *end)
{
    return utf8_comma_count(begin, end);
}

template <typename C>
void points_of(const C *p, const C *end, QVector<QPoint> &target, bool *numbers)
{
    if (p == end)
        return;
    // Every two parts a point: a last part alone is dropped.
    const int parts = int(commas_in(p, end)) + 1;
    const int first = target.size();
    target.resize(first + parts / 2);
    QPoint *out = target.data() + first;
    for (int i = 0; i < parts / 2; ++i) {
        const qint32 x = part_value(p, end, numbers);
        ++p;  // the comma after x: every point but the last part has one
        const qint32 y = part_value(p, end, numbers);
        *out++ = QPoint(x, y);
        if (p != end)
            ++p;
    }
}

}  // namespace

QString bool_to_yn(quint8 value)
{
    return value ? QStringLiteral("Y") : QStringLiteral("N");
}

QString double_to_text(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    QString text = QString::number(value, 'f', 6);
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

QString layer_key(quint8 layer)
{
    return layer_table[layer < layer_count ? layer : 0].key;
}

QString point_to_text(const QPoint &point)
{
    QByteArray text;
    append_point_text(text, point);
    return QString::fromLatin1(text);
}

QString points_to_text(const QVector<QPoint> &points)
{
    QByteArray text;
    append_points_text(text, points);
    return QString::fromLatin1(text);
}

namespace {

// Room for a qint64 in decimal.
constexpr int integer_text_max = 20;

char *put_integer(char *at, qint64 value)
{
    return std::to_chars(at, at + integer_text_max, value).ptr;
}

char *put_point(char *at, const QPoint &point)
{
    at = put_integer(at, point.x());
    *at++ = ',';
    return put_integer(at, point.y());
}

}  // namespace

void append_integer_text(QByteArray &out, qint64 value)
{
    char digits[integer_text_max];
    out.append(digits, int(put_integer(digits, value) - digits));
}

void append_point_text(QByteArray &out, const QPoint &point)
{
    char digits[2 * integer_text_max + 1];
    out.append(digits, int(put_point(digits, point) - digits));
}

void append_points_text(QByteArray &out, const QVector<QPoint> &points)
{
    // Up to 24 bytes a point with its comma: the room is made once (with a
    // number's room to spare, as each is written into room for the largest)
    // and cut to what is used.
    const int start = out.size();
    out.resize(start + 24 * points.size() + integer_text_max);
    char *const begin = out.data();
    char *at = begin + start;
    for (int i = 0; i < points.size(); ++i) {
        if (i > 0)
            *at++ = ',';
        at = put_point(at, points.at(i));
    }
    out.resize(int(at - begin));
}

QLatin1String object_kind_key(quint8 kind)
{
    if (kind < kind_outline)
        return QLatin1String(kind_names[kind]);
    if (kind == kind_partpin)
        return QLatin1String("partpin");
    return QLatin1String();
}

QString object_kind_name(quint8 kind)
{
    return object_kind_key(kind);
}

QString text_position_to_text(quint8 position)
{
    switch (position) {
    case pos_top:
    case pos_left:
    case pos_right:
    case pos_bottom:
        return QString(QLatin1Char(char(position)));
    default:
        return QStringLiteral("R");
    }
}

QString pin_shape_to_text(quint8 shape)
{
    return letter_of(pin_shapes, shape);
}
QString port_shape_to_text(quint8 shape)
{
    return letter_of(port_shapes, shape);
}
QString power_shape_to_text(quint8 shape)
{
    return letter_of(power_shapes, shape);
}
QString pad_shape_to_text(quint8 shape)
{
    return letter_of(pad_shapes, shape);
}

QString pen_width_to_text(qint32 pen_width, quint8 schematic)
{
    if (!schematic)
        return QString::number(pen_width);
    if (pen_width == 1000)
        return pen_word(QT_TRANSLATE_NOOP("value_codecs", "Normal"));
    if (pen_width == 1600)
        return pen_word(QT_TRANSLATE_NOOP("value_codecs", "SemiBold"));
    return pen_word(QT_TRANSLATE_NOOP("value_codecs", "Bold"));
}

bool yn_to_bool(const QString &text)
{
    if (text == QLatin1String("Y"))
        return true;
    if (text == QLatin1String("N"))
        return false;
    load_error = 1;
    load_error_detail = text;
    return true;
}

double text_to_double(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t.toDouble();  // 0 when it is no number
}

quint8 layer_from_key(const QString &text)
{
    // An empty text is no key, even while the rows are still unnamed.
    // Every drawn element names its layer: the keys of another length or
    // first letter are passed over without a comparison.
    if (!text.isEmpty()) {
        const int size = text.size();
        const QChar first = text.at(0);
        for (int i = 0; i < layer_count; ++i) {
            const QString &key = layer_table[i].key;
            if (key.size() == size && key.at(0) == first && key == text)
                return quint8(i);
        }
    }
    load_error = 1;
    load_error_detail = QLatin1String("layer=") + text;
    return 0;
}

int object_kind_index(const QString &name)
{
    // Every element of a board asks here: only a name of the same length
    // and first letter is compared whole.
    static const struct name_key {
        int size[kind_outline];
        name_key()
        {
            for (int i = 0; i < int(kind_outline); ++i)
                size[i] = int(std::strlen(kind_names[i]));
        }
    } keys;
    const int size = name.size();
    const ushort first = size ? name.at(0).unicode() : 0;
    for (int i = 0; i < int(kind_outline); ++i)
        if (keys.size[i] == size && uchar(kind_names[i][0]) == first && name == QLatin1String(kind_names[i]))
            return i;
    if (size == 7 && name == QLatin1String("partpin"))
        return kind_partpin;
    return -1;
}

quint8 object_kind_from_name(const QString &name)
{
    const int kind = object_kind_index(name);
    if (kind >= 0)
        return quint8(kind);
    load_error = 1;
    load_error_detail = QLatin1String("type=") + name;
    return 0;
}

quint8 text_to_text_position(const QString &text)
{
    if (text.size() == 1) {
        const char c = text.at(0).toLatin1();
        if (c == 'T' || c == 'L' || c == 'R' || c == 'B')
            return quint8(c);
    }
    load_error = 1;
    load_error_detail = QLatin1String("position=") + text;
    return 0;
}

quint8 text_to_pin_shape(const QString &text)
{
    return index_of(pin_shapes, text, "shape=");
}
quint8 text_to_port_shape(const QString &text)
{
    return index_of(port_shapes, text, "shape=");
}
quint8 text_to_power_shape(const QString &text)
{
    return index_of(power_shapes, text, "shape=");
}
quint8 text_to_pad_shape(const QString &text)
{
    return index_of(pad_shapes, text, "shape=");
}

qint32 text_to_pen_width(const QString &text, quint8 schematic)
{
    if (!schematic)
        return to_int(text);
    if (text == pen_word(QT_TRANSLATE_NOOP("value_codecs", "Normal")))
        return 1000;
    if (text == pen_word(QT_TRANSLATE_NOOP("value_codecs", "SemiBold")))
        return 1600;
    return 2200;
}

// The first two comma-separated parts; a missing one reads 0.
bool text_is_whole_number(const QString &text)
{
    return whole_number(text.constData(), text.constData() + text.size());
}

QPoint text_to_point(const QString &text, bool *all_numbers)
{
    return point_of(text.constData(), text.constData() + text.size(), all_numbers);
}

// Every two comma-separated parts a point; a last part without its partner
// is dropped.
void text_to_points(const QString &text, QVector<QPoint> &target, bool *all_numbers)
{
    points_of(text.constData(), text.constData() + text.size(), target, all_numbers);
}

qint32 utf8_to_int(const char *begin, const char *end, bool *ok)
{
    return to_int(begin, end, ok);
}

QPoint utf8_to_point(const char *begin, const char *end, bool *all_numbers)
{
    return point_of(begin, end, all_numbers);
}

void utf8_to_points(const char *begin, const char *end, QVector<QPoint> &target, bool *all_numbers)
{
    points_of(begin, end, target, all_numbers);
}

qint64 utf8_comma_count(const char *begin, const char *end)
{
    constexpr quint64 ones = 0x0101010101010101ull;
    constexpr quint64 lows = 0x7f7f7f7f7f7f7f7full;
    constexpr quint64 commas = ones * quint64(',');
    qint64 count = 0;
    const char *p = begin;
    for (; end - p >= 8; p += 8) {
        quint64 word;
        std::memcpy(&word, p, 8);
        // A byte of x is zero where the byte is a comma; the top bit of
        // each byte of other is set where it is not.
        const quint64 x = word ^ commas;
        const quint64 other = (((x & lows) + lows) | x) & ~lows;
        count += 8 - qint64(((other >> 7) * ones) >> 56);
    }
    for (; p != end; ++p)
        count += *p == ',';
    return count;
}

QString utf8_text(const char *bytes, int size)
{
    static const char mark[] = "\xEF\xBB\xBF";
    int marks = 0;
    while (size - 3 * marks >= 3 && std::memcmp(bytes + 3 * marks, mark, 3) == 0)
        ++marks;
    if (marks == 0)
        return QString::fromUtf8(bytes, size);
    // The marks before the rest, which then starts with none.
    QString text(marks, QChar(QChar::ByteOrderMark));
    text += QString::fromUtf8(bytes + 3 * marks, size - 3 * marks);
    return text;
}
