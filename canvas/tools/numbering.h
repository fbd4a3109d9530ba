#pragma once
// Free names and numbers for new parts, pins and pads, asked by the canvas
// when it places or pastes them.

#include <QString>
#include <QtGlobal>

// No document of the open file has a component with the ident and, when
// asked, neither has the floating paste buffer.
bool ident_is_free(const QString &ident, bool include_paste_buffer);
// The prefix followed by the smallest number from 1 that gives a free ident.
QString next_free_ident(const QString &prefix, bool include_paste_buffer);
// The smallest number from 1 that no pin or part pin of the current
// document (and, when asked, of the paste buffer) carries.
int first_free_pin_number(bool include_paste_buffer);
// The same over pads.
int first_free_pad_number(bool include_paste_buffer);
// A number for a new component: the one after the largest in use
// (idstamp_counter, raised to it), or, once that is the largest an idstamp
// can be, the smallest positive number that no component of the open file
// carries as its idstamp or as the negative of it.
qint32 next_free_idstamp();
