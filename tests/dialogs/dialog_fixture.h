#pragma once
// Documents and program state for the dialog tests: the static tables, the
// icons and the factory settings, and a view with its scene made current.

#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/program/program_state.h"

struct object_data;

// Builds the tables and resources once; resets the display unit to mm.
void init_dialog_globals();

// A document of the given kind and file type, current for its lifetime.
struct dialog_document {
    explicit dialog_document(bool schematic, quint8 type = file_project);
    ~dialog_document();
    dialog_document(const dialog_document &) = delete;
    dialog_document &operator=(const dialog_document &) = delete;

    myGraphicsScene *scene;
    myGraphicsView *view;

    // Adds an object to the scene, which then owns it.
    object_data *add(object_data *object);
};
