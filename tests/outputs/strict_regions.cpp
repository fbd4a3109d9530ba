#include "strict_regions.h"

#include <QPolygonF>
#include <QtMath>

#include <memory>

#include "design/records/object_data.h"
#include "design/records/static_tables.h"
#include "outputs/gerber_writer.h"

namespace {

// The point a coordinate record of the file names, in the file's numbers.
bool record_point(const QByteArray &line, QPoint &p, QByteArray &op)
{
    const int y = line.indexOf('Y'), d = line.indexOf('D');
    if (!line.startsWith('X') || y < 0 || d < y || !line.endsWith('*'))
        return false;
    bool x_ok = false, y_ok = false;
    p = QPoint(line.mid(1, y - 1).toInt(&x_ok), line.mid(y + 1, d - y - 1).toInt(&y_ok));
    op = line.mid(d, 3);
    return x_ok && y_ok;
}

qint64 orientation(const QPoint &a, const QPoint &b, const QPoint &c)
{
    return qint64(b.x() - a.x()) * (c.y() - a.y()) - qint64(b.y() - a.y()) * (c.x() - a.x());
}

bool between(const QPoint &a, const QPoint &b, const QPoint &p)
{
    return orientation(a, b, p) == 0 && qMin(a.x(), b.x()) <= p.x() && p.x() <= qMax(a.x(), b.x())
           && qMin(a.y(), b.y()) <= p.y() && p.y() <= qMax(a.y(), b.y());
}

bool segments_meet(const QPoint &a, const QPoint &b, const QPoint &c, const QPoint &d)
{
    const qint64 o1 = orientation(a, b, c), o2 = orientation(a, b, d);
    const qint64 o3 = orientation(c, d, a), o4 = orientation(c, d, b);
    if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0)))
        return true;
    return between(a, b, c) || between(a, b, d) || between(c, d, a) || between(c, d, b);
}

double distance_to_segment(const QPointF &p, const QPointF &a, const QPointF &b)
{
    const QPointF d = b - a;
    const double length = QPointF::dotProduct(d, d);
    const double t = length > 0 ? qBound(0.0, QPointF::dotProduct(p - a, d) / length, 1.0) : 0.0;
    const QPointF e = a + t * d - p;
    return std::sqrt(QPointF::dotProduct(e, e));
}

}  // namespace

QByteArray filled_polygon_layer(const outline &points)
{
    auto polygon = std::make_unique<object_data>(kind_polygon);
    polygon->points = points;
    polygon->penwidth = 1000;
    polygon->fillpolygon = 1;
    polygon->layer = polygon->layerto = layer_copper_top;
    gerber_options options;
    options.version = QStringLiteral("1.4.5");
    QString error;
    const QByteArray text = gerber_layer_file({polygon.get()}, layer_copper_top, options, error);
    if (!error.isEmpty())
        qWarning("%s", qPrintable(error));
    return text;
}

bool region_contours(const QByteArray &text, QVector<outline> &contours)
{
    bool in_region = false;
    for (const QByteArray &line : text.split('\n')) {
        if (line == "G36*") {
            in_region = true;
            continue;
        }
        if (line == "G37*") {
            in_region = false;
            continue;
        }
        if (!in_region)
            continue;
        QPoint p;
        QByteArray op;
        if (!record_point(line, p, op))
            return false;
        if (op == "D02")
            contours.append(outline{p});
        else if (op == "D01" && !contours.isEmpty())
            contours.last().append(p);
        else
            return false;
    }
    for (outline &c : contours) {
        if (c.size() < 2 || c.last() != c.first())
            return false;
        c.removeLast();
    }
    return !in_region;
}

