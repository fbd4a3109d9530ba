#pragma once
// The allocator of a container that can grow to many megabytes and is
// written as it grows (a record of every tag of a file, of every object a
// paint reads): its storage is asked for in large pages where the system
// offers them (advise_large_pages), so that the first time it is written
// costs a page fault per 2 MiB rather than one per 4 KiB. Storage of less
// than a large page is the plain allocator's, as it was.

#include <cstddef>
#include <memory>

#include "design/program/large_pages.h"

template <class T>
struct large_page_allocator {
    using value_type = T;

    large_page_allocator() = default;
    template <class U>
    large_page_allocator(const large_page_allocator<U> &)  // from the allocator of another type, as std::allocator
    {
    }

    T *allocate(std::size_t n)
    {
        T *p = std::allocator<T>().allocate(n);
        advise_large_pages(p, qint64(n * sizeof(T)));
        return p;
    }
    void deallocate(T *p, std::size_t n) { std::allocator<T>().deallocate(p, n); }

    template <class U>
    bool operator==(const large_page_allocator<U> &) const
    {
        return true;
    }
    template <class U>
    bool operator!=(const large_page_allocator<U> &) const
    {
        return false;
    }
};
