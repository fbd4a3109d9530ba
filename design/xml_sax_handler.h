#pragma once
// Reader of stored project, symbol and footprint files: the container is
// unpacked and its XML text fed to an incremental parser line by line, so
// that errors name the line of the stored text.

#include <QByteArray>
#include <QFile>
#include <QString>

QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
#include <QXmlDefaultHandler>

class QTextEdit;

class xml_sax_handler : public QXmlDefaultHandler {
public:
    xml_sax_handler();

    // Reads the file named beforehand and leaves T in text_buffer; shows
    // its own box and answers false when the file cannot be opened or is
    // not a stored file. On success the file is still open.
    bool read_file();
    // Shows the stored text of path as plain text in editor.
    bool load_text(const QString &path, QTextEdit *editor);

    QFile file;
    QByteArray text_buffer;
};
QT_WARNING_POP
