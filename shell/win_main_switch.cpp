// Switching between file types and between the documents of the open file:
// title, menu bar, toolbars and which commands are enabled.

#include "shell/win_main.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include <QCursor>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>

#include "canvas/commands/command_support.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "canvas/view/zoom.h"
#include "design/notes/info_html.h"
#include "dialogs/simplified_note_guard.h"
#include "dialogs/win_find_text.h"
#include "shell/app_state.h"
#include "shell/documents.h"
#include "shell/info_document.h"

void win_main::change_file_type(char new_file_type)
{
    if (new_file_type == file_none) {
        file_type = file_none;
        setWindowTitle(QStringLiteral("Ardvin"));
        setWindowModified(false);
        for (QAction *action : {act_file_close,
                                act_file_save,
                                act_file_save_as,
                                act_file_print,
                                act_file_print_to_pdf,
                                act_documents_update_netlist,
                                act_documents_realtime_drc,
                                act_documents_insulation_check,
                                act_actions_zoom,
                                act_actions_zoom_to_all,
                                act_actions_select,
                                act_actions_hand,
                                act_actions_connection,
                                act_actions_ground_plane,
                                act_actions_edit_node,
                                act_actions_polyline,
                                act_actions_circle,
                                act_actions_rectangle,
                                act_actions_polygon,
                                act_actions_text,
                                act_actions_pin,
                                act_actions_padvia,
                                act_actions_add,
                                act_actions_port,
                                act_actions_edit_component,
                                act_actions_add_power,
                                act_actions_set_origin,
                                act_actions_ruler})
            action->setEnabled(false);
        for (QWidget *widget : status_widgets_of_file())
            widget->setEnabled(false);
        menuBar()->clear();
        menuBar()->addMenu(file_menu);
        menuBar()->addMenu(tools_menu);
        menuBar()->addMenu(help_menu);
        // close_all_documents has deleted the documents already.
        tab_widget = nullptr;
        forget_current_documents();
        return;
    }

    file_type = quint8(new_file_type);
    for (QAction *action :
         {act_file_close, act_file_save_as, act_file_print, act_file_print_to_pdf, act_actions_zoom,
          act_actions_zoom_to_all, act_actions_select, act_actions_hand, act_actions_edit_node, act_actions_polyline,
          act_actions_circle, act_actions_rectangle, act_actions_polygon, act_actions_text})
        action->setEnabled(true);
    const bool project = file_type == file_project;
    act_actions_add->setEnabled(project);
    act_edit_find->setEnabled(project);
    if (project)
        document_menu->setTitle(tr("&Document"));
    else if (file_type == file_symbol)
        document_menu->setTitle(tr("&Symbol"));
    else
        document_menu->setTitle(tr("&Footprint"));
    for (QWidget *widget : status_widgets_of_file())
        widget->setEnabled(true);
}

void win_main::change_document(int doc)
{
    if (switch_deferrals > 0) {
        deferred_document = doc;
        return;
    }
    if (file_type == file_project && tab_widget && doc >= 0 && doc < tab_widget->count()
        && tab_widget->currentIndex() != doc) {
        // Making the tab current runs this switch through the tab widget.
        tab_widget->setCurrentIndex(doc);
        if (!tab_widget->signalsBlocked())
            return;
    }
    switch_to_document(doc);
}

void win_main::switch_to_document(int doc)
{
    net_highlight_on = 0;
    if (placement_pending && current_view)
        current_view->escape();
    // The hit list and the hover and press links name records of the
    // document being left; none of them may follow into the next one.
    forget_document_links(current_view);
    delete style_window.data();
    style_window = nullptr;
    delete find_text_window.data();
    find_text_window = nullptr;
    menuBar()->clear();
    menuBar()->addMenu(file_menu);

    int kind = -1;
    if (file_type == file_project) {
        // No tabs happens only while a project is being closed.
        if (!tab_widget || doc < 0 || doc >= tab_widget->count())
            return;
        kind = document_kind_of(tab_widget->widget(doc));
    } else if (file_type == file_symbol || file_type == file_footprint) {
        if (document_views.isEmpty())
            return;
        kind = file_type == file_symbol ? document_sheet : document_board;
    }
    if (kind == document_sheet || kind == document_board)
        show_graphic_document(doc);
    else if (kind == document_info)
        show_info_document(doc);
    else
        return;
    menuBar()->addMenu(help_menu);
    update_tools_for_layer();
}

