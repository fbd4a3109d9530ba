/*
 * Shows the board's clearances in one of two forms and writes them back to the global rules on
 * acceptance. The constructor fills the fields from the realtime or the insulation set, depending
 * on mode, and in mode 0 enable_disable greys them to follow the two switches. accept has the
 * fields tested before it stores anything; in mode 1 it then runs the insulation check, which
 * reads the stored globals, so storing has to come first. A refused field leaves the dialog open
 * and the globals as they were.
 */
#include "dialogs/win_drc.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>

#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/board/clearance.h"
#include "design/board/clearance_state.h"
#include "design/records/object_data.h"
#include "dialogs/dialog_common.h"
#include "dialogs/layout_length.h"

namespace {

// The wait cursor for a scope.
class wait_cursor_scope {
public:
    // Qt keeps override cursors on a stack, so a set needs exactly one restore; the destructor
    // supplies it on every way out of the scope.
    wait_cursor_scope() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~wait_cursor_scope() { QApplication::restoreOverrideCursor(); }
    // A copy would restore a second time and could take off a cursor set elsewhere.
    wait_cursor_scope(const wait_cursor_scope &) = delete;
    wait_cursor_scope &operator=(const wait_cursor_scope &) = delete;
};

QWidget *indent()
{
    auto *space = new QWidget;
    space->setFixedSize(20, 20);
    return space;
}

}  // namespace

win_drc::win_drc(QWidget *parent, Qt::WindowFlags flags, quint8 mode_) : QDialog(parent, flags), mode(mode_)
{
    setWindowTitle(mode == 0 ? tr("Realtime DRC") : tr("Insulation Check"));
    setModal(true);
    auto *grid = new QGridLayout(this);
    int row = 0;

    if (mode == 0) {
        auto *general = new QGroupBox(tr("General"), this);
        auto *general_grid = new QGridLayout(general);
        drc_box = new QCheckBox(tr("Enable Realtime Design Rule Checking (DRC)"), general);
        drc_box->setChecked(realtime_drc_enabled);
        general_grid->addWidget(drc_box, 0, 0);
        general_grid->setRowStretch(1, 1);
        connect(drc_box, &QCheckBox::stateChanged, this, &win_drc::enable_disable);
        grid->addWidget(general, row++, 0);
    }

    auto *insulation = new QGroupBox(tr("Insulation"), this);
    auto *insulation_grid = new QGridLayout(insulation);
    if (mode == 0) {
        low_insulation_box = new QCheckBox(tr("Check low insulation"), insulation);
        // Set before the signal is connected: enable_disable would by now find both boxes and go
        // on to the three field pointers, which get their values only further down.
        low_insulation_box->setChecked(low_insulation_check);
        insulation_grid->addWidget(low_insulation_box, 0, 0, 1, 3);
        connect(low_insulation_box, &QCheckBox::stateChanged, this, &win_drc::enable_disable);
    }
    const bool realtime = mode == 0;
    line_line_field = new layout_length(QString(), realtime ? drc_line_line : insulation_line_line, minimum_clearance,
                                        maximum_clearance);
    line_via_field = new layout_length(QString(), realtime ? drc_line_via : insulation_line_via, minimum_clearance,
                                       maximum_clearance);
    via_via_field =
        new layout_length(QString(), realtime ? drc_via_via : insulation_via_via, minimum_clearance, maximum_clearance);
    // QT_TR_NOOP only marks the labels for translation; tr() in the loop looks them up.
    const struct {
        const char *label;
        layout_length *field;
        const char *name;
    } rows[] = {{QT_TR_NOOP("Line to Line:"), line_line_field, "line_line"},
                {QT_TR_NOOP("Line to Via:"), line_via_field, "line_via"},
                {QT_TR_NOOP("Via to Via:"), via_via_field, "via_via"}};
    // Row 0 belongs to the low insulation box and stays empty in mode 1. The loop leaves field_row
    // at 4, the row that takes the spare height.
    int field_row = 1;
    for (const auto &r : rows) {
        r.field->edit->setObjectName(QLatin1String(r.name));
        insulation_grid->addWidget(indent(), field_row, 0);
        insulation_grid->addWidget(field_label(tr(r.label)), field_row, 1);
        insulation_grid->addLayout(r.field, field_row, 2);
        ++field_row;
    }
    insulation_grid->setRowStretch(field_row, 1);
    grid->addWidget(insulation, row++, 0);

    QHBoxLayout *buttons = add_ok_cancel_row(this, grid, row);
    // Relies on add_ok_cancel_row placing the accept button at index 1 of its row.
    accept_button = qobject_cast<QPushButton *>(buttons->itemAt(1)->widget());
    if (mode == 1) {
        accept_button->setText(tr("Check"));
        accept_button->setObjectName(QStringLiteral("check_button"));
    }
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    // The boxes were set before their signals were connected, so the first enabled state is worked
    // out here.
    if (mode == 0)
        enable_disable(0);
}

// The argument is ignored because the state is read from both boxes, whichever sent the signal. In
// mode 1 neither box exists and the fields stay as built. Turning DRC off greys the low insulation
// box but keeps its tick, so turning it on again brings the fields back.
void win_drc::enable_disable(int)
{
    if (!drc_box || !low_insulation_box)
        return;
    const bool drc = drc_box->isChecked();
    low_insulation_box->setEnabled(drc);
    const bool fields = drc && low_insulation_box->isChecked();
    for (layout_length *field : {line_line_field, line_via_field, via_via_field})
        field->set_enabled(fields);
}

bool win_drc::input_refused()
{
    // A clearance held at a bound would be checked with another value than
    // the one the user sees, so a clean result would mislead.
    return line_line_field->check_valid(tr("Line to Line")) || line_via_field->check_valid(tr("Line to Via"))
           || via_via_field->check_valid(tr("Via to Via"));
}

void win_drc::accept()
{
    if (input_refused())
        return;
    const qint32 line_line = line_line_field->value;
    const qint32 line_via = line_via_field->value;
    const qint32 via_via = via_via_field->value;
    if (mode == 0) {
        realtime_drc_enabled = drc_box->isChecked();
        low_insulation_check = low_insulation_box->isChecked();
        drc_line_line = insulation_line_line = line_line;
        drc_line_via = insulation_line_via = line_via;
        drc_via_via = insulation_via_via = via_via;
    } else {
        // The realtime clearances keep their values in this mode.
        insulation_line_line = line_line;
        insulation_line_via = line_via;
        insulation_via_via = via_via;
        run_insulation_check();
    }
    QDialog::accept();
}

// Without a current view or scene no check is made, yet accept still closes the dialog.
void win_drc::run_insulation_check()
{
    myGraphicsView *view = current_view;
    myGraphicsScene *scene = current_scene;
    if (!view || !scene)
        return;
    const wait_cursor_scope waiting;
    {
        // The engine applies the working clearances; the routing ones come
        // back when the check is done.
        const working_clearance_scope clearances(insulation_line_line, insulation_line_via, insulation_via_via);
        // Nets decide which pairs are compared, so connectivity is brought up to date before the
        // check.
        update_board_connectivity();
        insulation_check_all();
    }
    // A ground plane holds its spacing in penwidth. With a spacing of 800 and clearances of 1000
    // line to line and 700 line to via, 800 < 1000 is enough to mark it; via to via plays no part.
    for (object_data *object : qAsConst(scene->object_list)) {
        if (object->kind == kind_groundplane
            && (object->penwidth < insulation_line_line || object->penwidth < insulation_line_via))
            object->highlight = 1;
    }
    view->viewport()->update();
}
