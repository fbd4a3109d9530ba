// The check of an edited stored text.

#include "editors/xml_text_check.h"

#include <QFile>
#include <QObject>
#include <QTemporaryDir>

#include "design/stored/stored_file.h"
#include "design/stored/stored_text_check.h"
#include "design/stored/xml_sax_handler.h"
#include "editors/scratch_read_scope.h"

QT_WARNING_DISABLE_DEPRECATED

namespace {

QString parse_error_text(const QString &file_name, qint64 line, const QString &message)
{
    return QObject::tr("File %1\nParse error at line %2 in XML data:\n%3")
        .arg(file_name, QString::number(line), message);
}

// The file reader with its parse error box turned into a record: the first
// refusal's line and words.
class checking_reader : public xml_sax_handler {
public:
    bool fatalError(const QXmlParseException &exception) override
    {
        if (!refused) {
            refused = true;
            refusal_line = line_number;
            refusal = exception.message();
        }
        failed = 1;
        return false;
    }

    bool refused = false;
    int refusal_line = 0;
    QString refusal;
};

}  // namespace

bool check_xml_text(const QString &text, const QString &file_name, QString &message)
{
    QByteArray packed;
    return check_xml_bytes(text.toUtf8(), file_name, message, packed);
}

bool check_xml_bytes(const QByteArray &bytes, const QString &file_name, QString &message, QByteArray &packed)
{
    message.clear();
    // The bytes in the container the editor's save writes.
    packed = pack_stored_text(bytes);
    // An empty text, or one too large to inflate again, is no stored file:
    // its stream inflates to nothing, or its length is over the claim a
    // stored file may make.
    if (bytes.isEmpty() || quint64(bytes.size()) > stored_text_limit) {
        message = not_ardvin_message(file_name);
        return false;
    }
    // What the reader refuses before it parses, in its order and words.
    stored_text_refusal refusal;
    if (!check_stored_text(bytes, refusal)) {
        message = parse_error_text(file_name, refusal.line, refusal.message);
        return false;
    }

    // The reader reads a file: the text goes to a scratch file first.
    QTemporaryDir dir;
    if (!dir.isValid())
        return true;
    const QString scratch = dir.filePath(QStringLiteral("check"));
    {
        QFile file(scratch);
        if (!file.open(QIODevice::WriteOnly) || file.write(packed) != packed.size() || !file.flush())
            return true;
    }
    checking_reader reader;
    bool read;
    {
        const scratch_read_scope scope;
        read = reader.parse_file(scratch, false);
    }
    if (read)
        return true;
    if (reader.refused)
        message = parse_error_text(file_name, reader.refusal_line, reader.refusal);
    else
        message = parse_error_text(file_name, reader.line_number, QObject::tr("The text ends too early."));
    return false;
}
