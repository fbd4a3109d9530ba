#pragma once
// Program-wide state of the design data: the drag offset, the decoders'
// error flag, the text-layout scratch lists and the idstamp counter.

#include <QPoint>
#include <QString>
#include <QVector>

// Offset of the move or drag in progress, (0, 0) when nothing moves.
extern QPoint drag_delta;

// Raised by a value decoder that refuses a text; the file reader reports it.
extern quint8 load_error;
extern QString load_error_detail;

// Filled by every text layout: dots, and strokes as pairs of points.
extern QVector<QPoint> text_points;
extern QVector<QPoint> text_segments;

// The last idstamp handed out.
extern qint32 idstamp_counter;
