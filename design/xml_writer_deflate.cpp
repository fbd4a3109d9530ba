#include "design/xml_writer_deflate.h"

#include <algorithm>
#include <cstring>

namespace {

// The compression's state is copied before every this many bytes of text
// (a copy holds about 270 kB of zlib's tables at the default level).
constexpr qint64 snapshot_spacing = 128 * 1024;

}  // namespace

struct stored_text_deflater::snapshot {
    snapshot() = default;
    ~snapshot() { deflateEnd(&state); }
    snapshot(const snapshot &) = delete;
    snapshot &operator=(const snapshot &) = delete;

    qint64 text_at = 0;
    z_stream state{};
};

namespace {

// The last text compressed, its block and its states (the first before the
// text's first byte).
struct kept_compression {
    QByteArray text;
    QByteArray block;
    std::vector<std::shared_ptr<const stored_text_deflater::snapshot>> snapshots;
};

kept_compression &kept()
{
    static kept_compression k;
    return k;
}

}  // namespace

stored_text_deflater::stored_text_deflater()
{
    // What compress2 does for qCompress: deflateInit at the default level.
    ok = deflateInit(&stream, Z_DEFAULT_COMPRESSION) == Z_OK;
    // The length of the text goes in front once it is known.
    out.resize(4 + 64 * 1024);
    // The text is held whole, to be kept for the next save.
    text.reserve(kept().text.size() + 64 * 1024);
}

stored_text_deflater::~stored_text_deflater()
{
    deflateEnd(&stream);
}

void stored_text_deflater::forget_last_text()
{
    kept() = kept_compression();
}

bool stored_text_deflater::deflate_input(const char *data, qint64 size, int flush)
{
    // A text within stored_text_limit fits one call's count of input bytes.
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
    stream.avail_in = uInt(size);
    for (;;) {
        const qint64 used = 4 + qint64(stream.total_out);
        if (used >= out.size())
            out.resize(int(std::max<qint64>(2 * out.size(), used + 64 * 1024)));
        stream.next_out = reinterpret_cast<Bytef *>(out.data()) + used;
        stream.avail_out = uInt(out.size() - used);
        const int ret = deflate(&stream, flush);
        if (ret == Z_STREAM_END)
            return true;
        if (ret != Z_OK && ret != Z_BUF_ERROR) {
            ok = false;
            return false;
        }
        // Without a flush the piece is done once zlib took all of it and
        // still had room for more output: nothing of it waits to be written
        // out, so a copy of the state goes on from the output so far.
        if (flush == Z_NO_FLUSH && stream.avail_in == 0 && stream.avail_out != 0)
            return true;
    }
}

bool stored_text_deflater::take_snapshot()
{
    auto s = std::make_shared<snapshot>();
    s->text_at = qint64(stream.total_in);
    if (deflateCopy(&s->state, &stream) != Z_OK) {
        ok = false;
        return false;
    }
    snapshots.push_back(std::move(s));
    return true;
}

bool stored_text_deflater::compress_from(qint64 from)
{
    while (ok && from < text.size()) {
        if (snapshots.empty() || from >= snapshots.back()->text_at + snapshot_spacing) {
            if (!take_snapshot())
                return false;
        }
        const qint64 next = snapshots.back()->text_at + snapshot_spacing;
        const qint64 n = std::min<qint64>(text.size(), next) - from;
        if (!deflate_input(text.constData() + from, n, Z_NO_FLUSH))
            return false;
        from += n;
    }
    return ok;
}

bool stored_text_deflater::resume_before(qint64 differs_at)
{
    same_as_kept = false;
    const kept_compression &k = kept();
    // The last kept state at or before the first changed byte.
    auto after = std::upper_bound(k.snapshots.begin(), k.snapshots.end(), differs_at,
                                  [](qint64 at, const std::shared_ptr<const snapshot> &s) { return at < s->text_at; });
    if (after != k.snapshots.begin()) {
        const snapshot &s = **(after - 1);
        deflateEnd(&stream);
        // deflateCopy only reads the source, but takes it as writable; the
        // copy is made in place, as zlib's state knows the stream it is in.
        if (deflateCopy(&stream, const_cast<z_stream *>(&s.state)) == Z_OK) {
            out = k.block.left(int(4 + stream.total_out));
            snapshots.assign(k.snapshots.begin(), after);
            return compress_from(s.text_at);
        }
        stream = z_stream{};
        ok = deflateInit(&stream, Z_DEFAULT_COMPRESSION) == Z_OK;
    }
    return compress_from(0);
}

bool stored_text_deflater::feed(const QByteArray &piece)
{
    if (!ok || piece.isEmpty())
        return ok;
    const qint64 from = text.size();
    text += piece;
    if (!same_as_kept)
        return compress_from(from);
    const QByteArray &old = kept().text;
    const qint64 common = std::min<qint64>(old.size() - from, piece.size());
    const char *a = piece.constData();
    const char *b = old.constData() + from;
    const qint64 same = std::mismatch(a, a + std::max<qint64>(common, 0), b).first - a;
    if (same == piece.size())
        return true;
    return resume_before(from + same);
}

bool stored_text_deflater::finish(QByteArray &block)
{
    block.clear();
    if (!ok)
        return false;
    // qCompress holds no stream at all for an empty text.
    if (text.isEmpty()) {
        block = QByteArray(4, '\0');
        return true;
    }
    kept_compression &k = kept();
    if (same_as_kept) {
        if (text.size() == k.text.size()) {
            block = k.block;
            return true;
        }
        // The text is the start of the kept one.
        if (!resume_before(text.size()))
            return false;
    }
    if (!deflate_input(nullptr, 0, Z_FINISH))
        return false;
    out.resize(int(4 + stream.total_out));
    const quint32 n = quint32(text.size());
    out[0] = char(n >> 24);
    out[1] = char(n >> 16);
    out[2] = char(n >> 8);
    out[3] = char(n);
    block = out;
    k.text = text;
    k.block = out;
    k.snapshots = std::move(snapshots);
    snapshots.clear();
    out.clear();
    text.clear();
    return true;
}
