#include "design/xml_writer_deflate.h"

stored_text_deflater::stored_text_deflater()
{
    // What compress2 does for qCompress: deflateInit at the default level.
    ok = deflateInit(&stream, Z_DEFAULT_COMPRESSION) == Z_OK;
    // The length of the text goes in front once it is known.
    out.resize(4 + 64 * 1024);
}

stored_text_deflater::~stored_text_deflater()
{
    deflateEnd(&stream);
}

bool stored_text_deflater::deflate_input(const char *data, qint64 size, int flush)
{
    // A text within stored_text_limit fits one call's count of input bytes.
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
    stream.avail_in = uInt(size);
    for (;;) {
        const qint64 used = 4 + qint64(stream.total_out);
        if (used == out.size())
            out.resize(2 * out.size());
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
        // still had room for more output.
        if (flush == Z_NO_FLUSH && stream.avail_in == 0 && stream.avail_out != 0)
            return true;
    }
}

bool stored_text_deflater::feed(const QByteArray &piece)
{
    if (!ok || piece.isEmpty())
        return ok;
    text_size += piece.size();
    return deflate_input(piece.constData(), piece.size(), Z_NO_FLUSH);
}

bool stored_text_deflater::finish(QByteArray &block)
{
    block.clear();
    if (!ok)
        return false;
    // qCompress holds no stream at all for an empty text.
    if (text_size == 0) {
        block = QByteArray(4, '\0');
        return true;
    }
    if (!deflate_input(nullptr, 0, Z_FINISH))
        return false;
    out.resize(int(4 + stream.total_out));
    const quint32 n = quint32(text_size);
    out[0] = char(n >> 24);
    out[1] = char(n >> 16);
    out[2] = char(n >> 8);
    out[3] = char(n);
    block = out;
    out.clear();
    return true;
}
