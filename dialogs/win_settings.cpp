// The settings dialog: its modes, its pages and the board grid's size list.

#include "dialogs/win_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "design/program/settings_table.h"
#include "design/program/working_settings.h"
#include "design/records/static_tables.h"
#include "dialogs/dialog_common.h"
#include "dialogs/layout_font.h"
#include "dialogs/layout_length.h"
#include "dialogs/layout_pad_via.h"

namespace {

constexpr qint32 largest_default_pen_width = 100000;

// The board grid sizes offered, coarse to fine.
const double thou_sizes[] = {100, 50, 25, 12.5, 10, 5, 2.5, 1.25};
// Both lists need eight entries, as grid_UM_changed loops over a fixed count and carries the
// position from one to the other: place 3 is 12.5 thou in one and 1 mm in the other.
const double mm_sizes[] = {5, 2.5, 2, 1, 0.5, 0.25, 0.1, 0.05};

// A page that fills the dialog alone drops its margins, since the dialog's own grid already adds 8
// pixels on each side; a tab page keeps the style's default ones.
QGridLayout *page_grid(QWidget *page, bool own_page)
{
    auto *grid = new QGridLayout(page);
    if (own_page)
        grid->setContentsMargins(0, 0, 0, 0);
    return grid;
}

// The group is made without a parent. setLayout hands it the layout and the widgets in it, and the
// group itself gets its parent when the caller adds it to the layout of a page.
QGroupBox *group_of(const QString &title, QLayout *layout)
{
    auto *group = new QGroupBox(title);
    group->setLayout(layout);
    return group;
}

}  // namespace

// A mode above 8 falls back to general_defaults. The settings table is filled first, then the
// pages are built, then load_widgets copies the table into them; mode is const, so the set of
// built pages stays the same for the dialog's life.
win_settings::win_settings(QWidget *parent, Qt::WindowFlags flags, quint8 mode_)
    : QDialog(parent, flags), mode(mode_ <= board_workspace ? mode_ : quint8(general_defaults))
{
    if (mode == general_defaults) {
        read_general_default_settings();
        // What the store holds is shown only where the program can use it.
        replace_unusable_values();
        setWindowTitle(tr("New Document Default Settings"));
    } else {
        // The table now holds the open document's values. The copy below is taken in table order,
        // because accept compares it with the table index by index to see whether anything
        // changed.
        capture_settings();
        for (const setting_entry &entry : qAsConst(settings_table))
            values_at_start.append(entry.current_value);
    }
    setModal(true);
    auto *grid = new QGridLayout(this);

    // Indexed by page_mode, so the order must follow the enum; entry 0 is null because mode 0 is
    // the tabbed dialog itself and has no page. QT_TR_NOOP only marks the texts for translation,
    // and tr looks them up when they are used.
    static const char *const tab_labels[] = {
        nullptr,
        QT_TR_NOOP("SCH Drawing Style"),
        QT_TR_NOOP("SCH Artistic Grid"),
        QT_TR_NOOP("SCH Colours"),
        QT_TR_NOOP("SCH Workspace"),
        QT_TR_NOOP("PCB Drawing Style"),
        QT_TR_NOOP("PCB Grid"),
        QT_TR_NOOP("PCB Colours"),
        QT_TR_NOOP("PCB Workspace"),
    };
    // The same indexing as tab_labels, without the SCH and PCB prefixes: a dialog with a single
    // page belongs to one kind of document, so the prefix is needed only to tell tabs apart.
    static const char *const titles[] = {
        nullptr,
        QT_TR_NOOP("Drawing Style"),
        QT_TR_NOOP("Artistic Grid"),
        QT_TR_NOOP("Colours"),
        QT_TR_NOOP("Workspace"),
        QT_TR_NOOP("Drawing Style"),
        QT_TR_NOOP("Grid"),
        QT_TR_NOOP("Colours"),
        QT_TR_NOOP("Workspace"),
    };
    if (mode == general_defaults) {
        tab_widget = new QTabWidget;
        tab_widget->setUsesScrollButtons(false);
        for (quint8 page = schematic_style; page <= board_workspace; ++page)
            tab_widget->addTab(create_page(page), tr(tab_labels[page]));
        grid->addWidget(tab_widget, 1, 0);
    } else {
        grid->addWidget(create_page(mode), 1, 0);
        setWindowTitle(tr(titles[mode]));
    }
    create_button_row(grid);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);

    // Must follow the building of the pages, as it uses the widgets of the built pages without
    // testing them for null.
    load_widgets();

    // These are the modes that build colour tables; the others have no row to highlight and leave
    // hover_timer null. The mouse position is looked at five times a second.
    if (mode == general_defaults || mode == schematic_colours || mode == board_colours) {
        hover_timer = new QTimer(this);
        connect(hover_timer, &QTimer::timeout, this, &win_settings::timeout);
        hover_timer->start(200);
    }
}

