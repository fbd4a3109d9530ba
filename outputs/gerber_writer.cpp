/*
 * Turns the design objects of one layer into the text of a Gerber file. gerber_layer_file works in
 * two passes: the first picks the objects with gerber_takes and registers the aperture each needs,
 * so that the aperture list can stand ahead of the drawing; the second has write_object send the
 * coordinates through a gerber_record_writer into the same byte array. aperture_shape and
 * write_object decide separately from the same kinds, shapes and options, so a change to one
 * usually needs its match in the other. A size or coordinate outside the number format gives up
 * the whole text and sets the error.
 */
#include "outputs/gerber_writer.h"

#include <algorithm>
#include <cstdlib>

#include <QCoreApplication>
#include <QPoint>
#include <QVector>

#include "design/board/clearance.h"
#include "design/records/design_types.h"
#include "design/records/geometry.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "outputs/gerber_records.h"

// The digits go to a local buffer first, so a refused value, told by a negative count, adds
// nothing to text. The number is appended, not put in place of what is there, which lets
// aperture_definition build "R,0.0600X0.0400" piece by piece.
bool format_gerber_number(qint64 value, bool with_point, QByteArray &text)
{
    char buffer[16];
    const int n = gerber_number_digits(value, with_point, buffer);
    if (n < 0)
        return false;
    text.append(buffer, n);
    return true;
}

// The answer of the range check is dropped here: a value outside the format comes back as an empty
// string.
QString gerber_number(qint64 value, bool with_point)
{
    QByteArray text;
    format_gerber_number(value, with_point, text);
    return QString::fromLatin1(text);
}

// Internal lengths count 1/100000 inch, so five decimals show the value to its last unit: 10000000
// reads 100.00000.
QString number_format_error(qint64 value)
{
    return QCoreApplication::translate("gerber_writer",
                                       "The value %1 inch lies outside the number format of Gerber and drill "
                                       "files, which holds less than 100 inches.")
        .arg(double(value) / 100000.0, 0, 'f', 5);
}

// The three containers are emptied together, as index holds places in the two lists.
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
    // The size before the append is the place the definition is about to get, so this insert and
    // the code below must both come before definitions grows.
    index.insert(definition, definitions.size());
    // The first definition gets D10 and the third D12; Gerber keeps the lower numbers for
    // operations such as draw, move and flash.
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
    // An aperture's diameter cannot be negative, hence the absolute value of the half width before
    // it is doubled.
    return 2 * std::llabs(text_copper_half_width(o));
}

// An attached node decides where a wire ends; the point stored in the wire counts only where it
// has no node.
QPoint node_or_point(const node_data *node, const QPoint &fallback)
{
    return node ? node->point : fallback;
}

QVector<QPoint> rectangle_corners(const object_data *o)
{
    // Shapes at the ends of the coordinate range saturate instead of
    // overflowing; the number format then refuses them.
    const int x = o->point1.x(), y = o->point1.y();
    const int right = saturate_to_int(double(x) + o->width), bottom = saturate_to_int(double(y) + o->height);
    // The corners run round the rectangle and the first is not repeated: the edge back to it is
    // left to whatever draws the outline.
    return {QPoint(x, y), QPoint(right, y), QPoint(right, bottom), QPoint(x, bottom)};
}

// A pad's centre is its node's point, so one without a node writes nothing. The code must come
// from aperture_shape under the same options, as the flash takes its whole shape from the
// aperture.
void write_pad(gerber_record_writer &w, const object_data *o, const QByteArray &code, const gerber_options &options)
{
    if (!o->node1)
        return;
    const QPoint c = o->node1->point;
    // The aperture is then a circle of the drill's diameter, so the shape of the pad plays no
    // part.
    if (options.board_and_drills) {
        w.select(code);
        w.point(c, gerber_record_writer::flash);
        return;
    }
    switch (o->shape) {
    case pad_round:
        if (o->width == o->height) {
            w.select(code);
            w.point(c, gerber_record_writer::flash);
        } else {
            // An oval: the ellipse outline the canvas paints and the
            // clearance check measures, as a region.
            QVector<QPoint> outline;
            // No aperture is selected for an oval: aperture_shape gives it none, and code is empty
            // here.
            o->to_polygon(outline);
            w.region(outline);
        }
        break;
    case pad_rectangle:
        w.select(code);
        w.point(c, gerber_record_writer::flash);
        break;
    // Drawn as one stroke of a round pen as wide as the shorter side, which makes the rounded
    // ends. A square pad takes the second branch with d = 0 and becomes a dot.
    case pad_rounded_rectangle: {
        w.select(code);
        const qint32 width = o->width, height = o->height;
        if (height < width) {
            // The stroke covers what the longer side has over the pen. With 6001 by 4000, d is
            // 2001 and the stroke runs from x - 1000 to x + 1001: adding the full d back keeps an
            // odd length whole, where d / 2 on both sides would lose a unit.
            const qint32 d = width - height;
            w.point(QPoint(c.x() - d / 2, c.y()), gerber_record_writer::move);
            w.point(QPoint(c.x() - d / 2 + d, c.y()), gerber_record_writer::draw);
        } else {
            const qint32 d = height - width;
            w.point(QPoint(c.x(), c.y() + d / 2), gerber_record_writer::move);
            w.point(QPoint(c.x(), c.y() + d / 2 - d), gerber_record_writer::draw);
        }
        break;
    }
    default:
        break;
    }
}

