#include "outputs/gerber_writer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <QCoreApplication>
#include <QPoint>
#include <QVector>

#include "design/board/clearance.h"
#include "design/records/design_types.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "outputs/region_contours.h"

namespace {
// The number as format_gerber_number writes it, into to (at most 10
// characters: a sign, seven digits and a point, or a sign, two zeros and
// seven digits); its length, or -1 outside the format. Written without
// calls: a board's files hold millions of numbers.
int gerber_digits(qint64 value, bool with_point, char *to)
{
    qint64 magnitude = std::llabs(value / 10);
    if (magnitude >= gerber_number_limit / 10)
        return -1;
    if (magnitude == 0)
        magnitude = 1;
    static const char pairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                "8081828384858687888990919293949596979899";
    // Right-aligned after leading zeros; at most six digits.
    char digits[8];
    std::memset(digits, '0', sizeof digits);
    char *lead = digits + 8;
    quint32 m = quint32(magnitude);
    while (m >= 100) {
        const quint32 rest = m % 100;
        m /= 100;
        lead -= 2;
        std::memcpy(lead, pairs + 2 * rest, 2);
    }
    if (m >= 10) {
        lead -= 2;
        std::memcpy(lead, pairs + 2 * m, 2);
    } else {
        *--lead = char('0' + m);
    }
    const int n = int(digits + 8 - lead);
    char *at = to;
    if (value < 0)
        *at++ = '-';
    if (with_point) {
        // The whole inches ("0" for less than an inch), the point, four
        // decimals.
        if (n <= 5) {
            *at++ = digits[3];
        } else {
            std::memcpy(at, digits + 2, 2);
            at += 2;
        }
        *at++ = '.';
        std::memcpy(at, digits + 4, 4);
        at += 4;
    } else if (n <= 3) {
        // Five characters up to three digits, six from four on, the leading
        // zeros in front (four digits get two of them, as three do).
        std::memcpy(at, digits + 3, 5);
        at += 5;
    } else {
        std::memcpy(at, digits + 2, 6);
        at += 6;
    }
    return int(at - to);
}
}  // namespace

bool format_gerber_number(qint64 value, bool with_point, QByteArray &text)
{
    char buffer[16];
    const int n = gerber_digits(value, with_point, buffer);
    if (n < 0)
        return false;
    text.append(buffer, n);
    return true;
}

QString gerber_number(qint64 value, bool with_point)
{
    QByteArray text;
    format_gerber_number(value, with_point, text);
    return QString::fromLatin1(text);
}

QString number_format_error(qint64 value)
{
    return QCoreApplication::translate("gerber_writer",
                                       "The value %1 inch lies outside the number format of Gerber and drill "
                                       "files, which holds less than 100 inches.")
        .arg(double(value) / 100000.0, 0, 'f', 5);
}

void gerber_apertures::clear()
{
    codes.clear();
    definitions.clear();
    index.clear();
}

int gerber_apertures::register_aperture(const QByteArray &definition)
{
    if (definition.isEmpty())
        return -1;
    const auto found = index.constFind(definition);
    if (found != index.constEnd())
        return found.value();
    index.insert(definition, definitions.size());
    codes.append("D" + QByteArray::number(definitions.size() + 10));
    definitions.append(definition);
    return definitions.size() - 1;
}

QByteArray gerber_apertures::aperture_code(const QByteArray &definition) const
{
    const auto found = index.constFind(definition);
    return found == index.constEnd() ? QByteArray() : codes.at(found.value());
}

