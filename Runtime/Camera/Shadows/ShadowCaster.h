#pragma once
// The casters of one light's shadow map and their drawable parts: one part per material whose
// chosen sub-shader has a shadow-caster pass, one caster per node with at least one part.

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"

class Shader;
struct AABB;
struct SceneNode;
namespace Corva
{
class Material;
}

struct ShadowCaster
{
    const SceneNode* node = nullptr;
    const AABB* worldAABB = nullptr;
    int32_t beginPart = 0;
    int32_t endPart = 0;
    // Bit i: the caster can reach cascade i. Starts at 1.
    uint32_t cascadeMask = 1;
};

struct ShadowCasterPart
{
    int32_t subsetIndex = 0;
    int32_t subShaderIndex = 0;
    Shader* shader = nullptr;
    Corva::Material* material = nullptr;
};

typedef dynamic_array<ShadowCaster> ShadowCasters;
typedef dynamic_array<ShadowCasterPart> ShadowCasterParts;

// Room for 64 entries in each; the arrays are made with label kMemTempAlloc by their owner.
void PrepareShadowCasterArrays(ShadowCasters& casters, ShadowCasterParts& parts);
