/*
 * Answers what kind of element a tag name is and where it may stand, and decodes numeric character
 * references. html_work_pass uses the name tests to track open elements: it climbs from the
 * innermost kept one until allowed_in accepts the parent, then counts the tag by its kind. Names
 * are compared case-sensitively, so they must arrive in lower case.
 */
#include "design/notes/html_tag_reader.h"

#include <QSet>

#include <initializer_list>

namespace {

bool one_of(const QString &tag, std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        if (tag == QLatin1String(name))
            return true;
    }
    return false;
}

}  // namespace

namespace html_parse {

// Asked of every tag of a note: found by hash.
bool is_block(const QString &tag)
{
    // Rules (hr) are absent because they add no depth; passes_a_bound counts them with the blocks
    // by a test of its own.
    static const QSet<QString> blocks = {
        QStringLiteral("address"), QStringLiteral("blockquote"), QStringLiteral("caption"), QStringLiteral("center"),
        QStringLiteral("dd"),      QStringLiteral("div"),        QStringLiteral("dl"),      QStringLiteral("dt"),
        QStringLiteral("h1"),      QStringLiteral("h2"),         QStringLiteral("h3"),      QStringLiteral("h4"),
        QStringLiteral("h5"),      QStringLiteral("h6"),         QStringLiteral("li"),      QStringLiteral("ol"),
        QStringLiteral("p"),       QStringLiteral("pre"),        QStringLiteral("table"),   QStringLiteral("tbody"),
        QStringLiteral("td"),      QStringLiteral("tfoot"),      QStringLiteral("th"),      QStringLiteral("thead"),
        QStringLiteral("tr"),      QStringLiteral("ul")};
    return blocks.contains(tag);
}

// These hold no content, so html_work_pass never opens them and ignores their end tags.
bool is_empty_element(const QString &tag)
{
    static const QSet<QString> empty = {QStringLiteral("br"), QStringLiteral("hr"), QStringLiteral("img"),
                                        QStringLiteral("meta")};
    return empty.contains(tag);
}

// A td tried under an open td is refused and accepted under the tr above, which closes the earlier
// cell. Tags without a rule go anywhere.
bool allowed_in(const QString &tag, const QString &parent)
{
    if (tag == QLatin1String("dd"))
        return one_of(parent, {"dt", "dl"});
    if (tag == QLatin1String("dt"))
        return parent == QLatin1String("dl");
    if (tag == QLatin1String("tr"))
        return one_of(parent, {"table", "thead", "tbody", "tfoot"});
    if (tag == QLatin1String("td") || tag == QLatin1String("th"))
        return parent == QLatin1String("tr");
    if (one_of(tag, {"thead", "tbody", "tfoot", "caption"}))
        return parent == QLatin1String("table");
    return true;
}

bool is_cell(const QString &tag)
{
    return tag == QLatin1String("td") || tag == QLatin1String("th");
}

// Only numeric forms are decoded; named ones stay as written. In "a&#65;b" amp is 1 and semicolon
// 5, so the digits "65" give "aAb".
QString resolve_references(const QString &text)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString out;
    int i = 0;
    while (i < text.size()) {
        const int amp = text.indexOf(QLatin1String("&#"), i);
        const int semicolon = amp < 0 ? -1 : text.indexOf(QLatin1Char(';'), amp);
        if (amp < 0 || semicolon < 0) {
            out += text.midRef(i);
            break;
        }
        out += text.midRef(i, amp - i);
        const QStringRef digits = text.midRef(amp + 2, semicolon - amp - 2);
        bool ok = false;
        const uint code = digits.startsWith(QLatin1Char('x'), Qt::CaseInsensitive) ? digits.mid(1).toUInt(&ok, 16)
                                                                                   : digits.toUInt(&ok, 10);
        // Zero, values past the last Unicode code point and unparsable digits fail here.
        if (ok && code > 0 && code < 0x110000) {
            out += QString::fromUcs4(&code, 1);
            i = semicolon + 1;
        } else {
            // Only the ampersand is copied, so a reference starting before the same semicolon is
            // still found: "&#&#65;" gives "&#A".
            out += QLatin1Char('&');
            i = amp + 1;
        }
    }
    return out;
}

}  // namespace html_parse
