/*
 * Turns pads and vias that span two different layers into Excellon drill text, one file per layer
 * pair. One filter serves both the listing of pairs and the writing of a file, so with the same
 * objects and selection flag a listed pair has at least one hole. The writer first sorts the holes
 * by tool and only then produces text, because the header declares the tools ahead of the
 * coordinates.
 */
#include "outputs/drill_writer.h"

#include <QHash>

#include "design/records/design_types.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/static_tables.h"
#include "outputs/gerber_writer.h"

namespace {

// The test of node1 is what lets drill_file read the hole's position through it unchecked.
bool drilled(const object_data *o, bool only_selected)
{
    return (o->kind == kind_pad || o->kind == kind_via) && o->layer != o->layerto && o->node1
           && (!only_selected || o->selected);
}

}  // namespace

QList<int> drill_layer_pairs(const QList<object_data *> &objects, bool only_selected)
{
    QList<int> pairs;
    for (const object_data *o : objects) {
        if (!drilled(o, only_selected))
            continue;
        // Direction counts: layers 1 and 16 give 272, while 16 and 1 give 4097, a pair of its own.
        const int pair = o->layer * 256 + o->layerto;
        if (!pairs.contains(pair))
            pairs.append(pair);
    }
    return pairs;
}

QString drill_pair_name(int first, int last)
{
    auto key = [](int layer) {
        QString k = layer >= 0 && layer < layer_count ? layer_table[layer].key : QString();
        return k.remove(QStringLiteral("Copper"));
    };
    return QStringLiteral("_from_") + key(first) + QStringLiteral("_to_") + key(last);
}

bool drill_tool_text(const object_data *o, QByteArray &definition)
{
    definition = "C";
    return format_gerber_number(o->drill, true, definition);
}

QByteArray drill_file(const QList<object_data *> &objects, int first, int last, bool only_selected, QString &error)
{
    error.clear();
    QList<QByteArray> definitions;
    QHash<QByteArray, int> tool_of;
    // The tool of each drill size met so far: the size's text is made once.
    QHash<qint32, int> tool_of_drill;
    // Runs parallel to definitions: entry i holds the holes of tool i, written as T(i + 1).
    QList<QList<const object_data *>> holes;
    QByteArray definition;
    int hole_count = 0;
    for (const object_data *o : objects) {
        if (!drilled(o, only_selected) || o->layer != first || o->layerto != last)
            continue;
        ++hole_count;
        auto known = tool_of_drill.constFind(o->drill);
        if (known != tool_of_drill.constEnd()) {
            holes[known.value()].append(o);
            continue;
        }
        if (!drill_tool_text(o, definition)) {
            error = number_format_error(o->drill);
            return QByteArray();
        }
        // Different drill values may come out as the same text; they then share one tool instead
        // of declaring it twice.
        auto found = tool_of.constFind(definition);
        int tool;
        if (found == tool_of.constEnd()) {
            tool = definitions.size();
            tool_of.insert(definition, tool);
            definitions.append(definition);
            holes.append(QList<const object_data *>());
        } else {
            tool = found.value();
        }
        tool_of_drill.insert(o->drill, tool);
        holes[tool].append(o);
    }

    QByteArray out;
    // A hole's line is at most "X-999.9999Y-999.9999\n".
    out.reserve(64 + 24 * (definitions.size() + hole_count));
    out += "M48\nINCH\n";
    // Without holes the header still declares one tool, which the body never selects.
    if (definitions.isEmpty())
        out += "T01C0.0550\n";
    for (int i = 0; i < definitions.size(); ++i)
        out += "T" + QByteArray::number(i + 1) + definitions.at(i) + "\n";
    out += "%\nG05\n";
    for (int i = 0; i < definitions.size(); ++i) {
        out += "T" + QByteArray::number(i + 1) + "\n";
        for (const object_data *o : qAsConst(holes.at(i))) {
            const QPoint p = o->node1->point;
            out += 'X';
            if (!format_gerber_number(p.x(), true, out)) {
                error = number_format_error(p.x());
                return QByteArray();
            }
            out += 'Y';
            // The y axis is flipped for the file; widening first keeps the negation of the
            // smallest int from overflowing. The error reports the unflipped value.
            if (!format_gerber_number(-qint64(p.y()), true, out)) {
                error = number_format_error(p.y());
                return QByteArray();
            }
            out += '\n';
        }
    }
    out += "T00\nM30\n";
    return out;
}
