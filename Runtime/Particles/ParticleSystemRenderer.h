#pragma once
// The renderer of a particle system (renderer type 8). The particle core writes its bounds after
// every update; the drawing of particles comes with the mesh-building and batch passes.

#include "Runtime/Camera/Renderer.h"

class ParticleSystemRenderer : public Renderer
{
    CORVA_OBJECT_CLASS(ParticleSystemRenderer, Renderer, 199)

public:
    enum RenderMode
    {
        kBillboard = 0,
        kStretchedBillboard = 1,
        kHorizontalBillboard = 2,
        kVerticalBillboard = 3,
        kMesh = 4,
    };

    ParticleSystemRenderer(int memoryLabel, ObjectCreationMode mode);

    void Render(int subMeshIndex, const ShaderChannelBindings& channels) override {}
    // The world bounds from the bounds the particle core stored in the renderer's space.
    void RefreshTransformInfo() override;

    // Bounds in the space of the renderer's transform (position and rotation).
    void SetParticleBounds(const AABB& bounds);
    const AABB& GetParticleBounds() const { return m_LocalAABB; }

    int renderMode = kBillboard;
    // Drawing order: ParticleSystem::SortMode.
    int sortMode = 0;
    // Largest drawn size as a fraction of the view width at the particle's depth.
    float maxParticleSize = 0.5f;
    float cameraVelocityScale = 0.0f;
    float velocityScale = 0.0f;
    float lengthScale = 2.0f;
    // 1: corner normals along the facing axis; 0: along the corner directions.
    float normalFacing = 1.0f;
};
