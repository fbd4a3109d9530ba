// The container side of the file reader.

#include "design/stored/xml_sax_handler.h"

#include <QTextEdit>

#include "design/stored/stored_file.h"

// Unpacks the file named in file into text_buffer; load_text then shows those bytes as UTF-8,
// empties the buffer and closes the file.
QT_WARNING_DISABLE_DEPRECATED

xml_sax_handler::xml_sax_handler() = default;

bool xml_sax_handler::read_file()
{
    return read_stored_file_reporting(file, text_buffer, true);
}

bool xml_sax_handler::load_text(const QString &path, QTextEdit *editor)
{
    file.setFileName(path);
    // A failed read returns before the editor is cleared, so its old text stays.
    if (!read_file())
        return false;
    editor->clear();
    editor->setPlainText(QString::fromUtf8(text_buffer.constData(), text_buffer.size()));
    text_buffer.clear();
    file.close();
    return true;
}
