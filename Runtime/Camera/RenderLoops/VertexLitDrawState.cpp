/*
 * Decides whether two draws can share one batch. Equals goes through the type, material and shader
 * fields first, then the light lists through SameLights, then the remaining fields, and leaves at
 * the first difference.
 */
#include "Runtime/Camera/RenderLoops/VertexLitDrawState.h"

#include <cmath>

#include "Runtime/Camera/Lighting/LightSelection.h"

namespace
{
bool SameLights(const VertexLitLights& a, const VertexLitLights& b)
{
    if (&a == &b)
        return true;
    if (a.count != b.count)
        return false;
    const ActiveLight* const* lightsA = a.GetLights();
    const ActiveLight* const* lightsB = b.GetLights();
    for (int i = 0; i < a.count; ++i)
        if (lightsA[i] != lightsB[i])
            return false;
    return true;
}
} // namespace

bool VertexLitDrawState::Equals(const VertexLitDrawState& other) const
{
    if (this == &other)
        return true;
    if (rendererType != other.rendererType || transformType != other.transformType || material != other.material ||
        shader != other.shader)
        return false;
    // A key without a light list equals no key but itself, so comparing against a
    // default-constructed key reports a change.
    if (lights == nullptr || other.lights == nullptr || !SameLights(*lights, *other.lights))
        return false;
    if (subShaderIndex != other.subShaderIndex || passIndex != other.passIndex)
        return false;
    // The negated less-than makes a NaN count as different. Fades 0.5 and 0.55 match; 0.5 and
    // 0.5625 do not.
    if (!(std::fabs(invScale - other.invScale) < 1e-6f) || !(std::fabs(lodFade - other.lodFade) < 0.0625f))
        return false;
    return lightmapIndex == other.lightmapIndex && lightmapST.x == other.lightmapST.x &&
           lightmapST.y == other.lightmapST.y && lightmapST.z == other.lightmapST.z &&
           lightmapST.w == other.lightmapST.w && customPropertiesHash == other.customPropertiesHash;
}
