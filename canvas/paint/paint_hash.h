#pragma once
// Whether two objects paint the same pixels in the same pen and brush: every
// field their painters read is the same (identity aside), with the nodes
// they read in the same place and state. A hash that such objects share.

#include <cstddef>

struct object_data;

bool paints_alike(const object_data *a, const object_data *b);
size_t paint_hash(const object_data *o);
