/*
 * Tests outside values against limits the caller supplies: a pass is silent, a failure logs one
 * line and answers false. The checks store nothing, so they can be chained with && and stop at the
 * first failure, as CheckRomImage does. Lengths, addresses and indexes are compared as signed
 * 64-bit values, so an int argument widens without loss and a negative one stays negative.
 */
#include "Assets/Editor/EmulationCode/Code/Framework/EntryPoint.h"

#include "Assets/Editor/EmulationCode/Code/Framework/EmulationLog.h"

#include <cinttypes>

bool CheckArray(const char* entry, const void* array, const char* what)
{
    if (array != nullptr)
        return true;
    EmulationError("%s: refused, the %s array is null", entry, what);
    return false;
}

bool CheckLength(const char* entry, int64_t length, int64_t minimum, int64_t maximum, const char* what)
{
    if (length >= minimum && length <= maximum)
        return true;
    // Equal limits mean an exact size, so the message names one number instead of a range.
    if (minimum == maximum)
        EmulationError("%s: refused, %s length %" PRId64 " must be %" PRId64 " bytes", entry, what, length, minimum);
    else
        EmulationError("%s: refused, %s length %" PRId64 " lies outside %" PRId64 "..%" PRId64, entry, what, length,
                       minimum, maximum);
    return false;
}

bool CheckMemoryRange(const char* entry, int64_t address, int64_t length, size_t memorySize)
{
    const int64_t size = static_cast<int64_t>(memorySize);
    // Subtracting from size avoids the overflow that address + length could cause, and address <=
    // size is tested first so the difference is not negative. With 16 bytes, address 16 length 0
    // passes, while address 15 length 2 fails because 2 > 1.
    if (address >= 0 && length >= 0 && address <= size && length <= size - address)
        return true;
    EmulationError("%s: refused, address 0x%" PRIX64 " length %" PRId64 " lies outside the %zu-byte memory", entry,
                   static_cast<uint64_t>(address), length, memorySize);
    return false;
}

bool CheckStagingSize(const char* entry, int width, int height, int bytesPerPixel)
{
    // Must come before the unsigned casts below, which would turn -1 into a huge number.
    if (width < 0 || height < 0)
    {
        EmulationError("%s: refused, size %d x %d is negative", entry, width, height);
        return false;
    }
    // In 32 bits 65536 x 65536 x 4 would wrap to 0 and pass; here it is 2^34 and is refused.
    const uint64_t bytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) *
                           static_cast<uint64_t>(bytesPerPixel);
    if (bytes > 0xFFFFFFFFull)
    {
        EmulationError("%s: refused, size %d x %d needs %" PRIu64 " bytes, more than 32 bits", entry, width, height,
                       bytes);
        return false;
    }
    return true;
}

bool CheckIndex(const char* entry, int64_t value, int64_t count, const char* what)
{
    if (value >= 0 && value < count)
        return true;
    EmulationError("%s: refused, %s %" PRId64 " lies outside 0..%" PRId64, entry, what, value, count - 1);
    return false;
}

bool CheckInitialised(const char* entry, bool initialised, const char* game)
{
    if (initialised)
        return true;
    EmulationError("%s: refused, the machine is not initialised (call %s_Initialize first)", entry, game);
    return false;
}

bool CheckRomImage(const char* entry, const uint8_t* data, int length, int size, bool initialised,
                   const char* game)
{
    // Passing size as both limits demands an exact length.
    return CheckArray(entry, data, "ROM") && CheckInitialised(entry, initialised, game) &&
           CheckLength(entry, length, size, size, "ROM");
}
