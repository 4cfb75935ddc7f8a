// The batch routine of mesh renderers: runs of statically batched renderers drawn from their
// shared buffer with one submission, runs of small meshes merged on the CPU, the rest one by one.

#include <bit>

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Managers/BuildSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/DrawUtil.h"
#include "Runtime/Shaders/PropertyBlocks/ShaderPropertyBlock.h"

namespace
{
// Inclusive: a static run may reach exactly this many indices, strip joins counted. An entry that
// exceeds it by itself is still drawn, as a run of one.
constexpr UInt32 kStaticBatchIndexLimit = 49152;
// A merged run stays below this, because its indices are 16-bit and could not address more
// vertices.
constexpr UInt32 kDynamicBatchVertexLimit = 65536;
constexpr UInt32 kDynamicBatchIndexLimit = 32000;
constexpr UInt32 kDynamicBatchMeshVertexLimit = 300;
// Channels times vertices, applied together with the per-mesh limit above. Three required channels
// still allow 300 vertices, while five allow only 180.
constexpr UInt32 kDynamicBatchChannelVertexLimit = 900;

// What a run compares of each entry.
struct EntryMesh
{
    // When mesh is null the fields after it keep their defaults, so submesh must not be read
    // before mesh has been tested.
    MeshRenderer* renderer = nullptr;
    Mesh* mesh = nullptr;
    VBO* vbo = nullptr;
    const SubMesh* submesh = nullptr;
    UInt32 available = 0;
    int topology = 0;
};

// Resolves one entry for the channels the shader reads. The scan calls it to compare entries and
// the draw loops call it again for the same entries, so no per-entry results are stored between
// the two.
EntryMesh LookUp(const BatchEntry& entry, UInt32 required)
{
    EntryMesh out;
    out.renderer = static_cast<MeshRenderer*>(entry.renderer);
    out.mesh = out.renderer->GetMeshForRendering();
    if (!out.mesh)
        return out;
    out.vbo = out.mesh->GetOrCreateVBO(required);
    // Only channels that are both present and required count. Meshes that differ here cannot share
    // a run, which has a single vertex layout.
    out.available = out.mesh->GetAvailableChannels() & required;
    out.submesh = out.mesh->GetSubMeshClamped(UInt32(entry.subsetIndex));
    out.topology = out.mesh->GetSubMeshCount() ? int(out.submesh->topology) : 0;
    return out;
}

UInt32 IndexCountOf(const EntryMesh& e)
{
    // A mesh without submeshes counts as empty instead of reading the record that the clamped
    // lookup returned.
    return e.mesh->GetSubMeshCount() ? e.submesh->indexCount : 0u;
}

UInt32 VertexCountOf(const EntryMesh& e)
{
    return e.mesh->GetSubMeshCount() ? e.submesh->vertexCount : 0u;
}

const uint16_t* IndexDataOf(const Mesh& mesh)
{
    return reinterpret_cast<const uint16_t*>(mesh.GetIndexBuffer().data());
}

void ApplyProperties(const ShaderPropertyBlock* block)
{
    if (!block)
        return;
    GetGfxDevice().SetMaterialProperties(reinterpret_cast<const MaterialPropertyEntry*>(block->GetPropertiesBegin()),
                                         (size_t)block->GetPropertyCount(), block->GetValuesBegin(),
                                         (size_t)block->GetValueCount());
}

// Draws entries [first, end) with their own matrices. The block and inverse scale are set again
// before each draw, so a draw does not depend on what the one before it left in the device.
void DrawOneByOne(const BatchEntry* entries, int first, int end, const ShaderChannelBindings& channels,
                  const ShaderPropertyBlock* block, float inverseScale)
{
    const UInt32 required = channels.GetSourceMap();
    for (int i = first; i < end; ++i)
    {
        const EntryMesh e = LookUp(entries[i], required);
        if (!e.mesh || !e.vbo)
            continue;
        ApplyProperties(block);
        GetGfxDevice().SetInverseScale(inverseScale);
        GetGfxDevice().SetWorldMatrixAndType(entries[i].worldMatrix.m_Data, entries[i].transformType);
        DrawUtil::DrawVBOSubmesh(*e.vbo, *e.mesh, channels, entries[i].subsetIndex);
    }
}

bool DynamicBatchingEnabled()
{
    const BuildSettings* settings = GetBuildSettingsIfLoaded();
    // Without loaded build settings, merging counts as enabled.
    return settings == nullptr || settings->enableDynamicBatching;
}
} // namespace

