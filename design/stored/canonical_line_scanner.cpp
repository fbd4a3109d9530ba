#include "design/stored/canonical_line_scanner.h"

#include <QHashFunctions>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

bool name_start(uchar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool name_char(uchar c)
{
    return name_start(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// What a byte is within a quoted value: most are the value's own.
enum value_byte : uchar { value_plain, value_quote, value_entity, value_line_feed, value_refused };

struct byte_classes {
    // In a value in double quotes, and in single quotes.
    uchar value[256];
    uchar value_single[256];
    bool name[256];
    bool name_start[256];
    byte_classes()
    {
        for (int c = 0; c < 256; ++c) {
            value[c] = c < 0x20 || c == '<' || c == '>' ? value_refused : value_plain;
            name[c] = name_char(uchar(c));
            name_start[c] = ::name_start(uchar(c));
        }
        value[uchar('&')] = value_entity;
        value[uchar('\n')] = value_line_feed;
        std::memcpy(value_single, value, sizeof value);
        value[uchar('"')] = value_quote;
        value_single[uchar('\'')] = value_quote;
    }
    const uchar *value_classes(char quote) const { return quote == '"' ? value : value_single; }
};
const byte_classes scanned_bytes;

// The blanks that may stand between the tags, and between the attributes
// of a start tag: the parser reads either as a run of blanks.
inline bool blank_between_tags(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}
inline bool blank_in_tag(char c)
{
    return c == ' ' || c == '\t';
}

#ifdef __SSE2__
// A bit for each of the sixteen bytes at q that is no plain value byte of a
// value in the quotes given: that quote, "&", "<", ">" or below 0x20.
template <char quote>
inline unsigned value_stops(const char *q)
{
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(q));
    const __m128i control = _mm_cmpeq_epi8(_mm_max_epu8(x, _mm_set1_epi8(0x1F)), _mm_set1_epi8(0x1F));
    // '"' and '&' are 0x22 and 0x26, '\'' 0x27, '<' and '>' 0x3C and 0x3E.
    static_assert(quote == '"' || quote == '\'', "a value is quoted so");
    const __m128i quote_amp = quote == '"' ? _mm_cmpeq_epi8(_mm_or_si128(x, _mm_set1_epi8(0x04)), _mm_set1_epi8(0x26))
                                           : _mm_cmpeq_epi8(_mm_or_si128(x, _mm_set1_epi8(0x01)), _mm_set1_epi8(0x27));
    const __m128i angles = _mm_cmpeq_epi8(_mm_or_si128(x, _mm_set1_epi8(0x02)), _mm_set1_epi8(0x3E));
    return unsigned(_mm_movemask_epi8(_mm_or_si128(control, _mm_or_si128(quote_amp, angles))));
}
#endif

#ifdef __SSE2__
// A bit for each of the sixteen bytes at q that a comment looks at: a
// hyphen or a byte below 0x20.
inline unsigned comment_stops(const char *q)
{
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(q));
    const __m128i control = _mm_cmpeq_epi8(_mm_max_epu8(x, _mm_set1_epi8(0x1F)), _mm_set1_epi8(0x1F));
    const __m128i hyphen = _mm_cmpeq_epi8(x, _mm_set1_epi8('-'));
    return unsigned(_mm_movemask_epi8(_mm_or_si128(control, hyphen)));
}
#endif

// The first hyphen or byte below 0x20 from q on, or end.
inline const char *skip_comment_text(const char *q, const char *end)
{
#ifdef __SSE2__
    while (end - q >= 16) {
        if (const unsigned stops = comment_stops(q))
            return q + __builtin_ctz(stops);
        q += 16;
    }
#endif
    while (q < end && *q != '-' && uchar(*q) >= 0x20)
        ++q;
    return q;
}

// The first byte from q on that is no line feed, or end; line counts the
// line feeds passed.
inline const char *skip_line_feeds(const char *q, const char *end, int &line)
{
#ifdef __SSE2__
    while (
        end - q >= 16
        && _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(q)), _mm_set1_epi8('\n')))
               == 0xFFFF) {
        line += 16;
        q += 16;
    }
#endif
    while (q < end && *q == '\n') {
        ++line;
        ++q;
    }
    return q;
}

// The first byte from q on that is no plain value byte in the quotes given,
// or end.
template <char quote>
inline const char *skip_plain_value(const char *q, const char *end)
{
#ifdef __SSE2__
    while (end - q >= 16) {
        if (const unsigned stops = value_stops<quote>(q))
            return q + __builtin_ctz(stops);
        q += 16;
    }
#endif
    const uchar *const classes = scanned_bytes.value_classes(quote);
    while (q < end && classes[uchar(*q)] == value_plain)
        ++q;
    return q;
}

// The end of the name that begins at q, or null when none begins there.
inline const char *name_end(const char *q, const char *end)
{
    if (q == end || !scanned_bytes.name_start[uchar(*q)])
        return nullptr;
    ++q;
    while (q < end && scanned_bytes.name[uchar(*q)])
        ++q;
    return q;
}

