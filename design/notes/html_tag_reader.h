#pragma once
// The tags of an HTML text read as the text document's parser reads them,
// and the elements it holds open at a point of the text: what the bounds of
// the Info notes count before a text reaches a QTextDocument.

#include <QString>
#include <QStringView>
#include <QVector>

#include "design/notes/html_table_grid.h"

namespace html_parse {

bool is_block(const QString &tag);
// Elements that the parser never makes a parent.
bool is_empty_element(const QString &tag);
// Elements that stand only in certain parents; the parser climbs to the
// nearest one that may hold them (to the top when there is none).
bool allowed_in(const QString &tag, const QString &parent);
bool is_cell(const QString &tag);
// The text with its numeric character references ("&#65;", "&#x41;")
// resolved; other references are left as they stand.
QString resolve_references(const QString &text);

struct open_element {
    QString tag;
    bool block;
    bool dropped;    // taken out: not in the document, not a parent
    int table = -1;  // of a table kept: its number in the order of the text
};

// Reads the tags of an HTML text as the text document's parser does.
class tag_reader {
public:
    explicit tag_reader(const QString &html) : text(html), length(html.size()) {}

    enum kind { start_tag, end_tag, other_markup };
    struct span_attribute {
        bool column;
        int value_begin;  // the value's text, without its quotes
        int value_end;
        int value;  // as the parser reads it, within 1 and html_span_max
    };
    struct tag {
        kind type;
        QString name;         // lower case; empty for other markup
        bool closed = false;  // "<x/>"
        int begin = 0;
        int end = 0;  // one past its ">"
        // Of a cell: every "colspan" and "rowspan" attribute, in order.
        QVector<span_attribute> spans;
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
            if (i < length && (text.at(i) == QLatin1Char('"') || text.at(i) == QLatin1Char('\''))) {
                skip_word(i);
            } else {
                const QString name = lower_word(i);
                if (i > name_start && !name.contains(QLatin1Char('&')))
                    t.name = name;
            }
            const int end = text.indexOf(QLatin1Char('>'), i);
            t.end = end < 0 ? length : end + 1;
        } else {
            t.type = start_tag;
            t.name = lower_word(i);
            if (i < length && text.at(i).isSpace())
                skip_attributes(i, is_cell(t.name) ? &t.spans : nullptr);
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
        const bool quoted = i < length && (text.at(i) == QLatin1Char('"') || text.at(i) == QLatin1Char('\''));
        const int start = quoted ? i + 1 : i;
        const int end = skip_word(i);
        return text.mid(start, end - start);
    }
    // A word as word reads it, in lower case. The names of the last few
    // tags are kept: a note names a few elements over and over, and a name
    // met again is no new string.
    QString lower_word(int &i)
    {
        if (i < length && (text.at(i) == QLatin1Char('"') || text.at(i) == QLatin1Char('\'')))
            return word(i).toLower();
        const int start = i;
        skip_word(i);
        const QStringView raw(text.constData() + start, i - start);
        for (const known_name &known : recent) {
            if (known.raw == raw)
                return known.lower;
        }
        known_name &known = recent[next_recent];
        next_recent = (next_recent + 1) % recent_names;
        known.raw = raw.toString();
        known.lower = known.raw.toLower();
        return known.lower;
    }
    // Passes over a word as word reads it; answers where its text ends
    // (before a closing quote).
    int skip_word(int &i) const
    {
        if (i < length && (text.at(i) == QLatin1Char('"') || text.at(i) == QLatin1Char('\''))) {
            const QChar quote = text.at(i);
            const int end = text.indexOf(quote, i + 1);
            i = end < 0 ? length : end + 1;
            return end < 0 ? length : end;
        }
        while (i < length) {
            const QChar c = text.at(i);
            if (c == QLatin1Char('>') || c == QLatin1Char('<') || c == QLatin1Char('=') || c.isSpace()
                || (c == QLatin1Char('/') && i + 1 < length && text.at(i + 1) == QLatin1Char('>')))
                break;
            ++i;
        }
        return i;
    }

    void skip_attributes(int &i, QVector<span_attribute> *spans) const
    {
        while (i < length) {
            skip_space(i);
            if (i >= length || text.at(i) == QLatin1Char('>') || text.at(i) == QLatin1Char('/'))
                return;
            // The words are made only for a cell's attributes.
            const int key_start = i;
            skip_word(i);
            if (i == key_start)
                return;
            skip_space(i);
            if (i < length && text.at(i) == QLatin1Char('=')) {
                ++i;
                skip_space(i);
                const int value_start = i;
                skip_word(i);
                if (spans) {
                    int at = key_start;
                    const QString key = word(at);
                    at = value_start;
                    const QString value = word(at);
                    note_span(key, value, value_start, i, *spans);
                }
            }
        }
    }

    // A cell's span attribute, read as the parser reads it: the name and
    // value with their character references resolved, the value a number.
    void note_span(const QString &key, const QString &value, int value_start, int value_stop,
                   QVector<span_attribute> &spans) const
    {
        const QString name = resolve_references(key).toLower();
        const bool column = name == QLatin1String("colspan");
        if (!column && name != QLatin1String("rowspan"))
            return;
        const bool quoted = value_start < length
                            && (text.at(value_start) == QLatin1Char('"') || text.at(value_start) == QLatin1Char('\''));
        const int begin = quoted ? value_start + 1 : value_start;
        const int end = quoted ? begin + int(value.size()) : value_stop;
        const QString number = resolve_references(value);
        bool ok = false;
        qint64 n = number.toLongLong(&ok);
        if (!ok)
            n = number.trimmed().toLongLong(&ok);
        // A reference left unresolved may stand for any number.
        if (number.contains(QLatin1Char('&')))
            n = html_span_max, ok = true;
        if (!ok)
            n = 1;  // the parser keeps its 1
        span_attribute span;
        span.column = column;
        span.value_begin = begin;
        span.value_end = end;
        span.value = int(qBound<qint64>(1, n, html_span_max));
        spans.append(span);
    }

    const QString &text;
    const int length;
    struct known_name {
        QString raw;  // as the text spells it
        QString lower;
    };
    static constexpr int recent_names = 4;
    known_name recent[recent_names];
    int next_recent = 0;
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

    int all_blocks() const
    {
        int n = 0;
        for (const open_element &e : list)
            n += e.block;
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

}  // namespace html_parse
