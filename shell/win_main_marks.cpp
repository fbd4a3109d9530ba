// Undo and Redo in step with the document shown, and the modified marks of
// the tabs and the window. A document counts as modified while its undo
// history is away from the point it was last saved at, or while it holds a
// change made outside undo; the marks are always computed from that, never
// kept by hand, so undoing back to the saved point clears them and renaming
// or moving a tab keeps them.

#include "shell/win_main.h"

#include <utility>

#include <QAction>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>

#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_view.h"
#include "canvas/view/shell_hooks.h"
#include "shell/app_state.h"
#include "shell/canvas_tool_hooks.h"
#include "shell/design_hooks.h"
#include "shell/document_tabs.h"
#include "shell/documents.h"
#include "shell/info_document.h"

namespace {

// A document's change outside undo, kept on the document itself.
const char changed_outside_undo[] = "changed_outside_undo";

// Gives the tab text without its mark: a view's name field, or the object name for any other page.
// The "*" is added by the callers to the text shown, so it never gets into the name itself.
QString plain_name(const QWidget *document)
{
    if (auto *view = qobject_cast<const myGraphicsView *>(document))
        return view->name;
    return document->objectName();
}

}  // namespace

// The hooks let canvas code reach the window without knowing its class. They capture the window's
// pointer, so they must not be called once the window is gone.
void win_main::install_canvas_hooks()
{
    // Views made while the window is still being built (the library
    // preview) keep their undo stacks to themselves.
    shell_hooks.connect_undo_stack = [this](myGraphicsView *view) {
        if (main_window)
            connect_undo_stack(view);
    };
    shell_hooks.document_changed_outside_undo = [](myGraphicsView *view) { document_changed_outside_undo(view); };
    shell_hooks.available_parts = [this] {
        QList<QPair<QString, int>> parts;
        // The two lists are read as pairs by index. Stopping at the shorter one keeps at() in
        // range when their lengths differ: 5 idents and 3 numbers give 3 pairs.
        const int count = qMin(available_part_idents.size(), available_part_numbers.size());
        for (int i = 0; i < count; ++i)
            parts.append({available_part_idents.at(i), available_part_numbers.at(i)});
        return parts;
    };
    shell_hooks.check_tool_action = [this](quint8 tool) {
        // A tool without an action gives null and is passed over. setChecked() emits toggled but
        // not triggered, so slots on triggered do not run.
        if (QAction *action = tool_action_of(tool))
            action->setChecked(true);
    };
    shell_hooks.clear_status_message = [this] { status_bar->clearMessage(); };
    shell_hooks.selection_changed = [this] { change_selection(); };
    install_canvas_tool_hooks(this);
    install_design_hooks(this);
}

// Call once for each view, as a second call would double the connections. The view is compared
// with the shown one when the signal arrives, so a step in a hidden document leaves the Undo and
// Redo actions alone.
void win_main::connect_undo_stack(myGraphicsView *view)
{
    QUndoStack *stack = &view->undo_stack;
    connect(stack, &QUndoStack::canUndoChanged, this, [this, view](bool can_undo) {
        if (view == shown_view())
            edit_can_undo_changed(can_undo);
    });
    connect(stack, &QUndoStack::canRedoChanged, this, [this, view](bool can_redo) {
        if (view == shown_view())
            edit_can_redo_changed(can_redo);
    });
    // The texts name the next step, which changes with every step.
    connect(stack, &QUndoStack::indexChanged, this, [this, view] {
        // Going from three steps back to two, canUndo() stays true and canUndoChanged is silent,
        // so this is where the texts are renewed.
        if (view == shown_view()) {
            edit_can_undo_changed(view->undo_stack.canUndo());
            edit_can_redo_changed(view->undo_stack.canRedo());
        }
    });
    // Passed on for hidden views too, because their tabs also carry a mark.
    connect(stack, &QUndoStack::cleanChanged, this, [this, view] { update_modified_mark(view); });
}

void win_main::edit_can_undo_changed(bool can_undo)
{
    // A text editor is asked for its own undo state and the argument is ignored; a view uses the
    // argument and puts its step's name after "Undo". With neither shown, the action stays as it
    // was.
    if (QTextEdit *editor = shown_editor()) {
        act_edit_undo->setEnabled(editor->document()->isUndoAvailable());
    } else if (myGraphicsView *view = shown_view()) {
        act_edit_undo->setEnabled(can_undo);
        act_edit_undo->setText(tr("Undo") + QLatin1Char(' ') + view->undo_stack.undoText());
    }
    if (file_type == file_project && tab_widget)
        update_modified_mark(tab_widget->currentWidget());
    else
        update_modified_marks();
}

