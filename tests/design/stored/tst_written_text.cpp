// The writer's text of whole projects, byte for byte against a plain
// reference of the stored format kept here: every line built from the
// records with QString::number, joins and the quoting rule, the way the
// format describes each element. Random projects draw their values from the
// edges of what a file keeps (coordinates at the stored limits, integers at
// the ends of an int, texts with quoted, non-ASCII and unstorable
// characters); the generated dense board is the shape of a real design.

#include <QtTest>
#include <climits>
#include <csignal>

#include "design/program/program_state.h"
#include "design/program/settings_table.h"
#include "design/program/window_hooks.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/static_tables.h"
#include "design/records/view_data.h"
#include "design/stored/canonical_line_scanner.h"
#include "design/stored/stored_file.h"
#include "design/stored/xml_writer.h"
#include "design/stored/xml_writer_deflate.h"
#include "file_fixture.h"
#include "support/full_disk.h"
#include "support/test_support.h"
#include "tools/library_maker/dense_board.h"

namespace {

// The text with what no stored text holds (NUL, U+FFFE, U+FFFF, a surrogate
// without its partner) as U+FFFD, then quoted, with tabs, line feeds and
// carriage returns as character references.
QString reference_quoted(const QString &value)
{
    QString t;
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A high surrogate followed by a low one is copied as a pair, and the inner ++i steps over
        // the partner so that the next turn does not meet it alone. A high surrogate at the very
        // end fails the length test and falls to the replacement below.
        if (c.isHighSurrogate() && i + 1 < value.size() && value.at(i + 1).isLowSurrogate()) {
            t += c;
            t += value.at(++i);
        } else if (c.isSurrogate() || c.unicode() == 0 || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF) {
            t += QChar(QChar::ReplacementCharacter);
        } else {
            t += c;
        }
    }
    // The ampersand goes first, because the later replacements put in ampersands of their own.
    // Done after them, the "&lt;" made from a less-than sign would be quoted a second time and
    // come out as "&amp;lt;".
    t.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    t.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    t.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    t.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    t.replace(QLatin1Char('\t'), QLatin1String("&#9;"));
    t.replace(QLatin1Char('\n'), QLatin1String("&#10;"));
    t.replace(QLatin1Char('\r'), QLatin1String("&#13;"));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

QString reference_point(const QPoint &p)
{
    return QString::number(p.x()) + QLatin1Char(',') + QString::number(p.y());
}

// The points (1,2) and (3,4) give "1,2,3,4", with no mark between pairs. An empty vector gives an
// empty string, so the attribute is then written with nothing between its quotes instead of being
// left out.
QString reference_points(const QVector<QPoint> &points)
{
    QStringList parts;
    for (const QPoint &p : points)
        parts << reference_point(p);
    return parts.join(QLatin1Char(','));
}

// One element's line: its name, then attributes in the order they are added.
struct reference_line {
    // Set to the element's name by the caller and then lengthened by add. Since the comparison is
    // byte for byte, the order of the add calls is part of the format.
    QString text;
    void add(const char *name, const QString &value)
    {
        text += QLatin1Char(' ') + QLatin1String(name) + QLatin1Char('=') + reference_quoted(value);
    }
    // Integers of any width come through here and are printed in decimal, so a quint8 such as a
    // plane's shape of 2 is written as the digit 2 and not as a character.
    void add(const char *name, qint64 value) { add(name, QString::number(value)); }
    void add_yn(const char *name, quint8 value) { add(name, QString(value ? "Y" : "N")); }
    void add_point(const char *name, const QPoint &p) { add(name, reference_point(p)); }
};

// Writes a project from the records, going down from project() to document(), component() and
// object(), with line() adding to out. The fields schematic and index belong to the document being
// written: document() sets them before it writes an object or component, and the methods below it
// rely on that.
struct reference_writer {
    QByteArray out;
    int depth = 0;
    bool schematic = false;
    // From a node to its place in the current view's node list, the number that object lines refer
    // to. A node that is not in the list would be written as 0, the default of QHash::value, and
    // so look like the first node.
    QHash<const node_data *, int> index;

    // Puts the angle brackets and the indentation, two blanks a level, around a text that is
    // already quoted. Callers add " /" for an element without children, and pass a text starting
    // with a slash for a closing tag, after they have lowered depth again.
    void line(const QString &text) { out += QByteArray(2 * depth, ' ') + '<' + text.toUtf8() + ">\n"; }

    static QString layer(quint8 l) { return layer_table[l].key; }
    static QString position(quint8 p)
    {
        // A byte other than the four letters is written as R. The random projects put in X and Q
        // to reach this case.
        return p == 'T' || p == 'L' || p == 'R' || p == 'B' ? QString(QChar(p)) : QStringLiteral("R");
    }
    // A number past the end of the list gives the first letter: a pin shape of 6, with five
    // letters known, is written as N.
    static QString letter(const QStringList &letters, quint8 v) { return letters.value(v, letters.first()); }
    // On a board the width is a number, on a sheet one of three words. The cut comes before the
    // comparison, so 1600.7 is SemiBold on a sheet and "1600" on a board, while 2200 or a negative
    // width on a sheet is Bold.
    QString pen(double width, bool as_schematic) const
    {
        const qint32 w = qint32(width);  // cut toward zero
        if (!as_schematic)
            return QString::number(w);
        return w == 1000 ? QStringLiteral("Normal") : w == 1600 ? QStringLiteral("SemiBold") : QStringLiteral("Bold");
    }

