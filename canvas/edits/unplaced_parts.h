#pragma once
// The parts of multi-part components that are used on the sheets but not
// placed on any of them, and the placing of one of them as a further part
// of its component (same ident, same idstamp) through the add tool's
// floating paste buffer.

#include <QList>
#include <QString>

class myGraphicsView;

struct unplaced_part {
    QString ident;
    qint32 idstamp = 0;
    qint32 part = 0;  // from 1
};

// In order of the component's first appearance on the sheets, then by part
// number. Only the part numbers a component has are visited.
QList<unplaced_part> unplaced_parts();

// Fills view's paste buffer with part d of the component with idstamp s,
// copied from the last sheet holding it, anchored on the snapped cursor;
// false when no sheet holds the component.
bool start_placing_unplaced_part(myGraphicsView *view, qint32 idstamp, qint32 part);
