#include "tools/library_maker/project_builder.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTextDocument>

#include "design/board_connectivity.h"
#include "design/component_links.h"
#include "design/ground_plane_fill.h"
#include "design/my_component.h"
#include "design/node_data.h"
#include "design/object_data.h"
#include "design/program_state.h"
#include "design/view_data.h"
#include "design/window_hooks.h"
#include "design/xml_writer.h"
#include "tools/library_maker/part_drawing.h"

project_builder::project_builder(const QString &library_dir, QString *error_out)
    : library(library_dir), error(error_out)
{
    // Every part is read first: reading a file closes the open documents.
    const QDir root(QDir(library_dir).absolutePath());
    QDirIterator it(root.path(), QDir::Files, QDirIterator::Subdirectories);
    QStringList paths;
    while (it.hasNext())
        paths.append(it.next());
    paths.sort();
    for (const QString &path : paths) {
        if (!path.endsWith(QLatin1String(".ssf")) && !path.endsWith(QLatin1String(".pff")))
            continue;
        auto part = std::make_shared<part_template>();
        if (!part->read(path, error))
            return;
        templates.insert(root.relativeFilePath(path), part);
    }
    close_all_documents();
    file_type = file_project;
}

const part_template *project_builder::load(const QString &path)
{
    const auto it = templates.constFind(path);
    if (it == templates.constEnd()) {
        if (error->isEmpty())
            *error = QStringLiteral("no library part %1").arg(path);
        return nullptr;
    }
    return it.value().get();
}

void project_builder::begin_sheet(const QString &name, const QString &title)
{
    add_graphic_document(document_sheet, name, sheet_view, sheet_scene);
    sheet_view->title_organization->text = QStringLiteral("Ardvin examples");
    sheet_view->title_title->text = title;
    sheet_view->title_doc_num->text = QStringLiteral("1");
    sheet_view->title_rev->text = QStringLiteral("A");
    sheet_view->title_date->text = QString();
}

void project_builder::begin_board(const QString &name, QPoint origin)
{
    add_graphic_document(document_board, name, board_view, board_scene);
    board_view->origin = origin;
    board_view->ground_plane_sketch = 0;
}

void project_builder::use_sheet()
{
    set_current_data(sheet_view, sheet_scene);
}

void project_builder::use_board()
{
    set_current_data(board_view, board_scene);
}

int project_builder::component(const QString &symbol, const QString &ident, const QString &value, const QString &link,
                               const placement &on_sheet, QPoint footprint_at)
{
    const part_template *s = load(QStringLiteral("SDT/") + symbol);
    const part_template *f = link.isEmpty() ? nullptr : load(QStringLiteral("PCB/") + link);
    if (!s || (!link.isEmpty() && !f))
        return 0;
    const int idstamp = next_idstamp++;
    use_sheet();
    myComponent *c = place_part(*s, on_sheet, pins[ident]);
    c->idstamp = idstamp;
    c->ident = ident;
    c->value = value;
    c->footprintlink = link;
    if (f) {
        use_board();
        myComponent *fp = place_part(*f, placement{footprint_at}, pads[ident]);
        fp->idstamp = idstamp;
        fp->ident = ident;
        fp->value = value;
        fp->footprintlink = link;
        fp->partcount = 0;
        fp->part = 0;
        footprints.insert(ident, fp);
    }
    return idstamp;
}

node_data *project_builder::pin(const QString &ident, int number) const
{
    return pins.value(ident).value(number);
}

node_data *project_builder::pad(const QString &ident, int number) const
{
    return pads.value(ident).value(number);
}

node_data *project_builder::power(QPoint at, const QString &name, bool power_up)
{
    use_sheet();
    object_data *p = drawing::object(kind_power, layer_wire);
    node_data *n = drawing::node(at);
    p->node1 = n;
    n->owner = p;
    p->text = name;
    p->textposition = power_up ? pos_right : pos_left;
    p->shape = power_up ? power_bar : power_ground;
    p->fillpolygon = power_up ? 1 : 0;
    p->textheight = 8;
    return n;
}

node_data *project_builder::junction(QPoint at)
{
    return drawing::node(at);
}

bool project_builder::ends_known(const node_data *a, const node_data *b)
{
    if (a && b)
        return true;
    if (error->isEmpty())
        *error = QStringLiteral("a connection names a pin or pad the parts do not have");
    return false;
}

