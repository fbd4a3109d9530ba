#pragma once
// The compression of a stored text while the writer builds it: the text is
// handed over a piece at a time and the block made at the end is the one
// compress_stored_text makes of the whole text (zlib at its default level,
// behind the text's length), so that the whole text is never held at once.

#include <QByteArray>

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
    // failed.
    bool finish(QByteArray &block);

private:
    bool deflate_input(const char *data, qint64 size, int flush);

    z_stream stream{};
    QByteArray out;
    qint64 text_size = 0;
    bool ok = false;
};