void write_object(gerber_record_writer &w, const object_data *o, const QByteArray &code, const gerber_options &options)
{
    switch (o->kind) {
    case kind_wire:
        w.select(code);
        w.point(node_or_point(o->node1, o->point1), gerber_record_writer::move);
        w.point(node_or_point(o->node2, o->point2), gerber_record_writer::draw);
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
        // A filled polygon is the region alone, without the pen's outline that a filled rectangle
        // or ellipse gets. Fewer than three points enclose no area and are drawn as a path.
        if (o->fillpolygon && o->points.size() >= 3)
            w.region(o->points);
        else
            w.path(o->points, true);
        break;
    case kind_text:
    case kind_ident: {
        w.select(code);
        // Both lists belong to the writer, so the texts of a file share them instead of each
        // making its own.
        QVector<QPoint> &dots = w.dots, &strokes = w.strokes;
        o->layout_text(o->text, o->text_anchor.x(), o->text_anchor.y(), dots, strokes);
        for (const QPoint &p : qAsConst(dots))
            w.point(p, gerber_record_writer::flash);
        w.segments(strokes);
        break;
    }
    case kind_pad:
    case kind_via:
        write_pad(w, o, code, options);
        break;
    case kind_groundplane: {
        w.select(code);
        const QVector<QPoint> *lines = &o->lines;
        // An entry for the plane takes the place of its own lines even when the entry is empty;
        // the plane then counts below as one without copper.
        if (options.plane_hatches) {
            const auto filled = options.plane_hatches->constFind(o);
            if (filled != options.plane_hatches->constEnd())
                lines = &filled.value();
        }
        if (lines->isEmpty() && options.planes_without_copper)
            options.planes_without_copper->append(o);
        w.segments(*lines);
        break;
    }
    default:
        break;
    }
}

// The shape of an object's aperture: a circle of diameter a, a rectangle
// a wide and b high, or none. Objects of one shape share one definition.
struct gerber_aperture_shape {
    char type = 0;  // 'C', 'R', or 0 for none
    qint64 a = 0, b = 0;

    bool operator==(const gerber_aperture_shape &other) const
    {
        return type == other.type && a == other.a && b == other.b;
    }
};

// Must mix the same fields that operator== compares, or equal shapes could miss each other in the
// hash. QHash finds it through the namespace of its argument.
uint qHash(const gerber_aperture_shape &shape, uint seed = 0)
{
    return qHash(qMakePair(qMakePair(int(shape.type), shape.a), shape.b), seed);
}

gerber_aperture_shape circle_shape(qint64 diameter)
{
    // b stays 0, so circles of one diameter compare equal.
    return {'C', diameter, 0};
}

gerber_aperture_shape aperture_shape(const object_data *o, const gerber_options &options)
{
    switch (o->kind) {
    case kind_wire:
    case kind_polyline:
    case kind_ellipse:
    case kind_rectangle:
    case kind_polygon:
        return circle_shape(qint64(o->penwidth));
    case kind_text:
    case kind_ident:
        return circle_shape(text_stroke_width(o));
    case kind_groundplane:
        // The pen for the hatch lines: a width of 5000 gives 5000, 2500 or 1250.
        switch (o->shape) {
        case plane_full:
            return circle_shape(o->width);
        case plane_medium:
            return circle_shape(o->width / 2);
        case plane_thin:
            return circle_shape(o->width / 4);
        default:
            return {};
        }
    case kind_pad:
    case kind_via:
        if (options.board_and_drills)
            return circle_shape(o->drill);
        switch (o->shape) {
        case pad_round:
            // An oval is a region and needs no aperture.
            return o->width == o->height ? circle_shape(o->width) : gerber_aperture_shape();
        case pad_rectangle:
            return {'R', o->width, o->height};
        case pad_rounded_rectangle:
            // The shorter side is the pen that write_pad moves along the longer one.
            return circle_shape(std::min(o->width, o->height));
        default:
            return {};
        }
    default:
        return {};
    }
}

