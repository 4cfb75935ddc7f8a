// The device's batching operations, the same on every device: they draw through the device's
// VBO and DynamicVBO.
#include <string>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/Batching/BatchIndices.h"
#include "Runtime/GfxDevice/Batching/BatchStates.h"
#include "Runtime/GfxDevice/Batching/BatchVertices.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
// The dynamic buffer's render mode of each topology; quads are written as triangles.
constexpr int kRenderModeQuadsAsTriangles = 6;

int RenderModeForTopology(GfxPrimitiveType topology)
{
    switch (topology)
    {
    case kPrimitiveTriangles: return kDrawIndexedTriangles;
    case kPrimitiveTriangleStripDeprecated: return kDrawIndexedTriangleStrip;
    case kPrimitiveQuads: return kRenderModeQuadsAsTriangles;
    case kPrimitiveLines:
    // Line strips are written as line pairs.
    case kPrimitiveLineStrip: return kDrawIndexedLines;
    case kPrimitivePoints: return kDrawIndexedPoints;
    }
    // A topology not listed above is drawn as triangles.
    return kDrawIndexedTriangles;
}

// What a batch holds once quads and line strips are rewritten.
GfxPrimitiveType DrawnTopology(GfxPrimitiveType topology)
{
    if (topology == kPrimitiveQuads)
        return kPrimitiveTriangles;
    if (topology == kPrimitiveLineStrip)
        return kPrimitiveLines;
    return topology;
}

// Indices a mesh of count source indices takes in the batch (strip joins included).
uint32_t BatchedIndexCount(GfxPrimitiveType topology, uint32_t count, bool joined)
{
    // The capacity checks rely on this being no less than what the index routines write. 10 quad
    // indices give 12, a line strip of 5 gives 8, and a joined triangle strip of 5 gives 5 + 2 + 1
    // = 8.
    switch (topology)
    {
    case kPrimitiveQuads: return count / 4 * 6;
    case kPrimitiveLineStrip: return count < 2 ? 0 : 2 * (count - 1);
    case kPrimitiveTriangleStripDeprecated: return count + (joined ? 2 : 0) + (count & 1u);
    default: return count;
    }
}

// Only reports: the caller of the batch learns of the refusal from the unchanged mesh count.
void LogRefusedMesh(const std::string& message) { LogEngineMessage(message.c_str(), 0, "", 0, kLogModeError, 0, 0); }

void LogDoesNotFit(const char* batch, uint32_t needed, uint32_t held, uint32_t limit, const char* what)
{
    // limit - held is unsigned and needs held to be at most limit, which the checks before each
    // append maintain.
    LogRefusedMesh(std::string(batch) + ": a mesh of " + std::to_string(needed) + " " + what + " does not fit the " +
                   std::to_string(limit - held) + " left of " + std::to_string(limit) + "; it is drawn alone");
}

void LogOutOfRange(const char* batch, const BatchIndexRange& range, uint32_t first, uint32_t count)
{
    LogRefusedMesh(std::string(batch) + ": a mesh's indices " + std::to_string(range.lowest) + " to " +
                   std::to_string(range.highest) + " leave its vertices " + std::to_string(first) + " to " +
                   std::to_string(first + count - 1) + "; it is drawn alone");
}

// The rewritten source of quads or line strips, in a temporary list.
struct RewrittenIndices
{
    const uint16_t* indices = nullptr;
    uint32_t count = 0;
    // Stays null when the topology needs no rewrite; indices then points at the caller's source,
    // which must outlive this object.
    uint16_t* owned = nullptr;

    RewrittenIndices(GfxPrimitiveType topology, const uint16_t* source, uint32_t sourceCount)
        : indices(source), count(sourceCount)
    {
        if (topology != kPrimitiveQuads && topology != kPrimitiveLineStrip)
            return;
        const uint32_t size = BatchedIndexCount(topology, sourceCount, false);
        // The extra index keeps the request above zero bytes when the rewrite yields nothing, as
        // for 3 quad indices or a line strip of 1.
        owned = static_cast<uint16_t*>(
            MallocWithLabel((size + 1) * sizeof(uint16_t), 16, kMemTempAlloc, 0, __FILE__, __LINE__));
        count = topology == kPrimitiveQuads ? ExpandQuadsToTriangles(owned, source, sourceCount)
                                            : ExpandLineStripToLines(owned, source, sourceCount);
        indices = owned;
    }
    ~RewrittenIndices()
    {
        if (owned != nullptr)
            FreeWithLabel(owned, kMemTempAlloc);
    }
    // A copy would free the same list twice.
    RewrittenIndices(const RewrittenIndices&) = delete;
    RewrittenIndices& operator=(const RewrittenIndices&) = delete;
};

