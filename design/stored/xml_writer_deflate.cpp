#include "design/stored/xml_writer_deflate.h"

#include <QMutexLocker>
#include <QThread>
#include <algorithm>
#include <cstring>

#include "design/stored/stored_file.h"

namespace {

// The closest spacing of the copies of the compression's state.
constexpr qint64 least_spacing = 128 * 1024;

}  // namespace

struct stored_text_deflater::snapshot {
    snapshot() = default;
    ~snapshot() { deflateEnd(&state); }
    snapshot(const snapshot &) = delete;
    snapshot &operator=(const snapshot &) = delete;

    qint64 text_at = 0;
    // Taken at the first changed byte of a save, off the even spacing.
    bool at_change = false;
    z_stream state{};
};

namespace {

// The last text stored, its block and its states (the first before the
// text's first byte, the others spacing apart).
struct kept_compression {
    stored_text_deflater::text_pieces text;
    QByteArray block;
    // The block as the file holds it; empty until a save asks for it.
    QByteArray file_bytes;
    qint64 spacing = least_spacing;
    std::vector<std::shared_ptr<const stored_text_deflater::snapshot>> snapshots;
};

kept_compression &kept()
{
    static kept_compression k;
    return k;
}

// The length of the common start of a and b, n bytes at most.
qint64 common_start(const char *a, const char *b, qint64 n)
{
    // memcmp over blocks finds the differing one fast; the byte within it
    // follows.
    constexpr qint64 block = 4096;
    qint64 at = 0;
    while (at + block <= n && std::memcmp(a + at, b + at, block) == 0)
        at += block;
    const qint64 end = std::min(n, at + block);
    return std::mismatch(a + at, a + end, b + at).first - a;
}

}  // namespace

stored_text_deflater::stored_text_deflater()
{
    // What compress2 does for qCompress: deflateInit at the default level.
    ok = deflateInit(&stream, Z_DEFAULT_COMPRESSION) == Z_OK;
    spacing = kept().spacing;
    // The length of the text goes in front once it is known.
    out.resize(4 + 64 * 1024);
    worker.reset(QThread::create([this] { run_worker(); }));
    worker->start();
}

stored_text_deflater::~stored_text_deflater()
{
    {
        QMutexLocker hold(&lock);
        queue.clear();
        all_fed = true;
        // The stream need not be ended when nobody waits for its block.
        abandoned = true;
        changed.wakeAll();
    }
    worker->wait();
    deflateEnd(&stream);
}

void stored_text_deflater::forget_last_text()
{
    kept() = kept_compression();
}

qint64 stored_text_deflater::kept_text_size()
{
    return kept().text.size();
}

int stored_text_deflater::kept_snapshot_count()
{
    return int(kept().snapshots.size());
}

bool stored_text_deflater::feed(const QByteArray &piece)
{
    QMutexLocker hold(&lock);
    if (!worker_ok)
        return false;
    if (!piece.isEmpty()) {
        queue.push_back(piece);
        changed.wakeAll();
    }
    return true;
}

void stored_text_deflater::run_worker()
{
    std::vector<QByteArray> pieces;
    for (;;) {
        bool last;
        {
            QMutexLocker hold(&lock);
            while (queue.empty() && !all_fed)
                changed.wait(&lock);
            if (abandoned)
                return;
            // Once the end is asked for, no piece follows the ones taken.
            pieces.swap(queue);
            last = all_fed;
        }
        bool good = ok;
        for (const QByteArray &piece : pieces)
            good = good && take_piece(piece);
        pieces.clear();
        if (good && last)
            good = end_stream();
        QMutexLocker hold(&lock);
        worker_ok = good;
        if (!good || last)
            return;
    }
}

void stored_text_deflater::text_pieces::append(const QByteArray &piece)
{
    if (piece.isEmpty())
        return;
    // A piece is kept as long as the text: without the room it was built
    // in.
    if (piece.capacity() > piece.size() + piece.size() / 8 + 64)
        pieces.push_back(QByteArray(piece.constData(), piece.size()));
    else
        pieces.push_back(piece);
    ends.push_back(size() + piece.size());
}

