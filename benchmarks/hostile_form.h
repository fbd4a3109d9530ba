#pragma once
// The same stored text in a form the program's writer never makes: every
// indentation of blanks between elements turned into tabs and an extra
// blank, and every attribute value in single quotes where it holds no
// single quote. The document stays the same one, element for element and
// value for value; only the text differs.

#include <QByteArray>
#include <QString>

namespace hostile {

QByteArray loose_form(const QByteArray &text);

// False, with the first difference in why, when the two texts do not hold
// the same elements, attributes, values and character data (as Qt's XML
// stream reader reads them; blanks between elements aside).
bool same_document(const QByteArray &a, const QByteArray &b, QString &why);

}  // namespace hostile
