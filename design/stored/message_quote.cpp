/*
 * Shortens text quoted in messages; the dots come on top of the limit.
 */
#include "design/stored/message_quote.h"

#include "design/stored/stored_limits.h"

QString message_quote(const QString &text)
{
    if (text.size() <= message_quote_length_max)
        return text;
    int keep = message_quote_length_max;
    // Cutting after a high surrogate would part it from its low half.
    if (text.at(keep - 1).isHighSurrogate())
        --keep;
    return text.left(keep) + QLatin1String("...");
}
