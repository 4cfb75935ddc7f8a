#include "Platform/System/AbsoluteTime.h"

#include <time.h>

namespace
{
struct Timebase
{
    uint64_t numerator;
    uint64_t denominator;
};

// The monotonic clock counts in nanoseconds here: one tick is one nanosecond.
Timebase FetchTimebase()
{
    return Timebase{1, 1};
}
} // namespace

uint64_t GetAbsoluteTimeTicks()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (uint64_t)now.tv_sec * 1000000000u + (uint64_t)now.tv_nsec;
}

uint64_t TicksToNanoseconds(uint64_t ticks)
{
    static const Timebase timebase = FetchTimebase();
    return ticks * timebase.numerator / timebase.denominator;
}