// The timer is a child of the dialog and is deleted with it; stopping it first means no further
// timeout reaches a dialog that is being taken apart.
win_settings::~win_settings()
{
    if (hover_timer)
        hover_timer->stop();
}

// Builds one page and records it in pages, where show_page finds it to bring its tab to the front.
// The default branch stands for board_workspace, the one value left after the constructor has
// limited the mode.
QWidget *win_settings::create_page(quint8 page)
{
    QWidget *built = nullptr;
    switch (page) {
    case schematic_style:
        built = create_schematic_style_page();
        break;
    case artistic_grid:
        built = create_artistic_grid_page();
        break;
    case schematic_colours:
        built = create_schematic_colours_page();
        break;
    case schematic_workspace:
        built = create_schematic_workspace_page();
        break;
    case board_style:
        built = create_board_style_page();
        break;
    case board_grid:
        built = create_board_grid_page();
        break;
    case board_colours:
        built = create_board_colours_page();
        break;
    default:
        built = create_board_workspace_page();
        break;
    }
    pages[page] = built;
    return built;
}

// The widgets start with placeholder values such as width 0 and height 10; load_widgets replaces
// them before the dialog is shown.
QWidget *win_settings::create_schematic_style_page()
{
    auto *page = new QWidget;
    QGridLayout *grid = page_grid(page, mode != general_defaults);

    sch_pen_width_field = new layout_length(QString(), 0, 0, largest_default_pen_width, true);
    auto *pen = new QGridLayout;
    pen->addWidget(field_label(tr("Width:")), 0, 0);
    pen->addLayout(sch_pen_width_field, 0, 1);
    grid->addWidget(group_of(tr("Pen"), pen), 0, 0, 1, 2);

    sch_font_input = new layout_font(10, false, false);
    grid->addWidget(group_of(tr("Text"), sch_font_input), 1, 0);

    sch_fill_polygon_box = new QCheckBox(tr("Fill polygon?"));
    auto *polygon = new QVBoxLayout;
    polygon->addWidget(sch_fill_polygon_box);
    grid->addWidget(group_of(tr("Polygon"), polygon), 1, 1);
    return page;
}

QWidget *win_settings::create_artistic_grid_page()
{
    auto *page = new QWidget;
    QGridLayout *grid = page_grid(page, mode != general_defaults);
    // The order of these entries is tied to artistic_sizes in win_settings_accept.cpp, which is
    // read by the same index: entry 2, "1/4", stands for 2500. Adding or moving an entry means
    // changing that array and the index limits around it too.
    artistic_grid_combo = new QComboBox;
    artistic_grid_combo->addItem(QStringLiteral("1/1   pin grid (100 thou)"));
    artistic_grid_combo->addItem(QStringLiteral("1/2   pin grid (50 thou) "));
    artistic_grid_combo->addItem(QStringLiteral("1/4   pin grid (25 thou)"));
    artistic_grid_combo->addItem(QStringLiteral("1/8   pin grid (12.5 thou)"));
    artistic_grid_combo->addItem(QStringLiteral("1/16  pin grid (6.25 thou)"));
    auto *inner = new QGridLayout;
    inner->addWidget(artistic_grid_combo, 0, 0);
    inner->addWidget(new QLabel(tr("Pin grid is fixed at 100 thou (0.1\").")), 1, 0);
    grid->addWidget(group_of(tr("Artistic Grid"), inner), 0, 0);
    return page;
}

