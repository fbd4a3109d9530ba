#pragma once
// Writes the files of one output run (the Gerber layers, the drill pairs)
// as a whole: each file goes to a temporary file beside its target, and
// only when every one has been written and synced are they put in place.
// The old files of the targets are moved aside first and removed once the
// new ones are in; a step that fails before that brings them back, so a
// failed run leaves every target as it was. A run cut short while the
// files are put in place leaves targets missing, never an old file beside
// a new one. A run deletes no file but its targets and those it is told to
// remove.

#include <QByteArray>
#include <QList>
#include <QPair>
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

// How an output run ended.
struct output_run_result {
    enum outcome {
        // Every new file is in place and its folder synced.
        written,
        // Nothing of the run is in place: the old files are as they were
        // (but those in kept_aside).
        not_written,
        // Every new file is in place, but a folder could not be synced to
        // the disk: the files may be lost if the system stops now.
        not_synced,
    };
    outcome result = written;
    // The file or folder of the step that failed, and why, in the system's
    // words.
    QString path;
    QString reason;
    bool path_is_folder = false;
    // The targets of the run.
    QStringList files;
    // Old files a failed run could not bring back: their names and the
    // names they are kept under.
    QList<QPair<QString, QString>> kept_aside;
    // New files a failed run could not take away again.
    QStringList left_in_place;

    bool ok() const { return result == written; }
};

// Writes files as one set and removes the files of removed (a name that
// is also a target, or is not there, is passed over) with the old files of
// the targets. A target that is not a regular file is refused before any
// file is opened.
output_run_result write_output_files(const QList<output_file> &files, const QStringList &removed = QStringList());

// What the box says of a run that did not end written.
QString output_run_message(const output_run_result &run);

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
