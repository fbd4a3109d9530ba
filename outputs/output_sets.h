#pragma once
// The names of the files of one output set: the Gerber layers of a root,
// the drill files of a root.

#include <QString>

// folder + "/" + file_name; an empty folder is the working one (".").
QString output_file_in(const QString &folder, const QString &file_name);

// folder + "/" + root + "_" + the layer's key + ".gbr".
QString gerber_layer_path(const QString &folder, const QString &root, int layer);

// folder + "/" + root + "_from_" + A + "_to_" + B + ".drl", A and B being the
// keys of first and last without "Copper".
QString drill_file_path(const QString &folder, const QString &root, int first, int last);
