#include "design/program/window_hooks.h"

#include "design/board/touch_graph.h"
#include "design/notes/info_html.h"
#include "design/program/program_state.h"
#include "design/records/view_data.h"
#include "design/stored/xml_writer_deflate.h"

design_window_hooks window_hooks;

QList<document_record> &own_document_records()
{
    static QList<document_record> documents;
    return documents;
}

namespace {

// The open file's documents while no window holds them.
QList<document_record> &own_documents = own_document_records();

bool has_kind(int kind)
{
    for (const document_record &d : qAsConst(own_documents))
        if (d.kind == kind)
            return true;
    return false;
}

// The rules of the window's documents: nothing without an open file, one
// graphic document in a symbol or footprint file, at most one board in a
// project.
bool own_document_allowed(int kind)
{
    if (file_type == file_none)
        return false;
    if (file_type != file_project)
        return kind != document_info && own_documents.isEmpty();
    return kind != document_board || !has_kind(document_board);
}

}  // namespace

bool add_graphic_document(int kind, const QString &name, view_data *&view, scene_data *&scene)
{
    if (window_hooks.add_document)
        return window_hooks.add_document(kind, name, view, scene);
    if ((kind == document_sheet || kind == document_board) && own_document_allowed(kind)) {
        document_record d;
        d.kind = kind;
        d.name = name;
        d.view = new view_data(kind == document_sheet ? 1 : 0, name);
        d.scene = new scene_data;
        own_documents.append(d);
        if (kind == document_sheet)
            last_tool_schematic = tool_select;
        else
            last_tool_board = tool_select;
        set_current_data(d.view, d.scene);
    }
    view = current_view_data;
    scene = current_scene_data;
    return true;
}

bool add_info_document(const QString &name, const QString &html)
{
    if (window_hooks.add_info_document)
        return window_hooks.add_info_document(name, html);
    if (!own_document_allowed(document_info))
        return false;
    document_record d;
    d.kind = document_info;
    d.name = name;
    // Stored again as it was read, as an unedited Info editor gives it back.
    d.html = info_html_as_read(html);
    own_documents.append(d);
    return true;
}

void close_all_documents()
{
    // The compression kept from the last save belongs to the documents.
    stored_text_deflater::forget_last_text();
    // So does the touch graph kept from the board's last net run: it lets
    // go of the board's objects now, not in the next project's first run.
    kept_touch_graph().refresh(QList<object_data *>());
    if (window_hooks.close_all_documents) {
        window_hooks.close_all_documents();
        return;
    }
    set_current_data(nullptr, nullptr);
    const QList<document_record> documents = own_documents;
    own_documents.clear();
    for (const document_record &d : documents) {
        delete d.view;
        delete d.scene;
    }
    file_type = file_none;
}

void finish_file_read(quint8 type)
{
    if (window_hooks.finish_file_read) {
        window_hooks.finish_file_read(type);
        return;
    }
    // The first document becomes the current one, as the window shows it.
    if (!own_documents.isEmpty())
        set_current_data(own_documents.first().view, own_documents.first().scene);
}

void update_part_menu()
{
    if (window_hooks.update_part_menu)
        window_hooks.update_part_menu();
}

void document_read(view_data *view)
{
    if (window_hooks.document_read)
        window_hooks.document_read(view);
}

void deselect_all()
{
    if (window_hooks.deselect_all)
        window_hooks.deselect_all();
}

QWidget *message_box_parent()
{
    return window_hooks.message_parent ? window_hooks.message_parent() : nullptr;
}

QList<document_record> open_documents(bool with_html)
{
    if (window_hooks.open_documents)
        return window_hooks.open_documents(with_html);
    return own_documents;
}

QList<document_record> project_documents()
{
    if (file_type != file_project)
        return {};
    return open_documents(true);
}

QList<view_data *> sheet_records()
{
    QList<view_data *> sheets;
    for (const document_record &d : open_documents())
        if (d.kind == document_sheet && d.view)
            sheets.append(d.view);
    return sheets;
}

view_data *board_record()
{
    for (const document_record &d : open_documents())
        if (d.kind == document_board && d.view)
            return d.view;
    return nullptr;
}
