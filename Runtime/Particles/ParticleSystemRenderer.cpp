/*
 * Keeps the particle box in the transform's scale-free space and turns it into world bounds on
 * refresh, with the dirty flags linking the two steps.
 */
#include "Runtime/Particles/ParticleSystemRenderer.h"

#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/GfxDevice/Batching/BatchRenderer.h"

CORVA_IMPLEMENT_OBJECT_CLASS(ParticleSystemRenderer, false)

ParticleSystemRenderer::ParticleSystemRenderer(int memoryLabel, ObjectCreationMode mode)
    : Renderer(kBatchParticleRenderer, memoryLabel, mode)
{
}

void ParticleSystemRenderer::SetParticleBounds(const AABB& bounds)
{
    m_LocalAABB = bounds;
    SetBoundsDirty();
    SetTransformDirty();
}

void ParticleSystemRenderer::RefreshTransformInfo()
{
    // The particle bounds are kept in the transform's space without scale.
    Transform* transform = GetTransform();
    // Without a transform the identity leaves the world box equal to the local one.
    if (transform)
        m_WorldMatrix = transform->GetLocalToWorldMatrixNoScale();
    else
        m_WorldMatrix.SetIdentity();
    m_TransformType = 0;
    // The matrix carries no scale, so there is none to undo.
    m_InverseScale = 1.0f;
    TransformAABB(m_LocalAABB, m_WorldMatrix, m_WorldAABB);
    m_TransformDirty = false;
    m_BoundsDirty = false;
}
