#include "Runtime/Core/Math/ActiveColorSpace.h"

namespace
{
ActiveColorSpaceSource g_ActiveColorSpaceSource = nullptr;
}

int GetActiveColorSpace()
{
    if (g_ActiveColorSpaceSource == nullptr)
        return kUninitializedColorSpace;
    return g_ActiveColorSpaceSource() == kLinearColorSpace ? kLinearColorSpace : kGammaColorSpace;
}

void SetActiveColorSpaceSource(ActiveColorSpaceSource source)
{
    g_ActiveColorSpaceSource = source;
}
