/*
 * Assembles a project in memory: the constructor reads the whole library, then the caller opens
 * sheets and a board, places components, joins the nodes they give, calls finish_board and saves.
 * Symbols and footprints are found again by ident through the pins and pads tables. Errors stick:
 * the builder's own checks keep the first message in *error, and save() refuses while one is
 * there. Most drawing calls switch to the sheet or board themselves, but junction and move_text
 * act on whichever document is current.
 */
#include "tools/library_maker/project_builder.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTextDocument>

#include "design/board/board_connectivity.h"
#include "design/board/component_links.h"
#include "design/board/ground_plane_fill.h"
#include "design/board/netlist.h"
#include "design/notes/info_html.h"
#include "design/program/program_state.h"
#include "design/program/window_hooks.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/view_data.h"
#include "design/stored/stored_file.h"
#include "design/stored/xml_writer.h"
#include "tools/library_maker/library_files.h"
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
    // The directory iterator promises no order; sorting makes the reading order, and so the first
    // file to fail, the same on each run.
    paths.sort();
    for (const QString &path : paths) {
        if (!path.endsWith(QLatin1String(".ssf")) && !path.endsWith(QLatin1String(".pff")))
            continue;
        auto part = std::make_shared<part_template>();
        if (!part->read(path, error))
            return;
        // The key is the path below the library folder, which is why component() puts "SDT/" or
        // "PCB/" before the names it is given.
        templates.insert(root.relativeFilePath(path), part);
    }
    close_all_documents();
    file_type = file_project;
}

// Looks only among the parts read by the constructor, never on disk. The pointer belongs to
// templates, so callers must not delete it or keep it longer than the builder.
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

const part_template *project_builder::library_part(const QString &path)
{
    return load(path);
}

