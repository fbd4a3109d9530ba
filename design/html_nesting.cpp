#include "design/html_nesting.h"

#include <QVector>

namespace {

// Open elements beyond this many (of any kind) are no note's: from there on
// every tag is taken out.
constexpr int open_elements_max = 256;

bool one_of(const QString &tag, std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        if (tag == QLatin1String(name))
            return true;
    }
    return false;
}

bool is_block(const QString &tag)
{
    return one_of(tag, {"address", "blockquote", "caption", "center", "dd", "div",   "dl", "dt", "h1",
                        "h2",      "h3",         "h4",      "h5",     "h6", "li",    "ol", "p",  "pre",
                        "table",   "tbody",      "td",      "tfoot",  "th", "thead", "tr", "ul"});
}

// Elements that the parser never makes a parent.
bool is_empty_element(const QString &tag)
{
    return one_of(tag, {"br", "hr", "img", "meta"});
}

// Elements that stand only in certain parents; the parser climbs to the
// nearest one that may hold them (to the top when there is none).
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

struct open_element {
    QString tag;
    bool block;
    bool dropped;  // taken out: not in the document, not a parent
};

// Reads the tags of an HTML text as the text document's parser does.
class tag_reader {
public:
    explicit tag_reader(const QString &html) : text(html), length(html.size()) {}

    enum kind { start_tag, end_tag, other_markup };
    struct tag {
        kind type;
        QString name;         // lower case; empty for other markup
        bool closed = false;  // "<x/>"
        int begin = 0;
        int end = 0;  // one past its ">"
    };

    // The next markup from pos on; false at the end of the text.
    bool next(int &pos, tag &t)
    {
        pos = text.indexOf(QLatin1Char('<'), pos);
        if (pos < 0)
            return false;
        t = tag();
        t.begin = pos;
        int i = pos + 1;
        skip_space(i);
        if (i < length && text.at(i) == QLatin1Char('!')) {
            // A comment ("<!-" and up to the first "-->"), or a declaration.
            t.type = other_markup;
            if (i + 1 < length && text.at(i + 1) == QLatin1Char('-')) {
                const int end = text.indexOf(QLatin1String("-->"), i + 1);
                t.end = end < 0 ? length : end + 3;
            } else {
                const int end = text.indexOf(QLatin1Char('>'), i);
                t.end = end < 0 ? length : end + 1;
            }
        } else if (i < length && text.at(i) == QLatin1Char('/')) {
            // An end tag names its element right after the slash; anything
            // else (a blank, quotes, an entity) matches no element.
            t.type = end_tag;
            ++i;
            const int name_start = i;
            const QString name = word(i);
            if (i > name_start && text.at(name_start) != QLatin1Char('"') && text.at(name_start) != QLatin1Char('\'')
                && !name.contains(QLatin1Char('&')))
                t.name = name.toLower();
            const int end = text.indexOf(QLatin1Char('>'), i);
            t.end = end < 0 ? length : end + 1;
        } else {
            t.type = start_tag;
            t.name = word(i).toLower();
            if (i < length && text.at(i).isSpace())
                skip_attributes(i);
            while (i < length && text.at(i) != QLatin1Char('>')) {
                if (text.at(i) == QLatin1Char('/'))
                    t.closed = true;
                ++i;
            }
            t.end = qMin(i + 1, length);
        }
        pos = t.end;
        return true;
    }

private:
    void skip_space(int &i) const
    {
        while (i < length && text.at(i).isSpace())
            ++i;
    }

    // A word: quoted, or up to a blank, "<", "=", ">" or "/>".
    QString word(int &i) const
    {
        const int start = i;
        if (i < length && (text.at(i) == QLatin1Char('"') || text.at(i) == QLatin1Char('\''))) {
            const QChar quote = text.at(i);
            const int end = text.indexOf(quote, i + 1);
            i = end < 0 ? length : end + 1;
            return text.mid(start + 1, (end < 0 ? length : end) - start - 1);
        }
        while (i < length) {
            const QChar c = text.at(i);
            if (c == QLatin1Char('>') || c == QLatin1Char('<') || c == QLatin1Char('=') || c.isSpace()
                || (c == QLatin1Char('/') && i + 1 < length && text.at(i + 1) == QLatin1Char('>')))
                break;
            ++i;
        }
        return text.mid(start, i - start);
    }

