#pragma once
// Documents built in code on the design records, as the reader leaves them
// when no window takes them, and the helpers to write and read them back,
// for the stored-file tests.

#include <QList>
#include <QString>
#include <QStringList>

#include "design/program/window_hooks.h"
#include "support/test_support.h"

class myComponent;
struct node_data;
struct object_data;
struct scene_data;
struct view_data;

struct file_fixture {
    test_environment environment;

    file_fixture();
    ~file_fixture();

    // Starts a new file of the type with nothing in it.
    void start_file(quint8 type);
    // A new document of the open project; it is current afterwards.
    view_data *add_sheet(const QString &name);
    view_data *add_board(const QString &name);
    // An Info document of a note made in the editor (the editor's HTML of html).
    void add_info(const QString &name, const QString &html);
    // The one document of a symbol or footprint file.
    view_data *add_part_view(const QString &name);

    // Records in the current document.
    node_data *node(qint32 x, qint32 y);
    object_data *object(quint8 kind, quint8 layer, myComponent *owner = nullptr);
    myComponent *component();
    // The cached geometry of every object, as the canvas keeps it.
    void finish();

    // The open file's documents: the sheets in tab order, the board, the
    // scene of a document, the record of the first Info document.
    QList<view_data *> sheets() const;
    view_data *board() const;
    scene_data *scene(const view_data *view) const;
    document_record *info();
    // Marks the document as having edits that can be undone.
    void mark_edited(const view_data *view);
    // Makes the document the current one.
    void make_current(view_data *view);

    // The XML text the writer makes of the open file.
    QByteArray written_text();
    // Reads path into fresh records; true when the read succeeded. Without
    // canonical reading every text goes through the XML parser.
    bool read(const QString &path, bool canonical_reading = true);
    // Reads path both ways, each refused with the reader's box naming line
    // and message and nothing left open.
    void refused_both_ways(const QString &path, int line, const QString &message);
    QString path(const QString &name) const { return environment.path() + QLatin1Char('/') + name; }

    // Everything the file keeps of the open documents, one line per record.
    QStringList dump() const;
};

// The HTML an Info editor holds for a plain text.
QString info_html_of_text(const QString &text);
// The plain text of an Info document's HTML.
QString info_text_of_html(const QString &html);

// A stored file holding text.
void write_stored(const QString &path, const QByteArray &text);
QByteArray read_stored(const QString &path);
QByteArray file_bytes(const QString &path);
