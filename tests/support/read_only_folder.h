#pragma once
// A folder nothing can be written into, not even by root (the tests run as
// root in CI): a read-only tmpfs mounted on a temporary folder, unmounted
// when the object goes. Where mounting is refused, a plain folder without
// write permission, which holds only for a user other than root; valid()
// tells whether the folder refuses writes.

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
