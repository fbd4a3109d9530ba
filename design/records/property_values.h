#pragma once
// The values the object and component properties dialogs hand back after
// an accepted run, and what the property undo commands exchange with the
// records. A value the dialog does not show for the record holds the
// record's own value, so exchanging it changes nothing.

#include <QString>

struct object_data;
class myComponent;

struct object_property_values {
    double penwidth = 0;     // a ground plane's spacing
    quint8 fillpolygon = 0;  // a power symbol's show-name flag
    QString text;            // text or name
    quint8 textposition = 0;
    quint8 textmirror = 0;
    quint8 textheight = 0;
    quint8 bold = 0;
    quint8 italic = 0;
    quint8 shape = 0;  // a ground plane's style
    qint32 width = 0;  // a ground plane's grid
    qint32 height = 0;
    quint8 layer = 0;
    quint8 layerto = 0;
    qint32 drill = 0;
    qint32 number = 0;
};

struct component_property_values {
    QString alias;
    QString ident;
    QString value;
    quint8 pinnumbervisible = 1;
    quint8 pinnamevisible = 1;
    QString ungatedpins;
    QString devices;
    QString footprintlink;
};

// The fifteen values of anything that names them like the object record
// does: the record itself, or the object dialog's result.
template <class Source>
object_property_values object_values_from(const Source &s)
{
    object_property_values v;
    v.penwidth = s.penwidth;
    v.fillpolygon = s.fillpolygon;
    v.text = s.text;
    v.textposition = s.textposition;
    v.textmirror = s.textmirror;
    v.textheight = quint8(s.textheight);
    v.bold = s.bold;
    v.italic = s.italic;
    v.shape = s.shape;
    v.width = s.width;
    v.height = s.height;
    v.layer = s.layer;
    v.layerto = s.layerto;
    v.drill = s.drill;
    v.number = s.number;
    return v;
}

// The fifteen values put into anything that names them like the object
// record does: the record itself, or the object dialog's result.
template <class Target>
void assign_object_values(Target &t, const object_property_values &v)
{
    t.penwidth = v.penwidth;
    t.fillpolygon = v.fillpolygon;
    t.text = v.text;
    t.textposition = v.textposition;
    t.textmirror = v.textmirror;
    t.textheight = qint8(v.textheight);
    t.bold = v.bold;
    t.italic = v.italic;
    t.shape = v.shape;
    t.width = v.width;
    t.height = v.height;
    t.layer = v.layer;
    t.layerto = v.layerto;
    t.drill = v.drill;
    t.number = v.number;
}

// The record's own values, the starting point of a dialog's result.
object_property_values property_values_of(const object_data &object);
component_property_values property_values_of(const myComponent &component);
