// Writes onto a name that exists and is not a regular file: the stored-file
// and glyph writers refuse a pipe, a link to one, a socket and a folder (the
// check also a device) before they open anything, in the system's words,
// and leave the thing as it was. A pipe has its read end open in the test, so that a
// writer that opened it anyway fails here instead of waiting for good. And
// writes onto the longest names the system takes, and one byte beyond.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <cerrno>

#include "design/font/glyph_file.h"
#include "design/stored/file_commit.h"
#include "design/stored/stored_file.h"
#include "design/stored/xml_writer.h"
#include "support/test_support.h"
#include "support/unusual_files.h"

namespace {

// What round n of a writer puts in the file, and the write itself; false
// when it showed its box.
QString stored_text_of(int round)
{
    return QStringLiteral("<ardvinproject version=\"1.4.5\">\n<!-- %1 -->\n</ardvinproject>\n").arg(round);
}

char_symbol glyph_of(int round)
{
    char_symbol glyph;
    glyph.width = qint8(3 + round);
    glyph.strokes = {{1, 2, 3, qint8(4 + round)}};
    return glyph;
}

QByteArray bytes_of(const QString &writer, int round)
{
    if (writer == QLatin1String("glyph"))
        return glyph_file_text(glyph_of(round));
    return pack_stored_text(stored_text_of(round).toUtf8());
}

bool write_round(const QString &writer, const QString &path, int round, modal_answer &box)
{
    answer_next_modal(&box);
    if (writer == QLatin1String("glyph"))
        return write_glyph_file(nullptr, path, glyph_of(round));
    QTextEdit editor;
    editor.setPlainText(stored_text_of(round));
    xml_writer stored;
    return stored.save_text(path, &editor);
}

QStringList names_in(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QByteArray bytes_in(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A name of the given length in UTF-8 bytes, of three-byte characters
// where wide is set, ending in suffix.
QString name_of_bytes(int bytes, bool wide, const QString &suffix)
{
    QString name;
    int left = bytes - suffix.toUtf8().size();
    if (wide) {
        for (; left >= 3; left -= 3)
            name += QChar(0x6F22);
    }
    name += QString(left, QLatin1Char('a'));
    return name + suffix;
}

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
    void long_names_are_written_over_data();
    void long_names_are_written_over();
    void a_link_is_followed_and_permissions_kept_data();
    void a_link_is_followed_and_permissions_kept();
    void names_too_long_are_refused_in_the_systems_words_data();
    void names_too_long_are_refused_in_the_systems_words();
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

void tst_write_targets::long_names_are_written_over_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("left");  // a killed write left its temporary file
    for (const QString &writer : {QStringLiteral("stored text"), QStringLiteral("glyph")}) {
        const QString suffix = writer == QLatin1String("glyph") ? QStringLiteral(".chr") : QStringLiteral(".tvn");
        QTest::newRow(qPrintable(writer + QStringLiteral(", short name"))) << writer << "0041" + suffix << false;
        QTest::newRow(qPrintable(writer + QStringLiteral(", 255 bytes")))
            << writer << name_of_bytes(255, false, suffix) << false;
        QTest::newRow(qPrintable(writer + QStringLiteral(", 255 bytes of wide characters")))
            << writer << name_of_bytes(255, true, suffix) << false;
        QTest::newRow(qPrintable(writer + QStringLiteral(", temporary file left")))
            << writer << "0041" + suffix << true;
        QTest::newRow(qPrintable(writer + QStringLiteral(", 255 bytes, temporary file left")))
            << writer << name_of_bytes(255, true, suffix) << true;
    }
}

// Every name the system takes is made and then written over twice, with
// nothing left beside it; a temporary file that a write killed before its
// rename left is taken away by the next write of that file.
void tst_write_targets::long_names_are_written_over()
{
    QFETCH(QString, writer);
    QFETCH(QString, name);
    QFETCH(bool, left);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    for (int round = 0; round < 3; ++round) {
        if (left && round > 0) {
            QFile stale(temporary_file_path(path, gone_process_id(), 1));
            QVERIFY(stale.open(QIODevice::WriteOnly) && stale.write("cut short") == 9);
        }
        modal_answer box;
        QVERIFY2(write_round(writer, path, round, box), qPrintable(box.text));
        QVERIFY(!box.answered);
        QCOMPARE(bytes_in(path), bytes_of(writer, round));
        QCOMPARE(names_in(dir.path()), QStringList{name});
    }
}

void tst_write_targets::a_link_is_followed_and_permissions_kept_data()
{
    QTest::addColumn<QString>("writer");
    QTest::newRow("stored text") << "stored text";
    QTest::newRow("glyph") << "glyph";
}

// Written through a link, the file the link names is replaced and keeps its
// permissions; the link stays a link.
void tst_write_targets::a_link_is_followed_and_permissions_kept()
{
    QFETCH(QString, writer);
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("real"));
    const QString link = dir.filePath(QStringLiteral("link"));
    modal_answer first;
    QVERIFY(write_round(writer, real, 0, first));
    const QFile::Permissions own = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    QVERIFY(QFile::setPermissions(real, own));
    QVERIFY(QFile::link(real, link));
    modal_answer second;
    QVERIFY2(write_round(writer, link, 1, second), qPrintable(second.text));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(bytes_in(real), bytes_of(writer, 1));
    QCOMPARE(QFile::permissions(real), own);
    QCOMPARE(names_in(dir.path()), (QStringList{QStringLiteral("link"), QStringLiteral("real")}));
}

void tst_write_targets::names_too_long_are_refused_in_the_systems_words_data()
{
    QTest::addColumn<QString>("writer");
    QTest::newRow("stored text") << "stored text";
    QTest::newRow("glyph") << "glyph";
}

// One byte more than the system takes: the box says so, and nothing is
// left in the folder.
void tst_write_targets::names_too_long_are_refused_in_the_systems_words()
{
    QFETCH(QString, writer);
    QTemporaryDir dir;
    const QString path = dir.filePath(name_of_bytes(256, false, QStringLiteral(".tvn")));
    modal_answer box;
    QVERIFY(!write_round(writer, path, 0, box));
    QVERIFY(box.answered);
    QCOMPARE(box.text, QStringLiteral("Cannot write file %1:\n%2.").arg(path, qt_error_string(ENAMETOOLONG)));
    QCOMPARE(names_in(dir.path()), QStringList());
}

QTEST_MAIN(tst_write_targets)
#include "tst_write_targets.moc"
