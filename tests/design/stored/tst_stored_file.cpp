// The stored-file container: byte framing, refusals with their boxes, and
// saving that never loses the old file.

#include <QRandomGenerator>
#include <QTextEdit>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <zlib.h>

#include "design/stored/stored_file.h"
#include "design/stored/stored_text_check.h"
#include "design/stored/xml_sax_handler.h"
#include "design/stored/xml_writer.h"
#include "design/stored/xml_writer_deflate.h"
#include "support/full_disk.h"
#include "support/peak_memory.h"
#include "support/test_support.h"
#include "support/unusual_files.h"

// The file bytes for a block, made straight from the framing rule: bytes
// below 0x80 as they are, 0x80-0xBF after 0xC2, 0xC0-0xFF as 0xC3, b - 0x40.
static QByteArray frame_by_rule(const QByteArray &block)
{
    QByteArray out;
    for (const char ch : block) {
        const uchar b = uchar(ch);
        if (b < 0x80) {
            out.append(char(b));
        } else if (b < 0xC0) {
            out.append(char(0xC2));
            out.append(char(b));
        } else {
            out.append(char(0xC3));
            out.append(char(b - 0x40));
        }
    }
    return out;
}

// A block: the big-endian length, then T deflated at the given zlib level.
static QByteArray block_at_level(const QByteArray &text, int level)
{
    uLongf size = compressBound(uLong(text.size()));
    QByteArray stream(int(size), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef *>(stream.data()), &size, reinterpret_cast<const Bytef *>(text.constData()),
              uLong(text.size()), level);
    stream.resize(int(size));
    QByteArray block(4, Qt::Uninitialized);
    const quint32 n = quint32(text.size());
    block[0] = char(n >> 24);
    block[1] = char(n >> 16);
    block[2] = char(n >> 8);
    block[3] = char(n);
    return block + stream;
}

// A block that claims the length hint and holds a zlib stream of n zero
// bytes, deflated in pieces so that the input is never held whole.
static QByteArray zero_bomb(quint64 n, quint32 hint)
{
    z_stream zs{};
    deflateInit(&zs, Z_DEFAULT_COMPRESSION);
    const QByteArray zeros(1 << 20, '\0');
    QByteArray out(4, '\0');
    out[0] = char(hint >> 24);
    out[1] = char(hint >> 16);
    out[2] = char(hint >> 8);
    out[3] = char(hint);
    char buffer[1 << 16];
    quint64 left = n;
    int flush = Z_NO_FLUSH;
    do {
        const uInt piece = uInt(std::min<quint64>(left, quint64(zeros.size())));
        left -= piece;
        flush = left ? Z_NO_FLUSH : Z_FINISH;
        zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.constData()));
        zs.avail_in = piece;
        do {
            zs.next_out = reinterpret_cast<Bytef *>(buffer);
            zs.avail_out = sizeof buffer;
            deflate(&zs, flush);
            out.append(buffer, int(sizeof buffer - zs.avail_out));
        } while (zs.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&zs);
    return out;
}

static void write_bytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

static QByteArray file_bytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

class tst_stored_file : public QObject {
    Q_OBJECT
private slots:
    void framing_follows_the_byte_rule();
    void every_byte_survives();
    void compressed_in_pieces_as_qcompress_data();
    void compressed_in_pieces_as_qcompress();
    void compressed_after_edits_as_qcompress();
    void kept_states_bounded_on_a_long_text();
    void decoding_equals_the_utf8_decoder_on_any_bytes();
    void characters_above_latin1_become_zero();
    void refused_files_data();
    void refused_files();
    void refused_on_its_first_bytes_data();
    void refused_on_its_first_bytes();
    void read_whole_when_its_head_is_right();
    void inflated_size_over_the_limit();
    void cannot_read_missing_file();
    void only_regular_files_are_read_data();
    void only_regular_files_are_read();
    void link_to_a_stored_file_reads();
    void text_checks_data();
    void text_checks();
    void editor_text_round_trip();
    void write_failures_data();
    void write_failures();
    void failed_write_keeps_the_old_file();
    void full_disk_keeps_the_old_file_data();
    void full_disk_keeps_the_old_file();
    void deferred_boxes_wait();
};

void tst_stored_file::framing_follows_the_byte_rule()
{
    const QByteArray text("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ardvinpcbsymbol version=\"1.4.5\">\n"
                          "  <text text=\"\xC3\xA9\xE2\x82\xAC\" />\n</ardvinpcbsymbol>\n");
    const QByteArray block = pack_stored_text(text);
    QCOMPARE(block, frame_by_rule(qCompress(text, -1)));
    const QByteArray b = decode_stored_block(block);
    QCOMPARE(uchar(b[0]), uchar(0));
    QCOMPARE(uchar(b[3]), uchar(text.size()));
    QCOMPARE(uchar(b[4]), uchar(0x78));
    QCOMPARE(uchar(b[5]), uchar(0x9C));
    QByteArray back;
    QVERIFY(unpack_stored_bytes(block, back));
    QCOMPARE(back, text);
}

