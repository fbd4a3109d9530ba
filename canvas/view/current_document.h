#pragma once
// The graphic document the canvas and its commands act on, and the lists of
// the open file's documents. Owned by the shell: add_document, the document
// switch and close change them, always through set_current_document so that
// the design records' current document never disagrees.

#include <QList>

#include "design/program/window_hooks.h"

class myGraphicsView;
class myGraphicsScene;
struct object_data;

// The view and scene of the current graphic document; none when nothing is
// open or an Info document is shown.
extern myGraphicsView *const &current_view;
extern myGraphicsScene *const &current_scene;
// Makes the pair current, here and for the design records.
void set_current_document(myGraphicsView *view, myGraphicsScene *scene);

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

// For every schematic sheet of the project: the page text becomes
// "Page n/m", and its geometry and the date's are refreshed. The date keeps
// its stored text (an unedited sheet is saved with the date it was read
// with); an empty one is shown as today's by shown_title_date_scope.
void update_sheet_title_fields();
// The same for one sheet (a paint lays out the texts of the sheet it shows
// alone, so that a repaint costs the same with one sheet or thousands).
void update_sheet_title_fields(myGraphicsView *sheet);

// While the scope lives, a sheet's empty title-block date (the record
// given; none for no sheet) holds today's date in the form "d MMMM yyyy",
// as the title block shows it, with its geometry; the record gets its
// empty text back at the end. A date with a text is left alone, so scopes
// nest.
class shown_title_date_scope {
public:
    explicit shown_title_date_scope(object_data *date);
    ~shown_title_date_scope();
    shown_title_date_scope(const shown_title_date_scope &) = delete;
    shown_title_date_scope &operator=(const shown_title_date_scope &) = delete;

private:
    object_data *filled = nullptr;
};
