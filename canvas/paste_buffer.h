#pragma once
// The floating paste buffer: records that follow the snapped cursor under
// the add tool until they are committed. The scene paints them in the
// selection colour while the add tool's operation runs.

#include <QList>

struct node_data;
struct object_data;
class myComponent;

extern QList<node_data *> paste_nodes;
extern QList<myComponent *> paste_components;
extern QList<object_data *> paste_objects;
