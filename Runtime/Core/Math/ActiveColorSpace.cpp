#include "Runtime/Core/Math/ActiveColorSpace.h"

#include <atomic>

namespace
{
// Set once by the player settings (and by tests); read from the loading thread too.
std::atomic<ActiveColorSpaceSource> g_ActiveColorSpaceSource{nullptr};
}

int GetActiveColorSpace()
{
    const ActiveColorSpaceSource source = g_ActiveColorSpaceSource.load(std::memory_order_acquire);
    if (source == nullptr)
        return kUninitializedColorSpace;
    const int space = source();
    if (space == kUninitializedColorSpace)
        return kUninitializedColorSpace;
    return space == kLinearColorSpace ? kLinearColorSpace : kGammaColorSpace;
}

void SetActiveColorSpaceSource(ActiveColorSpaceSource source)
{
    g_ActiveColorSpaceSource.store(source, std::memory_order_release);
}
