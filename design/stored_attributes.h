#pragma once

#include <QXmlAttributes>

// The value of an attribute of an element being read, empty when it is
// missing: what every reader of stored elements asks of the XML parser.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
inline QString attr(const QXmlAttributes &attributes, const char *name)
{
    return attributes.value(QLatin1String(name));
}
QT_WARNING_POP
