#pragma once
// The render loop's queue of draws that may be batched: consecutive draws of one renderer type
// with the same channel bindings are handed as a run to that type's batch routine, a lone draw is
// drawn with its own matrix, and a draw that cannot be batched is drawn at once.

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Matrix4x4.h"

class ShaderChannelBindings;

// Renderer-type codes of the renderers' type byte.
enum BatchRendererTypeCode
{
    kBatchMeshRenderer = 1,
    kBatchSpriteRenderer = 4,
    kBatchParticleRenderer = 8,
};

// What the queue needs of a renderer: its type, the particle render mode (4 cannot be batched) and
// its own draw of one subset.
class BatchableRenderer
{
public:
    virtual ~BatchableRenderer() = default;
    virtual int GetBatchRendererType() const = 0;
    virtual int GetParticleRenderMode() const { return 0; }
    virtual void Render(int subsetIndex, const ShaderChannelBindings& channels) = 0;
};

struct BatchEntry
{
    Matrix4x4f worldMatrix;
    BatchableRenderer* renderer;
    int subsetIndex;
    int transformType;
};

// The routines each renderer type brings: its batch routine (a run of two or more entries) and the
// object-matrix set-up before a single draw. A type without a routine draws nothing on flush.
struct BatchRendererRoutines
{
    typedef void (*RenderBatchFunction)(const BatchEntry* entries, int count, const ShaderChannelBindings& channels);
    RenderBatchFunction meshes = nullptr;
    RenderBatchFunction sprites = nullptr;
    RenderBatchFunction particles = nullptr;
    void (*setupObjectMatrix)(const Matrix4x4f& matrix, int transformType) = nullptr;
};

// The particle batch routine the render loops put into their routines. The particle library sets
// it when its classes are installed; the loops cannot link it.
void SetParticleBatchRoutine(BatchRendererRoutines::RenderBatchFunction routine);
BatchRendererRoutines::RenderBatchFunction GetParticleBatchRoutine();

class BatchRenderer
{
public:
    explicit BatchRenderer(const BatchRendererRoutines& routines);

    void Add(BatchableRenderer& renderer, int subsetIndex, const ShaderChannelBindings* channels,
             const Matrix4x4f& worldMatrix, int transformType);
    void Flush();

    int GetQueuedCount() const { return static_cast<int>(m_Entries.size()); }

private:
    void DrawSingle(const Matrix4x4f& matrix, int transformType, BatchableRenderer& renderer, int subsetIndex,
                    const ShaderChannelBindings& channels);

    BatchRendererRoutines m_Routines;
    dynamic_array<BatchEntry> m_Entries;
    const ShaderChannelBindings* m_CurrentChannels = nullptr;
    int m_CurrentType = 0;
};
