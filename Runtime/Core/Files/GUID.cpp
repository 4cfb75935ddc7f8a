#include "Runtime/Core/Files/GUID.h"

#include <sys/random.h>

#include <cstring>
#include <random>

GUID CreateGUID()
{
    GUID guid;
    size_t filled = 0;
    while (filled < sizeof(guid.bytes))
    {
        const ssize_t got = getrandom(guid.bytes + filled, sizeof(guid.bytes) - filled, 0);
        if (got <= 0)
            break;
        filled += (size_t)got;
    }
    if (filled < sizeof(guid.bytes))
    {
        std::random_device device;
        for (size_t i = filled; i < sizeof(guid.bytes); ++i)
            guid.bytes[i] = (unsigned char)device();
    }
    // A random (version 4, variant 1) UUID, as the system's generator makes.
    guid.bytes[6] = (unsigned char)((guid.bytes[6] & 0x0F) | 0x40);
    guid.bytes[8] = (unsigned char)((guid.bytes[8] & 0x3F) | 0x80);
    return guid;
}

std::string GUIDToString(const GUID& guid)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text(32, '0');
    for (int i = 0; i < 16; ++i)
    {
        text[2 * i] = kDigits[guid.bytes[i] & 15];
        text[2 * i + 1] = kDigits[guid.bytes[i] >> 4];
    }
    return text;
}
