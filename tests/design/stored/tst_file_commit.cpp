// The commit of a replacing write: two writes of one file at once (two
// windows of the program) interleaved at every step, each keeping its own
// bytes and its own answer; a sync that fails failing the write with its
// reason; and what killed writes left beside a file removed by the next
// write, while what a running write holds stays.

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "design/stored/file_commit.h"
#include "support/file_steps.h"
#include "support/unusual_files.h"

namespace {

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray bytes_in(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void put_file(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
}

// One write of a target, run step by step: open, write, commit.
struct stepped_write {
    replacing_file file;
    QByteArray bytes;
    int done = 0;
    bool ok = true;
    QString reason;
    QString temporary;

    stepped_write(const QString &target, const QByteArray &what) : file(target), bytes(what) {}
    void next()
    {
        switch (done++) {
        case 0:
            ok = file.open(QIODevice::WriteOnly);
            temporary = file.fileName();
            break;
        case 1:
            ok = ok && write_file_bytes(file, bytes, reason);
            break;
        default:
            ok = ok && commit_file(file, reason);
        }
    }
    void finish()
    {
        while (done < 3)
            next();
    }
};

// Every order of two sequences of three steps, as strings of 'a' and 'b'.
QStringList interleavings(int a, int b)
{
    if (a == 0)
        return {QString(b, QLatin1Char('b'))};
    if (b == 0)
        return {QString(a, QLatin1Char('a'))};
    QStringList all;
    for (const QString &rest : interleavings(a - 1, b))
        all.append(QLatin1Char('a') + rest);
    for (const QString &rest : interleavings(a, b - 1))
        all.append(QLatin1Char('b') + rest);
    return all;
}

}  // namespace

class tst_file_commit : public QObject {
    Q_OBJECT

private slots:
    void two_writes_of_one_file_data();
    void two_writes_of_one_file();
    void a_failed_sync_fails_the_write_data();
    void a_failed_sync_fails_the_write();
    void what_killed_writes_left_data();
    void what_killed_writes_left();
};

void tst_file_commit::two_writes_of_one_file_data()
{
    QTest::addColumn<QString>("order");
    // The call of the first write's commit inside which the second write
    // runs the rest of its steps; none: the order alone.
    QTest::addColumn<QString>("inside");
    for (const QString &order : interleavings(3, 3))
        QTest::newRow(qPrintable(order)) << order << QString();
    for (const QString &call : {QStringLiteral("sync"), QStringLiteral("rename")}) {
        for (const QString &order : {QStringLiteral("aaa"), QStringLiteral("baaa"), QStringLiteral("abbaa")})
            QTest::newRow(qPrintable(order + QStringLiteral(", the rest inside a's ") + call)) << order << call;
    }
}

// Both writes say they succeeded, the file holds the bytes of the one that
// was renamed last, and nothing is left beside it.
void tst_file_commit::two_writes_of_one_file()
{
    QFETCH(QString, order);
    QFETCH(QString, inside);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("board.tvn"));
    put_file(target, "old file");
    stepped_write a(target, "written by a");
    stepped_write b(target, "written by b");
    QString last_renamed;
    file_step_watch watch;
    bool inside_done = false;
    watch.before = [&](const QString &call, const QString &path) {
        const bool in_a = a.done == 3 && b.done < 3 && (call != QLatin1String("rename") || path == a.temporary);
        if (!inside.isEmpty() && call == inside && in_a && !inside_done) {
            inside_done = true;
            b.finish();
        }
        if (call == QLatin1String("rename"))
            last_renamed = path;
    };
    for (const QChar step : order)
        (step == QLatin1Char('a') ? a : b).next();
    a.finish();
    b.finish();
    QVERIFY2(a.ok, qPrintable(a.reason));
    QVERIFY2(b.ok, qPrintable(b.reason));
    QVERIFY(inside.isEmpty() || inside_done);
    QVERIFY(a.temporary != b.temporary);
    QCOMPARE(bytes_in(target), last_renamed == a.temporary ? a.bytes : b.bytes);
    QCOMPARE(entries(dir.path()), QStringList{"board.tvn"});
}

