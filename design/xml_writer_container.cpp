// The container side of the file writer.

#include "design/xml_writer.h"

#include <QTextEdit>

#include "design/my_component.h"
#include "design/object_data.h"
#include "design/program_state.h"
#include "design/view_data.h"
#include "design/window_hooks.h"

namespace {

// About the size of the text of a project, a little more rather than less,
// so that the text is not moved again and again while it grows: a node line
// takes about 50 bytes, an object line 100 besides its texts and its points
// (up to 23 bytes each).
int estimated_project_size(const QList<document_record> &documents)
{
    qint64 size = 16 * 1024;  // the header and the settings
    for (const document_record &document : documents) {
        size += 200 + 3 * qint64(document.html.size());
        if (document.view) {
            size += 50 * qint64(document.view->nodes.size());
            size += 300 * qint64(document.view->components.size());
        }
        if (document.scene)
            for (const object_data *o : document.scene->object_list)
                size += 100 + 3 * qint64(o->text.size()) + 17 * qint64(o->points.size() + o->lines.size());
    }
    return int(qMin<qint64>(size, stored_text_limit));
}

}  // namespace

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

bool xml_writer::save_file(const QString &path, quint8 type, const QString &file_version)
{
    file_name = path;
    if (!open_for_write())
        return false;
    version = file_version;
    depth = 0;
    text.clear();
    invalid_detail.clear();
    write_header(type);
    switch (type) {
    case file_symbol:
        write_symbol_file();
        break;
    case file_footprint:
        write_footprint_file();
        break;
    case file_project: {
        const QList<document_record> documents = project_documents();
        text.reserve(estimated_project_size(documents));
        write_project(documents);
        break;
    }
    default:
        break;
    }
    // What the reader would refuse is not written: the old file stays.
    if (!invalid_detail.isEmpty()) {
        text.clear();
        show_file_warning(QObject::tr("Ardvin"),
                          cannot_write_message(file_name, QObject::tr("the document holds a value that "
                                                                      "cannot be stored (%1)")
                                                              .arg(invalid_detail)));
        return false;
    }
    return write_container();
}
