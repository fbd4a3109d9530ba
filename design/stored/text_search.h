#pragma once
// Searches of a stored text that the feeding to the XML parser makes, sixteen
// bytes at a time where the processor allows.

// The first place from p on where c stands with next right after it, both
// before end; end when there is none.
const char *find_byte_pair(const char *p, const char *end, char c, char next);

// The first byte from p to end that character data in an element does not
// simply pass: "<", "&", "]" or ">"; end when there is none.
const char *find_content_mark(const char *p, const char *end);

// The bytes of a reference from p, its "&", to its ";" when the parser
// surely takes it without a word: a predefined entity or a character
// reference to a character a text may hold, all before end; otherwise 0.
int plain_reference_size(const char *p, const char *end);
