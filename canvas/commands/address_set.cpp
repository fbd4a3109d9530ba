#include "canvas/commands/address_set.h"

#include <QtGlobal>

// At most 70 per cent of the slots in use, so that probes stay short.
static bool roomy(int capacity, int count)
{
    return qint64(capacity) * 7 >= qint64(count) * 10;
}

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
    int capacity = 16;
    while (!roomy(capacity, count))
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
    if (!roomy(int(table.size()), members + 1))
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
