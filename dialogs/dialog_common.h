#pragma once
// What every dialog shares: the window flags of a modal property dialog and
// the bottom row of "Ok" and "Cancel".

#include <Qt>

class QDialog;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;

// Dialog, fixed size, title, system menu and close button.
Qt::WindowFlags standard_dialog_flags();

// A fixed-size tool window above its parent (the picker, find and style windows).
Qt::WindowFlags tool_window_flags();

// The row of an expanding spacer, "Ok" (accepts, the default button) and
// "Cancel" (rejects), spacing 6 and margin 0, put into the grid at the row
// across column_span columns.
QHBoxLayout *add_ok_cancel_row(QDialog *dialog, QGridLayout *grid, int row, int column_span = 1);

// The row of an expanding spacer and "Ok" (accepts; the auto-default
// button), spacing 6 and margin 0, put into the grid's first column at row.
QPushButton *add_ok_row(QDialog *dialog, QGridLayout *grid, int row);

// A label aligned right and centred vertically, as every field label is.
QLabel *field_label(const QString &text);
