#include "design/stored/block_inflater.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "design/program/large_pages.h"
#include "design/stored/stored_checksum.h"
#include "design/stored/stored_file.h"

namespace {

// The most bytes of a stream that may give no text: the header of a block
// of the writer's takes a few hundred at most.
constexpr uLong stored_silent_stream_max = 16 * 1024;

}  // namespace

bool block_inflater::start()
{
    // The length of T that the block claims in its first four bytes.
    most = qint64(quint32(first[0]) << 24 | quint32(first[1]) << 16 | quint32(first[2]) << 8 | first[3]);
    const QByteArray head_bytes(reinterpret_cast<const char *>(first), 6);
    if (!stored_block_header_ok(head_bytes) || most > stored_text_limit || inflateInit2(&zs, -MAX_WBITS) != Z_OK) {
        state = refused_early;
        return false;
    }
    state = stream;
    kept = 0;
    // The text is never longer than the block claims: qCompress writes the
    // length exactly, so a stream that inflates past its claim is refused
    // as soon as it does, however far it would go on. zlib cannot inflate
    // more than about 1032 bytes per input byte, so a claim beyond that is
    // not believed when reserving.
    const qint64 ceiling = block_most < 0 ? most : (block_most - 4) * 1032 + 1024;
    capacity = std::min(most, ceiling) + 1;
    text.resize(int(capacity));
    advise_large_pages(text.data(), text.size());
    return true;
}

// Inflates what zs holds as input; false once the stream is refused or has
// ended.
bool block_inflater::inflate_piece()
{
    for (;;) {
        if (qint64(zs.total_out) == capacity) {
            if (capacity > most) {
                state = refused;  // more than it claims
                return false;
            }
            capacity = std::min(capacity * 2, most + 1);
            text.resize(int(capacity));
        }
        zs.next_out = reinterpret_cast<Bytef *>(text.data()) + zs.total_out;
        zs.avail_out = uInt(capacity - qint64(zs.total_out));
        const int ret = inflate(&zs, Z_NO_FLUSH);
        if (ret == Z_STREAM_END) {
            state = qint64(zs.total_out) <= most ? checksum : refused;
            return state == checksum;
        }
        // A stream of this program's writer gives its first text within
        // its first block's header; one that gives none for kilobytes
        // (empty blocks, over and over) is not read to its end.
        if (zs.total_out == 0 && zs.total_in >= stored_silent_stream_max) {
            state = refused;
            return false;
        }
        // More room, or more input.
        if (ret == Z_OK || ret == Z_BUF_ERROR) {
            if (zs.avail_out == 0)
                continue;
            if (zs.avail_in == 0)
                return true;
            if (ret == Z_OK)
                continue;
        }
        state = refused;  // corrupt or out of memory
        return false;
    }
}

bool block_inflater::feed(const uchar *data, qint64 size)
{
    while (size > 0) {
        switch (state) {
        case head: {
            const int taken = int(std::min<qint64>(size, 6 - kept));
            std::memcpy(first + kept, data, size_t(taken));
            kept += taken;
            data += taken;
            size -= taken;
            if (kept == 6 && !start())
                return false;
            break;
        }
        case stream: {
            const uInt taken = uInt(std::min<qint64>(size, std::numeric_limits<uInt>::max()));
            zs.next_in = const_cast<Bytef *>(data);
            zs.avail_in = taken;
            const bool more = inflate_piece();
            const qint64 used = qint64(taken) - zs.avail_in;
            data += used;
            size -= used;
            if (!more && state != checksum)
                return false;
            break;
        }
        case checksum: {
            const int taken = int(std::min<qint64>(size, 4 - kept));
            std::memcpy(sum + kept, data, size_t(taken));
            kept += taken;
            data += taken;
            size -= taken;
            if (kept < 4)
                break;
            const qint64 produced = qint64(zs.total_out);
            const quint32 stored = quint32(sum[0]) << 24 | quint32(sum[1]) << 16 | quint32(sum[2]) << 8 | sum[3];
            const bool right =
                produced > 0
                && stored == stored_adler32(1, reinterpret_cast<const uchar *>(text.constData()), produced);
            state = right ? sound : refused;
            return false;
        }
        case sound:
        case refused:
        case refused_early:
            return false;
        }
    }
    return true;
}

bool block_inflater::finish()
{
    if (state != sound) {
        text.clear();
        return false;
    }
    text.resize(int(zs.total_out));
    return true;
}
