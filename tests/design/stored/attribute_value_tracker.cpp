#include "stored/attribute_value_tracker.h"

attribute_value_tracker::state_kind attribute_value_tracker::next(state_kind from, char c) const
{
    switch (from) {
    case content:
        return c == '<' ? markup_start : content;
    case markup_start:
        if (c == '!')
            return bang;
        if (c == '?')
            return instruction;
        if (c == '/')
            return end_tag;
        return next(start_tag, c);
    case bang:
        if (c == '-')
            return bang_dash;
        // In the content of an element only a CDATA section begins "<![".
        if (c == '[')
            return cdata;
        return next(declaration, c);
    case bang_dash:
        return c == '-' ? comment : next(declaration, c);
    case comment:
        return c == '-' ? comment_dash : comment;
    case comment_dash:
        return c == '-' ? comment_dashes : comment;
    case comment_dashes:
        if (c == '>')
            return content;
        return c == '-' ? comment_dashes : comment;
    case cdata:
        return c == ']' ? cdata_bracket : cdata;
    case cdata_bracket:
        return c == ']' ? cdata_brackets : cdata;
    case cdata_brackets:
        if (c == '>')
            return content;
        return c == ']' ? cdata_brackets : cdata;
    case instruction:
        return c == '?' ? instruction_mark : instruction;
    case instruction_mark:
        if (c == '>')
            return content;
        return c == '?' ? instruction_mark : instruction;
    case declaration:
        if (c == '"')
            return declaration_double;
        if (c == '\'')
            return declaration_single;
        return c == '>' ? content : declaration;
    case declaration_double:
        return c == '"' ? declaration : declaration_double;
    case declaration_single:
        return c == '\'' ? declaration : declaration_single;
    case start_tag:
        if (c == '"')
            return value_double;
        if (c == '\'')
            return value_single;
        return c == '>' ? content : start_tag;
    case end_tag:
        return c == '>' ? content : end_tag;
    case value_double:
        return c == '"' ? start_tag : value_double;
    case value_single:
        return c == '\'' ? start_tag : value_single;
    }
    return from;
}

void attribute_value_tracker::feed(const char *begin, const char *end)
{
    state_kind s = state;
    for (const char *p = begin; p < end; ++p)
        s = next(s, *p);
    state = s;
}