    // Writes one object as a single closed line. The fields of object_data are shared between
    // kinds and mean different things in them, so the attribute name in each case tells what the
    // field holds there. The view is needed for ground planes alone.
    void object(const object_data *o, const view_data *view)
    {
        // Looked up by the number of the kind, so the order of the names has to follow the kind
        // constants. The part pin is named apart from the list.
        static const QStringList names{"wire",  "polyline", "ellipse", "rectangle", "polygon", "text",  "ident",
                                       "value", "pin",      "pad",     "via",       "port",    "power", "groundplane"};
        static const QStringList pin_shapes{"N", "L", "C", "D", "DC"}, port_shapes{"G", "I", "O", "B"},
            power_shapes{"P", "S", "E", "C", "B"}, pad_shapes{"E", "R", "RR"};
        reference_line l;
        l.text = o->kind == kind_partpin ? QStringLiteral("partpin") : names.value(o->kind);
        switch (o->kind) {
        case kind_wire:
            l.add("layer", layer(o->layer));
            l.add("node1", index.value(o->node1));
            l.add("node2", index.value(o->node2));
            // On a sheet a wire has no width in the file, unlike a polyline, which has one in both
            // sorts of document.
            if (!schematic)
                l.add("penwidth", pen(o->penwidth, false));
            break;
        case kind_polyline:
            l.add("layer", layer(o->layer));
            l.add("points", reference_points(o->points));
            l.add("penwidth", pen(o->penwidth, schematic));
            break;
        case kind_ellipse:
        case kind_rectangle:
            l.add("layer", layer(o->layer));
            l.add_point("point1", o->point1);
            l.add("width", o->width);
            l.add("height", o->height);
            l.add_yn("fillpolygon", o->fillpolygon);
            l.add("penwidth", pen(o->penwidth, schematic));
            break;
        case kind_polygon:
            l.add("layer", layer(o->layer));
            l.add("points", reference_points(o->points));
            l.add("penwidth", pen(o->penwidth, schematic));
            l.add_yn("fillpolygon", o->fillpolygon);
            break;
        case kind_text:
            l.add("layer", layer(o->layer));
            l.add_point("point1", o->point1);
            l.add("text", o->text);
            l.add("height", o->textheight);
            l.add_yn("bold", o->bold);
            l.add_yn("italic", o->italic);
            l.add("textposition", position(o->textposition));
            if (!schematic)
                l.add_yn("textmirror", o->textmirror);
            break;
        // Both are the same on a sheet. On a board the ident also carries height, bold and italic,
        // and either may carry textmirror: on the layers from copper bottom to paste bottom a
        // mirror of 0 is written as N and 1 is left out, while on other layers 1 is written as Y
        // and 0 is left out.
        case kind_ident:
        case kind_value:
            l.add("layer", layer(o->layer));
            l.add_point("point1", o->point1);
            if (!schematic && o->kind == kind_ident) {
                l.add("height", o->textheight);
                l.add_yn("bold", o->bold);
                l.add_yn("italic", o->italic);
            }
            l.add("textposition", position(o->textposition));
            // On a board, a mirror that is not the one of its layer's side.
            if (!schematic
                && (o->textmirror != 0) != (o->layer >= layer_copper_bottom && o->layer <= layer_paste_bottom))
                l.add_yn("textmirror", o->textmirror);
            break;
        case kind_pin:
        case kind_partpin:
            l.add("layer", layer(o->layer));
            if (o->kind == kind_pin) {
                l.add("node1", index.value(o->node1));
            } else {
                // A part pin has no node of its own in the line: it gives its point directly, and
                // its drill field holds the number of the part it belongs to.
                l.add("part", o->drill);
                l.add_point("point1", o->point1);
            }
            l.add("number", o->number);
            l.add("name", o->text);
            l.add("textposition", position(o->textposition));
            l.add("shape", letter(pin_shapes, o->shape));
            break;
        case kind_pad:
        case kind_via:
            l.add("layerfrom", layer(o->layer));
            l.add("layerto", layer(o->layerto));
            l.add("node1", index.value(o->node1));
            if (o->kind == kind_pad)
                l.add("number", o->number);
            // The net is kept on the node and not on the object, so a pad or via must have its
            // node1 set before it is written. A via then has one width and neither a number nor a
            // height.
            l.add("net", o->node1->net);
            if (o->kind == kind_pad) {
                l.add("shape", letter(pad_shapes, o->shape));
                l.add("width", o->width);
                l.add("height", o->height);
            } else {
                l.add("width", o->width);
            }
            l.add("drill", o->drill);
            break;
        case kind_port:
        case kind_power:
            l.add("layer", layer(o->layer));
            l.add("node1", index.value(o->node1));
            l.add("name", o->text);
            l.add("textposition", position(o->textposition));
            l.add("shape", letter(o->kind == kind_port ? port_shapes : power_shapes, o->shape));
            // For a power symbol the fillpolygon field holds whether its name is shown.
            if (o->kind == kind_power)
                l.add_yn("showname", o->fillpolygon);
            break;
        case kind_groundplane:
            l.add("layer", layer(o->layer));
            l.add("points", reference_points(o->points));
            // Here text holds the net, penwidth the spacing, width the grid and shape the style.
            // The spacing is cut toward zero like a pen width, so 250.9 is written as 250.
            l.add("net", o->text);
            l.add("spacing", qint64(qint32(o->penwidth)));
            l.add("grid", o->width);
            l.add("style", o->shape);
            // A view that shows its planes as sketches leaves out both lines and filled. Otherwise
            // an empty fill gives an empty lines attribute followed by filled as Y.
            if (!view->ground_plane_sketch) {
                l.add("lines", reference_points(o->lines));
                // A fill that gave no copper says so.
                if (o->lines.isEmpty())
                    l.add_yn("filled", 1);
            }
            break;
        default:
            break;
        }
        line(l.text + QLatin1String(" /"));
    }

