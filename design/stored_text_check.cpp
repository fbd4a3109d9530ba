/*
 * Decides whether the raw bytes of a stored text may be read, before any decoding. One pass looks
 * for entity declarations, another walks the bytes as UTF-8; each stops at its first finding and
 * fills the refusal with a line and a message. The two find functions answer true for a finding,
 * while check_stored_text answers true for a text that passes, which leaves the refusal untouched.
 */
#include "design/stored_text_check.h"

#include <QObject>

#include <algorithm>

namespace {

// The line of the byte at offset, counted as the reader counts them.
int line_of(const QByteArray &text, int offset)
{
    return 1 + int(std::count(text.constBegin(), text.constBegin() + offset, '\n'));
}

void refuse(const QByteArray &text, int offset, const QString &message, stored_text_refusal &refusal)
{
    refusal.line = line_of(text, offset);
    refusal.message = message;
}

bool continuation(uchar byte)
{
    return (byte & 0xC0) == 0x80;
}

QString code_text(uint code)
{
    // Padded to four digits, so 0xD800 gives U+D800; arg writes hex digits in lower case, hence
    // toUpper.
    return QStringLiteral("U+%1").arg(code, 4, 16, QLatin1Char('0')).toUpper();
}

}  // namespace

bool check_stored_text(const QByteArray &text, stored_text_refusal &refusal)
{
    // The second search runs only when the first finds nothing, so an entity declaration is
    // reported even if a bad byte stands before it.
    return !find_entity_declaration(text, refusal) && !find_forbidden_character(text, refusal);
}

bool find_entity_declaration(const QByteArray &text, stored_text_refusal &refusal)
{
    static const QByteArray doctype("<!DOCTYPE");
    for (int at = text.indexOf(doctype); at >= 0; at = text.indexOf(doctype, at + 1)) {
        // Up to the end of the declaration; a quoted system or public name
        // may hold either character.
        char quote = 0;
        for (int i = at + doctype.size(); i < text.size(); ++i) {
            const char c = text.at(i);
            if (quote) {
                // Only the character that opened the name closes it: an apostrophe between double
                // quotes is part of the name.
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            } else if (c == '[') {
                refuse(text, i, QObject::tr("The DOCTYPE has an internal subset; an Ardvin file declares no entities."),
                       refusal);
                return true;
            }
        }
    }
    // Searched over the whole text, so a declaration is refused even where no DOCTYPE precedes it.
    const int entity = text.indexOf("<!ENTITY");
    if (entity >= 0) {
        refuse(text, entity, QObject::tr("Entity declaration; an Ardvin file declares no entities."), refusal);
        return true;
    }
    return false;
}

bool find_forbidden_character(const QByteArray &text, stored_text_refusal &refusal)
{
    // Qt's decoder would put U+FFFD in place of a bad sequence without saying
    // where, so the bytes are walked here by the rules of UTF-8.
    const auto *bytes = reinterpret_cast<const uchar *>(text.constData());
    const int size = text.size();
    int i = 0;
    while (i < size) {
        const uchar lead = bytes[i];
        if (lead >= 0x01 && lead < 0x80) {
            ++i;
            continue;
        }
        if (lead == 0) {
            refuse(text, i, QObject::tr("Character U+0000 (NUL) is not allowed."), refusal);
            return true;
        }
        // The length of the sequence and the range of its second byte, which
        // keeps out overlong forms, surrogates and codes beyond U+10FFFF.
        int length = 0;
        uchar low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        }
        // A lead byte that matched no range has length 0 and is not whole. The size test comes
        // before the loop, so a sequence cut off by the end of the text is never read past it.
        bool whole = length > 0 && i + length <= size;
        for (int k = 1; whole && k < length; ++k)
            whole = continuation(bytes[i + k]);
        // Tested before the range check, which would refuse the same bytes with the vaguer UTF-8
        // message. ED A0 80 gives 0xD000 | 0x20 << 6 | 0 = 0xD800.
        if (whole && lead == 0xED && bytes[i + 1] >= 0xA0) {
            const uint code = 0xD000u | uint(bytes[i + 1] & 0x3F) << 6 | uint(bytes[i + 2] & 0x3F);
            refuse(text, i, QObject::tr("Character %1 (a surrogate half) is not allowed.").arg(code_text(code)),
                   refusal);
            return true;
        }
        // E0 80 80 fails here, as 0x80 is below the low bound 0xA0. When the sequence is not
        // whole, the second byte is not read.
        if (!whole || bytes[i + 1] < low || bytes[i + 1] > high) {
            const QString byte = QStringLiteral("%1").arg(uint(lead), 2, 16, QLatin1Char('0')).toUpper();
            refuse(text, i, QObject::tr("Invalid UTF-8 (byte 0x%1).").arg(byte), refusal);
            return true;
        }
        // Lead 0xEF means three bytes, all known to be present by now; EF BF BE is U+FFFE.
        if (lead == 0xEF && bytes[i + 1] == 0xBF && (bytes[i + 2] == 0xBE || bytes[i + 2] == 0xBF)) {
            const uint code = bytes[i + 2] == 0xBE ? 0xFFFEu : 0xFFFFu;
            refuse(text, i, QObject::tr("Character %1 is not allowed.").arg(code_text(code)), refusal);
            return true;
        }
        i += length;
    }
    return false;
}
