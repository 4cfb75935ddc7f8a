#include "Runtime/IMGUI/Canvas/CanvasBatcher.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Objects/ObjectDefines.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/Core/Shaders/VertexChannels.h"
#include "Runtime/GfxDevice/Kernels/BatchingDispatch.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Shaders/PropertyBlocks/ShaderPropertyBlock.h"

namespace UI
{
namespace
{
bool Overlaps(const Rectf& a, const Rectf& b)
{
    // Closed intervals: rectangles that only touch overlap.
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

int MainTexID()
{
    static const int id = [] {
        ShaderPropertyName name;
        name.Init("_MainTex");
        return name.index;
    }();
    return id;
}

// A renderer draws its whole quads; a remainder of fewer than four vertices is left out.
int QuadVertices(const CanvasRendererEntry& entry)
{
    return entry.vertices != nullptr && entry.vertexCount > 0 ? entry.vertexCount & ~3 : 0;
}

// One part of a batch: vertices [first, first + count) of a sorted entry.
struct Piece
{
    int entry;
    int first;
    int count;
};

Mesh* NewBatchedMesh()
{
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    if (mesh == nullptr)
        return nullptr;
    mesh->ResetToDefaults();
    mesh->OnAfterLoad(4);
    mesh->SetName("BatchedMesh");
    mesh->SetHideFlags(kHideFlagsInternal);
    return mesh;
}

void Scale(const Matrix4x4f& m, const Vector3f& direction, Vector3f& out)
{
    out = m.MultiplyVector3(direction);
}
} // namespace

void CanvasBatches::Destroy()
{
    for (Mesh* mesh : meshes)
        if (mesh != nullptr)
            DestroySingleObject(mesh);
    meshes.clear();
    for (CanvasBatch& batch : batches)
        if (batch.properties != nullptr)
            DeleteObjectWithLabel(batch.properties, kMemRenderer);
    batches.clear();
    order.clear();
    built = false;
}

uint8_t CanvasBatcher::AlphaByte(float alpha)
{
    // A stored alpha outside 0..1 (a file the consistency check never saw) would wrap modulo 256:
    // clamped first, so 1.5 draws opaque rather than at 127.
    const float clamped = alpha > 0.0f ? (alpha < 1.0f ? alpha : 1.0f) : 0.0f;
    return (uint8_t)((int)std::floor(clamped * 255.0f + 0.5f) % 256);
}

// depth(i) = 1 + the largest depth of the earlier entries overlapping i. Earlier entries are found
// through a grid over the rectangles' bounds, so that a canvas of many small elements does not
// compare every pair; a rectangle that is not finite, or covers many cells, is compared with all.
void CanvasBatcher::ComputeDepths(const CanvasRendererEntry* entries, int count, std::vector<int>& depths)
{
    depths.assign((size_t)count, 0);
    if (count <= 0)
        return;
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    auto finite = [](const Rectf& r) {
        return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
    };
    for (int i = 0; i < count; ++i)
    {
        const Rectf& r = entries[i].canvasRect;
        if (!finite(r))
            continue;
        minX = std::min(minX, std::min(r.x, r.x + r.width));
        maxX = std::max(maxX, std::max(r.x, r.x + r.width));
        minY = std::min(minY, std::min(r.y, r.y + r.height));
        maxY = std::max(maxY, std::max(r.y, r.y + r.height));
    }
    const int side = count < 64 ? 1 : std::min(64, (int)std::sqrt((double)count));
    const double spanX = (double)maxX - minX, spanY = (double)maxY - minY;
    const bool gridUsable = side > 1 && std::isfinite(spanX) && std::isfinite(spanY) && spanX > 0 && spanY > 0;
    if (!gridUsable)
    {
        for (int i = 0; i < count; ++i)
        {
            int depth = 0;
            for (int j = 0; j < i; ++j)
                if (depths[(size_t)j] + 1 > depth && Overlaps(entries[i].canvasRect, entries[j].canvasRect))
                    depth = depths[(size_t)j] + 1;
            depths[(size_t)i] = depth;
        }
        return;
    }
    // Cells per unit, multiplied rather than divided by for each corner: any mapping that never
    // decreases keeps every overlapping pair in a shared cell, and the depths come from Overlaps.
    const double cellsPerX = side / spanX, cellsPerY = side / spanY;
    auto cell = [&](double value, double low, double cellsPerUnit) {
        const int c = (int)((value - low) * cellsPerUnit);
        return c < 0 ? 0 : (c >= side ? side - 1 : c);
    };
    // Each entry's cell range, or wide: not finite, or more cells than are worth walking.
    constexpr int kMaxCells = 64;
    struct Range
    {
        int x0, x1, y0, y1;
        bool wide;
    };
    std::vector<Range> ranges((size_t)count);
    const size_t cellCount = (size_t)side * (size_t)side;
    std::vector<int> starts(cellCount + 1, 0);
    for (int i = 0; i < count; ++i)
    {
        const Rectf& r = entries[i].canvasRect;
        Range& range = ranges[(size_t)i];
        range.wide = !finite(r);
        if (!range.wide)
        {
            range.x0 = cell(std::min(r.x, r.x + r.width), minX, cellsPerX);
            range.x1 = cell(std::max(r.x, r.x + r.width), minX, cellsPerX);
            range.y0 = cell(std::min(r.y, r.y + r.height), minY, cellsPerY);
            range.y1 = cell(std::max(r.y, r.y + r.height), minY, cellsPerY);
            range.wide = (range.x1 - range.x0 + 1) * (range.y1 - range.y0 + 1) > kMaxCells;
        }
        if (!range.wide)
            for (int y = range.y0; y <= range.y1; ++y)
                for (int x = range.x0; x <= range.x1; ++x)
                    ++starts[(size_t)y * side + x + 1];
    }
    for (size_t c = 0; c < cellCount; ++c)
        starts[c + 1] += starts[c];
    // Every cell's entries in entry order, so a walk for entry i stops at the first later one.
    std::vector<int> members((size_t)starts[cellCount]);
    std::vector<int> fill(starts.begin(), starts.end() - 1);
    std::vector<int> everywhere;
    for (int i = 0; i < count; ++i)
    {
        const Range& range = ranges[(size_t)i];
        if (range.wide)
        {
            everywhere.push_back(i);
            continue;
        }
        for (int y = range.y0; y <= range.y1; ++y)
            for (int x = range.x0; x <= range.x1; ++x)
                members[(size_t)fill[(size_t)y * side + x]++] = i;
    }
    std::vector<int> seen((size_t)count, -1);
    for (int i = 0; i < count; ++i)
    {
        const Rectf& r = entries[i].canvasRect;
        const Range& range = ranges[(size_t)i];
        int depth = 0;
        auto consider = [&](int j) {
            if (seen[(size_t)j] == i)
                return;
            seen[(size_t)j] = i;
            if (depths[(size_t)j] + 1 > depth && Overlaps(r, entries[j].canvasRect))
                depth = depths[(size_t)j] + 1;
        };
        if (range.wide)
        {
            for (int j = 0; j < i; ++j)
                consider(j);
        }
        else
        {
            for (int j : everywhere)
            {
                if (j >= i)
                    break;
                consider(j);
            }
            for (int y = range.y0; y <= range.y1; ++y)
                for (int x = range.x0; x <= range.x1; ++x)
                {
                    const size_t c = (size_t)y * side + x;
                    for (int k = starts[c]; k < starts[c + 1] && members[(size_t)k] < i; ++k)
                        consider(members[(size_t)k]);
                }
        }
        depths[(size_t)i] = depth;
    }
}

void CanvasBatcher::BuildBatches(const CanvasRendererEntry* entries, int count, float alpha, bool normals,
                                 bool positionUVs, CanvasBatches& out)
{
    out.Destroy();
    out.alpha = alpha;
    out.built = true;
    if (count <= 0)
        return;

    std::vector<int> depths;
    ComputeDepths(entries, count, depths);
    out.order.resize((size_t)count);
    for (int i = 0; i < count; ++i)
        out.order[(size_t)i] = i;
    auto drawnBefore = [&](int a, int b) {
        if (depths[(size_t)a] != depths[(size_t)b])
            return depths[(size_t)a] < depths[(size_t)b];
        if (entries[a].material != entries[b].material)
            return entries[a].material < entries[b].material;
        return entries[a].texture < entries[b].texture;
    };
    // A canvas whose entries are in order already (one depth and material, as a list's items
    // mostly are) is left as it is, which is what the stable sort would give.
    if (!std::is_sorted(out.order.begin(), out.order.end(), drawnBefore))
        std::stable_sort(out.order.begin(), out.order.end(), drawnBefore);

    // Batches with their pieces; a run is cut where a mesh would pass the 16-bit index range.
    std::vector<std::vector<Piece>> pieces;
    std::vector<int> meshVertices(1, 0);
    auto startBatch = [&](int firstSorted, bool nested) {
        CanvasBatch batch;
        const CanvasRendererEntry& first = entries[out.order[(size_t)firstSorted]];
        batch.material = first.material;
        batch.nestedCanvas = nested;
        batch.firstEntry = firstSorted;
        if (!nested)
        {
            batch.mesh = (int)meshVertices.size() - 1;
            if (first.texture != 0)
                if (Texture* texture = dynamic_cast<Texture*>(FindInstanceID(first.texture)))
                {
                    batch.properties = NewObjectWithLabel<ShaderPropertyBlock>(kMemRenderer);
                    batch.properties->AddTexture(MainTexID(), texture->GetDimension(), texture->GetInstanceID());
                }
        }
        out.batches.push_back(batch);
        pieces.emplace_back();
    };
    for (int s = 0; s < count;)
    {
        const CanvasRendererEntry& first = entries[out.order[(size_t)s]];
        if (first.nestedCanvas)
        {
            startBatch(s, true);
            out.batches.back().entryCount = 1;
            ++s;
            continue;
        }
        // A run keeps to one depth: what lies over an earlier entry is drawn in a later batch.
        const int depth = depths[(size_t)out.order[(size_t)s]];
        int end = s + 1;
        while (end < count)
        {
            const CanvasRendererEntry& next = entries[out.order[(size_t)end]];
            if (next.nestedCanvas || next.material != first.material || next.texture != first.texture ||
                depths[(size_t)out.order[(size_t)end]] != depth)
                break;
            ++end;
        }
        startBatch(s, false);
        for (int k = s; k < end; ++k)
        {
            const int entry = out.order[(size_t)k];
            int left = QuadVertices(entries[entry]);
            int offset = 0;
            while (left > 0)
            {
                int room = kMaxVerticesPerMesh - meshVertices.back();
                if (room < 4)
                {
                    // The mesh is full: the run goes on in a further mesh, as a further batch.
                    out.batches.back().entryCount = k + 1 - out.batches.back().firstEntry;
                    meshVertices.push_back(0);
                    startBatch(k, false);
                    room = kMaxVerticesPerMesh;
                }
                const int take = std::min(left, room & ~3);
                pieces.back().push_back({entry, offset, take});
                out.batches.back().vertexCount += take;
                meshVertices.back() += take;
                offset += take;
                left -= take;
            }
        }
        out.batches.back().entryCount = end - out.batches.back().firstEntry;
        s = end;
    }

    const uint8_t alphaByte = AlphaByte(alpha);
    UInt32 channels = (1u << kChannelPosition) | (1u << kChannelColor) | (1u << kChannelUV);
    if (normals)
        channels |= (1u << kChannelNormal) | (1u << kChannelTangent);
    if (positionUVs)
        channels |= 1u << kChannelUV2;
    dynamic_array<UIVertex> transformed(kMemTempAlloc);
    dynamic_array<uint16_t> indices(kMemTempAlloc);
    for (size_t m = 0; m < meshVertices.size(); ++m)
    {
        Mesh* mesh = NewBatchedMesh();
        out.meshes.push_back(mesh);
        if (mesh == nullptr)
            continue;
        mesh->SetVertexCountAndChannels((UInt32)meshVertices[m], channels);
        VertexData& data = mesh->GetVertexData();
        StrideIterator<Vector3f> positions = data.MakeStrideIterator<Vector3f>(kChannelPosition);
        StrideIterator<ColorRGBA32> colors = data.MakeStrideIterator<ColorRGBA32>(kChannelColor);
        StrideIterator<Vector2f> uvs = data.MakeStrideIterator<Vector2f>(kChannelUV);
        StrideIterator<Vector2f> uv1 = data.MakeStrideIterator<Vector2f>(kChannelUV2);
        StrideIterator<Vector3f> normalOut = data.MakeStrideIterator<Vector3f>(kChannelNormal);
        StrideIterator<Vector4f> tangentOut = data.MakeStrideIterator<Vector4f>(kChannelTangent);
        // With only a UIVertex's channels, laid out as a UIVertex, the kernel writes straight
        // into the mesh and the colours are tinted where they land.
        UInt8* const base = reinterpret_cast<UInt8*>(positions.pointer);
        const bool direct = !normals && !positionUVs && base != nullptr && positions.stride == sizeof(UIVertex) &&
                            colors.stride == sizeof(UIVertex) && uvs.stride == sizeof(UIVertex) &&
                            reinterpret_cast<UInt8*>(colors.pointer) == base + offsetof(UIVertex, color) &&
                            reinterpret_cast<UInt8*>(uvs.pointer) == base + offsetof(UIVertex, uv);
        UInt32 submeshes = 0;
        for (const CanvasBatch& batch : out.batches)
            submeshes += !batch.nestedCanvas && batch.mesh == (int)m;
        mesh->SetSubMeshCount(submeshes);
        int vertex = 0;
        UInt32 submesh = 0;
        for (size_t b = 0; b < out.batches.size(); ++b)
        {
            CanvasBatch& batch = out.batches[b];
            if (batch.nestedCanvas || batch.mesh != (int)m)
                continue;
            batch.submesh = (int)submesh;
            indices.resize_uninitialized((size_t)batch.vertexCount / 4 * 6);
            uint16_t* index = indices.data();
            // Made once: only the three channels' places change from piece to piece.
            BatchVertexChannels sourceChannels;
            for (const Piece& piece : pieces[b])
            {
                const CanvasRendererEntry& entry = entries[piece.entry];
                const UIVertex* source = entry.vertices + piece.first;
                sourceChannels.position = {&source->position, (int)sizeof(UIVertex)};
                sourceChannels.color = {&source->color, (int)sizeof(UIVertex)};
                sourceChannels.uv0 = {&source->uv, (int)sizeof(UIVertex)};
                for (int q = 0; q < piece.count; q += 4)
                {
                    const uint16_t first = (uint16_t)(vertex + q);
                    index[0] = first;
                    index[1] = (uint16_t)(first + 1);
                    index[2] = (uint16_t)(first + 2);
                    index[3] = (uint16_t)(first + 2);
                    index[4] = (uint16_t)(first + 3);
                    index[5] = first;
                    index += 6;
                }
                if (direct)
                {
                    UIVertex* written = reinterpret_cast<UIVertex*>(base) + vertex;
                    TransformVerticesForBatching(sourceChannels, entry.matrix, written, piece.count, false);
                    // The kernel copies the colours as they are, which is the tint of opaque
                    // white at full alpha; any other is tinted from the source, not read back
                    // from what the kernel just stored.
                    const ColorRGBA32 tint = entry.color;
                    if (tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255 || alphaByte != 255)
                        for (int v = 0; v < piece.count; ++v)
                            written[v].color = Tint(source[v].color, tint, alphaByte);
                    vertex += piece.count;
                    continue;
                }
                transformed.resize_uninitialized((size_t)piece.count);
                TransformVerticesForBatching(sourceChannels, entry.matrix, transformed.data(), piece.count, false);
                Vector3f normal, tangent;
                if (normals)
                {
                    Scale(entry.matrix, Vector3f(0.0f, 0.0f, -1.0f), normal);
                    Scale(entry.matrix, Vector3f(1.0f, 0.0f, 0.0f), tangent);
                }
                for (int v = 0; v < piece.count; ++v)
                {
                    const int at = vertex + v;
                    positions[at] = transformed[(size_t)v].position;
                    colors[at] = Tint(transformed[(size_t)v].color, entry.color, alphaByte);
                    uvs[at] = transformed[(size_t)v].uv;
                    if (positionUVs && uv1.pointer != nullptr)
                        uv1[at] = Vector2f(source[v].position.x, source[v].position.y);
                    if (normals && normalOut.pointer != nullptr && tangentOut.pointer != nullptr)
                    {
                        normalOut[at] = normal;
                        tangentOut[at] = Vector4f(tangent.x, tangent.y, tangent.z, -1.0f);
                    }
                }
                vertex += piece.count;
            }
            mesh->SetIndexData(submesh, (UInt32)indices.size(), indices.data(), kTopologyTriangles, kIndices16Bit);
            ++submesh;
        }
        mesh->RecalculateBounds();
        mesh->SetChannelsDirty(channels, true);
    }
}
} // namespace UI
