// The storage of large_page_allocator: what spans whole large pages is
// asked for as large pages, what is smaller is left as it was.

#include <QFile>
#include <QTest>
#include <vector>

#include "design/program/large_page_allocator.h"

namespace {
// The flags of the mapping of this process that holds address, as
// /proc/self/smaps lists them ("rd wr mr mw me ac hg"), or "" when none does.
QByteArray mapping_flags(const void *address)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return QByteArray();
    // A file of the proc system has no size: read to its end.
    const QList<QByteArray> lines = smaps.readAll().split('\n');
    const quintptr at = quintptr(address);
    bool inside = false;
    for (const QByteArray &line : lines) {
        const int dash = line.indexOf('-');
        const int blank = line.indexOf(' ');
        if (dash > 0 && blank > dash) {
            bool ok1 = false, ok2 = false;
            const quintptr from = line.left(dash).toULongLong(&ok1, 16);
            const quintptr to = line.mid(dash + 1, blank - dash - 1).toULongLong(&ok2, 16);
            if (ok1 && ok2) {
                inside = from <= at && at < to;
                continue;
            }
        }
        if (inside && line.startsWith("VmFlags:"))
            return line.mid(8).trimmed();
    }
    return QByteArray();
}

bool large_pages_offered()
{
    QFile mode(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    return mode.open(QIODevice::ReadOnly) && !mode.readAll().contains("[never]");
}
}  // namespace

class tst_large_page_allocator : public QObject {
    Q_OBJECT
private slots:
    void large_storage_in_large_pages_data();
    void large_storage_in_large_pages();
};

void tst_large_page_allocator::large_storage_in_large_pages_data()
{
    QTest::addColumn<int>("bytes");
    QTest::addColumn<bool>("large");
    // Less than a large page first: nothing of this process is advised yet.
    QTest::newRow("64 KiB") << 64 * 1024 << false;
    QTest::newRow("16 MiB") << 16 * 1024 * 1024 << true;
    QTest::newRow("40 MiB") << 40 * 1024 * 1024 << true;
}

void tst_large_page_allocator::large_storage_in_large_pages()
{
#ifndef Q_OS_LINUX
    QSKIP("large pages are asked for on Linux only");
#endif
    if (!large_pages_offered())
        QSKIP("the system offers no large pages");
    QFETCH(int, bytes);
    QFETCH(bool, large);
    std::vector<char, large_page_allocator<char>> storage;
    storage.reserve(size_t(bytes));
    // The middle of the storage lies in a whole large page when it is large.
    const char *middle = storage.data() + bytes / 2;
    const QByteArray flags = mapping_flags(middle);
    QVERIFY2(!flags.isEmpty(), "the storage lies in no mapping of the process");
    QCOMPARE(flags.split(' ').contains("hg"), large);
    // Written and read as any vector's.
    storage.assign(size_t(bytes), 'x');
    QCOMPARE(storage[size_t(bytes - 1)], 'x');
}

QTEST_APPLESS_MAIN(tst_large_page_allocator)
#include "tst_large_page_allocator.moc"