void tst_stored_file::compressed_in_pieces_as_qcompress_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("piece");  // 0: pieces of random sizes
    QRandomGenerator random(5);
    QByteArray lines;
    for (int i = 0; i < 40000; ++i)
        lines += "    <node index=\"" + QByteArray::number(i) + "\" point=\""
                 + QByteArray::number(random.bounded(90000)) + ",-" + QByteArray::number(random.bounded(90000))
                 + "\" />\n";
    // Random bytes do not shrink: the block outgrows its first room.
    QByteArray noise(3 * 1024 * 1024, Qt::Uninitialized);
    for (char &c : noise)
        c = char(random.bounded(256));
    QTest::newRow("empty") << QByteArray() << 1;
    QTest::newRow("one byte") << QByteArray("<") << 1;
    QTest::newRow("lines whole") << lines << lines.size();
    QTest::newRow("lines byte by byte") << lines.left(20000) << 1;
    QTest::newRow("lines in random pieces") << lines << 0;
    QTest::newRow("noise in random pieces") << noise << 0;
}

// The writer's compression of a text handed over in pieces makes the block
// qCompress makes of the whole text.
void tst_stored_file::compressed_in_pieces_as_qcompress()
{
    QFETCH(QByteArray, text);
    QFETCH(int, piece);
    QRandomGenerator random(9);
    stored_text_deflater::forget_last_text();
    stored_text_deflater deflater;
    for (int at = 0; at < text.size();) {
        const int n = piece > 0 ? piece : 1 + int(random.bounded(300000));
        QVERIFY(deflater.feed(text.mid(at, n)));
        at += n;
    }
    QByteArray block;
    QVERIFY(deflater.finish(block));
    QVERIFY(block == qCompress(text, -1));
    QVERIFY(block == compress_stored_text(text));
}

namespace {

// The block of a text handed to a new compression in random pieces; kept
// for the next compression when stored is true, as after a save that
// succeeded.
// The block, and in file_bytes the block as the deflater hands it to the
// file, asked for before the text is kept or after it (when a later save
// of the same text encodes the kept block).
QByteArray compressed_in_random_pieces(const QByteArray &text, QRandomGenerator &random, bool stored = true,
                                       QByteArray *file_bytes = nullptr)
{
    const bool bytes_after_keep = random.bounded(2) == 1;
    stored_text_deflater deflater;
    for (int at = 0; at < text.size();) {
        const int n = 1 + int(random.bounded(200000));
        if (!deflater.feed(text.mid(at, n)))
            return QByteArray();
        at += n;
    }
    QByteArray block;
    const bool done = deflater.finish(block);
    if (done && file_bytes && !bytes_after_keep)
        *file_bytes = deflater.file_bytes();
    if (done && stored)
        deflater.keep();
    if (done && file_bytes && bytes_after_keep)
        *file_bytes = deflater.file_bytes();
    return block;
}

}  // namespace

