#pragma once
// A PDF file written as every other output is written. The printer writes
// into the target's temporary file (temporary_file_path); when it has
// finished, the file is read back and must be a whole PDF (it ends with its
// trailer) before it is renamed over the target. The printer itself says
// nothing of a write that failed part way (a full disk, the file-size
// limit): the PDF would just stop short. On any failure the old file stays
// as it was and nothing is left beside it.

#include <QString>

#include "design/stored/file_commit.h"

class QPrinter;
class QWidget;

class pdf_output {
public:
    explicit pdf_output(const QString &path);
    pdf_output(const pdf_output &) = delete;
    pdf_output &operator=(const pdf_output &) = delete;

    // Refuses a target that is not a regular file, makes the temporary
    // file and points the printer's PDF output at it. False, with reason in
    // the system's words, when that cannot be done.
    bool begin(QPrinter &printer, QString &reason);
    // After the printer has finished: replaces the target with the
    // temporary file when that holds a whole PDF. False, with reason, when
    // it does not or the target cannot be replaced; the temporary file goes
    // either way.
    bool commit(QString &reason);

    QString path() const { return target; }

private:
    QString target;
    replacing_file file;
};

// The "Cannot write file %1:\n%2." box of a PDF that could not be written,
// titled "Ardvin".
void show_pdf_write_failure(QWidget *parent, const QString &path, const QString &reason);
