/*
 * Collects consecutive draws into runs and hands each run to the batch routine of its renderer
 * type. Add closes the open run when bindings or type change, then queues the draw or, if it
 * cannot be batched, draws it straight away; Flush draws the queue and forgets bindings and type.
 * Entries point to their renderer, and the queue to its bindings, so both must live until the next
 * Flush. The last run needs an explicit Flush, as destruction draws nothing.
 */
#include "Runtime/GfxDevice/Batching/BatchRenderer.h"

#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"

namespace
{
constexpr uint32_t kVertexPositionInput = 1u << 1;
constexpr int kParticleRenderModeNotBatched = 4;
BatchRendererRoutines::RenderBatchFunction s_ParticleBatchRoutine = nullptr;
} // namespace

void SetParticleBatchRoutine(BatchRendererRoutines::RenderBatchFunction routine)
{
    s_ParticleBatchRoutine = routine;
}

BatchRendererRoutines::RenderBatchFunction GetParticleBatchRoutine()
{
    return s_ParticleBatchRoutine;
}

BatchRenderer::BatchRenderer(const BatchRendererRoutines& routines)
    : m_Routines(routines), m_Entries(kMemTempAlloc)
{
    m_Entries.reserve(128);
}

void BatchRenderer::Add(BatchableRenderer& renderer, int subsetIndex, const ShaderChannelBindings* channels,
                        const Matrix4x4f& worldMatrix, int transformType)
{
    const int type = renderer.GetBatchRendererType();
    // The flush has to come before the two fields are overwritten, because it draws the old run
    // from them. Bindings are compared by address, so equal ones in two objects still split a run.
    if (channels != m_CurrentChannels || type != m_CurrentType)
        Flush();
    m_CurrentChannels = channels;
    m_CurrentType = type;

    const GfxDevice& device = GetGfxDevice();
    const bool typeBatches = type == kBatchMeshRenderer || type == kBatchSpriteRenderer ||
                             (type == kBatchParticleRenderer &&
                              renderer.GetParticleRenderMode() != kParticleRenderModeNotBatched);
    const bool queued = !device.IsPositionRequiredForTexGen() && !device.IsNormalRequiredForTexGen() &&
                        channels != nullptr && (channels->GetTargetMap() & kVertexPositionInput) != 0 && typeBatches;
    if (queued)
    {
        // Doubling keeps regrowth rare: a queue that outgrows a capacity of 128 asks for 256, then
        // 512.
        if (m_Entries.size() == m_Entries.capacity())
            m_Entries.reserve(m_Entries.capacity() == 0 ? 1 : m_Entries.capacity() * 2);
        m_Entries.push_back(BatchEntry{worldMatrix, &renderer, subsetIndex, transformType});
        return;
    }
    // Drawn now; what is queued stays queued.
    if (channels != nullptr)
        DrawSingle(worldMatrix, transformType, renderer, subsetIndex, *channels);
}

void BatchRenderer::DrawSingle(const Matrix4x4f& matrix, int transformType, BatchableRenderer& renderer,
                               int subsetIndex, const ShaderChannelBindings& channels)
{
    if (m_Routines.setupObjectMatrix != nullptr)
        m_Routines.setupObjectMatrix(matrix, transformType);
    renderer.Render(subsetIndex, channels);
}

void BatchRenderer::Flush()
{
    const int count = static_cast<int>(m_Entries.size());
    if (count == 1)
    {
        const BatchEntry& entry = m_Entries[0];
        // Only draws with non-null bindings are queued, so m_CurrentChannels can be dereferenced
        // while the queue holds an entry.
        DrawSingle(entry.worldMatrix, entry.transformType, *entry.renderer, entry.subsetIndex, *m_CurrentChannels);
    }
    else if (count > 1)
    {
        BatchRendererRoutines::RenderBatchFunction routine = nullptr;
        switch (m_CurrentType)
        {
        case kBatchMeshRenderer: routine = m_Routines.meshes; break;
        case kBatchSpriteRenderer: routine = m_Routines.sprites; break;
        case kBatchParticleRenderer: routine = m_Routines.particles; break;
        default: break;
        }
        if (routine != nullptr)
            routine(m_Entries.data(), count, *m_CurrentChannels);
    }
    m_Entries.resize_uninitialized(0);
    m_CurrentChannels = nullptr;
    m_CurrentType = 0;
}