// Each compression goes on from the kept state of the one before; a text
// changed anywhere, grown, cut short, emptied or left as it was still gives
// qCompress's block of the whole text.
void tst_stored_file::compressed_after_edits_as_qcompress()
{
    stored_text_deflater::forget_last_text();
    QRandomGenerator random(17);
    QByteArray text;
    for (int i = 0; i < 30000; ++i)
        text += "    <via node=\"" + QByteArray::number(i) + "\" width=\"" + QByteArray::number(random.bounded(9000))
                + "\" />\n";
    QByteArray noise(600 * 1024, Qt::Uninitialized);
    for (char &c : noise)
        c = char(random.bounded(256));
    // The states are kept at every 128 kB: edits on and beside those places.
    const int spacing = 128 * 1024;
    enum edit { replace_byte, insert_bytes, remove_bytes, cut_end, append_bytes, none, empty, whole_new };
    struct step {
        const char *name;
        edit what;
        int at;              // -1: anywhere; -4, -5, -6: at, before or after the last change
        bool stored = true;  // false: the save fails after the compression
    };
    const step steps[] = {
        {"first save", whole_new, 0},
        {"same text", none, 0},
        {"first byte", replace_byte, 0},
        {"last byte", replace_byte, -2},
        {"on a state", replace_byte, 2 * spacing},
        {"before a state", replace_byte, 2 * spacing - 1},
        {"after a state", replace_byte, 3 * spacing + 1},
        {"the same byte again", replace_byte, -4},
        {"the same byte once more", replace_byte, -4},
        {"just before the last change", replace_byte, -5},
        {"after the last change", replace_byte, -6},
        {"insert", insert_bytes, -1},
        {"insert at the last change", insert_bytes, -4},
        {"remove at the last change", remove_bytes, -4},
        {"remove", remove_bytes, -1},
        {"cut at a state", cut_end, 4 * spacing},
        {"cut short", cut_end, -1},
        {"grown", append_bytes, 0},
        {"noise inserted", insert_bytes, -3},
        {"after noise", replace_byte, -1},
        {"emptied", empty, 0},
        {"after empty", whole_new, 0},
        {"anywhere 1", replace_byte, -1},
        {"anywhere 2", insert_bytes, -1},
        {"anywhere 3", remove_bytes, -1},
        {"failed save", replace_byte, -1, false},
        {"after a failed save", replace_byte, -1},
        {"failed save, then the same text", remove_bytes, -1, false},
        {"the text of the failed save", none, 0},
    };
    const QByteArray original = text;
    int last_at = 0;
    for (const step &s : steps) {
        int at = s.at == -1 ? int(random.bounded(text.size())) : s.at == -2 ? text.size() - 1 : s.at;
        if (s.at == -4)
            at = last_at;
        else if (s.at == -5)
            at = last_at - 1;
        else if (s.at == -6)
            at = last_at + 5000;
        last_at = at;
        switch (s.what) {
        case replace_byte:
            text[at] = char(text.at(at) ^ 0x21);
            break;
        case insert_bytes:
            text.insert(at, s.at == -3 ? noise : QByteArray("<track width=\"8\" />\n"));
            break;
        case remove_bytes:
            text.remove(at, 1 + int(random.bounded(3000)));
            break;
        case cut_end:
            text.truncate(at >= 0 ? at : text.size() / 3);
            break;
        case append_bytes:
            text += original.right(100000);
            break;
        case empty:
            text.clear();
            break;
        case whole_new:
            text = original;
            break;
        case none:
            break;
        }
        const qint64 kept_before = stored_text_deflater::kept_text_size();
        QByteArray file;
        const QByteArray block = compressed_in_random_pieces(text, random, s.stored, &file);
        QVERIFY2(block == qCompress(text, -1), s.name);
        QVERIFY2(file == frame_by_rule(qCompress(text, -1)), s.name);
        // A compression not stored leaves the kept one as it was.
        QCOMPARE(stored_text_deflater::kept_text_size(), s.stored ? text.size() : kept_before);
    }
}

// A text of many times the closest spacing keeps no more states than the
// bound, still spread over the whole text, and a change near its end is
// compressed from a state close before it; forgetting frees them all.
void tst_stored_file::kept_states_bounded_on_a_long_text()
{
    stored_text_deflater::forget_last_text();
    QRandomGenerator random(29);
    QByteArray text;
    while (text.size() < 10 * 1024 * 1024)
        text += "    <track node1=\"" + QByteArray::number(random.bounded(90000)) + "\" node2=\""
                + QByteArray::number(random.bounded(90000)) + "\" width=\"1500\" />\n";
    QVERIFY(compressed_in_random_pieces(text, random) == qCompress(text, -1));
    const int max = stored_text_deflater::kept_snapshot_max;
    QVERIFY2(stored_text_deflater::kept_snapshot_count() <= max
                 && stored_text_deflater::kept_snapshot_count() > max / 2,
             qPrintable(QString::number(stored_text_deflater::kept_snapshot_count())));
    for (const int at : {text.size() - 10, text.size() / 2, 1}) {
        text[at] = '7';
        QVERIFY(compressed_in_random_pieces(text, random) == qCompress(text, -1));
        QVERIFY(stored_text_deflater::kept_snapshot_count() <= max);
    }
    stored_text_deflater::forget_last_text();
    QCOMPARE(stored_text_deflater::kept_snapshot_count(), 0);
    QCOMPARE(stored_text_deflater::kept_text_size(), 0);
}

void tst_stored_file::every_byte_survives()
{
    QByteArray block;
    for (int i = 0; i < 256; ++i)
        block.append(char(i));
    block += QByteArray("\n\r\n\0\r", 5);
    const QByteArray f = encode_stored_block(block);
    QCOMPARE(f, frame_by_rule(block));
    QCOMPARE(decode_stored_block(f), block);
}

// The block of file bytes as the definition reads it: the bytes decoded as
// UTF-8, each character its code, 0 above 255.
static QByteArray decode_by_utf8(const QByteArray &file_bytes)
{
    QByteArray block;
    for (const QChar c : QString::fromUtf8(file_bytes.constData(), file_bytes.size()))
        block.append(c.unicode() > 255 ? char(0) : char(c.unicode()));
    return block;
}

