#pragma once
// What of a stored text the XML parser is given. The reader's handlers use
// the elements, their attributes and the parser's errors, and nothing else:
// the body of a comment, of a processing instruction and of a CDATA section
// in an element, character data in an element and blanks between the
// top-level items reach the parser only as far as it needs them to see the
// same markup and to stop at the same errors, so that a text of megabytes
// of them costs the parser next to nothing.
//
// The filter follows the text as the parser reads it, line by line without
// the line feeds (the lines are joined; a line feed inside a quoted
// attribute value belongs to the value and is given with it):
// - a comment keeps its "<!--" and "-->" around an empty body, and a "--"
//   inside it is kept with the byte after it, which the parser refuses;
// - a processing instruction keeps its target and the blank after it
//   ("xml" in any case, the declaration or the parser's refusal of one
//   elsewhere, is kept whole);
// - in an element, character data is dropped but for references the
//   parser may refuse (a predefined entity and a character reference to a
//   character a text may hold are dropped), and a "]]>" where it refuses one (given as "]]]>", which
//   it refuses wherever it stands); a CDATA section keeps "<![CDATA[" and
//   "]]>";
// - outside the root, blanks after the first markup are dropped (none is
//   needed there, and anything else is kept for the parser to refuse);
// - tags, attribute values and declarations are kept as they are, but for
//   a run of blanks in a start tag outside its values, which is one blank
//   to the parser and is kept as its first, and the value of an attribute
//   that the reader of its element does not ask for (attribute_read): of it
//   only what the parser may refuse is kept, a "<" and a reference it may
//   not take, with the rest of the value after either.
// A byte is dropped only once the bytes before it show that the parser
// reads it without a callback the reader uses and without an error. From
// where the parser stops at an error (a "--" in a comment, a CDATA section
// that is none), and from an internal subset of the DOCTYPE on, the text is
// kept whole. Where attribute values end is followed as the parser follows
// it. No start tag of an element nested deeper than xml_feed_depth_max is
// given: the filter stops before its "/" or ">" and takes no more bytes (the
// parser recurses once per level it opens). Nor is the whole given of a
// value the reader asks for that is longer than its attribute may hold
// (attribute_read): once its characters pass that bound (each reference and
// each line feed one character, so that the count is never above the
// parser's, but for the bytes of a reference beyond the longest any writer
// gives, which count as characters), the value is cut after the character
// that passed it (or inside such a reference, which the parser then
// refuses), and the
// rest is left out as of a value no reader asks for. The reader refuses
// the value as it refuses the whole, with the same message at the same
// line. A handler that wants characters,
// comments or instructions is to be fed the whole text.

#include <QtGlobal>
#include <string>

#include "design/stored/stored_limits.h"

// The deepest the parser is given elements: one level beyond the deepest a
// stored file holds, so that a reader names the element it refuses there.
constexpr int xml_feed_depth_max = stored_depth_max + 1;

class xml_feed_filter {
public:
    // Appends to out what the parser is given of the bytes of one line,
    // without its line feed.
    void feed(const char *begin, const char *end, std::string &out);
    // True when the bytes followed so far end inside a quoted attribute
    // value, whose line feeds are its own.
    bool in_value() const { return state == value_double || state == value_single; }
    // True when they end inside a value that is handed to the parser: the
    // line feed after them is handed with it.
    bool in_kept_value() const { return in_value() && !value_dropped; }
    // From p, the start of a line, past the empty lines, and past the blanks
    // and line feeds where the filter drops them (character data in an
    // element), each line passed added to lines. The caller keeps empty lines
    // after the root's end and in a value.
    const char *pass_blank_lines(const char *p, const char *end, int &lines);
    // True once the root element has ended: the parser then takes an empty
    // line for the end of the text.
    bool after_root() const { return root_ended; }
    // True once a start tag of an element deeper than xml_feed_depth_max
    // was met: the bytes fed stop before its "/" or ">", and no more are
    // taken.
    bool too_deep() const { return nested_too_deep; }
    // The line feed at the end of a line that ends in a value handed to
    // the parser, appended to out: one more character of the value.
    void value_line_feed(std::string &out);

private:
    enum state_kind : quint8 {
        content,
        reference,     // after "&" in an element, up to ";"
        markup_start,  // after "<"
        bang,          // after "<!"
        bang_dash,     // after "<!-"
        comment,       // the body, dropped
        comment_dash,
        comment_dashes,
        cdata_open,  // in "<![CDATA[" after "<!["
        cdata,       // the body, dropped in an element
        cdata_bracket,
        cdata_brackets,
        instruction_name,  // after "<?"
        instruction_body,  // dropped
        instruction_mark,
        instruction_kept,  // the declaration, kept
        instruction_kept_mark,
        declaration,
        declaration_double,
        declaration_single,
        start_tag,
        end_tag,
        value_double,
        value_single,
    };

