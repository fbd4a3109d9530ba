// The output writers on a name that exists and is not a regular file: the
// files of an output run (Gerber layers, drill pairs) and the bill of
// materials refuse a pipe, a link to one, a socket and a folder
// before they open anything, and leave it and every other target as they
// were. A pipe has its read end open in the test, so that a writer that
// opened it anyway fails here instead of waiting for good.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "outputs/bom_rows.h"
#include "outputs/output_files.h"
#include "support/test_support.h"
#include "support/unusual_files.h"

namespace {

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QByteArray file_bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class tst_output_targets : public QObject {
    Q_OBJECT

private slots:
    void writers_refuse_data();
    void writers_refuse();
};

void tst_output_targets::writers_refuse_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    const QString not_regular = QStringLiteral("It is not a regular file (a pipe, device or socket)");
    const QList<QPair<QString, QString>> kinds = {
        {QStringLiteral("fifo"), not_regular},
        {QStringLiteral("link to fifo"), not_regular},
        {QStringLiteral("socket"), not_regular},
        {QStringLiteral("folder"), QStringLiteral("It is a folder, not a file")}};
    for (const QString &writer : {QStringLiteral("output run"), QStringLiteral("bill of materials")})
        for (const auto &kind : kinds)
            QTest::newRow(qPrintable(writer + QStringLiteral(" on ") + kind.first))
                << writer << kind.first << kind.second;
}

void tst_output_targets::writers_refuse()
{
    QFETCH(QString, writer);
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    special_target target;
    if (!target.make(kind, dir.path(), QStringLiteral("r_CopperBottom.gbr")))
        QSKIP("no such thing here");
    // A layer before the special one, with its old file.
    const QString first = dir.filePath(QStringLiteral("r_CopperTop.gbr"));
    {
        QFile old(first);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old layer\n") == 10);
    }
    const QString before = file_identity(target.path());
    const QStringList names = entries(dir.path());

    QString said;
    if (writer == QLatin1String("bill of materials")) {
        QVERIFY(!write_bom_file(target.path(), QStringLiteral("1\tR1\t10k\n"), said));
    } else {
        QString failed;
        QVERIFY(
            !write_output_files({{first, "G04 top*\nM02*\n"}, {target.path(), "G04 bottom*\nM02*\n"}}, failed, said));
        QCOMPARE(failed, target.path());
        // Nothing of the run was written, not even the target before it.
        QCOMPARE(file_bytes(first), QByteArray("old layer\n"));
    }
    QCOMPARE(said, reason);
    QCOMPARE(target.arrived(), QByteArray());
    QCOMPARE(file_identity(target.path()), before);
    QCOMPARE(entries(dir.path()), names);
}

QTEST_MAIN(tst_output_targets)
#include "tst_output_targets.moc"
