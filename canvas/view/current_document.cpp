/*
 * Keeps track of which document is current and prepares title blocks for showing. A switch goes
 * through set_current_document, which also passes the pair to the design records; the guard uses
 * it to switch for a scope and back, as the board computation does. Title fields are refreshed
 * from a sheet's place in sheet_views.
 */
#include "canvas/view/current_document.h"

#include <QDate>
#include <QLocale>

#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/board/board_connectivity.h"
#include "design/records/object_data.h"

static myGraphicsView *the_current_view = nullptr;
static myGraphicsScene *the_current_scene = nullptr;
// Read-only names for the static pointers: other files see each change but can't assign, which
// would bypass set_current_data.
myGraphicsView *const &current_view = the_current_view;
myGraphicsScene *const &current_scene = the_current_scene;
QList<myGraphicsView *> document_views;
QList<myGraphicsView *> sheet_views;
myGraphicsView *board_view = nullptr;

void set_current_document(myGraphicsView *view, myGraphicsScene *scene)
{
    the_current_view = view;
    the_current_scene = scene;
    set_current_data(view, scene);
}

// The initializers copy the old pair before the body replaces it.
current_document_guard::current_document_guard(myGraphicsView *view, myGraphicsScene *scene)
    : saved_view(current_view), saved_scene(current_scene)
{
    set_current_document(view, scene);
}

current_document_guard::~current_document_guard()
{
    set_current_document(saved_view, saved_scene);
}

void update_board_connectivity()
{
    if (!board_view)
        return;
    const current_document_guard board(board_view, board_view->scene);
    compute_board_connectivity();
}

document_record graphic_document_record(myGraphicsView *view)
{
    document_record d;
    d.kind = view->is_schematic ? document_sheet : document_board;
    d.name = view->name;
    d.view = view;
    d.scene = view->scene;
    d.edited = view->undo_stack.canUndo();
    return d;
}

namespace {

void update_title_fields(myGraphicsView *sheet, int index, int count)
{
    if (!sheet->title_date || !sheet->title_page)
        return;
    // The index counts from 0: index 0 of 3 sheets reads "Page 1/3".
    sheet->title_page->text = QStringLiteral("Page %1/%2").arg(index + 1).arg(count);
    sheet->title_date->update_geometry();
    sheet->title_page->update_geometry();
}

}  // namespace

void update_sheet_title_fields()
{
    const int count = sheet_views.size();
    for (int i = 0; i < count; ++i)
        update_title_fields(sheet_views.at(i), i, count);
}

void update_sheet_title_fields(myGraphicsView *sheet)
{
    // A view that is not in the list gives -1 and is left alone.
    const int index = sheet_views.indexOf(sheet);
    if (index >= 0)
        update_title_fields(sheet, index, sheet_views.size());
}

shown_title_date_scope::shown_title_date_scope(object_data *date)
{
    // filled stays null here, so the destructor leaves a text it did not write. An inner scope on
    // the same date therefore doesn't clear the outer one's text.
    if (!date || !date->text.isEmpty())
        return;
    filled = date;
    filled->text = QLocale::system().toString(QDate::currentDate(), QStringLiteral("d MMMM yyyy"));
    filled->update_geometry();
}

shown_title_date_scope::~shown_title_date_scope()
{
    if (!filled)
        return;
    filled->text.clear();
    filled->update_geometry();
}