    void component(const myComponent *c, const view_data *view)
    {
        reference_line l;
        // The blank after the name stays in the text, and add puts another before the attribute,
        // so the line starts with the name, two blanks and idstamp. The format has both blanks,
        // and a comparison of bytes needs them.
        l.text = schematic ? QStringLiteral("symbol ") : QStringLiteral("footprint ");
        l.add("idstamp", c->idstamp);
        if (schematic) {
            l.add("partcount", c->partcount);
            l.add("part", c->part);
        }
        l.add("alias", c->alias);
        l.add("name", c->ident);
        l.add("value", c->value);
        if (schematic) {
            l.add_yn("pinnumbervisible", c->pinnumbervisible);
            l.add_yn("pinnamevisible", c->pinnamevisible);
            l.add("ungatedpins", c->ungatedpins);
        }
        l.add("footprintlink", c->footprintlink);
        l.add_point("anchorpoint", c->anchorpoint);
        line(l.text);
        ++depth;
        // The component's own objects go between its two tags, one level deeper. They are numbered
        // by the same index as free objects, since nodes belong to the view and not to the
        // component.
        for (const object_data *o : c->objects)
            object(o, view);
        --depth;
        line(schematic ? QStringLiteral("/symbol") : QStringLiteral("/footprint"));
    }

    void document(const document_record &d)
    {
        reference_line l;
        l.text = QStringLiteral("document");
        // An info document takes its name from the record itself, and this branch leaves the
        // method before d.view is used further down.
        l.add("name", d.kind == document_info ? d.name : d.view->name);
        if (d.kind == document_info) {
            l.add("type", QStringLiteral("txt"));
            l.add("html", d.html);
            line(l.text);
            line(QStringLiteral("/document"));
            return;
        }
        const view_data *v = d.view;
        schematic = v->is_schematic;
        if (schematic) {
            l.add("type", QStringLiteral("sch"));
            l.add("pagewidth", v->page_width);
            l.add("pageheight", v->page_height);
            l.add("organization", v->title_organization->text);
            l.add("title", v->title_title->text);
            l.add("docnum", v->title_doc_num->text);
            l.add("rev", v->title_rev->text);
            l.add("date", v->title_date->text);
        } else {
            l.add("type", QStringLiteral("pcb"));
            l.add_point("origin", v->origin);
        }
        line(l.text);
        ++depth;
        // Node numbers start again at 0 in each view. The index is filled in the same loop that
        // writes the node lines, so a node1 or node2 written later agrees with the index attribute
        // of its node line.
        index.clear();
        for (int i = 0; i < v->nodes.size(); ++i) {
            index.insert(v->nodes.at(i), i);
            reference_line n;
            n.text = QStringLiteral("node");
            n.add("index", i);
            n.add_point("point", v->nodes.at(i)->point);
            line(n.text + QLatin1String(" /"));
        }
        // Free objects come first, in the order of the scene. Those with an owner are passed over
        // here because component() writes them, and they would otherwise stand in the file twice.
        for (const object_data *o : d.scene->object_list)
            if (!o->owner)
                object(o, v);
        for (const myComponent *c : v->components)
            component(c, v);
        --depth;
        line(QStringLiteral("/document"));
    }

