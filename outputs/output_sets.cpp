#include "outputs/output_sets.h"

#include "design/records/static_tables.h"
#include "outputs/drill_writer.h"

QString gerber_layer_path(const QString &folder, const QString &root, int layer)
{
    return folder + QLatin1Char('/') + root + QLatin1Char('_') + layer_table[layer].key + QStringLiteral(".gbr");
}

QString drill_file_path(const QString &folder, const QString &root, int first, int last)
{
    return folder + QLatin1Char('/') + root + drill_pair_name(first, last) + QStringLiteral(".drl");
}
