#pragma once
// The shape and drilling input of one pad or via: pad shape, width and
// height (a via's diameter), the type that fixes the copper layers, and the
// drill. read_widgets copies the widgets into the public fields, which the
// owner reads afterwards.

#include <QGridLayout>

class QComboBox;
class QLabel;
class layout_length;

class layout_pad_via : public QGridLayout {
    Q_OBJECT

public:
    layout_pad_via(bool is_pad, quint8 shape, qint32 width, qint32 height, quint8 layer_from, quint8 layer_to,
                   qint32 drill);
    ~layout_pad_via() override;

    const bool is_pad;
    quint8 shape;
    qint32 width;
    qint32 height;
    quint8 layer_from;
    quint8 layer_to;
    qint32 drill;

    QLabel *shape_label = nullptr;     // pad only
    QComboBox *shape_combo = nullptr;  // pad only
    QLabel *width_label;               // "width:" or "diameter:"
    layout_length *width_field;
    QLabel *height_label = nullptr;         // pad only
    layout_length *height_field = nullptr;  // pad only
    QLabel *type_label;
    QComboBox *type_combo;  // a via's is never shown
    QLabel *drill_label;
    layout_length *drill_field;

    // The widgets into the fields.
    void read_widgets();

    // These set the widgets only; the fields follow at the next read_widgets.
    void set_shape(quint8 s);
    void set_width(qint32 w);
    void set_height(qint32 h);
    void set_layers(quint8 from, quint8 to);
    void set_drill(qint32 d);

public slots:
    // The drill is entered only for a through pad or via.
    void change_type(int index);
};
