#pragma once
// Turns a canvas's entries into batches: each entry gets a depth one above the deepest earlier
// entry its canvas rectangle overlaps, the entries are sorted by (depth, material, texture), and
// runs of one material and texture become one submesh. A nested canvas's entry is a batch of its
// own. The vertices go into meshes named "BatchedMesh" with 16-bit indices: when a canvas would
// pass 65,536 vertices in one mesh, the batches that follow go into a further mesh, drawn in order.

#include <cstdint>
#include <vector>

#include "Runtime/IMGUI/Canvas/CanvasRenderData.h"

class Mesh;
class ShaderPropertyBlock;

namespace UI
{
struct CanvasBatch
{
    int32_t material = 0;
    // "_MainTex" when the first entry's texture is a live texture; owned by the batches.
    ShaderPropertyBlock* properties = nullptr;
    bool nestedCanvas = false;
    // Where its triangles are: the mesh of CanvasBatches::meshes and its submesh there.
    int mesh = -1;
    int submesh = -1;
    int vertexCount = 0;
    // The sorted entries it holds: [firstEntry, firstEntry + entryCount) of CanvasBatches::order.
    int firstEntry = 0;
    int entryCount = 0;
};

struct CanvasBatches
{
    std::vector<CanvasBatch> batches;
    std::vector<Mesh*> meshes;
    // The entries' indices in batch order (the sort's result).
    std::vector<int> order;
    float alpha = -1.0f;
    bool built = false;

    CanvasBatches() = default;
    CanvasBatches(const CanvasBatches&) = delete;
    CanvasBatches& operator=(const CanvasBatches&) = delete;
    ~CanvasBatches() { Destroy(); }
    void Destroy();
};

class CanvasBatcher
{
public:
    // The most vertices one batched mesh takes (16-bit indices).
    static constexpr int kMaxVerticesPerMesh = 65536;

    static void BuildBatches(const CanvasRendererEntry* entries, int count, float alpha, bool normals, bool positionUVs,
                             CanvasBatches& out);
    // The depth of every entry in entry order.
    static void ComputeDepths(const CanvasRendererEntry* entries, int count, std::vector<int>& depths);
    // The alpha byte of a canvas alpha (clamped into 0..1 first) and a renderer colour scaled by it.
    static uint8_t AlphaByte(float alpha);
    // Inline: it runs for every vertex of every batch rebuilt.
    static ColorRGBA32 Tint(const ColorRGBA32& vertex, const ColorRGBA32& tint, uint8_t alphaByte)
    {
        const unsigned a = ((unsigned)tint.a * ((unsigned)alphaByte + 1)) >> 8;
        return ColorRGBA32((uint8_t)(((unsigned)vertex.r * (tint.r + 1u)) >> 8),
                           (uint8_t)(((unsigned)vertex.g * (tint.g + 1u)) >> 8),
                           (uint8_t)(((unsigned)vertex.b * (tint.b + 1u)) >> 8), (uint8_t)(((unsigned)vertex.a * (a + 1u)) >> 8));
    }
};
} // namespace UI
