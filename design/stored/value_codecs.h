#pragma once
// Record values to and from the attribute texts of the stored files.
// Decoders never fail by themselves: a text they cannot accept raises
// load_error and leaves a description in load_error_detail
// (design/records/design_state.h); the file reader then refuses the element.

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QVector>

// Encoders. Values outside their enumeration give the text of its first
// value (layer: the key of row 0; text position: "R"), so nothing written
// is refused when read back; object kinds without a name give ""; a double
// that is not finite gives "0".
QString bool_to_yn(quint8 value);
QString double_to_text(double value);
QString layer_key(quint8 layer);
QString point_to_text(const QPoint &point);
QString points_to_text(const QVector<QPoint> &points);
QString object_kind_name(quint8 kind);
// The same name without a string of its own, for the writer's lines.
QLatin1String object_kind_key(quint8 kind);
QString text_position_to_text(quint8 position);
QString pin_shape_to_text(quint8 shape);
QString port_shape_to_text(quint8 shape);
QString power_shape_to_text(quint8 shape);
QString pad_shape_to_text(quint8 shape);
QString pen_width_to_text(qint32 pen_width, quint8 schematic);

// The same texts as point_to_text and points_to_text, appended to out as
// the bytes the writer puts in the file.
void append_integer_text(QByteArray &out, qint64 value);
void append_point_text(QByteArray &out, const QPoint &point);
void append_points_text(QByteArray &out, const QVector<QPoint> &points);

// Decoders.
bool yn_to_bool(const QString &text);
double text_to_double(const QString &text);
quint8 layer_from_key(const QString &text);
quint8 object_kind_from_name(const QString &name);
// The kind of an object element's name (partpin included), or -1 for a
// name that is none; nothing is refused.
int object_kind_index(const QString &name);
quint8 text_to_text_position(const QString &text);
quint8 text_to_pin_shape(const QString &text);
quint8 text_to_port_shape(const QString &text);
quint8 text_to_power_shape(const QString &text);
quint8 text_to_pad_shape(const QString &text);
qint32 text_to_pen_width(const QString &text, quint8 schematic);
// Whether the text is a whole number as QString::toInt reads one (blanks
// around, a sign, digits), of any size.
bool text_is_whole_number(const QString &text);
// A part that is no number reads as 0; all_numbers, when given, is cleared
// when a part is a whole number beyond 32 bits, and left as it is
// otherwise.
QPoint text_to_point(const QString &text, bool *all_numbers = nullptr);
void text_to_points(const QString &text, QVector<QPoint> &target, bool *all_numbers = nullptr);
// The same decoders on the UTF-8 bytes of a text, with the same results as
// on the text: QString::toInt, text_to_point, text_to_points.
qint32 utf8_to_int(const char *begin, const char *end, bool *ok = nullptr);
QPoint utf8_to_point(const char *begin, const char *end, bool *all_numbers = nullptr);
void utf8_to_points(const char *begin, const char *end, QVector<QPoint> &target, bool *all_numbers = nullptr);
// The characters of UTF-8 bytes, every one kept: QString::fromUtf8 takes a
// byte-order mark (U+FEFF) that starts what it decodes for the encoding's
// and drops it, where a stored value's first character may be one.
QString utf8_text(const char *bytes, int size);
// The number of commas among the bytes, eight at a time.
qint64 utf8_comma_count(const char *begin, const char *end);
