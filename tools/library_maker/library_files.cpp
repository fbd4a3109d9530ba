/*
 * Runs one cycle per starter part: close what is open, add a fresh one-view document, let the
 * entry's draw function fill it, recompute the geometry, then turn it into XML text and write that
 * to disk. The open document, the current view and file_type are program-wide state, so parts are
 * made strictly one after another. A failure ends the run with its reason in *error.
 * write_stored_file leaves the documents open; save_part_file closes them after it.
 */
#include "tools/library_maker/library_files.h"

#include <QDir>
#include <QFileInfo>

#include "design/program/program_state.h"
#include "design/program/window_hooks.h"
#include "design/program/working_settings.h"
#include "design/records/my_component.h"
#include "design/records/static_tables.h"
#include "design/records/view_data.h"
#include "design/stored/stored_file.h"
#include "design/stored/xml_writer.h"
#include "tools/library_maker/footprint_library.h"
#include "tools/library_maker/part_drawing.h"
#include "tools/library_maker/symbol_library.h"

void prepare_library_writing()
{
    init_static_tables();
    init_layer_and_colour_rows();
    apply_settings();
    // write_stored_file copies this into the writer ahead of the header, so it has to be set
    // before the first file is written.
    program_version = QStringLiteral("1.4.5");
}

namespace {

// A fresh file of the type with its one view current; the view's own
// component is the part.
myComponent *start_part_file(quint8 type, const QString &alias)
{
    close_all_documents();
    file_type = type;
    view_data *view = nullptr;
    scene_data *scene = nullptr;
    // The same string names the document and the component: alias "R" gives "R***".
    const QString ident = alias + QStringLiteral("***");
    add_graphic_document(type == file_symbol ? document_sheet : document_board, ident, view, scene);
    myComponent *part = view->own_component;
    part->alias = alias;
    part->ident = ident;
    part->value = QStringLiteral("Value");
    return part;
}

bool save_part_file(const QString &path, QString *error)
{
    // The drawing helpers set an object's fields after inserting it, so cached geometry is brought
    // up to date here, before the writer runs.
    update_current_geometry();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *error = QStringLiteral("cannot create the folder of %1").arg(path);
        return false;
    }
    // The result is held so that the documents close whether or not the write succeeded.
    const bool ok = write_stored_file(path, file_type, error);
    close_all_documents();
    return ok;
}

}  // namespace

bool write_stored_file(const QString &path, quint8 type, QString *error)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    xml_writer writer;
    writer.version = program_version;
    writer.write_header(type);
    if (type == file_symbol)
        writer.write_symbol_file();
    else if (type == file_footprint)
        writer.write_footprint_file();
    else
        writer.write_project(project_documents());
    // The whole text is in memory by now and the output is not yet open, so a value that cannot be
    // stored leaves an existing file at path as it was.
    if (!writer.invalid_detail.isEmpty()) {
        *error = QStringLiteral("cannot write %1: the file holds a value that cannot be stored (%2)")
                     .arg(path, writer.invalid_detail);
        return false;
    }
    stored_file_output output;
    if (!output.open(path) || !output.write_and_close(writer.text)) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, output.error_string());
        return false;
    }
    return true;
}

QStringList write_starter_symbols(const QString &symbols_dir, QString *error)
{
    QStringList written;
    for (const symbol_entry &e : starter_symbols()) {
        myComponent *part = start_part_file(file_symbol, e.alias);
        part->partcount = e.partcount;
        part->part = 1;
        part->devices = e.devices;
        part->ungatedpins = e.ungatedpins;
        part->pinnumbervisible = e.pin_numbers ? 1 : 0;
        part->pinnamevisible = e.pin_names ? 1 : 0;
        // draw is given no document: it works on the one start_part_file has just made current, so
        // nothing may switch documents between the two calls.
        e.draw(e);
        if (!save_part_file(symbols_dir + QLatin1Char('/') + e.path, error))
            return written;
        written.append(e.path);
    }
    return written;
}

QStringList write_starter_footprints(const QString &footprints_dir, QString *error)
{
    QStringList written;
    for (const footprint_entry &e : starter_footprints()) {
        start_part_file(file_footprint, e.alias);
        e.draw(e);
        if (!save_part_file(footprints_dir + QLatin1Char('/') + e.path, error))
            return written;
        written.append(e.path);
    }
    return written;
}
