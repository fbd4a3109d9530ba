#pragma once
// The clipboard and the floating paste buffer: program-wide lists of links
// to records outside every document. Copying a list copies the links only;
// emptying a list frees nothing.

#include <QList>

struct node_data;
struct object_data;
class myComponent;

extern QList<node_data *> clipboard_nodes;
extern QList<myComponent *> clipboard_components;
extern QList<object_data *> clipboard_objects;

extern QList<node_data *> paste_nodes;
extern QList<myComponent *> paste_components;
extern QList<object_data *> paste_objects;
