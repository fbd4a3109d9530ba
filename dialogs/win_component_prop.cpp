/*
 * Builds a tabbed form from a component's fields and reads it back when the user accepts. The kind
 * of view, the file type and library mode decide which widgets exist; accept tests the same
 * conditions, so it reads a widget only where one was made. Pin and device lists travel as one
 * semicolon text: fill_table splits it into rows, the add, edit and remove slots change the rows,
 * and table_text joins them again. accept stores the outcome in result, which is_changed then
 * compares with the untouched component.
 */
#include "dialogs/win_component_prop.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/program/program_state.h"
#include "design/records/my_component.h"
#include "design/records/text_pairs.h"
#include "dialogs/dialog_common.h"
#include "dialogs/win_devices_edit.h"
#include "dialogs/win_ungated_pins_edit.h"
#include "dialogs/win_unicode_input.h"

namespace {

// A free function has no tr of its own, so this borrows QDialog's and the title is translated in
// that context.
void warn(const QString &text)
{
    QMessageBox box(QMessageBox::Warning, QDialog::tr("Warning"), text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// The icon argument is only a file name; the :/Resources/ prefix is added here. The parent owns
// the button.
QToolButton *icon_button(QWidget *parent, const char *icon, const char *name)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(QStringLiteral(":/Resources/") + QLatin1String(icon)));
    button->setAutoRaise(true);
    button->setCheckable(false);
    return button;
}

}  // namespace

// Sorts the pairs by first and then second string and joins them again: "2;GND;1;VCC" becomes
// "1;VCC;2;GND". Repeated pairs are not merged here, so a text that holds a pair twice differs
// from one that holds it once.
QString normalized_pairs(const QString &text)
{
    QList<QPair<QString, QString>> pairs = split_text_pairs(text);
    std::sort(pairs.begin(), pairs.end());
    QStringList parts;
    for (const auto &pair : qAsConst(pairs))
        parts << pair.first << pair.second;
    return parts.join(QLatin1Char(';'));
}

win_component_prop::win_component_prop(QWidget *parent, Qt::WindowFlags flags, myComponent *component_,
                                       quint8 library_mode_)
    : QDialog(parent, flags), component(component_), library_mode(library_mode_)
{
    setWindowTitle(tr("Properties"));
    setModal(true);
    // Both flags must be set before the tabs are built, because the builders choose their widgets
    // by them. Without a current view the dialog gets no pin or device tables.
    schematic = current_view && current_view->is_schematic;
    project = file_type == file_project;
    // With the component's own values as the start, a cancelled dialog still holds a complete
    // result in which is_changed finds no difference.
    result = property_values_of(*component);

    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    tab_widget = new QTabWidget(this);
    tab_widget->setUsesScrollButtons(false);
    tab_widget->addTab(build_general_tab(), tr("General"));
    if (schematic)
        tab_widget->addTab(build_ungated_pins_tab(), tr("Ungated pins"));
    grid->addWidget(tab_widget, 1, 0);
    add_ok_cancel_row(this, grid, 2);

    // A footprint that came from the sheets takes ident and value from its
    // symbol; a symbol part with a board's idstamp cannot be edited here
    // (accept closes it like Cancel), so nothing typed is lost unseen.
    if ((!schematic && component->idstamp > 0) || (schematic && component->idstamp < 0)) {
        // Only the pages are disabled; the OK and Cancel row lies outside the tab widget, so the
        // dialog can still be closed.
        for (int i = 0; i < tab_widget->count(); ++i)
            tab_widget->widget(i)->setEnabled(false);
    }
}

