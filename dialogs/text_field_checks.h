#pragma once
// The free-text fields of the dialogs (texts, names, nets, idents, values,
// title-block texts) take only what a stored file can keep.

#include <QString>

class QLineEdit;

// Limits the field to the longest text a stored file keeps.
void limit_text_field(QLineEdit *field);

// The warning for a text holding a character no stored file can keep
// (U+0000, U+FFFE, U+FFFF, a lone surrogate), naming the first; empty when
// the text can be stored.
QString unstorable_text_warning(const QString &text);
