#include "design/ratsnest.h"

QVector<ratsnest_line> ratsnest_lines;
