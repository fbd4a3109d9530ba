/*
 * Builds note HTML as strings, and a PNG byte by byte without an image library. The picture is a
 * signature and three chunks, each framed by append_chunk with its length and checksum, and
 * html_image_of turns the finished bytes into base64 text.
 */
#include "info_html_fixtures.h"

// Places count from 0, so a table of 3 rows and 4 columns ends with "R2 C3".
QString html_table_of(int rows, int columns)
{
    QString html = QStringLiteral("<table border=\"1\">");
    for (int r = 0; r < rows; ++r) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < columns; ++c)
            html += QStringLiteral("<td>R%1 C%2</td>").arg(r).arg(c);
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

namespace {

// The CRC-32 that PNG asks for, worked out bit by bit, lowest bit first.
quint32 png_crc(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char c : bytes) {
        // The cast keeps a byte above 127 from being sign-extended over the whole register.
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1) ? 0xedb88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc ^ 0xffffffffu;
}

// Highest byte first, as PNG stores its numbers: 300 goes in as 00 00 01 2c.
void append_be32(QByteArray &to, quint32 v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        to.append(char((v >> shift) & 0xff));
}

void append_chunk(QByteArray &png, const char *type, const QByteArray &data)
{
    // The length counts the data alone, while the checksum covers the type as well.
    append_be32(png, quint32(data.size()));
    const QByteArray typed = QByteArray(type) + data;
    png.append(typed);
    append_be32(png, png_crc(typed));
}

}  // namespace

QByteArray black_png_of(int side, int variant)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    append_be32(header, quint32(side));
    append_be32(header, quint32(side));
    header.append(char(1));  // one bit a pixel
    header.append(char(0));  // grey
    header.append(3, char(0));
    append_chunk(png, "IHDR", header);
    // Rows of a filter byte and the pixels; the last pixel of the first row
    // tells the variants apart.
    const int row = 1 + (side + 7) / 8;
    // For side 10 a row is 1 + 17 / 8 = 3 bytes, 30 in all.
    QByteArray raw(qsizetype(row) * side, char(0));
    // Only the low eight bits count: variant 256 gives the same picture as 0.
    raw[row - 1] = char(variant & 0xff);
    // qCompress writes a zlib stream after four bytes of length.
    append_chunk(png, "IDAT", qCompress(raw, 9).mid(4));
    append_chunk(png, "IEND", QByteArray());
    return png;
}

QString html_image_of(const QByteArray &png)
{
    return QStringLiteral("<img src=\"data:image/png;base64,%1\">").arg(QString::fromLatin1(png.toBase64()));
}
