#pragma once

#include <QtGlobal>

// Stores a computed field only when it changes, so that a run that finds
// what the last one found leaves the objects' memory clean.
inline void keep_computed(qint32 &field, qint32 value)
{
    if (field != value)
        field = value;
}
