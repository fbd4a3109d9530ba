#pragma once
// The compression of a stored text while the writer builds it: the text is
// handed over a piece at a time and the block made at the end is the one
// compress_stored_text makes of the whole text (zlib at its default level,
// behind the text's length), so that the whole text is never compressed at
// once.
//
// The last text compressed is kept with its block and with copies of the
// compression's state taken every few hundred kilobytes. A text that starts
// as the kept one does is compressed only from the last copy before its
// first changed byte: what zlib makes of the bytes up to a point does not
// depend on what follows, nor on how the text was handed over, so the block
// is the same byte for byte.

#include <QByteArray>
#include <memory>
#include <vector>

#include <zlib.h>

class stored_text_deflater {
public:
    stored_text_deflater();
    ~stored_text_deflater();
    stored_text_deflater(const stored_text_deflater &) = delete;
    stored_text_deflater &operator=(const stored_text_deflater &) = delete;

    // Compresses the next piece of the text; false once zlib failed.
    bool feed(const QByteArray &piece);
    // Ends the stream and answers the block; false (block empty) when zlib
    // failed. The text and its block are kept for the next compression.
    bool finish(QByteArray &block);

    // Forgets the kept text (a new compression then starts from the first
    // byte).
    static void forget_last_text();

    // The compression's state before a byte of the text.
    struct snapshot;

private:
    bool deflate_input(const char *data, qint64 size, int flush);
    // Compresses text from offset from to its end, copying the state at
    // every spacing.
    bool compress_from(qint64 from);
    // The first byte that differs from the kept text: the compression goes
    // on from the last kept state before it.
    bool resume_before(qint64 differs_at);
    bool take_snapshot();

    z_stream stream{};
    QByteArray out;
    // The whole text so far.
    QByteArray text;
    // While the text so far is the start of the kept text: nothing is
    // compressed yet.
    bool same_as_kept = true;
    std::vector<std::shared_ptr<const snapshot>> snapshots;
    bool ok = false;
};
