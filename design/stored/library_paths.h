#pragma once
// Footprint paths named by stored files ("footprintlink", the footprints of
// a symbol's "devices") are relative to footprint_library_dir and must stay
// inside it: a path that leaves the folder (through "..", an absolute path
// or a link) counts as a missing footprint.

#include <QString>

// The full path of the footprint file, or an empty text when the path is
// empty, leaves the library folder, names no file or leads to a file whose
// name does not end in ".pff".
QString footprint_file_path(const QString &footprintlink);
// The same check for any library folder.
QString library_file_path(const QString &library_dir, const QString &relative_path);
