#include "canvas/paint/copy_table.h"

#include <algorithm>

void copy_table::start(int count)
{
    // At most half the slots in use: probes stay short.
    size_t size = 16;
    int bits = 4;
    while (size < 2 * size_t(count > 0 ? count : 0)) {
        size *= 2;
        ++bits;
    }
    if (slots_.size() < size || ++pass_ == 0) {
        // A larger table, or the pass numbers went round: every slot free.
        slots_.assign(std::max(size, slots_.size()), slot());
        pass_ = 1;
    }
    mask_ = size - 1;
    shift_ = 64 - bits;
}