namespace {

bool is_pad_kind(const object_data *o)
{
    return o->kind == kind_pad || o->kind == kind_via;
}

// A pad's or via's layer range, in whichever order it is stored.
bool range_contains(const object_data *o, int layer)
{
    const int low = std::min(o->layer, o->layerto);
    const int high = std::max(o->layer, o->layerto);
    return low <= layer && layer <= high;
}

// A pad on the one copper layer alone gets solder paste on that side; a
// through pad and a via get none.
bool takes_paste(const object_data *o, int copper)
{
    return o->kind == kind_pad && o->layer == copper && o->layerto == copper;
}

// The stroke width of a text: the copper the clearance check measures,
// narrower than the pen the canvas paints it with.
qint64 text_stroke_width(const object_data *o)
{
    return 2 * std::llabs(text_copper_half_width(o));
}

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

// Collects the records of one file and the first value that does not fit.
// The records are gathered in a buffer of its own and added to the file a
// block at a time: a board's files hold millions of short lines.
struct record_writer {
    explicit record_writer(QByteArray &file) : out(file) {}
    ~record_writer() { flush(); }
    record_writer(const record_writer &) = delete;
    record_writer &operator=(const record_writer &) = delete;

    QByteArray &out;
    bool overflow = false;
    QVector<QPoint> in_file;  // kept from region to region
    qint64 bad_value = 0;

    // Makes room for n more characters and answers where they go.
    char *room(int n)
    {
        if (used + n > int(sizeof buffer))
            flush();
        return buffer + used;
    }
    void write(const char *text, int n)
    {
        if (n > int(sizeof buffer)) {
            flush();
            out.append(text, n);
            return;
        }
        std::memcpy(room(n), text, size_t(n));
        used += n;
    }
    void write(const char *text) { write(text, int(std::strlen(text))); }
    void write(const QByteArray &text) { write(text.constData(), text.size()); }
    // Adds what is gathered to the file.
    void flush()
    {
        out.append(buffer, used);
        used = 0;
    }
    void flag(qint64 shown)
    {
        if (!overflow) {
            overflow = true;
            bad_value = shown;
        }
    }
    // The line of one point, made whole in the buffer.
    void point(const QPoint &p, const char *operation)
    {
        char *const line = room(48);
        char *at = line;
        *at++ = 'X';
        const int x = gerber_digits(p.x(), false, at);
        if (x < 0) {
            flag(p.x());
        } else {
            at += x;
        }
        *at++ = 'Y';
        const int y = gerber_digits(-qint64(p.y()), false, at);
        if (y < 0) {
            flag(p.y());
        } else {
            at += y;
        }
        for (const char *c = operation; *c; ++c)
            *at++ = *c;
        *at++ = '*';
        *at++ = '\n';
        used += int(at - line);
    }
    // First point moved to, the others drawn, closed on the first when asked.
    void path(const QVector<QPoint> &points, bool closed)
    {
        if (points.isEmpty())
            return;
        point(points.first(), "D02");
        for (int i = 1; i < points.size(); ++i)
            point(points.at(i), "D01");
        if (closed)
            point(points.first(), "D01");
    }
    // A point given in the units of the file's numbers, y as written.
    void file_point(const QPoint &p, const char *operation) { point(QPoint(p.x() * 10, -p.y() * 10), operation); }
    // A filled area. An outline that crosses itself is written as the
    // contours of the area it fills, none of which does.
    void region(const QVector<QPoint> &points)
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
            file_point(contour.first(), "D02");
            for (int i = 1; i < contour.size(); ++i)
                file_point(contour.at(i), "D01");
            file_point(contour.first(), "D01");
            write("G37*\n");
        }
    }
    void select(const QByteArray &code)
    {
        if (code.isEmpty())
            return;
        write(code);
        write("*\n", 2);
    }

private:
    char buffer[1 << 16];
    int used = 0;
};

QPoint node_or_point(const node_data *node, const QPoint &fallback)
{
    return node ? node->point : fallback;
}

QVector<QPoint> rectangle_corners(const object_data *o)
{
    const int x = o->point1.x(), y = o->point1.y();
    return {QPoint(x, y), QPoint(x + o->width, y), QPoint(x + o->width, y + o->height), QPoint(x, y + o->height)};
}

