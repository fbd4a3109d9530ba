// The editing code asks the object itself: its cached geometry from the
// text layout and the painter's rules, its hit from the raster test.

#include "canvas/view/geometry_bridge.h"

#include "design/records/object_data.h"

void refresh_geometry(object_data *object)
{
    object->update_geometry();
}

bool object_hit(object_data *object, qint32 x, qint32 y)
{
    return object->hit_test(x, y);
}
