// Writes onto a name that exists and is not a regular file: the stored-file
// and glyph writers refuse a pipe, a link to one, a socket and a folder (the
// check also a device) before they open anything, in the system's words,
// and leave the thing as it was. A pipe has its read end open in the test, so that a
// writer that opened it anyway fails here instead of waiting for good.

#include <QDir>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include "design/file_commit.h"
#include "design/glyph_file.h"
#include "design/xml_writer.h"
#include "support/test_support.h"
#include "support/unusual_files.h"

namespace {

const QString not_regular = QStringLiteral("It is not a regular file (a pipe, device or socket)");
const QString folder = QStringLiteral("It is a folder, not a file");

}  // namespace

class tst_write_targets : public QObject {
    Q_OBJECT

private slots:
    void the_check_data();
    void the_check();
    void writers_refuse_data();
    void writers_refuse();
};

void tst_write_targets::the_check_data()
{
    QTest::addColumn<QString>("kind");  // for make_special_file, a device, "new" or "file"
    QTest::addColumn<QString>("reason");
    QTest::newRow("new name") << "new" << QString();
    QTest::newRow("regular file") << "file" << QString();
    QTest::newRow("link to a file") << "link to file" << QString();
    QTest::newRow("dangling link") << "dangling link" << QString();
    QTest::newRow("fifo") << "fifo" << not_regular;
    QTest::newRow("link to a fifo") << "link to fifo" << not_regular;
    QTest::newRow("socket") << "socket" << not_regular;
    QTest::newRow("/dev/null") << "/dev/null" << not_regular;
    QTest::newRow("folder") << "folder" << folder;
}

void tst_write_targets::the_check()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("target"));
    special_target special;
    if (kind == QLatin1String("file") || kind == QLatin1String("link to file")) {
        QFile file(dir.filePath(QStringLiteral("file")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        if (kind == QLatin1String("file"))
            path = file.fileName();
        else
            QVERIFY(QFile::link(file.fileName(), path));
    } else if (kind == QLatin1String("dangling link")) {
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone")), path));
    } else if (kind != QLatin1String("new")) {
        if (!special.make(kind, dir.path()))
            QSKIP("no such thing here");
        path = special.path();
    }
    QString said = QStringLiteral("untouched");
    QCOMPARE(writable_target(path, said), reason.isEmpty());
    QCOMPARE(said, reason.isEmpty() ? QStringLiteral("untouched") : reason);
}

void tst_write_targets::writers_refuse_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    const QList<QPair<QString, QString>> kinds = {{QStringLiteral("fifo"), not_regular},
                                                  {QStringLiteral("link to fifo"), not_regular},
                                                  // No system device: a writer that replaced its target would replace
                                                  // the device for the whole machine.
                                                  {QStringLiteral("socket"), not_regular},
                                                  {QStringLiteral("folder"), folder}};
    for (const QString &writer : {QStringLiteral("stored text"), QStringLiteral("glyph")})
        for (const auto &kind : kinds)
            QTest::newRow(qPrintable(writer + QStringLiteral(" on ") + kind.first))
                << writer << kind.first << kind.second;
}

void tst_write_targets::writers_refuse()
{
    QFETCH(QString, writer);
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    special_target target;
    if (!target.make(kind, dir.path()))
        QSKIP("no such thing here");
    const QString before = file_identity(target.path());
    const QStringList entries = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);

    modal_answer box;
    answer_next_modal(&box);
    bool written;
    if (writer == QLatin1String("glyph")) {
        char_symbol glyph;
        glyph.width = 6;
        glyph.strokes = {{1, 2, 3, 4}};
        written = write_glyph_file(nullptr, target.path(), glyph);
    } else {
        QTextEdit editor;
        editor.setPlainText(QStringLiteral("<ardvinproject version=\"1.4.5\">\n</ardvinproject>\n"));
        xml_writer stored;
        written = stored.save_text(target.path(), &editor);
    }
    QVERIFY(!written);
    QVERIFY(box.answered);
    QCOMPARE(box.title, QStringLiteral("Ardvin"));
    QCOMPARE(box.text, QStringLiteral("Cannot write file %1:\n%2.").arg(target.path(), reason));
    QCOMPARE(target.arrived(), QByteArray());
    QCOMPARE(file_identity(target.path()), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), entries);
}

QTEST_MAIN(tst_write_targets)
#include "tst_write_targets.moc"
