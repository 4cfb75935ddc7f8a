// The geometry of one particle hierarchy for the current camera: the particles gathered (or the
// system's own), the per-draw colours, sizes and frames, the optional sort, the camera's per-draw
// constants, then the quads written where the batch renderer asks or into chunks drawn here.

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/LabelledAllocation.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Particles/RenderArrays.h"

namespace
{
void* AllocateFrameBlock(size_t bytes)
{
    // Blocks from here must go back through FreeFrameBlock, which passes the same label.
    return MallocWithLabel(bytes, 16, kParticleFrameLabel, 0, __FILE__, __LINE__);
}

void FreeFrameBlock(void* block)
{
    if (block)
        FreeWithLabel(block, kParticleFrameLabel);
}

// The camera's share of the per-draw constants; without a current camera nothing is limited.
void SetCameraValues(ParticleVertexBuildContext& context, const ParticleSystemRenderer& renderer,
                     const Matrix4x4f& view)
{
    RenderManager* manager = GetRenderManagerPtr();
    // Without a usable camera the context keeps the size limit and camera velocity it was
    // constructed with.
    Object* cameraObject = manager ? manager->GetCurrentCameraObject() : nullptr;
    if (!cameraObject || !Object::IsDerivedFrom(cameraObject->GetClassID(), Camera::ClassID))
        return;
    Camera& camera = *static_cast<Camera*>(cameraObject);
    const float nearPlane = camera.GetNear();
    // The two points lie at mid-height on the left and right edges of the near plane, so their
    // distance is its width in world units.
    const Vector3f left = camera.ViewportToWorldPoint(Vector3f(0.0f, 0.5f, nearPlane));
    const Vector3f right = camera.ViewportToWorldPoint(Vector3f(1.0f, 0.5f, nearPlane));
    ParticleSystemRenderer::SetSizeLimit(context, Magnitude(right - left), nearPlane, camera.GetOrthographic(),
                                         renderer.maxParticleSize);
    // Only the rotation of the view applies to a velocity; the camera's position must not enter
    // it.
    context.cameraVelocity = view.MultiplyVector3(camera.GetVelocity());
}

Matrix4x4f GetDeviceViewMatrix(GfxDevice& device)
{
    Matrix4x4f view;
    device.GetViewMatrix(view.m_Data);
    return view;
}
} // namespace