// Library mode gives an alias box in place of the ident field, and a project adds the value field.
// A schematic adds the visibility boxes and then either the footprint field (project) or the
// devices table (otherwise). Pointers to widgets that are not made stay null. The page has no
// parent until addTab takes it.
QWidget *win_component_prop::build_general_tab()
{
    auto *tab = new QWidget;
    auto *layout = new QGridLayout(tab);

    auto *group = new QGroupBox(tr("Component"), tab);
    auto *g = new QGridLayout(group);
    if (library_mode) {
        alias_combo = new QComboBox(group);
        alias_combo->setObjectName(QStringLiteral("alias_combo"));
        alias_combo->setEditable(true);
        // Enter accepts the dialog; it must not add the typed text as an entry.
        alias_combo->setInsertPolicy(QComboBox::NoInsert);
        alias_combo->addItems(
            {QStringLiteral("C   (Capacitor)"), QStringLiteral("D   (Diode)"), QStringLiteral("F   (Fuse)"),
             QStringLiteral("H   (Header)"), QStringLiteral("L   (Inductor)"), QStringLiteral("Q   (Fet)"),
             QStringLiteral("R   (Resistor)"), QStringLiteral("S   (Switch)"), QStringLiteral("T   (Transistor)"),
             QStringLiteral("U   (IC)"), QStringLiteral("V   (Battery)"), QStringLiteral("X   (Crystal)"),
             QStringLiteral("K   (Relay)")});
        // Filling an empty combo box makes its first entry current, so the component's alias is
        // written after the entries, and the signal is connected only after that.
        alias_combo->setEditText(component->alias);
        connect(alias_combo, qOverload<int>(&QComboBox::currentIndexChanged), this,
                &win_component_prop::alias_index_changed);
        g->addWidget(new QLabel(tr("Alias"), group), 0, 0);
        g->addWidget(alias_combo, 0, 1);
    } else {
        ident_field = new QLineEdit(component->ident, group);
        ident_field->setObjectName(QStringLiteral("ident_field"));
        ident_keyboard_button = icon_button(group, "keyboard.png", "ident_keyboard_button");
        connect(ident_keyboard_button, &QToolButton::clicked, this, &win_component_prop::unicode_input_ident_pressed);
        g->addWidget(new QLabel(tr("Ident"), group), 0, 0);
        g->addWidget(ident_field, 0, 1);
        g->addWidget(ident_keyboard_button, 0, 2);
    }
    if (project) {
        value_field = new QLineEdit(component->value, group);
        value_field->setObjectName(QStringLiteral("value_field"));
        value_keyboard_button = icon_button(group, "keyboard.png", "value_keyboard_button");
        connect(value_keyboard_button, &QToolButton::clicked, this, &win_component_prop::unicode_input_value_pressed);
        g->addWidget(new QLabel(tr("Value"), group), 1, 0);
        g->addWidget(value_field, 1, 1);
        g->addWidget(value_keyboard_button, 1, 2);
    }
    layout->addWidget(group, 0, 0);

    if (schematic) {
        auto *show = new QGroupBox(tr("Show"), tab);
        auto *s = new QGridLayout(show);
        pin_numbers_box = new QCheckBox(tr("Pin numbers are visible"), show);
        pin_numbers_box->setObjectName(QStringLiteral("pin_numbers_box"));
        pin_numbers_box->setChecked(component->pinnumbervisible);
        pin_names_box = new QCheckBox(tr("Pin names are visible (IC style)"), show);
        pin_names_box->setObjectName(QStringLiteral("pin_names_box"));
        pin_names_box->setChecked(component->pinnamevisible);
        s->addWidget(pin_numbers_box, 0, 0);
        s->addWidget(pin_names_box, 1, 0);
        layout->addWidget(show, 1, 0);
        if (project) {
            auto *footprint = new QGroupBox(tr("Footprint"), tab);
            auto *f = new QGridLayout(footprint);
            footprint_field = new QLineEdit(component->footprintlink, footprint);
            footprint_field->setObjectName(QStringLiteral("footprint_field"));
            footprint_button = icon_button(footprint, "folder.png", "footprint_button");
            connect(footprint_button, &QToolButton::clicked, this, &win_component_prop::browse);
            f->addWidget(footprint_field, 0, 0);
            f->addWidget(footprint_button, 0, 1);
            f->setColumnStretch(0, 1);
            layout->addWidget(footprint, 2, 0);
        } else {
            auto *devices = new QGroupBox(tr("Devices"), tab);
            auto *d = new QGridLayout(devices);
            devices_table = make_table(tr("Device"), tr("Footprint"));
            devices_table->setObjectName(QStringLiteral("devices_table"));
            fill_table(devices_table, component->devices);
            d->addWidget(devices_table, 0, 0, 4, 1);
            auto *add = new QPushButton(QIcon(QStringLiteral(":/Resources/add.png")), tr("Add"), devices);
            add->setObjectName(QStringLiteral("devices_add_button"));
            auto *remove = new QPushButton(QIcon(QStringLiteral(":/Resources/delete.png")), tr("Remove"), devices);
            remove->setObjectName(QStringLiteral("devices_remove_button"));
            auto *edit =
                new QPushButton(QIcon(QStringLiteral(":/Resources/textfield_rename.png")), tr("Edit"), devices);
            edit->setObjectName(QStringLiteral("devices_edit_button"));
            // Push buttons in a dialog are auto-default, so without this Enter could press one of
            // them instead of accepting the dialog.
            for (QPushButton *button : {add, remove, edit})
                button->setAutoDefault(false);
            connect(add, &QPushButton::clicked, this, &win_component_prop::devices_add);
            connect(remove, &QPushButton::clicked, this, &win_component_prop::devices_remove);
            connect(edit, &QPushButton::clicked, this, &win_component_prop::devices_edit);
            d->addWidget(add, 0, 1);
            d->addWidget(remove, 1, 1);
            d->addWidget(edit, 2, 1);
            d->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 1);
            layout->addWidget(devices, 2, 0);
        }
    }
    return tab;
}

