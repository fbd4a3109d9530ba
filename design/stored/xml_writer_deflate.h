#pragma once
// The compression of a stored text while the writer builds it: the text is
// handed over a piece at a time and the block made at the end is the one
// compress_stored_text makes of the whole text (zlib at its default level,
// behind the text's length), so that the whole text is never compressed at
// once. The pieces are compressed on a worker thread of the deflater's own
// while the writer goes on building the text; the worker sees bytes only.
//
// The last text stored is kept with its block and with copies of the
// compression's state taken at even spacings. A text that starts as the
// kept one does is compressed only from the last copy before its first
// changed byte: what zlib makes of the bytes up to a point does not depend
// on what follows, nor on how the text was handed over, so the block is the
// same byte for byte. The copies are at most kept_snapshot_max (about 270 kB
// each): a longer text has them further apart. One more is taken at the
// first changed byte, so that the next edit at the same place goes on from
// there; it is let go once a save goes on from an earlier copy.

#include <QByteArray>
#include <QMutex>
#include <QWaitCondition>
#include <memory>
#include <vector>

#include <zlib.h>

class QThread;

class stored_text_deflater {
public:
    stored_text_deflater();
    // Stops the worker; a text not kept is forgotten.
    ~stored_text_deflater();
    stored_text_deflater(const stored_text_deflater &) = delete;
    stored_text_deflater &operator=(const stored_text_deflater &) = delete;

    // Hands the next piece of the text to the compression; false once zlib
    // failed.
    bool feed(const QByteArray &piece);
    // Ends the stream and answers the block; false (block empty) when zlib
    // failed.
    bool finish(QByteArray &block);
    // After a finish that succeeded: the block as the file holds it
    // (encode_stored_block). An unchanged text gives the kept text's file
    // bytes without encoding them again.
    QByteArray file_bytes();
    // Once the block is stored: the text, its block and its states become
    // the kept ones for the next compression. A save that failed keeps the
    // ones before it.
    void keep();

    // Forgets the kept text and frees its states (a new compression then
    // starts from the first byte), as when the documents close.
    static void forget_last_text();
    // What is kept: the text's size and the number of states.
    static qint64 kept_text_size();
    static int kept_snapshot_count();

    // The compression's state before a byte of the text.
    struct snapshot;
    static constexpr int kept_snapshot_max = 32;

private:
    // The worker: takes the pieces handed over and compresses them.
    void run_worker();
    // On the worker: the piece appended to the text, compared with the kept
    // text or compressed.
    bool take_piece(const QByteArray &piece);
    // On the worker: the end of the stream once every piece is in.
    bool end_stream();

    bool deflate_input(const char *data, qint64 size, int flush);
    // Compresses text from offset from to its end, copying the state at
    // every spacing and at the first changed byte.
    bool compress_from(qint64 from);
    // The first byte that differs from the kept text: the compression goes
    // on from the last kept state before it.
    bool resume_before(qint64 differs_at);
    // at_change: off the spacing, at the first changed byte.
    bool take_snapshot(bool at_change);

    // Shared with the worker under lock.
    QMutex lock;
    QWaitCondition changed;
    std::vector<QByteArray> queue;
    bool all_fed = false;
    // The deflater goes before the end of the text: the worker stops.
    bool abandoned = false;
    bool worker_ok = true;
    std::unique_ptr<QThread> worker;

public:
    // A text held in the pieces it was handed over in.
    struct text_pieces {
        std::vector<QByteArray> pieces;
        // The offset after each piece.
        std::vector<qint64> ends;

        qint64 size() const { return ends.empty() ? 0 : ends.back(); }
        bool isEmpty() const { return ends.empty(); }
        void append(const QByteArray &piece);
        // The piece that holds byte at (below size()).
        size_t piece_at(qint64 at) const;
        qint64 start_of(size_t piece) const { return piece == 0 ? 0 : ends[piece - 1]; }
    };

private:
    // The worker's own until it is done.
    z_stream stream{};
    QByteArray out;
    // The file bytes of out, once asked for.
    QByteArray encoded;
    // The whole text so far.
    text_pieces text;
    // While the text so far is the start of the kept text: nothing is
    // compressed yet.
    bool same_as_kept = true;
    // The text is the kept one: its block is the kept block.
    bool unchanged = false;
    qint64 spacing = 0;
    // The first byte that differs from the kept text: a state is taken
    // there too. -1 while none differs.
    qint64 change_at = -1;
    std::vector<std::shared_ptr<const snapshot>> snapshots;
    bool ok = false;
};
