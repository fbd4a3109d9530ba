#pragma once
// The records of one Gerber file, written straight into the file's bytes:
// point lines in the 2.4 inch number format, paths, regions and aperture
// selections, with the first value that lies outside the format. A board's
// files hold millions of short lines and hundreds of megabytes, so a line
// is made whole in place and the storage grows by doubling.

#include <QByteArray>
#include <QPoint>
#include <QVector>
#include <QtGlobal>

#include <cstdlib>
#include <cstring>
#include <limits>

// Internal units (1/100000 inch) at and beyond which a value has no number
// in the 2.4 format: 100 inches.
constexpr qint64 gerber_number_limit = 10000000;

inline constexpr char gerber_digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The number of an internal length in 1/10000 inch (value / 10 truncated
// toward zero, zero digits written as one ten-thousandth, "-" in front of a
// negative value; without point for coordinates, with point for sizes)
// into to, at most 10 characters; its length, or -1 outside the format.
// Written without calls or loops.
inline int gerber_number_digits(qint64 value, bool with_point, char *to)
{
    qint64 magnitude = std::llabs(value / 10);
    if (magnitude >= gerber_number_limit / 10)
        return -1;
    if (magnitude == 0)
        magnitude = 1;
    // The six digits of the magnitude with leading zeros.
    const quint32 m = quint32(magnitude), rest = m % 10000;
    char digits[6];
    std::memcpy(digits, gerber_digit_pairs + 2 * (m / 10000), 2);
    std::memcpy(digits + 2, gerber_digit_pairs + 2 * (rest / 100), 2);
    std::memcpy(digits + 4, gerber_digit_pairs + 2 * (rest % 100), 2);
    char *at = to;
    if (value < 0)
        *at++ = '-';
    if (with_point) {
        // The whole inches ("0" for less than an inch), the point, four
        // decimals.
        if (m < 100000) {
            *at++ = digits[1];
        } else {
            std::memcpy(at, digits, 2);
            at += 2;
        }
        *at++ = '.';
        std::memcpy(at, digits + 2, 4);
        at += 4;
    } else if (m < 1000) {
        // Five characters up to three digits, six from four on, the leading
        // zeros in front (four digits get two of them, as three do).
        std::memcpy(at, digits + 1, 5);
        at += 5;
    } else {
        std::memcpy(at, digits, 6);
        at += 6;
    }
    return int(at - to);
}

class gerber_record_writer {
public:
    // The operation of a point line: D01 draws to it, D02 moves to it, D03
    // flashes the aperture there.
    enum operation : char { draw = '1', move = '2', flash = '3' };

    // Writes after what file holds; the file takes its size when the
    // writer is done.
    explicit gerber_record_writer(QByteArray &file);
    ~gerber_record_writer();
    gerber_record_writer(const gerber_record_writer &) = delete;
    gerber_record_writer &operator=(const gerber_record_writer &) = delete;

    // Whether a value outside the number format was met, and the first
    // one (as the drawing has it).
    bool overflow() const { return overflowed; }
    qint64 bad_value() const { return first_bad; }

    void write(const char *text, int n)
    {
        room(n);
        std::memcpy(at, text, size_t(n));
        at += n;
    }
    void write(const char *text) { write(text, int(std::strlen(text))); }
    // "D10*" and so on; nothing for an empty code.
    void select(const QByteArray &code)
    {
        if (code.isEmpty())
            return;
        room(code.size() + 2);
        std::memcpy(at, code.constData(), size_t(code.size()));
        at += code.size();
        *at++ = '*';
        *at++ = '\n';
    }
    // The line of one point, y turned to the file's upward axis.
    Q_ALWAYS_INLINE void point(const QPoint &p, operation op)
    {
        room(32);
        char *to = at;
        *to++ = 'X';
        to = coordinate(last_x, p.x(), p.x(), to);
        *to++ = 'Y';
        to = coordinate(last_y, -qint64(p.y()), p.y(), to);
        std::memcpy(to, "D0?*\n", 5);
        to[2] = char(op);
        at = to + 5;
    }
    // First point moved to, the others drawn, closed on the first when asked.
    void path(const QVector<QPoint> &points, bool closed);
    // A line from each point of a pair to the other (moved to the first,
    // drawn to the second); an odd last point is left out.
    void segments(const QVector<QPoint> &ends);
    // A filled area. An outline that crosses itself is written as the
    // contours of the area it fills, none of which does.
    void region(const QVector<QPoint> &points);

    // Room for the layout of a text, kept from text to text.
    QVector<QPoint> dots, strokes;

private:
    // The text of the coordinate last written on an axis: strokes that
    // join, and tracks along an axis, repeat it in the next line.
    struct written_coordinate {
        qint64 value = std::numeric_limits<qint64>::min();  // none yet
        char text[8] = {};
        int size = 0;
    };

    QByteArray &out;
    char *at = nullptr;     // where the next character goes
    char *end = nullptr;    // the end of the room made ready
    char *limit = nullptr;  // the end of the storage
    bool overflowed = false;
    qint64 first_bad = 0;
    written_coordinate last_x, last_y;
    QVector<QPoint> in_file;  // a region's outline in the file's numbers

    // Makes room for n more characters.
    void room(int n)
    {
        if (end - at < n)
            grow(n);
    }
    void grow(int n);
    void flag(qint64 shown);
    // The number of value at to (shown as shown when it lies outside the
    // format); answers where the line goes on.
    char *coordinate(written_coordinate &last, qint64 value, qint64 shown, char *to)
    {
        if (value == last.value) {
            std::memcpy(to, last.text, sizeof last.text);
            return to + last.size;
        }
        const int n = gerber_number_digits(value, false, to);
        if (n < 0) {
            flag(shown);
            return to;
        }
        last.value = value;
        std::memcpy(last.text, to, sizeof last.text);
        last.size = n;
        return to + n;
    }
    // A point in the file's numbers, y as written.
    void file_point(const QPoint &p, operation op) { point(QPoint(p.x() * 10, -p.y() * 10), op); }
};
