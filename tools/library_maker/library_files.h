#pragma once
// Writes the starter library's symbol and footprint files through the
// program's own writer.

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Sets up what the writer needs without a window: the static tables and the
// program version. Call once before writing.
void prepare_library_writing();

// Writes every symbol below symbols_dir and every footprint below
// footprints_dir, creating the folders; answers the paths written (relative
// to their folder), or fills error and answers what was written before it.
// Writes the open file of that type (symbol, footprint or project) to path
// as the program's save does, creating its folder. A failure comes back in
// error, not in a message box: a tool has no one to answer it.
bool write_stored_file(const QString &path, quint8 type, QString *error);

QStringList write_starter_symbols(const QString &symbols_dir, QString *error);
QStringList write_starter_footprints(const QString &footprints_dir, QString *error);
