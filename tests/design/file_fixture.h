#pragma once
// A main window with documents built in code, and the helpers to write and
// read them back, for the stored-file tests.

#include <QString>
#include <QStringList>

#include "shell_fixture.h"

class myGraphicsScene;
class myGraphicsView;
class myComponent;
class QTextEdit;
struct node_data;
struct object_data;

struct file_fixture : shell_fixture {
    file_fixture();
    ~file_fixture();

    // Starts a new file of the type with nothing in it.
    void start_file(quint8 type);
    // A new document of the open project; the view is current afterwards.
    myGraphicsView *add_sheet(const QString &name);
    myGraphicsView *add_board(const QString &name);
    QTextEdit *add_info(const QString &name, const QString &html);
    // The one view of a symbol or footprint file.
    myGraphicsView *add_part_view(const QString &name);

    // Records in the current document.
    node_data *node(qint32 x, qint32 y);
    object_data *object(quint8 kind, quint8 layer, myComponent *owner = nullptr);
    myComponent *component();
    // The cached geometry of every object, as the canvas keeps it.
    void finish();

    // The XML text the writer makes of the open file.
    QByteArray written_text();
    // Writes path, reads it back into a fresh window state; true when the read
    // succeeded.
    bool read(const QString &path);
    QString path(const QString &name) const { return environment.path() + QLatin1Char('/') + name; }

    // Everything the file keeps of the open documents, one line per record.
    QStringList dump() const;
};

// A stored file holding text.
void write_stored(const QString &path, const QByteArray &text);
QByteArray read_stored(const QString &path);
QByteArray file_bytes(const QString &path);
