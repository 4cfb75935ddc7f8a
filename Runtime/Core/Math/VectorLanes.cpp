/*
 * Caches the processor checks in function statics and keeps the switch in an atomic.
 */
#include "Runtime/Core/Math/VectorLanes.h"

#include <atomic>

namespace
{
std::atomic<bool> s_LanesEnabled{true};
} // namespace

bool ProcessorHasAVX()
{
    static const bool has = __builtin_cpu_supports("avx");
    return has;
}

bool ProcessorHasAVX2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

bool VectorLanesEnabled()
{
    // Relaxed order is enough for a flag that publishes no other data.
    return s_LanesEnabled.load(std::memory_order_relaxed);
}

void SetVectorLanesEnabled(bool enabled)
{
    s_LanesEnabled.store(enabled, std::memory_order_relaxed);
}
