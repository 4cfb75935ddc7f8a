#pragma once
// The key the vertex-lit pass compares between consecutive draws: equal keys continue one batch
// without setting lights, lightmaps and the pass up again.

#include <cstdint>

#include "Runtime/Core/Math/Vector4.h"

class Shader;
struct VertexLitLights;
namespace Corva
{
class Material;
}

struct VertexLitDrawState
{
    int rendererType = -1;
    int transformType = -1;
    float invScale = 0.0f;
    float lodFade = 0.0f;
    const Corva::Material* material = nullptr;
    const Shader* shader = nullptr;
    int subShaderIndex = -1;
    int passIndex = -1;
    const VertexLitLights* lights = nullptr;
    int lightmapIndex = -1;
    Vector4f lightmapST = Vector4f(0, 0, 0, 0);
    uint32_t customPropertiesHash = 0;

    // Same renderer and transform type, material and shader; both with light lists of the same
    // lights in the same order; same subshader and pass; inverse scales within 1e-6 and LOD fades
    // within 0.0625; same lightmap, lightmap scale-and-offset and property hash.
    bool Equals(const VertexLitDrawState& other) const;
};
