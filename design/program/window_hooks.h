#pragma once
// Calls from the design records up into the main window, and the records of
// the open file's documents. The shell fills window_hooks when the window is
// built (shell/design_hooks.cpp); until then (tests, tools, the fuzz target)
// they are empty and the design layer keeps its documents as plain records
// of its own, so that the reader and writer work without a window.

#include <functional>

#include <QList>
#include <QString>
#include <QtGlobal>

class QWidget;
class myComponent;
struct scene_data;
struct view_data;

// Kinds of document: a schematic sheet (also the symbol editor's view), a
// board (also the footprint editor's view), a rich-text Info document.
enum document_kind : int { document_sheet = 0, document_board = 1, document_info = 2 };

// One document of the open file as the writer and the board computations see
// it: a graphic document's records, or an Info document's name and text.
struct document_record {
    int kind = document_sheet;
    QString name;
    view_data *view = nullptr;
    scene_data *scene = nullptr;
    QString html;         // Info documents only
    bool edited = false;  // the document has edits that can be undone
};

struct design_window_hooks {
    // Creates a sheet or board document with the name and makes it the
    // current one; answers its records, none when it was refused.
    std::function<bool(int kind, const QString &name, view_data *&view, scene_data *&scene)> add_document;
    // Creates an Info document with the name and the rich text; false when
    // it was refused.
    std::function<bool(const QString &name, const QString &html)> add_info_document;
    // Deletes every document of the open file; nothing is open afterwards.
    std::function<void()> close_all_documents;
    // The end of a normal read: the window takes the file type and shows the
    // first document.
    std::function<void(quint8 type)> finish_file_read;
    // The part menu after the part count of a symbol or footprint file is
    // known (reads part_selection_result).
    std::function<void()> update_part_menu;
    // A graphic document has been read whole: its view shows all of it.
    std::function<void(view_data *view)> document_read;
    // Empties the selection of the current document.
    std::function<void()> deselect_all;
    // The parent of message boxes.
    std::function<QWidget *()> message_parent;
    // The documents of the open file in tab order (a symbol or footprint
    // file's one view too); html is filled only when asked for.
    std::function<QList<document_record>(bool with_html)> open_documents;
};

extern design_window_hooks window_hooks;

// The same calls, through the hooks when the window filled them and on the
// design layer's own records otherwise.
bool add_graphic_document(int kind, const QString &name, view_data *&view, scene_data *&scene);
bool add_info_document(const QString &name, const QString &html);
void close_all_documents();
void finish_file_read(quint8 type);
void update_part_menu();
void document_read(view_data *view);
void deselect_all();
QWidget *message_box_parent();
QList<document_record> open_documents(bool with_html = false);
// The documents the design layer keeps itself while the hooks are empty, in
// tab order: tests and tools mark one edited or change an Info document's
// text here.
QList<document_record> &own_document_records();
// The project's documents in tab order, with the Info documents' text;
// empty when no project is open.
QList<document_record> project_documents();
// The schematic sheets and the board of the open file, in tab order; none
// when there is no board.
QList<view_data *> sheet_records();
view_data *board_record();
