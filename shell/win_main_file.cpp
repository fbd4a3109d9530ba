// The File menu: New, Open, Examples, the recent files, Close, Save, Save
// As, Print and Print to PDF. A new project, schematic symbol or PCB
// footprint is made from the general default settings.

#include "shell/win_main.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QSettings>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>

#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/board/ratsnest.h"
#include "design/notes/info_html.h"
#include "design/program/settings_table.h"
#include "design/program/working_settings.h"
#include "design/records/design_state.h"
#include "design/records/object_data.h"
#include "dialogs/dialog_common.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/win_part_select.h"
#include "outputs/note_print.h"
#include "outputs/output_files.h"
#include "outputs/pdf_output.h"
#include "outputs/win_print.h"
#include "shell/app_state.h"
#include "shell/documents.h"
#include "shell/info_document.h"

namespace {

// A text of the new part's drawing, every field but these zero or empty.
void add_part_text(quint8 kind, quint8 layer, const QPoint &position)
{
    // Without a current scene there is nothing to hold the text, so callers make and show the
    // document first.
    if (!current_scene)
        return;
    auto *text = new object_data(kind);
    text->layer = layer;
    text->layerto = layer;
    text->point1 = position;
    text->textheight = 8;
    text->bold = 0;
    text->italic = 0;
    text->textposition = pos_right;
    // The geometry is worked out from the fields set above, so this comes after them and before
    // the scene gets the object.
    text->update_geometry();
    current_scene->insert_object(text);
}

// Reads the general defaults, then applies them; the callers do this after adding a document.
void use_general_default_settings()
{
    read_general_default_settings();
    apply_settings();
}

// The folder of an opened project is where the next project dialog starts.
void remember_project_dir(const QString &path)
{
    // Qt's path functions work with forward slashes, so the path is converted for QFileInfo and
    // the folder is turned back to the platform's form for storing.
    project_dir = QDir::toNativeSeparators(QFileInfo(QDir::fromNativeSeparators(path)).absolutePath());
    settings_store->setValue(QStringLiteral("directory_prj"), project_dir);
}

}  // namespace

// Replaces the open file with an untitled project of one sheet, one board and one Info document.
// Nothing is closed until maybe_save() agrees; it answers false when the user cancels or the save
// fails, and the old file then stays as it is.
void win_main::file_new_prj()
{
    if (!maybe_save())
        return;
    close_all_documents();
    start_untitled_file(tr("New Project") + QStringLiteral(".tvn"));
    change_file_type(file_project);
    add_document(document_sheet, default_document_name(document_sheet));
    use_general_default_settings();
    add_document(document_board, default_document_name(document_board));
    use_general_default_settings();
    add_document(document_info, default_document_name(document_info));
    // The sheet was added first, so index 0 shows it rather than the Info document added last.
    change_document(0);
    ratsnest_lines.clear();
    if (tab_widget)
        tab_widget->setUpdatesEnabled(true);
    // A new project has no components yet, so the count starts from zero; open_file() instead
    // raises it to the highest idstamp it finds.
    idstamp_counter = 0;
}

// Starts an untitled symbol with an ident and a value text. The old file is closed before the
// chooser opens, so leaving the chooser without a choice still gives a new symbol.
void win_main::file_new_ssf()
{
    if (!maybe_save())
        return;
    close_all_documents();
    {
        // The choice comes back through part_selection_result, not through the result of exec().
        win_part_select chooser(this, standard_dialog_flags(), 0);
        chooser.exec();
    }
    // A symbol has at least one part, also when the chooser was closed
    // without a choice.
    if (part_selection_result < 1)
        part_selection_result = 1;
    start_untitled_file(tr("New SCH Symbol") + QStringLiteral(".ssf"));
    change_file_type(file_symbol);
    add_document(document_sheet, tr("Schematic Symbol"));
    menu_part_update();
    use_general_default_settings();
    change_document(0);
    add_part_text(kind_ident, layer_normal, QPoint(0, 0));
    // Placed 10000 units from the ident text along y, so that the two do not start at the same
    // point.
    add_part_text(kind_value, layer_normal, QPoint(0, 10000));
    if (current_view)
        current_view->setUpdatesEnabled(true);
}

// Works like file_new_ssf() but without a part chooser, and the drawing gets only an ident text,
// on the top silk layer.
void win_main::file_new_pff()
{
    if (!maybe_save())
        return;
    close_all_documents();
    start_untitled_file(tr("New PCB Footprint") + QStringLiteral(".pff"));
    change_file_type(file_footprint);
    add_document(document_board, tr("PCB Footprint"));
    use_general_default_settings();
    change_document(0);
    add_part_text(kind_ident, layer_silk_top, QPoint(0, 0));
    if (current_view)
        current_view->setUpdatesEnabled(true);
}

