// The container side of the file writer.

#include "design/stored/xml_writer.h"

#include <QTextEdit>

#include "design/program/program_state.h"
#include "design/program/window_hooks.h"
#include "design/stored/xml_writer_deflate.h"
#include "design/stored/xml_writer_plans.h"

xml_writer::xml_writer() : plans(new xml_writer_plans) {}
xml_writer::~xml_writer() = default;

bool xml_writer::open_for_write()
{
    if (output.open(file_name))
        return true;
    show_file_warning(QObject::tr("Ardvin"), cannot_write_message(file_name, output.error_string()));
    return false;
}

bool xml_writer::write_container()
{
    bool ok = false;
    QString reason;
    if (deflater) {
        QByteArray block;
        if (deflater->feed(text) && deflater->finish(block)) {
            ok = output.write_file_bytes_and_close(deflater->file_bytes());
            reason = output.error_string();
            // The next save goes on from this one's compression only once
            // its file is stored.
            if (ok)
                deflater->keep();
        } else {
            reason = QObject::tr("The text could not be compressed");
        }
        deflater.reset();
    } else {
        ok = output.write_and_close(text);
        reason = output.error_string();
    }
    text.clear();
    if (!ok)
        show_file_warning(QObject::tr("Ardvin"), cannot_write_message(file_name, reason));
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

bool xml_writer::save_file(const QString &path, quint8 type, const QString &file_version)
{
    file_name = path;
    if (!open_for_write())
        return false;
    version = file_version;
    depth = 0;
    text.clear();
    invalid_detail.clear();
    handed_size = 0;
    too_long = false;
    // The text goes to the compression as it is built; the piece that is
    // held keeps its room.
    deflater.reset(new stored_text_deflater);
    text.reserve(512 * 1024);
    write_header(type);
    switch (type) {
    case file_symbol:
        write_symbol_file();
        break;
    case file_footprint:
        write_footprint_file();
        break;
    case file_project:
        write_project(project_documents());
        break;
    default:
        break;
    }
    // What the reader would refuse is not written: the old file stays.
    if (!invalid_detail.isEmpty()) {
        text.clear();
        deflater.reset();
        show_file_warning(QObject::tr("Ardvin"),
                          cannot_write_message(file_name, QObject::tr("the document holds a value that "
                                                                      "cannot be stored (%1)")
                                                              .arg(invalid_detail)));
        return false;
    }
    return write_container();
}
