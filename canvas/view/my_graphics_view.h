#pragma once
// The canvas widget of one document. Besides the widget it is the document's
// view record (view_data): name, kind, page, layer flags, tool, node and
// component lists, selection, hover state and refresh flags. It holds the
// document's undo stack; the drawn objects live in its scene.

#include <QCursor>
#include <QGraphicsView>
#include <QIcon>
#include <QRect>
#include <QUndoStack>

#include "canvas/paint/render_cache.h"
#include "design/records/view_data.h"

class QLabel;
class myComponent;
class myGraphicsScene;

class myGraphicsView : public QGraphicsView, public view_data {
    Q_OBJECT

public:
    myGraphicsView(myGraphicsScene *scene, QWidget *parent, quint8 is_schematic, const QString &name);
    ~myGraphicsView() override;

    QLabel *ruler_label = nullptr;
    QCursor zoom_cursor;
    QUndoStack undo_stack;
    myGraphicsScene *scene = nullptr;

    // Tools (switching ends the operation in progress).
    void set_tool(quint8 new_tool);
    void apply_tool();
    void restore_tool();
    void escape();

    // Selection and move marks.
    void deselect_all();
    void mark_for_move(char mode);
    QRect selection_rect(bool recompute);
    void collect_selection_nodes();
    void select_all();
    // Toggles what lies wholly inside the rubber band.
    void toggle_selection_in_rect(const QRect &band);

    // The hit list (hit_list.h) and the copper under a point.
    void collect_hits_at(qint32 x, qint32 y);
    void toggle_hit_selection();
    qint32 net_at_point(qint32 x, qint32 y);

    // Moves and drags: the commands of a finished move ('M') or drag ('D'),
    // and the splitting and joining of a dragged node. join_coincident_nodes
    // answers the node the join took out, or none.
    void finish_move(char mode);
    void split_node_for_drag(node_data *node);
    node_data *join_coincident_nodes(node_data *node);
    // Rebuilds a node's owner and wire list from the scene; the list form
    // gives the same result as one call per node, in one pass.
    void relink_node(node_data *node);
    void relink_nodes(const QList<node_data *> &list);

    // Zoom.
    void zoom_to_all();
    void zoom_to_selection();
    // The last fit of a scene rectangle (or centring on a point, with an
    // empty rectangle), kept until the viewport is painted after it. A view
    // fitted before its viewport has its real size (a tab not shown yet, a
    // window not yet shown, or resized before the view appears) is fitted
    // again each time its viewport changes size until then.
    struct unseen_placement {
        bool pending = false;
        bool fit = false;
        QRectF rect;
        // No first view yet (plan_first_view): on its first size the view
        // gets initial_view and, with all, the fit zoom_to_all gives the
        // extent of its objects (none: the null rectangle).
        bool first = false;
        bool all = false;
        QRect objects;
        // Its scroll bars' policies, off until then.
        Qt::ScrollBarPolicy horizontal = Qt::ScrollBarAsNeeded;
        Qt::ScrollBarPolicy vertical = Qt::ScrollBarAsNeeded;
    };
    unseen_placement unseen;
    // Hands the view's mouse-move handler a move without buttons at the
    // mouse's current position, so that cursor point and previews follow.
    void send_synthetic_mouse_move();

    // Snapping: the snapped point and the node there; a left click; a move.
    void snap_point(qint32 x, qint32 y, QPoint &point, node_data *&node) const;
    void register_click(qint32 x, qint32 y);
    void update_cursor_point(qint32 x, qint32 y);

    // The first pin or part pin, or the first pad, of the scene's object list
    // that carries the number; none when there is none.
    object_data *find_pin_by_number(qint32 n) const;
    object_data *find_pad_by_number(qint32 n) const;

