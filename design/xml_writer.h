#pragma once
// Writer of stored project, symbol and footprint files.

#include <QByteArray>
#include <QString>

#include "design/stored_file.h"

class QTextEdit;

class xml_writer {
public:
    xml_writer();

    // Stores the editor's plain text verbatim as the text of a stored file.
    bool save_text(const QString &path, QTextEdit *editor);

    // Opens file_name for writing; shows "Cannot write file" and answers
    // false when it cannot.
    bool open_for_write();
    // Writes the text buffer as the container and closes; shows "Cannot
    // write file" and answers false when anything fails (the old file is
    // then left as it was).
    bool write_container();

    QString version;
    qint8 depth = 0;
    QString line;
    QString file_name;
    QByteArray text;

private:
    stored_file_output output;
};
