#include "design/stored/stored_file.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QMessageBox>

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "design/program/large_pages.h"
#include "design/program/window_hooks.h"
#include "design/stored/block_inflater.h"
#include "design/stored/file_commit.h"
#include "design/stored/file_open_check.h"

QByteArray compress_stored_text(const QByteArray &text)
{
    return qCompress(text, -1);
}

QByteArray encode_stored_block(const QByteArray &block)
{
    // Each byte as the UTF-8 form of the character of its code: one byte
    // below 0x80, else 0xC0 | b >> 6 and 0x80 | b & 0x3F.
    const auto *in = reinterpret_cast<const uchar *>(block.constData());
    const int size = block.size();
    int high = 0;
    for (int i = 0; i < size; ++i)
        high += in[i] >> 7;
    // One spare byte: every byte writes two and moves on by its length, so
    // the compressed bytes, high bits at random, take no branch.
    QByteArray bytes(size + high + 1, Qt::Uninitialized);
    auto *out = reinterpret_cast<uchar *>(bytes.data());
    for (int i = 0; i < size; ++i) {
        const unsigned b = in[i];
        const unsigned two = b >> 7;
        const unsigned lead = 0u - two;  // all ones for a byte of two
        out[0] = uchar((b & ~lead) | ((0xC0 | b >> 6) & lead));
        out[1] = uchar(0x80 | (b & 0x3F));
        out += 1 + two;
    }
    bytes.resize(size + high);
    return bytes;
}

// One character of a block's file bytes: its code written at out, and the
// bytes it took (none for a character of another kind). Taken without a
// branch on its length: half the bytes of a block are above 0x7F, in no
// order a branch could guess.
static inline int plain_character(const uchar *in, uchar *out)
{
    const unsigned b = in[0];
    const unsigned next = in[1];
    const unsigned high = b >> 7;
    const unsigned two = unsigned((b & 0xFE) == 0xC2) & unsigned((next & 0xC0) == 0x80);
    const unsigned pair = 0u - two;  // all ones for a character of two bytes
    *out = uchar((b & ~pair) | (((b & 0x03) << 6 | (next & 0x3F)) & pair));
    return int(1 - high + 2 * two);
}

// Every character of the size bytes at in as its code, written at out (at
// most a byte a byte), when the bytes hold nothing but one-byte characters
// and sound two-byte ones of codes up to 255: answers the bytes written, or
// -1 for anything else, which the full decoder then reads.
static qint64 decode_plain_bytes(const uchar *in, qint64 size, uchar *out)
{
    // Each character's length waits for the one before it, so the bytes are
    // read as two halves side by side, the second written from its own
    // offset on (a half gives at most a byte per byte) and moved down after
    // the first. The second half starts at a byte that starts a character.
    qint64 split = size / 2;
    while (split < size && (in[split] & 0xC0) == 0x80)
        ++split;
    qint64 i = 0;
    qint64 j = split;
    uchar *first_out = out;
    uchar *second_out = out + split;
    // Each half stops one byte short of its end: a character reads the byte
    // after its first.
    while (i + 1 < split && j + 1 < size) {
        const int a = plain_character(in + i, first_out);
        const int b = plain_character(in + j, second_out);
        if (a == 0 || b == 0)
            return -1;
        i += a;
        ++first_out;
        j += b;
        ++second_out;
    }
    const auto rest = [in](qint64 &at, qint64 stop, uchar *&to) {
        while (at + 1 < stop) {
            const int taken = plain_character(in + at, to);
            if (taken == 0)
                return false;
            at += taken;
            ++to;
        }
        if (at < stop) {
            if (in[at] >= 0x80)
                return false;
            *to++ = in[at++];
        }
        return true;
    };
    if (!rest(i, split, first_out) || !rest(j, size, second_out))
        return -1;
    const qptrdiff second_size = second_out - (out + split);
    std::memmove(first_out, out + split, size_t(second_size));
    return (first_out - out) + second_size;
}

// Size bytes of a file, decoded as UTF-8 and each character written at out
// as its code (0 above 255); answers where out ends. The bytes begin where
// a character begins whatever came before (see character_cut); file_start:
// they begin the file. The decoder drops a byte order mark at its start:
// within the whole, past the file's start, it is the character U+FEFF.
static char *decode_utf8_piece(const char *bytes, qint64 size, bool file_start, char *out)
{
    if (!file_start && size >= 3 && std::memcmp(bytes, "\xEF\xBB\xBF", 3) == 0) {
        *out++ = char(0);
        bytes += 3;
        size -= 3;
    }
    for (const QChar c : QString::fromUtf8(bytes, int(size))) {
        const ushort code = c.unicode();
        *out++ = code > 255 ? char(0) : char(code);
    }
    return out;
}

