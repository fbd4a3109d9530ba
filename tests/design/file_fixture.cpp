/*
 * Sets up the program's global document state for tests of stored files and turns it into text
 * that can be compared. A test picks a file type with start_file, adds documents, fills the
 * current one with nodes, objects and components, and calls finish to bring the geometry up to
 * date. From there written_text gives the stored text, read loads a file in place of the open
 * documents, and dump describes what is open. Because that state is shared by the whole program,
 * documents are closed before each new file or reading and when the fixture ends.
 */
#include "file_fixture.h"

#include <QFile>
#include <QTextDocument>
#include <QtTest>

#include "design/notes/info_html.h"
#include "design/program/program_state.h"
#include "design/program/settings_table.h"
#include "design/program/working_settings.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/static_tables.h"
#include "design/records/view_data.h"
#include "design/stored/stored_file.h"
#include "design/stored/value_codecs.h"
#include "design/stored/xml_sax_handler.h"
#include "design/stored/xml_writer.h"

file_fixture::file_fixture()
{
    // The version is pinned because written_text passes it to the writer, so the text does not
    // vary with the program's own version.
    program_version = QStringLiteral("1.4.5");
    init_static_tables();
    // The tables and working settings a fresh start has.
    init_layer_and_colour_rows();
    // The factory values have to be back before they are applied, or the working settings would
    // follow values changed by an earlier test.
    reset_to_factory_values();
    apply_settings();
}

file_fixture::~file_fixture()
{
    close_all_documents();
}

void file_fixture::start_file(quint8 type)
{
    close_all_documents();
    // Set after the closing, so the type stands for the documents added next whatever closing does
    // to the program state.
    file_type = type;
}

view_data *file_fixture::add_sheet(const QString &name)
{
    view_data *view = nullptr;
    scene_data *scene = nullptr;
    add_graphic_document(document_sheet, name, view, scene);
    return view;
}

view_data *file_fixture::add_board(const QString &name)
{
    view_data *view = nullptr;
    scene_data *scene = nullptr;
    add_graphic_document(document_board, name, view, scene);
    return view;
}

void file_fixture::add_info(const QString &name, const QString &html)
{
    // As the Info editor gives a note made in it.
    QTextDocument document;
    // toHtml writes the default font into the body style, so the font has to be in place before
    // the text is taken.
    document.setDefaultFont(info_document_font());
    document.setHtml(html);
    add_info_document(name, document.toHtml());
}

// Only a symbol file gets a sheet here; every other file type gets a board.
view_data *file_fixture::add_part_view(const QString &name)
{
    return file_type == file_symbol ? add_sheet(name) : add_board(name);
}

node_data *file_fixture::node(qint32 x, qint32 y)
{
    auto *n = new node_data;
    n->point = QPoint(x, y);
    current_view_data->nodes.append(n);
    return n;
}

// Goes into the current scene with just kind and layers set. The caller fills in the rest
// afterwards, which is why the geometry is left to finish.
object_data *file_fixture::object(quint8 kind, quint8 layer, myComponent *owner)
{
    auto *o = new object_data(kind);
    o->layer = layer;
    o->layerto = layer;
    current_scene_data->insert_object(o);
    if (owner)
        owner->add_object(o);
    return o;
}

myComponent *file_fixture::component()
{
    auto *c = new myComponent;
    current_view_data->components.append(c);
    return c;
}

// Works out the geometry of each object with its own document current, then puts back the document
// that was current before. Documents without a view and a scene, such as notes, are passed over.
void file_fixture::finish()
{
    view_data *const view = current_view_data;
    scene_data *const scene = current_scene_data;
    for (const document_record &d : open_documents()) {
        if (!d.view || !d.scene)
            continue;
        set_current_data(d.view, d.scene);
        for (object_data *o : d.scene->object_list)
            o->update_geometry();
    }
    set_current_data(view, scene);
}

QList<view_data *> file_fixture::sheets() const
{
    return sheet_records();
}

view_data *file_fixture::board() const
{
    return board_record();
}

// Gives nullptr for a view that belongs to no open document.
scene_data *file_fixture::scene(const view_data *view) const
{
    for (const document_record &d : open_documents())
        if (d.view == view)
            return d.scene;
    return nullptr;
}

