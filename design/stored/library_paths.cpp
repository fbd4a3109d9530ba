/*
 * Turns a stored relative path into the real path of an existing file, or an empty text on
 * refusal. Both the folder and the file are resolved through links before they are compared.
 */
#include "design/stored/library_paths.h"

#include <QDir>
#include <QFileInfo>

#include "design/program/program_state.h"

QString library_file_path(const QString &library_dir, const QString &relative_path)
{
    if (library_dir.isEmpty() || relative_path.isEmpty() || QDir::isAbsolutePath(relative_path))
        return QString();
    const QString root = QFileInfo(library_dir).canonicalFilePath();
    if (root.isEmpty())
        return QString();
    const QFileInfo file(QDir::cleanPath(root + QLatin1Char('/') + relative_path));
    const QString canonical = file.canonicalFilePath();
    if (canonical.isEmpty() || !QFileInfo(canonical).isFile())
        return QString();
    // The added slash keeps out a sibling folder: with root /lib, /lib2/a.pff starts with /lib but
    // not with /lib/.
    if (!canonical.startsWith(root + QLatin1Char('/')))
        return QString();
    return canonical;
}

QString footprint_file_path(const QString &footprintlink)
{
    // A refused path comes back empty, which fails the suffix test too.
    const QString path = library_file_path(footprint_library_dir, footprintlink);
    // Where a link leads, not its own name, must be a footprint file.
    if (!path.endsWith(QLatin1String(".pff"), Qt::CaseInsensitive))
        return QString();
    return path;
}