void tst_stored_file::decoding_equals_the_utf8_decoder_on_any_bytes()
{
    // Sound files, and bytes a damaged file may hold: lone lead and
    // continuation bytes, overlong and longer forms, a cut at the end, a BOM.
    QRandomGenerator rng(23);
    const QList<QByteArray> pieces = {
        "a",        "\x00",         "\x7F",         "\xC2\x80",         "\xC3\xBF", "\xC2",
        "\xC3",     "\x80",         "\xBF",         "\xC0\x80",         "\xC1\xBF", "\xC4\x80",
        "\xDF\xBF", "\xE2\x82\xAC", "\xEF\xBB\xBF", "\xF0\x9F\x98\x80", "\xFF",     "\xED\xA0\x80"};
    for (int round = 0; round < 3000; ++round) {
        QByteArray block;
        const int n = rng.bounded(40);
        for (int i = 0; i < n; ++i)
            block.append(char(rng.bounded(256)));
        // Most rounds a sound file, the rest with damage spliced in.
        QByteArray bytes = encode_stored_block(block);
        QCOMPARE(bytes, frame_by_rule(block));
        if (round % 3 != 0) {
            const int damage = 1 + rng.bounded(3);
            for (int d = 0; d < damage; ++d) {
                const QByteArray piece = pieces.at(rng.bounded(pieces.size()));
                bytes.insert(rng.bounded(bytes.size() + 1), piece.isEmpty() ? QByteArray(1, '\0') : piece);
            }
        }
        const QByteArray whole = decode_by_utf8(bytes);
        QCOMPARE(decode_stored_block(bytes), whole);
        // Decoded a few bytes at a time, sequences cut between pieces.
        for (const int piece : {1, 2, 3, 7})
            QCOMPARE(decode_stored_block(bytes, piece), whole);
    }
}

void tst_stored_file::characters_above_latin1_become_zero()
{
    // U+0100 and U+20AC are not bytes: each reads as 0.
    const QByteArray f = QString(QStringLiteral("ab") + QChar(0x100) + QChar(0x20AC) + QStringLiteral("c")).toUtf8();
    QCOMPARE(decode_stored_block(f), QByteArray("ab\0\0c", 5));
}

void tst_stored_file::refused_files_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray text("<ardvinschsymbol version=\"1.4.5\">\n</ardvinschsymbol>\n");
    const QByteArray good = qCompress(text, -1);
    QByteArray corrupt = good;
    corrupt[10] = char(corrupt[10] ^ 0x55);
    corrupt[11] = char(corrupt[11] ^ 0x55);
    QByteArray bad_checksum = good;
    bad_checksum[bad_checksum.size() - 1] = char(bad_checksum[bad_checksum.size() - 1] ^ 1);

    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("five bytes") << encode_stored_block(good.left(5));
    QTest::newRow("plain xml") << text;
    QTest::newRow("zlib level 1") << encode_stored_block(block_at_level(text, 1));
    QTest::newRow("zlib level 9") << encode_stored_block(block_at_level(text, 9));
    QTest::newRow("zlib level 2") << encode_stored_block(block_at_level(text, 2));
    QTest::newRow("corrupt stream") << encode_stored_block(corrupt);
    QTest::newRow("bad checksum") << encode_stored_block(bad_checksum);
    QTest::newRow("truncated stream") << encode_stored_block(good.left(good.size() - 6));
    QTest::newRow("checksum cut to one byte") << encode_stored_block(good.left(good.size() - 3));
    QTest::newRow("checksum cut to three bytes") << encode_stored_block(good.left(good.size() - 1));
    QTest::newRow("header only") << encode_stored_block(good.left(6));
    QTest::newRow("inflates to nothing") << encode_stored_block(qCompress(QByteArray(), -1));
    QTest::newRow("claims more than 256 MiB") << encode_stored_block(zero_bomb(100, 0x10000001u));
    QTest::newRow("inflates one byte past its claim") << encode_stored_block(zero_bomb(2000, 1999));
    QTest::newRow("claims nothing") << encode_stored_block(zero_bomb(1, 0));
}

void tst_stored_file::refused_files()
{
    QFETCH(QByteArray, bytes);
    test_environment env;
    const QString path = env.path() + "/part.ssf";
    write_bytes(path, bytes);

    QByteArray text("untouched");
    QVERIFY(!unpack_stored_bytes(bytes, text));
    QVERIFY(text.isEmpty());

    modal_answer box;
    answer_next_modal(&box);
    xml_sax_handler handler;
    handler.file.setFileName(path);
    QVERIFY(!handler.read_file());
    QVERIFY(box.answered);
    QCOMPARE(box.title, QString("Error"));
    QCOMPARE(box.text, QString("The file %1 is not an Ardvin file.").arg(path));
    QVERIFY(handler.text_buffer.isEmpty());
}

void tst_stored_file::refused_on_its_first_bytes_data()
{
    QTest::addColumn<QByteArray>("head");
    const QByteArray text("<ardvinschsymbol version=\"1.4.5\">\n</ardvinschsymbol>\n");
    QTest::newRow("plain xml") << text;
    QTest::newRow("zlib level 9") << encode_stored_block(block_at_level(text, 9));
    QTest::newRow("claims more than 256 MiB") << encode_stored_block(zero_bomb(100, 0x10000001u));
    // Characters above 0xFF read as zero bytes: no header.
    QTest::newRow("wide characters") << QString(QStringLiteral("ab") + QChar(0x100) + QChar(0x20AC) + "xy").toUtf8();
}

