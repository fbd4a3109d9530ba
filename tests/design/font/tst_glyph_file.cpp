// Glyph files: the reader's handling of odd content, writing and reading
// back, write failures, and loading a whole font folder.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include "design/font/glyph_file.h"
#include "design/font/vector_font.h"
#include "design/program/program_state.h"
#include "support/full_disk.h"
#include "support/test_support.h"
#include "support/unusual_files.h"

// Follows glyph files from text to font: what the reader makes of odd content, what the writer
// puts on disk, what remains after a failed write, and which folder entries become glyphs. A file
// holds the width on its first line, then one x1;y1;x2;y2 line per element, with y negated against
// the records; equal ends are read as a dot. Refused reads start from a filled glyph, which must
// come out unchanged. Where a message box is expected, answer_next_modal has to come before the
// read or write, because the box blocks. The folder test works on the globals vector_font and
// vector_font_dir.
Q_DECLARE_METATYPE(QVector<char_line>)
Q_DECLARE_METATYPE(QVector<char_point>)

namespace {

char_line line(int x1, int y1, int x2, int y2)
{
    char_line l;
    l.x1 = qint8(x1);
    l.y1 = qint8(y1);
    l.x2 = qint8(x2);
    l.y2 = qint8(y2);
    return l;
}

char_point dot(int x, int y)
{
    char_point p;
    p.x = qint8(x);
    p.y = qint8(y);
    return p;
}

// A short write counts as a failure too. The file is closed when f goes out of scope, so the bytes
// have left the write buffer before the tested code opens the path.
bool write_bytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The marker keeps a file that can't be opened apart from an empty one when a test compares
// content.
QByteArray file_bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// A glyph that is already filled, to show that a read replaces its content.
char_symbol used_glyph()
{
    // Code, width, strokes and dots are all set, so a read that appends instead of replacing, or
    // that touches the glyph on failure, shows in a compare.
    char_symbol g;
    g.code = 77;
    g.width = 3;
    g.strokes = {line(1, 1, 2, 2)};
    g.dots = {dot(5, 5)};
    return g;
}

}  // namespace

// QtTest runs the private slots in the order declared. A slot ending in _data is no test of its
// own: it fills the table for the slot it is named after, which then runs once per row.
class tst_glyph_file : public QObject {
    Q_OBJECT

private slots:
    void read_content_data();
    void read_content();
    void read_missing_file();
    void write_and_read_back();
    void write_to_missing_folder();
    void write_to_full_device();
    void failed_write_keeps_old_file();
    void full_disk_keeps_old_file();
    void only_regular_files_are_read_data();
    void only_regular_files_are_read();
    void load_font_folder();
};