void win_main::show_graphic_document(int doc)
{
    zoom_toolbar->setEnabled(true);
    zoom_toolbar->show();
    drawing_toolbar->setEnabled(true);
    drawing_toolbar->show();
    act_actions_ruler->setEnabled(true);
    // Page Up and Page Down zoom a drawing; an Info document pages with them.
    act_mainwindow_zoom_in->setEnabled(true);
    act_mainwindow_zoom_out->setEnabled(true);

    myGraphicsView *view =
        file_type == file_project ? static_cast<myGraphicsView *>(tab_widget->widget(doc)) : document_views.first();
    set_current_document(view, view->scene);

    const bool project = file_type == file_project;
    if (view->is_schematic) {
        act_actions_pin->setEnabled(file_type == file_symbol);
        for (QAction *action : {act_actions_port, act_actions_add_power, act_actions_edit_component})
            action->setEnabled(project);
        for (QAction *action :
             {act_actions_set_origin, act_actions_padvia, act_documents_clean_up, act_documents_update_netlist,
              act_documents_realtime_drc, act_documents_insulation_check, act_output_gerber, act_output_drill,
              act_output_board_and_drills})
            action->setEnabled(false);
        act_output_bom->setEnabled(true);
        if (QToolButton *button = node_edit_button())
            button->setMenu(nullptr);
        act_actions_edit_node->setIcon(QIcon(QStringLiteral(":/Resources/chart_line.png")));
    } else {
        act_actions_edit_component->setEnabled(file_type != file_footprint);
        act_actions_set_origin->setEnabled(true);
        act_actions_padvia->setEnabled(true);
        for (QAction *action : {act_actions_pin, act_actions_port, act_actions_add_power})
            action->setEnabled(false);
        for (QAction *action : {act_documents_clean_up, act_documents_update_netlist, act_documents_realtime_drc,
                                act_documents_insulation_check})
            action->setEnabled(project);
        act_output_bom->setEnabled(false);
        for (QAction *action : {act_output_gerber, act_output_drill, act_output_board_and_drills})
            action->setEnabled(true);
        if (QToolButton *button = node_edit_button())
            button->setMenu(node_layer_menu);
        act_actions_edit_node->setIcon(QIcon(node_edit_all_layers ? QStringLiteral(":/Resources/chart_line.png")
                                                                  : QStringLiteral(":/Resources/chart_line2.png")));
    }
    project_menu_dirty = true;
    view->selection_rect_stale = 1;

    sb_refresh();
    sb_grid_tooltip();
    sb_style_tooltip();
    update_zoom_text(zoom_box);
    view->restore_tool();
    act_edit_undo->setEnabled(view->undo_stack.canUndo());
    act_edit_redo->setEnabled(view->undo_stack.canRedo());

    menuBar()->addMenu(edit_menu);
    if (file_type == file_project) {
        menuBar()->addMenu(project_menu);
        menuBar()->addMenu(document_menu);
        menuBar()->addMenu(output_menu);
    } else {
        menuBar()->addMenu(document_menu);
        if (file_type == file_symbol)
            menuBar()->addMenu(part_menu);
    }
    menuBar()->addMenu(tools_menu);
    edit_can_undo_changed(view->undo_stack.canUndo());
    edit_can_redo_changed(view->undo_stack.canRedo());
    // Cut, Copy and Paste follow this drawing again, not an Info document.
    change_selection();
}

void win_main::show_info_document(int doc)
{
    zoom_toolbar->setEnabled(false);
    zoom_toolbar->hide();
    drawing_toolbar->setEnabled(false);
    drawing_toolbar->hide();
    act_documents_realtime_drc->setEnabled(false);
    act_documents_insulation_check->setEnabled(false);
    act_mainwindow_zoom_in->setEnabled(false);
    act_mainwindow_zoom_out->setEnabled(false);

    auto *page = static_cast<info_document *>(tab_widget->widget(doc));
    current_info_document = page;
    // The switch that the end of a read runs through the last Info document
    // leaves its tab hidden: its editor is made, and its note put into it,
    // only when its tab is current (the switch to it comes again then).
    QTextEdit *editor = tab_widget->currentWidget() == page ? page->editor() : page->made_editor();
    // A note is put into its editor once the editor is shown, unless no
    // window shows it: a note put into a hidden editor is laid out three
    // times as it is first shown.
    if (editor && (editor->isVisible() || !isVisible()))
        load_info_html(editor);
    project_menu_dirty = true;

    menuBar()->addMenu(text_edit_menu);
    menuBar()->addMenu(project_menu);
    menuBar()->addMenu(tools_menu);
    sb_refresh();
    act_edit_undo->setText(tr("Undo"));
    act_edit_undo->setEnabled(editor && editor->document()->isUndoAvailable());
    act_edit_redo->setText(tr("Redo"));
    act_edit_redo->setEnabled(editor && editor->document()->isRedoAvailable());
    // The editor's own selection and the clipboard decide (connect_info_editor
    // keeps them up to date while the document is shown).
    act_edit_cut->setEnabled(editor && editor->textCursor().hasSelection());
    act_edit_copy->setEnabled(editor && editor->textCursor().hasSelection());
    act_edit_paste->setEnabled(editor && info_note_can_paste(editor));
}

void win_main::TE_popup_menu(const QPoint &)
{
    text_edit_menu->popup(QCursor::pos());
}

myGraphicsView *win_main::shown_view() const
{
    if (file_type == file_none || current_document_kind() == document_info)
        return nullptr;
    return current_view;
}

QTextEdit *win_main::shown_editor() const
{
    if (file_type != file_project || current_document_kind() != document_info)
        return nullptr;
    // The Info tab shown: its editor exists once it is shown, else is made.
    return static_cast<info_document *>(tab_widget->currentWidget())->editor();
}

QList<QWidget *> win_main::status_widgets_of_file() const
{
    return {grid_button, style_button, unit_box, zoom_box};
}

void win_main::forget_current_documents()
{
    set_current_document(nullptr, nullptr);
    current_info_document = nullptr;
}
