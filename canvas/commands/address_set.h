#pragma once
// A set of record addresses in one flat table (open addressing, linear
// probing), for the one-pass list operations of the undo commands: the same
// answers as a QSet of the addresses, without a heap node per member, so
// that a set of every record of a large board is made and dropped quickly.

#include <cstdint>
#include <vector>

class address_set {
public:
    address_set() = default;

    // Room for that many members without growing.
    void reserve(int count);
    void insert(const void *address);
    // True when the address was a member.
    bool remove(const void *address);
    bool contains(const void *address) const
    {
        if (!address)
            return has_null;
        return !table.empty() && table[size_t(slot_of(address))] != nullptr;
    }
    int size() const { return members; }
    bool isEmpty() const { return members == 0; }

private:
    // Fibonacci hashing: record addresses differ in their middle bits,
    // which the multiplication carries into the top bits that pick the slot.
    int home_slot(const void *address) const
    {
        const std::uint64_t key = std::uint64_t(reinterpret_cast<std::uintptr_t>(address));
        return int((key * 0x9E3779B97F4A7C15ULL) >> shift);
    }
    // The slot that holds the address, or the empty slot where it belongs.
    int slot_of(const void *address) const
    {
        const int mask = int(table.size()) - 1;
        int slot = home_slot(address);
        while (table[size_t(slot)] && table[size_t(slot)] != address)
            slot = (slot + 1) & mask;
        return slot;
    }
    void grow_to(int capacity);

    // Empty slots hold nullptr; a null address is kept apart. The table's
    // size is a power of two, 2 to the (64 - shift).
    std::vector<const void *> table;
    int shift = 64;
    int members = 0;
    bool has_null = false;
};
