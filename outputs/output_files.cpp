#include "outputs/output_files.h"

#include <memory>
#include <vector>

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "design/file_commit.h"

bool write_output_files(const QList<output_file> &files, QString &failed_path, QString &reason)
{
    std::vector<std::unique_ptr<replacing_file>> pending;
    pending.reserve(size_t(files.size()));
    // Every target is checked before any is opened.
    for (const output_file &file : files) {
        failed_path = file.path;
        if (!writable_target(file.path, reason))
            return false;
    }
    for (const output_file &file : files) {
        auto save = std::make_unique<replacing_file>(file.path);
        failed_path = file.path;
        if (!save->open(QIODevice::WriteOnly | QIODevice::Text)) {
            reason = save->errorString();
            return false;
        }
        // Flushed now, so that a full disk shows here and not in a commit
        // after other targets were already replaced.
        if (!write_file_bytes(*save, file.bytes, reason))
            return false;
        if (!save->flush()) {
            reason = save->errorString();
            return false;
        }
        pending.push_back(std::move(save));
    }
    for (size_t i = 0; i < pending.size(); ++i) {
        failed_path = files.at(int(i)).path;
        if (!commit_file(*pending[i], reason))
            return false;
    }
    failed_path.clear();
    reason.clear();
    return true;
}

QString cannot_write_text(const QString &path, const QString &reason)
{
    return QCoreApplication::translate("output_files", "Cannot write file %1:\n%2").arg(path, reason);
}

wait_cursor_scope::wait_cursor_scope()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

wait_cursor_scope::~wait_cursor_scope()
{
    QApplication::restoreOverrideCursor();
}

QToolButton *add_output_folder_rows(QGridLayout *box, int row, QWidget *parent, const QString &folder, QLineEdit *&edit)
{
    box->addWidget(new QLabel(QObject::tr("Enter Directory Path:"), parent), row, 0);
    auto *folder_row = new QHBoxLayout;
    folder_row->addSpacing(30);
    edit = new QLineEdit(folder, parent);
    edit->setObjectName(QStringLiteral("folder_edit"));
    folder_row->addWidget(edit);
    auto *button = new QToolButton(parent);
    button->setIcon(QIcon(QStringLiteral(":/Resources/folder.png")));
    button->setAutoRaise(true);
    button->setObjectName(QStringLiteral("folder_button"));
    folder_row->addWidget(button);
    box->addLayout(folder_row, row + 1, 0);
    return button;
}
