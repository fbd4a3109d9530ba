#pragma once
// Copy, Cut, Paste and Duplicate on a graphic document, as the main
// window's edit commands run them once they have refused a selection that
// holds the edited part's ident or value (selection_without_ident_value).

#include <QPoint>
#include <QtGlobal>

class myGraphicsView;

// True when no free object of the current view's selection is an ident or
// a value.
bool selection_without_ident_value();

// Ends the running operation, takes the select tool, and makes a deep copy
// of the selection the clipboard, marked with the document's kind and the
// file type; a paste of it is recorded as "Paste".
void copy_selection_to_clipboard(myGraphicsView *view, int document_kind);
// Copy, then the selection leaves the document in one undo step named
// macro_text, whose undo also empties the clipboard.
void cut_selection_to_clipboard(myGraphicsView *view, int document_kind, const QString &macro_text);
// The clipboard floats under the add tool, renumbered, centred on the mouse.
void start_paste(myGraphicsView *view);
// A renumbered copy of the selection floats under the add tool, centred on
// the mouse; the clipboard is left alone.
void start_duplicate(myGraphicsView *view);

// The mouse's position on the view's scene, rounded.
QPoint mouse_scene_point(const myGraphicsView *view);
// Centres the paste buffer on the snapped point in whole grid steps.
void centre_paste_buffer_on(const myGraphicsView *view, QPoint point);