// Each row pairs a file text with the glyph expected from it. Reading is lenient: a field that is
// missing or no number counts as 0, and none of these texts makes the read fail.
void tst_glyph_file::read_content_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("width");
    // Columns of these vector types need the Q_DECLARE_METATYPE lines above, since QtTest stores
    // column values by their meta type.
    QTest::addColumn<QVector<char_point>>("dots");
    QTest::addColumn<QVector<char_line>>("strokes");

    const QVector<char_point> no_dots;
    const QVector<char_line> no_strokes;
    QTest::newRow("example") << QByteArray("8\n2;3;2;3\n0;0;4;8\n") << 8 << QVector<char_point>{dot(2, -3)}
                             << QVector<char_line>{line(0, 0, 4, -8)};
    QTest::newRow("width line only") << QByteArray("11\n") << 11 << no_dots << no_strokes;
    QTest::newRow("no final line end") << QByteArray("8\n1;2;3;4") << 8 << no_dots
                                       << QVector<char_line>{line(1, -2, 3, -4)};
    QTest::newRow("empty file") << QByteArray() << 0 << no_dots << no_strokes;
    // The width is taken from two digits at most, so 123 gives 12; in the next row the minus sign
    // is kept.
    QTest::newRow("two digits of 123") << QByteArray("123\n") << 12 << no_dots << no_strokes;
    QTest::newRow("negative width") << QByteArray("-2\n") << -2 << no_dots << no_strokes;
    QTest::newRow("width not a number") << QByteArray("ab\n") << 0 << no_dots << no_strokes;
    QTest::newRow("two fields") << QByteArray("5\n3;4\n") << 5 << no_dots << QVector<char_line>{line(3, -4, 0, 0)};
    QTest::newRow("equal ends") << QByteArray("5\n3;4;3;4\n") << 5 << QVector<char_point>{dot(3, -4)} << no_strokes;
    // An empty line is not skipped: its fields all count as 0, so the ends are equal and a dot at
    // the origin results.
    QTest::newRow("empty line") << QByteArray("5\n\n") << 5 << QVector<char_point>{dot(0, 0)} << no_strokes;
    QTest::newRow("no numbers") << QByteArray("5\na;b;c;d;e\n") << 5 << QVector<char_point>{dot(0, 0)} << no_strokes;
    QTest::newRow("text after the fourth separator")
        << QByteArray("5\n1;2;3;4;99;7\n") << 5 << no_dots << QVector<char_line>{line(1, -2, 3, -4)};
    QTest::newRow("dots and strokes keep their order")
        << QByteArray("9\n1;1;2;2\n4;4;4;4\n3;3;5;5\n6;6;6;6\n") << 9 << QVector<char_point>{dot(4, -4), dot(6, -6)}
        << QVector<char_line>{line(1, -1, 2, -2), line(3, -3, 5, -5)};
    QTest::newRow("windows line ends") << QByteArray("7\r\n1;2;3;4\r\n") << 7 << no_dots
                                       << QVector<char_line>{line(1, -2, 3, -4)};
    // 300 does not fit in a qint8 and wraps to 300 - 256 = 44.
    QTest::newRow("values narrowed to bytes")
        << QByteArray("5\n300;0;1;0\n") << 5 << no_dots << QVector<char_line>{line(44, 0, 1, 0)};
    // Ends are compared before narrowing: 0 and 256 differ, so this stays a stroke.
    QTest::newRow("ends compared in full")
        << QByteArray("5\n0;0;256;0\n") << 5 << no_dots << QVector<char_line>{line(0, 0, 0, 0)};
    // The negated value of the smallest int does not fit in an int, so this row pins the result: y
    // ends up as 0, and the equal ends make a dot.
    QTest::newRow("smallest int") << QByteArray("5\n0;-2147483648;0;-2147483648\n") << 5
                                  << QVector<char_point>{dot(0, 0)} << no_strokes;
    // 99999999999 is beyond the int range and counts as 0, so both ends are (1, 0) and the line
    // becomes a dot.
    QTest::newRow("number too large") << QByteArray("5\n1;99999999999;1;0\n") << 5 << QVector<char_point>{dot(1, 0)}
                                      << no_strokes;
}

// Takes each text through a file and then straight through parse_glyph_text; both ways must give
// the same glyph.
void tst_glyph_file::read_content()
{
    QFETCH(QByteArray, text);
    QFETCH(int, width);
    QFETCH(QVector<char_point>, dots);
    QFETCH(QVector<char_line>, strokes);

    QTemporaryDir dir;
    const QString path = dir.filePath("0041.chr");
    QVERIFY(write_bytes(path, text));
    char_symbol g = used_glyph();
    QVERIFY(read_glyph_file(nullptr, path, g, 1));
    QCOMPARE(int(g.width), width);
    QCOMPARE(g.dots, dots);
    QCOMPARE(g.strokes, strokes);
    QCOMPARE(g.code, 77);  // the code is the caller's

    char_symbol parsed = used_glyph();
    parse_glyph_text(text, parsed);
    QVERIFY(same_glyph(parsed, g));
}

