#pragma once
// The Adler-32 checksum that ends a zlib stream, as zlib's adler32()
// computes it, sixteen bytes at a time where the processor offers SSE2.

#include <QtGlobal>

// The checksum of size bytes at data, continued from adler (1 to start).
quint32 stored_adler32(quint32 adler, const uchar *data, qint64 size);