    // The settings as the root line holds them, after a save captured them.
    void project()
    {
        // The declaration and the document type go through line() like elements do, at depth 0, so
        // they get their brackets and line feed there and no blanks in front.
        line(QStringLiteral("?xml version=\"1.0\" encoding=\"UTF-8\"?"));
        line(QStringLiteral("!DOCTYPE ardvinproject"));
        reference_line root;
        root.text = QStringLiteral("ardvinproject");
        root.add("version", program_version);
        for (const setting_entry &e : settings_table) {
            const QByteArray key = e.key.toLatin1();
            switch (e.type) {
            case setting_colour:
                root.add(key.constData(), e.current_value.value<QColor>().name());
                break;
            case setting_bool:
                root.add_yn(key.constData(), e.current_value.toBool());
                break;
            case setting_double: {
                // Six decimals are printed, then trailing zeros go and after them a bare point:
                // 0.25 goes from 0.250000 to 0.25, and 100 from 100.000000 over "100." to 100. The
                // point stops the loop, which keeps the zeros of the whole number.
                QString d = QString::number(e.current_value.toDouble(), 'f', 6);
                while (d.endsWith(QLatin1Char('0')))
                    d.chop(1);
                if (d.endsWith(QLatin1Char('.')))
                    d.chop(1);
                root.add(key.constData(), d);
                break;
            }
            case setting_int:
                // Settings whose key ends this way hold a layer number but are written as the
                // layer's key, found in the same table as the layers of objects. Other int
                // settings are written as plain numbers.
                if (e.key.endsWith(QLatin1String("_layer_from")) || e.key.endsWith(QLatin1String("_layer_to")))
                    root.add(key.constData(), layer(quint8(e.current_value.toInt())));
                else
                    root.add(key.constData(), e.current_value.toInt());
                break;
            default:
                break;
            }
        }
        line(root.text);
        ++depth;
        for (const document_record &d : project_documents())
            document(d);
        --depth;
        line(QStringLiteral("/ardvinproject"));
    }
};

QByteArray reference_text()
{
    // Reads the settings table and the open documents as they are at this moment. Tests therefore
    // call it after a save and before the next edit or read, or the two texts would describe
    // different states.
    reference_writer w;
    w.project();
    return w.out;
}

// Values at the edges of what a file keeps, and some in between.
struct edge_values {
    // Seeded by the caller, so a failing row can be run again with the same values. Each draw
    // moves the generator on: a draw added or moved changes the values that come after it for
    // every seed.
    QRandomGenerator random;
    // Tabs and line feeds in texts: written as they are, but not read back
    // the same (the reader joins the lines, the parser makes a tab a blank).
    bool controls;
    edge_values(quint32 seed, bool with_controls) : random(seed), controls(with_controls) {}

