#include "outputs/output_sets.h"

#include "design/records/static_tables.h"
#include "outputs/drill_writer.h"

QString output_file_in(const QString &folder, const QString &file_name)
{
    // An emptied folder field is the working folder, never the root of the disk.
    return (folder.isEmpty() ? QStringLiteral(".") : folder) + QLatin1Char('/') + file_name;
}

QString gerber_layer_path(const QString &folder, const QString &root, int layer)
{
    return output_file_in(folder, root + QLatin1Char('_') + layer_table[layer].key + QStringLiteral(".gbr"));
}

QString drill_file_path(const QString &folder, const QString &root, int first, int last)
{
    return output_file_in(folder, root + drill_pair_name(first, last) + QStringLiteral(".drl"));
}
