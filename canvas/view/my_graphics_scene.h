#pragma once
// The scene of one document: every drawn object in one list sorted by layer
// (Help at the front, Normal at the back), owned here, and the painting of
// that list layer by layer. It holds no toolkit items; the view's background
// and foreground hooks do all the drawing.

#include <QGraphicsScene>
#include <QRectF>
#include <QTransform>

#include "design/records/view_data.h"

class QPainter;
class myGraphicsView;

class myGraphicsScene : public QGraphicsScene, public scene_data {
    Q_OBJECT

public:
    myGraphicsScene();
    ~myGraphicsScene() override;

    // Per layer, the first and last index of its objects in object_list
    // (-1 and -2 when it has none); pads and vias are left out.
    int layer_first[layer_count];
    int layer_last[layer_count];
    // Per layer, the number of its polygons (filled or not), with the index.
    int layer_polygons[layer_count];

    // Paints object by object and line by line, as the batched painting
    // must look: the reference for tests.
    bool paint_literal = false;
    // The literal paint, or the screen's shortcuts switched off (prints).
    bool paints_literally() const;

    // Removes every occurrence; the record is not deleted.
    void remove_object(object_data *object);
    int build_layer_index();
    // Paints the objects of one layer; the screen flag leaves selected
    // objects for the selection colour and shows the net highlight.
    void paint_layer(QPainter *painter, const QTransform &matrix, const QRectF &exposed, bool screen, int layer);
    // The current document on screen, and its printable layers for paper.
    void render(QPainter *painter, const QTransform &matrix);
    void render_print(QPainter *painter, const QTransform &matrix);
};

// The page frame and title block of a project sheet.
void draw_page_frame(myGraphicsView *view, QPainter *painter, const QTransform &matrix);
// Whether two pads or vias of the view lie at one place (as moved); true
// for a paint of a part of the view, whose few pads are searched as they come.
bool pads_share_a_place(const myGraphicsView *view);
// Pads and vias in their pad colours (outline mode).
void paint_pads_and_vias(myGraphicsView *view, QPainter *painter, const QTransform &matrix, bool screen);
// Junction dots and open-end crosses of the current view's nodes.
void paint_schematic_junctions(QPainter *painter, const QTransform &matrix);
// Net highlight of the current document (clear_highlight in design/records/view_data.h).
void highlight_current_net(myGraphicsView *view);