    qint32 coordinate()
    {
        static const qint32 edges[] = {0, 1, -1, 9, -10, 99999, 1073741824, -1073741824, 1073741823, -1073741823};
        // A third of the values are edges. The others are divided by a random power of two, so
        // that short and long numbers both come up, then given a sign and brought inside the limit
        // by the remainder. A draw of 2000000000 divided by 1024 gives 1953125, and divided by 1
        // it becomes 926258176.
        if (random.bounded(3) == 0)
            return edges[random.bounded(int(std::size(edges)))];
        return qint32(random.bounded(2147483647u)) / (1 << random.bounded(31)) * (random.bounded(2) ? 1 : -1)
               % 1073741824;
    }
    QPoint point() { return QPoint(coordinate(), coordinate()); }
    QVector<QPoint> points(int most)
    {
        QVector<QPoint> p;
        // From 0 up to and including most, so empty lists are among the cases.
        const int n = int(random.bounded(most + 1));
        for (int i = 0; i < n; ++i)
            p.append(point());
        return p;
    }
    qint32 integer()
    {
        static const qint32 edges[] = {0, 1, -1, INT_MAX, INT_MIN, 1000000000, -999999999};
        return random.bounded(2) ? edges[random.bounded(int(std::size(edges)))] : qint32(random.generate());
    }
    QString text()
    {
        static const QString texts[] = {
            QString(),
            QStringLiteral("R12"),
            QStringLiteral("a & b < c > d \"e\" 'f'"),
            QStringLiteral("x&y"),
            QStringLiteral("x<y"),
            QStringLiteral("x>y"),
            QStringLiteral("say \"x\""),
            QStringLiteral("&amp; already"),
            QStringLiteral("\u00b5A \u00e9t\u00e9 \u6f22\u5b57"),
            QString::fromUtf8("\xF0\x9F\x98\x80 pair"),
            QString(QChar(0xD800)) + QStringLiteral(" lone high"),
            QStringLiteral("lone low ") + QChar(0xDC00),
            QStringLiteral("nul ") + QChar(0) + QStringLiteral(" ffff ") + QChar(0xFFFF) + QChar(0xFFFE),
            QString(4000, QLatin1Char('W')),
            QStringLiteral("tab\tand line\nfeed"),
        };
        // Without controls the range is one shorter, which leaves out the last of the texts, the
        // one with a tab and a line feed. That text has to stay last: one added after it would let
        // it into the projects that must do without.
        return texts[random.bounded(int(std::size(texts)) - (controls ? 0 : 1))];
    }
    // Gives 0 to n - 1, so n must be at least 1, and no more than 256 to fit the result.
    quint8 pick(int n) { return quint8(random.bounded(n)); }
    // Two in three are a coordinate with a fraction added, to show that the width is cut and not
    // rounded: -10 with 0.5 added is -9.5 and is written as -9. The rest are 1600, the one value
    // that a sheet calls SemiBold.
    double pen() { return random.bounded(3) ? double(coordinate()) + random.generateDouble() : 1600.0; }
};

// A sheet and a board with objects of every kind the document keeps, free
// and in components, their values drawn from the edges.
void build_random_project(file_fixture &f, quint32 seed, bool controls)
{
    edge_values v(seed, controls);
    f.start_file(file_project);
    auto text_object = [&](quint8 kind, quint8 layer, myComponent *owner) {
        object_data *o = f.object(kind, layer, owner);
        o->point1 = v.point();
        o->text = v.text();
        o->textheight = qint8(2 + v.pick(99));
        o->bold = v.pick(2);
        o->italic = v.pick(2);
        o->textmirror = v.pick(2);
        // The fifth letter is none of the known positions and must come out as R.
        o->textposition = "TLRBX"[v.pick(5)];
        return o;
    };
    auto drawing = [&](quint8 layer, myComponent *owner) {
        // The bytes 1 to 4 are kinds: polyline, ellipse, rectangle and polygon, as in the
        // reference's list of names. The fields of all four are filled whatever the kind, so a
        // field that strays into the wrong line shows as a difference.
        const quint8 kind = "\x01\x02\x03\x04"[v.pick(4)];
        object_data *o = f.object(kind, layer, owner);
        o->point1 = v.point();
        o->width = v.coordinate();
        o->height = v.coordinate();
        o->points = v.points(6);
        if (kind == kind_polygon && o->points.size() == 1)
            o->points.append(v.point());
        // Half the widths come from pen(), the others are 1000 or 2200, so that Normal and Bold
        // turn up on sheets often enough beside the odd numbers.
        o->penwidth = v.pick(2) ? v.pen() : (v.pick(2) ? 1000 : 2200);
        o->fillpolygon = v.pick(2);
        return o;
    };
    auto owned = [&](quint8 kind, quint8 layer, myComponent *owner) {
        object_data *o = f.object(kind, layer, owner);
        // An object of these kinds is written with the number of its node, so it gets a new one,
        // and the node is told its owner. The later wires can pick these nodes too.
        o->node1 = f.node(v.coordinate(), v.coordinate());
        o->node1->owner = o;
        return o;
    };
    auto wires = [&](quint8 layer, int n) {
        view_data *view = current_view_data;
        // Nothing is drawn in a view with fewer than two nodes. The ends are drawn independently
        // and can be the same node, which then has the wire in its connected list twice.
        for (int i = 0; i < n && view->nodes.size() > 1; ++i) {
            object_data *w = f.object(kind_wire, layer);
            w->node1 = view->nodes.at(int(v.random.bounded(view->nodes.size())));
            w->node2 = view->nodes.at(int(v.random.bounded(view->nodes.size())));
            w->penwidth = v.pen();
            w->node1->connected.append(w);
            w->node2->connected.append(w);
        }
    };

    view_data *sheet = f.add_sheet(v.text());
    // Gives a width of either 1000 or 10000000.
    sheet->page_width = 1000 + v.pick(2) * 9999000;
    sheet->page_height = 826770;
    sheet->title_organization->text = v.text();
    sheet->title_title->text = v.text();
    sheet->title_doc_num->text = v.text();
    sheet->title_rev->text = v.text();
    sheet->title_date->text = v.text();
    // Nodes that no object owns, made before the rest. Some may stay without a wire, and they must
    // still get their node lines.
    for (int i = 0; i < 40; ++i)
        f.node(v.coordinate(), v.coordinate());
    for (int i = 0; i < 30; ++i) {
        drawing(layer_normal, nullptr);
        text_object(kind_text, layer_normal, nullptr);
        object_data *port = owned(v.pick(2) ? kind_port : kind_power, layer_wire, nullptr);
        port->text = v.text();
        port->textposition = "TLRB"[v.pick(4)];
        // Ports know four shapes and power symbols five, so 4 and 5 for a port and 5 for a power
        // symbol fall back to the first letter.
        port->shape = v.pick(6);
        port->fillpolygon = v.pick(2);
    }
    for (int i = 0; i < 8; ++i) {
        myComponent *c = f.component();
        c->idstamp = v.integer();
        c->partcount = 1 + v.pick(16);
        // The part lies between 1 and partcount: with four parts, pick gives 0 to 3 and the part
        // is 1 to 4.
        c->part = 1 + v.pick(c->partcount);
        // Cuts the one text of 4000 characters to 3990. The ident, the value and the other texts
        // take it at its full length.
        c->alias = v.text().left(3990);
        c->ident = v.text();
        c->value = v.text();
        c->footprintlink = v.text();
        c->ungatedpins = v.text();
        c->pinnumbervisible = v.pick(2);
        c->pinnamevisible = v.pick(2);
        c->anchorpoint = v.point();
        for (int j = 0; j < 4; ++j) {
            object_data *p = owned(kind_pin, layer_wire, c);
            p->number = v.integer();
            p->text = v.text();
            p->textposition = "TLRBQ"[v.pick(5)];
            p->shape = v.pick(7);
            object_data *pp = f.object(kind_partpin, layer_wire, c);
            pp->drill = v.integer();
            pp->point1 = v.point();
            pp->number = v.integer();
            pp->text = v.text();
            pp->shape = v.pick(5);
            drawing(layer_normal, c);
        }
        text_object(kind_ident, layer_normal, c);
        text_object(kind_value, layer_normal, c);
    }
    // Drawn last on the sheet, so that the nodes of pins, ports and power symbols are in the list
    // as well as the free ones.
    wires(layer_wire, 60);

    view_data *board = f.add_board(v.text());
    board->origin = v.point();
    // Decides for the whole board whether the planes below are written with their fill lines or
    // without.
    board->ground_plane_sketch = v.pick(2);
    for (int i = 0; i < 30; ++i) {
        object_data *via = owned(kind_via, layer_copper_top, nullptr);
        // The via ends on the top copper layer itself or on the one numbered after it.
        via->layerto = layer_copper_top + v.pick(2);
        via->node1->net = v.integer();
        via->width = v.coordinate();
        via->drill = v.coordinate();
        // Takes any layer from layer_board up to the last one in the table, so that the key of
        // each board layer can come up.
        drawing(quint8(layer_board + v.pick(layer_count - layer_board)), nullptr);
        text_object(kind_text, layer_silk_top, nullptr);
    }
    for (int i = 0; i < 3; ++i) {
        object_data *plane = f.object(kind_groundplane, v.pick(2) ? layer_copper_top : layer_copper_bottom);
        plane->points = v.points(8);
        plane->text = v.text();
        plane->penwidth = double(v.random.bounded(1000000)) + v.random.generateDouble();
        // The grid lies between 1000 and 5000, both included.
        plane->width = 1000 + qint32(v.random.bounded(4001));
        plane->shape = v.pick(3);
        // Segments of no length at corners of the outline: a hatch that
        // leaves its outline is not taken as a fill.
        const int segments = plane->points.size() < 3 ? 0 : int(v.random.bounded(21));
        // Two equal points are one segment of the fill. With no segments, as for an outline of
        // fewer than three points, lines stays empty, which is the case where a board that is not
        // a sketch writes filled.
        for (int s = 0; s < segments; ++s) {
            const QPoint corner = plane->points.at(v.pick(plane->points.size()));
            plane->lines << corner << corner;
        }
    }
    for (int i = 0; i < 8; ++i) {
        myComponent *c = f.component();
        c->idstamp = v.integer();
        c->alias = v.text().left(3990);
        c->ident = v.text();
        c->value = v.text();
        c->footprintlink = v.text();
        c->anchorpoint = v.point();
        for (int j = 0; j < 4; ++j) {
            object_data *pad = owned(kind_pad, layer_copper_top, c);
            pad->layerto = layer_copper_top + v.pick(2);
            pad->node1->net = v.integer();
            pad->number = v.integer();
            pad->shape = v.pick(4);
            pad->width = v.coordinate();
            pad->height = v.coordinate();
            pad->drill = v.coordinate();
            drawing(layer_silk_top, c);
        }
        // Replaces the height drawn by text_object with one of its two ends, 2 or 100. On a board
        // the ident is the text of a component that has its height in the file.
        text_object(kind_ident, layer_silk_top, c)->textheight = qint8(v.pick(2) ? 2 : 100);
        text_object(kind_value, layer_silk_top, c);
    }
    wires(layer_copper_top, 80);
    wires(layer_copper_bottom, 80);
    // The tags of the html are quoted like any other text, since the html is an attribute of the
    // document line and not its content.
    f.add_info(v.text(), QStringLiteral("<p>") + v.text() + QStringLiteral("</p>"));
    f.finish();
}

}  // namespace

