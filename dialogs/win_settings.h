#pragma once
// The settings dialog of the document style settings. Mode 0 shows all
// eight pages as tabs and edits the general default settings in the
// settings store; modes 1 to 8 show one page of the open document's
// working settings and apply it on Ok (1-4 schematic: style, artistic grid,
// colours, workspace; 5-8 board: style, grid, colours, workspace). Until
// Ok the choices live in the widgets only.

#include <QDialog>
#include <QList>
#include <QPair>
#include <QVariant>
#include <QVector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;
class QTimer;
class layout_font;
class layout_length;
class layout_pad_via;

// The swatch of a colour row keeps the settings_table index of its colour.
constexpr int settings_index_role = Qt::UserRole;

class win_settings : public QDialog {
    Q_OBJECT

public:
    win_settings(QWidget *parent, Qt::WindowFlags flags, quint8 mode);
    ~win_settings() override;

    enum page_mode : quint8 {
        general_defaults = 0,
        schematic_style = 1,
        artistic_grid = 2,
        schematic_colours = 3,
        schematic_workspace = 4,
        board_style = 5,
        board_grid = 6,
        board_colours = 7,
        board_workspace = 8,
    };

    // Each widget exists only when the mode builds the page that holds it.
    QTabWidget *tab_widget = nullptr;  // mode 0
    QTableWidget *sch_workspace_table = nullptr;
    QTableWidget *sch_layer_table = nullptr;
    QTableWidget *pcb_workspace_table = nullptr;
    QTableWidget *pcb_layer_table = nullptr;
    QTimer *hover_timer = nullptr;  // modes 0, 3 and 7
    QCheckBox *grid_visible_box = nullptr;
    QComboBox *grid_size_combo = nullptr;
    QComboBox *grid_unit_combo = nullptr;
    QComboBox *artistic_grid_combo = nullptr;
    layout_pad_via *pad_input = nullptr;
    layout_pad_via *via_input = nullptr;
    QRadioButton *snap_none_radio = nullptr;
    QRadioButton *snap_grid_radio = nullptr;
    QRadioButton *snap_objects_radio = nullptr;
    layout_length *sch_pen_width_field = nullptr;
    layout_length *wire_pen_width_field = nullptr;
    layout_length *frame_pen_width_field = nullptr;
    layout_length *copper_pen_width_field = nullptr;
    layout_length *silk_pen_width_field = nullptr;
    layout_length *paste_pen_width_field = nullptr;
    layout_length *mask_pen_width_field = nullptr;
    layout_length *board_pen_width_field = nullptr;
    layout_length *help_pen_width_field = nullptr;
    QCheckBox *sch_fill_polygon_box = nullptr;
    QCheckBox *pcb_fill_polygon_box = nullptr;
    layout_font *sch_font_input = nullptr;
    layout_font *pcb_font_input = nullptr;
    QRadioButton *gerber_mode_radio = nullptr;
    QRadioButton *draft_mode_radio = nullptr;
    QComboBox *ident_height_combo = nullptr;
    QPushButton *factory_button = nullptr;  // mode 0

    const quint8 mode;

    // The row of a colour table that is highlighted (none at the start).
    QTableWidget *hover_table = nullptr;
    int hover_row = 0;

    // The current values of settings_table into the widgets of the built pages.
    void load_widgets();

    // The colour tables the mode built.
    QList<QTableWidget *> colour_tables() const;

public slots:
    // Mode 0: after the question, every page shows the factory values.
    void load_factory_settings();
    // A click on a colour table's row: the colour chooser for its swatch.
    void change_color(QTableWidgetItem *item);
    // The hover timer: highlights the name of the colour row under the mouse.
    void timeout();
    // The grid unit changed: the size list of the new unit, at the same place.
    void grid_UM_changed(int);
    void accept() override;

private:
    bool builds(quint8 page) const { return mode == general_defaults || mode == page; }
    QWidget *create_page(quint8 page);
    QWidget *create_schematic_style_page();
    QWidget *create_artistic_grid_page();
    QWidget *create_schematic_colours_page();
    QWidget *create_schematic_workspace_page();
    QWidget *create_board_style_page();
    QWidget *create_board_grid_page();
    QWidget *create_board_colours_page();
    QWidget *create_board_workspace_page();
    QTableWidget *create_workspace_colour_table(bool schematic);
    QTableWidget *create_layer_colour_table(bool schematic);
    QTableWidget *create_colour_table(const QList<QPair<QString, int>> &rows);
    QGroupBox *colour_group(const QString &title, QTableWidget *table);
    void create_button_row(QGridLayout *grid);

    void load_board_grid();
    // The widgets of the built pages into the current values.
    void write_widgets();
    // A field whose value is not valid: its page is shown, then the warning
    // naming it. True when refused.
    bool refused(layout_length *field, const QString &name, quint8 page);
    // The grid size typed: a warning and true when the canvas cannot use it.
    bool grid_size_refused();
    void show_page(quint8 page);

    QWidget *pages[9] = {};
    // The grid size as loaded, kept exactly while its text is not edited.
    QString loaded_grid_text;
    double loaded_grid_size = 0;
    // The current values as the dialog found them (modes 1 to 8).
    QVector<QVariant> values_at_start;
};
