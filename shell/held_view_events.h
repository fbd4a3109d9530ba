#pragma once
// The events Qt posts while a document's widgets are made (a drawing's view,
// a scroll area, or an Info document's page), held out of the queue of
// posted events while a read adds its documents.
//
// Each new widget posts a polish request, each new layout a request to be
// laid out, and a scroll area queues a call that shows or hides its scroll
// bars whenever their ranges change. Qt searches the whole queue when a
// widget that already has an event waiting gets another one of a kind it
// merges (a layout request), and again when such a widget is deleted (the
// scroll area replaces its first viewport): left in the queue, the events of
// every drawing already read made each new one cost time growing with their
// number. Taken out as each drawing is made, the queue stays short; at the
// end of the read the calls and layout requests are posted again, in the
// order of the drawings, to be delivered as they would have been. The
// polish requests go for good where an ancestor is still to be polished:
// that polish covers the page's widgets before their own requests would
// have been delivered, which then did nothing.

#include <QList>
#include <QPointer>

class QObject;
class QWidget;

class held_view_events {
public:
    // A scene just made, not yet shown by any view: the report of its
    // changes that it queued as it was made runs now. Queued, it would
    // make Qt search the queue for every drawing read before, once for
    // each drawing, as the queue is delivered.
    static void settle_new_scene(QObject *scene);
    // A document's page just made, not yet shown or used: its posted events
    // leave the queue.
    void hold(QWidget *page);
    // Posts again what hold took out that is still to be delivered, page
    // by page in the order held; pages gone since are skipped.
    void release();
    int held_pages() const { return pages.size(); }

private:
    struct held_page {
        QPointer<QWidget> page;
        bool scroll_bars = false;  // the queued layout of its scroll bars
        QList<QPointer<QWidget>> layouts;
    };
    QList<held_page> pages;
};