// The pointer leads into the program's own records, so it should not be held while documents are
// opened or closed.
document_record *file_fixture::info()
{
    for (document_record &d : own_document_records())
        if (d.kind == document_info)
            return &d;
    return nullptr;
}

void file_fixture::mark_edited(const view_data *view)
{
    for (document_record &d : own_document_records())
        if (d.view == view)
            d.edited = true;
}

// View and scene are switched together, so that node and component, which use the view, and
// object, which uses the scene, build into the same document.
void file_fixture::make_current(view_data *view)
{
    set_current_data(view, scene(view));
}

QByteArray file_fixture::written_text()
{
    const QString p = path(QStringLiteral("written.stored"));
    xml_writer writer;
    // A failed save gives a marker text rather than an empty one, so a comparison shows what went
    // wrong.
    if (!writer.save_file(p, file_type, program_version))
        return QByteArray("<not written>");
    return read_stored(p);
}

bool file_fixture::read(const QString &p, bool canonical_reading)
{
    // Whatever was open is gone even when the file is then refused, so anything needed from it has
    // to be taken before.
    close_all_documents();
    xml_sax_handler handler;
    handler.canonical_reading = canonical_reading;
    return handler.parse_file(p, false);
}

// The QVERIFY and QCOMPARE macros return from this function only. A caller goes on after a failure
// here unless it checks for one itself.
void file_fixture::refused_both_ways(const QString &p, int line, const QString &message)
{
    // Read as the writer's own form where it is one, and by the XML parser.
    for (const bool canonical_reading : {true, false}) {
        modal_answer box;
        // The answer has to be arranged before reading, because a modal box holds up the call that
        // opened it until it is closed.
        answer_next_modal(&box);
        QVERIFY(!read(p, canonical_reading));
        QVERIFY(box.answered);
        QCOMPARE(box.title, QString("Error"));
        // Passing the three strings in one arg call fills them in together, so a percent sign in
        // the path or message is not taken for a place marker.
        QCOMPARE(
            box.text,
            QStringLiteral("File %1\nParse error at line %2 in XML data:\n%3").arg(p, QString::number(line), message));
        // A refused file must leave nothing half read behind: no type, no documents and no current
        // pointers. The cast gives QCOMPARE the same type on both sides.
        QCOMPARE(file_type, quint8(file_none));
        QVERIFY(open_documents().isEmpty());
        QVERIFY(!board());
        QVERIFY(!current_view_data);
        QVERIFY(!current_scene_data);
    }
}

QString info_html_of_text(const QString &text)
{
    QTextDocument document;
    // The characters are taken as they are, so an angle bracket in the text comes out escaped
    // instead of starting a tag.
    document.setPlainText(text);
    return document.toHtml();
}

