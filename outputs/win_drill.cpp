/*
 * Writes the drill files of the current document, one for each layer pair that drill_layer_pairs
 * reports. The constructor proposes a root name and a folder from the current file, and
 * drill_file_name joins the two fields with a pair into a path. On OK, accept works out the paths,
 * asks before existing files are replaced, builds all texts in memory and only then writes them in
 * one run. A failure that leaves nothing written keeps the dialog open for another try.
 */
#include "outputs/win_drill.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSet>
#include <QSpacerItem>
#include <QToolButton>

#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "design/program/program_state.h"
#include "design/program/window_hooks.h"
#include "design/records/design_types.h"
#include "dialogs/dialog_common.h"
#include "dialogs/file_dialogs.h"
#include "outputs/drill_writer.h"
#include "outputs/output_files.h"
#include "outputs/output_sets.h"

namespace {

// How many files a run removes or replaces: the removed ones and the
// targets that exist, each once.
int files_replaced(const QStringList &removed, const QStringList &targets)
{
    // Absolute paths are the keys, so a file that is both removed and written counts once. With
    // the top-to-bottom file in both lists and one other existing target, the result is 2.
    QSet<QString> replaced;
    for (const QString &path : removed)
        replaced.insert(QFileInfo(path).absoluteFilePath());
    for (const QString &path : targets) {
        if (QFileInfo(path).isFile())
            replaced.insert(QFileInfo(path).absoluteFilePath());
    }
    return replaced.size();
}

}  // namespace

win_drill::win_drill(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setWindowTitle(tr("Drill"));
    setModal(true);
    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    auto *options = new QGroupBox(tr("Options"), this);
    auto *box = new QGridLayout(options);
    box->addWidget(new QLabel(tr("Enter Root Filename:"), options), 0, 0);
    // completeBaseName cuts only the last suffix: "amp.v2.x" proposes "amp.v2".
    const QFileInfo file(current_file_path);
    auto *name_row = new QHBoxLayout;
    name_row->addSpacing(30);
    root_edit = new QLineEdit(file.completeBaseName(), options);
    root_edit->setObjectName(QStringLiteral("root_edit"));
    name_row->addWidget(root_edit);
    box->addLayout(name_row, 1, 0);
    box->addItem(new QSpacerItem(20, 20), 2, 0);
    // An untitled document has no folder: the working one.
    QToolButton *folder_button = add_output_folder_rows(
        box, 3, options, current_file_path.isEmpty() ? QStringLiteral(".") : file.path(), folder_edit);
    box->addItem(new QSpacerItem(20, 20), 5, 0);
    only_selected = new QCheckBox(tr("Only selected?"), options);
    only_selected->setObjectName(QStringLiteral("only_selected"));
    box->addWidget(only_selected, 5, 0);
    box->setRowStretch(5, 1);
    grid->addWidget(options, 0, 0);
    add_ok_cancel_row(this, grid, 1);
    connect(folder_button, &QToolButton::clicked, this, &win_drill::change_directory);
}

QString win_drill::drill_file_name(int first, int last) const
{
    return drill_file_path(folder_edit->text(), root_edit->text(), first, last);
}

void win_drill::change_directory()
{
    const QString folder = choose_directory_dialog(this, tr("Choose Directory Path"), folder_edit->text());
    // An empty answer leaves the folder as it was.
    if (!folder.isEmpty())
        folder_edit->setText(folder);
}

void win_drill::accept()
{
    const QList<object_data *> objects = current_scene ? current_scene->object_list : QList<object_data *>();
    const bool selected = only_selected->isChecked();
    const QList<int> pairs = drill_layer_pairs(objects, selected);
    QStringList targets;
    // A pair is packed as first * 256 + last: 1287 is 5 * 256 + 7 and names the file of layers 5
    // and 7. targets and pairs share their index, which the loop below relies on.
    for (int pair : pairs)
        targets.append(drill_file_name(pair / 256, pair % 256));
    // The run replaces its targets, and the top-to-bottom file goes
    // whether it is written now or not; no other file is touched.
    QStringList removed;
    const QString top_to_bottom = drill_file_name(layer_copper_top, layer_copper_bottom);
    if (QFileInfo(top_to_bottom).isFile())
        removed.append(top_to_bottom);
    const int replaced = files_replaced(removed, targets);
    if (replaced > 0) {
        // Any answer but Yes goes back to the dialog before a file is touched.
        const auto answer = QMessageBox::warning(
            this, QStringLiteral("Ardvin"), tr("All %1 previous drill file(s) will be deleted. Proceed?").arg(replaced),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (answer != QMessageBox::Yes)
            return;
    }

    QString failed;
    QString error;
    output_run_result run;
    QList<output_file> files;
    {
        wait_cursor_scope wait;
        // The loop ends at the first error, so failed then names the file whose text could not be
        // made.
        for (int i = 0; i < pairs.size() && error.isEmpty(); ++i) {
            failed = targets.at(i);
            files.append({failed, drill_file(objects, pairs.at(i) / 256, pairs.at(i) % 256, selected, error)});
        }
        // Writing starts only once every text exists, so an error in a late pair cannot leave the
        // earlier files replaced.
        if (error.isEmpty())
            run = write_output_files(files, removed);
    }
    // After an error run still has its starting value, so error is looked at first, here and in
    // the choice of message.
    if (!error.isEmpty() || !run.ok()) {
        QWidget *box_parent = message_box_parent() ? message_box_parent() : this;
        QMessageBox::warning(box_parent, QStringLiteral("Ardvin"),
                             error.isEmpty() ? output_run_message(run) : cannot_write_text(failed, error),
                             QMessageBox::Ok);
        // Nothing of the run is in place: the dialog stays open.
        if (!error.isEmpty() || run.result == output_run_result::not_written)
            return;
    }
    // Also reached after the warning when the run had a problem but did put files in place.
    QDialog::accept();
}
