#pragma once
// The key the forward pass compares between consecutive draws: equal keys continue one batch
// without setting the pass up again.

#include <cstdint>

#include "Runtime/Core/Math/Vector4.h"

class Shader;
struct ForwardLightsBlock;
namespace Corva
{
class Material;
}

struct ForwardDrawState
{
    int rendererType = -1;
    int transformType = -1;
    float invScale = 0.0f;
    float lodFade = 0.0f;
    const Corva::Material* material = nullptr;
    const Shader* shader = nullptr;
    int subShaderIndex = -1;
    int lightMode = -1;
    int passIndex = -1;
    const ForwardLightsBlock* lightBlock = nullptr;
    bool receiveShadows = false;
    int lightmapIndex = -1;
    Vector4f lightmapST = Vector4f(0, 0, 0, 0);
    uint32_t customPropertiesHash = 0;

    // Same renderer and transform type, material, shader, subshader, light mode and pass; both with
    // light blocks of the same lights, spherical harmonics and fades (within 1e-6); inverse scales
    // within 1e-6 and LOD fades within 0.0625; same shadow flag, lightmap and property hash.
    bool Equals(const ForwardDrawState& other) const;
};
