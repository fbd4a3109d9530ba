#pragma once
// Lists the devices of a schematic symbol file for the library browser: the
// "devices" attribute of its "symbol" element becomes rows of the browser's
// tree (columns: 0 name, 1 footprint name, 2 symbol file path, 3 footprint
// path), without building the symbol.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>

QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
#include <QXmlDefaultHandler>
#include <QXmlInputSource>
#include <QXmlSimpleReader>

class QTreeWidgetItem;

class xml_sax_handler_read_devices : public QXmlDefaultHandler {
public:
    xml_sax_handler_read_devices();

    // Adds the device rows of the symbol file at path under parent_item and
    // to created_items. False when the file cannot be opened (with a box) or
    // is not a stored file or holds a text the parser must not see (entity
    // declarations, characters no stored text holds; silently); true
    // otherwise, whatever its XML held.
    bool parse_file(const QString &path, QTreeWidgetItem *parent_item, QList<QTreeWidgetItem *> *created_items);
    // The container read, without a box for a file that is not a stored file.
    bool read_file();
    // Where a file that cannot be opened is noted, its name with the reason,
    // for one box over many files; while none is given, each such file has
    // a box of its own.
    QList<QPair<QString, QString>> *unreadable_files = nullptr;

    bool startElement(const QString &namespace_uri, const QString &local_name, const QString &qualified_name,
                      const QXmlAttributes &attributes) override;
    bool endElement(const QString &namespace_uri, const QString &local_name, const QString &qualified_name) override;
    bool characters(const QString &text) override;
    QString errorString() const override;
    bool fatalError(const QXmlParseException &exception) override;

private:
    QTreeWidgetItem *parent_item = nullptr;
    QList<QTreeWidgetItem *> *created_items = nullptr;
    QFile file;
    QXmlSimpleReader reader;
    QXmlInputSource input;
    QString line_text;
    QString error_text;
    QByteArray text_buffer;
};
QT_WARNING_POP