QWidget *win_settings::create_schematic_colours_page()
{
    auto *page = new QWidget;
    QGridLayout *grid = page_grid(page, mode != general_defaults);
    sch_workspace_table = create_workspace_colour_table(true);
    sch_layer_table = create_layer_colour_table(true);
    grid->addWidget(colour_group(tr("SCH workspace"), sch_workspace_table), 0, 0);
    grid->addWidget(colour_group(tr("SCH layers"), sch_layer_table), 0, 1);
    return page;
}

QWidget *win_settings::create_schematic_workspace_page()
{
    auto *page = new QWidget;
    QGridLayout *grid = page_grid(page, mode != general_defaults);
    wire_pen_width_field = new layout_length(QString(), 0, 0, largest_default_pen_width, true);
    frame_pen_width_field = new layout_length(QString(), 0, 0, largest_default_pen_width, true);
    auto *general = new QGridLayout;
    general->addWidget(field_label(tr("Wire Pen Width:")), 0, 0);
    general->addLayout(wire_pen_width_field, 0, 1);
    general->addWidget(field_label(tr("Frame Pen Width:")), 1, 0);
    general->addLayout(frame_pen_width_field, 1, 1);
    grid->addWidget(group_of(tr("General"), general), 0, 0);
    return page;
}

QWidget *win_settings::create_board_style_page()
{
    auto *page = new QWidget;
    QGridLayout *grid = page_grid(page, mode != general_defaults);

    auto *pens = new QGridLayout;
    // Each row holds the address of the member that is to receive its field, so one loop can
    // create the six fields, set the pointers and lay them out. A new pen width also needs its
    // lines in load_widgets, write_widgets and the checks of accept.
    const struct {
        const char *label;
        layout_length **field;
        qint32 value;
    } pen_rows[] = {
        {QT_TR_NOOP("Copper Pen Width:"), &copper_pen_width_field, pcb_pen_width_copper},
        {QT_TR_NOOP("Silk Pen Width:"), &silk_pen_width_field, pcb_pen_width_silk},
        {QT_TR_NOOP("Paste Pen Width:"), &paste_pen_width_field, pcb_pen_width_paste},
        {QT_TR_NOOP("Mask Pen Width:"), &mask_pen_width_field, pcb_pen_width_mask},
        {QT_TR_NOOP("Board Pen Width:"), &board_pen_width_field, pcb_pen_width_board},
        {QT_TR_NOOP("Help Pen Width:"), &help_pen_width_field, pcb_pen_width_help},
    };
    int row = 0;
    for (const auto &pen_row : pen_rows) {
        *pen_row.field = new layout_length(QString(), pen_row.value, 0, largest_default_pen_width);
        pens->addWidget(field_label(tr(pen_row.label)), row, 0);
        pens->addLayout(*pen_row.field, row, 1);
        ++row;
    }
    grid->addWidget(group_of(tr("Pen Width"), pens), 0, 0);

    // The first argument tells a pad from a via; the via passes 0 for shape and height, and its
    // width serves as the diameter. The working values given here are starting values that
    // load_widgets overwrites from the settings table.
    pad_input = new layout_pad_via(true, quint8(pcb_pad_shape), pcb_pad_width, pcb_pad_height, pcb_pad_layer_from,
                                   pcb_pad_layer_to, pcb_pad_drill);
    via_input = new layout_pad_via(false, 0, pcb_via_width, 0, pcb_via_layer_from, pcb_via_layer_to, pcb_via_drill);
    auto *pad_and_via = new QVBoxLayout;
    pad_and_via->addWidget(group_of(tr("Pad"), pad_input));
    pad_and_via->addWidget(group_of(tr("Via"), via_input));
    grid->addLayout(pad_and_via, 0, 1);

    pcb_font_input = new layout_font(10, false, false);
    grid->addWidget(group_of(tr("Text"), pcb_font_input), 1, 0);

    pcb_fill_polygon_box = new QCheckBox(tr("Fill polygon?"));
    auto *polygon = new QVBoxLayout;
    polygon->addWidget(pcb_fill_polygon_box);
    grid->addWidget(group_of(tr("Polygon"), polygon), 1, 1);
    return page;
}

