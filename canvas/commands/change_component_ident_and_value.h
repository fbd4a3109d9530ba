#pragma once
// Undo command of the netlist update: a board footprint's ident and value;
// redo and undo exchange them and redraw its ident and value texts.

#include <QString>
#include <QUndoCommand>

class myComponent;

class change_component_ident_and_value : public QUndoCommand {
public:
    change_component_ident_and_value(myComponent *component, const QString &ident, const QString &value);
    ~change_component_ident_and_value() override;
    void undo() override;
    void redo() override;

private:
    void exchange();

    myComponent *component;
    QString ident;
    QString value;
};
