// A stored file read a piece at a time: decoded and inflated as its bytes
// come, it gives what the whole file gives, and a stream that does not
// inflate is refused on its first piece, without reading or holding the
// rest of the file.

#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <functional>

#include "design/stored/stored_file.h"
#include "design/stored/xml_sax_handler.h"
#include "support/peak_memory.h"
#include "support/test_support.h"

namespace {

// A file's bytes as a device that counts what is read from it and hands
// out at most read_max bytes a read. The bytes are given, or made as they
// are read by a function of their place (a file of any size held nowhere).
class counting_device : public QIODevice {
public:
    counting_device(const QByteArray &bytes, qint64 read_max) : bytes(bytes), total(bytes.size()), read_max(read_max) {}
    counting_device(std::function<char(qint64)> byte_at, qint64 size, qint64 read_max)
        : byte_at(std::move(byte_at)), total(size), read_max(read_max)
    {
    }
    qint64 size() const override { return total; }
    qint64 read_bytes = 0;

protected:
    qint64 readData(char *data, qint64 max) override
    {
        const qint64 n = std::min({max, read_max, total - pos()});
        if (n <= 0)
            return 0;
        if (byte_at) {
            for (qint64 i = 0; i < n; ++i)
                data[i] = byte_at(pos() + i);
        } else {
            std::memcpy(data, bytes.constData() + pos(), size_t(n));
        }
        read_bytes += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray bytes;
    std::function<char(qint64)> byte_at;
    qint64 total;
    qint64 read_max;
};

// Words of a project text, long enough that its file spans several pieces.
QByteArray text_of(QRandomGenerator &random, int size)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ardvinproject version=\"1.4.5\">\n";
    while (text.size() < size)
        text += "  <text value=\"" + QByteArray::number(random.generate()) + "\" />\n";
    return text + "</ardvinproject>\n";
}

// The file with every zero byte of its block spelt by another character
// that also reads as zero (a character above 0xFF, a byte that is no
// character, a byte order mark past the start), each taking several bytes
// or none the plain decoder takes: the file is still sound, but not plain.
QByteArray zeros_spelt_otherwise(const QByteArray &file, QRandomGenerator &random)
{
    static const QList<QByteArray> zeros = {"\x80", "\xBF", "\xFF", "\xE2\x82\xAC", "\xC4\x80", "\xEF\xBB\xBF"};
    QByteArray out;
    for (int i = 0; i < file.size(); ++i) {
        if (file.at(i) == '\0' && i > 0)
            out += zeros.at(random.bounded(zeros.size()));
        else
            out += file.at(i);
    }
    return out;
}

// The six bytes of a sound head: a claim of 16 bytes and the zlib header.
const QByteArray sound_head("\0\0\0\x10\x78\xC2\x9C", 7);

}  // namespace

class tst_stored_stream : public QObject {
    Q_OBJECT
private slots:
    void read_in_pieces_as_whole_data();
    void read_in_pieces_as_whole();
    void refused_on_its_first_piece_data();
    void refused_on_its_first_piece();
    void large_file_refused_before_it_is_read();
};

void tst_stored_stream::read_in_pieces_as_whole_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("sound");
    QRandomGenerator random(7);
    const QByteArray small = pack_stored_text("<ardvinschsymbol version=\"1.4.5\">\n</ardvinschsymbol>\n");
    QTest::newRow("small file") << small << true;
    QTest::newRow("bytes after the checksum") << small + QByteArray(200000, 'x') << true;
    QTest::newRow("checksum cut to three bytes") << small.left(small.size() - 1) << false;
    QTest::newRow("byte order mark first") << "\xEF\xBB\xBF" + small << true;
    for (int i = 0; i < 4; ++i) {
        // Files of several pieces, their ends at different characters.
        const QByteArray text = text_of(random, 300000 + 977 * i);
        const QByteArray file = pack_stored_text(text);
        QTest::addRow("file of %d bytes", file.size()) << file << true;
        QTest::addRow("file of %d bytes, zeros spelt otherwise", file.size())
            << zeros_spelt_otherwise(file, random) << true;
        QByteArray damaged = file;
        damaged.insert(65536 + i, "\xC3");
        QTest::addRow("file of %d bytes, a lead byte at its first piece's end", file.size()) << damaged << false;
    }
}

