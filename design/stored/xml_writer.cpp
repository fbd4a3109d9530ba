// The XML text of the stored files: one element per line, two blanks of
// indentation per level, and the attribute forms and checks that the line
// of every kind shares.

#include "design/stored/xml_writer.h"

#include <QObject>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

#include "design/program/large_pages.h"
#include "design/records/view_data.h"
#include "design/stored/stored_file.h"
#include "design/stored/stored_limits.h"
#include "design/stored/stored_text.h"
#include "design/stored/value_codecs.h"
#include "design/stored/xml_writer_deflate.h"
#include "design/stored/xml_writer_plans.h"

view_data *write_view = nullptr;
scene_data *write_scene = nullptr;

namespace {

// The text is compressed in pieces of about this size.
constexpr int deflate_piece_size = 256 * 1024;

// A line's room from which on it is written in large pages.
constexpr int large_line_room = 4 * 1024 * 1024;

// The characters that go into an attribute value as they are: ASCII, but
// for the NUL that no stored text holds and the ones that are quoted or
// written as references.
bool plain_attribute_character(ushort c)
{
    return c >= 0x20 && c < 0x80 && c != '&' && c != '<' && c != '>' && c != '"';
}

// The characters an attribute value holds only as a reference: the reader
// feeds its text line by line and so drops a line feed written as it is,
// and a parser may turn a carriage return or a tab into a blank.
bool referenced_character(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t');
}

}  // namespace

xml_line::xml_line()
{
    // Kept when the line is begun again.
    bytes.reserve(256);
}

xml_line &xml_line::operator=(const QString &text)
{
    bytes.resize(0);
    return *this += text;
}

xml_line &xml_line::operator=(QLatin1String text)
{
    bytes.resize(0);
    return *this += text;
}

xml_line &xml_line::operator+=(const QString &text)
{
    const QChar *c = text.constData();
    const QChar *const end = c + text.size();
    for (; c != end && c->unicode() < 0x80; ++c)
        bytes += char(c->unicode());
    if (c != end)
        bytes += QString::fromRawData(c, int(end - c)).toUtf8();
    return *this;
}

xml_line &xml_line::operator+=(QLatin1String text)
{
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return uchar(c) < 0x80; });
    if (ascii)
        bytes.append(text.data(), text.size());
    else
        bytes += QString(text).toUtf8();
    return *this;
}

xml_line &xml_line::operator+=(QChar c)
{
    return *this += QString(c);
}

void xml_line::assign(const char *begin, int size)
{
    bytes.resize(0);
    char *out = room(size);
    std::memcpy(out, begin, size_t(size));
    end_at(out + size);
}

void xml_line::make_room(int size)
{
    // Grown by doubling, as the line is begun again in the same room; the
    // room of a line of many points is written in large pages.
    const qint64 wanted = std::max<qint64>(2 * qint64(bytes.capacity()), qint64(bytes.size()) + size);
    bytes.reserve(int(std::min<qint64>(wanted, std::numeric_limits<int>::max() - 64)));
    if (bytes.capacity() >= large_line_room)
        advise_large_pages(bytes.data() + bytes.size(), bytes.capacity() - bytes.size());
}