class tst_written_text : public QObject {
    Q_OBJECT
private slots:
    void random_projects_data();
    void random_projects();
    void random_projects_read_alike_both_ways_data();
    void random_projects_read_alike_both_ways();
    void generated_dense_board();
    void lines_longer_than_a_piece();
    void saves_after_edits();
    void kept_compression_across_saves();
};

void tst_written_text::random_projects_data()
{
    QTest::addColumn<quint32>("seed");
    // One row a seed. The odd ones have tabs and line feeds among their texts, so the twelve rows
    // split evenly between the two sorts.
    for (quint32 seed = 1; seed <= 12; ++seed)
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
}

void tst_written_text::random_projects()
{
    QFETCH(quint32, seed);
    file_fixture f;
    const bool controls = seed % 2;
    build_random_project(f, seed, controls);
    const QByteArray written = f.written_text();
    QVERIFY2(written.startsWith("<?xml"), written.constData());
    // Built after the save, because the save is what captures the current settings into the table
    // that the reference reads.
    const QByteArray reference = reference_text();
    QVERIFY2(written == reference, qPrintable(first_difference(written, reference)));
    // The file holds the text compressed as a whole.
    QVERIFY(file_bytes(f.path(QStringLiteral("written.stored"))) == pack_stored_text(written));
    // Read back, the project is written the same again.
    const QString p = f.path(QStringLiteral("random.tvn"));
    write_stored(p, written);
    // The read replaces the records, so from here on the writer works from what the file held and
    // not from what was built. A value lost or changed by the reader shows in the second text even
    // where the first agreed with the reference.
    QVERIFY(f.read(p));
    const QByteArray again = f.written_text();
    QVERIFY2(again == written, qPrintable(first_difference(again, written)));
}

