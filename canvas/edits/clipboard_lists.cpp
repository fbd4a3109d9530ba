/*
 * Keeps the clipboard as three lists of links and exchanges them with the paste lists, with a
 * release of unnamed copies after each change.
 */
#include "canvas/edits/clipboard_lists.h"

#include "canvas/edits/record_copies.h"
#include "design/program/program_state.h"

QList<node_data *> clipboard_nodes;
QList<myComponent *> clipboard_components;
QList<object_data *> clipboard_objects;

quint8 clipboard_source_kind = 0;
quint8 clipboard_source_file_type = 0;

void clipboard_to_paste_buffer()
{
    paste_objects = clipboard_objects;
    paste_components = clipboard_components;
    paste_nodes = clipboard_nodes;
    // Called only when all three lists are replaced, so that it judges by the final links.
    release_unnamed_copies();
}

void paste_buffer_to_clipboard()
{
    clipboard_objects = paste_objects;
    clipboard_components = paste_components;
    clipboard_nodes = paste_nodes;
    release_unnamed_copies();
}

void empty_clipboard()
{
    clipboard_objects.clear();
    clipboard_components.clear();
    clipboard_nodes.clear();
    release_unnamed_copies();
}

bool clipboard_fits(int document_kind)
{
    // Nodes alone do not count as content. Both the document kind and the file type must equal
    // those noted at the copy.
    return (!clipboard_objects.isEmpty() || !clipboard_components.isEmpty()) && document_kind == clipboard_source_kind
           && file_type == clipboard_source_file_type;
}