void tst_file_commit::a_failed_sync_fails_the_write_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("written");
    QTest::newRow("input/output error") << EIO << false;
    QTest::newRow("disk full") << ENOSPC << false;
    QTest::newRow("quota") << EDQUOT << false;
    // A sync cut short by a signal is made again.
    QTest::newRow("interrupted once") << EINTR << true;
}

// A failed sync is a failed write, in the system's words, and the old file
// stays as it was with nothing beside it.
void tst_file_commit::a_failed_sync_fails_the_write()
{
    QFETCH(int, error);
    QFETCH(bool, written);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("board.tvn"));
    put_file(target, "old file");
    file_step_watch watch;
    watch.fail(QStringLiteral("sync"), error == EINTR ? 1 : 0, error);
    QString reason;
    replacing_file file(target);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(write_and_commit_file(file, "new file", reason), written);
    if (written) {
        QCOMPARE(bytes_in(target), QByteArray("new file"));
        QCOMPARE(watch.count(QStringLiteral("sync")), 2);
    } else {
        QCOMPARE(reason, qt_error_string(error));
        QCOMPARE(bytes_in(target), QByteArray("old file"));
    }
    QCOMPARE(entries(dir.path()), QStringList{"board.tvn"});
}

void tst_file_commit::what_killed_writes_left_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<bool>("removed");
    QTest::newRow("its process is gone") << "gone" << true;
    QTest::newRow("this process, no write of it open") << "this process" << true;
    QTest::newRow("a link left under such a name") << "link" << true;
    QTest::newRow("a process that runs") << "running" << false;
    QTest::newRow("its process is gone, but it is locked") << "locked" << false;
    QTest::newRow("another file's, its process gone") << "other file" << false;
    QTest::newRow("a name without a process") << "no process" << false;
    QTest::newRow("a folder under such a name") << "folder" << false;
    QTest::newRow("a link to a folder under such a name") << "link to folder" << false;
}

// The next write of the file removes only what no running write can own.
void tst_file_commit::what_killed_writes_left()
{
    QFETCH(QString, left);
    QFETCH(bool, removed);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("0041.chr"));
    const QString kept_file = dir.filePath(QStringLiteral("kept"));
    put_file(kept_file, "a file of the user's");
    qint64 owner = gone_process_id();
    if (left == QLatin1String("this process"))
        owner = ::getpid();
    else if (left == QLatin1String("running"))
        owner = ::getppid();
    QString path = temporary_file_path(
        left == QLatin1String("other file") ? dir.filePath(QStringLiteral("0042.chr")) : target, owner, 0x1234abcd);
    if (left == QLatin1String("no process"))
        path.replace(QRegularExpression(QStringLiteral("\\.[0-9]+-1234abcd\\.tmp$")), QStringLiteral(".tmp"));
    if (left == QLatin1String("link"))
        QVERIFY(QFile::link(kept_file, path));
    else if (left == QLatin1String("link to folder"))
        QVERIFY(QFile::link(dir.path(), path));
    else if (left == QLatin1String("folder"))
        QVERIFY(QDir(dir.path()).mkdir(QFileInfo(path).fileName()));
    else
        put_file(path, "cut short");
    // A write on another machine holds its temporary file locked.
    int holder = -1;
    if (left == QLatin1String("locked")) {
        holder = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(holder >= 0 && ::flock(holder, LOCK_EX) == 0);
    }
    QString reason;
    replacing_file file(target);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY2(write_and_commit_file(file, "new glyph", reason), qPrintable(reason));
    if (holder >= 0)
        ::close(holder);
    QCOMPARE(bytes_in(target), QByteArray("new glyph"));
    QCOMPARE(QFileInfo::exists(path) || QFileInfo(path).isSymLink(), !removed);
    QCOMPARE(bytes_in(kept_file), QByteArray("a file of the user's"));
    QCOMPARE(entries(dir.path()).size(), removed ? 2 : 3);
}

QTEST_MAIN(tst_file_commit)
#include "tst_file_commit.moc"
