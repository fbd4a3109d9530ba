#pragma once
// The block of a stored file (design/stored/stored_file.h) inflated from
// its bytes as they come.

#include <QByteArray>

#include <zlib.h>

// Inflates a block given a piece at a time into text, as it comes: a
// stream that does not inflate is refused on the bytes that show it. The
// block's first six bytes are its claim and the header checked; the
// deflate data after them is inflated raw, and its checksum, the four
// big-endian bytes after it, is compared at the end (faster than zlib's
// own).
class block_inflater {
public:
    // block_most: the most bytes the block may have (its file's size), or
    // -1 when it is not known.
    block_inflater(QByteArray &text, qint64 block_most) : text(text), block_most(block_most) { text.clear(); }
    ~block_inflater()
    {
        if (state != head && state != refused_early)
            inflateEnd(&zs);
    }
    block_inflater(const block_inflater &) = delete;
    block_inflater &operator=(const block_inflater &) = delete;

    // The block's next bytes. False once no more are wanted: the block is
    // refused or whole.
    bool feed(const uchar *data, qint64 size);
    // At the end of the block's bytes: true when it was sound, text then
    // holding T; else text is emptied.
    bool finish();

private:
    bool start();
    bool inflate_piece();

    enum phase { head, stream, checksum, sound, refused, refused_early };
    QByteArray &text;
    const qint64 block_most;
    phase state = head;
    uchar first[6] = {};
    uchar sum[4] = {};
    int kept = 0;  // bytes of first, then of sum, so far
    z_stream zs{};
    qint64 most = 0;
    qint64 capacity = 0;
};
