#include "canvas/commands/address_set.h"

void address_set::grow_to(int capacity)
{
    std::vector<const void *> old(size_t(capacity), nullptr);
    old.swap(table);
    shift = 64;
    for (int size = 1; size < capacity; size *= 2)
        --shift;
    for (const void *address : old) {
        if (address)
            table[slot_of(address)] = address;
    }
}

void address_set::reserve(int count)
{
    // At most half the slots are in use, so that probes stay short.
    int capacity = 16;
    while (capacity < 2 * count)
        capacity *= 2;
    if (size_t(capacity) > table.size())
        grow_to(capacity);
}

void address_set::insert(const void *address)
{
    if (!address) {
        members += has_null ? 0 : 1;
        has_null = true;
        return;
    }
    if (2 * size_t(members + 1) > table.size())
        grow_to(table.empty() ? 16 : int(table.size()) * 2);
    const int slot = slot_of(address);
    if (table[slot])
        return;
    table[slot] = address;
    ++members;
}

bool address_set::remove(const void *address)
{
    if (!address) {
        const bool was = has_null;
        members -= was ? 1 : 0;
        has_null = false;
        return was;
    }
    if (table.empty())
        return false;
    const int mask = int(table.size()) - 1;
    int hole = slot_of(address);
    if (!table[hole])
        return false;
    table[hole] = nullptr;
    --members;
    // Moves back the members after the hole that could not have been found
    // past it (backward-shift deletion), so that every probe still ends at
    // its member.
    for (int slot = (hole + 1) & mask; table[slot]; slot = (slot + 1) & mask) {
        const int home = home_slot(table[slot]);
        const bool reachable_past_hole = ((slot - home) & mask) < ((slot - hole) & mask);
        if (reachable_past_hole)
            continue;
        table[hole] = table[slot];
        table[slot] = nullptr;
        hole = slot;
    }
    return true;
}
