/*
 * Swaps a sheet's page size and title block texts with the values the command keeps. Both
 * directions run the same exchange, with the command's own view made current for its duration, so
 * the change reaches that sheet even when another one is shown.
 */
#include "canvas/commands/change_page_and_labelling.h"

#include <QCoreApplication>
#include <utility>

#include "canvas/view/current_document.h"
#include "canvas/view/geometry_bridge.h"
#include "canvas/view/my_graphics_view.h"
#include "design/records/object_data.h"

change_page_and_labelling::change_page_and_labelling(myGraphicsView *view_, qint32 page_width_, qint32 page_height_,
                                                     const QString &organization_, const QString &title_,
                                                     const QString &document_number_, const QString &revision_)
    : view(view_), page_width(page_width_), page_height(page_height_), organization(organization_), title(title_),
      document_number(document_number_), revision(revision_)
{
    setText(QCoreApplication::translate("change_page_and_labelling", "Change Page and Labelling Properties"));
}

change_page_and_labelling::~change_page_and_labelling() = default;

void change_page_and_labelling::exchange()
{
    // The title texts are laid out as their own sheet shows them.
    current_document_guard guard(view, view->scene);
    std::swap(view->page_width, page_width);
    std::swap(view->page_height, page_height);
    // The pairs point at the command's own strings, so the swap below leaves the old text in the
    // members, ready for the next run.
    const std::pair<object_data *, QString *> texts[] = {{view->title_organization, &organization},
                                                         {view->title_title, &title},
                                                         {view->title_doc_num, &document_number},
                                                         {view->title_rev, &revision}};
    for (const auto &entry : texts) {
        // A sheet may lack some of these texts; the kept string for a missing one stays as it is.
        if (!entry.first)
            continue;
        // The text changes before the refresh, which would otherwise lay out the old one.
        std::swap(entry.first->text, *entry.second);
        refresh_geometry(entry.first);
    }
}

void change_page_and_labelling::undo()
{
    exchange();
}

void change_page_and_labelling::redo()
{
    exchange();
}
