#include "design/stored/xml_feed_filter.h"

#include "design/stored/read_attribute_names.h"
#include "design/stored/text_search.h"

#include <algorithm>
#include <cstring>

namespace {

bool feed_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The first of c in the bytes from p to end, or end.
const char *feed_find(const char *p, const char *end, char c)
{
    const void *found = std::memchr(p, c, size_t(end - p));
    return found ? static_cast<const char *>(found) : end;
}

// The first of c in the bytes from p to end that the byte after it does
// not show to be plain (next there, or the end of the bytes), or end: the
// place where a state that leaves on c followed by next may leave.
const char *feed_find_pair(const char *p, const char *end, char c, char next)
{
    const char *const pair = find_byte_pair(p, end, c, next);
    if (pair == end && end > p && end[-1] == c)
        return end - 1;
    return pair;
}

const char cdata_word[] = "CDATA[";

// The longest reference counted as one character of a value with a bound:
// far longer than any written ("&#x10FFFF;").
constexpr int reference_counted_max = 32;

// A byte of a reference's name or number after its "&": a reference the
// parser takes ends at the first byte that is none, its ";".
bool reference_name_byte(char c)
{
    const uchar u = uchar(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '#' || u == '_'
           || u == ':' || u == '.' || u == '-' || u >= 0x80;
}

}  // namespace

void xml_feed_filter::feed(const char *begin, const char *end, std::string &out)
{
    const char *p = begin;
    while (p < end && !nested_too_deep) {
        switch (state) {
        case content:
            p = content_run(p, end, out);
            break;
        case comment:
        case cdata:
        case instruction_body:
        case instruction_kept:
            p = run(p, end, out);
            break;
        case value_double:
        case value_single:
            p = value_dropped      ? dropped_value_run(p, end, out)
                : value_bound >= 0 ? counted_value_run(p, end, out)
                                   : run(p, end, out);
            break;
        case start_tag:
            p = start_tag_run(p, end, out);
            break;
        default:
            markup_byte(*p++, out);
            break;
        }
    }
}

const char *xml_feed_filter::pass_blank_lines(const char *p, const char *end, int &lines)
{
    const char *q = p;
    if (state == content && depth > 0 && !keep_all) {
        // Whole lines only: a line begun is read as a line (a NUL byte may
        // cut it). The line feeds are no characters of the text; a blank is.
        const char *blank_end = q;
        const char *last_blank = nullptr;
        int passed = 0;
        for (; q < end; ++q) {
            const char c = *q;
            if (c == '\n') {
                blank_end = q + 1;
                ++passed;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                last_blank = q;
            } else {
                break;
            }
        }
        lines += passed;
        q = blank_end;
        if (last_blank && last_blank < blank_end)
            brackets = text_plain;
    } else {
        while (q < end && *q == '\n')
            ++q;
        lines += int(q - p);
    }
    return q;
}

const char *xml_feed_filter::run(const char *p, const char *end, std::string &out)
{
    // Each of these states leaves at one byte only; the bytes before it are
    // the body.
    char leave = '-';
    bool keep = true;
    switch (state) {
    case comment:
        keep = keep_all;
        break;
    case cdata:
        leave = ']';
        keep = keep_all || !cdata_dropped;
        break;
    case instruction_body:
        leave = '?';
        keep = keep_all;
        break;
    case instruction_kept:
        leave = '?';
        break;
    case value_double:
        leave = '"';
        break;
    default:
        leave = '\'';
        break;
    }
    // A comment leaves at "--", a CDATA section at "]]" and an instruction
    // at "?>": a lone "-", "]" or "?" goes back to the body at once.
    const char *stop = state == comment ? feed_find_pair(p, end, '-', '-')
                       : state == cdata ? feed_find_pair(p, end, ']', ']')
                       : leave == '?'   ? feed_find_pair(p, end, '?', '>')
                                        : feed_find(p, end, leave);
    if (keep)
        out.append(p, size_t(stop - p));
    if (stop < end)
        markup_byte(*stop++, out);
    return stop;
}

const char *xml_feed_filter::start_tag_run(const char *p, const char *end, std::string &out)
{
    // Names, blanks and "=" are kept as they come; a quote, ">" and "/"
    // change the state.
    // A run of blanks is one blank to the parser: the first is kept.
    const char *stop = p;
    while (stop < end && *stop != '"' && *stop != '\'' && *stop != '>' && *stop != '/') {
        const char c = *stop++;
        tag_name_byte(c);
        if (!feed_blank(c)) {
            out += c;
            tag_blank = 0;
            continue;
        }
        if (!tag_blank)
            out += c;
        tag_blank = 1;
        while (stop < end && feed_blank(*stop))
            ++stop;
    }
    if (stop > p)
        slash = 0;
    if (stop < end)
        markup_byte(*stop++, out);
    return stop;
}

void xml_feed_filter::tag_name_byte(char c)
{
    if (feed_blank(c) || c == '=') {
        // The element's name ends at the first blank after it.
        if (element == element_name_open)
            element = name_length == 0 || name_long ? read_element_none : read_element_of(name_bytes, name_length);
        name_ended = 1;
        return;
    }
    if (name_ended) {
        name_length = 0;
        name_long = 0;
        name_ended = 0;
    }
    if (name_length < name_kept_max)
        name_bytes[name_length++] = c;
    else
        name_long = 1;
}

void xml_feed_filter::value_opened()
{
    value_dropped = 0;
    value_bound = read_value_unbounded;
    if (keep_all)
        return;
    // A quote right after the element's name is the parser's to refuse.
    int bound = read_value_unbounded;
    if (element == element_name_open || name_long || !attribute_read(element, name_bytes, name_length, bound)) {
        value_dropped = 1;
        return;
    }
    value_bound = bound;
    value_characters = 0;
}

void xml_feed_filter::value_line_feed(std::string &out)
{
    out += '\n';
    if (value_bound >= 0 && ++value_characters > value_bound) {
        value_dropped = 1;
        value_bound = read_value_unbounded;
    }
}

const char *xml_feed_filter::counted_value_run(const char *p, const char *end, std::string &out)
{
    // Every byte that starts a character is one code unit of it, and a
    // character of four bytes two; a reference is one character whatever
    // its digits. The count is never above the parser's, so that only a
    // value the reader refuses passes the bound.
    const char quote = state == value_double ? '"' : '\'';
    const char *q = p;
    qint64 count = value_characters;
    while (q < end && count <= value_bound) {
        const uchar c = uchar(*q);
        if (c == uchar(quote))
            break;
        ++q;
        if (c == '&') {
            // The bytes of a reference past reference_counted_max (a
            // character's number padded with zeros) count as characters, so
            // that no reference is handed whole past the bound.
            const char *const reference = q - 1;
            const qint64 room = qint64(value_bound) - count + reference_counted_max;
            const char *const most = end - q > room ? q + room : end;
            while (q < most && reference_name_byte(*q))
                ++q;
            if (q < most && *q == ';')
                ++q;
            count += 1 + std::max<qint64>(0, qint64(q - reference) - reference_counted_max);
            continue;
        }
        count += (c & 0xC0) != 0x80;
        count += c >= 0xF0;
    }
    value_characters = count;
    if (count > value_bound) {
        // The value up to the character that passed the bound, whole: the
        // rest is not the parser's.
        while (q < end && (uchar(*q) & 0xC0) == 0x80)
            ++q;
        out.append(p, size_t(q - p));
        value_dropped = 1;
        value_bound = read_value_unbounded;
        return q;
    }
    out.append(p, size_t(q - p));
    if (q < end)
        markup_byte(*q++, out);
    return q;
}

const char *xml_feed_filter::dropped_value_run(const char *p, const char *end, std::string &out)
{
    // Nothing of the value is used; the parser sees its quotes, and what it
    // may refuse in it: from a "<" or a reference it may not take on, the
    // rest of the value as it stands.
    const char quote = state == value_double ? '"' : '\'';
    for (; p < end; ++p) {
        const char c = *p;
        if (c == quote) {
            markup_byte(c, out);
            return p + 1;
        }
        if (c == '&') {
            const int plain = plain_reference_size(p, end);
            if (plain > 0) {
                p += plain - 1;
                continue;
            }
        }
        if (c == '<' || c == '&') {
            value_dropped = 0;
            return p;
        }
    }
    return p;
}

const char *xml_feed_filter::content_run(const char *p, const char *end, std::string &out)
{
    if (depth == 0 || keep_all) {
        // Outside the root only blanks may stand between the items, and none
        // is needed; the parser refuses anything else, so it is kept.
        const bool drop_blanks = markup_seen && !keep_all;
        for (; p < end; ++p) {
            const char c = *p;
            if (c == '<') {
                out += c;
                markup_seen = 1;
                state = markup_start;
                return p + 1;
            }
            if (!drop_blanks || !feed_blank(c))
                out += c;
        }
        return p;
    }
    // Character data in an element: the parser checks its references and
    // refuses "]]>", but not where the first "]" stands right after markup
    // other than the element's start tag or a CDATA section, or right after
    // a reference (there it takes "]]]>"). The rest reaches the reader as
    // characters it ignores.
    for (; p < end; ++p) {
        // Plain characters between the marks leave no bracket standing.
        const char *const mark = find_content_mark(p, end);
        if (mark > p) {
            brackets = text_plain;
            p = mark;
            if (p == end)
                break;
        }
        const char c = *p;
        if (c == '&') {
            // A reference the parser takes is a character the reader
            // ignores; any other is the parser's to check.
            const int plain = plain_reference_size(p, end);
            if (plain > 0) {
                brackets = text_after_markup;
                p += plain - 1;
                continue;
            }
        }
        if (c == '<' || c == '&') {
            out += c;
            state = c == '<' ? markup_start : reference;
            return p + 1;
        }
        if (c == ']') {
            static const quint8 after_bracket[] = {text_bracket, text_brackets, text_brackets, text_plain};
            brackets = after_bracket[brackets];
        } else if (c == '>' && brackets == text_brackets) {
            // Refused by the parser at this ">", whatever stands before.
            out += "]]]>";
            keep_all = 1;
            ++p;
            break;
        } else {
            brackets = text_plain;
        }
    }
    return p;
}

void xml_feed_filter::declaration_byte(char c)
{
    // A quoted name may hold ">"; an internal subset is kept whole.
    if (state == declaration_double) {
        if (c == '"')
            state = declaration;
    } else if (state == declaration_single) {
        if (c == '\'')
            state = declaration;
    } else if (c == '"') {
        state = declaration_double;
    } else if (c == '\'') {
        state = declaration_single;
    } else if (c == '>') {
        state = content;
    } else if (c == '[') {
        keep_all = 1;
    }
}

void xml_feed_filter::markup_byte(char c, std::string &out)
{
    switch (state) {
    case content:
        return;
    case reference:
        reference_byte(c, out);
        return;
    case markup_start:
    case bang:
    case bang_dash:
        opening_byte(c, out);
        return;
    case comment:
    case comment_dash:
    case comment_dashes:
        comment_byte(c, out);
        return;
    case cdata_open:
    case cdata:
    case cdata_bracket:
    case cdata_brackets:
        cdata_byte(c, out);
        return;
    case instruction_name:
    case instruction_body:
    case instruction_mark:
    case instruction_kept:
    case instruction_kept_mark:
        instruction_byte(c, out);
        return;
    case declaration:
    case declaration_double:
    case declaration_single:
        out += c;
        declaration_byte(c);
        return;
    case start_tag:
    case end_tag:
    case value_double:
    case value_single:
        tag_byte(c, out);
        return;
    }
}

void xml_feed_filter::end_markup()
{
    state = content;
    brackets = text_after_markup;
}

void xml_feed_filter::reference_byte(char c, std::string &out)
{
    out += c;
    if (c == ';')
        end_markup();
    else if (c == '<')
        state = markup_start;
}

void xml_feed_filter::opening_byte(char c, std::string &out)
{
    out += c;
    if (state == markup_start) {
        if (c == '!') {
            state = bang;
        } else if (c == '?') {
            state = instruction_name;
            name_size = 0;
            name_xml = 1;
        } else if (c == '/') {
            state = end_tag;
        } else {
            state = start_tag;
            slash = 0;
            tag_blank = feed_blank(c);
            element = element_name_open;
            name_length = 0;
            name_long = 0;
            name_ended = 0;
            tag_name_byte(c);
            start_tag_byte(c);
        }
    } else if (state == bang && c == '[') {
        state = cdata_open;
        cdata_matched = 0;
        cdata_dropped = depth > 0;
    } else if (c == '-') {
        state = state == bang ? bang_dash : comment;
    } else {
        state = declaration;
        declaration_byte(c);
    }
}

void xml_feed_filter::comment_byte(char c, std::string &out)
{
    if (state != comment_dashes) {
        if (keep_all)
            out += c;
        if (state == comment)
            state = comment_dash;  // the first "-" of a possible end, held back
        else
            state = c == '-' ? comment_dashes : comment;  // else the "-" held back and c are the body's
        return;
    }
    if (keep_all) {
        out += c;
    } else {
        out += "--";
        out += c;
        // A "--" not followed by ">": the parser stops at c.
        if (c != '>')
            keep_all = 1;
    }
    if (c == '>')
        end_markup();
    else if (c != '-')
        state = comment;
}

void xml_feed_filter::cdata_byte(char c, std::string &out)
{
    if (state == cdata_open) {
        out += c;
        if (c == cdata_word[cdata_matched]) {
            if (++cdata_matched == sizeof cdata_word - 1)
                state = cdata;
        } else {
            // No CDATA section: the parser stops here.
            keep_all = 1;
            state = c == ']' ? cdata_bracket : cdata;
        }
        return;
    }
    const bool keep = keep_all || !cdata_dropped;
    if (keep)
        out += c;
    if (state == cdata) {
        state = cdata_bracket;
    } else if (c == '>' && state == cdata_brackets) {
        if (!keep)
            out += "]]>";
        state = content;
        brackets = text_plain;
    } else {
        state = c == ']' ? cdata_brackets : cdata;
    }
}

void xml_feed_filter::instruction_byte(char c, std::string &out)
{
    switch (state) {
    case instruction_name:
        instruction_name_byte(c, out);
        return;
    case instruction_body:
    case instruction_kept:
        // A "?" that may end it; the body is kept for the declaration only.
        if (keep_all || state == instruction_kept)
            out += c;
        state = state == instruction_body ? instruction_mark : instruction_kept_mark;
        return;
    default: {
        const bool kept = state == instruction_kept_mark;
        if (keep_all || kept)
            out += c;
        if (c == '>') {
            if (!keep_all && !kept)
                out += "?>";
            end_markup();
        } else if (c != '?') {
            state = kept ? instruction_kept : instruction_body;
        }
        return;
    }
    }
}

void xml_feed_filter::instruction_name_byte(char c, std::string &out)
{
    out += c;
    if (feed_blank(c) && name_size > 0) {
        // The declaration is read by the parser; any other body is not.
        state = name_xml && name_size == 3 ? instruction_kept : instruction_body;
    } else if (c == '?') {
        state = instruction_kept_mark;
    } else if (name_size < 4) {
        name_xml = name_xml && name_size < 3 && char(c | 0x20) == "xml"[name_size];
        ++name_size;
    }
}

void xml_feed_filter::tag_byte(char c, std::string &out)
{
    tag_blank = 0;
    if (state == start_tag) {
        // The parser hands an element's start at its "/" or ">".
        if ((c == '>' || c == '/') && depth >= xml_feed_depth_max) {
            nested_too_deep = 1;
            return;
        }
        out += c;
        start_tag_byte(c);
        return;
    }
    out += c;
    if (state != end_tag) {
        // The quote that ends a value.
        state = start_tag;
        slash = 0;
        value_dropped = 0;
        value_bound = read_value_unbounded;
        name_ended = 1;
    } else if (c == '>') {
        if (depth > 0 && --depth == 0)
            root_ended = 1;
        end_markup();
    }
}

void xml_feed_filter::start_tag_byte(char c)
{
    if (c == '"') {
        state = value_double;
        value_opened();
    } else if (c == '\'') {
        state = value_single;
        value_opened();
    } else if (c == '>') {
        // An element's content starts afresh; after an empty one, as after
        // an end tag.
        if (!slash)
            ++depth;
        else if (depth == 0)
            root_ended = 1;
        state = content;
        brackets = slash ? text_after_markup : text_plain;
    }
    slash = c == '/';
}
