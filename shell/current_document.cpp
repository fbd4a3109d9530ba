/*
 * Keeps the current view and scene as one pair: other code reads them through constant references,
 * and set_current_document changes both and passes them on to set_current_data. The guard switches
 * the pair for a scope.
 */
#include "shell/current_document.h"

#include "canvas/my_graphics_scene.h"
#include "canvas/my_graphics_view.h"

static myGraphicsView *the_current_view = nullptr;
static myGraphicsScene *the_current_scene = nullptr;
myGraphicsView *const &current_view = the_current_view;
myGraphicsScene *const &current_scene = the_current_scene;
QTextEdit *current_text_editor = nullptr;
QList<myGraphicsView *> document_views;
QList<myGraphicsView *> sheet_views;
myGraphicsView *board_view = nullptr;

void set_current_document(myGraphicsView *view, myGraphicsScene *scene)
{
    the_current_view = view;
    the_current_scene = scene;
    set_current_data(view, scene);
}

// The initialisers save the old pair before the body replaces it, so nested guards unwind
// correctly.
current_document_guard::current_document_guard(myGraphicsView *view, myGraphicsScene *scene)
    : saved_view(current_view), saved_scene(current_scene)
{
    set_current_document(view, scene);
}

current_document_guard::~current_document_guard()
{
    set_current_document(saved_view, saved_scene);
}