// Built only for a schematic, so ungated_pins_table stays null on a board. The spacer in the
// fourth grid row pushes the three buttons to the top.
QWidget *win_component_prop::build_ungated_pins_tab()
{
    auto *tab = new QWidget;
    auto *layout = new QGridLayout(tab);
    ungated_pins_table = make_table(tr("Pin"), tr("Net"));
    ungated_pins_table->setObjectName(QStringLiteral("ungated_pins_table"));
    fill_table(ungated_pins_table, component->ungatedpins);
    layout->addWidget(ungated_pins_table, 0, 0, 4, 1);
    ungated_add_button = new QPushButton(QIcon(QStringLiteral(":/Resources/add.png")), tr("Add"), tab);
    ungated_add_button->setObjectName(QStringLiteral("ungated_add_button"));
    ungated_remove_button = new QPushButton(QIcon(QStringLiteral(":/Resources/delete.png")), tr("Remove"), tab);
    ungated_remove_button->setObjectName(QStringLiteral("ungated_remove_button"));
    ungated_edit_button = new QPushButton(QIcon(QStringLiteral(":/Resources/textfield_rename.png")), tr("Edit"), tab);
    ungated_edit_button->setObjectName(QStringLiteral("ungated_edit_button"));
    for (QPushButton *button : {ungated_add_button, ungated_remove_button, ungated_edit_button})
        button->setAutoDefault(false);
    connect(ungated_add_button, &QPushButton::clicked, this, &win_component_prop::ungated_pins_add);
    connect(ungated_remove_button, &QPushButton::clicked, this, &win_component_prop::ungated_pins_remove);
    connect(ungated_edit_button, &QPushButton::clicked, this, &win_component_prop::ungated_pins_edit);
    // In a project only a pin's net can be changed.
    ungated_add_button->setEnabled(!project);
    ungated_remove_button->setEnabled(!project);
    layout->addWidget(ungated_add_button, 0, 1);
    layout->addWidget(ungated_remove_button, 1, 1);
    layout->addWidget(ungated_edit_button, 2, 1);
    layout->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 1);
    return tab;
}

