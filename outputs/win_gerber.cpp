/*
 * Builds the Gerber files of the current document and writes them as one run, either one per
 * marked layer or a single board file. On OK, accept lists layers and targets, asks about existing
 * files, fills ground planes that are only sketched, makes each layer's text and then writes them
 * together. fill_sketched_planes has to come before write_layer_file, because plane_hatches
 * carries the filled hatches from one to the other. Planes that end up without copper are gathered
 * in planes_without_copper and named to the user after the files are written.
 */
#include "outputs/win_gerber.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpacerItem>
#include <QToolButton>

#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/board/ground_plane_fill.h"
#include "design/program/program_state.h"
#include "design/program/window_hooks.h"
#include "design/records/object_data.h"
#include "design/records/static_tables.h"
#include "dialogs/dialog_common.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/my_layers.h"
#include "outputs/gerber_writer.h"
#include "outputs/output_files.h"
#include "outputs/output_sets.h"

namespace {

// Ends at the first plane found; a null scene counts as having none.
bool has_ground_plane(const myGraphicsScene *scene)
{
    if (!scene)
        return false;
    for (const object_data *o : scene->object_list) {
        if (o->kind == kind_groundplane)
            return true;
    }
    return false;
}

// The planes of the current document that the files of the layers take.
QList<object_data *> planes_taken(const QList<int> &file_layers, const gerber_options &options)
{
    // The caller must have made sure that current_scene is set, as sketched_plane_hatches does.
    QList<object_data *> planes;
    for (object_data *o : qAsConst(current_scene->object_list)) {
        if (o->kind != kind_groundplane)
            continue;
        for (int layer : file_layers) {
            if (gerber_takes(o, layer, options)) {
                planes.append(o);
                // One layer is enough: a plane that several files take is listed once and filled
                // once.
                break;
            }
        }
    }
    return planes;
}

// The fill takes view_data pointers, and a QList of a derived pointer type does not convert to one
// of the base type, so the list is copied over.
QList<view_data *> all_sheets()
{
    QList<view_data *> sheets;
    for (myGraphicsView *sheet : qAsConst(sheet_views))
        sheets.append(sheet);
    return sheets;
}

}  // namespace

win_gerber::win_gerber(QWidget *parent, Qt::WindowFlags flags, int mode_value) : QDialog(parent, flags)
{
    // Shown before the dialog has any content, hence without a parent, and only if the board holds
    // a plane that the sketch setting affects.
    if (current_view && current_view->ground_plane_sketch && has_ground_plane(current_scene))
        QMessageBox::warning(nullptr, tr("Warning"), tr("Ground Planes are only sketched."), QMessageBox::Ok);
    // Any value but 1 means Gerber mode.
    mode = mode_value == 1;
    setWindowTitle(mode ? tr("Board and Drills") : tr("Gerber"));
    setModal(true);

    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    // Counts the grid rows in use: without the layer table the options group moves up to row 0 and
    // the buttons to row 1.
    int row = 0;
    if (!mode) {
        layers = new My_Layers;
        layers->mode = 'G';
        layers->fill();
        layers->fit_height();
        grid->addWidget(layers, row++, 0);
    }

    auto *options = new QGroupBox(tr("Options"), this);
    auto *box = new QGridLayout(options);
    box->addWidget(new QLabel(mode ? tr("Enter Filename:") : tr("Enter Root Filename:"), options), 0, 0);
    const QFileInfo file(current_file_path);
    auto *name_row = new QHBoxLayout;
    name_row->addSpacing(30);
    // For a document called "amp" board mode proposes "amp_board_and_drills", to which accept adds
    // ".gbr".
    name_edit =
        new QLineEdit(file.completeBaseName() + (mode ? QStringLiteral("_board_and_drills") : QString()), options);
    name_edit->setObjectName(QStringLiteral("name_edit"));
    name_row->addWidget(name_edit);
    box->addLayout(name_row, 1, 0);
    box->addItem(new QSpacerItem(20, 20), 2, 0);
    // An untitled document has no folder: the working one.
    QToolButton *folder_button = add_output_folder_rows(
        box, 3, options, current_file_path.isEmpty() ? QStringLiteral(".") : file.path(), folder_edit);
    box->addItem(new QSpacerItem(20, 20), 5, 0);
    only_selected = new QCheckBox(tr("Only selected?"), options);
    only_selected->setObjectName(QStringLiteral("only_selected"));
    box->addWidget(only_selected, 6, 0);
    box->setRowStretch(6, 1);
    grid->addWidget(options, row++, 0);
    add_ok_cancel_row(this, grid, row);
    connect(folder_button, &QToolButton::clicked, this, &win_gerber::change_directory);
}

