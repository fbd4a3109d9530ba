// The container side of the file writer.

#include "design/xml_writer.h"

#include <QTextEdit>

xml_writer::xml_writer() = default;

bool xml_writer::open_for_write()
{
    if (output.open(file_name))
        return true;
    show_file_warning(QObject::tr("Ardvin"), cannot_write_message(file_name, output.error_string()));
    return false;
}

bool xml_writer::write_container()
{
    const bool ok = output.write_and_close(text);
    text.clear();
    if (!ok)
        show_file_warning(QObject::tr("Ardvin"), cannot_write_message(file_name, output.error_string()));
    return ok;
}

bool xml_writer::save_text(const QString &path, QTextEdit *editor)
{
    file_name = path;
    if (!open_for_write())
        return false;
    text = editor->toPlainText().toUtf8();
    return write_container();
}