QByteArray decode_stored_block(const QByteArray &file_bytes, int piece)
{
    const auto *in = reinterpret_cast<const uchar *>(file_bytes.constData());
    QByteArray block(file_bytes.size(), Qt::Uninitialized);
    const qint64 plain = decode_plain_bytes(in, file_bytes.size(), reinterpret_cast<uchar *>(block.data()));
    if (plain >= 0) {
        block.truncate(int(plain));
        return block;
    }
    // At most one byte a file byte. The pieces end after an ASCII byte,
    // where no sequence is open, so that each is decoded as it would be
    // within the whole.
    char *out = block.data();
    const char *bytes = file_bytes.constData();
    const qint64 size = file_bytes.size();
    piece = std::max(piece, 1);
    for (qint64 at = 0; at < size;) {
        qint64 stop = std::min<qint64>(size, at + piece);
        while (stop < size && uchar(bytes[stop - 1]) >= 0x80)
            ++stop;
        out = decode_utf8_piece(bytes + at, stop - at, at == 0, out);
        at = stop;
    }
    block.truncate(int(out - block.constData()));
    return block;
}

bool stored_block_header_ok(const QByteArray &block)
{
    return block.size() >= 6 && uchar(block.at(4)) == 0x78 && uchar(block.at(5)) == 0x9C;
}

// The length of T that a block claims in its first four bytes.
static quint32 claimed_length(const QByteArray &block)
{
    const auto *bytes = reinterpret_cast<const uchar *>(block.constData());
    return quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 | bytes[3];
}

// The first bytes of a file that decide its block's first six bytes: six
// characters of at most four bytes each, and the few the decoder looks
// ahead.
static constexpr qint64 stored_head_bytes = 32;

// A block beginning with head can be inflated: its header is right and it
// claims no text over the limit.
static bool stored_head_ok(const QByteArray &head)
{
    return stored_block_header_ok(head) && claimed_length(head) <= stored_text_limit;
}

bool inflate_stored_block(const QByteArray &block, QByteArray &text)
{
    block_inflater inflater(text, block.size());
    inflater.feed(reinterpret_cast<const uchar *>(block.constData()), block.size());
    return inflater.finish();
}

// The last place before size where the bytes may be cut so that what
// follows is decoded as it would be within the whole: before a byte that
// is no continuation byte, after an ASCII byte, or after three
// continuation bytes (no sequence reads past them); 0 when there is none.
// Any four bytes hold such a place.
static qint64 character_cut(const uchar *bytes, qint64 size)
{
    const auto continuation = [bytes](qint64 at) { return (bytes[at] & 0xC0) == 0x80; };
    for (qint64 at = size - 1; at > 0; --at) {
        if (!continuation(at) || bytes[at - 1] < 0x80
            || (at >= 3 && continuation(at - 1) && continuation(at - 2) && continuation(at - 3)))
            return at;
    }
    return 0;
}

// The file bytes read at a time: a stream that does not inflate is refused
// after its first piece.
static constexpr qint64 stored_read_piece = 64 * 1024;

bool unpack_stored_device(QIODevice &device, QByteArray &text)
{
    const qint64 block_most = device.isSequential() ? -1 : std::max<qint64>(0, device.size() - device.pos());
    block_inflater inflater(text, block_most);
    QByteArray bytes;  // read and not yet decoded: a cut character's first bytes, then a piece
    QByteArray block(int(stored_read_piece) + 4, Qt::Uninitialized);
    bool file_start = true;
    for (bool more = true; more;) {
        const qint64 kept = bytes.size();
        bytes.resize(int(kept + stored_read_piece));
        const qint64 got = device.read(bytes.data() + kept, stored_read_piece);
        const bool end = got <= 0;
        bytes.resize(int(kept + std::max<qint64>(got, 0)));
        const auto *in = reinterpret_cast<const uchar *>(bytes.constData());
        const qint64 cut = end ? bytes.size() : character_cut(in, bytes.size());
        auto *out = reinterpret_cast<uchar *>(block.data());
        qint64 decoded = decode_plain_bytes(in, cut, out);
        if (decoded < 0)
            decoded = decode_utf8_piece(bytes.constData(), cut, file_start, block.data()) - block.constData();
        file_start = file_start && cut == 0;
        bytes.remove(0, int(cut));
        more = inflater.feed(out, decoded) && !end;
    }
    return inflater.finish();
}

QByteArray pack_stored_text(const QByteArray &text)
{
    return encode_stored_block(compress_stored_text(text));
}

