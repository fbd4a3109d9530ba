#pragma once
// The items of a pass that equal an earlier item of it, found by a hash
// and an equality test in an open table whose storage is kept from one
// pass to the next: a pass over items of which none is a copy of another
// costs a hash and a probe or two per item, and allocates nothing once the
// table has grown to the largest pass. The painters use it to find piles of
// copies, which are rare, without paying for the search on ordinary boards.

#include <QtGlobal>
#include <vector>

#include "design/program/large_page_allocator.h"

class copy_table {
public:
    // Begins a pass of at most count items; what the last pass kept is
    // forgotten.
    void start(int count);
    // The index of an earlier item of the pass of the same hash for which
    // same(index) holds, or -1 when there is none; then this item is kept
    // under its index.
    template <class Same>
    int earlier(quint64 hash, int index, Same same)
    {
        const qint32 *found = kept_earlier(hash, index, same);
        return found ? *found : -1;
    }
    // The same, giving the place where the earlier item's index is kept, so
    // that a later item can take its place for the rest of the pass; null
    // when there is none.
    template <class Same>
    qint32 *kept_earlier(quint64 hash, int index, Same same)
    {
        quint64 at = spread(hash);
        for (;;) {
            slot &s = slots_[size_t(at)];
            if (s.pass != pass_) {
                s.hash = hash;
                s.index = index;
                s.pass = pass_;
                return nullptr;
            }
            if (s.hash == hash && same(s.index))
                return &s.index;
            at = (at + 1) & mask_;
        }
    }
    // h with two 32-bit values mixed in.
    static void mix(quint64 &h, qint32 a, qint32 b)
    {
        h = (h ^ (quint64(quint32(a)) << 32 | quint32(b))) * 0x9e3779b97f4a7c15ULL;
        h ^= h >> 29;
    }

private:
    // The slot of a hash: the high bits of a multiple of it, where every
    // bit of the hash has a say.
    quint64 spread(quint64 h) const { return (h * 0x9e3779b97f4a7c15ULL) >> shift_; }
    struct slot {
        quint64 hash = 0;
        qint32 index = -1;
        // The pass that wrote the slot; a slot of an earlier pass is free.
        quint32 pass = 0;
    };
    std::vector<slot, large_page_allocator<slot>> slots_;  // all written at once when it grows
    quint64 mask_ = 0;
    int shift_ = 60;
    quint32 pass_ = 0;
};
