#include "editors/stored_text_size.h"

#include <QFile>
#include <QFileInfo>
#include <QVector>

#include <zlib.h>

#include "design/stored/stored_file.h"

qint64 stored_text_size_over(const QString &path, qint64 limit)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > stored_file_size_limit())
        return -1;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // The claim is in the block's first four bytes, each at most two bytes
    // of the file: a text that claims no more than the limit is left to the
    // read without reading the rest of the file here.
    const auto claim_of = [](const QByteArray &block) {
        const auto *bytes = reinterpret_cast<const uchar *>(block.constData());
        return quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 | bytes[3];
    };
    const QByteArray head = decode_stored_block(file.read(16));
    if (!stored_block_header_ok(head) || claim_of(head) <= limit || claim_of(head) > stored_text_limit)
        return -1;
    if (!file.seek(0))
        return -1;
    const QByteArray block = decode_stored_block(file.readAll());
    if (!stored_block_header_ok(block))
        return -1;
    const auto *bytes = reinterpret_cast<const uchar *>(block.constData());
    const quint32 claimed = claim_of(block);
    // The stream inflated piece by piece into one buffer, as the read
    // inflates it: to its end, and no further than its claim (a longer one
    // the read refuses).
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return -1;
    zs.next_in = const_cast<Bytef *>(bytes + 4);
    zs.avail_in = uInt(block.size() - 4);
    QVector<Bytef> piece(256 * 1024);
    bool whole = false;
    while (qint64(zs.total_out) <= qint64(claimed)) {
        zs.next_out = piece.data();
        zs.avail_out = uInt(piece.size());
        const int ret = inflate(&zs, Z_NO_FLUSH);
        if (ret == Z_STREAM_END) {
            whole = true;
            break;
        }
        if (ret != Z_OK && !(ret == Z_BUF_ERROR && zs.avail_out == 0))
            break;
    }
    const qint64 size = qint64(zs.total_out);
    inflateEnd(&zs);
    if (!whole || size > qint64(claimed) || size <= limit)
        return -1;
    return size;
}
