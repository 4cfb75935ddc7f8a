#pragma once
// Drawing objects with a replacement shader instead of their own: for each (renderer, material)
// the replacement subshader whose tag value equals the tag value of the material's own shader, all
// of that subshader's passes with the material's values. Camera depth textures are drawn this way,
// keyed by "RenderType".

#include <cstdint>
#include <string>

#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Core/Containers/dynamic_array.h"

class Camera;
class Matrix4x4f;
class RenderTexture;
class Shader;
struct VisibleNode;
namespace Corva
{
class Material;
}

struct ReplacementEntry
{
    float distance;
    int32_t subShaderIndex;
    // The default material when the slot is empty.
    Corva::Material* material;
    VisibleNode* node;
    Shader* shader;
    int32_t materialIndex;
    uint32_t sortingKey;
};

typedef dynamic_array<ReplacementEntry> ReplacementEntries;

// Every material of every node; distance is the view-space z of the node's bounds centre in the
// render manager's current camera, whose view matrix the draws use. An empty tag name draws every
// material with the replacement shader's first subshader.
void RenderNodesWithReplacementShader(dynamic_array<VisibleNode>& nodes, Shader& replacementShader,
                                      const std::string& tagName);
// Every entry of the list, at its sort distance.
void RenderObjectsWithReplacementShader(RenderObjectDataContainer& objects, Shader& replacementShader,
                                        const std::string& tagName);
// Appends the entry unless the material's shader lacks the tag or no replacement subshader carries
// its value.
void AddReplacementEntry(ReplacementEntries& entries, Corva::Material* material, Shader& replacementShader, bool noTag,
                         int tagID, VisibleNode& node, int materialIndex, uint32_t sortingKey, float distance);
// Sorts the entries and draws each with every pass of its subshader; no batching.
void RenderReplacementEntries(const Matrix4x4f& viewMatrix, ReplacementEntries& entries);
