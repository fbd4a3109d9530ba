#pragma once
// The commands of the edit tools' right-button menus and the end of a drawn
// outline, as the main window's slots run them on the current document.
// Each change is one undo macro, named by the text of the action that runs
// it (the defaults are the actions' own texts).

#include <QString>

#include "design/records/property_values.h"

// "Insert Node": a corner in the hovered wire at the nearest free grid point
// around the menu's position, or a vertex in the hovered outline segment.
void edit_node_insert(const QString &macro_text = QStringLiteral("Insert Node"));
// "Delete Node": the hovered wire corner (a plain corner's two wires become
// one; at any other node every wire on it goes) or the hovered vertex.
void edit_node_delete(const QString &macro_text = QStringLiteral("Delete Node"));
// "Rotate Right" (direction 1) and "Rotate Left" (0) of the hovered ident or
// value text about its own anchor.
void edit_component_rotate(quint8 direction, const QString &macro_text);
void edit_component_rotate_r(const QString &macro_text = QStringLiteral("Rotate Right"));
void edit_component_rotate_l(const QString &macro_text = QStringLiteral("Rotate Left"));
// "Properties" of the hovered pad: the object properties dialog, modal over
// the main window; an accepted change is the macro "Change Pad Properties".
void edit_component_pad();
// The same with the values an accepted, changed dialog gives.
void edit_component_pad(const object_property_values &values);
// Ends the drawing operation and commits the outline being drawn when it
// has enough vertices (two for a polyline, three for a polygon or ground
// plane); a shorter outline is dropped.
void line_exit(const QString &polyline_text = QStringLiteral("Insert Polyline"),
               const QString &polygon_text = QStringLiteral("Insert Polygon"));
