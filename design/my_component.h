#pragma once
// One placed schematic symbol part or board footprint; in the symbol and
// footprint editors the edited part itself. Owned by its document's
// component list; it owns the list of its objects, not the objects.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

struct object_data;

class myComponent {
public:
    myComponent() = default;

    QList<object_data *> objects;
    QString ungatedpins;        // ";"-separated pairs pin number, net name
    QString devices;            // ";"-separated pairs device name, footprint path
    quint8 selected = 0;
    QRect rect;                 // union of the objects' rectangles
    QString alias;
    QString ident;
    QString value;
    QString footprintlink;
    quint8 pinnumbervisible = 1;
    quint8 pinnamevisible = 1;
    qint32 idstamp = 0;
    myComponent *counterpart = nullptr;
    QPoint anchorpoint;
    qint32 partcount = 0;
    qint32 part = 0;

    void update_rect();
    // Moves the anchor and every object; nodes and rect are left to the caller.
    void move_by(qint32 dx, qint32 dy);
    quint8 is_visible() const;
    void add_object(object_data *object);
    void set_selected(quint8 flag);
};
