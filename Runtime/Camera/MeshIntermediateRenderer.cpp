/*
 * Queues a mesh to be drawn through a renderer list without a renderer component.
 * AddMeshIntermediateRenderer allocates from the pool, initializes the renderer and adds it to a
 * list; Render later sends the custom properties, if there are any, and draws the submesh. The
 * mesh is held by raw pointer, and a null one turns Render into a no-op.
 */
#include "Runtime/Camera/MeshIntermediateRenderer.h"

#include "Runtime/Camera/Culling/CullingScene.h"
#include "Runtime/Camera/IntermediateRendererPools.h"
#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/DrawUtil.h"

// Render casts the property array instead of copying it. With different sizes the device would
// read every record after the first from the wrong place.
static_assert(sizeof(ShaderPropertyBlock::Property) == sizeof(MaterialPropertyEntry),
              "property records go to the device as they are");

MeshIntermediateRenderer::MeshIntermediateRenderer() : IntermediateRenderer(kRendererType) {}

MeshIntermediateRenderer::~MeshIntermediateRenderer() = default;

void* MeshIntermediateRenderer::operator new(size_t size)
{
    return GetMeshIntermediateRendererPool().Allocate(size);
}

void MeshIntermediateRenderer::operator delete(void* block)
{
    GetMeshIntermediateRendererPool().Deallocate(block);
}

void MeshIntermediateRenderer::Initialize(const Matrix4x4f& matrix, Mesh* mesh, const AABB& localBounds,
                                          PPtr<Corva::Material> material, int layer, bool castShadows,
                                          bool receiveShadows, int subMeshIndex)
{
    m_Mesh = mesh;
    m_SubMeshIndex = subMeshIndex;
    if (mesh)
    {
        // Signs up with the mesh because m_Mesh does not keep it alive; OnAssetDeleted is what
        // clears the pointer.
        mesh->AddIntermediateUser(*this);
        // An index outside the mesh falls back to submesh 0, so index 3 of a mesh with two
        // submeshes draws the first. Without a mesh the index stays as given, since Render returns
        // before using it.
        if (subMeshIndex < 0 || (UInt32)subMeshIndex >= mesh->GetSubMeshCount())
            m_SubMeshIndex = 0;
    }
    IntermediateRenderer::Initialize(matrix, localBounds, material, layer, castShadows, receiveShadows);
}

void MeshIntermediateRenderer::Render(int, const ShaderChannelBindings& channels)
{
    if (!m_Mesh)
        return;
    if (const ShaderPropertyBlock* block = GetCustomProperties())
        GetGfxDevice().SetMaterialProperties(
            reinterpret_cast<const MaterialPropertyEntry*>(block->GetPropertiesBegin()),
            (size_t)block->GetPropertyCount(), block->GetValuesBegin(), (size_t)block->GetValueCount());
    DrawUtil::DrawMeshRaw(channels, *m_Mesh, m_SubMeshIndex);
}

MeshIntermediateRenderer* AddMeshIntermediateRenderer(const Matrix4x4f& matrix, Mesh* mesh,
                                                      PPtr<Corva::Material> material, int layer, bool castShadows,
                                                      bool receiveShadows, int subMeshIndex,
                                                      IntermediateRendererList* cameraRenderers)
{
    const AABB localBounds = mesh ? mesh->GetBounds() : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    MeshIntermediateRenderer* renderer = new MeshIntermediateRenderer();
    renderer->Initialize(matrix, mesh, localBounds, material, layer, castShadows, receiveShadows, subMeshIndex);
    IntermediateRendererList& list = cameraRenderers ? *cameraRenderers : GetCullingScene().GetIntermediateRenderers();
    // Has to follow Initialize, which sets the layer that the renderer is filed under.
    list.Add(renderer, renderer->GetLayer());
    return renderer;
}
