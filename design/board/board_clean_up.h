#pragma once
// The free tracks and vias of a board that do not help to connect pads: a
// track or via is dispensable when its copper connects fewer than two pads,
// or when every pad of its copper stays connected without it. A candidate
// found earlier in list order no longer counts for the later analyses, so
// of two parallel tracks between the same pads the first is dispensable and
// the second is then needed.

#include <QList>

struct object_data;

// The dispensable free tracks and vias of the current document, in list
// order. Renumbers the copper groups first; on return the groups of the
// analysed copper are as numbered, and they stay valid only until the
// caller changes them.
QList<object_data *> clean_up_candidates();
