// The check of an edited stored text.

#include "editors/xml_text_check.h"

#include <QObject>
#include <QXmlStreamReader>

#include "design/stored_text_check.h"

namespace {

QString parse_error_text(const QString &file_name, qint64 line, const QString &message)
{
    return QObject::tr("File %1\nParse error at line %2 in XML data:\n%3")
        .arg(file_name, QString::number(line), message);
}

bool is_root_name(const QStringRef &name)
{
    return name == QLatin1String("ardvinproject") || name == QLatin1String("ardvinschsymbol")
           || name == QLatin1String("ardvinpcbsymbol");
}

}  // namespace

bool check_xml_text(const QString &text, const QString &file_name, QString &message)
{
    const QByteArray bytes = text.toUtf8();
    stored_text_refusal refusal;
    if (!check_stored_text(bytes, refusal)) {
        message = parse_error_text(file_name, refusal.line, refusal.message);
        return false;
    }
    QXmlStreamReader reader(bytes);
    bool root_seen = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && !root_seen) {
            root_seen = true;
            if (!is_root_name(reader.name())) {
                message = parse_error_text(file_name, reader.lineNumber(),
                                           QObject::tr("Unexpected %1").arg(reader.name().toString()));
                return false;
            }
        }
    }
    if (reader.hasError()) {
        message = parse_error_text(file_name, reader.lineNumber(), reader.errorString());
        return false;
    }
    return true;
}