void win_main::file_open_prj()
{
    // The save question comes before the file dialog. Cancelling the dialog afterwards leaves the
    // current file open, because open_file() is what closes the documents.
    if (!maybe_save())
        return;
    const QString path = open_project_dialog(this);
    if (path.isEmpty())
        return;
    open_file(path);
    remember_project_dir(path);
}

void win_main::file_open_examples()
{
    if (!maybe_save())
        return;
    const QString path = open_project_dialog_in_projects(this);
    if (path.isEmpty())
        return;
    open_file(path);
    remember_project_dir(path);
}

void win_main::file_open_ssf()
{
    if (!maybe_save())
        return;
    const QString path = open_symbol_dialog(this);
    if (!path.isEmpty())
        open_file(path);
}

void win_main::file_open_pff()
{
    if (!maybe_save())
        return;
    const QString path = open_footprint_dialog(this);
    if (!path.isEmpty())
        open_file(path);
}

void win_main::file_recent_1()
{
    // The menu counts from 1 and the list from 0. open_recent() asks the save question itself, so
    // it is not asked here.
    open_recent(0);
}
void win_main::file_recent_2()
{
    open_recent(1);
}
void win_main::file_recent_3()
{
    open_recent(2);
}
void win_main::file_recent_4()
{
    open_recent(3);
}

void win_main::file_close()
{
    if (maybe_save())
        close_all_documents();
}

void win_main::file_save()
{
    // An untitled file has an empty path, so it can only be stored through Save As.
    if (file_type == file_none || untitled)
        return;
    save_current_file();
}

void win_main::file_save_as()
{
    if (file_type == file_none)
        return;
    // save_to_file() neither ends a running mouse action nor checks the anchor point, so both are
    // done here, as save_current_file() does for a plain save.
    if (current_view)
        current_view->escape();
    if ((file_type == file_symbol || file_type == file_footprint) && !check_anchor_point())
        return;
    const QString path = ask_save_path(current_file_path);
    if (!path.isEmpty())
        save_to_file(path);
}

// The editor of the Info tab shown, its note in it.
static QTextEdit *shown_info_editor(QTabWidget *tabs)
{
    // The cast gives null when the tab shown is not an Info document, and the callers then stop
    // without printing.
    auto *info = tabs ? qobject_cast<info_document *>(tabs->currentWidget()) : nullptr;
    if (!info)
        return nullptr;
    QTextEdit *editor = info->editor();
    load_info_html(editor);
    return editor;
}

void win_main::file_print()
{
    if (file_type == file_none)
        return;
    // An Info document is text and is printed straight from its editor's document; a drawing goes
    // through the win_print dialog instead.
    if (current_document_kind() == document_info) {
        QTextEdit *editor = shown_info_editor(tab_widget);
        if (!editor)
            return;
        QPrinter printer(QPrinter::HighResolution);
        printer.setFullPage(true);
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() == QDialog::Accepted)
            print_text_document(*editor->document(), printer);
        return;
    }
    if (!current_view)
        return;
    current_view->escape();
    // The last argument is what tells the two commands apart: false here, true in
    // file_print_to_pdf().
    win_print dialog(this, standard_dialog_flags(), false);
    dialog.exec();
}

void win_main::file_print_to_pdf()
{
    if (file_type == file_none)
        return;
    if (current_document_kind() == document_info) {
        QTextEdit *editor = shown_info_editor(tab_widget);
        if (!editor)
            return;
        const QString path = save_pdf_dialog(this, QString());
        if (path.isEmpty())
            return;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        pdf_output pdf(path);
        QString reason;
        // The printer is prepared by begin() before anything is drawn, and commit() finishes the
        // file only after the whole text is printed. Either step can fail; written then ends up
        // false and reason is passed on to the message.
        bool written = pdf.begin(printer, reason);
        if (written) {
            // Lives only inside this block, so it is gone before a failure message opens.
            wait_cursor_scope wait;
            print_text_document(*editor->document(), printer);
            written = pdf.commit(reason);
        }
        if (!written)
            show_pdf_write_failure(this, path, reason);
        return;
    }
    if (!current_view)
        return;
    current_view->escape();
    win_print dialog(this, standard_dialog_flags(), true);
    dialog.exec();
}