void CountBatch(GfxDeviceStats& stats, int meshCount, uint32_t indexCount, uint32_t vertexCount,
                GfxPrimitiveType topology, uint64_t startTime)
{
    // The time runs from the batch's Begin call to here, so it covers the gathering as well as the
    // draw.
    stats.AddBatch(meshCount, static_cast<int>(indexCount), static_cast<int>(vertexCount), topology,
                   GetGfxStatsTicks() - startTime);
}
} // namespace

StaticBatchState& GetStaticBatchState()
{
    // One object for the process, built on the first call. It has no destructor that frees the
    // index buffer; ReleaseStaticBatchIndexBuffer does that.
    static StaticBatchState state;
    return state;
}

DynamicBatchState& GetDynamicBatchState()
{
    static DynamicBatchState state;
    return state;
}

void ReleaseStaticBatchIndexBuffer()
{
    StaticBatchState& state = GetStaticBatchState();
    if (state.indices != nullptr)
        FreeWithLabel(state.indices, kMemBatchedGeometry);
    // With the pointer null, a second release does nothing and the next BeginStaticBatching
    // allocates again.
    state.indices = nullptr;
}

int GfxDevice::GetStaticBatchIndexLimit() const { return static_cast<int>(kStaticBatchIndexLimit); }

void GfxDevice::BeginStaticBatching(const ShaderChannelBindings& channels, GfxPrimitiveType topology)
{
    StaticBatchState& state = GetStaticBatchState();
    // Allocated for the first batch and reused by later ones: 49152 indices of 2 bytes, 96 KB.
    if (state.indices == nullptr)
        state.indices = static_cast<uint16_t*>(MallocWithLabel(kStaticBatchIndexLimit * sizeof(uint16_t), 32,
                                                               kMemBatchedGeometry, 0, __FILE__, __LINE__));
    state.startTime = GetGfxStatsTicks();
    state.channels = channels;
    state.indexCount = 0;
    state.vertexCount = 0;
    state.meshCount = 0;
    state.topology = topology;
    // Starting from the opposite extremes lets the first accepted mesh set both bounds.
    state.lowestFirstVertex = 0xFFFFFFFFu;
    state.highestEndVertex = 0;
}

// Adds one mesh's indices to the open static batch and answers how many meshes it holds; an
// unchanged number means the mesh was refused and the batch is as before. The indices are copied
// without a shift, because the whole batch is drawn from the one vertex buffer given to
// EndStaticBatching.
int GfxDevice::StaticBatchMesh(uint32_t firstVertex, uint32_t vertexCount, const uint16_t* indices,
                               uint32_t firstIndexByte, uint32_t indexCount)
{
    StaticBatchState& state = GetStaticBatchState();
    const bool strip = state.topology == kPrimitiveTriangleStripDeprecated;
    // The join is counted under the same condition as in AppendStaticBatchIndices, indices already
    // present, so the limit check covers the two extra writes.
    const uint32_t needed = BatchedIndexCount(state.topology, indexCount, strip && state.indexCount > 0);
    if (state.indexCount + needed > kStaticBatchIndexLimit)
    {
        LogDoesNotFit("Static batching", needed, state.indexCount, kStaticBatchIndexLimit, "indices");
        return state.meshCount;
    }
    const uint16_t* source =
        reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(indices) + firstIndexByte);
    BatchIndexRange range;
    // The range is checked ahead of the append, which moves state.indexCount. It covers the source
    // as given, including the indices of an incomplete last quad that the rewrite drops.
    for (uint32_t i = 0; i < indexCount; ++i)
        range.Add(source[i]);
    if (!range.Within(firstVertex, vertexCount))
    {
        LogOutOfRange("Static batching", range, firstVertex, vertexCount);
        return state.meshCount;
    }
    const RewrittenIndices rewritten(state.topology, source, indexCount);
    AppendStaticBatchIndices(state.indices, state.indexCount, rewritten.indices, rewritten.count, strip);
    // vertexCount sums the meshes while the two bounds span them, gaps included: meshes at
    // vertices 0 to 3 and 100 to 103 give 8 vertices, first 0 and end 104.
    state.vertexCount += vertexCount;
    if (firstVertex < state.lowestFirstVertex)
        state.lowestFirstVertex = firstVertex;
    if (firstVertex + vertexCount > state.highestEndVertex)
        state.highestEndVertex = firstVertex + vertexCount;
    return ++state.meshCount;
}

