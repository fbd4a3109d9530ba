/*
 * Fills window_hooks with lambdas through which the design code creates, closes and lists
 * documents without knowing the window classes. During a read, documents are added one by one and
 * become current, and the hooks then pick them up from the current-document globals. While a
 * switch deferral is active, note text and first views are put off until a tab is shown.
 */
#include "shell/design_hooks.h"

#include <QTabWidget>
#include <QTextEdit>

#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "canvas/view/zoom_and_pan.h"
#include "design/notes/info_html.h"
#include "design/program/window_hooks.h"
#include "shell/app_state.h"
#include "shell/documents.h"
#include "shell/info_document.h"
#include "shell/win_main.h"

namespace {

// A widget that is neither a graphic view nor a note gives a default record. The HTML is fetched
// only on request, so a caller that needs just names and edited marks is spared that work.
document_record record_of(QWidget *document, bool with_html)
{
    if (auto *view = qobject_cast<myGraphicsView *>(document))
        return graphic_document_record(view);
    document_record d;
    if (auto *info = qobject_cast<info_document *>(document)) {
        d.kind = document_info;
        d.name = info->objectName();
        if (with_html)
            d.html = info->html_to_store();
        d.edited = info->editor_modified();
    }
    return d;
}

}  // namespace

void install_design_hooks(win_main *)
{
    // Each call goes through main_window, which is set once the window's
    // constructor has returned and cleared when it goes.
    window_hooks.add_document = [](int kind, const QString &name, view_data *&view, scene_data *&scene) {
        // add_document makes the new document current, so the globals read next are the caller's
        // results.
        add_document(kind, name);
        view = current_view;
        scene = current_scene;
        return true;
    };
    window_hooks.add_info_document = [](const QString &name, const QString &html) {
        // Remembered because add_document's result is not looked at here: if the current note is
        // null or unchanged afterwards, no note was added and the hook reports false.
        info_document *before = current_info_document;
        add_document(document_info, name);
        info_document *added = current_info_document;
        if (!added || added == before)
            return false;
        // A read makes each note's editor, and fills it, when its tab is
        // first shown.
        if (main_window && main_window->switch_deferrals > 0)
            added->set_html_later(html);
        else
            set_info_html(added->editor(), html);
        return true;
    };
    window_hooks.close_all_documents = [] {
        if (main_window)
            main_window->close_documents();
    };
    window_hooks.finish_file_read = [](quint8 type) {
        if (!main_window)
            return;
        // The file type is set before the switch to document 0, so that switch already runs under
        // the new type.
        main_window->change_file_type(char(type));
        main_window->change_document(0);
    };
    window_hooks.update_part_menu = [] {
        if (main_window)
            main_window->menu_part_update();
    };
    window_hooks.document_read = [](view_data *) {
        if (!current_view)
            return;
        // Outside a deferral, or for a file that is not a project, the view is zoomed at once.
        if (main_window && main_window->switch_deferrals > 0 && file_type == file_project) {
            // The document read is the drawing added last, its tab not shown.
            plan_first_view(current_view, true);
            return;
        }
        current_view->zoom_to_all();
    };
    window_hooks.deselect_all = [] {
        if (current_view)
            current_view->deselect_all();
    };
    window_hooks.message_parent = [] { return main_window_widget(); };
    window_hooks.open_documents = [](bool with_html) {
        QList<document_record> documents;
        if (!main_window)
            return documents;
        // A project is listed in tab order, notes included; other file types list just their
        // graphic views.
        if (file_type == file_project) {
            if (main_window->tab_widget)
                for (int i = 0; i < main_window->tab_widget->count(); ++i)
                    documents.append(record_of(main_window->tab_widget->widget(i), with_html));
        } else {
            for (myGraphicsView *view : qAsConst(document_views))
                documents.append(graphic_document_record(view));
        }
        return documents;
    };
}