void tst_glyph_file::read_missing_file()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("missing/0041.chr");
    char_symbol g = used_glyph();

    // Quiet: no box (a box would block the test).
    QVERIFY(!read_glyph_file(nullptr, path, g, 0));
    QVERIFY(same_glyph(g, used_glyph()));

    modal_answer box;
    answer_next_modal(&box, "OK");
    QVERIFY(!read_glyph_file(nullptr, path, g, 1));
    QVERIFY(box.answered);
    QCOMPARE(box.title, QString("Ardvin"));
    // The expected reason comes from a failed open of the same path, so the test does not depend
    // on the system's wording.
    QFile probe(path);
    probe.open(QIODevice::ReadOnly);
    QCOMPARE(box.text, QString("Cannot open file %1:\n%2.").arg(path, probe.errorString()));
    QVERIFY(same_glyph(g, used_glyph()));

    // A folder is not a glyph file.
    QVERIFY(!read_glyph_file(nullptr, dir.path(), g, 0));
    QVERIFY(same_glyph(g, used_glyph()));
}

void tst_glyph_file::write_and_read_back()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("00E9.chr");

    char_symbol big;
    big.width = 20;
    for (int i = 0; i < 30; ++i)
        big.strokes.append(line(i % 20, -14, 19 - i % 20, 5));
    QVERIFY(write_glyph_file(nullptr, path, big));

    char_symbol g;
    g.width = 8;
    g.dots = {dot(2, -3), dot(-1, 5)};
    // The stroke with equal ends can't be told from a dot once it is in the file. The last stroke
    // uses the qint8 limits: its y of -128 is written as 128, more than a qint8 holds, and must be
    // negated as an int before it is narrowed back to -128.
    g.strokes = {line(0, 0, 4, -8), line(7, 7, 7, 7), line(-128, 127, 127, -128)};
    QVERIFY(write_glyph_file(nullptr, path, g));
    // The shorter glyph replaces the longer one completely.
    QCOMPARE(file_bytes(path), QByteArray("8\n2;3;2;3\n-1;-5;-1;-5\n0;0;4;8\n7;-7;7;-7\n-128;-127;127;128\n"));
    QCOMPARE(file_bytes(path), glyph_file_text(g));

    char_symbol back;
    QVERIFY(read_glyph_file(nullptr, path, back, 1));
    QCOMPARE(int(back.width), 8);
    // The stroke with equal ends comes back as a dot, after the dots.
    QCOMPARE(back.dots, (QVector<char_point>{dot(2, -3), dot(-1, 5), dot(7, 7)}));
    QCOMPARE(back.strokes, (QVector<char_line>{line(0, 0, 4, -8), line(-128, 127, 127, -128)}));

    QVERIFY(write_glyph_file(nullptr, path, big));
    QVERIFY(read_glyph_file(nullptr, path, back, 1));
    QVERIFY(same_glyph(back, big));
}

void tst_glyph_file::write_to_missing_folder()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("no such folder/0041.chr");
    char_symbol g;
    g.width = 5;
    modal_answer box;
    answer_next_modal(&box, "OK");
    QVERIFY(!write_glyph_file(nullptr, path, g));
    QVERIFY(box.answered);
    QCOMPARE(box.title, QString("Ardvin"));
    QVERIFY2(box.text.startsWith(QString("Cannot write file %1:\n").arg(path)), qPrintable(box.text));
    QVERIFY(box.text.endsWith('.'));
    // Longer than the message with an empty reason, so some reason must stand between the line
    // break and the full stop.
    QVERIFY(box.text.size() > QString("Cannot write file %1:\n.").arg(path).size());
    QVERIFY(!QFileInfo::exists(dir.filePath("no such folder")));
}

// Writes to /dev/full fail for lack of space. Type and device number are compared before and
// after, since a writer that swaps a new file into place could otherwise turn the device into a
// plain file.
void tst_glyph_file::write_to_full_device()
{
    struct stat before;
    if (stat("/dev/full", &before) != 0 || !S_ISCHR(before.st_mode))
        QSKIP("no /dev/full on this system");
    char_symbol g;
    g.width = 5;
    g.strokes = {line(1, 2, 3, 4)};
    modal_answer box;
    answer_next_modal(&box, "OK");
    QVERIFY(!write_glyph_file(nullptr, "/dev/full", g));
    QVERIFY(box.answered);
    QCOMPARE(box.title, QString("Ardvin"));
    QVERIFY2(box.text.startsWith("Cannot write file /dev/full:\n"), qPrintable(box.text));
    // The device itself is still there: it was refused, never replaced.
    struct stat after;
    QCOMPARE(stat("/dev/full", &after), 0);
    QVERIFY(S_ISCHR(after.st_mode));
    QCOMPARE(after.st_rdev, before.st_rdev);
}

