#pragma once
// The properties dialog of one drawn object: wire, polyline, circle,
// rectangle, polygon, text, pin, pad, via, module port, power port or ground
// plane, each with its own title and groups. It never changes the object:
// accept() validates and fills the result fields, named after the object's
// fields, and the caller copies them (after asking is_changed for an
// existing object). A field the kind does not show keeps the object's value.

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class layout_font;
class layout_length;
class layout_pad_via;
struct object_data;

class win_object_prop : public QDialog {
    Q_OBJECT

public:
    win_object_prop(QWidget *parent, Qt::WindowFlags flags, object_data *object);

    object_data *const object;  // only read

    // The widgets of the object's kind; none for the others.
    layout_font *font_input = nullptr;
    layout_length *pen_width_field = nullptr;
    QCheckBox *fill_polygon_box = nullptr;
    QRadioButton *top_radio = nullptr;
    QRadioButton *bottom_radio = nullptr;
    QRadioButton *left_radio = nullptr;
    QRadioButton *right_radio = nullptr;
    QLabel *orientation_picture = nullptr;
    QComboBox *pin_shape_combo = nullptr;
    QComboBox *port_shape_combo = nullptr;
    QComboBox *power_shape_combo = nullptr;
    QCheckBox *show_name_box = nullptr;
    QComboBox *grid_combo = nullptr;
    QComboBox *style_combo = nullptr;
    layout_pad_via *pad_input = nullptr;
    layout_pad_via *via_input = nullptr;
    QLineEdit *text_edit = nullptr;
    QLineEdit *number_edit = nullptr;
    QLineEdit *name_edit = nullptr;
    QCheckBox *mirror_box = nullptr;
    QToolButton *keyboard_button = nullptr;

    // Result fields; each starts as the object's own value.
    double penwidth;
    quint8 fillpolygon;
    QString text;
    quint8 textposition;
    quint8 textmirror;
    qint8 textheight;
    quint8 bold;
    quint8 italic;
    quint8 shape;
    qint32 width;
    qint32 height;
    quint8 layer;
    quint8 layerto;
    qint32 drill;
    qint32 number;

    // Validates by kind, warning about and stopping at the first refusal;
    // otherwise fills the result fields and closes with Accepted.
    void accept() override;
    // The result differs from the object in a field its kind shows.
    bool is_changed() const;

public slots:
    void change_orientation(bool);
    void change_fill_polygon(int state);
    void unicode_input_pressed();

private:
    QGridLayout *grid;

    void build_pen_width_group(const QString &title, bool with_fill);
    void build_text_groups();
    void build_pin_group();
    void build_pad_groups();
    void build_via_group();
    void build_port_group();
    void build_power_group();
    void build_ground_plane_group();
    void build_orientation_group(int row);
    // A combo of the items showing the index, or the first item for an
    // index it does not have.
    static QComboBox *make_combo(const QStringList &items, int index);
    bool pen_weight_form() const;

    bool accept_pen_width();
    bool accept_shape();
    bool accept_text();
    bool accept_pin();
    bool accept_pad();
    bool accept_via();
    bool accept_port();
    bool accept_power();
    bool accept_ground_plane();
    // The letter of the checked orientation radio, or the object's own.
    quint8 checked_position() const;
    static void refuse(const QString &text);
    // Whether the dialog edits an object of a schematic (no view: a symbol).
    static bool on_schematic();
};
