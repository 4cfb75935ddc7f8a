/*
 * Compares two draw keys and leaves at the first difference, taking the light blocks by content,
 * since two objects can hold separate blocks that chose the same lights.
 */
#include "Runtime/Camera/RenderLoops/ForwardDrawState.h"

#include <cmath>
#include <cstring>

#include "Runtime/Camera/Lighting/LightSelection.h"

namespace
{
bool SameLights(const ForwardLightsBlock& a, const ForwardLightsBlock& b)
{
    if (&a == &b)
        return true;
    if (a.mainLight != b.mainLight || a.numAddLights != b.numAddLights || a.numVertexLights != b.numVertexLights)
        return false;
    // Additional lights come first, then vertex lights, so one loop covers both; another order
    // counts as different.
    const int count = a.numAddLights + a.numVertexLights;
    const ActiveLight* const* lightsA = a.GetLights();
    const ActiveLight* const* lightsB = b.GetLights();
    for (int i = 0; i < count; ++i)
        if (lightsA[i] != lightsB[i])
            return false;
    return std::memcmp(a.sh, b.sh, sizeof(a.sh)) == 0 &&
           std::fabs(a.lastAddLightBlend - b.lastAddLightBlend) < 1e-6f &&
           std::fabs(a.lastVertexLightBlend - b.lastVertexLightBlend) < 1e-6f;
}
} // namespace

bool ForwardDrawState::Equals(const ForwardDrawState& other) const
{
    if (this == &other)
        return true;
    if (rendererType != other.rendererType || transformType != other.transformType || material != other.material ||
        shader != other.shader)
        return false;
    // A default key has no light block, so it matches no other key and the first draw sets its
    // pass up.
    if (lightBlock == nullptr || other.lightBlock == nullptr || !SameLights(*lightBlock, *other.lightBlock))
        return false;
    if (subShaderIndex != other.subShaderIndex || lightMode != other.lightMode || passIndex != other.passIndex)
        return false;
    // Written as a negated less-than so that a NaN counts as different; fades 0.50 and 0.55 match,
    // 0.50 and 0.57 do not.
    if (!(std::fabs(invScale - other.invScale) < 1e-6f) || !(std::fabs(lodFade - other.lodFade) < 0.0625f))
        return false;
    return receiveShadows == other.receiveShadows && lightmapIndex == other.lightmapIndex &&
           lightmapST.x == other.lightmapST.x && lightmapST.y == other.lightmapST.y &&
           lightmapST.z == other.lightmapST.z && lightmapST.w == other.lightmapST.w &&
           customPropertiesHash == other.customPropertiesHash;
}