    void skip_attributes(int &i) const
    {
        while (i < length) {
            skip_space(i);
            if (i >= length || text.at(i) == QLatin1Char('>') || text.at(i) == QLatin1Char('/'))
                return;
            const int key_start = i;
            word(i);
            if (i == key_start)
                return;
            skip_space(i);
            if (i < length && text.at(i) == QLatin1Char('=')) {
                ++i;
                skip_space(i);
                word(i);
            }
        }
    }

    const QString &text;
    const int length;
};

// The elements open at a point of the text, as the parser has them.
class open_elements {
public:
    QVector<open_element> list;

    int top_kept(int below) const
    {
        for (int i = below - 1; i >= 0; --i) {
            if (!list.at(i).dropped)
                return i;
        }
        return -1;
    }

    int kept_blocks(int through) const
    {
        int n = 0;
        for (int i = 0; i <= through; ++i)
            n += list.at(i).block && !list.at(i).dropped;
        return n;
    }

    bool has_kept(const char *tag, int through) const
    {
        for (int i = through; i >= 0; --i) {
            if (!list.at(i).dropped && list.at(i).tag == QLatin1String(tag))
                return true;
        }
        return false;
    }

    int nearest(const QString &tag) const
    {
        for (int i = list.size() - 1; i >= 0; --i) {
            if (list.at(i).tag == tag)
                return i;
        }
        return -1;
    }
};

}  // namespace

QString flatten_html_nesting(const QString &html, int depth_max)
{
    tag_reader reader(html);
    open_elements open;
    QString out;
    int copied = 0;
    bool strip = false;
    auto take_out = [&](const tag_reader::tag &t) {
        out += html.midRef(copied, t.begin - copied);
        out += QLatin1Char(' ');
        copied = t.end;
    };
    int pos = 0;
    tag_reader::tag t;
    while (reader.next(pos, t)) {
        if (t.type == tag_reader::other_markup)
            continue;
        if (strip) {
            take_out(t);
            continue;
        }
        if (t.type == tag_reader::end_tag) {
            if (t.name.isEmpty() || is_empty_element(t.name))
                continue;
            const int i = open.nearest(t.name);
            if (i < 0)
                continue;  // the parser passes over it
            if (open.list.at(i).dropped) {
                open.list.remove(i);
                take_out(t);
            } else {
                open.list.resize(i);
            }
            continue;
        }
        // Where the parser puts a start tag: implied table and row for a
        // cell or row outside any table, the parent's parent for a
        // paragraph or list item in its own kind, then up to a parent that
        // may hold it.
        int parent = open.top_kept(open.list.size());
        int implied = 0;
        if (t.name == QLatin1String("td") && !open.has_kept("table", parent))
            implied = 2;
        else if (t.name == QLatin1String("tr") && !open.has_kept("table", parent))
            implied = 1;
        if (!implied) {
            if ((t.name == QLatin1String("p") || t.name == QLatin1String("li")) && parent >= 0
                && open.list.at(parent).tag == t.name)
                parent = open.top_kept(parent);
            while (parent >= 0 && !allowed_in(t.name, open.list.at(parent).tag))
                parent = open.top_kept(parent);
        }
        const bool block = is_block(t.name);
        const bool parent_of_more = !t.closed && !is_empty_element(t.name);
        const int depth = (parent >= 0 ? open.kept_blocks(parent) : 0) + implied + (block ? 1 : 0);
        if (block && depth > depth_max) {
            take_out(t);
            if (parent_of_more)
                open.list.append({t.name, true, true});
        } else {
            open.list.resize(parent + 1);
            if (implied >= 1)
                open.list.append({QStringLiteral("table"), true, false});
            if (implied == 2)
                open.list.append({QStringLiteral("tr"), true, false});
            if (parent_of_more)
                open.list.append({t.name, block, false});
        }
        if (open.list.size() > open_elements_max)
            strip = true;
    }
    if (!copied)
        return html;
    out += html.midRef(copied);
    return out;
}

QString html_text_only(const QString &html)
{
    tag_reader reader(html);
    QString out;
    int copied = 0;
    int pos = 0;
    tag_reader::tag t;
    while (reader.next(pos, t)) {
        out += html.midRef(copied, t.begin - copied);
        out += QLatin1Char(' ');
        copied = t.end;
    }
    out += html.midRef(copied);
    return out;
}