// The predefined entities, and the character references of a tab, a line
// feed and a carriage return in the form the writer gives them, with the
// bytes they stand for.
struct entity {
    const char *text;  // after the "&"
    int size;
    char byte;
};
const entity entities[] = {{"amp;", 4, '&'},   {"lt;", 3, '<'},   {"gt;", 3, '>'},  {"quot;", 5, '"'},
                           {"apos;", 5, '\''}, {"#10;", 4, '\n'}, {"#9;", 3, '\t'}, {"#13;", 4, '\r'}};

// The entity at p (after its "&"), or none.
const entity *entity_at(const char *p, const char *end)
{
    for (const entity &e : entities) {
        if (end - p >= e.size && std::memcmp(p, e.text, size_t(e.size)) == 0)
            return &e;
    }
    return nullptr;
}

}  // namespace

bool canonical_line_scanner::span::operator==(const span &other) const
{
    return size == other.size && std::memcmp(begin, other.begin, size_t(size)) == 0;
}

std::size_t canonical_line_scanner::name_hash::operator()(const span &s) const
{
    return qHashBits(s.begin, size_t(s.size));
}

bool canonical_line_scanner::name_equal::operator()(const span &a, const span &b) const
{
    ++*compared;
    return a == b;
}

canonical_line_scanner::canonical_line_scanner(const QByteArray &text)
    : names_seen(0, name_hash(), name_equal{&names_compared}), p(text.constData()), end(text.constData() + text.size())
{
    static const char declaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    const int size = int(sizeof declaration) - 1;
    if (end - p >= size && std::memcmp(p, declaration, size_t(size)) == 0)
        p += size;
}

bool canonical_line_scanner::whole_text_canonical(const QByteArray &text)
{
    canonical_line_scanner scanner(text);
    token t;
    do
        t = scanner.next();
    while (t == start_tag || t == end_tag);
    return t == finished;
}

canonical_line_scanner::token canonical_line_scanner::refuse()
{
    broken = true;
    return not_canonical;
}

canonical_line_scanner::token canonical_line_scanner::next()
{
    if (broken)
        return not_canonical;
    // Between the tags only the indentation and the line feeds. (The
    // position is kept in a local: bytes read through a char pointer could
    // be the member itself, so it would be stored and loaded at every step.)
    const char *q = p;
    for (;;) {
        if (q == end) {
            p = q;
            return root_closed ? finished : refuse();
        }
        if (*q == ' ') {
            ++q;
        } else if (*q == '\n') {
            ++line;
            ++q;
        } else if (*q == '<') {
            if (end - q < 4 || std::memcmp(q + 1, "!--", 3) != 0)
                break;
            const char *after = skip_comment(q + 4);
            if (!after) {
                p = q;
                return refuse();
            }
            q = after;
        } else if (blank_between_tags(*q)) {
            ++q;
        } else {
            p = q;
            return refuse();
        }
    }
    p = q + 1;
    if (p == end || root_closed)
        return refuse();
    if (*p == '/')
        return read_end_tag();
    if (*p == '!')
        return read_doctype();
    return read_start_tag();
}

const char *canonical_line_scanner::skip_comment(const char *q)
{
    // The parser sees the lines joined without their line feeds, so a "--"
    // may stand on two lines; the first "--" ends the comment, and ">" must
    // follow it.
    bool hyphen_before = false;
    for (;;) {
        const char *stop = skip_comment_text(q, end);
        if (stop != q)
            hyphen_before = false;
        q = stop;
        if (q == end)
            return nullptr;
        const char c = *q++;
        if (c == '\n') {
            ++line;
            q = skip_line_feeds(q, end, line);
        } else if (c == '-') {
            if (hyphen_before)
                break;
            hyphen_before = true;
        } else if (c == '\t') {
            hyphen_before = false;
        } else {
            return nullptr;  // a carriage return or another control character
        }
    }
    while (q < end && *q == '\n') {
        ++line;
        ++q;
    }
    if (q == end || *q != '>')
        return nullptr;
    return q + 1;
}

bool canonical_line_scanner::read_name(span &into)
{
    const char *q = name_end(p, end);
    if (!q)
        return false;
    into.begin = p;
    into.size = int(q - p);
    p = q;
    return true;
}

canonical_line_scanner::token canonical_line_scanner::read_doctype()
{
    static const char keyword[] = "!DOCTYPE ";
    const int size = int(sizeof keyword) - 1;
    if (root_started || doctype.begin || end - p < size || std::memcmp(p, keyword, size_t(size)) != 0)
        return refuse();
    p += size;
    if (!read_name(doctype) || p == end || *p != '>')
        return refuse();
    ++p;
    return next();
}

