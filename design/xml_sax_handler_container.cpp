// The container side of the file reader.

#include "design/xml_sax_handler.h"

#include <QTextEdit>

#include "design/stored_file.h"

// Fetches the XML text of a stored file into text_buffer, either for the parser or for plain
// display in an editor.
QT_WARNING_DISABLE_DEPRECATED

xml_sax_handler::xml_sax_handler() = default;

bool xml_sax_handler::read_file()
{
    switch (read_stored_file(file, text_buffer)) {
    case stored_ok:
        return true;
    case stored_cannot_open:
        show_file_warning(QObject::tr("Error"), cannot_read_message(file.fileName(), file.errorString()));
        return false;
    case stored_not_ardvin:
        break;
    }
    show_file_warning(QObject::tr("Error"), not_ardvin_message(file.fileName()));
    return false;
}

bool xml_sax_handler::load_text(const QString &path, QTextEdit *editor)
{
    file.setFileName(path);
    // On failure the box has already been shown and the editor keeps its contents; on success the
    // file is still open, hence the close below.
    if (!read_file())
        return false;
    editor->clear();
    editor->setPlainText(QString::fromUtf8(text_buffer.constData(), text_buffer.size()));
    text_buffer.clear();
    file.close();
    return true;
}