// A file read a piece at a time, its reads of any size, gives what the
// whole file gives: the same text, or the same refusal.
void tst_stored_stream::read_in_pieces_as_whole()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, sound);
    QByteArray whole;
    QCOMPARE(unpack_stored_bytes(bytes, whole), sound);
    for (const qint64 read_max : {qint64(1), qint64(3), qint64(7), qint64(4096), qint64(bytes.size())}) {
        // Reads of a byte: every place a piece can end.
        if (read_max == 1 && bytes.size() > 100000)
            continue;
        counting_device device(bytes, read_max);
        QVERIFY(device.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        QByteArray text("untouched");
        QCOMPARE(unpack_stored_device(device, text), sound);
        QCOMPARE(text, whole);
    }
}

void tst_stored_stream::refused_on_its_first_piece_data()
{
    QTest::addColumn<QByteArray>("filler");  // repeated after the head
    QTest::newRow("x") << QByteArray("x");
    QTest::newRow("zero bytes") << QByteArray(1, '\0');
    QTest::newRow("bytes that are no characters") << QByteArray("\xFF\xFE");
    QTest::newRow("characters above 0xFF") << QByteArray("\xE2\x82\xAC");
    QTest::newRow("the bytes 0xFF, each of two") << QByteArray("\xC3\xBF");
    // A sound stream, but of empty blocks that never end.
    QTest::newRow("empty blocks") << QByteArray("\x00\x00\x00\xC3\xBF\xC3\xBF", 7);
    QByteArray noise;
    QRandomGenerator random(3);
    for (int i = 0; i < 4096; ++i)
        noise += char(random.bounded(256));
    QTest::newRow("random bytes") << noise;
}

// A file of a sound head and filler of 400 MiB is refused having read its
// first piece alone.
void tst_stored_stream::refused_on_its_first_piece()
{
    QFETCH(QByteArray, filler);
    const qint64 size = 400LL << 20;
    counting_device device(
        [&filler](qint64 at) {
            return at < sound_head.size() ? sound_head.at(int(at)) : filler.at(int(at % filler.size()));
        },
        size, size);
    QVERIFY(device.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    QByteArray text("untouched");
    QVERIFY(!unpack_stored_device(device, text));
    QVERIFY(text.isEmpty());
    QVERIFY2(device.read_bytes <= 64 * 1024, qPrintable(QString::number(device.read_bytes)));
}

// A file near the size limit of a sound head and then zero bytes is
// refused as no Ardvin file with its first piece read, in little memory.
void tst_stored_stream::large_file_refused_before_it_is_read()
{
    test_environment env;
    const QString path = env.path() + QStringLiteral("/large.tvn");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(sound_head), qint64(sound_head.size()));
        QVERIFY(f.resize(stored_file_size_limit() - 1024));
    }
    const bool peak_known = reset_peak_memory();
    const qint64 before = peak_memory_kib();
    modal_answer box;
    answer_next_modal(&box);
    xml_sax_handler handler;
    handler.file.setFileName(path);
    QVERIFY(!handler.read_file());
    QVERIFY(box.answered);
    QCOMPARE(box.text, QString("The file %1 is not an Ardvin file.").arg(path));
    QVERIFY(handler.text_buffer.isEmpty());
    QVERIFY2(handler.file.pos() <= 64 * 1024, qPrintable(QString::number(handler.file.pos())));
    if (peak_known) {
        const qint64 grown = peak_memory_kib() - before;
        QVERIFY2(grown < 16 * 1024, qPrintable(QString::number(grown)));
    }
}

QTEST_MAIN(tst_stored_stream)
#include "tst_stored_stream.moc"