// The text of the file is returned, not written to disk. The options point at the member
// plane_hatches, so the hatches that fill_sketched_planes left there are the ones offered to the
// writer.
QByteArray win_gerber::write_layer_file(int layer, QString &error,
                                        QList<const object_data *> *planes_without_copper) const
{
    gerber_options options;
    options.board_and_drills = mode;
    options.only_selected = only_selected->isChecked();
    options.version = program_version;
    options.plane_hatches = &plane_hatches;
    options.planes_without_copper = planes_without_copper;
    // Without a scene the writer gets an empty object list.
    const QList<object_data *> objects = current_scene ? current_scene->object_list : QList<object_data *>();
    return gerber_layer_file(objects, layer, options, error);
}

bool win_gerber::fill_sketched_planes(const QList<int> &file_layers)
{
    // These two settings must match those in write_layer_file, or the planes filled here would not
    // be the planes the files take.
    gerber_options options;
    options.board_and_drills = mode;
    options.only_selected = only_selected->isChecked();
    return sketched_plane_hatches(file_layers, options, plane_hatches, planes_without_copper);
}

bool win_gerber::sketched_plane_hatches(const QList<int> &file_layers, const gerber_options &options,
                                        QHash<const object_data *, QVector<QPoint>> &hatches,
                                        QStringList &without_copper)
{
    // Cleared before any early return, so nothing of an earlier run is left over when there is
    // nothing to fill.
    hatches.clear();
    without_copper.clear();
    // True here means that the run can go on; the hatches stay empty because a board that is not
    // sketched uses its stored ones.
    if (!current_view || !current_view->ground_plane_sketch || !current_scene)
        return true;
    const QList<object_data *> planes = planes_taken(file_layers, options);
    if (planes.isEmpty())
        return true;
    QVector<QVector<QPoint>> filled;
    if (!ground_plane_hatches_as_it_stands(all_sheets(), planes, filled, &without_copper))
        return false;
    // The fill answers in the order of the planes: filled.at(i) belongs to planes.at(i).
    for (int i = 0; i < planes.size(); ++i)
        hatches.insert(planes.at(i), filled.at(i));
    return true;
}

void win_gerber::name_planes_stored_empty(const QList<const object_data *> &written_empty)
{
    // On a sketched board the fill before the run has already given the reasons, so adding them
    // here would name planes twice.
    if (written_empty.isEmpty() || !current_view || current_view->ground_plane_sketch || !current_scene)
        return;
    // The planes are the current document's, which the fill may bring up
    // to date (their cached geometry) and leaves as they are otherwise.
    QList<object_data *> planes;
    for (const object_data *plane : written_empty)
        planes.append(const_cast<object_data *>(plane));
    // The fill gives hatches of its own; the planes keep theirs. A plane
    // the fill would now give copper holds a stale hatch; while the pads'
    // nets differ from the netlist the fill cannot tell, and Update
    // Netlist is the step for either.
    QVector<QVector<QPoint>> hatches;
    QStringList reasons;
    // The reasons come in order, one for each plane the fill gives none.
    const bool filled = ground_plane_hatches_as_it_stands(all_sheets(), planes, hatches, &reasons);
    // reason moves on only when a reason is used. For planes A, B and C where the fill gives only
    // B copper, A takes reason 0, B gets the Update Netlist text and C takes reason 1. When the
    // fill failed, filled is false, hatches is not read and every plane gets that text.
    for (int i = 0, reason = 0; i < planes.size(); ++i) {
        if (filled && hatches.at(i).isEmpty() && reason < reasons.size())
            planes_without_copper.append(reasons.at(reason++));
        else
            planes_without_copper.append(
                tr("%1 has an empty stored hatch: Update Netlist fills it.").arg(ground_plane_label(planes.at(i))));
    }
}

QString win_gerber::format_number(int value, bool with_point)
{
    return gerber_number(value, with_point);
}

void win_gerber::change_directory()
{
    const QString folder = choose_directory_dialog(this, tr("Choose Directory Path"), folder_edit->text());
    if (!folder.isEmpty())
        folder_edit->setText(folder);
}

