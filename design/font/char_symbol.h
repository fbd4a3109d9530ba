#pragma once
// One glyph of the stroke font: its advance and its strokes and dots, in
// cells of the 20 x 20 glyph grid with y growing downward (row 0 is the row
// just above the baseline, the grid shows rows -14 to 5 and columns 0 to 19).

#include <QVector>

struct char_line {
    qint8 x1 = 0;
    qint8 y1 = 0;
    qint8 x2 = 0;
    qint8 y2 = 0;
};

struct char_point {
    qint8 x = 0;
    qint8 y = 0;
};

struct char_symbol {
    qint32 code = 0;  // the character's code point
    qint8 width = 0;  // advance in cells, 1 to 20 in a sound glyph
    QVector<char_line> strokes;
    QVector<char_point> dots;
};

inline bool operator==(const char_line &a, const char_line &b)
{
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}
inline bool operator!=(const char_line &a, const char_line &b)
{
    return !(a == b);
}

inline bool operator==(const char_point &a, const char_point &b)
{
    return a.x == b.x && a.y == b.y;
}
inline bool operator!=(const char_point &a, const char_point &b)
{
    return !(a == b);
}

// Same shape: width, strokes and dots in the same order (the code is not compared).
inline bool same_glyph(const char_symbol &a, const char_symbol &b)
{
    return a.width == b.width && a.strokes == b.strokes && a.dots == b.dots;
}

Q_DECLARE_TYPEINFO(char_line, Q_PRIMITIVE_TYPE);
Q_DECLARE_TYPEINFO(char_point, Q_PRIMITIVE_TYPE);