// A large file of another kind is refused on its first bytes: the rest of
// it is never read.
void tst_stored_file::refused_on_its_first_bytes()
{
    QFETCH(QByteArray, head);
    test_environment env;
    const QString path = env.path() + "/big.ssf";
    write_bytes(path, head + QByteArray(4 << 20, 'x'));

    modal_answer box;
    answer_next_modal(&box);
    xml_sax_handler handler;
    handler.file.setFileName(path);
    QVERIFY(!handler.read_file());
    QCOMPARE(box.text, QString("The file %1 is not an Ardvin file.").arg(path));
    QVERIFY(handler.text_buffer.isEmpty());
    QVERIFY(handler.file.isOpen());
    QVERIFY2(handler.file.pos() <= 64, qPrintable(QString::number(handler.file.pos())));
}

// A stored file whose first characters take two bytes each (a length with
// bytes from 0x80 up) is read whole.
void tst_stored_file::read_whole_when_its_head_is_right()
{
    const QByteArray text = "<ardvinschsymbol>" + QByteArray(0x80E8 - 35, ' ') + "</ardvinschsymbol>";
    QCOMPARE(text.size(), 0x80E8);
    const QByteArray bytes = pack_stored_text(text);
    QVERIFY(bytes.startsWith(QByteArray("\0\0\xC2\x80\xC3\xA8\x78\xC2\x9C", 9)));
    test_environment env;
    const QString path = env.path() + "/long.ssf";
    write_bytes(path, bytes);
    QFile file(path);
    QByteArray read;
    QString reason;
    QCOMPARE(int(read_stored_file(file, read, reason)), int(stored_ok));
    QCOMPARE(read, text);
}

void tst_stored_file::inflated_size_over_the_limit()
{
    // A small file whose stream inflates past the limit while it claims
    // little: refused once it passes its claim, without the memory of the
    // text it would inflate to.
    const QByteArray block = zero_bomb(quint64(stored_text_limit) + 1, 1000);
    QVERIFY(block.size() < 2 * 1024 * 1024);
    QByteArray text;
    if (reset_peak_memory()) {
        const qint64 before = peak_memory_kib();
        QVERIFY(!inflate_stored_block(block, text));
        const qint64 grown = peak_memory_kib() - before;
        QVERIFY2(grown < 16 * 1024, qPrintable(QString::number(grown)));
    }
    QVERIFY(!inflate_stored_block(block, text));
    QVERIFY(text.isEmpty());
    // A claim above the text only reserves less than it claims.
    QVERIFY(inflate_stored_block(zero_bomb(5000, stored_text_limit), text));
    QCOMPARE(text, QByteArray(5000, '\0'));
    // Exactly at the limit is still a text.
    QVERIFY(inflate_stored_block(zero_bomb(stored_text_limit, stored_text_limit), text));
    QCOMPARE(quint32(text.size()), stored_text_limit);
}

void tst_stored_file::cannot_read_missing_file()
{
    test_environment env;
    const QString path = env.path() + "/none.tvn";
    modal_answer box;
    answer_next_modal(&box);
    xml_sax_handler handler;
    handler.file.setFileName(path);
    QVERIFY(!handler.read_file());
    QCOMPARE(box.title, QString("Error"));
    QCOMPARE(box.text, QString("Cannot read file %1:\nNo such file or directory.").arg(path));
}

void tst_stored_file::only_regular_files_are_read_data()
{
    QTest::addColumn<QString>("kind");  // what make_special_file builds, or a device
    QTest::addColumn<QString>("reason");
    const QString not_regular("It is not a regular file (a pipe, device or socket)");
    // 2 * (4 + zlib's bound for 256 MiB): the packed file of the largest text.
    const qint64 limit = 537034802;
    QCOMPARE(stored_file_size_limit(), limit);

    QTest::newRow("fifo") << "fifo" << not_regular;
    QTest::newRow("link to a fifo") << "link to fifo" << not_regular;
    QTest::newRow("socket") << "socket" << not_regular;
    QTest::newRow("/dev/zero") << "/dev/zero" << not_regular;
    QTest::newRow("/dev/urandom") << "/dev/urandom" << not_regular;
    QTest::newRow("folder") << "folder"
                            << "It is a folder, not a file";
    QTest::newRow("1 GiB file") << "sparse:1073741824"
                                << QString("The file is too large (1073741824 bytes, at most %1)").arg(limit);
    QTest::newRow("one byte over the limit")
        << QString("sparse:%1").arg(limit + 1)
        << QString("The file is too large (%1 bytes, at most %2)").arg(limit + 1).arg(limit);
}

