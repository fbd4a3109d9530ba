#pragma once
// Undo command "Change Component Properties": the values of one component
// edited in the component properties dialog. Redo and undo exchange them
// with the component's (in the symbol and footprint editors the ident is
// always the alias followed by "***"), refresh the geometry, copy the data
// to the other parts of a multi-part component and select the component.

#include <QString>
#include <QUndoCommand>

#include "design/records/property_values.h"

class myComponent;

class change_component_prop : public QUndoCommand {
public:
    change_component_prop(myComponent *component, const component_property_values &values);
    ~change_component_prop() override;
    void undo() override;
    void redo() override;

private:
    void exchange();

    myComponent *component;
    QString alias;
    QString ident;
    QString value;
    quint8 pinnumbervisible;
    quint8 pinnamevisible;
    QString ungatedpins;
    QString devices;
    QString footprintlink;
};