void tst_written_text::random_projects_read_alike_both_ways_data()
{
    random_projects_data();
}

// Read in the writer's own form and through the XML parser, a project gives
// the same documents; with tabs and line feeds in its texts (written as
// references) it is in that form still.
void tst_written_text::random_projects_read_alike_both_ways()
{
    QFETCH(quint32, seed);
    file_fixture f;
    const bool controls = seed % 2;
    build_random_project(f, seed, controls);
    const QByteArray written = f.written_text();
    // Checked first: if the text were not in the writer's own form, the two reads below would not
    // compare the two ways of reading.
    QVERIFY(canonical_line_scanner::whole_text_canonical(written));
    const QString p = f.path(QStringLiteral("random.tvn"));
    write_stored(p, written);
    QVERIFY(f.read(p, true));
    // Taken before the second read, which puts other documents in the place of these. The records
    // are compared by their dump, and then once more by the text they are written as.
    const QStringList fast = f.dump();
    const QByteArray fast_written = f.written_text();
    QVERIFY(f.read(p, false));
    QCOMPARE(fast, f.dump());
    const QByteArray parsed_written = f.written_text();
    QVERIFY2(fast_written == parsed_written, qPrintable(first_difference(fast_written, parsed_written)));
}

void tst_written_text::generated_dense_board()
{
    file_fixture f;
    const QString p = f.path(QStringLiteral("dense.tvn"));
    QString error;
    const QString library = source_dir() + QStringLiteral("/Library");
    QVERIFY2(write_dense_board(library, 3, 0.05, p, &error), qPrintable(error));
    // The generator's text is kept for a check from three sides: the writer must agree with the
    // reference and also give back what the generator wrote, first as text and then as compressed
    // bytes.
    const QByteArray generated = read_stored(p);
    QVERIFY(f.read(p));
    QVERIFY(f.board());
    const QByteArray written = f.written_text();
    const QByteArray reference = reference_text();
    QVERIFY2(written == reference, qPrintable(first_difference(written, reference)));
    QVERIFY2(written == generated, qPrintable(first_difference(written, generated)));
    QVERIFY(file_bytes(f.path(QStringLiteral("written.stored"))) == file_bytes(p));
}

// Lines of points longer than the pieces the text is compressed in (one
// just short of a piece, one right after a piece was begun, two in a row)
// go whole: the file is the whole text compressed.
void tst_written_text::lines_longer_than_a_piece()
{
    file_fixture f;
    build_random_project(f, 3, false);
    // The polylines below go to the current view, so the board is named here instead of relying on
    // what the building left current.
    f.make_current(f.board());
    QRandomGenerator random(4);
    // The counts are points in a line, and their order matters: long lines follow one another,
    // then one of two points comes between them and the longest.
    for (const int n : {18000, 30000, 45000, 2, 120000}) {
        QVector<QPoint> points;
        for (int i = 0; i < n; ++i)
            points.append(QPoint(int(random.bounded(2000001)) - 1000000, -int(random.bounded(100000))));
        f.object(kind_polyline, layer_silk_top)->points = points;
    }
    f.finish();
    const QByteArray written = f.written_text();
    const QByteArray reference = reference_text();
    QVERIFY2(written == reference, qPrintable(first_difference(written, reference)));
    // A check of the test itself: the text has to be large enough to be cut into pieces at all.
    QVERIFY(written.size() > 2 * 1024 * 1024);
    QVERIFY(file_bytes(f.path(QStringLiteral("written.stored"))) == pack_stored_text(written));
}

// Saves of one project after local edits, each going on from the
// compression of the save before: the file is the whole text compressed.
void tst_written_text::saves_after_edits()
{
    file_fixture f;
    const QString p = f.path(QStringLiteral("dense.tvn"));
    QString error;
    const QString library = qEnvironmentVariable("ARDVIN_SOURCE_DIR") + QStringLiteral("/Library");
    QVERIFY2(write_dense_board(library, 5, 0.2, p, &error), qPrintable(error));
    QVERIFY(f.read(p));
    view_data *board = f.board();
    QVERIFY(board);
    // A reference to the scene's own list, not a copy. It holds because the rounds below edit and
    // save the project but do not open a file, which would close the board.
    const QList<object_data *> &objects = f.scene(board)->object_list;
    QVERIFY(objects.size() > 1000);
    QRandomGenerator random(23);
    for (int round = 0; round < 12; ++round) {
        f.make_current(board);
        // Four sorts of edit, three times each: an object, a node somewhere in the list, the last
        // node, and the name of a sheet. The first three mostly change digits in place or by a few
        // bytes, while the longer name moves the text that follows it.
        switch (round % 4) {
        case 0: {
            object_data *o = objects.at(int(random.bounded(objects.size())));
            // Some kinds, a wire or a pad for example, have no point1 in their line. When one of
            // these is drawn the edit does not reach the text through that field, and the round
            // covers a save with little or nothing changed.
            o->point1 += QPoint(1 + int(random.bounded(1000)), 0);
            break;
        }
        case 1:
            board->nodes.at(int(random.bounded(board->nodes.size())))->point += QPoint(0, 7);
            break;
        case 2:
            board->nodes.last()->point += QPoint(3, 0);
            break;
        default:
            f.sheets().first()->name += QLatin1Char('x');
            break;
        }
        f.finish();
        const QByteArray written = f.written_text();
        const QByteArray reference = reference_text();
        QVERIFY2(written == reference, qPrintable(first_difference(written, reference)));
        // The reference is compressed here in one go, with no earlier save to go on from, so a
        // wrong piece taken over from the round before shows as a difference.
        QVERIFY2(file_bytes(f.path(QStringLiteral("written.stored"))) == pack_stored_text(reference),
                 qPrintable(QStringLiteral("round %1").arg(round)));
    }
}

