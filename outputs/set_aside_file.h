#pragma once
// An old file of an output run, moved aside under a temporary name of its
// own while the new files are brought in, then brought back (the run
// failed) or removed (the run is done). The name is listed as that of an
// open write until then, so that no write takes it for a leftover; a run
// killed meanwhile leaves it to the next write of the file, which removes
// it as a leftover of a killed write.

#include <QString>

class set_aside_file {
public:
    explicit set_aside_file(const QString &path);
    // The file stays where it is; a file still aside (it could not be
    // brought back) keeps its name listed for the life of the process.
    ~set_aside_file();
    set_aside_file(const set_aside_file &) = delete;
    set_aside_file &operator=(const set_aside_file &) = delete;

    // Renames the file to its temporary name. False, with reason in the
    // system's words, when the system refuses; the file is then as it was.
    bool move_aside(QString &reason);
    // Renames it back over its own name (and over a new file there). False,
    // with reason, when the system refuses; it then stays aside.
    bool bring_back(QString &reason);
    // Removes the file moved aside; one that cannot be removed is left to
    // the next write of the file as a leftover.
    void remove();

    QString path() const { return original; }
    // The name it has while aside.
    QString aside_path() const { return parked; }
    bool is_aside() const { return aside; }

private:
    void unlock();

    QString original;
    QString parked;
    int lock_handle = -1;
    bool aside = false;
};
