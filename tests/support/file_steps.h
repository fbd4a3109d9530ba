#pragma once
// Doubles of the system calls a write makes to sync a file, rename it into
// place, remove one and open a folder to read it (file_system_calls), for the lifetime of the object:
// a test looks at the folder before any one call, as a write killed right
// there would leave it, runs other work in between, or makes a call fail.

#include <QList>
#include <QString>

#include <functional>

#include "design/stored/file_commit.h"

class file_step_watch {
public:
    file_step_watch();
    ~file_step_watch();
    file_step_watch(const file_step_watch &) = delete;
    file_step_watch &operator=(const file_step_watch &) = delete;

    // Told before every call: its name ("sync", "rename", "remove" or
    // "open folder") and the path it acts on (the source of a rename;
    // nothing for a sync).
    std::function<void(const QString &call, const QString &path)> before;

    // Call number (counted from 1 for each name; 0 for every one) of the
    // name fails with error, without being made.
    void fail(const QString &call, int number, int error);

    // How many calls of the name came.
    int count(const QString &call) const;

    // Used by the doubles: runs before, then fails or makes the call.
    int step(const QString &call, const QString &path, const std::function<int()> &real);

private:
    struct failure {
        QString call;
        int number;
        int error;
    };
    QList<failure> failures;
    QList<QString> calls;
    file_system_calls_scope scope;
};
