#pragma once
// The process's peak memory, for tests that bound what a step holds.

#include <QtGlobal>

// The most memory the process has held since the last reset_peak_memory,
// in KiB; -1 where the system keeps no such figure.
qint64 peak_memory_kib();
// Starts the peak again from what the process holds now; false where the
// system cannot.
bool reset_peak_memory();
