// A run of particle renderers drawn through shared chunks: consecutive entries are grouped while
// their quads fit one chunk, each group is built into that chunk and drawn once; a renderer drawn
// alone builds and draws its own chunks.

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Shaders/PropertyBlocks/ShaderPropertyBlock.h"

// Gives null when the renderer is of another type, has no game object or its object has no
// particle system. A non-null result therefore proves the type, which the static_casts in
// RenderBatch and DrawGroup rely on.
ParticleSystem* ParticleSystemRenderer::GetSystemOf(const BatchableRenderer& renderer)
{
    const auto* particleRenderer = dynamic_cast<const ParticleSystemRenderer*>(&renderer);
    Corva::GameObject* owner = particleRenderer ? particleRenderer->GetGameObject() : nullptr;
    return owner ? static_cast<ParticleSystem*>(owner->GetComponentDerivedFrom(ParticleSystem::ClassID)) : nullptr;
}

// RenderBatch adds these counts up to size a shared chunk, and DrawGroup counts again while
// filling it. The two have to agree, or quads would be written past the chunk or left unwritten in
// it.
int ParticleSystemRenderer::GetQuadParticleCount(ParticleSystem& system, const ParticleSystemRenderer& renderer)
{
    // Mesh-mode particles are drawn inside BuildMesh in batches of their own; counting them into
    // a quad chunk would draw its unwritten vertices.
    if (renderer.renderMode == kMesh)
        return 0;
    int total = 0;
    ParticleSystem::CountHierarchyParticles(total, system, true);
    return total;
}

void ParticleSystemRenderer::Render(int, const ShaderChannelBindings& channels)
{
    ParticleSystem::SyncAll();
    ParticleSystem* system = GetSystemOf(*this);
    if (!system)
        return;
    // Set before BuildMesh, which does its own drawing when it is given no vertex pointer.
    if (const ShaderPropertyBlock* block = GetCustomProperties())
        GetGfxDevice().SetMaterialProperties(
            reinterpret_cast<const MaterialPropertyEntry*>(block->GetPropertiesBegin()),
            (size_t)block->GetPropertyCount(), block->GetValuesBegin(), (size_t)block->GetValueCount());
    int total = 0;
    ParticleSystem::CountHierarchyParticles(total, *system, true);
    if (total > 0)
        BuildMesh(*system, *this, channels, nullptr, total);
}

// Groups greedily and in order. If a chunk held 100 particles, counts of 60, 30 and 50 would draw
// the first two together with total 90, then start a new group at the third.
void ParticleSystemRenderer::RenderBatch(const BatchEntry* entries, int count, const ShaderChannelBindings& channels)
{
    ParticleSystem::SyncAll();
    if (count <= 0)
        return;
    int groupStart = 0;
    int groupTotal = 0;
    for (int p = 0; p < count;)
    {
        ParticleSystem* system = GetSystemOf(*entries[p].renderer);
        if (!system)
        {
            // Stays inside the current group and adds nothing.
            ++p;
            continue;
        }
        const int b = GetQuadParticleCount(*system, *static_cast<ParticleSystemRenderer*>(entries[p].renderer));
        if (groupTotal + b <= kMaxParticlesPerChunk)
        {
            groupTotal += b;
            ++p;
        }
        else if (groupTotal > 0)
        {
            // p stays where it is: the entry that did not fit is tried again against an empty
            // group, and either starts it or takes the oversized branch.
            DrawGroup(entries + groupStart, p - groupStart, groupTotal, channels);
            groupStart = p;
            groupTotal = 0;
        }
        else
        {
            // One entry larger than a chunk: BuildMesh draws it in chunks of its own.
            DrawGroup(entries + p, 1, b, channels);
            groupStart = ++p;
        }
    }
    // A group is drawn when a later entry overflows it, so the last one is still open here.
    if (groupStart < count && groupTotal > 0)
        DrawGroup(entries + groupStart, count - groupStart, groupTotal, channels);
}

// Only the first entry's property block is applied, so the whole group is drawn with that one set
// of properties.
void ParticleSystemRenderer::DrawGroup(const BatchEntry* first, int count, int total,
                                       const ShaderChannelBindings& channels)
{
    GfxDevice& device = GetGfxDevice();
    if (count > 0)
    {
        const auto* renderer = dynamic_cast<const ParticleSystemRenderer*>(first[0].renderer);
        if (const ShaderPropertyBlock* block = renderer ? renderer->GetCustomProperties() : nullptr)
            device.SetMaterialProperties(reinterpret_cast<const MaterialPropertyEntry*>(block->GetPropertiesBegin()),
                                         (size_t)block->GetPropertyCount(), block->GetValuesBegin(),
                                         (size_t)block->GetValueCount());
    }
    // Kept because the shared draw replaces the device's view matrix and has to put it back.
    Matrix4x4f view;
    device.GetViewMatrix(view.m_Data);
    DynamicVBO& buffer = device.GetDynamicVBO();
    ParticleVertex* vertices = nullptr;
    // A larger total leaves vertices null; BuildMesh then draws by itself and the shared draw at
    // the end is skipped.
    if (total <= kMaxParticlesPerChunk)
    {
        void* chunk = nullptr;
        UInt16* indices = nullptr;
        // Four vertices per particle and no indices: 15 particles ask for 60 vertices.
        if (!buffer.GetChunk(kQuadChannelMask, (uint32_t)(4 * total), 0, kDrawQuads, &chunk, &indices) || !chunk)
            return;
        vertices = static_cast<ParticleVertex*>(chunk);
    }
    // Counted in particles, not vertices. After an entry of 10 particles the next one writes from
    // vertex 40.
    int offset = 0;
    for (int i = 0; i < count; ++i)
    {
        ParticleSystem* system = GetSystemOf(*first[i].renderer);
        if (!system)
            continue;
        const auto& renderer = *static_cast<const ParticleSystemRenderer*>(first[i].renderer);
        int k = 0;
        ParticleSystem::CountHierarchyParticles(k, *system, true);
        if (k <= 0)
            continue;
        if (renderer.renderMode == kMesh)
        {
            // Draws itself; its particles take no room in the quad chunk.
            BuildMesh(*system, renderer, channels, nullptr, k);
            continue;
        }
        BuildMesh(*system, renderer, channels, vertices ? vertices + 4 * offset : nullptr, k);
        offset += k;
    }
    if (!vertices)
        return;
    // Releases as many vertices as were requested, before the draw. The view is identity for that
    // draw, so the device does not apply the camera's transform to the shared vertices.
    buffer.ReleaseChunk((uint32_t)(4 * total), 0);
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetViewMatrix(identity.m_Data);
    buffer.DrawChunk(channels);
    // Two triangles and four vertices per quad: 15 particles from 2 renderers report 30, 60 and 2.
    // A single renderer has not been batched with anything.
    if (count >= 2)
        device.AddBatchingStats(2 * total, 4 * total, count);
    device.SetViewMatrix(view.m_Data);
}
