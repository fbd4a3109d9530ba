/*
 * Walks UTF-16 text for code units that XML cannot hold, and words the refusal of one. The search
 * and the replacement share one test, so whatever storable_text returns passes
 * first_unstorable_character.
 */
#include "design/stored/stored_text.h"

#include <QObject>

// Whether the character at i cannot be stored; length is set to the code
// units it takes (two for a sound surrogate pair, else one).
static bool unstorable_at(const QString &text, int i, int &length)
{
    const QChar c = text.at(i);
    length = 1;
    if (c.isHighSurrogate()) {
        if (i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            length = 2;
            return false;
        }
        return true;
    }
    // A low half seen here has no partner, as the callers step over a sound pair by its length of
    // two.
    if (c.isLowSurrogate())
        return true;
    const ushort u = c.unicode();
    return u == 0x0000 || u == 0xFFFE || u == 0xFFFF;
}

int first_unstorable_character(const QString &text)
{
    int length = 1;
    for (int i = 0; i < text.size(); i += length) {
        if (unstorable_at(text, i, length))
            return i;
    }
    return -1;
}

QString storable_text(const QString &text)
{
    int i = first_unstorable_character(text);
    if (i < 0)
        return text;
    QString result = text;
    int length = 1;
    // Goes on from the first find; each replacement is one unit for one, so the indexes and the
    // size hold.
    for (; i < result.size(); i += length) {
        if (unstorable_at(result, i, length))
            result[i] = QChar::ReplacementCharacter;
    }
    return result;
}

QString unstorable_character_message(const QString &text, int at)
{
    // The index must lie within the text; a unit 0xD83D there reads "U+D83D".
    const ushort u = text.at(at).unicode();
    const QString code = QStringLiteral("U+%1").arg(uint(u), 4, 16, QLatin1Char('0')).toUpper();
    if (u == 0)
        return QObject::tr("Character U+0000 (NUL) is not allowed.");
    if (QChar::isSurrogate(u))
        return QObject::tr("Character %1 (a surrogate half) is not allowed.").arg(code);
    return QObject::tr("Character %1 is not allowed.").arg(code);
}
