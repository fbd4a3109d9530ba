#pragma once
// Large memory about to be written for the first time (a file's text) is
// written one page fault per 4 KiB; where the system offers them, the whole
// 2 MiB pieces of data .. data + size are asked for as large pages, a fault
// each.

#include <QtGlobal>

void advise_large_pages(void *data, qint64 size);
