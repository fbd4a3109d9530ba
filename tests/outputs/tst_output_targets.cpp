// The output writers on a name that exists and is not a regular file: the
// files of an output run (Gerber layers, drill pairs) and the bill of
// materials refuse a pipe, a link to one, a socket and a folder
// before they open anything, and leave it and every other target as they
// were. A pipe has its read end open in the test, so that a writer that
// opened it anyway fails here instead of waiting for good. And the same
// writers, with the PDF output, on the longest names the system takes.

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

#include "design/stored/file_commit.h"
#include "outputs/bom_rows.h"
#include "outputs/output_files.h"
#include "outputs/pdf_output.h"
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

// A name of the given length in UTF-8 bytes, ending in suffix.
QString name_of_bytes(int bytes, const QString &suffix)
{
    return QString(bytes - suffix.size(), QLatin1Char('b')) + suffix;
}

// Round n of a writer on path (and, for an output run, on second as well);
// the bytes it wrote are checked by the caller.
bool write_round(const QString &writer, const QString &path, const QString &second, int round, QString &reason)
{
    const QByteArray layer = "G04 round " + QByteArray::number(round) + "*\nM02*\n";
    if (writer == QLatin1String("output run")) {
        const output_run_result run = write_output_files({{second, layer}, {path, layer}});
        reason = run.reason;
        return run.ok();
    }
    if (writer == QLatin1String("bill of materials"))
        return write_bom_file(path, QString::fromLatin1(layer), reason);
    QPrinter printer(QPrinter::HighResolution);
    pdf_output pdf(path);
    if (!pdf.begin(printer, reason))
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.drawLine(0, 0, 100, 100 + round);
    painter.end();
    return pdf.commit(reason);
}

}  // namespace

class tst_output_targets : public QObject {
    Q_OBJECT

private slots:
    void writers_refuse_data();
    void writers_refuse();
    void long_names_are_written_over_data();
    void long_names_are_written_over();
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
        const output_run_result run =
            write_output_files({{first, "G04 top*\nM02*\n"}, {target.path(), "G04 bottom*\nM02*\n"}});
        QCOMPARE(run.result, output_run_result::not_written);
        QCOMPARE(run.path, target.path());
        said = run.reason;
        // Nothing of the run was written, not even the target before it.
        QCOMPARE(file_bytes(first), QByteArray("old layer\n"));
    }
    QCOMPARE(said, reason);
    QCOMPARE(target.arrived(), QByteArray());
    QCOMPARE(file_identity(target.path()), before);
    QCOMPARE(entries(dir.path()), names);
}

void tst_output_targets::long_names_are_written_over_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("left");  // a killed write left its temporary file
    const QList<QPair<QString, QString>> writers = {{QStringLiteral("output run"), QStringLiteral("_CopperTop.gbr")},
                                                    {QStringLiteral("bill of materials"), QStringLiteral(".txt")},
                                                    {QStringLiteral("pdf"), QStringLiteral(".pdf")}};
    for (const auto &writer : writers) {
        QTest::newRow(qPrintable(writer.first + QStringLiteral(", 255 bytes")))
            << writer.first << name_of_bytes(255, writer.second) << false;
        QTest::newRow(qPrintable(writer.first + QStringLiteral(", temporary file left")))
            << writer.first << "r" + writer.second << true;
    }
}

// The longest name the system takes is made and then written over twice,
// with nothing left beside it; a temporary file that a write killed before
// its rename left is taken away by the next write of that file.
void tst_output_targets::long_names_are_written_over()
{
    QFETCH(QString, writer);
    QFETCH(QString, name);
    QFETCH(bool, left);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    const QString second = dir.filePath(QStringLiteral("r_CopperBottom.gbr"));
    QStringList targets{path};
    QStringList names{name};
    if (writer == QLatin1String("output run")) {
        targets.append(second);
        names.append(QStringLiteral("r_CopperBottom.gbr"));
    }
    names.sort();
    for (int round = 0; round < 3; ++round) {
        if (left && round > 0) {
            for (const QString &target : qAsConst(targets)) {
                QFile stale(temporary_file_path(target, gone_process_id(), 1));
                QVERIFY(stale.open(QIODevice::WriteOnly) && stale.write("cut short") == 9);
            }
        }
        QString reason;
        QVERIFY2(write_round(writer, path, second, round, reason), qPrintable(reason));
        const QByteArray bytes = file_bytes(path);
        if (writer == QLatin1String("pdf"))
            QVERIFY(bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF"));
        else
            QCOMPARE(bytes, "G04 round " + QByteArray::number(round) + "*\nM02*\n");
        QCOMPARE(entries(dir.path()), names);
    }
}

QTEST_MAIN(tst_output_targets)
#include "tst_output_targets.moc"
