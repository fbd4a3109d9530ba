#include "design/stored/project_document_count.h"

#include <QByteArrayMatcher>
#include <QObject>

#include "design/stored/stored_limits.h"
#include "design/stored/xml_line_feed.h"

QT_WARNING_DISABLE_DEPRECATED

namespace {

// Whether the text holds more than limit start tags that may be documents'.
bool may_hold_more_than(const QByteArray &text, int limit)
{
    static const QByteArray tag = QByteArrayLiteral("<document");
    const QByteArrayMatcher matcher(tag);
    int found = 0;
    for (int at = matcher.indexIn(text); at >= 0; at = matcher.indexIn(text, at + tag.size())) {
        if (++found > limit)
            return true;
    }
    return false;
}

// Counts the documents of a project's root as the reader meets them, and
// stops at the first beyond the limit, at anything else in the root (which
// the reader refuses on its own) or at a parse error.
class document_counter : public QXmlDefaultHandler {
public:
    bool startElement(const QString &, const QString &, const QString &name, const QXmlAttributes &) override
    {
        if (depth == 0 && name != QLatin1String("ardvinproject"))
            return stop();
        if (depth == 1) {
            if (name != QLatin1String("document"))
                return stop();
            if (++documents > project_documents_max) {
                beyond_line = line;
                return stop();
            }
        }
        ++depth;
        return true;
    }
    bool endElement(const QString &, const QString &, const QString &) override
    {
        --depth;
        return true;
    }
    bool fatalError(const QXmlParseException &) override { return stop(); }

    int line = 0;
    int beyond_line = 0;  // the line of the first document beyond the limit
    quint8 stopped = 0;
    QString current_line;

private:
    bool stop()
    {
        stopped = 1;
        return false;
    }

    int depth = 0;
    int documents = 0;
};

}  // namespace

QString too_many_documents_message()
{
    return QObject::tr("The project has more than %1 documents.").arg(project_documents_max);
}

bool find_documents_beyond_limit(const QByteArray &text, stored_text_refusal &refusal)
{
    if (!may_hold_more_than(text, project_documents_max))
        return false;
    document_counter counter;
    QXmlSimpleReader reader;
    QXmlInputSource input;
    reader.setContentHandler(&counter);
    reader.setErrorHandler(&counter);
    // The reader's own features, so that names are met as it meets them.
    reader.setFeature(QStringLiteral("http://xml.org/sax/features/namespaces"), false);
    reader.setFeature(QStringLiteral("http://xml.org/sax/features/namespace-prefixes"), true);
    feed_xml_lines(reader, input, text, counter.line, counter.current_line, counter.stopped);
    if (counter.beyond_line == 0)
        return false;
    refusal.line = counter.beyond_line;
    refusal.message = too_many_documents_message();
    return true;
}
