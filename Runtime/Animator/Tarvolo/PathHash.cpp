#include "Runtime/Animator/Tarvolo/PathHash.h"

#include <cstring>

#include "Runtime/Core/Hash/CRC32.h"

namespace tarvolo
{
void InitCRC32Table()
{
    // The table is built on the first update; an empty update builds it without hashing anything.
    (void)CRC32Update(kCRC32EmptyState, nullptr, 0);
}

UInt32 CRC32AppendString(UInt32 state, const char* name, size_t length, char separator)
{
    if (state != kCRC32EmptyState)
        state = CRC32Update(state, &separator, 1);
    return length ? CRC32Update(state, name, length) : state;
}

UInt32 CRC32AppendString(UInt32 state, const char* name, char separator)
{
    return CRC32AppendString(state, name, name ? strlen(name) : 0, separator);
}

UInt32 CRC32String(const char* text, size_t length)
{
    return FinishCRC32(length ? CRC32Update(kCRC32EmptyState, text, length) : kCRC32EmptyState);
}

UInt32 CRC32String(const char* text)
{
    return CRC32String(text, text ? strlen(text) : 0);
}
} // namespace tarvolo
