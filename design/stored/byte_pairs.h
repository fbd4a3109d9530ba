#pragma once
// A search of stored text for two bytes in a row, sixteen bytes at a time
// where the processor allows.

// The first place from p on where c stands with next right after it, both
// before end; end when there is none.
const char *find_byte_pair(const char *p, const char *end, char c, char next);