void ParticleSystemRenderer::BuildMesh(ParticleSystem& system, const ParticleSystemRenderer& renderer,
                                       const ShaderChannelBindings& channels, ParticleVertex* out, int total)
{
    GfxDevice& device = GetGfxDevice();
    // Read once before anything is drawn, since the quad path replaces the device's view matrix
    // and restores it from this copy.
    const Matrix4x4f view = GetDeviceViewMatrix(device);
    const int renderMode = renderer.renderMode;
    // The system's own buffer is enough when it already holds the whole total. With 100 own
    // particles, a total of 100 uses them in place, while a total of 150 gathers all 150 from the
    // hierarchy.
    const bool single = system.particles.GetCount() >= total;
    const int n = single ? system.particles.GetCount() : total;
    if (n <= 0)
        return;
    // Mesh particles turn about a stored axis, so the axes are switched on before any particles
    // are gathered or drawn.
    if (renderMode == kMesh)
        ParticleSystem::EnableAxisOfRotationInHierarchy(system, true);

    // A hierarchy is gathered into one temporary block in world space.
    ParticleBuffer gathered;
    void* gatheredBlock = nullptr;
    if (!single)
    {
        // The flag is set before the block is sized and adopted, so both steps see the same
        // layout. DrawMeshParticles reads the axes only when it is set.
        gathered.usesAxisOfRotation = renderMode == kMesh;
        gatheredBlock = AllocateFrameBlock((size_t)gathered.GetBytesPerParticle() * (size_t)n);
        gathered.AdoptStorage(gatheredBlock, n);
    }
    ParticleBuffer& particles = single ? system.particles : gathered;

    // Stays the identity for gathered particles, which are already in world space, and for a
    // single system simulated there. Only a single local-space system needs its transform, taken
    // without scale.
    Matrix4x4f emitterMatrix;
    emitterMatrix.SetIdentity();
    if (single && system.settings.simulateInLocalSpace)
        if (Transform* transform = system.GetOwnerTransform())
            emitterMatrix = transform->GetLocalToWorldMatrixNoScale();

    Matrix4x4f particleToView;
    MultiplyMatrices4x4(&view, &emitterMatrix, &particleToView);

    RenderArrays arrays;
    // Nothing is initialised here: gathering or ComputeRenderArrays must fill entries 0..n-1
    // before a writer reads them.
    arrays.colors = (ColorRGBA32*)AllocateFrameBlock(sizeof(ColorRGBA32) * (size_t)n);
    arrays.sizes = (float*)AllocateFrameBlock(sizeof(float) * (size_t)n);
    arrays.capacity = n;
    if (!single)
    {
        int offset = 0;
        ParticleSystem::GatherHierarchyParticles(offset, gathered, arrays, system, true, renderMode == kMesh);
        // Gathering has already filled the colours and sizes, so the sort has to keep them matched
        // by index with the particles it moves. The gathered particles are in world space, hence
        // the plain view matrix.
        if (renderer.sortMode != ParticleSystem::kParticleSortNone)
            ParticleSystem::SortParticles(view, gathered, renderer.sortMode, arrays, true);
    }
    else
    {
        if (system.textureSheet.enabled)
        {
            // Allocated only with the sheet module on; the non-null pointer is what later turns
            // the sheet on in SetSheet.
            arrays.frames = (float*)AllocateFrameBlock(sizeof(float) * (size_t)n);
            arrays.ownsFrames = true;
        }
        if (renderer.sortMode != ParticleSystem::kParticleSortNone)
            ParticleSystem::SortParticles(particleToView, particles, renderer.sortMode, arrays, false);
        // Runs after the sort, so that entry i of each array belongs to the particle now at index
        // i.
        ParticleSystem::ComputeRenderArrays(system, particles, arrays, 0, n);
    }

    Matrix4x4f viewToWorld;
    InvertMatrix3x4(view.m_Data, viewToWorld.m_Data);
    ParticleVertexBuildContext context;
    SetCameraValues(context, renderer, view);
    int tilesX = 1, tilesY = 1;
    ParticleSystem::GetSheetTiles(system, tilesX, tilesY);
    SetSheet(context, tilesX, tilesY, arrays.frames != nullptr);
    SetAxesAndNormals(context, renderMode, renderer.normalFacing, view, viewToWorld);

    if (renderMode >= kBillboard && renderMode <= kVerticalBillboard)
    {
        // The caller's memory takes all n particles at once, four vertices each, and nothing is
        // drawn here. It must therefore have room for 4 * n vertices.
        if (out)
            WriteQuads(context, renderer, particleToView, viewToWorld, particles, arrays, out, 0, n, renderMode);
        else
        {
            DynamicVBO& buffer = device.GetDynamicVBO();
            Matrix4x4f identity;
            identity.SetIdentity();
            // The last chunk takes the remainder: if the limit were 1000, 2500 particles would go
            // out as 1000, 1000 and 500.
            for (int first = 0; first < n; first += kMaxParticlesPerChunk)
            {
                const int m = std::min(kMaxParticlesPerChunk, n - first);
                void* vertices = nullptr;
                UInt16* indices = nullptr;
                // A buffer that refuses now would refuse every time this frame: the rest of this
                // system waits for the next frame instead of asking for ever.
                if (!buffer.GetChunk(kQuadChannelMask, (uint32_t)(4 * m), 0, kDrawQuads, &vertices, &indices) ||
                    !vertices)
                {
                    WarningString("The streaming vertex buffer refused a particle chunk; the rest of the "
                                  "particle system is not drawn this frame.");
                    // Leaves only the loop, because the temporary blocks still have to be freed
                    // below.
                    break;
                }
                // WriteQuads takes the pointer by reference, so it gets a variable of its own for
                // each chunk.
                ParticleVertex* cursor = static_cast<ParticleVertex*>(vertices);
                WriteQuads(context, renderer, particleToView, viewToWorld, particles, arrays, cursor, first, m,
                           renderMode);
                buffer.ReleaseChunk((uint32_t)(4 * m), 0);
                // The quads were written through particleToView and are already in view space; the
                // camera's view must not be applied again. It is put back straight after the draw.
                device.SetViewMatrix(identity.m_Data);
                buffer.DrawChunk(channels);
                device.SetViewMatrix(view.m_Data);
            }
        }
    }

    else if (renderMode == kMesh)
        DrawMeshParticles(renderer, channels, particles, arrays, view, emitterMatrix);

    FreeFrameBlock(arrays.colors);
    FreeFrameBlock(arrays.sizes);
    // The pointer is freed only when this function allocated the frames itself.
    if (arrays.ownsFrames)
        FreeFrameBlock(arrays.frames);
    // The gathered arrays only borrow the block: it is freed here and they never free it.
    FreeFrameBlock(gatheredBlock);
}
