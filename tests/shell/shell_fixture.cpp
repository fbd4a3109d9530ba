#include "shell_fixture.h"

#include "dialogs/init_resources.h"

#include <QDir>
#include <QFile>
#include <QTabWidget>

#include "design/stored/stored_file.h"
#include "shell/documents.h"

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

void shell_fixture::open_project()
{
    close_all_documents();
    current_file_name = QStringLiteral("New Project.tvn");
    untitled = true;
    window->change_file_type(file_project);
    add_document(document_sheet, window->default_document_name(document_sheet));
    add_document(document_board, window->default_document_name(document_board));
    add_document(document_info, window->default_document_name(document_info));
    window->change_document(0);
    window->tab_widget->setUpdatesEnabled(true);
}

void shell_fixture::open_symbol()
{
    close_all_documents();
    current_file_name = QStringLiteral("New SCH Symbol.ssf");
    untitled = true;
    window->change_file_type(file_symbol);
    add_document(document_sheet, QStringLiteral("Schematic Symbol"));
    part_selection_result = 1;
    window->menu_part_update();
    window->change_document(0);
    window->centralWidget()->setUpdatesEnabled(true);
}

void shell_fixture::open_footprint()
{
    close_all_documents();
    current_file_name = QStringLiteral("New PCB Footprint.pff");
    untitled = true;
    window->change_file_type(file_footprint);
    add_document(document_board, QStringLiteral("PCB Footprint"));
    window->change_document(0);
    window->centralWidget()->setUpdatesEnabled(true);
}

bool shell_fixture::open_text(const QString &name, const QByteArray &text)
{
    const QString path = environment.path() + QLatin1Char('/') + name;
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(pack_stored_text(text)) < 0)
        return false;
    out.close();
    return window->open_file(path);
}
