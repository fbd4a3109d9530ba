/*
 * Defines the header's shared globals; error flag and counter start at zero.
 */
#include "design/records/design_state.h"

QPoint drag_delta;
quint8 load_error = 0;
QString load_error_detail;
QVector<QPoint> text_points;
QVector<QPoint> text_segments;
qint32 idstamp_counter = 0;
