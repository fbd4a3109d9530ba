#pragma once
// The names of the files of one output set (the Gerber layers of a root, the
// drill files of a root) and the files of such a set that an earlier run of
// this program left in a folder. A run takes those away with the files it
// replaces, so that no folder holds layers of two boards; a file of the
// same name that this program did not write is left alone.

#include <QString>
#include <QStringList>

// folder + "/" + root + "_" + the layer's key + ".gbr".
QString gerber_layer_path(const QString &folder, const QString &root, int layer);

// folder + "/" + root + "_from_" + A + "_to_" + B + ".drl", A and B being the
// keys of first and last without "Copper".
QString drill_file_path(const QString &folder, const QString &root, int first, int last);

// The layer files of root in folder (Board to Help) that the Gerber writer
// wrote, in layer order.
QStringList gerber_files_left(const QString &folder, const QString &root);

// The drill files of root in folder, for any pair of layers, that the drill
// writer wrote.
QStringList drill_files_left(const QString &folder, const QString &root);

// Whether the regular file path begins as the Gerber writer's files begin.
bool written_by_gerber_writer(const QString &path);

// Whether the regular file path begins as the drill writer's files begin.
bool written_by_drill_writer(const QString &path);
