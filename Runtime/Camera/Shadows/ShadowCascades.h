#pragma once
// Cascade splits of a directional light's shadow range, and which cascades each caster can reach.

#include "Runtime/Camera/Shadows/ShadowCaster.h"

class Matrix4x4f;
struct ShadowCascadeInfo;
struct QualitySetting;
struct ShadowRenderContext;

// Writes count + 1 distances and fractions (count 1, 2 or 4; other counts have no inner split).
void CalculateCascadeSplits(float nearDistance, float farDistance, int count, float* outDistances,
                            float* outFractions);

// lightRotation: the light's local-to-world matrix; its x and y axes span the plane across the light.
void CullShadowCastersPerCascade(ShadowCasters& casters, const ShadowCascadeInfo* cascades, int cascadeCount,
                                 const Matrix4x4f& lightRotation, const ShadowRenderContext& context);

// The cascade count (the quality level's for a directional light seen in perspective, except on
// the OpenGL ES renderer types 8, 11 and 12; else 1), the splits with the slots beyond the count
// filled by steps of 1.1, the split spheres reset and the resolution shift.
void SetupShadowCascades(ShadowRenderContext& context, int lightType, int lightResolution,
                         const QualitySetting& quality, int rendererType);
