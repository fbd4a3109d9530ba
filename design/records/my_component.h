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
    QString ungatedpins;  // ";"-separated pairs pin number, net name
    QString devices;      // ";"-separated pairs device name, footprint path
    quint8 selected = 0;
    QRect rect;  // union of the objects' rectangles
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
    // The rectangle update_rect gives after the last object was appended,
    // when it was update_rect's before and the other objects are as they
    // were: the union goes on from there instead of from the first.
    void unite_last_object_rect();
    // Moves the anchor and every object; nodes and rect are left to the caller.
    void move_by(qint32 dx, qint32 dy);
    quint8 is_visible() const;
    void add_object(object_data *object);
    void set_selected(quint8 flag);

    // Pins against pads (symbol and footprint checks).
    // Pins when partcount < 2, part pins otherwise, plus ungated pins.
    qint32 pin_count() const;
    // Highest number of all pins, part pins and ungated pins, at least 0.
    qint32 max_pin_number() const;
    qint32 pad_count() const;
    // Highest pad number, at least 0.
    qint32 max_pad_number() const;
    // The first pin or part pin numbered n, or none.
    object_data *find_pin_by_number(qint32 n) const;
    // The first pad numbered n, or none.
    object_data *find_pad_by_number(qint32 n) const;
    // Called on a symbol: the footprint's pads suit its pins.
    bool pins_match_pads(const myComponent *footprint) const;
};
