#include "shell_fixture.h"

#include "shell/init_resources.h"

#include <QDir>
#include <QFile>

void shell_fixture::prepare()
{
    init_resources();
    program_version = QStringLiteral("1.4.5");
    init_static_tables();
    symbol_library_dir = QDir::currentPath() + QStringLiteral("/Library/SDT");
    footprint_library_dir = QDir::currentPath() + QStringLiteral("/Library/PCB");
    vector_font_dir = QDir::currentPath() + QStringLiteral("/Internal_Vector_Font");
    QDir().mkpath(vector_font_dir);
}

QString shell_fixture::stored_text() const
{
    QFile file(environment.path() + QStringLiteral("/settings/Darmo/Ardvin.conf"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}