namespace {

// The bytes of an ASCII string, its length known at compile time.
template <size_t N>
char *put_bytes(char *at, const char (&bytes)[N])
{
    std::memcpy(at, bytes, N - 1);
    return at + N - 1;
}

// The code point in UTF-8.
char *put_utf8(char *at, uint u)
{
    if (u < 0x80) {
        *at++ = char(u);
    } else if (u < 0x800) {
        *at++ = char(0xC0 | (u >> 6));
        *at++ = char(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        *at++ = char(0xE0 | (u >> 12));
        *at++ = char(0x80 | ((u >> 6) & 0x3F));
        *at++ = char(0x80 | (u & 0x3F));
    } else {
        *at++ = char(0xF0 | (u >> 18));
        *at++ = char(0x80 | ((u >> 12) & 0x3F));
        *at++ = char(0x80 | ((u >> 6) & 0x3F));
        *at++ = char(0x80 | (u & 0x3F));
    }
    return at;
}

// The character at c (and the one after it for a sound surrogate pair) as
// it is stored in a quoted value; answers the code units taken.
int put_quoted_character(char *&at, const QChar *c, const QChar *end)
{
    const ushort u = c->unicode();
    switch (u) {
    case '&':
        at = put_bytes(at, "&amp;");
        return 1;
    case '<':
        at = put_bytes(at, "&lt;");
        return 1;
    case '>':
        at = put_bytes(at, "&gt;");
        return 1;
    case '"':
        at = put_bytes(at, "&quot;");
        return 1;
    case '\t':
        at = put_bytes(at, "&#9;");
        return 1;
    case '\n':
        at = put_bytes(at, "&#10;");
        return 1;
    case '\r':
        at = put_bytes(at, "&#13;");
        return 1;
    default:
        break;
    }
    if (c->isHighSurrogate() && c + 1 != end && c[1].isLowSurrogate()) {
        at = put_utf8(at, QChar::surrogateToUcs4(c[0], c[1]));
        return 2;
    }
    // What the reader would stop at is stored as the replacement character.
    const bool unstorable = c->isSurrogate() || u == 0x0000 || u == 0xFFFE || u == 0xFFFF;
    at = put_utf8(at, unstorable ? uint(QChar::ReplacementCharacter) : uint(u));
    return 1;
}

}  // namespace

xml_line &xml_line::append_quoted(const QString &text)
{
    // At most six bytes a code unit (a reference), and the two quotes.
    const int at = bytes.size();
    bytes.resize(at + 6 * text.size() + 2);
    char *const begin = bytes.data();
    char *out = begin + at;
    *out++ = '"';
    const QChar *c = text.constData();
    const QChar *const end = c + text.size();
    while (c != end) {
        if (plain_attribute_character(c->unicode()))
            *out++ = char((c++)->unicode());
        else
            c += put_quoted_character(out, c, end);
    }
    *out++ = '"';
    bytes.resize(int(out - begin));
    return *this;
}

void xml_writer::write_line()
{
    // The indentation, the line in its brackets and the line's end, made
    // room for at once.
    if (too_long)
        return;
    const int indent = std::max(0, 2 * int(depth));
    const int n = line.bytes.size();
    check_text_size(indent + n + 3);
    if (too_long)
        return;
    if (deflater && n >= deflate_piece_size) {
        hand_over_long_line(indent);
        return;
    }
    const int at = text.size();
    text.resize(at + indent + n + 3);
    char *out = text.data() + at;
    std::memset(out, ' ', size_t(indent));
    out += indent;
    *out++ = '<';
    std::memcpy(out, line.bytes.constData(), size_t(n));
    out += n;
    *out++ = '>';
    *out = '\n';
    if (deflater && text.size() >= deflate_piece_size)
        hand_over_text();
}

void xml_writer::note_text_too_long()
{
    // The reader refuses a longer text: the file is not written.
    too_long = true;
    note_invalid(QObject::tr("a text of more than %1 MiB").arg(stored_text_limit / (1024 * 1024)));
}

void xml_writer::hand_over_text()
{
    // The piece is kept as it is handed over: without spare room, and the
    // next one built in a buffer of its own.
    text.squeeze();
    handed_size += text.size();
    deflater->feed(text);
    text = QByteArray();
    text.reserve(deflate_piece_size + 16 * 1024);
}

void xml_writer::hand_over_long_line(int indent)
{
    // A line as long as a piece goes to the compression in the room it was
    // built in, not copied into the text: the text before it ends with the
    // line's indentation and bracket, the line itself is the next piece.
    const int at = text.size();
    text.resize(at + indent + 1);
    std::memset(text.data() + at, ' ', size_t(indent));
    text[at + indent] = '<';
    hand_over_text();
    char *out = line.room(2);
    *out++ = '>';
    *out++ = '\n';
    line.end_at(out);
    line.bytes.squeeze();
    handed_size += line.bytes.size();
    deflater->feed(line.bytes);
    line.bytes = QByteArray();
    line.bytes.reserve(256);
}

QString xml_writer::quote_text(const QString &value)
{
    // What the reader would stop at never reaches the file.
    QString t = storable_text(value);
    const bool plain = std::none_of(t.cbegin(), t.cend(), [](QChar c) {
        return c == QLatin1Char('&') || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('"')
               || referenced_character(c);
    });
    if (plain)
        return QLatin1Char('"') + t + QLatin1Char('"');
    t.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    t.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    t.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    t.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    t.replace(QLatin1Char('\t'), QLatin1String("&#9;"));
    t.replace(QLatin1Char('\n'), QLatin1String("&#10;"));
    t.replace(QLatin1Char('\r'), QLatin1String("&#13;"));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

QString xml_writer::quote_int(qint64 value)
{
    return QLatin1Char('"') + QString::number(value) + QLatin1Char('"');
}

void xml_writer::note_invalid(const QString &detail)
{
    if (invalid_detail.isEmpty()) {
        const QString document = write_view ? write_view->name : QString();
        invalid_detail = document.isEmpty() ? detail : document + QLatin1String(": ") + detail;
    }
}

namespace {

// A run of plain characters of value, as many as lead it, copied to out
// (room for value's size); answers the end of what was copied.
char *put_plain_characters(char *out, const QString &value, int &taken)
{
    const QChar *const begin = value.constData();
    const QChar *const end = begin + value.size();
    const QChar *c = begin;
    for (; c != end && plain_attribute_character(c->unicode()); ++c)
        *out++ = char(c->unicode());
    taken = int(c - begin);
    return out;
}

// ` name="` made for a line written once a document.
struct spot_name {
    explicit spot_name(const char *n)
    {
        bytes = " " + QByteArray(n) + "=\"";
        made.size = bytes.size();
        bytes.append(QByteArray(xml_bytes_pad, '\0'));
        made.bytes = bytes.constData();
        made.name = n;
    }
    QByteArray bytes;
    xml_attribute_name made;
};

int name_room(const xml_attribute_name &name)
{
    return std::max(name.size, xml_bytes_pad);
}

}  // namespace

void xml_writer::append(const xml_attribute_name &name, const QString &value)
{
    // A value of plain characters is copied; any other is quoted in full.
    char *const start = line.room(name_room(name) + value.size() + 1);
    char *out = put_made_bytes(start, name);
    int taken = 0;
    out = put_plain_characters(out, value, taken);
    if (taken == value.size()) {
        *out++ = '"';
        line.end_at(out);
        return;
    }
    // The quote that opens the value is the quoted text's own.
    line.end_at(start + name.size - 1);
    line.append_quoted(value);
}

void xml_writer::append(const char *name, const QString &value)
{
    append(spot_name(name).made, value);
}

void xml_writer::append_enumerated(const xml_attribute_name &name, xml_enumerated kind, quint8 value)
{
    const xml_made_bytes &text = plans->value_text(kind, value);
    char *out = line.room(name_room(name) + std::max(text.size, xml_bytes_pad));
    out = put_made_bytes(out, name);
    line.end_at(put_made_bytes(out, text));
}

void xml_writer::check_length(const char *name, const QString &value, int limit)
{
    check(value.size() <= limit,
          [&] { return QString(QObject::tr("%1 of %2 characters").arg(QLatin1String(name)).arg(value.size())); });
}

void xml_writer::append_text(const char *name, const QString &value)
{
    check_length(name, value, stored_text_length_max);
    append(name, value);
}

void xml_writer::append_int(const xml_attribute_name &name, qint64 value)
{
    char *out = put_made_bytes(line.room(name_room(name) + 21), name);
    out = std::to_chars(out, out + 20, value).ptr;
    *out++ = '"';
    line.end_at(out);
}

void xml_writer::append_int(const char *name, qint64 value)
{
    append_int(spot_name(name).made, value);
}

void xml_writer::append_coordinate(const xml_attribute_name &name, qint64 value)
{
    check(coordinate_in_range(value),
          [&] { return QString(QLatin1String(name.name) + QLatin1Char('=') + QString::number(value)); });
    append_int(name, value);
}

void xml_writer::append_point(const xml_attribute_name &name, qint32 x, qint32 y)
{
    check(coordinate_in_range(x) && coordinate_in_range(y),
          [&] { return QString(QLatin1String(name.name) + QLatin1Char('=') + point_to_text(QPoint(x, y))); });
    char *out = put_made_bytes(line.room(name_room(name) + 24), name);
    out = std::to_chars(out, out + 11, x).ptr;
    *out++ = ',';
    out = std::to_chars(out, out + 11, y).ptr;
    *out++ = '"';
    line.end_at(out);
}

void xml_writer::append_point(const char *name, qint32 x, qint32 y)
{
    append_point(spot_name(name).made, x, y);
}

void xml_writer::append_points(const xml_attribute_name &name, const QVector<QPoint> &points)
{
    for (const QPoint &p : points)
        check(coordinate_in_range(p.x()) && coordinate_in_range(p.y()),
              [&] { return QString(QLatin1String(name.name) + QLatin1Char('=') + point_to_text(p)); });
    line.end_at(put_made_bytes(line.room(name_room(name)), name));
    // Up to 24 bytes a point with its comma: room is made for a block of
    // points at a time, the line's room growing by doubling, so that a line
    // of millions of points is written once, into room it mostly uses.
    constexpr int block = 64 * 1024;
    const QPoint *p = points.constData();
    const QPoint *const end = p + points.size();
    while (p != end && !text_too_long()) {
        const QPoint *const block_end = p + std::min<qint64>(block, end - p);
        char *out = line.room(int(24 * (block_end - p)));
        for (; p != block_end; ++p) {
            if (p != points.constData())
                *out++ = ',';
            out = std::to_chars(out, out + 11, p->x()).ptr;
            *out++ = ',';
            out = std::to_chars(out, out + 11, p->y()).ptr;
        }
        line.end_at(out);
        check_text_size(line.bytes.size());
    }
    line.bytes += '"';
}