void tst_stored_file::only_regular_files_are_read()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    test_environment env;
    QString path = env.path() + "/hostile.tvn";
    std::unique_ptr<bound_socket> socket;
    if (kind.startsWith("/dev/")) {
        if (!QFileInfo::exists(kind))
            QSKIP("no such device here");
        path = kind;
    } else {
        QVERIFY(make_special_file(kind, path, socket));
    }

    // A pipe would block the open and a device would never end: both are
    // refused before anything is opened, as is a file too large to be one.
    modal_answer box;
    answer_next_modal(&box);
    xml_sax_handler handler;
    handler.file.setFileName(path);
    QVERIFY(!handler.read_file());
    QVERIFY(box.answered);
    QCOMPARE(box.title, QString("Error"));
    QCOMPARE(box.text, QString("Cannot read file %1:\n%2.").arg(path, reason));
    QVERIFY(!handler.file.isOpen());
    QVERIFY(handler.text_buffer.isEmpty());
}

void tst_stored_file::link_to_a_stored_file_reads()
{
    test_environment env;
    const QByteArray text("<ardvinschsymbol version=\"1.4.5\">\n</ardvinschsymbol>\n");
    write_bytes(env.path() + "/real.ssf", pack_stored_text(text));
    QVERIFY(QFile::link(env.path() + "/real.ssf", env.path() + "/link.ssf"));
    xml_sax_handler handler;
    handler.file.setFileName(env.path() + "/link.ssf");
    QVERIFY(handler.read_file());
    QCOMPARE(handler.text_buffer, text);
}

void tst_stored_file::text_checks_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");  // 0: the text may be parsed
    QTest::addColumn<QString>("message");
    const QByteArray head("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ardvinproject>\n");
    const QString subset("The DOCTYPE has an internal subset; an Ardvin file declares no entities.");

    // What a stored file may hold, up to the edges of UTF-8.
    QTest::newRow("plain") << head + "<ardvinproject/>\n" << 0 << QString();
    QTest::newRow("edges of UTF-8")
        << head
               + "<t a=\"\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBD\xEF\xBF\xBD"
                 "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF\"/>\n"
        << 0 << QString();
    QTest::newRow("U+FFFD as written for a forbidden character") << head + "<t a=\"\xEF\xBF\xBD\"/>" << 0 << QString();
    QTest::newRow("bracket quoted in the DOCTYPE") << QByteArray("<!DOCTYPE a SYSTEM \"x[y\">\n<a/>") << 0 << QString();
    QTest::newRow("DOCTYPE as attribute text") << head + "<t a=\"&lt;!DOCTYPE [\"/>" << 0 << QString();

    // Entities.
    QTest::newRow("internal subset") << head + "<!DOCTYPE x [<!ENTITY a \"b\">]>\n" << 3 << subset;
    QTest::newRow("empty internal subset")
        << QByteArray("<!DOCTYPE ardvinproject []>\n<ardvinproject/>") << 1 << subset;
    QTest::newRow("subset after a quoted >") << QByteArray("\n<!DOCTYPE a PUBLIC \">\" \"'\"\n[ ]>") << 3 << subset;
    QTest::newRow("entity without a DOCTYPE") << head + "<ardvinproject>\n<!ENTITY a \"b\">\n"
                                              << 4 << "Entity declaration; an Ardvin file declares no entities.";

    // Characters.
    QTest::newRow("NUL") << head + QByteArray("<t a=\"x\0y\"/>\n", 13) << 3 << "Character U+0000 (NUL) is not allowed.";
    QTest::newRow("NUL as the last byte")
        << head + QByteArray("\0", 1) << 3 << "Character U+0000 (NUL) is not allowed.";
    QTest::newRow("U+FFFE") << head + "\n<t a=\"\xEF\xBF\xBE\"/>" << 4 << "Character U+FFFE is not allowed.";
    QTest::newRow("U+FFFF") << head + "<t a=\"\xEF\xBF\xBF\"/>" << 3 << "Character U+FFFF is not allowed.";
    QTest::newRow("first surrogate half")
        << head + "<t a=\"\xED\xA0\x80\"/>" << 3 << "Character U+D800 (a surrogate half) is not allowed.";
    QTest::newRow("last surrogate half") << head + "<t a=\"\xED\xBF\xBF\"/>" << 3
                                         << "Character U+DFFF (a surrogate half) is not allowed.";
    QTest::newRow("stray continuation byte") << head + "<t a=\"\x80\"/>" << 3 << "Invalid UTF-8 (byte 0x80).";
    QTest::newRow("overlong NUL") << head + "<t a=\"\xC0\x80\"/>" << 3 << "Invalid UTF-8 (byte 0xC0).";
    QTest::newRow("overlong three bytes") << head + "<t a=\"\xE0\x9F\xBF\"/>" << 3 << "Invalid UTF-8 (byte 0xE0).";
    QTest::newRow("overlong four bytes") << head + "<t a=\"\xF0\x8F\xBF\xBF\"/>" << 3 << "Invalid UTF-8 (byte 0xF0).";
    QTest::newRow("beyond U+10FFFF") << head + "<t a=\"\xF4\x90\x80\x80\"/>" << 3 << "Invalid UTF-8 (byte 0xF4).";
    QTest::newRow("byte 0xFF") << head + "<t a=\"\xFF\"/>" << 3 << "Invalid UTF-8 (byte 0xFF).";
    QTest::newRow("sequence cut by a quote") << head + "<t a=\"\xE2\x82\"/>" << 3 << "Invalid UTF-8 (byte 0xE2).";
    QTest::newRow("sequence cut by the end") << head + "\xF0\x9F\x98" << 3 << "Invalid UTF-8 (byte 0xF0).";

    // Entity declarations in either order, and at the first byte.
    QTest::newRow("entity before a DOCTYPE with a subset")
        << QByteArray("<!ENTITY a \"b\">\n<!DOCTYPE x [ ]>") << 2 << subset;
    QTest::newRow("entity at the first byte")
        << QByteArray("<!ENTITY a \"b\">") << 1 << "Entity declaration; an Ardvin file declares no entities.";
    QTest::newRow("! at the first byte") << QByteArray("!<!DOCTYPE a [") << 1 << subset;
    QTest::newRow("! with nothing before") << QByteArray("!DOCTYPE a [") << 0 << QString();
    // Each refused character at every place within the eight and the
    // thirty-two bytes that are looked at together, after ASCII and after a
    // character beyond it.
    for (int offset = 0; offset < 70; ++offset) {
        for (const char *lead : {"", "\xC3\xA9"}) {
            const QByteArray before = head + "<t a=\"" + lead + QByteArray(offset, 'x');
            const QString after = QStringLiteral(" after %1%2 bytes").arg(*lead ? "e and " : "").arg(offset);
            QTest::newRow(qPrintable("NUL" + after))
                << before + QByteArray("\0\"/>", 3) << 3 << "Character U+0000 (NUL) is not allowed.";
            QTest::newRow(qPrintable("byte 0x80" + after)) << before + "\x80\"/>" << 3 << "Invalid UTF-8 (byte 0x80).";
            QTest::newRow(qPrintable("U+FFFF" + after))
                << before + "\n\xEF\xBF\xBF" << 4 << "Character U+FFFF is not allowed.";
            QTest::newRow(qPrintable("nothing refused" + after)) << before + "\xE2\x82\xAC\"/>" << 0 << QString();
        }
    }
}

