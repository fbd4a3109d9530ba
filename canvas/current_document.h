#pragma once
// The graphic document the canvas and its commands act on, and the lists of
// the open file's documents. Owned by the shell: add_document, the document
// switch and close change them, always through set_current_document so that
// the design records' current document never disagrees.

#include <QList>

#include "design/window_hooks.h"

class myGraphicsView;
class myGraphicsScene;
class QTextEdit;

// The view and scene of the current graphic document; none when nothing is
// open or an Info document is shown.
extern myGraphicsView *const &current_view;
extern myGraphicsScene *const &current_scene;
// Makes the pair current, here and for the design records.
void set_current_document(myGraphicsView *view, myGraphicsScene *scene);

// The rich-text editor of the Info document created last.
extern QTextEdit *current_text_editor;

// Every graphic view of the open file; the schematic sheet views in tab
// order (the symbol editor's view too); the board view (the footprint
// editor's view in a footprint file), none when there is no board.
extern QList<myGraphicsView *> document_views;
extern QList<myGraphicsView *> sheet_views;
extern myGraphicsView *board_view;

// Makes a document current for the lifetime of the guard and puts the
// previous pair back afterwards.
class current_document_guard {
public:
    current_document_guard(myGraphicsView *view, myGraphicsScene *scene);
    ~current_document_guard();
    current_document_guard(const current_document_guard &) = delete;
    current_document_guard &operator=(const current_document_guard &) = delete;

private:
    myGraphicsView *saved_view;
    myGraphicsScene *saved_scene;
};

// Recomputes every node mark and every object net of the project's board,
// with the board as the current document; nothing without a board.
void update_board_connectivity();

// A graphic document as the writer and the board computations see it.
document_record graphic_document_record(myGraphicsView *view);

// For every schematic sheet of the project: an empty date becomes today's,
// the page text becomes "Page n/m"; both texts' geometry is refreshed.
void update_sheet_title_fields();