void write_pad(record_writer &w, const object_data *o, const QByteArray &code, const gerber_options &options)
{
    if (!o->node1)
        return;
    const QPoint c = o->node1->point;
    if (options.board_and_drills) {
        w.select(code);
        w.point(c, "D03");
        return;
    }
    switch (o->shape) {
    case pad_round:
        if (o->width == o->height) {
            w.select(code);
            w.point(c, "D03");
        } else {
            // An oval: the ellipse outline the canvas paints and the
            // clearance check measures, as a region.
            QVector<QPoint> outline;
            o->to_polygon(outline);
            w.region(outline);
        }
        break;
    case pad_rectangle:
        w.select(code);
        w.point(c, "D03");
        break;
    case pad_rounded_rectangle: {
        w.select(code);
        const qint32 width = o->width, height = o->height;
        if (height < width) {
            const qint32 d = width - height;
            w.point(QPoint(c.x() - d / 2, c.y()), "D02");
            w.point(QPoint(c.x() - d / 2 + d, c.y()), "D01");
        } else {
            const qint32 d = height - width;
            w.point(QPoint(c.x(), c.y() + d / 2), "D02");
            w.point(QPoint(c.x(), c.y() + d / 2 - d), "D01");
        }
        break;
    }
    default:
        break;
    }
}

void write_object(record_writer &w, const object_data *o, const QByteArray &code, const gerber_options &options)
{
    switch (o->kind) {
    case kind_wire:
        w.select(code);
        w.point(node_or_point(o->node1, o->point1), "D02");
        w.point(node_or_point(o->node2, o->point2), "D01");
        break;
    case kind_polyline:
        w.select(code);
        w.path(o->points, false);
        break;
    case kind_ellipse:
    case kind_rectangle: {
        QVector<QPoint> outline;
        if (o->kind == kind_ellipse)
            o->to_polygon(outline);
        else
            outline = rectangle_corners(o);
        w.select(code);
        // Filled: the area, then the outline drawn with the pen around it.
        if (o->fillpolygon)
            w.region(outline);
        w.path(outline, true);
        break;
    }
    case kind_polygon:
        w.select(code);
        if (o->fillpolygon && o->points.size() >= 3)
            w.region(o->points);
        else
            w.path(o->points, true);
        break;
    case kind_text:
    case kind_ident: {
        w.select(code);
        QVector<QPoint> dots, strokes;
        o->layout_text(o->text, o->text_anchor.x(), o->text_anchor.y(), dots, strokes);
        for (const QPoint &p : qAsConst(dots))
            w.point(p, "D03");
        for (int i = 0; i + 1 < strokes.size(); i += 2) {
            w.point(strokes.at(i), "D02");
            w.point(strokes.at(i + 1), "D01");
        }
        break;
    }
    case kind_pad:
    case kind_via:
        write_pad(w, o, code, options);
        break;
    case kind_groundplane: {
        w.select(code);
        const QVector<QPoint> *lines = &o->lines;
        if (options.plane_hatches) {
            const auto filled = options.plane_hatches->constFind(o);
            if (filled != options.plane_hatches->constEnd())
                lines = &filled.value();
        }
        for (int i = 0; i + 1 < lines->size(); i += 2) {
            w.point(lines->at(i), "D02");
            w.point(lines->at(i + 1), "D01");
        }
        break;
    }
    default:
        break;
    }
}

// Appends the definition of a round aperture.
bool circle(qint64 diameter, QByteArray &definition)
{
    definition.append("C,", 2);
    return format_gerber_number(diameter, true, definition);
}

}  // namespace

bool gerber_takes(const object_data *o, int layer, const gerber_options &options)
{
    if (options.only_selected && !o->selected)
        return false;
    switch (o->kind) {
    case kind_wire:
    case kind_polyline:
    case kind_ellipse:
    case kind_rectangle:
    case kind_polygon:
    case kind_text:
    case kind_ident:
    case kind_groundplane:
        return o->layer == layer;
    case kind_pad:
    case kind_via:
        return range_contains(o, layer) || (layer == layer_mask_top && range_contains(o, layer_copper_top))
               || (layer == layer_mask_bottom && range_contains(o, layer_copper_bottom))
               || (layer == layer_paste_top && takes_paste(o, layer_copper_top))
               || (layer == layer_paste_bottom && takes_paste(o, layer_copper_bottom))
               || (options.board_and_drills && o->layer != o->layerto);
    default:
        return false;
    }
}