// The unit is chosen before the size list is filled, as the list depends on it, and the signal is
// connected last so that the setup itself does not trigger a refill.
QWidget *win_settings::create_board_grid_page()
{
    auto *page = new QWidget;
    QGridLayout *grid = page_grid(page, mode != general_defaults);

    grid_visible_box = new QCheckBox(tr("Visible"));
    grid_size_combo = new QComboBox;
    grid_size_combo->setEditable(true);
    // Enter accepts the dialog; it does not add the typed size to the list.
    grid_size_combo->setInsertPolicy(QComboBox::NoInsert);
    // A typed size stays as typed: completing it from the list would turn
    // "2" mm into "2.5" and "1" thou into "100".
    grid_size_combo->setCompleter(nullptr);
    // The combo does not take ownership of the validator. Like the completer, it acts on the line
    // edit, which exists only after setEditable(true), so these calls must stay below that one.
    grid_size_combo->setValidator(signed_length_validator);
    grid_unit_combo = new QComboBox;
    grid_unit_combo->addItem(tr("thou"));
    grid_unit_combo->addItem(tr("mm"));
    grid_unit_combo->setCurrentIndex(pcb_grid_thou ? 0 : 1);
    // Called directly because the slot is not connected yet; the combo is still empty, so the list
    // is filled and its first entry selected.
    grid_UM_changed(grid_unit_combo->currentIndex());
    // The entry equal to the working size in single precision, as listed.
    for (int i = 0; i < grid_size_combo->count(); ++i) {
        // Comparing as float lets a size that once passed through single precision still match:
        // 0.1 stored as 0.100000001 equals the entry "0.1" here, though not as a double. With no
        // match the first entry stays selected until load_board_grid sets the text.
        if (grid_size_combo->itemText(i).toFloat() == float(pcb_grid_size)) {
            grid_size_combo->setCurrentIndex(i);
            break;
        }
    }
    connect(grid_unit_combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &win_settings::grid_UM_changed);

    auto *grid_group = new QGridLayout;
    grid_group->addWidget(grid_visible_box, 0, 0);
    grid_group->addWidget(grid_size_combo, 1, 0);
    grid_group->addWidget(grid_unit_combo, 1, 1);
    grid->addWidget(group_of(tr("Grid"), grid_group), 0, 0);

    // The three buttons exclude one another because they end up under the same parent, the group
    // box; placed in different groups they could be checked together.
    snap_none_radio = new QRadioButton(tr("None"));
    snap_grid_radio = new QRadioButton(tr("Grid"));
    snap_objects_radio = new QRadioButton(tr("Objects or Grid"));
    auto *snap = new QVBoxLayout;
    snap->addWidget(snap_none_radio);
    snap->addWidget(snap_grid_radio);
    snap->addWidget(snap_objects_radio);
    grid->addWidget(group_of(tr("Snap"), snap), 1, 0);
    return page;
}

