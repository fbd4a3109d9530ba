#pragma once
// Undo command of the netlist update: the hatch of one ground plane; redo
// and undo exchange it, so that undoing the update gives the board back
// with the hatch it had. Redo marks the hatches current (the view's
// ground_plane_sketch flag cleared), undo puts the flag back as it found it.

#include <QPoint>
#include <QUndoCommand>
#include <QVector>

struct object_data;

class change_plane_hatch : public QUndoCommand {
public:
    change_plane_hatch(object_data *plane, const QVector<QPoint> &lines);
    ~change_plane_hatch() override;
    void undo() override;
    void redo() override;

private:
    void exchange();

    object_data *plane;
    QVector<QPoint> lines;
    quint8 sketch = 0;
};