// The definition of a shape ("" for none) in place of definition; false when
// a size lies outside the number format.
bool aperture_definition(const gerber_aperture_shape &shape, QByteArray &definition)
{
    // Emptied, keeping a storage the caller reserved.
    definition.resize(0);
    // No aperture is a valid answer, not a failure: the empty definition makes register_aperture
    // return -1.
    if (!shape.type)
        return true;
    definition.append(shape.type);
    definition.append(',');
    // On a failure definition is left with the part built so far, so callers must go by the answer
    // and not by the text.
    if (!format_gerber_number(shape.a, true, definition))
        return false;
    if (shape.type != 'R')
        return true;
    definition += 'X';
    return format_gerber_number(shape.b, true, definition);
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
        // Besides the layers in its range, a pad or via appears on a solder mask when it reaches
        // the outer copper of that side. With board_and_drills, those whose two layers differ are
        // taken whatever the layer asked for.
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
    return aperture_definition(aperture_shape(o, options), definition);
}

QByteArray gerber_layer_file(const QList<object_data *> &objects, int layer, const gerber_options &options,
                             QString &error)
{
    error.clear();
    QList<const object_data *> taken;
    QVector<int> object_codes;  // of each object taken, in the aperture list; -1 for none
    gerber_apertures apertures;
    // The place in the list of each shape met: its definition is made once.
    QHash<gerber_aperture_shape, int> shape_codes;
    // An empty shape and -1 belong together, so objects without an aperture at the head of the
    // list need no lookup.
    gerber_aperture_shape last_shape;
    int last_code = -1;
    QByteArray definition;
    definition.reserve(32);
    for (const object_data *o : objects) {
        if (!gerber_takes(o, layer, options))
            continue;
        const gerber_aperture_shape shape = aperture_shape(o, options);
        // Neighbours of the same shape reuse the last code without touching the hash.
        if (!(shape == last_shape)) {
            const auto known = shape_codes.constFind(shape);
            if (known != shape_codes.constEnd()) {
                last_code = known.value();
            } else if (aperture_definition(shape, definition)) {
                last_code = apertures.register_aperture(definition);
                shape_codes.insert(shape, last_code);
            } else {
                // -2 marks a size the format cannot hold, apart from -1 for no aperture. It is not
                // stored in shape_codes, as the function returns just below.
                last_code = -2;
            }
            last_shape = shape;
        }
        if (last_code == -2) {
            // The size is read from the object again for the message alone.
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
        object_codes.append(last_code);
    }

    QByteArray out;
    out.reserve(64 + taken.size() * 40);
    out += "G04 Gerber R-274X file produced by Ardvin " + options.version.toUtf8() + "*\n";
    // Leading zeros omitted, absolute coordinates, two whole and four decimal digits: 123456
    // internal units become 12345, read as 1.2345 inch.
    out += "%FSLAX24Y24*%\n";
    out += "%MOIN*%\n";
    // Reached when nothing is taken or when what is taken needs no aperture, such as a layer of
    // ovals; the file still defines D10.
    if (apertures.size() == 0)
        out += "%ADD10C,0.0550*%\n";
    for (int i = 0; i < apertures.size(); ++i)
        out += "%AD" + apertures.codes.at(i) + apertures.definitions.at(i) + "*%\n";
    // Linear interpolation, which every D01 below draws with.
    out += "G01*\n";
    // Copied out of the writer, which ends with the block below before anything more is appended
    // to out.
    bool overflow = false;
    qint64 bad_value = 0;
    {
        gerber_record_writer w(out);
        // A value beyond the number format refuses the whole file: the
        // objects after it are not written for nothing.
        for (int i = 0; i < taken.size() && !w.overflow(); ++i)
            write_object(w, taken.at(i), object_codes.at(i) < 0 ? QByteArray() : apertures.codes.at(object_codes.at(i)),
                         options);
        overflow = w.overflow();
        bad_value = w.bad_value();
    }
    out += "M02*\n";
    // The text built up to the refused value is dropped, so a caller never gets part of a layer.
    if (overflow) {
        error = number_format_error(bad_value);
        return QByteArray();
    }
    // The room the writer grew beyond the records given back.
    out.squeeze();
    return out;
}
