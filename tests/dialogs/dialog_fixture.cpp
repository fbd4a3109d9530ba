/*
 * Sets the program's globals to a known state for a dialog test, and makes one new view and scene
 * the current document for as long as a dialog_document lives.
 */
#include "dialog_fixture.h"

#include "canvas/view/current_document.h"
#include "design/program/settings_table.h"
#include "design/program/working_settings.h"
#include "design/records/object_data.h"
#include "design/records/static_tables.h"
#include "dialogs/init_resources.h"

void init_dialog_globals()
{
    static bool built = false;
    // The tables are built on the first call alone, while the settings below are reset on every
    // call, so one test's changes don't reach the next.
    if (!built) {
        init_resources();
        init_static_tables();
        init_layer_and_colour_rows();
        built = true;
    }
    reset_to_factory_values();
    apply_settings();
    current_unit = 0;
    file_type = file_project;
}

dialog_document::dialog_document(bool schematic, quint8 type)
{
    file_type = type;
    scene = new myGraphicsScene;
    view = new myGraphicsView(scene, nullptr, schematic ? 1 : 0, QStringLiteral("Doc"));
    set_current_document(view, scene);
}

dialog_document::~dialog_document()
{
    // Cleared before the deletes, so the current document doesn't point at a dead view or scene.
    set_current_document(nullptr, nullptr);
    delete view;
    delete scene;
}

object_data *dialog_document::add(object_data *object)
{
    scene->insert_object(object);
    return object;
}
