/*
 * Defines the program's single instances of the clipboard and paste lists, all empty at start.
 */
#include "canvas/clipboard_lists.h"

QList<node_data *> clipboard_nodes;
QList<myComponent *> clipboard_components;
QList<object_data *> clipboard_objects;

QList<node_data *> paste_nodes;
QList<myComponent *> paste_components;
QList<object_data *> paste_objects;
