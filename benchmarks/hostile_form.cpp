#include "hostile_form.h"

#include <QXmlStreamReader>
#include <cstring>

namespace hostile {
namespace {

class loose_writer {
public:
    explicit loose_writer(const QByteArray &text) : p(text.constData()), end(p + text.size())
    {
        out.reserve(text.size() + text.size() / 8 + 16);
    }

    QByteArray run()
    {
        while (p < end) {
            if (*p != '<')
                character_data();
            else if (starts_with("<!--"))
                copy_through("-->");
            else if (starts_with("<![CDATA["))
                copy_through("]]>");
            else if (starts_with("<?"))
                copy_through("?>");
            else if (starts_with("<!") || starts_with("</"))
                copy_through(">");
            else
                start_tag();
        }
        return out;
    }

private:
    bool starts_with(const char *s) const
    {
        const size_t n = std::strlen(s);
        return size_t(end - p) >= n && std::memcmp(p, s, n) == 0;
    }

    // Copies up to and with the first close; the rest when there is none.
    void copy_through(const char *close)
    {
        const size_t n = std::strlen(close);
        const char *at = p + 1;
        while (at + n <= end && std::memcmp(at, close, n) != 0) {
            const void *next = std::memchr(at + 1, close[0], size_t(end - at - 1));
            at = next ? static_cast<const char *>(next) : end;
        }
        const char *stop = at + n <= end ? at + n : end;
        out.append(p, int(stop - p));
        p = stop;
    }

    static bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    // Text up to the next markup; blanks alone between elements re-indented.
    void character_data()
    {
        const void *next = std::memchr(p, '<', size_t(end - p));
        const char *stop = next ? static_cast<const char *>(next) : end;
        bool only_blanks = true;
        for (const char *c = p; c < stop && only_blanks; ++c)
            only_blanks = blank(*c);
        if (!only_blanks) {
            out.append(p, int(stop - p));
            p = stop;
            return;
        }
        while (p < stop) {
            out += *p;
            if (*p++ != '\n')
                continue;
            int spaces = 0;
            while (p < stop && *p == ' ') {
                ++spaces;
                ++p;
            }
            if (spaces > 0)
                out += QByteArray(spaces / 2, '\t') + QByteArray(spaces % 2 + 1, ' ');
        }
    }

    void start_tag()
    {
        out += *p++;
        while (p < end) {
            const char c = *p;
            if (c == '>') {
                out += *p++;
                return;
            }
            if (blank(c) || c == '/') {
                out += *p++;
                continue;
            }
            attribute();
        }
    }

    // A name, or a name = "value": the value in single quotes where it may be.
    void attribute()
    {
        while (p < end && !blank(*p) && *p != '=' && *p != '>' && *p != '/')
            out += *p++;
        const char *after_name = p;
        while (p < end && blank(*p))
            ++p;
        if (p >= end || *p != '=') {
            out.append(after_name, int(p - after_name));
            return;
        }
        out.append(after_name, int(p - after_name));
        out += *p++;
        while (p < end && blank(*p))
            out += *p++;
        if (p >= end || (*p != '"' && *p != '\''))
            return;
        const char quote = *p;
        const void *close = std::memchr(p + 1, quote, size_t(end - p - 1));
        const char *stop = close ? static_cast<const char *>(close) : end;
        const int length = int(stop - p - 1);
        const bool swap = quote == '"' && close && !std::memchr(p + 1, '\'', size_t(length));
        out += swap ? '\'' : quote;
        out.append(p + 1, length);
        p = stop;
        if (p < end) {
            out += swap ? '\'' : quote;
            ++p;
        }
    }

    const char *p;
    const char *end;
    QByteArray out;
};

// The document's tokens one by one, blanks between elements left out.
QString next_token(QXmlStreamReader &reader)
{
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType type = reader.readNext();
        if (type == QXmlStreamReader::Characters && reader.isWhitespace())
            continue;
        QString token = reader.tokenString() + QLatin1Char(' ') + reader.name().toString();
        if (type == QXmlStreamReader::StartElement) {
            for (const QXmlStreamAttribute &a : reader.attributes())
                token += QLatin1Char(' ') + a.name().toString() + QStringLiteral("=") + a.value().toString();
        } else if (type == QXmlStreamReader::Characters || type == QXmlStreamReader::Comment) {
            token += QLatin1Char(' ') + reader.text().toString();
        }
        return token;
    }
    return reader.hasError() ? QStringLiteral("error ") + reader.errorString() : QStringLiteral("end");
}

}  // namespace

QByteArray loose_form(const QByteArray &text)
{
    return loose_writer(text).run();
}

bool same_document(const QByteArray &a, const QByteArray &b, QString &why)
{
    QXmlStreamReader first(a), second(b);
    for (qint64 n = 0;; ++n) {
        const QString x = next_token(first), y = next_token(second);
        if (x != y) {
            why = QStringLiteral("token %1: %2 against %3").arg(n).arg(x.left(120), y.left(120));
            return false;
        }
        if (x == QLatin1String("end") || x.startsWith(QLatin1String("error ")))
            return true;
    }
}

}  // namespace hostile