void GfxDevice::EndStaticBatching(VBO& vbo, const Matrix4x4f& world, int transformType)
{
    StaticBatchState& state = GetStaticBatchState();
    // With no mesh accepted, the world matrix is left alone and no batch is counted.
    if (state.meshCount == 0)
        return;
    const GfxPrimitiveType drawn = DrawnTopology(state.topology);
    // The one matrix serves the whole batch, so the vertices of its meshes must already share a
    // space.
    SetWorldMatrixAndType(world.m_Data, transformType);
    vbo.DrawCustomIndexed(state.channels, state.indices, state.indexCount, drawn, state.lowestFirstVertex,
                          state.highestEndVertex, state.vertexCount);
    CountBatch(m_Stats, state.meshCount, state.indexCount, state.vertexCount, drawn, state.startTime);
}

// Opens the dynamic batch: resets the shared record and asks the dynamic buffer for one chunk of
// the stated size. Both maxima are hard limits for the meshes and sprites that follow. maxIndices
// counts source indices, so 40 for quads reserve 60; for triangle strips nothing is added, and the
// caller must include the joins and repeats. EndDynamicBatching has to follow to release and draw
// the chunk.
void GfxDevice::BeginDynamicBatching(const ShaderChannelBindings& channels, uint32_t channelMask,
                                     uint32_t maxVertices, uint32_t maxIndices, GfxPrimitiveType topology)
{
    DynamicBatchState& state = GetDynamicBatchState();
    state.startTime = GetGfxStatsTicks();
    state.channels = channels;
    state.channelMask = channelMask;
    state.maxVertices = maxVertices;
    // Room for the rewritten lists: 6 per quad, 2 per line of a strip.
    state.maxIndices = topology == kPrimitiveQuads       ? maxIndices / 4 * 6
                       : topology == kPrimitiveLineStrip ? maxIndices * 2
                                                         : maxIndices;
    state.vertexCount = 0;
    state.indexCount = 0;
    state.meshCount = 0;
    state.topology = topology;
    state.drawnTopology = DrawnTopology(topology);
    state.vertexStride = BatchVertexStride(channelMask);
    void* vertices = nullptr;
    uint16_t* indexArea = nullptr;
    // A null index area is accepted only when no indices were asked for. The later calls test
    // hasChunk first, so the write pointers stay unused while it is false.
    state.hasChunk = GetDynamicVBO().GetChunk(channelMask, maxVertices, state.maxIndices,
                                              RenderModeForTopology(topology), &vertices, &indexArea) &&
                     vertices != nullptr && (indexArea != nullptr || state.maxIndices == 0);
    state.vertexWrite = static_cast<uint8_t*>(vertices);
    state.indexWrite = indexArea;
}

// Copies one mesh into the chunk, the indices first and then the vertices transformed by the
// mesh's own world matrix. Counters and write pointers move only after the last check, so a
// refused mesh leaves them as they were and the unchanged mesh count tells the caller.
int GfxDevice::DynamicBatchMesh(const Matrix4x4f& world, const VertexBufferData& vertices, uint32_t firstVertex,
                                uint32_t vertexCount, const uint16_t* indices, uint32_t firstIndexByte,
                                uint32_t indexCount)
{
    DynamicBatchState& state = GetDynamicBatchState();
    if (!state.hasChunk)
        return state.meshCount;
    const bool strip = state.topology == kPrimitiveTriangleStripDeprecated;
    // Joined here means vertices already in the batch, the same test CopyIndicesWithOffset makes.
    const uint32_t needed = BatchedIndexCount(state.topology, indexCount, strip && state.vertexCount > 0);
    // The chunk cannot grow, so room is checked before the first write: with 2046 of 2048 vertices
    // held, a mesh of 4 is refused whole.
    if (state.vertexCount + vertexCount > state.maxVertices)
    {
        LogDoesNotFit("Dynamic batching", vertexCount, state.vertexCount, state.maxVertices, "vertices");
        return state.meshCount;
    }
    if (state.indexCount + needed > state.maxIndices)
    {
        LogDoesNotFit("Dynamic batching", needed, state.indexCount, state.maxIndices, "indices");
        return state.meshCount;
    }
    const uint16_t* source =
        reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(indices) + firstIndexByte);
    const RewrittenIndices rewritten(state.topology, source, indexCount);
    BatchIndexRange range;
    // The byte offset is 0 because source already includes firstIndexByte. With firstVertex 8 and
    // 20 vertices in the batch, index 9 is written as 21. The range comes from the rewritten list,
    // so the indices of a dropped incomplete quad do not count, unlike in StaticBatchMesh.
    const uint32_t written = CopyIndicesWithOffset(state.indexWrite, rewritten.indices, 0, rewritten.count,
                                                   firstVertex, state.vertexCount, strip, &range);
    // What was written past the counters is overwritten by the next mesh or left out of the draw.
    if (!range.Within(firstVertex, vertexCount))
    {
        LogOutOfRange("Dynamic batching", range, firstVertex, vertexCount);
        return state.meshCount;
    }
    // A missing channel answers 0 instead of the vertex count. The indices are already written by
    // then, but the counters do not include them.
    if (GatherVertexChannelsForBatching(state.vertexWrite, world, vertices, firstVertex, vertexCount,
                                        state.channelMask) != static_cast<int>(vertexCount))
    {
        LogRefusedMesh("Dynamic batching: a mesh lacks a vertex channel the batch draws; it is drawn alone");
        return state.meshCount;
    }
    // Moving by what was written, joins and repeats included, keeps indexWrite right behind the
    // index that the next strip join reads back.
    state.indexWrite += written;
    state.vertexWrite += vertexCount * state.vertexStride;
    state.indexCount += written;
    state.vertexCount += vertexCount;
    return ++state.meshCount;
}

