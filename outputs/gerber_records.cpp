#include "outputs/gerber_records.h"

#include <algorithm>

#include "outputs/region_contours.h"

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#endif

namespace {

// The number a coordinate is written as, in 1/10000 inch: 0 for a value
// outside the format.
qint64 file_number(qint64 value)
{
    const qint64 number = value / 10;
    if (std::llabs(number) >= gerber_number_limit / 10)
        return 0;
    if (number == 0)
        return value < 0 ? -1 : 1;
    return number;
}

// The system's pages of [from, to) made ready for writing in one call where
// it can: a page the file meets first otherwise stops the writer once for
// every 4 KiB, a third of the time of a file of a hundred megabytes.
void prepare_pages(char *from, char *to)
{
#if defined(Q_OS_LINUX) && defined(MADV_POPULATE_WRITE)
    const quintptr page = 4096;
    const quintptr first = (quintptr(from) + page - 1) & ~(page - 1);
    const quintptr last = quintptr(to) & ~(page - 1);
    if (last > first)
        madvise(reinterpret_cast<void *>(first), last - first, MADV_POPULATE_WRITE);  // a hint: failure is no fault
#else
    Q_UNUSED(from);
    Q_UNUSED(to);
#endif
}

}  // namespace

gerber_record_writer::gerber_record_writer(QByteArray &file) : out(file)
{
    const int size = file.size();
    file.resize(std::max(size + (1 << 16), file.capacity()));
    at = file.data() + size;
    end = limit = file.data() + file.size();
}

gerber_record_writer::~gerber_record_writer()
{
    out.resize(int(at - out.constData()));
}

void gerber_record_writer::grow(int n)
{
    // The room is made ready a step at a time, as the file grows up to a
    // megabyte, ahead of the writer.
    const qint64 used = at - out.constData();
    const qint64 step = std::min(qint64(1 << 20), std::max(qint64(1 << 16), used));
    if (limit - at >= n + step) {
        prepare_pages(end, at + n + step);
        end = at + n + step;
        return;
    }
    // A file cannot outgrow a QByteArray: beyond it the growth fails as an
    // append would.
    const qint64 most = std::numeric_limits<int>::max() - 64;
    if (used + n > most)
        qBadAlloc();
    out.resize(int(std::min(std::max(2 * qint64(out.size()), used + n + 2 * step), most)));
    at = out.data() + used;
    limit = out.data() + out.size();
    end = limit - at >= n + step ? at + n + step : limit;
    prepare_pages(at, end);
}

void gerber_record_writer::flag(qint64 shown)
{
    if (!overflowed) {
        overflowed = true;
        first_bad = shown;
    }
}

void gerber_record_writer::path(const QVector<QPoint> &points, bool closed)
{
    if (points.isEmpty())
        return;
    point(points.first(), move);
    for (int i = 1; i < points.size(); ++i)
        point(points.at(i), draw);
    if (closed)
        point(points.first(), draw);
}

void gerber_record_writer::segments(const QVector<QPoint> &ends)
{
    const QPoint *p = ends.constData();
    for (const QPoint *last = p + (ends.size() & ~1); p != last; p += 2) {
        point(p[0], move);
        point(p[1], draw);
    }
}

void gerber_record_writer::region(const QVector<QPoint> &points)
{
    // In the file's numbers, where the outline is what a reader sees.
    in_file.resize(0);
    for (const QPoint &p : points) {
        const qint64 x = file_number(p.x()), y = file_number(-qint64(p.y()));
        if (x == 0 || y == 0)
            break;  // beyond the format: refused as it is written
        in_file.append(QPoint(int(x), int(y)));
    }
    if (in_file.size() != points.size() || region_contour_is_simple(in_file)) {
        write("G36*\n");
        path(points, true);
        write("G37*\n");
        return;
    }
    for (const QVector<QPoint> &contour : simple_region_contours(in_file)) {
        write("G36*\n");
        file_point(contour.first(), move);
        for (int i = 1; i < contour.size(); ++i)
            file_point(contour.at(i), draw);
        file_point(contour.first(), draw);
        write("G37*\n");
    }
}