// The new sheet becomes the one that use_sheet() returns to. The title block takes organization as
// it stands now, so that has to be set before this call.
void project_builder::begin_sheet(const QString &name, const QString &title, const QString &number)
{
    add_graphic_document(document_sheet, name, sheet_view, sheet_scene);
    sheet_views.append(sheet_view);
    sheet_scenes.append(sheet_scene);
    sheet_view->title_organization->text = organization;
    sheet_view->title_title->text = title;
    sheet_view->title_doc_num->text = number;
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

// Changes the sheet last begun or selected, even while the board is current.
void project_builder::set_page(qint32 width, qint32 height)
{
    sheet_view->page_width = width;
    sheet_view->page_height = height;
}

void project_builder::use_board()
{
    set_current_data(board_view, board_scene);
}

// index counts the begin_sheet calls from 0 and has to be in range. Later symbols, wires and ports
// go to this sheet.
void project_builder::select_sheet(int index)
{
    sheet_view = sheet_views.at(index);
    sheet_scene = sheet_scenes.at(index);
    use_sheet();
}

int project_builder::component(const QString &symbol, const QString &ident, const QString &value, const QString &link,
                               const placement &on_sheet, QPoint footprint_at)
{
    return component(symbol, ident, value, link, on_sheet, placement{footprint_at});
}

// Places the symbol and, when link is given, its footprint. Both parts are looked up before either
// is placed, so a missing one answers 0 and leaves no half component behind. With a footprint the
// board is current on return, without one the sheet is.
int project_builder::component(const QString &symbol, const QString &ident, const QString &value, const QString &link,
                               const placement &on_sheet, const placement &on_board)
{
    const part_template *s = load(QStringLiteral("SDT/") + symbol);
    const part_template *f = link.isEmpty() ? nullptr : load(QStringLiteral("PCB/") + link);
    if (!s || (!link.isEmpty() && !f))
        return 0;
    // One stamp goes to both the symbol and the footprint, along with the same ident and value.
    const int idstamp = next_idstamp++;
    use_sheet();
    // place_part clears the list it fills, so using an ident again makes pin() find only the later
    // symbol's nodes.
    myComponent *c = place_part(*s, on_sheet, pins[ident]);
    c->idstamp = idstamp;
    c->ident = ident;
    c->value = value;
    c->footprintlink = link;
    if (f) {
        use_board();
        myComponent *fp = place_part(*f, on_board, pads[ident]);
        fp->idstamp = idstamp;
        fp->ident = ident;
        fp->value = value;
        fp->footprintlink = link;
        // place_part has copied the part count and set part to 1; a footprint carries 0 in both.
        fp->partcount = 0;
        fp->part = 0;
        footprints.insert(ident, fp);
    }
    return idstamp;
}

// An unknown ident gives an empty list and an unknown number a null node, so a wrong name does not
// fail here but in ends_known, once a wire or track uses it.
node_data *project_builder::pin(const QString &ident, int number) const
{
    return pins.value(ident).value(number);
}

node_data *project_builder::pad(const QString &ident, int number) const
{
    return pads.value(ident).value(number);
}

// power_up decides the look as a whole: a filled bar with its name to the right, or an unfilled
// ground symbol with its name to the left.
node_data *project_builder::power(QPoint at, const QString &name, bool power_up)
{
    use_sheet();
    object_data *p = drawing::named_connector(kind_power, at, name, power_up ? pos_right : pos_left,
                                              power_up ? power_bar : power_ground);
    p->fillpolygon = power_up ? 1 : 0;
    return p->node1;
}

node_data *project_builder::port(QPoint at, const QString &name, quint8 position)
{
    use_sheet();
    return drawing::named_connector(kind_port, at, name, position, port_generic)->node1;
}

// Unlike power and port, this does not switch to the sheet. After component() has placed a
// footprint the board is current, so call use_sheet() first when the junction belongs to a
// schematic.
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

// Draws a chain of straight wires with a new node at each corner: two corners give three wires,
// none gives a single wire from a to b. The ends are checked first, so a bad one draws nothing.
// Both must lie on the sheet now selected.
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

// Works as wire() does, but on the board and with width as the pen. The whole chain stays on one
// layer; to change layers, end one track at the node via() returns and start the next from it.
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

node_data *project_builder::via(QPoint at, qint32 width, qint32 drill)
{
    use_board();
    object_data *v = drawing::object(kind_via, layer_copper_top);
    v->layerto = layer_copper_bottom;
    node_data *n = drawing::node(at);
    // One node serves both copper layers, so tracks on either side meet by ending on it.
    v->node1 = n;
    n->owner = v;
    v->shape = pad_round;
    v->width = width;
    v->height = width;
    v->drill = drill;
    return n;
}

// Moves the first object of that kind on a component with that ident, in the current document:
// select the sheet to move a symbol's text, the board for a footprint's. A matching component
// without such an object is passed over, and the search goes on.
void project_builder::move_text(const QString &ident, quint8 kind, QPoint by)
{
    for (myComponent *c : current_view_data->components) {
        if (c->ident != ident)
            continue;
        for (object_data *o : c->objects) {
            if (o->kind != kind)
                continue;
            o->move_by(by.x(), by.y());
            o->update_geometry();
            return;
        }
    }
    if (error->isEmpty())
        *error = QStringLiteral("no text of kind %1 on a part %2 to move").arg(kind).arg(ident);
}

void project_builder::silk_text(QPoint at, const QString &text, qint8 height)
{
    use_board();
    object_data *t = drawing::object(kind_text, layer_silk_top);
    t->point1 = at;
    t->text = text;
    t->textheight = height;
    t->textposition = pos_right;
}

void project_builder::assign_pad_nets()
{
    // What Update Netlist gives the pads: every board node starts without a
    // net, then each pin's pad takes the pin's net.
    link_components_to_footprints(sheet_views, board_view);
    const QVector<netlist_entry> entries = build_netlist(sheet_views, board_view);
    for (node_data *n : qAsConst(board_view->nodes))
        n->net = 0;
    for (const netlist_entry &e : entries) {
        // A pin without a pad gives nothing to set, and a pad that no entry names keeps the 0
        // given above.
        if (e.pad && e.pad->node1)
            e.pad->node1->net = e.net;
    }
    // Keyed by net name, so planes on the same net share one entry. finish_board reads these when
    // it fills the planes.
    plane_nets.clear();
    for (const object_data *p : qAsConst(planes))
        plane_nets.insert(p->text, ground_plane_net(p->text, entries));
}

// The rectangle is stored as a corner and a size, so the corners have to come in this order to
// keep width and height positive.
void project_builder::outline(QPoint top_left, QPoint bottom_right)
{
    use_board();
    drawing::rectangle(layer_board, top_left, bottom_right.x() - top_left.x(), bottom_right.y() - top_left.y(), 1000);
}

void project_builder::plane(const QVector<QPoint> &points, quint8 layer, const QString &net, qint32 spacing,
                            qint32 grid, quint8 style)
{
    use_board();
    object_data *p = drawing::object(kind_groundplane, layer);
    // A plane borrows general fields: text holds the net name, penwidth the spacing and width the
    // grid. It stays unfilled until finish_board, which finds it through planes.
    p->points = points;
    p->text = net;
    p->penwidth = spacing;
    p->width = grid;
    p->shape = style;
    planes.append(p);
}

// Run this once everything is drawn. The order matters: geometry is refreshed on each sheet and
// the board, pads then get their nets, connectivity is computed, and the planes are filled last
// with the nets that assign_pad_nets looked up.
void project_builder::finish_board()
{
    for (int i = 0; i < sheet_views.size(); ++i) {
        set_current_data(sheet_views.at(i), sheet_scenes.at(i));
        update_current_geometry();
    }
    use_board();
    update_current_geometry();
    assign_pad_nets();
    // compute_board_connectivity takes no view, so the board is made current again right before
    // it.
    use_board();
    compute_board_connectivity();
    for (object_data *p : qAsConst(planes))
        ground_plane_fill(p, plane_nets.value(p->text));
}

void project_builder::finish_board(QPoint top_left, QPoint bottom_right, const QString &plane_net)
{
    outline(top_left, bottom_right);
    // The plane lies 2500 units (0.025 inch) inside the outline: a board from (0, 0) to (100000,
    // 50000) gets one from (2500, 2500) to (97500, 47500). A board needs more than 5000 units each
    // way for the corners not to meet or cross.
    const QPoint a = top_left + QPoint(2500, 2500);
    const QPoint b = bottom_right - QPoint(2500, 2500);
    plane({a, QPoint(b.x(), a.y()), b, QPoint(a.x(), b.y())}, layer_copper_bottom, plane_net, 2500, 2500, plane_medium);
    finish_board();
}

void project_builder::add_info(const QString &name, const QString &html)
{
    // Stored as the Info editor would store it, given the HTML a text
    // document makes of html.
    QTextDocument made;
    made.setHtml(html);
    QTextDocument document;
    // toHtml() writes the default font into the body style, so it has to be set before the export
    // below.
    document.setDefaultFont(info_document_font());
    document.setHtml(made.toHtml());
    add_info_document(name, document.toHtml());
}

// Writes nothing if an earlier step left an error, so callers can build without checking each
// call. It does not run finish_board; that has to come first. The documents stay open afterwards.
bool project_builder::save(const QString &path)
{
    if (!error->isEmpty())
        return false;
    use_sheet();
    return write_stored_file(path, file_project, error);
}
