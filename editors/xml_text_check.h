#pragma once
// The check of an edited stored text before it is written: what the file
// reader would refuse at once (a character no stored text holds, entity
// declarations, text that is not well-formed XML, a root that is no stored
// file's) is found with the reader's own words and the line.

#include <QString>

// True when the reader would take the text up; otherwise message holds the
// box text the reader would show for file_name.
bool check_xml_text(const QString &text, const QString &file_name, QString &message);
