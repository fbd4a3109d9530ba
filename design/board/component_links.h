#pragma once
// The links between the schematic components of a project and their board
// footprints, made from the idstamp they share.

#include <QList>

struct view_data;

// Clears every counterpart link of the sheets' components, then links each
// board footprint with every sheet component of its idstamp: the parts of a
// multi-part component all point to the footprint, the footprint to the
// last part found.
void link_components_to_footprints();
// The same for the given sheets and board (none: only the links cleared).
void link_components_to_footprints(const QList<view_data *> &sheets, view_data *board);
