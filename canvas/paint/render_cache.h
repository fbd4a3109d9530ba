#pragma once
// The picture of a view under its overlays (background, grid and the scene's
// render), kept between paints. Whether it still holds is decided by
// comparing a record of every input the painters read with the record of
// the last paint: the global state (transform, viewport, colours, layer
// visibility, display modes, drag delta, the stroke font, the document
// shown) and, per object and node, the fields their painters read. When
// only some objects changed, the old and the new painted extent of each is
// painted again, clipped, all layers in their order; otherwise the whole
// picture is.

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QTransform>
#include <QVector>
#include <memory>

#include "design/font/char_symbol.h"

class QPaintDevice;
class QPainter;
class QTimer;
class myGraphicsView;

class render_cache {
public:
    // How the last paint came about.
    enum paint_kind : quint8 { paint_direct, paint_blit, paint_partial, paint_full };

    // Off: every paint is made directly on the painter (tests compare the
    // two).
    render_cache();
    ~render_cache();
    render_cache(const render_cache &) = delete;
    render_cache &operator=(const render_cache &) = delete;

    bool enabled = true;
    paint_kind last_paint = paint_direct;

    // Paints the view's picture on the painter, from the cache where it
    // holds; false when this painter cannot use the cache (the caller then
    // paints directly).
    bool paint(myGraphicsView *view, QPainter *painter);
    // Forgets the picture and the records; the next paint is a full one.
    void clear();
    // The next paint paints everything, as after a zoom or a scroll; the
    // records are kept.
    void paint_all_next() { valid_ = false; }

    // While a board shows its planes hatched, the picture it would show with
    // them sketched (as after the next edit) is made once the view has been
    // left alone for a moment, and kept up to date with the parts painted
    // since: the first paint after an edit then starts from it.
    bool sketched_pending() const;
    // Makes that picture now, if the view still shows what it last painted.
    void prepare_sketched(myGraphicsView *view);

private:
    QByteArray global_;
    QHash<qint32, char_symbol> font_;
    // How far any painted object reaches past its cached rectangle. (The
    // records of every object and node are kept apart, in paint_records:
    // only the view that holds the picture has them.)
    qint64 overhang_ = 0;
    QImage image_;
    bool valid_ = false;
    // The painter of the last paint, as the state and the pictures read it.
    QByteArray painter_state_;
    QTransform world_;
    int hints_ = 0;
    // The picture with the planes sketched, the state it was painted in and
    // the device rectangles painted in the picture above since.
    QImage sketched_;
    QByteArray sketched_state_;
    QVector<QRect> sketched_dirty_;
    bool sketched_ready_ = false;
    std::unique_ptr<QTimer> sketch_timer_;

    // Whether the picture was painted in the setting of this paint, or the
    // sketched picture was, which then takes its place with the rectangles
    // painted since it was made carried.
    bool setting_holds(myGraphicsView *view, const QPaintDevice *device, QVector<QRect> &carried);
    // Brings the picture up to date, whole, in pieces or not at all.
    paint_kind repaint(myGraphicsView *view, QPainter *painter, bool same_setting, const QVector<QRect> &carried,
                       QVector<QRect> &dirty);
    void render_full(myGraphicsView *view);
    void render_picture(myGraphicsView *view, QImage &image) const;
    void drop_sketched();
    // Keeps the sketched picture in step with the paint just made.
    void follow_paint(myGraphicsView *view, const QVector<QRect> &dirty);
    void render_dirty(myGraphicsView *view, QPainter *painter, const QVector<QRect> &dirty);
    // Compares the objects and nodes with their records and updates those;
    // the device rectangles to paint again, or false when the whole picture
    // is cheaper.
    // The carried rectangles are painted again too.
    bool collect_dirty(const QTransform &world, QVector<QRect> &dirty, const QVector<QRect> &carried);
};
