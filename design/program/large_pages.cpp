/*
 * Rounds the start up and the end down to 2 MiB, so neighbouring memory is untouched: 4 MiB
 * starting at address 1 MiB yields only the piece from 2 to 4 MiB.
 */
#include "design/program/large_pages.h"

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

void advise_large_pages(void *data, qint64 size)
{
#ifdef Q_OS_LINUX
    constexpr quintptr piece = 2u * 1024u * 1024u;
    const quintptr begin = (quintptr(data) + piece - 1) & ~(piece - 1);
    const quintptr end = (quintptr(data) + quintptr(size)) & ~(piece - 1);
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), size_t(end - begin), MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}