    // One byte of a state that reads its bytes one by one, or the byte
    // that leaves a run: handed to the step of its kind of markup.
    void markup_byte(char c, std::string &out);
    void reference_byte(char c, std::string &out);
    // After "<", "<!" or "<!-": what the markup is.
    void opening_byte(char c, std::string &out);
    void comment_byte(char c, std::string &out);
    void cdata_byte(char c, std::string &out);
    void instruction_byte(char c, std::string &out);
    void instruction_name_byte(char c, std::string &out);
    // In a start tag, an end tag or at a value's closing quote.
    void tag_byte(char c, std::string &out);
    // Back in character data after markup other than a start tag.
    void end_markup();
    // The state after c in a start tag or a declaration.
    void start_tag_byte(char c);
    void declaration_byte(char c);
    // The bytes from p on that stay in the state, the last of which is
    // dropped (or kept) together: the byte after them, if any.
    const char *run(const char *p, const char *end, std::string &out);
    // The bytes of a start tag from p on, up to a quote, "/" or ">".
    const char *start_tag_run(const char *p, const char *end, std::string &out);
    // Character data from p on, up to the byte that leaves it.
    const char *content_run(const char *p, const char *end, std::string &out);
    // The value of an attribute no reader asks for from p on, up to its
    // closing quote or to what the parser may refuse in it.
    const char *dropped_value_run(const char *p, const char *end, std::string &out);
    // The value of an attribute with a bound from p on, its characters
    // counted, up to its closing quote or to the character that passes the
    // bound, after which the value is dropped.
    const char *counted_value_run(const char *p, const char *end, std::string &out);
    // The bytes of a start tag outside its values: the name of the
    // attribute they may end with is followed.
    void tag_name_byte(char c);
    // At the quote that opens a value: whether it is kept.
    void value_opened();

    state_kind state = content;
    int depth = 0;           // elements open
    quint8 markup_seen = 0;  // blanks before the first markup are the parser's to refuse
    // Where character data stands as the parser sees "]]>" in it.
    enum text_mark : quint8 { text_plain, text_bracket, text_brackets, text_after_markup };
    quint8 brackets = text_plain;
    quint8 slash = 0;          // the byte before in a start tag was "/"
    quint8 tag_blank = 0;      // the byte kept last in a start tag was a blank
    quint8 name_size = 0;      // bytes of an instruction's target so far, up to 4
    quint8 name_xml = 0;       // the target so far is a start of "xml" in any case
    quint8 cdata_matched = 0;  // bytes of "CDATA[" matched
    quint8 cdata_dropped = 0;  // the section's body is dropped
    quint8 keep_all = 0;       // nothing more is dropped
    quint8 root_ended = 0;
    quint8 nested_too_deep = 0;
    // The name in a start tag so far (of the element, then of each
    // attribute), up to name_kept_max bytes; whether the next name byte
    // starts a new one; whether it is longer than that.
    static constexpr int name_kept_max = 48;
    char name_bytes[name_kept_max] = {};
    quint8 name_length = 0;
    quint8 name_ended = 0;
    quint8 name_long = 0;
    quint8 value_dropped = 0;  // the value being read is not handed
    // The element of the start tag (read_element_of), known once its name
    // has ended.
    static constexpr int element_name_open = -2;
    int element = element_name_open;
    // The bound of the value being read and its characters so far; a
    // negative bound counts nothing.
    int value_bound = -1;
    qint64 value_characters = 0;
};