QString fault_of(const outline &contour)
{
    outline c;
    for (const QPoint &p : contour)
        if (c.isEmpty() || c.last() != p)
            c.append(p);
    while (c.size() > 1 && c.last() == c.first())
        c.removeLast();
    const int n = c.size();
    if (n < 3)
        return QStringLiteral("fewer than three corners");
    const auto from = [&c](int i) { return c.at(i); };
    const auto to = [&c, n](int i) { return c.at((i + 1) % n); };
    QSet<QPair<int, int>> cut_in_corners;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (from(i) == to(j) && to(i) == from(j))
                cut_in_corners << qMakePair(from(i).x(), from(i).y());
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            const QPoint a = from(i), b = to(i), p = from(j), q = to(j);
            if (a == q && b == p)
                continue;
            if (a == p && b == q)
                return QStringLiteral("edge %1 run twice").arg(i);
            if (j == i + 1 || (i == 0 && j == n - 1)) {
                // Neighbours: only the common corner.
                const QPoint own_end = j == i + 1 ? a : b, other_end = j == i + 1 ? q : p;
                if (between(p, q, own_end) || between(a, b, other_end))
                    return QStringLiteral("edges %1 and %2 run over each other").arg(i).arg(j);
                continue;
            }
            if (!segments_meet(a, b, p, q))
                continue;
            const bool end_to_end = (a == p || a == q || b == p || b == q) && !between(p, q, a == p || a == q ? b : a)
                                    && !between(a, b, p == a || p == b ? q : p);
            const QPoint corner = a == p || a == q ? a : b;
            if (!end_to_end || !cut_in_corners.contains(qMakePair(corner.x(), corner.y())))
                return QStringLiteral("edges %1 and %2 meet").arg(i).arg(j);
        }
    }
    return QString();
}

QString fault_of_segments(const QVector<QPair<QPoint, QPoint>> &segments)
{
    for (int i = 0; i < segments.size(); ++i) {
        const QPoint a = segments.at(i).first, b = segments.at(i).second;
        if (a == b)
            return QStringLiteral("segment %1 of no length").arg(i);
        for (int j = i + 1; j < segments.size(); ++j) {
            const QPoint c = segments.at(j).first, d = segments.at(j).second;
            if ((a == c && b == d) || (a == d && b == c) || !segments_meet(a, b, c, d))
                continue;
            // One end in common, and neither runs on over the other.
            const bool shared = a == c || a == d || b == c || b == d;
            const QPoint own = a == c || a == d ? b : a, other = c == a || c == b ? d : c;
            if (shared && !between(c, d, own) && !between(a, b, other))
                continue;
            return QStringLiteral("segments %1 and %2 meet").arg(i).arg(j);
        }
    }
    return QString();
}

outline in_file(const outline &points)
{
    outline out;
    for (const QPoint &p : points)
        out.append(QPoint(gerber_number(p.x(), false).toInt(), gerber_number(-qint64(p.y()), false).toInt()));
    return out;
}

double distance_to_outline(const QPointF &p, const QPolygonF &polygon)
{
    double best = 1e300;
    for (int i = 0; i < polygon.size(); ++i)
        best = qMin(best, distance_to_segment(p, polygon.at(i), polygon.at((i + 1) % polygon.size())));
    return best;
}

int area_disagreements(const outline &file_outline, const QVector<outline> &contours, int samples, double margin)
{
    const QPolygonF original = QPolygonF(QPolygon(file_outline));
    const QRectF box = original.boundingRect();
    int wrong = 0;
    for (int i = 0; i < samples; ++i) {
        for (int j = 0; j < samples; ++j) {
            const QPointF p(box.left() + (i + 0.37) * box.width() / samples,
                            box.top() + (j + 0.61) * box.height() / samples);
            if (distance_to_outline(p, original) < margin)
                continue;
            int held = 0;
            for (const outline &c : contours)
                held += QPolygonF(QPolygon(c)).containsPoint(p, Qt::WindingFill) ? 1 : 0;
            if (held != (original.containsPoint(p, Qt::OddEvenFill) ? 1 : 0))
                ++wrong;
        }
    }
    return wrong;
}
