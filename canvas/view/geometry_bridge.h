#pragma once
// The two questions the editing code asks of an object's drawn shape: its
// cached geometry, recomputed after every change, and whether a point of
// the scene touches it. The editing commands and the selection ask through
// here, so that they follow the painter's own answers.

#include <QtGlobal>

struct object_data;

// Recomputes the object's cached rectangle and anchors (a wire's end points
// from its nodes), then its component's rectangle.
void refresh_geometry(object_data *object);

// True when the object, drawn as the current view draws it, touches the
// point (scene units).
bool object_hit(object_data *object, qint32 x, qint32 y);