QString info_text_of_html(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

static QString points(const QVector<QPoint> &list)
{
    return points_to_text(list);
}

static QStringList dump_view(const view_data *view, const scene_data *scene)
{
    QStringList out;
    out << QStringLiteral("view %1 schematic=%2 page=%3x%4 origin=%5 sketch=%6")
               .arg(view->name)
               .arg(view->is_schematic)
               .arg(view->page_width)
               .arg(view->page_height)
               .arg(point_to_text(view->origin))
               .arg(view->ground_plane_sketch);
    // The title objects are read only for schematics of a project file.
    if (view->is_schematic && file_type == file_project) {
        out << QStringLiteral("title %1|%2|%3|%4|%5")
                   .arg(view->title_organization->text, view->title_title->text, view->title_doc_num->text,
                        view->title_rev->text, view->title_date->text);
    }
    // Tells two cases apart: -2 where the object has no node, -1 where it points to a node that is
    // not in this view.
    auto node_index = [&](const node_data *n) { return n ? view->nodes.indexOf(const_cast<node_data *>(n)) : -2; };
    for (int i = 0; i < view->nodes.size(); ++i) {
        const node_data *n = view->nodes.at(i);
        // Nets are shown for pad and via nodes of project files; elsewhere 0 is printed, so such
        // nets cannot make two dumps differ.
        const bool copper = n->owner && (n->owner->kind == kind_pad || n->owner->kind == kind_via);
        out << QStringLiteral("node %1 %2 net=%3 wires=%4 owner=%5")
                   .arg(i)
                   .arg(point_to_text(n->point))
                   .arg(copper && file_type == file_project ? n->net : 0)
                   .arg(n->connected.size())
                   .arg(n->owner ? object_kind_name(n->owner->kind) : QStringLiteral("-"));
    }
    // Nodes are given by index rather than address, so dumps of separately built documents can be
    // compared. The net and group of an object are left out, and differences in them go unnoticed
    // here.
    auto object_line = [&](const object_data *o) {
        return QStringLiteral("%1 L%2-%3 n%4,%5 p1=%6 pts=%7 lines=%8 h=%9 b=%10 i=%11 pen=%12 shape=%13 "
                              "w=%14 ht=%15 drill=%16 fill=%17 text=%18 pos=%19 mirror=%20 number=%21")
            .arg(object_kind_name(o->kind))
            .arg(o->layer)
            .arg(o->layerto)
            .arg(node_index(o->node1))
            .arg(node_index(o->node2))
            .arg(point_to_text(o->point1))
            .arg(points(o->points))
            .arg(points(o->lines))
            .arg(o->textheight)
            .arg(o->bold)
            .arg(o->italic)
            .arg(o->penwidth)
            .arg(o->shape)
            .arg(o->width)
            .arg(o->height)
            .arg(o->drill)
            .arg(o->fillpolygon)
            .arg(o->text)
            .arg(o->textposition)
            .arg(o->textmirror)
            .arg(o->number);
    };
    const bool project = file_type == file_project;
    // In a project, objects with an owner appear only under their component. In other files they
    // are listed here as well, so their order in the scene list is compared too.
    for (const object_data *o : scene->object_list) {
        if (!project || !o->owner)
            out << QStringLiteral("free ") + object_line(o);
    }
    auto component_lines = [&](const myComponent *c, const QString &what) {
        out << QStringLiteral("%1 id=%2 parts=%3/%4 %5|%6|%7 link=%8 devices=%9 ungated=%10 vis=%11%12 anchor=%13")
                   .arg(what)
                   .arg(c->idstamp)
                   .arg(c->part)
                   .arg(c->partcount)
                   .arg(c->alias, c->ident, c->value, c->footprintlink, c->devices, c->ungatedpins)
                   .arg(c->pinnumbervisible)
                   .arg(c->pinnamevisible)
                   .arg(point_to_text(c->anchorpoint));
        for (const object_data *o : c->objects) {
            // An object listed by a component it does not point back to adds an extra line, which
            // makes the comparison fail at that place.
            if (o->owner != c)
                out << QStringLiteral("wrong owner");
            out << QStringLiteral("  ") + object_line(o);
        }
    };
    if (view->own_component)
        component_lines(view->own_component, QStringLiteral("part"));
    for (const myComponent *c : view->components)
        component_lines(c, QStringLiteral("component"));
    return out;
}

// Documents come in the order open_documents gives them, so a change of order shows up as a
// difference as well.
QStringList file_fixture::dump() const
{
    QStringList out;
    out << QStringLiteral("file type %1").arg(file_type);
    for (const document_record &d : open_documents(true)) {
        if (d.kind == document_info)
            out << QStringLiteral("info %1 %2").arg(d.name, d.html);
        else if (d.view && d.scene)
            out += dump_view(d.view, d.scene);
    }
    return out;
}

void write_stored(const QString &path, const QByteArray &text)
{
    // Opening for writing cuts an existing file to nothing first, so no tail of a longer one
    // remains. If opening fails, nothing is written or reported.
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(pack_stored_text(text));
}

QByteArray read_stored(const QString &path)
{
    QByteArray text;
    // A file that cannot be opened arrives here as the marker from file_bytes and is unpacked like
    // any other content.
    if (!unpack_stored_bytes(file_bytes(path), text))
        return QByteArray("<not a stored file>");
    return text;
}

// An empty file gives an empty array and one that cannot be opened gives a marker, so the two can
// be told apart.
QByteArray file_bytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}
