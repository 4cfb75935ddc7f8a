#include "Runtime/Player/Loop/MonotonicTicks.h"

#include <time.h>

namespace
{
uint64_t SystemTicks()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * 1000000000ull + uint64_t(now.tv_nsec);
}

MonotonicTickSource g_Source = &SystemTicks;
} // namespace

uint64_t GetMonotonicTicks()
{
    return g_Source();
}

void SetMonotonicTickSource(MonotonicTickSource source)
{
    g_Source = source ? source : &SystemTicks;
}

double MonotonicTicksToSeconds(uint64_t ticks)
{
    return double(ticks) * 1e-9;
}