void tst_stored_file::text_checks()
{
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    QFETCH(QString, message);
    stored_text_refusal refusal;
    QCOMPARE(check_stored_text(text, refusal), line == 0);
    QCOMPARE(refusal.line, line);
    QCOMPARE(refusal.message, message);
}

void tst_stored_file::editor_text_round_trip()
{
    test_environment env;
    const QString path = env.path() + "/edited.tvn";
    QTextEdit editor;
    // Not XML at all, with a CR, a NUL-free mix of scripts and no final newline.
    const QString text = QStringLiteral("<broken attr=\"x\r\n\u00e9\u4e2d\t&<");
    editor.setPlainText(text);
    xml_writer writer;
    QVERIFY(writer.save_text(path, &editor));
    QCOMPARE(file_bytes(path), pack_stored_text(editor.toPlainText().toUtf8()));

    QTextEdit shown;
    shown.setPlainText("old");
    xml_sax_handler handler;
    QVERIFY(handler.load_text(path, &shown));
    QCOMPARE(shown.toPlainText(), editor.toPlainText());
    QVERIFY(!handler.file.isOpen());

    // A file that is not stored leaves the editor as it was.
    write_bytes(path, "plain");
    modal_answer box;
    answer_next_modal(&box);
    xml_sax_handler second;
    QVERIFY(!second.load_text(path, &shown));
    QCOMPARE(box.text, QString("The file %1 is not an Ardvin file.").arg(path));
    QCOMPARE(shown.toPlainText(), editor.toPlainText());
}

void tst_stored_file::write_failures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing folder") << "%1/no/such/folder/x.tvn" << QString();
    QTest::newRow("folder as file") << "%1" << QString();
    QTest::newRow("full device") << "/dev/full" << QString("It is not a regular file (a pipe, device or socket)");
}

