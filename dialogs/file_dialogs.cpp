/*
 * Asks the user for files and folders through Qt's own dialogs. The public functions differ only
 * in caption, start folder, filter and extension, and pass these to one open and one save routine;
 * the folder question sets up its own dialog. The save routine also settles the final name and the
 * question about replacing, so its caller gets a path that was either free or confirmed when
 * asked. The type folders are program-wide settings read at each call.
 */
#include "dialogs/file_dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "design/program/program_state.h"

namespace {

const char project_filter[] = "Ardvin Project (*.tvn)";
const char symbol_filter[] = "Ardvin Schematic Symbol File (*.ssf)";
const char footprint_filter[] = "Ardvin PCB Footprint File (*.pff)";
const char char_filter[] = "Ardvin Char Symbol File (*.chr)";
const char pdf_filter[] = "Acrobat Reader (*.pdf)";

// Translates a caption when the dialog is built, since the callers pass plain literals. The
// context is a fixed text because there is no class here to supply one.
QString tr_dialog(const char *text)
{
    return QCoreApplication::translate("file_dialogs", text);
}

const QFileDialog::Options common_options = QFileDialog::DontUseNativeDialog | QFileDialog::DontResolveSymlinks;

QString open_dialog(QWidget *parent, const char *caption, const QString &folder, const char *filter)
{
    QFileDialog dialog(parent, tr_dialog(caption), folder, QLatin1String(filter));
    dialog.setOptions(common_options);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // A cancelled dialog and an empty selection both end as a null text, so the caller has one
    // case to test.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return QDir::toNativeSeparators(dialog.selectedFiles().first());
}

// Where a save dialog starts: the proposed path's folder with its name
// selected, the proposed folder, or the type's folder (with a bare proposed
// file name selected in it).
void place_save_dialog(QFileDialog &dialog, const QString &proposed_name, const QString &type_folder)
{
    const QString proposed = QDir::fromNativeSeparators(proposed_name);
    if (proposed.isEmpty()) {
        dialog.setDirectory(type_folder);
        return;
    }
    const QFileInfo info(proposed);
    // A proposed path that is an existing folder becomes the start folder, with no file name
    // selected.
    if (info.isDir()) {
        dialog.setDirectory(info.absoluteFilePath());
        return;
    }
    // The slash decides: "work/plan.tvn" starts in work with plan.tvn selected, while a bare
    // "plan.tvn" starts in the type's folder. Without this test the bare name would resolve
    // against the process's current directory.
    dialog.setDirectory(proposed.contains(QLatin1Char('/')) ? info.absolutePath() : type_folder);
    dialog.selectFile(info.fileName());
}

// Repeats the question until the user cancels, picks a free name or agrees to replace the file.
// Each pass builds a new dialog, placed by the name chosen in the pass before.
QString save_dialog(QWidget *parent, const char *caption, const QString &proposed_name, const QString &type_folder,
                    const char *filter, const QString &extension)
{
    QString proposed = proposed_name;
    for (;;) {
        QFileDialog dialog(parent, tr_dialog(caption), QString(), QLatin1String(filter));
        // The question about replacing is asked here, about the file that
        // will be written: the dialog's own asks about the typed name, and a
        // name that ends in another extension ("plan.txt") is written with
        // this one appended.
        dialog.setOptions(common_options | QFileDialog::DontConfirmOverwrite);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Covers only names without an extension: "plan" comes back as "plan.tvn" when saving a
        // project. A name such as "plan.txt" passes unchanged and becomes "plan.txt.tvn" in
        // add_missing_extension.
        dialog.setDefaultSuffix(extension);
        place_save_dialog(dialog, proposed, type_folder);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        const QString chosen = QDir::toNativeSeparators(dialog.selectedFiles().first());
        const QString path = add_missing_extension(chosen, extension);
        if (!QFileInfo::exists(path))
            return path;
        // No is the default button, so a hasty Enter does not replace the file.
        const QMessageBox::StandardButton answer = QMessageBox::warning(
            parent, dialog.windowTitle(),
            tr_dialog("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(path).fileName()),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer == QMessageBox::Yes)
            return path;
        // The name goes back as the dialog returned it, not as path: after "plan.txt" the user
        // sees "plan.txt" again, without the appended ending.
        proposed = chosen;
    }
}

}  // namespace

QString open_project_dialog(QWidget *parent)
{
    return open_dialog(parent, "Open Project", project_dir, project_filter);
}

QString open_project_dialog_in_projects(QWidget *parent)
{
    return open_dialog(parent, "Open Project", QCoreApplication::applicationDirPath() + QStringLiteral("/Projects"),
                       project_filter);
}

QString open_symbol_dialog(QWidget *parent)
{
    return open_dialog(parent, "Open Schematic Symbol File", symbol_library_dir, symbol_filter);
}

QString open_footprint_dialog(QWidget *parent)
{
    return open_dialog(parent, "Open PCB footprint File", footprint_library_dir, footprint_filter);
}

QString open_char_dialog(QWidget *parent)
{
    return open_dialog(parent, "Open Char Symbol File", vector_font_dir, char_filter);
}

QString save_pdf_dialog(QWidget *parent, const QString &proposed_name)
{
    return save_dialog(parent, "Print to PDF", proposed_name, project_dir, pdf_filter, QStringLiteral("pdf"));
}

QString save_project_dialog(QWidget *parent, const QString &proposed_name)
{
    return save_dialog(parent, "Save Project", proposed_name, project_dir, project_filter, QStringLiteral("tvn"));
}

QString save_symbol_dialog(QWidget *parent, const QString &proposed_name)
{
    return save_dialog(parent, "Save Schematic Symbol File", proposed_name, symbol_library_dir, symbol_filter,
                       QStringLiteral("ssf"));
}

QString save_footprint_dialog(QWidget *parent, const QString &proposed_name)
{
    return save_dialog(parent, "Save PCB Footprint File", proposed_name, footprint_library_dir, footprint_filter,
                       QStringLiteral("pff"));
}

QString save_char_dialog(QWidget *parent, const QString &proposed_name)
{
    return save_dialog(parent, "Save Char Symbol File", proposed_name, vector_font_dir, char_filter,
                       QStringLiteral("chr"));
}

QString choose_directory_dialog(QWidget *parent, const QString &caption, const QString &start_folder)
{
    // The caption is shown as given; unlike the captions above it does not pass through tr_dialog,
    // so the caller supplies it translated.
    QFileDialog dialog(parent, caption, start_folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    // After the file mode, which resets the folders-only option.
    dialog.setOptions(common_options | QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return QDir::toNativeSeparators(dialog.selectedFiles().first());
}

QString add_missing_extension(const QString &path, const QString &extension)
{
    // Appending to a null text would give ".tvn", which is no longer null, and a cancelled dialog
    // would look like a chosen file.
    if (path.isNull())
        return path;
    const QString ending = QLatin1Char('.') + extension;
    // Case counts even where the file system ignores it: "PLAN.TVN" becomes "PLAN.TVN.tvn".
    if (path.endsWith(ending, Qt::CaseSensitive))
        return path;
    return path + ending;
}