void project_builder::wire(node_data *a, const QVector<QPoint> &corners, node_data *b)
{
    if (!ends_known(a, b))
        return;
    use_sheet();
    node_data *from = a;
    for (const QPoint &p : corners) {
        node_data *n = drawing::node(p);
        drawing::wire(from, n, layer_wire, 0);
        from = n;
    }
    drawing::wire(from, b, layer_wire, 0);
}

void project_builder::track(node_data *a, const QVector<QPoint> &corners, node_data *b, quint8 layer, qint32 width)
{
    if (!ends_known(a, b))
        return;
    use_board();
    node_data *from = a;
    for (const QPoint &p : corners) {
        node_data *n = drawing::node(p);
        drawing::wire(from, n, layer, width);
        from = n;
    }
    drawing::wire(from, b, layer, width);
}

namespace {

struct net_entry {
    QString name;
    myComponent *component = nullptr;
    int pin = 0;
    qint32 net = 0;
};

// The nodes joined to the node over wires, depth first.
void flood(QList<node_data *> &group, node_data *node)
{
    group.append(node);
    for (const object_data *w : qAsConst(node->connected)) {
        if (w->node1 != node && !group.contains(w->node1))
            flood(group, w->node1);
        if (w->node2 != node && !group.contains(w->node2))
            flood(group, w->node2);
    }
}

}  // namespace

void project_builder::assign_pad_nets()
{
    // Nets numbered as the sheet's netlist numbers them: one per group of
    // wired nodes in node order, one per ungated pin, then equal names join
    // in the net of the first entry that carries the name.
    QVector<net_entry> entries;
    for (node_data *n : qAsConst(sheet_view->nodes))
        n->net = 0;
    qint32 j = 1;
    for (node_data *n : qAsConst(sheet_view->nodes)) {
        if (n->net != 0)
            continue;
        QList<node_data *> group;
        flood(group, n);
        for (node_data *g : qAsConst(group)) {
            g->net = j;
            const object_data *owner = g->owner;
            if (owner && (owner->kind == kind_port || owner->kind == kind_power))
                entries.append({owner->text, nullptr, 0, j});
            else if (owner && owner->kind == kind_pin)
                entries.append({QString(), owner->owner, owner->number, j});
        }
        ++j;
    }
    for (myComponent *c : qAsConst(sheet_view->components)) {
        const QStringList parts = c->ungatedpins.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (int i = 0; i + 1 < parts.size(); i += 2)
            entries.append({parts.at(i + 1), c, parts.at(i).toInt(), j++});
    }
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).name.isEmpty())
            continue;
        const qint32 a = entries.at(i).net;
        for (int k = 0; k < entries.size(); ++k) {
            const qint32 b = entries.at(k).net;
            if (b != a && entries.at(k).name == entries.at(i).name) {
                for (net_entry &e : entries)
                    if (e.net == b)
                        e.net = a;
            }
        }
    }
    for (node_data *n : qAsConst(board_view->nodes))
        n->net = 0;
    for (const net_entry &e : qAsConst(entries)) {
        if (!e.component)
            continue;
        if (node_data *n = pad(e.component->ident, e.pin))
            n->net = e.net;
    }
    named_nets.clear();
    for (const net_entry &e : qAsConst(entries))
        if (!e.name.isEmpty())
            named_nets.insert(e.name, e.net);
}

void project_builder::finish_board(QPoint top_left, QPoint bottom_right, const QString &plane_net)
{
    use_board();
    drawing::rectangle(layer_board, top_left, bottom_right.x() - top_left.x(), bottom_right.y() - top_left.y(), 1000);
    object_data *plane = drawing::object(kind_groundplane, layer_copper_bottom);
    const QPoint a = top_left + QPoint(2500, 2500);
    const QPoint b = bottom_right - QPoint(2500, 2500);
    plane->points = {a, QPoint(b.x(), a.y()), b, QPoint(a.x(), b.y())};
    plane->text = plane_net;
    plane->penwidth = 2500;
    plane->width = 2500;
    plane->shape = plane_medium;
    use_sheet();
    update_current_geometry();
    use_board();
    update_current_geometry();
    assign_pad_nets();
    link_components_to_footprints();
    use_board();
    compute_board_connectivity();
    ground_plane_fill(plane, named_nets.value(plane_net));
}

void project_builder::add_info(const QString &name, const QString &html)
{
    // Stored as the Info editor would store it.
    QTextDocument document;
    document.setHtml(html);
    add_info_document(name, document.toHtml());
}

bool project_builder::save(const QString &path)
{
    if (!error->isEmpty())
        return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    use_sheet();
    xml_writer writer;
    if (!writer.save_file(path, file_project, program_version)) {
        *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return true;
}