// Adds one sprite and answers the mesh count as DynamicBatchMesh does, but makes all its checks
// before writing. The indices count from the sprite's own first vertex and are only shifted: no
// quad or line rewrite and no strip join takes place, whatever the batch's topology.
int GfxDevice::DynamicBatchSprite(const Matrix4x4f& world, const void* spriteVertices, uint32_t vertexCount,
                                  const uint16_t* spriteIndices, uint32_t indexCount, uint32_t color)
{
    DynamicBatchState& state = GetDynamicBatchState();
    if (!state.hasChunk)
        return state.meshCount;
    if (state.vertexCount + vertexCount > state.maxVertices)
    {
        LogDoesNotFit("Dynamic batching", vertexCount, state.vertexCount, state.maxVertices, "vertices");
        return state.meshCount;
    }
    if (state.indexCount + indexCount > state.maxIndices)
    {
        LogDoesNotFit("Dynamic batching", indexCount, state.indexCount, state.maxIndices, "indices");
        return state.meshCount;
    }
    // The sprite kernels write colour and UV, with a normal, or with a normal, a tangent and the
    // colour: a batch of other channels would get records of another size.
    const bool normal = (state.channelMask & 2u) != 0, tangent = (state.channelMask & 32u) != 0;
    // In channel bytes, 24 is position, colour and UV (12 + 4 + 8), 32 is position, normal and UV
    // (12 + 12 + 8), and 52 is all four with the tangent (12 + 12 + 4 + 8 + 16).
    const uint32_t spriteStride = normal ? (tangent ? 52u : 32u) : 24u;
    if (spriteStride != state.vertexStride)
    {
        LogRefusedMesh("Dynamic batching: sprite records of " + std::to_string(spriteStride) +
                       " bytes do not match the batch's " + std::to_string(state.vertexStride) + "; it is drawn alone");
        return state.meshCount;
    }
    BatchIndexRange range;
    for (uint32_t i = 0; i < indexCount; ++i)
        range.Add(spriteIndices[i]);
    if (!range.Within(0, vertexCount))
    {
        LogOutOfRange("Dynamic batching", range, 0, vertexCount);
        return state.meshCount;
    }
    // state.vertexCount is still the number of vertices before this sprite, which is the shift its
    // indices need; it must not be advanced earlier.
    BatchSpriteGeometry(state.vertexWrite, state.indexWrite, state.channelMask, world, spriteVertices, vertexCount,
                        spriteIndices, indexCount, color, state.vertexCount);
    state.indexWrite += indexCount;
    state.vertexWrite += vertexCount * state.vertexStride;
    state.indexCount += indexCount;
    state.vertexCount += vertexCount;
    return ++state.meshCount;
}

// Closes the batch and draws the chunk in one call. Clearing hasChunk makes a second End do
// nothing, and meshes or sprites sent before the next Begin are skipped.
void GfxDevice::EndDynamicBatching(int transformType)
{
    DynamicBatchState& state = GetDynamicBatchState();
    if (!state.hasChunk)
        return;
    state.hasChunk = false;
    DynamicVBO& buffer = GetDynamicVBO();
    // Done before the test for an empty batch, so that the chunk taken in BeginDynamicBatching is
    // given back even when no mesh was accepted.
    buffer.ReleaseChunk(state.vertexCount, state.indexCount);
    if (state.meshCount == 0)
        return;
    // The vertices were already transformed by their own world matrices while being gathered; any
    // other matrix here would move them a second time.
    Matrix4x4f identity;
    identity.SetIdentity();
    SetWorldMatrixAndType(identity.m_Data, transformType);
    buffer.DrawChunk(state.channels);
    CountBatch(m_Stats, state.meshCount, state.indexCount, state.vertexCount, state.drawnTopology, state.startTime);
}