// Makes an empty two-column table whose cells can't be edited in place, so their text changes only
// through set_row. It has no parent until a layout takes it in.
QTableWidget *win_component_prop::make_table(const QString &first, const QString &second)
{
    auto *table = new QTableWidget(0, 2);
    table->setHorizontalHeaderLabels({first, second});
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setContextMenuPolicy(Qt::NoContextMenu);
    // Sorting is done by hand with sortItems. With automatic sorting, setting the first cell could
    // move the row, and the second cell would then land in another one.
    table->setSortingEnabled(false);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

// The table owns the new items and deletes those they replace. table_text and the edit slots read
// items without a null check, so an inserted row has to be filled here first.
void win_component_prop::set_row(QTableWidget *table, int row, const QString &first, const QString &second)
{
    table->setItem(row, 0, new QTableWidgetItem(first));
    table->setItem(row, 1, new QTableWidgetItem(second));
    table->resizeRowToContents(row);
}

// Replaces all rows with the pairs of the text. Each pair goes in at row 0, and the final sort by
// the first column sets the order. It compares text, not numbers, so pins 1, 2 and 10 are listed
// as 1, 10, 2.
void win_component_prop::fill_table(QTableWidget *table, const QString &text)
{
    table->setRowCount(0);
    const QList<QPair<QString, QString>> pairs = split_text_pairs(text);
    for (const auto &pair : pairs) {
        table->insertRow(0);
        set_row(table, 0, pair.first, pair.second);
    }
    table->sortItems(0, Qt::AscendingOrder);
}

// The reverse of fill_table: rows (1, VCC) and (2, GND) give "1;VCC;2;GND", and an empty table
// gives an empty string. Cells are not escaped, so a cell must not hold a semicolon, which would
// shift the pairs after it.
QString win_component_prop::table_text(const QTableWidget *table) const
{
    QStringList parts;
    for (int row = 0; row < table->rowCount(); ++row)
        parts << table->item(row, 0)->text() << table->item(row, 1)->text();
    return parts.join(QLatin1Char(';'));
}

// Keeps the part before the first space: "C   (Capacitor)" becomes "C". The trim comes first,
// since a leading space would otherwise give an empty alias. setEditText leaves the index alone,
// so the slot does not trigger itself.
void win_component_prop::alias_index_changed(int)
{
    const QString text = alias_combo->currentText().trimmed();
    alias_combo->setEditText(text.section(QLatin1Char(' '), 0, 0));
}

// Gathers the values in a local copy that starts from the component, so fields without a widget
// keep their present value. result is written only after the last check; after a warning the
// dialog stays open with what was typed.
void win_component_prop::accept()
{
    if (schematic && component->idstamp < 0) {
        QDialog::reject();
        return;
    }
    component_property_values values = property_values_of(*component);
    if (library_mode) {
        // Typed text, or a pick of the entry that was already current, can get here without an
        // index change, so it is cut once more. Text of spaces only ends up empty and is refused.
        alias_index_changed(0);
        if (alias_combo->currentText().isEmpty()) {
            warn(tr("Alias can't be empty"));
            return;
        }
        values.alias = alias_combo->currentText();
    } else {
        const QString ident = ident_field->text();
        if (ident.isEmpty()) {
            warn(tr("Name can't be empty"));
            return;
        }
        // The other parts of the component and its footprint on the board
        // share its idstamp and its ident.
        for (const myGraphicsView *view : qAsConst(document_views)) {
            for (const myComponent *other : view->components) {
                // The comparison is case-sensitive. For a component with idstamp 7 and the ident
                // R1, another R1 with idstamp 7 is accepted, while an R1 with idstamp 9 in one of
                // the document views is refused.
                if (other != component && other->ident == ident && other->idstamp != component->idstamp) {
                    warn(tr("Duplicated Ident. Change it."));
                    return;
                }
            }
        }
        values.ident = ident;
        if (project)
            values.value = value_field->text();
    }
    // footprint_field and devices_table never exist together; whichever of the two texts has no
    // widget keeps the component's value.
    if (schematic) {
        values.pinnumbervisible = pin_numbers_box->isChecked() ? 1 : 0;
        values.pinnamevisible = pin_names_box->isChecked() ? 1 : 0;
        values.ungatedpins = table_text(ungated_pins_table);
        if (project)
            values.footprintlink = footprint_field->text();
        else
            values.devices = table_text(devices_table);
    }
    result = values;
    QDialog::accept();
}

// Looks at result, not at the widgets, so typed text counts only once accept has stored it.
bool win_component_prop::is_changed() const
{
    if (library_mode ? result.alias != component->alias
                     : result.ident != component->ident || result.value != component->value)
        return true;
    if (!schematic)
        return false;
    // The pair lists are normalized because table_text writes them in the table's order, which can
    // differ from the component's without an edit.
    if (result.pinnumbervisible != component->pinnumbervisible || result.pinnamevisible != component->pinnamevisible
        || normalized_pairs(result.ungatedpins) != normalized_pairs(component->ungatedpins))
        return true;
    if (project)
        return result.footprintlink != component->footprintlink;
    return normalized_pairs(result.devices) != normalized_pairs(component->devices);
}

// Reached from a button that only a project's schematic has. Ungated pins can't be added or
// removed there, so the component itself serves for the pad check. A cancelled or refused choice
// leaves the old path in the field.
void win_component_prop::browse()
{
    QString chosen;
    if (choose_footprint_for(this, component, footprint_field->text(), file_type, chosen))
        footprint_field->setText(chosen);
}

void win_component_prop::unicode_input_ident_pressed()
{
    win_unicode_input::run_for(this, ident_field);
}

void win_component_prop::unicode_input_value_pressed()
{
    win_unicode_input::run_for(this, value_field);
}

// Goes by the rows as shown, not by the component's stored text. In a project there is no devices
// table and the answer is false. A device with an empty footprint does not count and so does not
// block changes to the ungated pins.
bool win_component_prop::devices_have_footprint() const
{
    if (!devices_table)
        return false;
    for (int row = 0; row < devices_table->rowCount(); ++row)
        if (!devices_table->item(row, 1)->text().isEmpty())
            return true;
    return false;
}

// Yes is the default, so Enter confirms. Any other way out, such as Escape, gives false, and the
// callers then leave the row in place.
bool win_component_prop::ask_remove(const QString &text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Ardvin"), text, QMessageBox::NoButton, this);
    box.setTextFormat(Qt::PlainText);
    QPushButton *yes = box.addButton(tr("&Yes"), QMessageBox::YesRole);
    box.addButton(tr("&No"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.exec();
    return box.clickedButton() == yes;
}

// Refused while a device names a footprint, because the pads have to fit the symbol's pin numbers
// and a further pin would change that set.
void win_component_prop::ungated_pins_add()
{
    if (devices_have_footprint()) {
        warn(tr("Please remove footprint devices.\nIf you add new ungated pins then the pad numbers will be "
                "incompatible."));
        return;
    }
    win_ungated_pins_edit editor(this, standard_dialog_flags(), -1, QString(), QString());
    if (editor.exec() != QDialog::Accepted)
        return;
    ungated_pins_table->insertRow(0);
    set_row(ungated_pins_table, 0, editor.pin_field->text(), editor.net_field->text());
    ungated_pins_table->sortItems(0, Qt::AscendingOrder);
}

void win_component_prop::ungated_pins_edit()
{
    const int row = ungated_pins_table->currentRow();
    if (row < 0)
        return;
    win_ungated_pins_edit editor(this, standard_dialog_flags(), row, ungated_pins_table->item(row, 0)->text(),
                                 ungated_pins_table->item(row, 1)->text());
    if (editor.exec() != QDialog::Accepted)
        return;
    set_row(ungated_pins_table, row, editor.pin_field->text(), editor.net_field->text());
    // The sort can move the edited row, so the row number must not be used after it.
    ungated_pins_table->sortItems(0, Qt::AscendingOrder);
}

void win_component_prop::ungated_pins_remove()
{
    const int row = ungated_pins_table->currentRow();
    if (row < 0)
        return;
    if (devices_have_footprint()) {
        warn(tr("Please remove footprint devices.\nIf you add new ungated pins then the pad numbers will be "
                "incompatible."));
        return;
    }
    // The two-argument arg fills both places in one pass, so a pin text that itself holds %2 is
    // not taken for a placeholder.
    if (ask_remove(tr("Do you want to remove pin=%1 net=%2 ?")
                       .arg(ungated_pins_table->item(row, 0)->text(), ungated_pins_table->item(row, 1)->text())))
        ungated_pins_table->removeRow(row);
}

// A negative row adds a device, any other edits that row. The table changes only after the editor
// is accepted.
void win_component_prop::edit_device(int row)
{
    // The pads are checked against the symbol as the dialog shows it: the
    // scene's pins and the table's ungated pins. The symbol itself changes
    // only through the command the caller pushes.
    myComponent shown;
    if (current_scene)
        shown.objects = current_scene->object_list;
    shown.partcount = component->partcount;
    shown.ungatedpins = table_text(ungated_pins_table);
    const bool add = row < 0;
    win_devices_edit editor(this, standard_dialog_flags(), row, add ? QString() : devices_table->item(row, 0)->text(),
                            add ? QString() : devices_table->item(row, 1)->text());
    // The editor holds only a pointer. shown is declared before the editor and so is destroyed
    // after it, which keeps the pointer valid for the editor's whole life.
    editor.checked_symbol = &shown;
    if (editor.exec() != QDialog::Accepted)
        return;
    if (add) {
        devices_table->insertRow(0);
        row = 0;
    }
    set_row(devices_table, row, editor.device_field->text(), editor.footprint_field->text());
    devices_table->sortItems(0, Qt::AscendingOrder);
}

void win_component_prop::devices_add()
{
    edit_device(-1);
}

void win_component_prop::devices_edit()
{
    // The row test matters because edit_device takes a negative row for an add: with no current
    // row, currentRow gives -1 and Edit would open an empty form for a new device.
    const int row = devices_table->currentRow();
    if (row >= 0)
        edit_device(row);
}

// Unlike pins, devices can be removed whatever footprints are named; removing those with a
// footprint is one way to make the ungated pins changeable again.
void win_component_prop::devices_remove()
{
    const int row = devices_table->currentRow();
    if (row < 0)
        return;
    if (ask_remove(tr("Do you want to remove device=%1 footprint=%2 ?")
                       .arg(devices_table->item(row, 0)->text(), devices_table->item(row, 1)->text())))
        devices_table->removeRow(row);
}