// Small, uncompressed meshes with index data on the CPU qualify, since merging reads their
// vertices and indices there. With four required channels, 225 vertices give 900 and pass, while
// 226 give 904 and fail.
bool CanDynamicBatch(const Mesh& mesh, UInt32 requiredChannels, UInt32 vertexCount)
{
    if (mesh.GetStreamCompression() != 0 || mesh.GetIndexBuffer().empty() || vertexCount > kDynamicBatchMeshVertexLimit)
        return false;
    return UInt32(std::popcount(requiredChannels)) * vertexCount <= kDynamicBatchChannelVertexLimit;
}

// Walks the entries in order. Each pass takes the longest run starting at i that can be submitted
// together, draws it and continues at its end; an entry that breaks a run starts the next one, so
// draw order is kept.
void MeshRenderer::RenderBatch(const BatchEntry* entries, int count, const ShaderChannelBindings& channels)
{
    // An empty batch has no first entry whose properties could be read.
    if (count <= 0)
        return;
    GfxDevice& device = GetGfxDevice();
    // Read before anything is drawn: the merged path sets the device's inverse scale to 1, and
    // DrawOneByOne needs the original value for later entries.
    const float inverseScale = device.GetBuiltinParamValues().GetScale().w;
    // The first entry's block serves the whole batch; the blocks of later entries are not looked
    // at, so entries passed together have to agree on their properties.
    const ShaderPropertyBlock* block = static_cast<MeshRenderer*>(entries[0].renderer)->GetCustomProperties();
    ApplyProperties(block);
    const UInt32 required = channels.GetSourceMap();
    const bool dynamicBatching = DynamicBatchingEnabled();

    int i = 0;
    while (i < count)
    {
        const EntryMesh first = LookUp(entries[i], required);
        if (!first.mesh || !first.vbo)
        {
            ++i;
            continue;
        }
        const bool strip = first.topology == kTopologyTriangleStrip;
        const UInt32 key = first.renderer->GetStaticBatchIndex();
        const int type = entries[i].transformType;
        // Strips reserve extra indices for the joins, 1 for the first and 3 for each later one.
        // Strips of 10 and 8 indices count as 11 + 11 = 22.
        UInt32 indexTotal = IndexCountOf(first) + (strip ? 1u : 0u);
        int end = i + 1;

        if (key != 0)
        {
            for (; end < count; ++end)
            {
                const BatchEntry& entry = entries[end];
                // The submission gets one matrix and one transform type, both from the first
                // entry, so a differing type or static batch index ends the run.
                if (entry.transformType != type ||
                    static_cast<MeshRenderer*>(entry.renderer)->GetStaticBatchIndex() != key)
                    break;
                const EntryMesh next = LookUp(entry, required);
                if (!next.mesh || next.topology != first.topology || next.vbo != first.vbo ||
                    next.available != first.available)
                    break;
                const UInt32 added = IndexCountOf(next) + (strip ? 3u : 0u);
                // Tested before adding, so the entry that does not fit is left out of the total
                // and opens the next run.
                if (indexTotal + added > kStaticBatchIndexLimit)
                    break;
                indexTotal += added;
            }
            // A single entry gains nothing from a batch, and without CPU indices there is nothing
            // to hand over; both cases draw the run entry by entry.
            if (end - i >= 2 && !first.mesh->GetIndexBuffer().empty())
            {
                device.BeginStaticBatching(channels, GfxPrimitiveType(first.topology));
                for (int k = i; k < end; ++k)
                {
                    const EntryMesh e = LookUp(entries[k], required);
                    device.StaticBatchMesh(e.submesh->firstVertex, e.submesh->vertexCount, IndexDataOf(*e.mesh),
                                           e.submesh->firstByte, e.submesh->indexCount);
                }
                device.EndStaticBatching(*first.vbo, entries[i].worldMatrix, type);
                first.mesh->SetPendingFence(device.AcquireFence());
            }
            else
                DrawOneByOne(entries, i, end, channels, block, inverseScale);
            i = end;
            continue;
        }

        // Only this one entry is drawn here. The one after it gets its own chance to start a
        // merged run.
        if (!dynamicBatching || !CanDynamicBatch(*first.mesh, required, VertexCountOf(first)) ||
            first.topology == kTopologyLineStrip || indexTotal >= kDynamicBatchIndexLimit)
        {
            DrawOneByOne(entries, i, i + 1, channels, block, inverseScale);
            ++i;
            continue;
        }
        UInt32 vertexTotal = VertexCountOf(first);
        for (; end < count; ++end)
        {
            const BatchEntry& entry = entries[end];
            // A renderer with subset indices is not merged into this run; the outer loop looks at
            // it afresh.
            if (entry.transformType != type ||
                !static_cast<MeshRenderer*>(entry.renderer)->GetSubsetIndices().empty())
                break;
            const EntryMesh next = LookUp(entry, required);
            if (!next.mesh || next.topology != first.topology ||
                !CanDynamicBatch(*next.mesh, required, VertexCountOf(next)))
                break;
            // The sums are kept aside until the entry is accepted. With 31900 indices so far, a
            // triangle mesh of 150 would make 32050, so it is left for the next run.
            const UInt32 vertices = vertexTotal + VertexCountOf(next);
            const UInt32 indices = indexTotal + IndexCountOf(next) + (strip ? 3u : 0u);
            if (vertices >= kDynamicBatchVertexLimit || indices > kDynamicBatchIndexLimit || !next.vbo ||
                next.available != first.available)
                break;
            vertexTotal = vertices;
            indexTotal = indices;
        }
        if (end - i < 2)
        {
            DrawOneByOne(entries, i, end, channels, block, inverseScale);
            i = end;
            continue;
        }
        const UInt32 fence = device.AcquireFence();
        // The totals announced here must match what the loop below submits, so both go over the
        // same range with the same lookup.
        device.BeginDynamicBatching(channels, first.available, vertexTotal, indexTotal,
                                    GfxPrimitiveType(first.topology));
        for (int k = i; k < end; ++k)
        {
            const EntryMesh e = LookUp(entries[k], required);
            VertexBufferData vertices;
            e.mesh->GetVertexBufferData(vertices);
            e.mesh->SetPendingFence(fence);
            // Each mesh is passed with its own world matrix, which is what lets objects at
            // different places share one draw.
            device.DynamicBatchMesh(entries[k].worldMatrix, vertices, e.submesh->firstVertex, e.submesh->vertexCount,
                                    IndexDataOf(*e.mesh), e.submesh->firstByte, e.submesh->indexCount);
        }
        // The scan ended the run at any other transform type, so the last entry's type holds for
        // all of them.
        int lastType = entries[end - 1].transformType;
        // Normals transformed on the CPU by a scaled matrix need renormalising.
        if (lastType & kTransformUniformScale)
            lastType = (lastType & ~(kTransformUniformScale | kTransformNonUniformScale)) | kTransformNonUniformScale;
        // The matrices have already been applied to the merged vertices, so no scale is left to
        // undo.
        device.SetInverseScale(1.0f);
        device.EndDynamicBatching(lastType);
        device.AcquireFence();
        i = end;
    }
}
