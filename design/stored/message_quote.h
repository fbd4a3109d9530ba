#pragma once
// What a message quotes of a file's content (an element's name, an
// attribute's name or value) is cut to a readable length: a message box lays
// out its whole text, and a name of a megabyte would keep it busy for a
// minute.

#include <QString>

// text itself when it is no longer than message_quote_length_max
// characters; otherwise its first characters (never half a surrogate pair)
// followed by "...".
QString message_quote(const QString &text);
