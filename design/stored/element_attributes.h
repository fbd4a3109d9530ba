#pragma once
// The attributes of the element being read, as the element readers ask for
// them: handed over by the XML parser, or found by canonical_line_scanner in
// a line of the writer's own form. Every answer is the one the parser's
// attributes give (the decoders of design/value_codecs applied to the value);
// on a line of the writer's form the numbers are read from its bytes without
// making a text of them.

#include <QPoint>
#include <QString>
#include <QVector>
#include <vector>

#include "design/stored/canonical_line_scanner.h"

QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
class QXmlAttributes;

class element_attributes {
public:
    explicit element_attributes(const QXmlAttributes &parsed);
    explicit element_attributes(const std::vector<canonical_line_scanner::attribute> &canonical);

    // Whether the attributes are the XML parser's (else a line's in the
    // writer's form, whose values hold no references but the writer's).
    bool from_parser() const { return parsed != nullptr; }
    // Whether the element has the attribute, empty or not.
    bool contains(const char *name) const;
    // The value, empty when the attribute is missing.
    QString value(const char *name) const;
    QString value(const QString &name) const;
    // value(name) when it is no longer than limit UTF-16 code units; else
    // empty, and longer set. A value of a line in the writer's form is
    // measured from its bytes, never made whole.
    QString value_within(const char *name, int limit, bool &longer) const;
    // value(name).toInt(ok); a value longer than a number ever written
    // (stored_text_length_max characters, a number padded with zeros or
    // blanks) is no number: 0, ok false.
    qint32 integer(const char *name, bool *ok = nullptr) const;
    // text_to_point and text_to_points of value(name), all_numbers cleared
    // as they clear it (and for a point longer than a number ever written).
    QPoint point(const char *name, bool *all_numbers = nullptr) const;
    void points(const char *name, QVector<QPoint> &target, bool *all_numbers = nullptr) const;
    // The comma-separated parts of value(name): none when it is empty.
    int parts(const char *name) const;

private:
    // The attribute of a line in the writer's form that has that name and
    // whose bytes are its value; none when it is missing or its value holds
    // an entity or a line feed (then the text is made and decoded).
    const canonical_line_scanner::attribute *plain(const char *name) const;
    const canonical_line_scanner::attribute *find(const char *name) const;
    QString text_of(const canonical_line_scanner::attribute &a) const;

    // The text of a short value as it stands, kept for the values that
    // follow with the same bytes (layer keys, Y and N, positions, shapes
    // repeat on every line), so that each is made once and shared.
    const QString &kept_text(const canonical_line_scanner::span &bytes) const;

    const QXmlAttributes *parsed = nullptr;
    const std::vector<canonical_line_scanner::attribute> *canonical = nullptr;
    // The place after the attribute found last.
    mutable size_t next_index = 0;
    struct kept_value {
        canonical_line_scanner::span bytes;
        QString text;
    };
    static constexpr int kept_count = 64;
    static constexpr int kept_size_max = 24;
    mutable std::vector<kept_value> kept;
};
QT_WARNING_POP
