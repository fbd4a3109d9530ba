#include "design/stored/xml_line_feed.h"

#include <cstring>

#include "design/stored/attribute_value_tracker.h"

QT_WARNING_DISABLE_DEPRECATED

void feed_xml_lines(QXmlSimpleReader &reader, QXmlInputSource &input, const QByteArray &text, int &line,
                    QString &current_line, const quint8 &stopped, bool finish)
{
    input.setData(QString());
    reader.parse(&input, true);
    attribute_value_tracker tracker;
    int start = 0;
    while (start < text.size() && !stopped) {
        int end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        // A NUL byte ends the line early; it is looked for within the line only.
        const char *nul = static_cast<const char *>(std::memchr(text.constData() + start, '\0', size_t(end - start)));
        const int stop = nul ? int(nul - text.constData()) : end;
        ++line;
        current_line = QString::fromUtf8(text.constData() + start, stop - start);
        tracker.feed(text.constData() + start, text.constData() + stop);
        if (end < text.size() && tracker.in_value())
            current_line += QLatin1Char('\n');
        input.setData(current_line);
        reader.parseContinue();
        start = end + 1;
    }
    // The end of the text: a document that is not complete is refused by the
    // parser (an unclosed element, no root at all).
    if (finish && !stopped)
        reader.parseContinue();
}
