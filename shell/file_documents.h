#pragma once
// What the file reader and writer ask of the main window, without
// including it: the project's documents in tab order, the switch to the
// file type and first document at the end of a read, and the part menu.

#include <QList>

class QWidget;

// The widgets of the project's tabs in tab order; empty without a project.
QList<QWidget *> project_documents();
// The end of a normal read: the main window takes the file type and shows
// the first document.
void finish_file_read(quint8 type);
// The part menu after the part count of a symbol or footprint file is known
// (reads part_selection_result).
void update_part_menu();
