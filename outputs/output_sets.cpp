#include "outputs/output_sets.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "design/records/design_types.h"
#include "design/records/static_tables.h"
#include "outputs/drill_writer.h"

namespace {

// The first bytes of path, when it is a regular file (or a link to one):
// nothing else is opened, a pipe would wait for a writer for good.
QByteArray first_bytes(const QString &path, int count)
{
    if (!QFileInfo(path).isFile())
        return QByteArray();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(count) : QByteArray();
}

}  // namespace

QString gerber_layer_path(const QString &folder, const QString &root, int layer)
{
    return folder + QLatin1Char('/') + root + QLatin1Char('_') + layer_table[layer].key + QStringLiteral(".gbr");
}

QString drill_file_path(const QString &folder, const QString &root, int first, int last)
{
    return folder + QLatin1Char('/') + root + drill_pair_name(first, last) + QStringLiteral(".drl");
}

QStringList gerber_files_left(const QString &folder, const QString &root)
{
    QStringList left;
    for (int layer = layer_board; layer <= layer_help; ++layer) {
        const QString path = gerber_layer_path(folder, root, layer);
        if (written_by_gerber_writer(path))
            left.append(path);
    }
    return left;
}

QStringList drill_files_left(const QString &folder, const QString &root)
{
    QStringList left;
    for (int first = 0; first < layer_count; ++first) {
        for (int last = 0; last < layer_count; ++last) {
            const QString path = drill_file_path(folder, root, first, last);
            if (first != last && written_by_drill_writer(path))
                left.append(path);
        }
    }
    return left;
}

bool written_by_gerber_writer(const QString &path)
{
    static const QByteArray header("G04 Gerber R-274X file produced by Ardvin ");
    return first_bytes(path, header.size()) == header;
}

bool written_by_drill_writer(const QString &path)
{
    // "M48", "INCH", then the first tool: "T1C0.0314", or "T01C0.0550" for
    // a file without holes.
    static const QRegularExpression start(QStringLiteral("^M48\\r?\\nINCH\\r?\\nT[0-9]+C[0-9.]"));
    return start.match(QString::fromLatin1(first_bytes(path, 32))).hasMatch();
}