// Works as its Undo twin does but leaves the marks alone; on a change of index the twin has run
// just before and renewed them.
void win_main::edit_can_redo_changed(bool can_redo)
{
    if (QTextEdit *editor = shown_editor()) {
        act_edit_redo->setEnabled(editor->document()->isRedoAvailable());
    } else if (myGraphicsView *view = shown_view()) {
        act_edit_redo->setEnabled(can_redo);
        act_edit_redo->setText(tr("Redo") + QLatin1Char(' ') + view->undo_stack.redoText());
    }
}

bool win_main::document_is_modified(QWidget *document) const
{
    if (!document)
        return false;
    // Asked before the undo stack, because the stack can be clean while such a change is still
    // unsaved. Undoing does not clear the property; mark_all_saved does.
    if (document->property(changed_outside_undo).toBool())
        return true;
    // Saved at step 2 and now at step 3, the stack is not clean; one undo brings it back to 2 and
    // the document counts as unmodified.
    if (auto *view = qobject_cast<myGraphicsView *>(document))
        return !view->undo_stack.isClean();
    if (auto *info = qobject_cast<info_document *>(document))
        return info->editor_modified();
    return false;
}

void win_main::update_modified_marks()
{
    if (reading_file)
        return;  // marked once read, by mark_all_saved
    if (file_type == file_project && tab_widget) {
        // Both sets are rebuilt from the tabs that exist now, which drops pages since removed.
        // Waiting marks can go as well, because the loop works out every tab.
        marked_documents.clear();
        marks_waiting.clear();
        for (int i = 0; i < tab_widget->count(); ++i) {
            QWidget *page = tab_widget->widget(i);
            const bool modified = document_is_modified(page);
            const QString text = plain_name(page) + (modified ? QStringLiteral("*") : QString());
            // Setting a tab's text makes the tab bar lay itself out again, so an unchanged text is
            // left alone.
            if (tab_widget->tabText(i) != text)
                tab_widget->setTabText(i, text);
            if (modified)
                marked_documents.insert(page);
        }
        setWindowModified(file_changed_outside_undo || !marked_documents.isEmpty());
    } else if ((file_type == file_symbol || file_type == file_footprint) && !document_views.isEmpty()) {
        setWindowModified(file_changed_outside_undo || document_is_modified(document_views.first()));
    }
}

void win_main::update_modified_mark(QWidget *document)
{
    if (reading_file)
        return;  // marked once read, by mark_all_saved
    // A null document stands for the file as a whole. It and the files without tabs get the full
    // pass instead.
    if (file_type != file_project || !tab_widget || !document) {
        update_modified_marks();
        return;
    }
    // During a tab switch the mark is put off until switch_ended. The set keeps a document once,
    // however often it changes meanwhile.
    if (auto *tabs = qobject_cast<document_tabs *>(tab_widget); tabs && tabs->switching()) {
        marks_waiting.insert(document);
        return;
    }
    const int index = tab_widget->indexOf(document);
    // The page has left the tabs. Kept in the set, it would hold the window modified with no tab
    // to show why.
    if (index < 0) {
        marked_documents.remove(document);
    } else {
        const bool modified = document_is_modified(document);
        const QString text = plain_name(document) + (modified ? QStringLiteral("*") : QString());
        if (tab_widget->tabText(index) != text)
            tab_widget->setTabText(index, text);
        if (modified)
            marked_documents.insert(document);
        else
            marked_documents.remove(document);
    }
    setWindowModified(file_changed_outside_undo || !marked_documents.isEmpty());
}

void win_main::switch_ended()
{
    // The member is emptied before the loop because update_modified_mark may insert into it or
    // clear it, which would upset a loop running over the member itself.
    const QSet<QWidget *> waiting = std::exchange(marks_waiting, {});
    for (QWidget *document : waiting)
        update_modified_mark(document);
}

void win_main::mark_changed_outside_undo(QWidget *document)
{
    if (document)
        document->setProperty(changed_outside_undo, true);
    else
        file_changed_outside_undo = true;
    update_modified_mark(document);
}

// setClean() can call update_modified_mark through cleanChanged while the other flags are still
// old, so the full pass must come last. That pass returns early while reading_file is set, so the
// flag has to be off by then.
void win_main::mark_all_saved()
{
    for (myGraphicsView *view : document_views) {
        view->undo_stack.setClean();
        view->setProperty(changed_outside_undo, false);
    }
    for (info_document *info : text_documents) {
        // No editor may have been made for a text yet; then there is no modified state to reset.
        if (QTextEdit *editor = info->made_editor())
            editor->document()->setModified(false);
        info->setProperty(changed_outside_undo, false);
    }
    file_changed_outside_undo = false;
    update_modified_marks();
}

// Entry point for code that does not hold the window. Before main_window is set, the call does
// nothing.
void document_changed_outside_undo(QWidget *document)
{
    if (main_window)
        main_window->mark_changed_outside_undo(document);
}