size_t stored_text_deflater::text_pieces::piece_at(qint64 at) const
{
    return size_t(std::upper_bound(ends.begin(), ends.end(), at) - ends.begin());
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

bool stored_text_deflater::take_snapshot(bool at_change)
{
    if (int(snapshots.size()) >= kept_snapshot_max) {
        // Every other copy goes (the first, before the text, stays), and
        // the next are twice as far apart.
        std::vector<std::shared_ptr<const snapshot>> halved;
        for (size_t i = 0; i < snapshots.size(); i += 2)
            halved.push_back(std::move(snapshots[i]));
        snapshots = std::move(halved);
        spacing *= 2;
        if (qint64(stream.total_in) < snapshots.back()->text_at + spacing)
            return true;
    }
    auto s = std::make_shared<snapshot>();
    s->text_at = qint64(stream.total_in);
    s->at_change = at_change;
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
        const bool on_spacing = snapshots.empty() || from >= snapshots.back()->text_at + spacing;
        const bool at_change = !on_spacing && from == change_at && snapshots.back()->text_at != from;
        if (on_spacing || at_change) {
            if (!take_snapshot(at_change))
                return false;
        }
        qint64 next = std::min<qint64>(text.size(), snapshots.back()->text_at + spacing);
        if (change_at > from && change_at < next)
            next = change_at;
        while (from < next) {
            const size_t i = text.piece_at(from);
            const qint64 n = std::min(next, text.ends[i]) - from;
            if (!deflate_input(text.pieces[i].constData() + (from - text.start_of(i)), n, Z_NO_FLUSH))
                return false;
            from += n;
        }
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
            // The state at the last save's change is kept only while it is
            // the one gone on from: edits at one place again and again go on
            // from the byte they change, and edits all over do not crowd out
            // the evenly spaced states.
            snapshots.clear();
            for (auto i = k.snapshots.begin(); i != after; ++i) {
                if (!(*i)->at_change || i + 1 == after)
                    snapshots.push_back(*i);
            }
            change_at = differs_at;
            return compress_from(s.text_at);
        }
        stream = z_stream{};
        ok = deflateInit(&stream, Z_DEFAULT_COMPRESSION) == Z_OK;
    }
    return compress_from(0);
}

bool stored_text_deflater::take_piece(const QByteArray &piece)
{
    const qint64 from = text.size();
    text.append(piece);
    if (!same_as_kept)
        return compress_from(from);
    const text_pieces &old = kept().text;
    const qint64 common = std::max<qint64>(std::min<qint64>(old.size() - from, piece.size()), 0);
    qint64 same = 0;
    while (same < common) {
        const size_t i = old.piece_at(from + same);
        const qint64 start = old.start_of(i);
        const qint64 n = std::min(common - same, old.ends[i] - (from + same));
        const qint64 c = common_start(piece.constData() + same, old.pieces[i].constData() + (from + same - start), n);
        same += c;
        if (c < n)
            break;
    }
    if (same == piece.size())
        return true;
    return resume_before(from + same);
}

bool stored_text_deflater::end_stream()
{
    // qCompress holds no stream at all for an empty text.
    if (text.isEmpty())
        return true;
    const kept_compression &k = kept();
    if (same_as_kept) {
        if (text.size() == k.text.size()) {
            unchanged = true;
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
    return true;
}

bool stored_text_deflater::finish(QByteArray &block)
{
    block.clear();
    {
        QMutexLocker hold(&lock);
        all_fed = true;
        changed.wakeAll();
    }
    worker->wait();
    if (!worker_ok || !ok)
        return false;
    if (text.isEmpty())
        block = QByteArray(4, '\0');
    else
        block = unchanged ? kept().block : out;
    return true;
}

QByteArray stored_text_deflater::file_bytes()
{
    if (unchanged) {
        kept_compression &k = kept();
        if (k.file_bytes.isEmpty())
            k.file_bytes = encode_stored_block(k.block);
        return k.file_bytes;
    }
    encoded = encode_stored_block(text.isEmpty() ? QByteArray(4, '\0') : out);
    return encoded;
}

void stored_text_deflater::keep()
{
    if (!worker->isFinished() || !worker_ok || !ok || unchanged)
        return;
    kept_compression &k = kept();
    if (text.isEmpty()) {
        k = kept_compression();
        return;
    }
    k.text = std::move(text);
    text = text_pieces();
    k.block = out;
    // Encoded from out, or to be encoded when an unchanged save asks.
    k.file_bytes = encoded;
    k.spacing = spacing;
    k.snapshots = std::move(snapshots);
    snapshots.clear();
    // The kept text is this one now.
    unchanged = true;
}
