#pragma once
// A paint device that keeps no pixels and records what its painter draws:
// the size of every call of lines and of points, and the polygons and
// ellipses drawn.

#include <QPaintDevice>
#include <QPaintEngine>
#include <QVector>

class call_recorder : public QPaintDevice, public QPaintEngine {
public:
    // A square device of size pixels at dpi dots per inch.
    explicit call_recorder(int size = 400, int dpi = 96);
    QVector<int> line_calls;
    QVector<int> point_calls;
    int polygons = 0;
    int ellipses = 0;

    // Every line, every point drawn.
    int lines() const;
    int points() const;

    QPaintEngine *paintEngine() const override { return const_cast<call_recorder *>(this); }
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override { ++polygons; }
    void drawPolygon(const QPoint *, int, PolygonDrawMode) override { ++polygons; }
    void drawEllipse(const QRectF &) override { ++ellipses; }
    void drawEllipse(const QRect &) override { ++ellipses; }
    void drawLines(const QLine *, int count) override { line_calls.append(count); }
    void drawLines(const QLineF *, int count) override { line_calls.append(count); }
    void drawPoints(const QPoint *, int count) override { point_calls.append(count); }
    void drawPoints(const QPointF *, int count) override { point_calls.append(count); }
    Type type() const override { return QPaintEngine::User; }

protected:
    int metric(PaintDeviceMetric m) const override;

private:
    int size;
    int dpi;
};
