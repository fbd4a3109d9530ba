#include "outputs/pdf_output.h"

#include <QFile>
#include <QMessageBox>
#include <QPrinter>

#include "design/stored/stored_file.h"

namespace {

// A whole PDF starts with its header and ends with the trailer's last line,
// followed by at most a line end.
bool whole_pdf(const QByteArray &bytes)
{
    return bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF");
}

// Why the printer's file stopped short. The printer keeps the system's
// answer to itself, so the question is put again where its writes ended:
// a disk that was full, or a file at the size limit, refuses these bytes
// the same way.
QString reason_for_short_file(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return file.errorString();
    QString reason;
    if (!write_and_commit_file(file, QByteArray(64 * 1024, ' '), reason))
        return reason;
    return QObject::tr("The printer stopped before the end of the file");
}

}  // namespace

pdf_output::pdf_output(const QString &path) : target(path), file(path) {}

bool pdf_output::begin(QPrinter &printer, QString &reason)
{
    if (!writable_target(target, reason))
        return false;
    // The temporary file is made here, beside the target, so that it is
    // written to the disk that is to hold it; the printer opens it again by
    // its name and writes the same file.
    if (!file.open(QIODevice::WriteOnly)) {
        reason = file.errorString();
        return false;
    }
    printer.setOutputFileName(file.fileName());
    printer.setOutputFormat(QPrinter::PdfFormat);
    return true;
}

bool pdf_output::commit(QString &reason)
{
    QByteArray bytes;
    {
        QFile written(file.fileName());
        if (!written.open(QIODevice::ReadOnly)) {
            reason = written.errorString();
            file.cancel();
            return false;
        }
        bytes = written.readAll();
    }
    if (!whole_pdf(bytes)) {
        reason = reason_for_short_file(file.fileName());
        file.cancel();
        return false;
    }
    return file.commit(reason);
}

void show_pdf_write_failure(QWidget *parent, const QString &path, const QString &reason)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Ardvin"), cannot_write_message(path, reason), QMessageBox::Ok,
                    parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
