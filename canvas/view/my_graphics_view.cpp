/*
 * Builds and tears down the canvas widget, which is at the same time its document's record, and
 * refreshes it when no input event does so. Teardown depends on its order: unfinished drawings,
 * then the undo commands, then links and components, and last the global lists and pointers that
 * name this view.
 */
#include "canvas/view/my_graphics_view.h"

#include <QLabel>
#include <QMouseEvent>

#include "canvas/commands/command_support.h"
#include "canvas/view/canvas_state.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/shell_hooks.h"
#include "design/board/clearance_state.h"
#include "design/program/program_state.h"
#include "design/records/design_state.h"
#include "design/records/object_data.h"

myGraphicsView::myGraphicsView(myGraphicsScene *scene_, QWidget *parent, quint8 is_schematic_, const QString &name_)
    : QGraphicsView(scene_, parent), view_data(is_schematic_, name_), scene(scene_)
{
    // The hook is optional, so a view can also be made where no window has installed it.
    if (shell_hooks.connect_undo_stack)
        shell_hooks.connect_undo_stack(this);
    setRenderHint(QPainter::Antialiasing, false);
    setRenderHint(QPainter::TextAntialiasing, false);
    setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The scene holds no toolkit items from which Qt could derive an extent, so the scrollable
    // area is fixed here, 2000000 units to each side of zero.
    setSceneRect(-2000000, -2000000, 4000000, 4000000);
    create_zoom_cursor(this);
    // Clearance checking concerns boards only; all six distances start from the same default.
    if (!is_schematic) {
        drc_line_line = drc_line_via = drc_via_via = default_clearance;
        insulation_line_line = insulation_line_via = insulation_via_via = default_clearance;
        realtime_drc_enabled = true;
        low_insulation_check = true;
    }
    drag_delta = QPoint(0, 0);
    dynamic_ratsnest_on = 0;
    // Without tracking, Qt reports moves only while a button is held, and hover marks and
    // read-outs need the others too.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    ruler_label = new QLabel(this);
    ruler_label->hide();
    ruler_label->setMargin(5);
    ruler_label->setAutoFillBackground(true);
    ruler_label->setBackgroundRole(QPalette::ToolTipBase);
    ruler_label->setForegroundRole(QPalette::ToolTipText);
    ruler_label->setFrameShape(QFrame::Box);
}

myGraphicsView::~myGraphicsView()
{
    // What is being drawn belongs to the view until an undo step takes it,
    // which leaves the link none.
    delete route_segment;
    // Deleting a null pointer does nothing, so no test for a drawing in progress is needed.
    delete drawing_polyline;
    delete drawing_polygon;
    delete drawing_shape;
    route_segment = drawing_polyline = drawing_polygon = drawing_shape = nullptr;
    // The commands go first, while every record they may name still exists.
    undo_stack.clear();
    forget_document_links(this);
    clear_components();
    document_views.removeAll(this);
    sheet_views.removeAll(this);
    if (board_view == this)
        board_view = nullptr;
    if (current_view == this)
        set_current_document(nullptr, nullptr);
}

void myGraphicsView::repaint_view()
{
    // Enabling updates again schedules a repaint of the widget; the viewport is a widget of its
    // own and is asked separately.
    setUpdatesEnabled(false);
    setUpdatesEnabled(true);
    viewport()->update();
}

void myGraphicsView::send_synthetic_mouse_move()
{
    const QPoint pos = viewport()->mapFromGlobal(QCursor::pos());
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // The handler is called directly, not through the event queue, so the cursor point is up to
    // date on return if this view is current.
    mouseMoveEvent(&move);
}
