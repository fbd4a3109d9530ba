#pragma once
// The floating paste buffer: records that follow the snapped cursor under
// the add tool until they are committed. The scene paints them in the
// selection colour while the add tool's operation runs. The lists hold
// links only; the records are copies outside every document until a commit
// hands them to the document (record_copies.h).

#include <QList>
#include <QPoint>
#include <QString>

struct node_data;
struct object_data;
class myComponent;

extern QList<node_data *> paste_nodes;
extern QList<myComponent *> paste_components;
extern QList<object_data *> paste_objects;

// The point the buffer was last moved to.
extern QPoint paste_origin;
// What a commit is recorded as: 'D' duplicate, 'P' paste, 'A' add a part.
extern char paste_mode;

// Centre of the union of the buffer's rectangles (objects as they are drawn
// while moving); (0, 0) for an empty buffer.
QPoint paste_buffer_centre();
// Moves the whole buffer so that the point it was last moved to (the origin
// when restarting) becomes (x, y).
void move_paste_buffer_to(qint32 x, qint32 y, bool restart);
// Fresh idents (project) or fresh pin, part-pin and pad numbers (symbol and
// footprint files) for the buffer. The parts of one multi-part component
// share their new ident.
void renumber_paste_buffer();

// The first paste component with the ident; the first free paste object
// that is a pin or part pin, or a pad, with the number; none without one.
myComponent *find_paste_component_by_ident(const QString &ident);
object_data *find_paste_pin_by_number(qint32 n);
object_data *find_paste_pad_by_number(qint32 n);
