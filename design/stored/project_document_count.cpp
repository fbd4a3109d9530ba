#include "design/stored/project_document_count.h"

#include <QObject>
#include <cstring>

#include "design/stored/canonical_tags.h"
#include "design/stored/stored_limits.h"
#include "design/stored/text_search.h"
#include "design/stored/xml_feed_filter.h"
#include "design/stored/xml_line_feed.h"

QT_WARNING_DISABLE_DEPRECATED

namespace {

// Whether the text holds more than limit start tags that may be documents'.
bool may_hold_more_than(const QByteArray &text, int limit)
{
    static const char tag[] = "<document";
    const int tag_size = int(sizeof tag) - 1;
    const char *p = text.constData();
    const char *const end = p + text.size();
    int found = 0;
    while ((p = find_byte_pair(p, end, '<', 'd')) != end) {
        if (end - p >= tag_size && std::memcmp(p, tag, size_t(tag_size)) == 0) {
            if (++found > limit)
                return true;
            p += tag_size;
        } else {
            ++p;
        }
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

bool find_documents_beyond_limit(const canonical_tags &tags, stored_text_refusal &refusal)
{
    if (tags.root_children() <= project_documents_max)
        return false;
    auto named = [&](quint32 at, QLatin1String name) {
        const canonical_line_scanner::span s = tags.tag_name(at);
        return s.size == name.size() && std::memcmp(s.begin, name.data(), size_t(s.size)) == 0;
    };
    // As the parser's elements are counted: in a project's root, up to its
    // first child that is no document, and never past the first element
    // nested deeper than the parser is given.
    if (!named(0, QLatin1String("ardvinproject")))
        return false;
    const std::vector<quint32> children = tags.first_root_children(project_documents_max + 1, xml_feed_depth_max);
    if (children.size() <= size_t(project_documents_max))
        return false;
    for (const quint32 at : children) {
        if (!named(at, QLatin1String("document")))
            return false;
    }
    refusal.line = tags.tag_line(children.back());
    refusal.message = too_many_documents_message();
    return true;
}
