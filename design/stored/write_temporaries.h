#pragma once
// The temporary files of writes: the names under which the bytes of a write
// (and an old file an output run moves aside) wait beside their target,
// which of them belong to writes open in this process, and the removal of
// what killed writes left.

#include <QString>
#include <QStringList>

// The name under which the bytes of one write of target wait beside it
// until they replace it: in the same folder, hidden, and short whatever the
// target's name is (its first characters, a digest of the whole name, the
// id of the writing process, a number of the write's own and ".tmp"; at
// most 138 bytes), so that every name the system accepts can be written
// over. Each write makes a name of its own, so that two writes of one file
// at once (two windows of the program) never touch each other's bytes.
QString temporary_file_path(const QString &target, qint64 owner, quint32 unique);

// Whether name (without folder) is a temporary name of a write of target;
// owner is then the id of the process that made it.
bool temporary_file_owner(const QString &target, const QString &name, qint64 &owner);

// A new temporary name of target (temporary_file_path with this process's
// id), listed as the name of an open write until release_temporary_path:
// until then no write takes what stands under it for a leftover.
QString claim_temporary_path(const QString &target);
void release_temporary_path(const QString &path);

// Removes what killed writes of each of targets left beside it (links
// followed, unless links_followed says they are), and nothing of a write
// that still runs; each folder is read once, however many of the targets
// it holds.
void remove_write_leftovers(const QStringList &targets, bool links_followed = false);

// The file a link names, through links to links; the path as it is when it
// is no link, or when the links go round.
QString followed_links(const QString &path);