void tst_glyph_file::failed_write_keeps_old_file()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("0041.chr");
    const QByteArray old_text("12\n1;0;6;14\n6;14;11;0\n");
    QVERIFY(write_bytes(path, old_text));

    char_symbol g;
    // The width line takes 3 bytes and the first stroke, 0;14;19;-5 with its line end, 11 more, so
    // the 16-byte limit below is passed within the second stroke.
    g.width = 20;
    for (int i = 0; i < 40; ++i)
        g.strokes.append(line(i % 20, -14, 19 - i % 20, 5));

    // The disk "fills up" after 16 bytes: writing the glyph fails part way.
    struct rlimit saved;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    small.rlim_cur = 16;
    // Passing the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write fails with an error that the writer can report.
    void (*old_handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    modal_answer box;
    answer_next_modal(&box, "OK");
    const bool written = write_glyph_file(nullptr, path, g);
    // The limit holds for the whole process. It is lifted before the checks because a failing
    // QVERIFY returns at once and would leave the later tests with 16-byte files.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);

    QVERIFY(!written);
    QVERIFY(box.answered);
    QCOMPARE(box.title, QString("Ardvin"));
    QVERIFY2(box.text.startsWith(QString("Cannot write file %1:\n").arg(path)), qPrintable(box.text));
    QCOMPARE(file_bytes(path), old_text);
    // Hidden files are listed too, so a leftover temporary file whose name starts with a dot would
    // be found.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"0041.chr"});
}

// The failure comes late here, after the whole text has been accepted into the buffer. A writer
// that looked only at the results of its write calls would report success and lose the old glyph.
void tst_glyph_file::full_disk_keeps_old_file()
{
    full_disk disk;
    QVERIFY(disk.valid());
    const QString path = disk.file_path("0041.chr");
    const QByteArray old_text("12\n1;0;6;14\n6;14;11;0\n");
    QVERIFY(write_bytes(path, old_text));
    char_symbol g;
    g.width = 9;
    g.strokes = {line(1, 2, 3, 4), line(5, 6, 7, 8)};

    // The glyph fits in Qt's write buffer: only the last flush can fail.
    disk.fill();
    modal_answer box;
    answer_next_modal(&box, "OK");
    const bool written = write_glyph_file(nullptr, path, g);
    disk.release();
    QVERIFY(!written);
    QVERIFY(box.answered);
    QCOMPARE(box.text, QString("Cannot write file %1:\n%2.").arg(path, disk.reason()));
    QCOMPARE(file_bytes(path), old_text);
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"0041.chr"});
}

void tst_glyph_file::only_regular_files_are_read_data()
{
    QTest::addColumn<QString>("kind");  // what make_special_file builds, or a device
    QTest::addColumn<QString>("reason");
    const QString not_regular("It is not a regular file (a pipe, device or socket)");
    QTest::newRow("fifo") << "fifo" << not_regular;
    QTest::newRow("link to a fifo") << "link to fifo" << not_regular;
    QTest::newRow("socket") << "socket" << not_regular;
    QTest::newRow("/dev/zero") << "/dev/zero" << not_regular;
    QTest::newRow("folder") << "folder"
                            << "It is a folder, not a file";
    // One byte over the limit is the smallest size refused. The message has its numbers written
    // out, so a change of glyph_file_size_limit must be carried over to these rows.
    QTest::newRow("just over the size limit") << QString("sparse:%1").arg(glyph_file_size_limit + 1)
                                              << QString("The file is too large (1048577 bytes, at most 1048576)");
    QTest::newRow("1 GiB") << "sparse:1073741824"
                           << "The file is too large (1073741824 bytes, at most 1048576)";
}

