/*
 * Defines the three lists that make up the paste buffer.
 */
#include "canvas/paste_buffer.h"

QList<node_data *> paste_nodes;
QList<myComponent *> paste_components;
QList<object_data *> paste_objects;
