#pragma once
// The ";"-separated pair lists of a component record ("devices": device
// name and footprint path; "ungatedpins": pin number and net name), read
// the one way every reader of them shares.

#include <QList>
#include <QPair>
#include <QString>

// The pairs in order. Empty members keep their place, so a device without
// a footprint does not shift the pairs after it; a pair of two empty
// members is left out, and an odd last part gets an empty partner.
QList<QPair<QString, QString>> split_text_pairs(const QString &text);
