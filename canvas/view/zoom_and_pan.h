#pragma once
// The scale of a document view (a uniform scale: pixels per internal unit)
// and how it changes: scale steps within the view kind's limits, fits of a
// scene rectangle, the page fits, the initial view, panning by keys, and the
// pixel box of a scene rectangle.

#include <QGraphicsView>
#include <QRect>

class myGraphicsView;

// Scales by the factor, reduced to the view kind's maximum scale; a step
// that would show more than the scene rectangle is undone (false), and so
// is a factor of zero or less.
bool scale_view(myGraphicsView *view, double factor);
// A step of x1.25 or x0.8 about the anchor (view centre or under the mouse).
void zoom_in(myGraphicsView *view, QGraphicsView::ViewportAnchor anchor);
void zoom_out(myGraphicsView *view, QGraphicsView::ViewportAnchor anchor);
// Fits the scene rectangle given by inclusive corners, exactly or with 5 % margins.
void zoom_to_rect(myGraphicsView *view, qint32 x1, qint32 y1, qint32 x2, qint32 y2);
void zoom_to_rect_margin(myGraphicsView *view, qint32 x1, qint32 y1, qint32 x2, qint32 y2);
void zoom_page(myGraphicsView *view);
void zoom_page_width(myGraphicsView *view);
void zoom_page_height(myGraphicsView *view);
// First scale and position of a new view.
void initial_view(myGraphicsView *view);
// The first view of a new drawing whose tab is not shown, left for its
// first size: then it gets initial_view and, with all, the fit zoom_to_all
// gives its objects as they are now, as if both had run on that size.
// Until then its scale stays as it is and its scroll bars are off: Qt lays
// a view's scroll bars out again on a queued call after every change of
// their ranges, and with scroll bars to place that layout walks every tab
// page after the view's own. A view already given its first view gets
// zoom_to_all now when all is set.
void plan_first_view(myGraphicsView *view, bool all);
// Scrolls by a tenth of a page step.
void pan_up(myGraphicsView *view);
void pan_down(myGraphicsView *view);
void pan_left(myGraphicsView *view);
void pan_right(myGraphicsView *view);
// A box in viewport pixels around the rectangle's centre, at least 15 x 15
// pixels; the null box for the null rectangle.
QRect item_screen_box(const myGraphicsView *view, qint32 x1, qint32 y1, qint32 x2, qint32 y2);
QRect item_screen_box(const myGraphicsView *view, const QRect &rect);
// Index of the view's page size among the paper formats, in either
// orientation, or 30 when it is none of them.
int page_size_index(const myGraphicsView *view);
