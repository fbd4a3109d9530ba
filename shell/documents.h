#pragma once
// The documents of the open file: creating one of a kind, telling a
// document's kind, removing one from a project and closing them all. The
// file reader and writer call these; they act on the main window's tabs or
// central widget and keep the lists of shell/current_document.h.

#include <QList>
#include <QString>

#include "design/program/window_hooks.h"

class QTextEdit;
class QWidget;
class info_document;

// The open project's Info documents, in creation order.
extern QList<info_document *> text_documents;
// The Info document created last, or switched to last; none when there is
// none.
extern info_document *current_info_document;
// The editor of current_info_document, made now when it is not yet; none
// without the document.
QTextEdit *current_text_editor();

// Creates a document of the kind with the name and makes it the current
// one; in a project it becomes the last tab and the tab shown (while a
// document_switch_deferral exists, shown when the deferral ends).
void add_document(int kind, const QString &name);
// close_all_documents (design/program/window_hooks.h) deletes every document of the
// open file; nothing is open afterwards.
// Deletes the project document at the tab index and shows the first tab.
void remove_document(int index);
// The kind of a document of the open file; -1 for any other widget.
int document_kind_of(const QWidget *document);