bool gerber_aperture_text(const object_data *o, const gerber_options &options, QByteArray &definition)
{
    // Emptied, keeping a storage the caller reserved: the definition of
    // every object is made.
    definition.resize(0);
    switch (o->kind) {
    case kind_wire:
    case kind_polyline:
    case kind_ellipse:
    case kind_rectangle:
    case kind_polygon:
        return circle(qint64(o->penwidth), definition);
    case kind_text:
    case kind_ident:
        return circle(text_stroke_width(o), definition);
    case kind_groundplane:
        switch (o->shape) {
        case plane_full:
            return circle(o->width, definition);
        case plane_medium:
            return circle(o->width / 2, definition);
        case plane_thin:
            return circle(o->width / 4, definition);
        default:
            return true;
        }
    case kind_pad:
    case kind_via:
        if (options.board_and_drills)
            return circle(o->drill, definition);
        switch (o->shape) {
        case pad_round:
            // An oval is a region and needs no aperture.
            return o->width == o->height ? circle(o->width, definition) : true;
        case pad_rectangle:
            definition.append("R,", 2);
            if (!format_gerber_number(o->width, true, definition))
                return false;
            definition += 'X';
            return format_gerber_number(o->height, true, definition);
        case pad_rounded_rectangle:
            return circle(std::min(o->width, o->height), definition);
        default:
            return true;
        }
    default:
        return true;
    }
}

QByteArray gerber_layer_file(const QList<object_data *> &objects, int layer, const gerber_options &options,
                             QString &error)
{
    error.clear();
    QList<const object_data *> taken;
    QVector<int> object_codes;  // of each object taken, in the aperture list; -1 for none
    gerber_apertures apertures;
    QByteArray definition;
    definition.reserve(32);
    for (const object_data *o : objects) {
        if (!gerber_takes(o, layer, options))
            continue;
        if (!gerber_aperture_text(o, options, definition)) {
            qint64 size = qint64(o->penwidth);
            if (is_pad_kind(o))
                size = options.board_and_drills ? o->drill : std::max(o->width, o->height);
            else if (o->kind == kind_text || o->kind == kind_ident)
                size = text_stroke_width(o);
            else if (o->kind == kind_groundplane)
                size = o->width;
            error = number_format_error(size);
            return QByteArray();
        }
        taken.append(o);
        object_codes.append(apertures.register_aperture(definition));
    }

    QByteArray out;
    out.reserve(64 + taken.size() * 40);
    out += "G04 Gerber R-274X file produced by Ardvin " + options.version.toUtf8() + "*\n";
    out += "%FSLAX24Y24*%\n";
    out += "%MOIN*%\n";
    if (apertures.size() == 0)
        out += "%ADD10C,0.0550*%\n";
    for (int i = 0; i < apertures.size(); ++i)
        out += "%AD" + apertures.codes.at(i) + apertures.definitions.at(i) + "*%\n";
    // Linear interpolation, which every D01 below draws with.
    out += "G01*\n";
    bool overflow = false;
    qint64 bad_value = 0;
    {
        record_writer w(out);
        // A value beyond the number format refuses the whole file: the
        // objects after it are not written for nothing.
        for (int i = 0; i < taken.size() && !w.overflow; ++i)
            write_object(w, taken.at(i), object_codes.at(i) < 0 ? QByteArray() : apertures.codes.at(object_codes.at(i)),
                         options);
        overflow = w.overflow;
        bad_value = w.bad_value;
    }
    out += "M02*\n";
    if (overflow) {
        error = number_format_error(bad_value);
        return QByteArray();
    }
    return out;
}
