#pragma once
// The example projects of Projects/: each a schematic sheet, a placed and
// routed board with a hatched ground plane and an Info document, made from
// the starter library through the program's own writer.

#include <QString>
#include <QStringList>

// The clearance (internal units) the example boards are laid out for; their
// Info documents name it.
constexpr qint32 example_clearance = 1500;

// The file names of the examples, below the projects folder.
QStringList example_project_names();

// Writes every example into projects_dir from the library in library_dir
// (its SDT and PCB folders); false with error set when a part cannot be read
// or a file cannot be written.
bool write_example_projects(const QString &library_dir, const QString &projects_dir, QString *error);
