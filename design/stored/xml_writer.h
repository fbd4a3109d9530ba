#pragma once
// Writer of stored project (".tvn"), schematic symbol (".ssf") and PCB
// footprint (".pff") files: the XML text of the documents in memory, one
// element per line, framed by the stored-file container.

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QString>
#include <QVector>
#include <memory>
#include <vector>

#include "design/program/window_hooks.h"
#include "design/stored/stored_file.h"

class QTextEdit;
class myComponent;
class stored_text_deflater;
struct node_data;
struct object_data;
struct scene_data;
class xml_writer_plans;
struct stored_component_attribute;
struct stored_context;
struct stored_object_kind;
struct xml_attribute_name;
struct xml_component_step;
struct xml_object_step;
enum class xml_enumerated : quint8;
struct view_data;

// The line being written, without its indentation and angle brackets, as
// the UTF-8 bytes the file holds.
class xml_line {
public:
    xml_line();
    xml_line &operator=(const QString &text);
    xml_line &operator=(QLatin1String text);
    xml_line &operator+=(const QString &text);
    xml_line &operator+=(QLatin1String text);
    xml_line &operator+=(QChar c);
    // The text in quotes as xml_writer::quote_text gives it, made in one
    // pass straight into the bytes.
    xml_line &append_quoted(const QString &text);
    bool isEmpty() const { return bytes.isEmpty(); }
    // The line begun again with these bytes.
    void assign(const char *begin, int size);
    // Room for size bytes past the end of the line; what is written there
    // joins the line at end_at, which is given the end of what was written.
    char *room(int size)
    {
        const int at = bytes.size();
        if (!bytes.isDetached() || bytes.capacity() - at < size)
            make_room(size);
        return bytes.data() + at;
    }
    void end_at(const char *end) { bytes.resize(int(end - bytes.constData())); }

    QByteArray bytes;

private:
    void make_room(int size);
};

// The view and scene of the document being written.
extern view_data *write_view;
extern scene_data *write_scene;

class xml_writer {
public:
    xml_writer();
    ~xml_writer();

    // Writes the open file (project, symbol or footprint by file type) to
    // path. False, with the old file kept and a box shown, when the file
    // cannot be written or a document holds what the file cannot keep.
    bool save_file(const QString &path, quint8 file_type, const QString &version);
    // Stores the editor's plain text verbatim as the text of a stored file.
    bool save_text(const QString &path, QTextEdit *editor);

    // The XML text of a project with these documents (graphic views and
    // Info editors in tab order), of the current symbol or footprint file;
    // left in text.
    void write_project(const QList<document_record> &documents);
    void write_symbol_file();
    void write_footprint_file();

    // Opens file_name for writing; shows "Cannot write file" and answers
    // false when it cannot.
    bool open_for_write();
    // Writes the text buffer as the container and closes; shows "Cannot
    // write file" and answers false when anything fails (the old file is
    // then left as it was).
    bool write_container();

    void write_line();
    static QString quote_text(const QString &text);
    static QString quote_int(qint64 value);
    void write_document(const document_record &document);
    void write_component(myComponent *component);
    void write_nodes();
    void write_object(object_data *object);

    // The declaration and doctype lines for a file type.
    void write_header(quint8 file_type);

    // Empty while every value written can be read back; otherwise what the
    // first offending value was.
    QString invalid_detail;

    QString version;
    qint8 depth = 0;
    xml_line line;
    QString file_name;
    // The text built so far; while save_file writes a file, only the part
    // not yet handed to the compression.
    QByteArray text;

private:
    // The attribute of a node reference (the node's index in the document);
    // a node that is not in the document is a value the file cannot keep.
    void append_node(const xml_attribute_name &name, const node_data *node);
    // An object that owns its node: no two may claim one node.
    void claim_node(const node_data *node);
    // Each attribute's writer takes its ` name="` made once (plans); the
    // ones of the lines written once a document make it on the spot.
    void append(const xml_attribute_name &name, const QString &value);
    void append(const char *name, const QString &value);
    // A value of a kind whose texts are made once.
    void append_enumerated(const xml_attribute_name &name, xml_enumerated kind, quint8 value);
    // A text or name: refused when longer than a stored text may be.
    void append_text(const char *name, const QString &value);
    void check_length(const char *name, const QString &value, int limit);
    void append_int(const xml_attribute_name &name, qint64 value);
    void append_int(const char *name, qint64 value);
    void append_coordinate(const xml_attribute_name &name, qint64 value);
    void append_point(const xml_attribute_name &name, qint32 x, qint32 y);
    void append_point(const char *name, qint32 x, qint32 y);
    void append_points(const xml_attribute_name &name, const QVector<QPoint> &points);
    // Notes the first value the reader would refuse; detail names it and is
    // only asked for when ok is false.
    template <typename Detail>
    void check(bool ok, Detail detail)
    {
        if (!ok)
            note_invalid(detail());
    }
    void note_invalid(const QString &detail);
    void write_component_attribute(const myComponent &component, const xml_component_step &step);
    void write_component_objects(myComponent *component, bool project);
    // An object's attribute as its form writes it.
    void write_object_attributes(const object_data &object, const std::vector<xml_object_step> &steps,
                                 const stored_context &context);
    void write_layer_end(const object_data &object, const xml_attribute_name &name, bool from);
    void write_pen_width(const object_data &object, const stored_context &context, const xml_attribute_name &name);
    // A number that must lie within [low, high] to be read back.
    void append_bounded(const xml_attribute_name &name, qint64 value, qint64 low, qint64 high);
    // Once the text passes what a stored file holds (stored_text_limit),
    // the save is refused and no more lines are written.
    bool text_too_long() const { return too_long; }
    void check_text_size(qint64 line_size)
    {
        if (!too_long && handed_size + text.size() + line_size > qint64(stored_text_limit))
            note_text_too_long();
    }
    void note_text_too_long();
    // The text built so far to the compression, a new piece begun.
    void hand_over_text();
    // The line, as long as a piece, to the compression in its own room.
    void hand_over_long_line(int indent);
    void index_nodes();
    // The node's index in the document being written; -1 when it is not in
    // its node list.
    int node_index(const node_data *node) const;

    // The node list of the document being written, each node's write_index
    // set to its place in it.
    const QList<node_data *> *indexed_nodes = nullptr;
    // By node index: owned by an object written so far.
    QVector<bool> claimed_nodes;
    stored_file_output output;
    // While a file is saved: the compression the text goes to, a piece at a
    // time, as it is built.
    std::unique_ptr<stored_text_deflater> deflater;
    // The bytes of the text handed to the compression so far.
    qint64 handed_size = 0;
    bool too_long = false;
    // The attribute lists, names and value texts made for this writer.
    std::unique_ptr<xml_writer_plans> plans;
};
