#pragma once
// Cascade splits of a directional light's shadow range, and which cascades each caster can reach.

#include "Runtime/Camera/Shadows/ShadowCaster.h"

class Matrix4x4f;
struct ShadowCascadeInfo;
struct ShadowRenderContext;

// Writes count + 1 distances and fractions (count 1, 2 or 4; other counts have no inner split).
void CalculateCascadeSplits(float nearDistance, float farDistance, int count, float* outDistances,
                            float* outFractions);

// lightRotation: the light's local-to-world matrix; its x and y axes span the plane across the light.
void CullShadowCastersPerCascade(ShadowCasters& casters, const ShadowCascadeInfo* cascades, int cascadeCount,
                                 const Matrix4x4f& lightRotation, const ShadowRenderContext& context);