QWidget *win_settings::create_board_colours_page()
{
    auto *page = new QWidget;
    QGridLayout *grid = page_grid(page, mode != general_defaults);
    pcb_workspace_table = create_workspace_colour_table(false);
    pcb_layer_table = create_layer_colour_table(false);
    grid->addWidget(colour_group(tr("PCB workspace"), pcb_workspace_table), 0, 0);
    grid->addWidget(colour_group(tr("PCB layers"), pcb_layer_table), 0, 1);
    return page;
}

QWidget *win_settings::create_board_workspace_page()
{
    auto *page = new QWidget;
    QGridLayout *grid = page_grid(page, mode != general_defaults);
    gerber_mode_radio = new QRadioButton(tr("Gerber Mode:\n- Like Gerber View"));
    draft_mode_radio = new QRadioButton(tr("Draft Mode:\n- Transparency in copper layers\n- Pads and Vias are "
                                           "sketched\n- Requires more graphics resources"));
    auto *draw_mode = new QVBoxLayout;
    draw_mode->addWidget(gerber_mode_radio);
    draw_mode->addWidget(draft_mode_radio);
    grid->addWidget(group_of(tr("Draw Mode"), draw_mode), 0, 0);

    // Index and height differ by 2: height 2 is index 0 and height 100 is index 98. load_widgets
    // and write_widgets convert with that same offset, so the first height here cannot change
    // alone.
    ident_height_combo = new QComboBox;
    for (int h = 2; h <= 100; ++h)
        ident_height_combo->addItem(QString::number(h));
    auto *ident = new QHBoxLayout;
    ident->addWidget(field_label(tr("Text Height")));
    ident->addWidget(ident_height_combo);
    grid->addWidget(group_of(tr("Ident"), ident), 1, 0);
    return page;
}

// Ok is the default button, and the others have autoDefault off, so Enter goes to Ok even when one
// of them was focused last. The expanding spacer keeps the factory button at the left and pushes
// Ok and Cancel to the right.
void win_settings::create_button_row(QGridLayout *grid)
{
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->setContentsMargins(0, 0, 0, 0);
    if (mode == general_defaults) {
        factory_button = new QPushButton(tr("Load Factory Settings"), this);
        factory_button->setObjectName(QStringLiteral("factory_button"));
        factory_button->setAutoDefault(false);
        connect(factory_button, &QPushButton::clicked, this, &win_settings::load_factory_settings);
        buttons->addWidget(factory_button);
    }
    buttons->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *ok = new QPushButton(tr("Ok"), this);
    ok->setObjectName(QStringLiteral("ok_button"));
    ok->setAutoDefault(true);
    ok->setDefault(true);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel_button"));
    cancel->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    // accept is the override that validates and writes the settings, so the dialog stays open when
    // it refuses a value.
    connect(ok, &QPushButton::clicked, this, &win_settings::accept);
    connect(cancel, &QPushButton::clicked, this, &win_settings::reject);
    grid->addLayout(buttons, 2, 0);
}

// Refills the list for the unit now selected in grid_unit_combo; the argument is ignored, which
// lets the page builder call this without a signal. Any typed text is lost. Going from thou to mm
// with 25 selected, place 2, gives 2 mm: the place is kept, the length is not converted.
void win_settings::grid_UM_changed(int)
{
    // Read before clear, which resets the current index; an empty combo gives -1 and so ends at
    // the first entry below.
    const int position = grid_size_combo->count() > 0 ? grid_size_combo->currentIndex() : -1;
    grid_size_combo->clear();
    const bool thou = grid_unit_combo->currentIndex() == 0;
    const double *sizes = thou ? thou_sizes : mm_sizes;
    // Six significant digits without trailing zeros give "12.5" or "0.05", the format
    // grid_size_text uses for the stored size as well.
    for (int i = 0; i < 8; ++i)
        grid_size_combo->addItem(QString::number(sizes[i], 'g', 6));
    // The same place in the new list; a typed size that is no entry has none.
    grid_size_combo->setCurrentIndex(position >= 0 && position < grid_size_combo->count() ? position : 0);
}
