#pragma once
// Reader of stored project, symbol and footprint files: the container is
// unpacked and its XML text fed to an incremental parser line by line, so
// that errors name the line of the stored text. Each element is handled on
// its start tag, checked against the element it stands in; the end tags
// close documents and components.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QVector>

#include "design/notes/info_html.h"
#include "design/stored/element_attributes.h"
#include "design/stored/stored_limits.h"

QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
#include <QXmlDefaultHandler>
#include <QXmlInputSource>
#include <QXmlSimpleReader>

class QTextEdit;
class myComponent;
struct node_data;
struct object_data;
struct scene_data;
struct stored_component_attribute;
struct stored_context;
struct stored_object_kind;
struct stored_text_refusal;
struct view_data;

// Where the read puts what it builds; none when not set.
extern view_data *read_view;
extern scene_data *read_scene;
extern object_data *read_object;
extern myComponent *read_component;

class xml_sax_handler : public QXmlDefaultHandler {
public:
    xml_sax_handler();

    // Reads path and builds its documents (importing: adds its part to the
    // current document, which is the library preview). True when no element
    // was refused and the text was well-formed XML. A text with entity
    // declarations or characters no stored text holds is refused before it
    // is parsed, in the box of a parse error.
    bool parse_file(const QString &path, bool import_flag);

    // Reads the file named beforehand and leaves T in text_buffer; shows
    // its own box and answers false when the file cannot be opened or is
    // not a stored file. On success the file is still open.
    bool read_file();
    // Shows the stored text of path as plain text in editor.
    bool load_text(const QString &path, QTextEdit *editor);

    bool startElement(const QString &namespace_uri, const QString &local_name, const QString &qualified_name,
                      const QXmlAttributes &attributes) override;
    // The start of an element, from the parser or from a line in the
    // writer's own form.
    bool start_element(const QString &name, const element_attributes &attributes);
    bool endElement(const QString &namespace_uri, const QString &local_name, const QString &qualified_name) override;
    bool characters(const QString &text) override;
    QString errorString() const override;
    bool fatalError(const QXmlParseException &exception) override;

    bool unexpected_element(const QString &name);
    bool wrong_attribute_value(const QString &detail);

    // A text whose every tag is in the writer's own form is read without the
    // XML parser, its names and values handed to the same element handlers
    // with the same line numbers; any other text goes to the parser from its
    // start. Cleared, every text goes to the parser (the reference that the
    // canonical reading is measured against).
    quint8 canonical_reading = 1;

    quint8 importing = 0;
    QFile file;
    int line_number = 0;
    quint8 root_seen = 0;
    QString current_line;
    QString error_text;
    quint8 failed = 0;
    QByteArray text_buffer;
    // The Info documents read that ask for more than a note is shown with
    // (design/notes/info_html.h), with what they ask: shown simplified, stored as
    // read.
    QList<simplified_note> simplified_notes;

private:
    // What an open element is, for the check of what may stand in it.
    enum context : quint8 {
        in_root,
        in_graphic_document,
        in_text_document,
        in_project_component,
        in_file_component,
        in_leaf,
    };

    // Feeds the text to the XML parser line by line.
    void parse_lines();
    // Hands the tags of a canonical text to the handlers: not_canonical,
    // with nothing handled, when the text is not canonical; refused, with
    // nothing handled and refusal filled, when it is a project of more
    // documents than it may hold (unless importing).
    enum canonical_read : quint8 { not_canonical, canonical_handled, canonical_refused };
    canonical_read read_canonical_text(stored_text_refusal &refusal);