canonical_line_scanner::token canonical_line_scanner::read_end_tag()
{
    ++p;
    if (!read_name(name) || p == end || *p != '>' || open.empty() || !(open.back() == name))
        return refuse();
    ++p;
    open.pop_back();
    root_closed = open.empty();
    attributes.clear();
    empty_element = false;
    return end_tag;
}

template <char quote>
const char *canonical_line_scanner::read_value(const char *q, attribute &a)
{
    const char *const begin = q;
    const uchar *const classes = scanned_bytes.value_classes(quote);
    a.as_is = true;
    for (;;) {
        q = skip_plain_value<quote>(q, end);
        if (q == end)
            return nullptr;
        switch (classes[uchar(*q)]) {
        case value_quote:
            a.value.begin = begin;
            a.value.size = int(q - begin);
            return q + 1;
        case value_entity: {
            const entity *e = entity_at(q + 1, end);
            if (!e)
                return nullptr;
            q += 1 + e->size;
            a.as_is = false;
            break;
        }
        case value_line_feed:
            ++line;
            a.as_is = false;
            ++q;
            break;
        default:
            return nullptr;
        }
    }
}

// Out of the writer's way: its values are in double quotes.
Q_NEVER_INLINE const char *canonical_line_scanner::read_single_quoted_value(const char *q, attribute &a)
{
    return read_value<'\''>(q, a);
}

canonical_line_scanner::token canonical_line_scanner::read_start_tag()
{
    // The position in a local, as in next(); a refused text keeps none.
    const char *q = name_end(p, end);
    if (!q)
        return refuse();
    name.begin = p;
    name.size = int(q - p);
    if (!root_started) {
        if (doctype.begin && !(doctype == name))
            return refuse();
        root_started = true;
    } else if (open.empty()) {
        return refuse();
    } else if (open.size() == 1) {
        ++root_children;
    }
    attributes.clear();
    for (;;) {
        if (q == end)
            return refuse();
        if (*q == '>') {
            p = q + 1;
            empty_element = false;
            open.push_back(name);
            return start_tag;
        }
        if (*q == '/') {
            ++q;
            if (q == end || *q != '>')
                return refuse();
            p = q + 1;
            empty_element = true;
            root_closed = open.empty();
            return start_tag;
        }
        // Past the blanks, telling a byte below them from a name's first
        // with one comparison.
        do {
            if (!blank_in_tag(*q))
                return refuse();
            ++q;
        } while (q < end && uchar(*q) <= ' ');
        if (q < end && (*q == '>' || *q == '/'))
            continue;
        attribute a;
        const char *name_stop = name_end(q, end);
        if (!name_stop || end - name_stop < 2 || name_stop[0] != '=')
            return refuse();
        a.name.begin = q;
        a.name.size = int(name_stop - q);
        if (name_stop[1] == '"')
            q = read_value<'"'>(name_stop + 2, a);
        else if (name_stop[1] == '\'')
            q = read_single_quoted_value(name_stop + 2, a);
        else
            return refuse();
        if (!q)
            return refuse();
        if (!name_new(a) && name_given_before(a))
            return refuse();
        attributes.push_back(a);
    }
}

inline bool canonical_line_scanner::name_new(const attribute &a)
{
    if (attributes.size() >= names_compared_one_by_one)
        return false;
    // The size, the first and the last byte: no two names of one element
    // of the stored files share a mark.
    const auto *b = reinterpret_cast<const uchar *>(a.name.begin);
    const quint64 mark = quint64(1) << ((uint(a.name.size) + b[0] + b[a.name.size - 1] * 36u) & 63u);
    const quint64 marked = attributes.empty() ? 0 : names_marked;
    names_marked = marked | mark;
    return !(marked & mark);
}

bool canonical_line_scanner::name_given_before(const attribute &a)
{
    if (attributes.size() < names_compared_one_by_one) {
        for (const attribute &before : attributes) {
            if (before.name.size == a.name.size && before.name.begin[0] == a.name.begin[0]) {
                ++names_compared;
                if (before.name == a.name)
                    return true;
            }
        }
        return false;
    }
    if (attributes.size() == names_compared_one_by_one) {
        // A fresh set: clearing one grown on a long tag would visit all its
        // buckets again for every tag that follows.
        names_seen = decltype(names_seen)(0, name_hash(), name_equal{&names_compared});
        for (const attribute &before : attributes)
            names_seen.insert(before.name);
    }
    return !names_seen.insert(a.name).second;
}

QByteArray canonical_line_scanner::value_bytes(const attribute &a)
{
    if (a.as_is)
        return QByteArray(a.value.begin, a.value.size);
    QByteArray bytes;
    bytes.reserve(a.value.size);
    const char *q = a.value.begin;
    const char *stop = q + a.value.size;
    while (q < stop) {
        if (*q == '&') {
            const entity *e = entity_at(q + 1, stop);
            bytes += e->byte;
            q += 1 + e->size;
        } else {
            bytes += *q;
            ++q;
        }
    }
    return bytes;
}
