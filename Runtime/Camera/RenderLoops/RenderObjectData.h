#pragma once
// One entry of a render loop's lists: a visible renderer with one of its material slots, and the
// values its pass sorts by.

#include <cstdint>

class Shader;
struct VisibleNode;
namespace Corva
{
class Material;
}

struct RenderObjectData
{
    // The default material when the slot is empty.
    Corva::Material* material = nullptr;
    int16_t queue = 0;
    int16_t subsetIndex = 0;
    // -1: the loop chooses the subshader in the material's own shader.
    int16_t subShaderIndex = -1;
    int16_t materialIndex = 0;
    // 255 none, 254 special, below 254 lightmapped.
    int16_t lightmapIndex = 255;
    int32_t staticBatchIndex = 0;
    // Distance value minus the renderer's sorting offset.
    float distance = 0.0f;
    // Minus the view-space z of the node's bounds centre: positive in front of the camera.
    float distanceAlongView = 0.0f;
    VisibleNode* visibleNode = nullptr;
    // The replacement shader when the cull carries one, else the material's shader.
    Shader* shader = nullptr;
    // Low 16 bits the sorting layer value, high 16 bits the sorting order (both signed).
    uint32_t sortingKey = 0;
};
