#pragma once
// Path and field-path hashes of the animator runtime and of generic bindings: the standard CRC-32
// continued name by name. A running state of all ones stands for the empty path; a finished path's
// hash is the complement of its state, so the hash of "A" then "B" is the CRC-32 of "A/B".

#include <cstddef>

#include "Runtime/Core/BaseTypes.h"

namespace tarvolo
{
constexpr UInt32 kCRC32EmptyState = 0xFFFFFFFFu;

// Builds the CRC-32 table; every hashing function here works before it too (it builds the table on
// first use), this only moves the cost to class initialisation.
void InitCRC32Table();

// Continues the state with separator and name: the separator is left out while the state is still
// the empty one, so the first name carries none.
UInt32 CRC32AppendString(UInt32 state, const char* name, size_t length, char separator = '/');
UInt32 CRC32AppendString(UInt32 state, const char* name, char separator = '/');

// The standard CRC-32 of a text (state, then complement).
UInt32 CRC32String(const char* text, size_t length);
UInt32 CRC32String(const char* text);

inline UInt32 FinishCRC32(UInt32 state)
{
    return ~state;
}
} // namespace tarvolo