// Tries each path quietly, then with the box. The kind of file must be found out before a normal
// open or read: opening a fifo that has no writer waits, and /dev/zero never ends.
void tst_glyph_file::only_regular_files_are_read()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QString path = dir.filePath("0041.chr");
    std::unique_ptr<bound_socket> socket;
    if (kind.startsWith("/dev/")) {
        if (!QFileInfo::exists(kind))
            QSKIP("no such device here");
        path = kind;
    } else {
        QVERIFY(make_special_file(kind, path, socket));
    }
    char_symbol g = used_glyph();
    QVERIFY(!read_glyph_file(nullptr, path, g, 0));
    QVERIFY(same_glyph(g, used_glyph()));

    modal_answer box;
    answer_next_modal(&box, "OK");
    QVERIFY(!read_glyph_file(nullptr, path, g, 1));
    QVERIFY(box.answered);
    QCOMPARE(box.title, QString("Ardvin"));
    QCOMPARE(box.text, QString("Cannot open file %1:\n%2.").arg(path, reason));
    QVERIFY(same_glyph(g, used_glyph()));

    // At the limit, the file is still read.
    if (kind.startsWith("sparse:")) {
        QFile file(path);
        // Cuts the sparse file to exactly 1048576 bytes, to show that the limit itself is still
        // accepted.
        QVERIFY(file.resize(glyph_file_size_limit));
        QVERIFY(read_glyph_file(nullptr, path, g, 0));
    }
}

// A glyph's code is its file name without the ending, read as hex in either case: 00e9.chr gives
// 0xE9, add.txt gives 0xADD, and readme, which is no hex number, gives 0.
void tst_glyph_file::load_font_folder()
{
    QTemporaryDir dir;
    QVERIFY(write_bytes(dir.filePath("0041.chr"), "5\n1;0;1;14\n"));
    QVERIFY(write_bytes(dir.filePath("41.chr"), "7\n2;0;2;14\n"));         // same code, later by name
    QVERIFY(write_bytes(dir.filePath("readme.txt"), "9\nnot a glyph\n"));  // code 0
    QVERIFY(write_bytes(dir.filePath("add.txt"), "3\n"));                  // code 0xADD
    QVERIFY(write_bytes(dir.filePath("00e9.chr"), "6\n2;2;2;2\n"));
    QVERIFY(QDir(dir.path()).mkpath("0042"));
    QVERIFY(write_bytes(dir.filePath("0042/0043.chr"), "4\n"));  // inside a subfolder
    QVERIFY(QDir(dir.path()).mkpath("0044.chr"));                // a folder, skipped

    // The font is a global, so it is emptied first; the keys checked below then come from this
    // folder alone.
    vector_font.clear();
    vector_font_dir = dir.path();
    load_vector_font();

    QList<qint32> codes = vector_font.keys();
    std::sort(codes.begin(), codes.end());
    // 0x42, 0x43 and 0x44 must be absent: neither a folder nor a file inside one becomes a glyph.
    QCOMPARE(codes, (QList<qint32>{0, 0x41, 0xE9, 0xADD}));
    // The width 7 is from 41.chr; 0041.chr has 5, so the later file replaced the earlier one.
    QCOMPARE(int(vector_font.value(0x41).width), 7);
    QCOMPARE(vector_font.value(0x41).strokes, QVector<char_line>{line(2, 0, 2, -14)});
    QCOMPARE(vector_font.value(0x41).code, 0x41);
    QCOMPARE(vector_font.value(0xE9).dots, QVector<char_point>{dot(2, -2)});
    QCOMPARE(int(vector_font.value(0).width), 9);
    QCOMPARE(vector_font.value(0).dots, QVector<char_point>{dot(0, 0)});

    // A missing folder loads nothing and reports nothing.
    vector_font.clear();
    vector_font_dir = dir.filePath("missing");
    load_vector_font();
    QVERIFY(vector_font.isEmpty());
}

QTEST_MAIN(tst_glyph_file)
#include "tst_glyph_file.moc"