    // The clipboard and the paste buffer (my_graphics_view_paste.cpp).
    // Empties the paste buffer and fills it with copies of the selection
    // (the selection's nodes are collected first).
    void copy_selection_to_paste_buffer();
    // Pushes the buffer into the document (inside the caller's macro) with
    // fresh idstamps for its components, and selects what it pushed.
    void commit_paste();
    // The buffer's component becomes its next part, or part 1 of a new
    // component with a new ident and idstamp.
    void next_part_or_ident();
    // Gives a multi-part component the pins of its current part, made from
    // its part pins; in the buffer the pins of the former part go first.
    void switch_part_pins(myComponent *component, bool in_buffer);
    // The point the selection is turned and mirrored about.
    QPoint transform_centre();

    // Pads, vias and drill holes drawn through the view's nodes.
    void paint_drill_holes(QPainter *painter, const QTransform &matrix);
    void paint_copper_pads(QPainter *painter, const QTransform &matrix, bool screen, int layer);
    // The visible scene area, grown by a few pixels, that the node painters
    // test their objects against.
    QRectF node_paint_area;
    // Whether two of the pads and vias may lie at one place; while not,
    // the painters search for no piles of them. Found by each screen paint.
    bool pads_may_pile = true;

    // The picture under the overlays: background, page, origin cross-hair,
    // grid and the current document's render, with the background filled
    // over the scene rectangle. The cache keeps it between paints.
    void paint_picture(QPainter *painter, const QRectF &rect);
    render_cache picture_cache;
    // While set, the scene paints only what can reach this scene rectangle
    // (the cache painting a changed part again).
    QRectF render_area;

protected:
    // The mouse runs the current tool on the snapped cursor point
    // (my_graphics_view_mouse.cpp and the tool_*.cpp files).
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;

private:
    // Repaints the view at once.
    void repaint_view();

    // The frame of the mouse handlers: the integer scene point of a viewport
    // position; a move as the move handler runs it after the toolkit; the
    // move a press or release brings along when no move reached that
    // position first; the status-bar read-outs.
    QPoint scene_point_at(const QPointF &pixel) const;
    // Viewport position of the last left press.
    QPoint left_press_pixel;
    // A release that stayed within the drag distance of its press is a click.
    bool release_is_click(const QMouseEvent *event) const;
    void handle_move(const QPoint &pixel, Qt::KeyboardModifiers modifiers);
    void catch_up_move(const QMouseEvent *event);
    void show_cursor_position(const QPoint &scene_point);
    void left_press(QMouseEvent *event);
    void right_press(QMouseEvent *event);
    void left_release(QMouseEvent *event);
    // The tools that select, edit and inspect.
    void select_press(QMouseEvent *event);
    void select_move(const QPoint &pixel);
    void select_release(QMouseEvent *event);
    void select_right_press(QMouseEvent *event);
    void zoom_release(QMouseEvent *event);
    void set_origin_press();
    void ruler_move(const QPoint &pixel);
    void edit_node_hover();
    void edit_node_press();
    void edit_node_release();
    void edit_node_right_press(QMouseEvent *event);
    void edit_component_hover(const QPoint &scene_point);
    void edit_component_press(const QPoint &scene_point);
    void edit_component_release();
    void edit_component_right_press(QMouseEvent *event);
    // The drawing tools.
    void connection_press(QMouseEvent *event);
    void connection_right_press(QMouseEvent *event);
    void outline_press();
    void shape_press();
    void shape_release();
    void drawing_move();
    // The placing tools: text, pin, pad or via, port and power symbol.
    void place_object();
    // The add tool: the floating buffer follows the cursor; a click commits it.
    void add_tool_move();
    void add_tool_press();
    bool tool_preview(QPainter *painter, const QTransform &matrix);
    void edit_node_marks(QPainter *painter, const QTransform &matrix);
    void selection_handles(QPainter *painter);
    // The origin cross-hair and the grid dots.
    void paint_grid(QPainter *painter);
};

// Builds the magnifier cursor of the zoom tool into the view's zoom_cursor.
void create_zoom_cursor(myGraphicsView *view);
// An icon of a square of side size - 4 filled with the layer's colour.
QIcon layer_colour_icon(int layer, int size);
