#pragma once
// The tags of a stored XML text in the form the writer gives it, found
// without the XML parser: the declaration line, a DOCTYPE naming the root,
// then one element per line, `<name a="v" ...>`, `<name ... />` or
// `</name>`, indented with blanks, values in double quotes holding the five
// predefined entities, the references "&#9;", "&#10;" and "&#13;" the writer
// puts for a tab, a line feed and a carriage return, and, in files of older
// writers, line feeds as they are. Those line feeds are the value's own, as
// the parser is given them. Comments may stand between the tags, before the
// root and after it, and are skipped as the reader ignores them (one that
// holds a control character other than a tab or a line feed, or whose "--"
// is not followed by ">", is not canonical). The same text as another
// program or a hand leaves it, re-indented with tabs, with line ends of a
// carriage return and a line feed, with tabs between the attributes or with
// values in single quotes (holding the same bytes, a double quote among
// them), is read the same way: the parser takes each of these as it takes
// the writer's. Anything else (CDATA, a processing instruction, any other
// character reference, a tab or carriage return as it is in a value or a
// carriage return in a tag, blanks about "=", text between the elements, a
// tag that does not close as it opened) is "not canonical": the text is then
// left to the XML parser, whose messages are the reader's.

#include <QByteArray>
#include <cstdint>
#include <unordered_set>
#include <vector>

class canonical_line_scanner {
public:
    enum token { start_tag, end_tag, finished, not_canonical };

    // Bytes of the text.
    struct span {
        const char *begin = nullptr;
        int size = 0;
        bool operator==(const span &other) const;
    };
    struct attribute {
        span name;
        span value;         // between the quotes, as stored
        bool as_is = true;  // no entity and no line feed: the bytes are the value
    };

    explicit canonical_line_scanner(const QByteArray &text);
    canonical_line_scanner(const canonical_line_scanner &) = delete;
    canonical_line_scanner &operator=(const canonical_line_scanner &) = delete;

    // The next tag: its name, its attributes and the line of its closing
    // ">"; finished after the root's end tag when only blanks and line
    // feeds follow. Once not canonical, always not canonical.
    token next();
    // True when every tag of the text is in the writer's form.
    static bool whole_text_canonical(const QByteArray &text);
    // The UTF-8 bytes of a value as the parser gives it: entities and
    // references replaced, line feeds as they are kept.
    static QByteArray value_bytes(const attribute &a);

    span name;
    std::vector<attribute> attributes;
    bool empty_element = false;  // a start tag closed by "/>"
    int line = 1;                // counted from 1, as the reader counts the lines it feeds
    // Attribute names compared byte by byte in the search for a name given
    // twice in one tag, over the whole text so far.
    std::int64_t names_compared = 0;
    // Start tags met right in the root so far.
    std::int64_t root_children = 0;

private:
    token refuse();
    token read_start_tag();
    token read_end_tag();
    token read_doctype();
    bool read_name(span &into);
    // The byte after the comment whose text starts at q (after its "<!--"),
    // or null when it does not end as the parser would end it.
    const char *skip_comment(const char *q);
    // The byte after the closing quote of the value from q on, or null.
    template <char quote>
    const char *read_value(const char *q, attribute &a);
    const char *read_single_quoted_value(const char *q, attribute &a);

    // A name given twice in the tag being read, found by comparing it with
    // each name before it while they are few (as on every stored line) and
    // through a hash of the names once there are many. While they are few,
    // a name is compared only when a name before it has its mark, one of
    // 64 bits, which tells apart the names of each stored element.
    bool name_given_before(const attribute &a);
    // True when the tag's names so far are few and none has the mark of a:
    // a is given for the first time.
    bool name_new(const attribute &a);
    quint64 names_marked = 0;  // the marks of the tag's names so far
    struct name_hash {
        std::size_t operator()(const span &s) const;
    };
    struct name_equal {
        std::int64_t *compared;
        bool operator()(const span &a, const span &b) const;
    };
    static constexpr std::size_t names_compared_one_by_one = 16;
    std::unordered_set<span, name_hash, name_equal> names_seen;

    const char *p;
    const char *end;
    std::vector<span> open;
    span doctype;
    bool root_started = false;
    bool root_closed = false;
    bool broken = false;
};
