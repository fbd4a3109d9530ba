/*
 * Walks XML text in one forward pass and accepts only a narrow form of it: tags with nothing but
 * spaces and line feeds between them, double-quoted attributes and five entities. Each call of
 * next() hands out one tag, leaving its name and attributes in the scanner until a later tag
 * replaces them. Names and values are spans into the caller's bytes, so that text must outlive the
 * scanner and stay unchanged. The stack of open names pairs the tags, and the first refusal is
 * final.
 */
#include "design/canonical_line_scanner.h"

#include <cstring>

namespace {

bool name_start(uchar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool name_char(uchar c)
{
    return name_start(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// The predefined entities and the bytes they stand for.
struct entity {
    const char *text;  // after the "&"
    // Counts the semicolon but not the "&", so a reader steps over 1 + size bytes: 5 for "&amp;".
    int size;
    char byte;
};
const entity entities[] = {{"amp;", 4, '&'}, {"lt;", 3, '<'}, {"gt;", 3, '>'}, {"quot;", 5, '"'}, {"apos;", 5, '\''}};

// The entity at p (after its "&"), or none.
const entity *entity_at(const char *p, const char *end)
{
    for (const entity &e : entities) {
        // The length is compared first, so memcmp does not read past end when the text stops
        // inside an entity.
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

canonical_line_scanner::canonical_line_scanner(const QByteArray &text)
    : p(text.constData()), end(text.constData() + text.size())
{
    static const char declaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    const int size = int(sizeof declaration) - 1;
    if (end - p >= size && std::memcmp(p, declaration, size_t(size)) == 0)
        p += size;
}

// Reads tags until next() gives something else; only finished, reached after the root has closed,
// counts as success.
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
    // Makes the refusal stick: p may be left in the middle of a tag, and next() must not resume
    // from there.
    broken = true;
    return not_canonical;
}

canonical_line_scanner::token canonical_line_scanner::next()
{
    if (broken)
        return not_canonical;
    // Between the tags only the indentation and the line feeds.
    for (;;) {
        // Text that ends before a root has closed is refused, and so is empty text.
        if (p == end)
            return root_closed ? finished : refuse();
        if (*p == ' ') {
            ++p;
        } else if (*p == '\n') {
            ++line;
            ++p;
        } else if (*p == '<') {
            break;
        } else {
            return refuse();
        }
    }
    ++p;
    // Once the root has closed only spaces and line feeds may follow, so another "<" is refused.
    if (p == end || root_closed)
        return refuse();
    if (*p == '/')
        return read_end_tag();
    if (*p == '!')
        return read_doctype();
    return read_start_tag();
}

bool canonical_line_scanner::read_name(span &into)
{
    if (p == end || !name_start(uchar(*p)))
        return false;
    into.begin = p;
    ++p;
    while (p < end && name_char(uchar(*p)))
        ++p;
    into.size = int(p - into.begin);
    return true;
}

canonical_line_scanner::token canonical_line_scanner::read_doctype()
{
    static const char keyword[] = "!DOCTYPE ";
    const int size = int(sizeof keyword) - 1;
    // Accepted once at most, and only before the root's start tag.
    if (root_started || doctype.begin || end - p < size || std::memcmp(p, keyword, size_t(size)) != 0)
        return refuse();
    p += size;
    if (!read_name(doctype) || p == end || *p != '>')
        return refuse();
    ++p;
    // The doctype is no token of its own: the caller gets what follows it.
    return next();
}

canonical_line_scanner::token canonical_line_scanner::read_end_tag()
{
    ++p;
    // The stack is tested for emptiness before back(), and the name must equal the innermost open
    // one.
    if (!read_name(name) || p == end || *p != '>' || open.empty() || !(open.back() == name))
        return refuse();
    ++p;
    open.pop_back();
    root_closed = open.empty();
    attributes.clear();
    empty_element = false;
    return end_tag;
}

bool canonical_line_scanner::read_value(attribute &a)
{
    a.value.begin = p;
    a.as_is = true;
    while (p < end) {
        const uchar c = uchar(*p);
        if (c == '"') {
            a.value.size = int(p - a.value.begin);
            ++p;
            return true;
        }
        if (c == '&') {
            const entity *e = entity_at(p + 1, end);
            if (!e)
                return false;
            // Steps over the whole entity. The raw bytes now differ from the value, so as_is is
            // cleared and value_bytes() has to decode.
            p += 1 + e->size;
            a.as_is = false;
            continue;
        }
        if (c == '\n') {
            ++line;
            a.as_is = false;
        } else if (c < 0x20 || c == '<' || c == '>') {
            return false;
        }
        ++p;
    }
    return false;
}

canonical_line_scanner::token canonical_line_scanner::read_start_tag()
{
    if (!read_name(name))
        return refuse();
    if (!root_started) {
        // A doctype, when given, must name the root element.
        if (doctype.begin && !(doctype == name))
            return refuse();
        root_started = true;
    } else if (open.empty()) {
        return refuse();
    }
    attributes.clear();
    for (;;) {
        if (p == end)
            return refuse();
        if (*p == '>') {
            ++p;
            empty_element = false;
            open.push_back(name);
            return start_tag;
        }
        if (*p == '/') {
            ++p;
            if (p == end || *p != '>')
                return refuse();
            ++p;
            empty_element = true;
            // An empty element is not pushed and gets no end_tag; with nothing open, it was the
            // root itself.
            root_closed = open.empty();
            return start_tag;
        }
        if (*p != ' ')
            return refuse();
        while (p < end && *p == ' ')
            ++p;
        // Spaces before the closing are allowed, as in <a b="1" >; the loop's top handles it.
        if (p < end && (*p == '>' || *p == '/'))
            continue;
        attribute a;
        if (!read_name(a.name) || end - p < 2 || p[0] != '=' || p[1] != '"')
            return refuse();
        p += 2;
        if (!read_value(a))
            return refuse();
        // A repeated attribute name refuses the tag.
        for (const attribute &before : attributes) {
            if (before.name == a.name)
                return refuse();
        }
        attributes.push_back(a);
    }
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
            // Needs no null test for a value from read_value(), which accepted each "&" only with
            // a known entity.
            const entity *e = entity_at(q + 1, stop);
            bytes += e->byte;
            q += 1 + e->size;
        } else {
            // Line feeds inside a value are dropped: "a", line feed, "b" gives "ab".
            if (*q != '\n')
                bytes += *q;
            ++q;
        }
    }
    return bytes;
}