// The compression one save keeps for the next: a save that fails leaves the
// one before it, a save to another file goes on from it, and opening a file
// forgets it. Every file is the whole text compressed.
void tst_written_text::kept_compression_across_saves()
{
    // As the program does: a write past the size limit fails instead.
    std::signal(SIGXFSZ, SIG_IGN);
    file_fixture f;
    const QString p = f.path(QStringLiteral("dense.tvn"));
    QString error;
    const QString library = qEnvironmentVariable("ARDVIN_SOURCE_DIR") + QStringLiteral("/Library");
    QVERIFY2(write_dense_board(library, 7, 0.2, p, &error), qPrintable(error));
    QVERIFY(f.read(p));
    // The starting point: reading leaves nothing kept, so the first save below compresses from
    // nothing.
    QCOMPARE(stored_text_deflater::kept_text_size(), 0);
    view_data *board = f.board();
    QVERIFY(board);
    f.make_current(board);
    f.finish();
    const QString first = f.path(QStringLiteral("first.tvn"));
    const QString other = f.path(QStringLiteral("other.tvn"));
    // Makes a new writer for each save. What is kept between saves therefore cannot live in the
    // writer, and is asked for through static functions of the deflater.
    auto save_to = [&](const QString &target) {
        xml_writer writer;
        return writer.save_file(target, file_type, program_version);
    };
    // Holds for the records as they are now, so it is asked right after a save and before the next
    // edit.
    auto stored_whole = [&](const QString &target) {
        const QByteArray reference = reference_text();
        return file_bytes(target) == pack_stored_text(reference);
    };
    QVERIFY(save_to(first));
    QVERIFY(stored_whole(first));
    const qint64 kept = stored_text_deflater::kept_text_size();
    QVERIFY(kept > 0);

    // An edit in the middle of the board and one that lengthens the text,
    // saved to a disk that takes no more.
    board->nodes.at(board->nodes.size() / 2)->point += QPoint(3, 0);
    // Makes the text four characters longer, which the size comparison after the next good save
    // depends on.
    f.sheets().first()->name += QStringLiteral("-rev");
    const QByteArray old_file = file_bytes(first);
    {
        // The answer to the box is set up before the save, because the box would otherwise wait
        // for a user. The braces end the limit together with the box, so that the saves after them
        // can write again.
        modal_answer box;
        answer_next_modal(&box);
        file_size_limit limit(1000);
        QVERIFY(limit.valid());
        QVERIFY(!save_to(first));
        QVERIFY(box.answered);
    }
    QCOMPARE(file_bytes(first), old_file);
    // The failed save had compressed a longer text than the kept one, so an equal size shows that
    // its work was not taken over.
    QCOMPARE(stored_text_deflater::kept_text_size(), kept);

    // Saved as another file, then edited and saved again.
    QVERIFY(save_to(other));
    QVERIFY(stored_whole(other));
    // Larger by now, since the lengthened name has been saved: a good save does replace what was
    // kept.
    QVERIFY(stored_text_deflater::kept_text_size() > kept);
    board->nodes.last()->point += QPoint(0, 11);
    QVERIFY(save_to(other));
    QVERIFY(stored_whole(other));
    // Saved again unchanged, there and as the first file.
    QVERIFY(save_to(other));
    QVERIFY(stored_whole(other));
    // The first file still holds the text from before the edits, while what is kept comes from the
    // other file. The result must be the current text in full.
    QVERIFY(save_to(first));
    QVERIFY(stored_whole(first));

    // Opened again: nothing kept, and the first save is whole all the same.
    QVERIFY(f.read(other));
    QCOMPARE(stored_text_deflater::kept_text_size(), 0);
    QCOMPARE(stored_text_deflater::kept_snapshot_count(), 0);
    // The board is asked for again, because the read closed the documents that the earlier pointer
    // belonged to.
    f.make_current(f.board());
    f.finish();
    QVERIFY(save_to(first));
    QVERIFY(stored_whole(first));
}

QTEST_MAIN(tst_written_text)
#include "tst_written_text.moc"
