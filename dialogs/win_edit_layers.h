#pragma once
// The "Layers" dialog: the layer table in its active-layer and visibility
// mode, and a single Ok. Clicks change the view at once; Ok also adapts the
// drawing tools to the active layer, which the window's close button skips.

#include <QDialog>

class My_Layers;

class win_edit_layers : public QDialog {
    Q_OBJECT

public:
    win_edit_layers(QWidget *parent, Qt::WindowFlags flags);

    My_Layers *layers = nullptr;

public slots:
    void accept() override;
};