bool unpack_stored_bytes(const QByteArray &file_bytes, QByteArray &text)
{
    return inflate_stored_block(decode_stored_block(file_bytes), text);
}

qint64 stored_file_size_limit()
{
    // The block of the largest text: its length, then zlib's worst case for
    // that text; each byte of the block is one or two bytes in the file.
    return 2 * (4 + qint64(compressBound(stored_text_limit)));
}

stored_read_result read_stored_file(QFile &file, QByteArray &text, QString &reason)
{
    text.clear();
    reason.clear();
    if (!open_regular_file(file, stored_file_size_limit(), reason))
        return stored_cannot_open;
    // The header and the length claim are the block's first six bytes, each
    // decoded from at most four bytes of the file: they are checked on the
    // first bytes alone, so that a large file of another kind is refused
    // before its body is read.
    const QByteArray head = file.read(stored_head_bytes);
    if (!file.atEnd() && !stored_head_ok(decode_stored_block(head).left(6)))
        return stored_not_ardvin;
    if (!file.seek(0)) {
        file.close();
        reason = file.errorString();
        return stored_cannot_open;
    }
    if (!unpack_stored_device(file, text))
        return stored_not_ardvin;
    return stored_ok;
}

bool read_stored_file_reporting(QFile &file, QByteArray &text, bool report_not_ardvin)
{
    QString reason;
    switch (read_stored_file(file, text, reason)) {
    case stored_ok:
        return true;
    case stored_cannot_open:
        show_file_warning(QObject::tr("Error"), cannot_read_message(file.fileName(), reason));
        return false;
    case stored_not_ardvin:
        break;
    }
    if (report_not_ardvin)
        show_file_warning(QObject::tr("Error"), not_ardvin_message(file.fileName()));
    return false;
}

QString cannot_read_message(const QString &file_name, const QString &reason)
{
    return QObject::tr("Cannot read file %1:\n%2.").arg(file_name, reason);
}

QString cannot_read_files_message(const QList<QPair<QString, QString>> &files)
{
    if (files.size() == 1)
        return cannot_read_message(files.first().first, files.first().second);
    QString text = QObject::tr("Cannot read %1 files:").arg(files.size());
    const int listed = std::min(int(files.size()), unreadable_files_listed);
    for (int i = 0; i < listed; ++i)
        text += QLatin1Char('\n') + QObject::tr("%1: %2.").arg(files.at(i).first, files.at(i).second);
    if (files.size() > listed)
        text += QLatin1Char('\n') + QObject::tr("and %1 more.").arg(files.size() - listed);
    return text;
}

QString not_ardvin_message(const QString &file_name)
{
    return QObject::tr("The file %1 is not an Ardvin file.").arg(file_name);
}

QString cannot_write_message(const QString &file_name, const QString &reason)
{
    return QObject::tr("Cannot write file %1:\n%2.").arg(file_name, reason);
}

static file_warning_deferral *active_deferral = nullptr;

void show_file_warning(const QString &title, const QString &text)
{
    if (active_deferral) {
        active_deferral->held.append(qMakePair(title, text));
        return;
    }
    // The text names files and quotes their content: never rich text.
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, message_box_parent());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

file_warning_deferral::file_warning_deferral() : outer(active_deferral)
{
    active_deferral = this;
}

file_warning_deferral::~file_warning_deferral()
{
    release();
}

void file_warning_deferral::release()
{
    if (active_deferral == this)
        active_deferral = outer;
    const QList<QPair<QString, QString>> boxes = held;
    held.clear();
    for (const auto &box : boxes)
        show_file_warning(box.first, box.second);
}

stored_file_output::stored_file_output() = default;

stored_file_output::~stored_file_output()
{
    // An uncommitted temporary file goes with it.
    delete device;
}

bool stored_file_output::open(const QString &path)
{
    delete device;
    device = nullptr;
    error.clear();
    if (!writable_target(path, error))
        return false;
    device = new replacing_file(path);
    if (!device->open(QIODevice::WriteOnly)) {
        error = device->errorString();
        delete device;
        device = nullptr;
        return false;
    }
    return true;
}

bool stored_file_output::write_and_close(const QByteArray &text)
{
    if (!device) {
        error = QObject::tr("The file is not open");
        return false;
    }
    return write_block_and_close(compress_stored_text(text));
}

bool stored_file_output::write_block_and_close(const QByteArray &block)
{
    return write_file_bytes_and_close(encode_stored_block(block));
}

bool stored_file_output::write_file_bytes_and_close(const QByteArray &bytes)
{
    if (!device) {
        error = QObject::tr("The file is not open");
        return false;
    }
    const bool ok = write_and_commit_file(*device, bytes, error);
    delete device;
    device = nullptr;
    return ok;
}
