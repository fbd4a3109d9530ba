/*
 * Passes requests on to the main window and does nothing when there is none, so callers need no
 * check of their own.
 */
#include "shell/file_documents.h"

#include <QTabWidget>

#include "shell/app_state.h"
#include "shell/win_main.h"

QList<QWidget *> project_documents()
{
    QList<QWidget *> documents;
    // A tab widget alone is not enough: the file type must be a project too.
    if (!main_window || !main_window->tab_widget || file_type != file_project)
        return documents;
    for (int i = 0; i < main_window->tab_widget->count(); ++i)
        documents.append(main_window->tab_widget->widget(i));
    return documents;
}

void finish_file_read(quint8 type)
{
    if (!main_window)
        return;
    main_window->change_file_type(char(type));
    main_window->change_document(0);
}

void update_part_menu()
{
    if (main_window)
        main_window->menu_part_update();
}
