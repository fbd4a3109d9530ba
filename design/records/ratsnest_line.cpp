/*
 * Defines the single program-wide list of ratsnest lines, empty at first.
 */
#include "design/records/ratsnest_line.h"

QVector<ratsnest_line> ratsnest_lines;
