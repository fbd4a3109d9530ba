#include "design/stored/xml_sax_handler_read_devices.h"

#include <QStringList>
#include <QTreeWidgetItem>

#include "design/records/text_pairs.h"
#include "design/stored/stored_file.h"
#include "design/stored/stored_text_check.h"
#include "design/stored/xml_line_feed.h"

QT_WARNING_DISABLE_DEPRECATED

xml_sax_handler_read_devices::xml_sax_handler_read_devices() = default;

bool xml_sax_handler_read_devices::read_file()
{
    if (!unreadable_files)
        return read_stored_file_reporting(file, text_buffer, false);
    QString reason;
    const stored_read_result result = read_stored_file(file, text_buffer, reason);
    if (result == stored_cannot_open)
        unreadable_files->append(qMakePair(file.fileName(), reason));
    return result == stored_ok;
}

bool xml_sax_handler_read_devices::parse_file(const QString &path, QTreeWidgetItem *parent,
                                              QList<QTreeWidgetItem *> *created)
{
    file.setFileName(path);
    if (!read_file())
        return false;
    // A text the parser must never see is skipped like a file that is not
    // a stored file.
    stored_text_refusal refusal;
    if (!check_stored_text(text_buffer, refusal)) {
        text_buffer.clear();
        file.close();
        return false;
    }
    parent_item = parent;
    created_items = created;
    reader.setContentHandler(this);
    reader.setErrorHandler(this);
    // One line at a time, as the file reader feeds it, to the end: every
    // symbol element met adds its rows.
    int line = 0;
    const quint8 never_stopped = 0;
    feed_xml_lines(reader, input, text_buffer, line, line_text, never_stopped, false);
    text_buffer.clear();
    file.close();
    return errorString().isEmpty();
}

// The short name of a footprint path: after its last "/", without its
// four-character extension.
static QString footprint_short_name(const QString &path)
{
    QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    name.chop(4);
    return name;
}

bool xml_sax_handler_read_devices::startElement(const QString &, const QString &, const QString &qualified_name,
                                                const QXmlAttributes &attributes)
{
    if (qualified_name != QLatin1String("symbol"))
        return true;
    const QString devices = attributes.value(QStringLiteral("devices"));
    if (devices.isEmpty() || !parent_item)
        return true;
    // Read as the component dialog reads them: a device with an empty
    // footprint keeps its place, and has no footprint.
    const QList<QPair<QString, QString>> pairs = split_text_pairs(devices);
    if (pairs.size() > 1) {
        for (const auto &device : pairs) {
            auto *row = new QTreeWidgetItem(parent_item);
            row->setText(0, device.first);
            row->setText(1, footprint_short_name(device.second));
            row->setText(2, parent_item->text(2));
            row->setText(3, device.second);
            if (created_items)
                created_items->append(row);
        }
    } else {
        const QString footprint = pairs.isEmpty() ? QString() : pairs.first().second;
        parent_item->setText(1, footprint_short_name(footprint));
        parent_item->setText(3, footprint);
    }
    return true;
}

bool xml_sax_handler_read_devices::endElement(const QString &, const QString &, const QString &)
{
    return true;
}

bool xml_sax_handler_read_devices::characters(const QString &)
{
    return true;
}

QString xml_sax_handler_read_devices::errorString() const
{
    return error_text;
}

bool xml_sax_handler_read_devices::fatalError(const QXmlParseException &)
{
    return false;
}
