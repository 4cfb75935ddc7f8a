#pragma once
// The renderer of a particle system (renderer type 8). The particle core writes its bounds after
// every update. Drawing builds the quads of the system and of its children without a renderer of
// their own for the current camera, straight into the device's streaming buffer; a run of particle
// renderers shares one chunk and one draw.

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/GfxDevice/Batching/BatchRenderer.h"
#include "Runtime/Particles/ParticleVertexWriters.h"

class Mesh;
class ParticleSystem;
struct ParticleBuffer;
struct RenderArrays;

class ParticleSystemRenderer : public Renderer, public BatchableRenderer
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

    // Quads per chunk of the streaming buffer (4 vertices each) and the quads' channel mask
    // (position, normal, colour, uv 0, tangent).
    static constexpr int kMaxParticlesPerChunk = 5333;
    static constexpr uint32_t kQuadChannelMask = 0x2F;

    // One renderer drawn alone: its hierarchy's quads in chunks of its own.
    void Render(int subMeshIndex, const ShaderChannelBindings& channels) override;
    int GetBatchRendererType() const override { return kBatchParticleRenderer; }
    int GetParticleRenderMode() const override { return renderMode; }

    // The geometry of system's hierarchy (total particles) for the current camera: quads written
    // at out, or, with out null, into chunks drawn here; the mesh mode draws its own batches.
    static void BuildMesh(ParticleSystem& system, const ParticleSystemRenderer& renderer,
                          const ShaderChannelBindings& channels, ParticleVertex* out, int total);
    // The batch routine of renderer type 8: consecutive entries grouped so that each group's quads
    // fit one chunk, each group one draw.
    static void RenderBatch(const BatchEntry* entries, int count, const ShaderChannelBindings& channels);
    static void DrawGroup(const BatchEntry* first, int count, int total, const ShaderChannelBindings& channels);
    // The system on the entry's game object, null when it has none.
    static ParticleSystem* GetSystemOf(const BatchableRenderer& renderer);
    // The particles a system draws: its own and those of its children without a renderer; mesh-mode
    // systems draw theirs themselves and add nothing to a quad chunk.
    static int GetQuadParticleCount(ParticleSystem& system, const ParticleSystemRenderer& renderer);
    // The world bounds from the bounds the particle core stored in the renderer's space.
    void RefreshTransformInfo() override;

    // Bounds in the space of the renderer's transform (position and rotation).
    void SetParticleBounds(const AABB& bounds);
    const AABB& GetParticleBounds() const { return m_LocalAABB; }

    // The writer of render modes 0 to 3 for particles first..first + count - 1; other modes write
    // nothing.
    static void WriteQuads(const ParticleVertexBuildContext& context, const ParticleSystemRenderer& renderer,
                           const Matrix4x4f& particleToView, const Matrix4x4f& viewToWorld,
                           const ParticleBuffer& buffer, const RenderArrays& arrays, ParticleVertex*& vertices,
                           int first, int count, int renderMode);
    // The per-draw constants that depend on the camera: the size limit from the view width at the
    // near plane, the sheet, the axes of modes 2 and 3 and the normal bend from the view matrix.
    static void SetSizeLimit(ParticleVertexBuildContext& context, float nearPlaneWidth, float nearPlane,
                             bool orthographic, float maxParticleSize);
    static void SetSheet(ParticleVertexBuildContext& context, int tilesX, int tilesY, bool useSheet);
    static void SetAxesAndNormals(ParticleVertexBuildContext& context, int renderMode, float normalFacing,
                                  const Matrix4x4f& view, const Matrix4x4f& viewToWorld);

    // Mesh-mode slots: the mesh and its triangles cached as 16-bit indices (empty when the mesh
    // has none or more vertices than 16 bits name).
    static constexpr int kMeshSlots = 4;
    void SetMesh(int slot, PPtr<Mesh> mesh);
    // The sources of the mesh mode from the slots, in order up to the first unusable one; a slot
    // whose indices name vertices beyond its mesh is left out. Answers their number.
    int GetMeshSources(struct MeshParticleSource out[kMeshSlots]) const;
    // The mesh mode: each particle's source mesh turned, scaled and placed, in batches below 65,536
    // vertices and 32,000 indices, each one chunk and one draw.
    static void DrawMeshParticles(const ParticleSystemRenderer& renderer, const ShaderChannelBindings& channels,
                                  const ParticleBuffer& particles, const RenderArrays& arrays,
                                  const Matrix4x4f& view, const Matrix4x4f& emitterMatrix);

    PPtr<Mesh> meshes[kMeshSlots];
    dynamic_array<UInt16> meshIndices[kMeshSlots];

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
