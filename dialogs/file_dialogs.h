#pragma once
// The standard file dialogs: every open, save, print-to-PDF, glyph-file and
// output-folder question of the program, with the same captions, start
// folders, filters and added extensions everywhere. They are the toolkit's
// own dialogs (never the platform's), resolve no symbolic links, and every
// path they return uses the platform's native separators. Each answers a
// null text when the user cancels.

#include <QString>

class QWidget;

QString open_project_dialog(QWidget *parent);
// Starts in the Projects folder beside the program.
QString open_project_dialog_in_projects(QWidget *parent);
QString open_symbol_dialog(QWidget *parent);
QString open_footprint_dialog(QWidget *parent);
QString open_char_dialog(QWidget *parent);

// The proposed name (a path or a file name) is shown in the dialog; when it
// is empty the dialog starts in the folder of its file type. The extension
// is added before the dialog asks whether an existing file may be
// replaced.
QString save_pdf_dialog(QWidget *parent, const QString &proposed_name);
QString save_project_dialog(QWidget *parent, const QString &proposed_name);
QString save_symbol_dialog(QWidget *parent, const QString &proposed_name);
QString save_footprint_dialog(QWidget *parent, const QString &proposed_name);
QString save_char_dialog(QWidget *parent, const QString &proposed_name);

// A folder, starting in start_folder.
QString choose_directory_dialog(QWidget *parent, const QString &caption, const QString &start_folder);

// The path with "." and the extension appended unless its last characters
// already are exactly that (case-sensitive); a null path stays null.
QString add_missing_extension(const QString &path, const QString &extension);
