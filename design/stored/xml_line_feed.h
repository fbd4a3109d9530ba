#pragma once
// The way a stored text reaches the incremental XML parser: one line at a
// time, so that a handler knows the line of every element it is handed.

#include <QByteArray>
#include <QString>

QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
#include <QXmlInputSource>
#include <QXmlSimpleReader>

// The message with which the feeding ends a text whose elements nest
// deeper than the parser is given them.
QString nesting_too_deep_message();

// The bytes of a line handed to the parser at a time, at most.
constexpr int xml_feed_piece_max = 1 << 20;

// Parses text with reader, whose handlers are set: each line without its
// line feed and cut at a NUL byte, the lines joined without a separator but
// for a line feed inside an attribute value, which is the value's own, then
// the end of the text unless finish is false (a reader that takes what it
// finds up to where a text breaks off). What the handlers never use is
// left out of the lines (xml_feed_filter), and a line is handed in pieces
// of at most piece_max bytes. No element nested deeper than
// xml_feed_depth_max reaches the parser: the feeding ends before the "/"
// or ">" of its start tag with a call of the error handler's fatalError
// (nesting_too_deep_message), the line being that of the "/" or ">", unless a
// handler stopped before. line counts the lines handed so far (from 1)
// and current_line holds the last piece; the feeding stops once stopped
// is set (a handler sets it when it refuses or the parser fails).
void feed_xml_lines(QXmlSimpleReader &reader, QXmlInputSource &input, const QByteArray &text, int &line,
                    QString &current_line, const quint8 &stopped, bool finish = true,
                    int piece_max = xml_feed_piece_max);
QT_WARNING_POP
