/*
 * Turns a dotted version text into threshold flags and keeps one shared copy of them for the
 * shell, compared numerically by walking both texts a part at a time.
 */
#include "Classes/OSVersionFlags.h"

#include <cstdlib>

namespace
{
// Until SetOSVersionFlags runs, every flag reads false, as for a system below 4.2.
OSVersionFlags g_Flags;

// The number at position (moved past it and its dot); 0 once the text has ended.
unsigned long NextPart(const std::string& text, size_t& position)
{
    if (position >= text.size())
        return 0;
    const char* start = text.c_str() + position;
    char* end = nullptr;
    const unsigned long value = std::strtoul(start, &end, 10);
    position += size_t(end - start);
    // Each call has to move position, or the comparing loop would not end. Text without digits or
    // a dot is skipped to its end: "5b2" gives 5, then 0.
    if (position < text.size() && text[position] == '.')
        ++position;
    else if (end == start)
        position = text.size();
    return value;
}
} // namespace

int CompareDottedVersions(const std::string& a, const std::string& b)
{
    size_t atA = 0, atB = 0;
    // Runs until both texts are used up: "7" against "7.0" compares 7 with 7, then 0 with 0, and
    // answers 0.
    while (atA < a.size() || atB < b.size())
    {
        const unsigned long partA = NextPart(a, atA);
        const unsigned long partB = NextPart(b, atB);
        if (partA != partB)
            return partA < partB ? -1 : 1;
    }
    return 0;
}

OSVersionFlags ComputeOSVersionFlags(const std::string& systemVersion)
{
    OSVersionFlags flags;
    flags.atLeast4_2 = CompareDottedVersions(systemVersion, "4.2") >= 0;
    flags.atLeast4_3 = CompareDottedVersions(systemVersion, "4.3") >= 0;
    flags.atLeast5_0 = CompareDottedVersions(systemVersion, "5.0") >= 0;
    flags.atLeast6_0 = CompareDottedVersions(systemVersion, "6.0") >= 0;
    flags.atLeast7_0 = CompareDottedVersions(systemVersion, "7.0") >= 0;
    flags.atLeast8_0 = CompareDottedVersions(systemVersion, "8.0") >= 0;
    return flags;
}

const OSVersionFlags& GetOSVersionFlags()
{
    return g_Flags;
}

void SetOSVersionFlags(const OSVersionFlags& flags)
{
    g_Flags = flags;
}
