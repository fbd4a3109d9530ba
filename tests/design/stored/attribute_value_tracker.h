#pragma once
// The reference of the filter's tests for where the lines of a stored text
// end for the XML parser, as the reader fed them before the filter. The reader feeds
// the text line by line without its line feeds, so the lines are joined; a
// line feed that stands inside a quoted attribute value belongs to the value
// (a note's HTML as older writers stored it) and is given to the parser with
// the value. The tracker follows the joined text as the parser reads it:
// character data, start and end tags, quoted values, comments, CDATA
// sections, processing instructions and declarations.

#include <QtGlobal>

class attribute_value_tracker {
public:
    // Follows the bytes of one line, without its line feed, as they are
    // given to the parser.
    void feed(const char *begin, const char *end);
    // True when the bytes followed so far end inside a quoted attribute
    // value.
    bool in_value() const { return state == value_double || state == value_single; }

private:
    enum state_kind : quint8 {
        content,
        markup_start,  // after "<"
        bang,          // after "<!"
        bang_dash,     // after "<!-"
        comment,
        comment_dash,
        comment_dashes,
        cdata,
        cdata_bracket,
        cdata_brackets,
        instruction,
        instruction_mark,
        declaration,
        declaration_double,
        declaration_single,
        start_tag,
        end_tag,
        value_double,
        value_single,
    };
    // The state after one more byte.
    state_kind next(state_kind from, char c) const;

    state_kind state = content;
};