    bool start_root(const QString &name, const element_attributes &attributes);
    bool read_document(const element_attributes &attributes);
    // A symbol or footprint element: its attributes read into a scratch
    // record, which is then placed where the file's kind puts it.
    bool read_component_element(const element_attributes &attributes);
    bool read_component_attributes(myComponent &stored, const stored_context &context,
                                   const element_attributes &attributes);
    bool read_component_attribute(myComponent &stored, const stored_component_attribute &attribute,
                                  const element_attributes &attributes);
    static void take_part_fields(const myComponent &stored, myComponent &target, const stored_context &context);
    void place_imported_component(const myComponent &stored, const stored_context &context);
    bool place_part_file_component(const myComponent &stored, const stored_context &context);
    bool read_node(const element_attributes &attributes);
    // An object element whose name is of the kind given: each attribute of
    // its kind read, the fields it derives set, then the object linked.
    bool read_object_element(const QString &name, quint8 kind, const element_attributes &attributes);
    // What an object element names beyond its record, kept until it is
    // linked: the net of the node it owns.
    struct object_links {
        qint32 node_net = 0;
        bool has_node_net = false;
    };
    bool read_object_attributes(object_data &object, const stored_object_kind &kind, const stored_context &context,
                                const element_attributes &attributes, object_links &links);
    void read_layer_to(object_data &object, const element_attributes &attributes, const char *name);
    bool read_outline(object_data &object, const element_attributes &attributes, const char *name);
    bool read_hatch(object_data &object, const element_attributes &attributes, const char *name);
    // At the end of a board: the board read as filled is taken as sketched
    // when one of its planes has no stored hatch or one the fill could not
    // have given it.
    void settle_plane_fill();
    void read_side_mirror(object_data &object, const element_attributes &attributes, const char *name);
    bool read_pen_width(object_data &object, const stored_context &context, const element_attributes &attributes,
                        const char *name);
    bool read_plane_spacing(object_data &object, const element_attributes &attributes, const char *name);
    template <typename Field>
    bool read_bounded(const element_attributes &attributes, const char *name, qint64 low, qint64 high, Field &field);
    void link_read_object(object_data *object, const object_links &links, const stored_context &context);
    // A list of coordinates that comes in whole groups of `group` numbers;
    // false (refused) otherwise.
    bool whole_points(const element_attributes &attributes, const char *name, int group);
    bool end_root(const QString &name);
    // The common end of an element: a value a decoder refused is reported.
    bool common_end();
    // The node an attribute names; false (refused) when it is missing, no
    // number, not a node read so far, or, for an owning object, already
    // owned.
    bool node_attribute(const element_attributes &attributes, const char *name, bool owning, node_data *&node);
    bool point_attribute(const element_attributes &attributes, const char *name, QPoint &point);
    bool points_attribute(const element_attributes &attributes, const char *name, QVector<QPoint> &points);
    bool in_range(const element_attributes &attributes, const char *name, qint64 value, qint64 low, qint64 high);
    // The decimal integer of an attribute: 0 when it is missing or empty;
    // false (refused) when its text is no number (beyond 32 bits, or not
    // digits, as QString::toInt reads them).
    Q_ALWAYS_INLINE bool number_attribute(const element_attributes &attributes, const char *name, qint32 &value)
    {
        bool ok = false;
        value = attributes.integer(name, &ok);
        return ok || number_refused(attributes, name);
    }
    // False (refused) when the attribute's text is not empty.
    bool number_refused(const element_attributes &attributes, const char *name);
    // A text attribute no longer than limit (a stored text by default);
    // false (refused) otherwise.
    bool text_attribute(const element_attributes &attributes, const char *name, QString &value,
                        int limit = stored_text_length_max);
    // False (refused, value cleared) when a text holds a character no stored
    // text may hold, which only a character reference can give it.
    bool storable_value(const element_attributes &attributes, QString &value);
    // Puts the objects read into the scene in layer order.
    void sort_read_scene();

    QXmlSimpleReader reader;
    QXmlInputSource input;
    QVector<context> open_elements;
    quint8 root_closed = 0;
    quint8 part_seen = 0;
    quint8 board_seen = 0;
    quint8 document_seen = 0;
    quint8 plane_without_hatch = 0;  // in the board being read
    int documents_read = 0;
    scene_data *unsorted_scene = nullptr;
};
QT_WARNING_POP
