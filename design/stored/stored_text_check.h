#pragma once
// Checks of a stored file's inflated text, made before any of it reaches the
// XML parser: what the parser would choke on, stop at or expand without
// bound is refused with a message naming the problem and its line.

#include <QByteArray>
#include <QString>

struct stored_text_refusal {
    int line = 0;  // from 1, as the reader counts the lines it feeds
    QString message;
};

// True when text may be parsed; otherwise refusal says why. Runs the checks
// below in turn.
bool check_stored_text(const QByteArray &text, stored_text_refusal &refusal);

// A stored file's DOCTYPE names its root and nothing else: a DOCTYPE with an
// internal subset ("[") and any entity declaration ("<!ENTITY") are found,
// as no stored file declares entities and their expansion can take all the
// memory there is.
bool find_entity_declaration(const QByteArray &text, stored_text_refusal &refusal);

// A character no stored text may hold, which the parser stops at or the line
// feeding cuts at: a NUL byte, U+FFFE, U+FFFF, an encoded surrogate half, or
// any other sequence that is not UTF-8.
bool find_forbidden_character(const QByteArray &text, stored_text_refusal &refusal);
