#pragma once
// Characters that an XML file cannot hold: U+0000, the non-characters
// U+FFFE and U+FFFF (the parser takes them for the end of its input) and
// surrogates without their partner. No stored text may hold them: input
// fields refuse them, and the writer puts U+FFFD in their place.

#include <QString>

// The index of the first such character of text, or -1 when there is none.
int first_unstorable_character(const QString &text);
// The text with every such character replaced by U+FFFD.
QString storable_text(const QString &text);
// The message with which a file that holds the character at index at of
// text is refused, as when its bytes hold it.
QString unstorable_character_message(const QString &text, int at);
