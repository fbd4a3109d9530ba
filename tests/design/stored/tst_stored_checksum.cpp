// The stored files' checksum against zlib's own, on random bytes and on the
// lengths and values where its sums wrap.

#include <QRandomGenerator>
#include <QtTest>

#include <zlib.h>

#include "design/stored/stored_checksum.h"

class tst_stored_checksum : public QObject {
    Q_OBJECT

private slots:
    void equals_zlib_data();
    void equals_zlib();
    void equals_zlib_on_random_pieces();
};

// The plain sums, one byte at a time, each reduced at once.
static quint32 reference_adler32(quint32 adler, const uchar *data, qint64 size)
{
    quint64 a = adler & 0xFFFF;
    quint64 b = adler >> 16;
    for (qint64 i = 0; i < size; ++i) {
        a = (a + data[i]) % 65521;
        b = (b + a) % 65521;
    }
    return quint32(b << 16 | a);
}

void tst_stored_checksum::equals_zlib_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<quint32>("start");
    QRandomGenerator random(7);
    const auto noise = [&random](int size) {
        QByteArray bytes(size, Qt::Uninitialized);
        for (char &c : bytes)
            c = char(random.bounded(256));
        return bytes;
    };
    QTest::newRow("empty") << QByteArray() << 1u;
    QTest::newRow("one byte") << QByteArray("x") << 1u;
    QTest::newRow("fifteen bytes") << noise(15) << 1u;
    QTest::newRow("sixteen bytes") << noise(16) << 1u;
    QTest::newRow("seventeen bytes") << noise(17) << 1u;
    // The largest sums: every byte 0xFF from the largest start, over one
    // run, a run and a byte, and many runs.
    for (const int size : {5551, 5552, 5553, 5552 * 2 + 16, 5552 * 40 + 7})
        QTest::newRow(qPrintable(QStringLiteral("0xFF x %1 from the top").arg(size)))
            << QByteArray(size, char(0xFF)) << 0xFFF0FFF0u;
    QTest::newRow("zeros") << QByteArray(100000, '\0') << 1u;
    QTest::newRow("noise") << noise(1 << 20) << 1u;
    QTest::newRow("noise from another start") << noise(70001) << 0x12345678u;
}

void tst_stored_checksum::equals_zlib()
{
    QFETCH(QByteArray, bytes);
    QFETCH(quint32, start);
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const quint32 expected = quint32(adler32(start, data, uInt(bytes.size())));
    QCOMPARE(reference_adler32(start, data, bytes.size()), expected);
    QCOMPARE(stored_adler32(start, data, bytes.size()), expected);
}

void tst_stored_checksum::equals_zlib_on_random_pieces()
{
    // Random lengths and offsets (unaligned loads), continued piece by piece.
    QRandomGenerator random(11);
    QByteArray bytes(300000, Qt::Uninitialized);
    for (char &c : bytes)
        c = char(random.bounded(2) ? 0xFF : random.bounded(256));
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    quint32 ours = 1;
    quint32 theirs = 1;
    qint64 at = 0;
    while (at < bytes.size()) {
        const qint64 size = qMin<qint64>(bytes.size() - at, random.bounded(12000));
        ours = stored_adler32(ours, data + at, size);
        theirs = quint32(adler32(theirs, data + at, uInt(size)));
        QCOMPARE(ours, theirs);
        at += size;
    }
}

QTEST_GUILESS_MAIN(tst_stored_checksum)
#include "tst_stored_checksum.moc"
