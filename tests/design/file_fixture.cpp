#include "file_fixture.h"

#include <QFile>
#include <QTabWidget>
#include <QTextEdit>

#include "canvas/current_document.h"
#include "canvas/library_preview.h"
#include "canvas/my_graphics_scene.h"
#include "canvas/my_graphics_view.h"
#include "design/my_component.h"
#include "design/node_data.h"
#include "design/object_data.h"
#include "design/stored_file.h"
#include "design/value_codecs.h"
#include "design/xml_sax_handler.h"
#include "design/xml_writer.h"
#include "shell/documents.h"

file_fixture::file_fixture()
{
    create_library_preview();
}

file_fixture::~file_fixture()
{
    close_all_documents();
    destroy_library_preview();
}

void file_fixture::start_file(quint8 type)
{
    close_all_documents();
    file_type = type;
}

myGraphicsView *file_fixture::add_sheet(const QString &name)
{
    add_document(document_sheet, name);
    return current_view;
}

myGraphicsView *file_fixture::add_board(const QString &name)
{
    add_document(document_board, name);
    return current_view;
}

QTextEdit *file_fixture::add_info(const QString &name, const QString &html)
{
    add_document(document_info, name);
    current_text_editor->setHtml(html);
    return current_text_editor;
}

myGraphicsView *file_fixture::add_part_view(const QString &name)
{
    add_document(file_type == file_symbol ? document_sheet : document_board, name);
    return current_view;
}

node_data *file_fixture::node(qint32 x, qint32 y)
{
    auto *n = new node_data;
    n->point = QPoint(x, y);
    current_view->nodes.append(n);
    return n;
}

object_data *file_fixture::object(quint8 kind, quint8 layer, myComponent *owner)
{
    auto *o = new object_data(kind);
    o->layer = layer;
    o->layerto = layer;
    current_scene->insert_object(o);
    if (owner)
        owner->add_object(o);
    return o;
}

myComponent *file_fixture::component()
{
    auto *c = new myComponent;
    current_view->components.append(c);
    return c;
}

void file_fixture::finish()
{
    for (myGraphicsView *view : document_views) {
        const current_document_guard current(view, view->scene);
        for (object_data *o : view->scene->object_list)
            o->update_geometry();
    }
}

QByteArray file_fixture::written_text()
{
    const QString p = path(QStringLiteral("written.stored"));
    xml_writer writer;
    if (!writer.save_file(p, file_type, program_version))
        return QByteArray("<not written>");
    return read_stored(p);
}

bool file_fixture::read(const QString &p)
{
    close_all_documents();
    xml_sax_handler handler;
    return handler.parse_file(p, false);
}

static QString points(const QVector<QPoint> &list)
{
    return points_to_text(list);
}

static QStringList dump_view(const myGraphicsView *view)
{
    QStringList out;
    out << QStringLiteral("view %1 schematic=%2 page=%3x%4 origin=%5 sketch=%6")
               .arg(view->name)
               .arg(view->is_schematic)
               .arg(view->page_width)
               .arg(view->page_height)
               .arg(point_to_text(view->origin))
               .arg(view->ground_plane_sketch);
    if (view->is_schematic && file_type == file_project) {
        out << QStringLiteral("title %1|%2|%3|%4|%5")
                   .arg(view->title_organization->text, view->title_title->text, view->title_doc_num->text,
                        view->title_rev->text, view->title_date->text);
    }
    auto node_index = [&](const node_data *n) { return n ? view->nodes.indexOf(const_cast<node_data *>(n)) : -2; };
    for (int i = 0; i < view->nodes.size(); ++i) {
        const node_data *n = view->nodes.at(i);
        const bool copper = n->owner && (n->owner->kind == kind_pad || n->owner->kind == kind_via);
        out << QStringLiteral("node %1 %2 net=%3 wires=%4 owner=%5")
                   .arg(i)
                   .arg(point_to_text(n->point))
                   .arg(copper && file_type == file_project ? n->net : 0)
                   .arg(n->connected.size())
                   .arg(n->owner ? object_kind_name(n->owner->kind) : QStringLiteral("-"));
    }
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
    for (const object_data *o : view->scene->object_list) {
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

QStringList file_fixture::dump() const
{
    QStringList out;
    out << QStringLiteral("file type %1").arg(file_type);
    for (const document_record &d : open_documents(true)) {
        if (d.kind == document_info)
            out << QStringLiteral("info %1 %2").arg(d.name, d.html);
        else if (d.view)
            out += dump_view(static_cast<myGraphicsView *>(d.view));
    }
    return out;
}

void write_stored(const QString &path, const QByteArray &text)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(pack_stored_text(text));
}

QByteArray read_stored(const QString &path)
{
    QByteArray text;
    if (!unpack_stored_bytes(file_bytes(path), text))
        return QByteArray("<not a stored file>");
    return text;
}

QByteArray file_bytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}