void tst_stored_file::write_failures()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);
    test_environment env;
    path = path.arg(env.path());
    if (path == "/dev/full" && !QFileInfo("/dev/full").exists())
        QSKIP("no /dev/full here");
    const QStringList before = QDir("/dev").entryList(QDir::Files | QDir::System | QDir::Hidden);

    QTextEdit editor;
    editor.setPlainText(QString(100000, QChar('x')));
    modal_answer box;
    answer_next_modal(&box);
    xml_writer writer;
    QVERIFY(!writer.save_text(path, &editor));
    QVERIFY(box.answered);
    QCOMPARE(box.title, QString("Ardvin"));
    QVERIFY2(box.text.startsWith(QString("Cannot write file %1:\n").arg(path)), qPrintable(box.text));
    QVERIFY(box.text.endsWith("."));
    if (!reason.isEmpty())
        QVERIFY2(box.text.contains(reason), qPrintable(box.text));
    // The device is refused before it is opened: nothing is left beside it.
    QCOMPARE(QDir("/dev").entryList(QDir::Files | QDir::System | QDir::Hidden), before);
    QVERIFY(QFileInfo("/dev/full").exists() || path != "/dev/full");
}

void tst_stored_file::failed_write_keeps_the_old_file()
{
    test_environment env;
    const QString path = env.path() + "/board.tvn";
    const QByteArray old = pack_stored_text("<ardvinproject version=\"1.4.5\">\n</ardvinproject>\n");
    write_bytes(path, old);

    // Random text does not compress, so the write runs into the size limit.
    QString noise;
    QRandomGenerator rng(7);
    for (int i = 0; i < 200000; ++i)
        noise.append(QChar(0x21 + int(rng.bounded(90))));
    QTextEdit editor;
    editor.setPlainText(noise);

    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 50000;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    modal_answer box;
    answer_next_modal(&box);
    xml_writer writer;
    const bool saved_ok = writer.save_text(path, &editor);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);

    QVERIFY(!saved_ok);
    QCOMPARE(box.title, QString("Ardvin"));
    QVERIFY2(box.text.startsWith(QString("Cannot write file %1:\n").arg(path)), qPrintable(box.text));
    QCOMPARE(file_bytes(path), old);
    // Nothing but the old file is left in its folder.
    QCOMPARE(QDir(env.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"board.tvn"});

    // And a write that fits replaces it.
    editor.setPlainText("<ardvinproject/>");
    QVERIFY(writer.save_text(path, &editor));
    QCOMPARE(file_bytes(path), pack_stored_text("<ardvinproject/>"));
}

// Printable characters that do not compress: the packed file is about as
// long as the text.
static QString noise(int size, quint32 seed)
{
    QString text;
    QRandomGenerator rng(seed);
    for (int i = 0; i < size; ++i)
        text.append(QChar(0x21 + int(rng.bounded(90))));
    return text;
}

void tst_stored_file::full_disk_keeps_the_old_file_data()
{
    QTest::addColumn<int>("size");
    // Qt holds up to 16 KiB in its write buffer and writes a larger block
    // directly: a small file fails only in the last flush.
    QTest::newRow("tiny file") << 40;
    QTest::newRow("below the write buffer") << 12000;
    QTest::newRow("just above the write buffer") << 17000;
    QTest::newRow("well above the write buffer") << 120000;
}

void tst_stored_file::full_disk_keeps_the_old_file()
{
    QFETCH(int, size);
    test_environment env;
    full_disk disk;
    QVERIFY(disk.valid());
    if (!disk.mounted())
        qInfo("no tmpfs may be mounted here: a file-size limit stands in for the full disk");
    const QString path = disk.file_path("part.ssf");
    const QByteArray old = pack_stored_text(noise(3000, 11).toUtf8());
    write_bytes(path, old);
    QTextEdit editor;
    editor.setPlainText(noise(size, 5));

    disk.fill();
    modal_answer box;
    answer_next_modal(&box);
    xml_writer writer;
    const bool saved = writer.save_text(path, &editor);
    disk.release();

    QVERIFY(!saved);
    QVERIFY(box.answered);
    QCOMPARE(box.title, QString("Ardvin"));
    QCOMPARE(box.text, QString("Cannot write file %1:\n%2.").arg(path, disk.reason()));
    QCOMPARE(file_bytes(path), old);
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"part.ssf"});

    // With room again the same save goes through.
    QVERIFY(writer.save_text(path, &editor));
    QCOMPARE(file_bytes(path), pack_stored_text(editor.toPlainText().toUtf8()));
}

void tst_stored_file::deferred_boxes_wait()
{
    test_environment env;
    modal_answer box;
    {
        file_warning_deferral hold;
        xml_sax_handler handler;
        handler.file.setFileName(env.path() + "/none.ssf");
        // Armed before the read: a box shown during it would be answered.
        answer_next_modal(&box);
        QVERIFY(!handler.read_file());
        // No box ran while the deferral held it back, nor is one queued.
        QCoreApplication::processEvents();
        QVERIFY(!box.answered);
    }
    QVERIFY(box.answered);
    QCOMPARE(box.text, QString("Cannot read file %1:\nNo such file or directory.").arg(env.path() + "/none.ssf"));
}

QTEST_MAIN(tst_stored_file)
#include "tst_stored_file.moc"
