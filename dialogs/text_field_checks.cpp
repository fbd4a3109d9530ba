/*
 * Caps the length of a line edit and words the warning about text that can't be stored.
 */
#include "dialogs/text_field_checks.h"

#include <QCoreApplication>
#include <QLineEdit>

#include "design/stored/stored_limits.h"
#include "design/stored/stored_text.h"

void limit_text_field(QLineEdit *field)
{
    field->setMaxLength(stored_text_length_max);
}

QString unstorable_text_warning(const QString &text)
{
    const int i = first_unstorable_character(text);
    if (i < 0)
        return QString();
    // Hexadecimal, padded to four digits: a code of 0 shows as U+0000.
    const QString code = QString::number(text.at(i).unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'));
    return QCoreApplication::translate("text_field_checks", "Text holds a character that can't be stored (U+%1).")
        .arg(code);
}
