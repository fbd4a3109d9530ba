#pragma once
// The clipboard: program-wide lists of links to the records that Copy or
// Cut made, outside every document, until a paste commits them. Copying a
// list copies the links only; emptying a list frees nothing by itself (the
// copies nobody names any more are freed by release_unnamed_copies).

#include <QList>

#include "canvas/tools/paste_buffer.h"

struct node_data;
struct object_data;
class myComponent;

extern QList<node_data *> clipboard_nodes;
extern QList<myComponent *> clipboard_components;
extern QList<object_data *> clipboard_objects;

// document_kind and file_type of the document the clipboard was copied from.
extern quint8 clipboard_source_kind;
extern quint8 clipboard_source_file_type;

// The paste lists := the clipboard lists (links).
void clipboard_to_paste_buffer();
// The clipboard lists := the paste lists (links).
void paste_buffer_to_clipboard();
// Empties the three clipboard lists.
void empty_clipboard();
// The clipboard holds objects or components copied from a document of the
// kind, in a file of the type open now.
bool clipboard_fits(int document_kind);
