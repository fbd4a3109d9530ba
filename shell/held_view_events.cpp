#include "shell/held_view_events.h"

#include <utility>

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QMetaObject>
#include <QWidget>

namespace {

// Qt's own queued slots: a scroll area's layout of its scroll bars after
// their ranges changed, and a scene's report of the areas it changed.
const char scroll_bar_slot[] = "_q_showOrHideScrollBars";
const char scene_slot[] = "_q_emitUpdated";

bool has_slot(const QObject *object, const char *name)
{
    return object->metaObject()->indexOfMethod(QByteArray(QByteArray(name) + "()").constData()) >= 0;
}

// True when an ancestor of the widget is not polished yet: polishing it
// polishes all the widgets under it.
bool polished_with_an_ancestor(const QWidget *widget)
{
    for (const QWidget *w = widget->parentWidget(); w; w = w->parentWidget())
        if (!w->testAttribute(Qt::WA_WState_Polished))
            return true;
    return false;
}

}  // namespace

void held_view_events::settle_new_scene(QObject *scene)
{
    if (!scene || !has_slot(scene, scene_slot))
        return;
    QCoreApplication::removePostedEvents(scene, QEvent::MetaCall);
    QMetaObject::invokeMethod(scene, scene_slot, Qt::DirectConnection);
}

void held_view_events::hold(QWidget *page)
{
    if (!page)
        return;
    held_page held;
    held.page = page;
    QList<QWidget *> widgets = page->findChildren<QWidget *>();
    widgets.prepend(page);
    const bool polish_follows = polished_with_an_ancestor(page);
    for (QWidget *widget : qAsConst(widgets)) {
        if (polish_follows)
            QCoreApplication::removePostedEvents(widget, QEvent::PolishRequest);
        if (widget->layout()) {
            QCoreApplication::removePostedEvents(widget, QEvent::LayoutRequest);
            held.layouts.append(widget);
        }
    }
    // A page just made has no queued call but Qt's own.
    if (has_slot(page, scroll_bar_slot)) {
        QCoreApplication::removePostedEvents(page, QEvent::MetaCall);
        held.scroll_bars = true;
    }
    pages.append(held);
}

void held_view_events::release()
{
    const QList<held_page> taken = std::exchange(pages, {});
    for (const held_page &held : taken) {
        for (const QPointer<QWidget> &widget : held.layouts)
            if (widget)
                QCoreApplication::postEvent(widget, new QEvent(QEvent::LayoutRequest));
        if (held.page && held.scroll_bars)
            QMetaObject::invokeMethod(held.page, scroll_bar_slot, Qt::QueuedConnection);
    }
}
