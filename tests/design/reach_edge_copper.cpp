#include "reach_edge_copper.h"

#include <QRandomGenerator>
#include <cmath>

namespace {
// A point at distance `distance` from `centre` in direction `angle`.
QPoint around(const QPoint &centre, double angle, double distance)
{
    return centre + QPoint(qRound(distance * std::cos(angle)), qRound(distance * std::sin(angle)));
}

}  // namespace

void add_reach_edge_copper(test_board &b, QRandomGenerator &random, const QPoint &origin, qint32 step, int points,
                           double probe_width, int count, bool negative_widths)
{
    const auto grid_point = [&] {
        return origin + QPoint(step * qint32(random.bounded(points)), step * qint32(random.bounded(points)));
    };
    const auto jitter = [&] { return double(random.bounded(25)) - 12; };
    const double half_probe = probe_width / 2;
    for (int k = 0; k < count; ++k) {
        const QPoint g = grid_point();
        const double angle = random.bounded(6.283);
        object_data *o = nullptr;
        const quint32 pick = random.bounded(9);
        switch (pick == 8 && !negative_widths ? 5 : pick) {
        case 0: {  // round pad or via: its centre at the reach from a grid point
            const qint32 d = 200 + 2 * qint32(random.bounded(600));
            const QPoint c = around(g, angle, half_probe + d / 2 + jitter());
            o = random.bounded(2) ? b.pad(c.x(), c.y(), d, d, pad_round) : b.via(c.x(), c.y(), d);
            break;
        }
        case 1: {  // rectangular pad: an edge or a corner at the reach
            const qint32 w = 300 + qint32(random.bounded(1500)), h = 300 + qint32(random.bounded(1500));
            const double reach = half_probe + jitter();
            const QPoint c = random.bounded(2) ? g + QPoint(w / 2 + qRound(reach), 0)
                                               : g + QPoint(w / 2, h / 2) + around(QPoint(), 0.7854, reach);
            o = b.pad(c.x(), c.y(), w, h, pad_rectangle);
            break;
        }
        case 2: {  // rounded rectangle, long either way
            // Beside the grid point across the long axis, or beyond its end.
            const qint32 w = 300 + qint32(random.bounded(1500)), h = 300 + qint32(random.bounded(1500));
            const qint32 end = h > w ? std::abs(w - h) / 2 : 0;
            const QPoint c = g + QPoint(0, std::min(w, h) / 2 + end + qRound(half_probe + jitter()));
            o = b.pad(c.x(), c.y(), w, h, pad_rounded_rectangle);
            break;
        }
        case 3:
        case 4: {  // a track along a row or column, its side at the reach
            const double pen = 100 + random.bounded(1200);
            const qint32 off = qRound(half_probe + pen / 2 + jitter());
            const qint32 length = step * qint32(random.bounded(6));
            const bool along_row = random.bounded(2);
            const QPoint a = g + (along_row ? QPoint(-length / 2, off) : QPoint(off, -length / 2));
            const QPoint e = a + (along_row ? QPoint(length, 0) : QPoint(0, length));
            o = b.track(b.node(a.x(), a.y()), b.node(e.x(), e.y()), pen);
            break;
        }
        case 5:
        case 6: {  // a slanted track passing a grid point at the reach, or ending there
            const double pen = 100 + random.bounded(1200);
            const double reach = half_probe + pen / 2 + jitter();
            const double along = angle + 1.5708;
            const QPoint side = around(g, angle, reach);
            const double before = random.bounded(2) ? 0 : 800 + random.bounded(3000);
            const QPoint a = around(side, along, -before);
            const QPoint e = around(side, along, 800 + random.bounded(3000));
            o = b.track(b.node(a.x(), a.y()), b.node(e.x(), e.y()), pen);
            break;
        }
        case 7: {  // an oval pad and a text: the pair test decides
            const qint32 d = 400 + qint32(random.bounded(800));
            const QPoint c = around(g, angle, half_probe + d / 2 + jitter());
            o = random.bounded(2) ? b.pad(c.x(), c.y(), d, d + 300, pad_round)
                                  : b.text(c.x(), c.y(), QStringLiteral("I?"), qint8(10 + random.bounded(20)));
            break;
        }
        default: {  // a track of negative width: a clearance too small to measure
            const QPoint a = around(g, angle, jitter());
            const QPoint e = around(a, angle + 1.5708, 2000);
            o = b.track(b.node(a.x(), a.y()), b.node(e.x(), e.y()), -probe_width + 2 * jitter());
            break;
        }
        }
        o->net = 2;
    }
    b.refresh();
}
