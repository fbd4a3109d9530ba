// The save question asked before anything closes or replaces a modified
// file.

#include "shell/win_main.h"

#include <QMessageBox>
#include <QPushButton>

#include "canvas/my_graphics_view.h"
#include "shell/app_state.h"
#include "shell/current_document.h"

bool win_main::maybe_save()
{
    if (file_type != file_none && current_view)
        current_view->escape();
    if (!isWindowModified())
        return true;
    const QString text = file_type == file_project
        ? tr("The project %1 has been modified. Do you want to save it now?").arg(current_file_name)
        : tr("The symbol %1 has been modified. Do you want to save it now?").arg(current_file_name);
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Ardvin"), text, QMessageBox::NoButton, this);
    QPushButton *yes = box.addButton(tr("&Yes"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(tr("&No"), QMessageBox::NoRole);
    box.addButton(tr("&Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    if (box.clickedButton() == no)
        return true;
    if (box.clickedButton() != yes)
        return false;
    // Go on only when the file really was written: a failed or cancelled
    // save keeps the window and the changes.
    if (!untitled)
        return save_current_file();
    const QString path = ask_save_path();
    return !path.isEmpty() && save_to_file(path);
}
