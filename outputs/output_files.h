#pragma once
// Writes the files of one output run (the Gerber layers, the drill pairs)
// as a whole: each file goes to a temporary file beside its target, and
// only when every one has been written and synced are they put in place.
// A failure on any of them before that leaves every target as it was; a
// run cut short while they are put in place leaves files missing, never a
// file of an earlier run beside one of this run.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QGridLayout;
class QLineEdit;
class QToolButton;
class QWidget;

struct output_file {
    QString path;
    QByteArray bytes;
};

// Writes files as one set. previous names the other files of the set that
// an earlier run left and this run does not write: they go with the old
// files of the targets once every new file is written and synced, before
// the first new one is renamed into place (a single file replaces its old
// one at once). False, with the file that failed and the reason in the
// system's words, when not every file could be written; a target that is
// not a regular file is refused before any file is opened.
bool write_output_files(const QList<output_file> &files, QString &failed_path, QString &reason,
                        const QStringList &previous = QStringList());

// "Cannot write file %1:\n%2", the box every output write failure shows.
QString cannot_write_text(const QString &path, const QString &reason);

// The wait cursor for the lifetime of the object.
class wait_cursor_scope {
public:
    wait_cursor_scope();
    ~wait_cursor_scope();
    wait_cursor_scope(const wait_cursor_scope &) = delete;
    wait_cursor_scope &operator=(const wait_cursor_scope &) = delete;
};

// The folder rows of the output dialogs at rows row and row + 1 of box: the
// "Enter Directory Path:" label, then the folder field (returned in edit,
// starting at folder) with its folder button, which is returned.
QToolButton *add_output_folder_rows(QGridLayout *box, int row, QWidget *parent, const QString &folder,
                                    QLineEdit *&edit);
