#pragma once
// What the application shell alone owns: the main window, its two modeless
// tool windows and the record of changes made outside undo. The program-wide
// values live in design/program/program_state.h, which this header brings along.

#include <QPointer>

#include "design/program/program_state.h"

class QWidget;
class win_main;

// The one main window; none until its constructor has returned.
extern win_main *main_window;
// The main window as the parent of message boxes (none before it exists).
QWidget *main_window_widget();

// The modeless text-style and find-text windows, at most one of each (the
// find window is defined with it in dialogs/, as the XML editor shares it).
extern QPointer<QWidget> style_window;
extern QPointer<QWidget> find_text_window;

// Records a change of a document that is not an undo command (settings,
// documents manager, wire pen width); the document (a graphic view or an
// Info editor, or none for the file as a whole) then counts as modified until
// the next save.
void document_changed_outside_undo(QWidget *document = nullptr);
