#pragma once
// A folder where no file can be made, for the tests of writes that must
// fail: a read-only tmpfs mounted on a temporary folder where the test may
// mount (it runs as root), otherwise a temporary folder without write
// permission. valid() says whether writing there really fails.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class read_only_folder {
public:
    read_only_folder();
    ~read_only_folder();
    read_only_folder(const read_only_folder &) = delete;
    read_only_folder &operator=(const read_only_folder &) = delete;

    bool valid() const { return refuses_writes; }
    QString path() const { return dir.path(); }
    QString file_path(const QString &name) const { return dir.filePath(name); }
    // The names of the files in the folder.
    QStringList entries() const;

private:
    QTemporaryDir dir;
    bool is_mounted = false;
    bool refuses_writes = false;
};