void win_gerber::accept()
{
    const QString folder = folder_edit->text();
    const QString name = name_edit->text();
    QList<int> file_layers;
    QStringList targets;
    // A layer and its path are appended together, so file_layers and targets share their index in
    // the loop that makes the files.
    if (mode) {
        file_layers << layer_board;
        targets << output_file_in(folder, name + QStringLiteral(".gbr"));
    } else if (current_view_data) {
        // The marks are read from the current view's data, both end layers included; the layer
        // table itself is not asked.
        for (int layer = layer_board; layer <= layer_help; ++layer) {
            if (current_view_data->layer_flags[layer].gerber_output) {
                file_layers << layer;
                targets << gerber_layer_path(folder, name, layer);
            }
        }
    }
    // The run replaces its targets and nothing else.
    int existing = 0;
    for (const QString &target : qAsConst(targets))
        existing += QFileInfo(target).isFile() ? 1 : 0;
    if (!mode && QFileInfo(output_file_in(folder, name + QStringLiteral("_Hole.drl"))).isFile())
        ++existing;
    // One question covers all files, and any answer but Yes returns before anything is filled or
    // written.
    if (existing > 0) {
        const auto answer = QMessageBox::warning(this, QStringLiteral("Ardvin"), tr("File already exists. Overwrite?"),
                                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (answer != QMessageBox::Yes)
            return;
    }

    QString failed;
    QString error;
    output_run_result run;
    bool planes_filled = true;
    {
        wait_cursor_scope wait;
        // Stale hatch never reaches the files: the planes are filled for
        // the board as it stands, or nothing is written.
        planes_filled = fill_sketched_planes(file_layers);
        QList<output_file> files;
        // Gathers, over all layers, the planes the writer found no copper for.
        QList<const object_data *> written_empty;
        // A refused fill skips the loop altogether, and the first error ends it. failed is set
        // after each text, so it names the layer that raised the error.
        for (int i = 0; planes_filled && i < file_layers.size() && error.isEmpty(); ++i) {
            files.append({targets.at(i), write_layer_file(file_layers.at(i), error, &written_empty)});
            failed = targets.at(i);
        }
        // All texts are complete before the first file is replaced.
        if (planes_filled && error.isEmpty())
            run = write_output_files(files);
        // Left out when nothing was written, since the message speaks of what the files hold.
        if (planes_filled && error.isEmpty() && run.result != output_run_result::not_written)
            name_planes_stored_empty(written_empty);
        // The keys are pointers to the document's objects and the hatches fit the board only as it
        // stands now, so neither is kept past the run.
        plane_hatches.clear();
    }
    // The wait cursor has gone with its scope, so the message boxes from here on show the normal
    // one.
    if (!planes_filled) {
        QWidget *box_parent = message_box_parent() ? message_box_parent() : this;
        QMessageBox::warning(box_parent, QStringLiteral("Ardvin"),
                             tr("Nothing was written: the ground planes are only sketched, and they cannot be "
                                "filled while the nets of the board's pads differ from the netlist of the "
                                "schematics.\nRun Update Netlist first."),
                             QMessageBox::Ok);
        return;
    }
    if (!error.isEmpty() || run.result == output_run_result::not_written) {
        // Nothing of the run is in place: the dialog stays open.
        QWidget *box_parent = message_box_parent() ? message_box_parent() : this;
        QMessageBox::warning(box_parent, QStringLiteral("Ardvin"),
                             error.isEmpty() ? output_run_message(run) : cannot_write_text(failed, error),
                             QMessageBox::Ok);
        return;
    }
    // Here the files are in place but the run still has something to report; the dialog closes
    // after the message.
    if (!run.ok()) {
        QWidget *box_parent = message_box_parent() ? message_box_parent() : this;
        QMessageBox::warning(box_parent, QStringLiteral("Ardvin"), output_run_message(run), QMessageBox::Ok);
    }
    // The names come from the fill on a sketched board and from name_planes_stored_empty on any
    // other.
    if (!planes_without_copper.isEmpty()) {
        // Said as the netlist update's report says it; the files are written.
        const QString names = planes_without_copper.join(QLatin1Char('\n'));
        planes_without_copper.clear();
        QWidget *box_parent = message_box_parent() ? message_box_parent() : this;
        QMessageBox::warning(box_parent, QStringLiteral("Ardvin"),
                             tr("The files hold no copper of these ground planes:\n%1").arg(names), QMessageBox::Ok);
    }
    QDialog::accept();
}
