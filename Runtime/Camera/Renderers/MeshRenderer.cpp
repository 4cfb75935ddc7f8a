/*
 * Draws a game object's mesh, switching to a scaled copy when the transform's world scale is
 * non-uniform. Loading and SetSharedMesh resolve the reference into m_CachedMesh, which drawing
 * and bounds then use. Transform and mesh messages mostly set dirty flags, and the copy is brought
 * up to date when GetMeshForRendering next runs. A renderer with subset indices does not build
 * such a copy.
 */
#include "Runtime/Camera/Renderers/MeshRenderer.h"

#include <algorithm>
#include <limits>

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/Renderers/MeshFilter.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/DrawUtil.h"
#include "Runtime/Shaders/PropertyBlocks/ShaderPropertyBlock.h"

CORVA_IMPLEMENT_OBJECT_CLASS(MeshRenderer, false)

namespace
{
// Engine-made objects are hidden, never saved and never edited.
constexpr int kScaledMeshHideFlags = 13;

void OnTransformChangedHandler(Object* receiver, int, MessageData& data)
{
    static_cast<MeshRenderer*>(receiver)->OnTransformChanged(int(data.value));
}
void OnMeshBoundsHandler(Object* receiver, int, MessageData&)
{
    static_cast<MeshRenderer*>(receiver)->OnMeshBoundsChanged();
}
void OnMeshDeleteHandler(Object* receiver, int, MessageData&)
{
    static_cast<MeshRenderer*>(receiver)->OnMeshDeleted();
}
void OnMeshChangedHandler(Object* receiver, int, MessageData&)
{
    static_cast<MeshRenderer*>(receiver)->OnMeshChanged();
}

void RegisterMeshRendererMessages()
{
    // The change mask travels in the message's value, hence kParamInt; the other three handlers
    // read no data.
    RegisterMessageCallback(MeshRenderer::ClassID, kOnTransformChanged, &OnTransformChangedHandler, kParamInt);
    RegisterMessageCallback(MeshRenderer::ClassID, kOnDidModifyMeshBounds, &OnMeshBoundsHandler, 0);
    RegisterMessageCallback(MeshRenderer::ClassID, kOnDidModifyMeshDelete, &OnMeshDeleteHandler, 0);
    RegisterMessageCallback(MeshRenderer::ClassID, kOnDidModifyMesh, &OnMeshChangedHandler, 0);
}
} // namespace

// Keeps the copy together with the scale it was built for, so that GetMeshForRendering can tell
// whether it still fits.
struct MeshRenderer::ScaledMesh
{
    Matrix4x4f scale;
    Mesh* mesh = nullptr;
};

MeshRenderer::MeshRenderer(int memoryLabel, ObjectCreationMode mode)
    : Renderer(kRendererType, memoryLabel, mode), m_MeshNode(this)
{
}

MeshRenderer::~MeshRenderer()
{
    FreeScaledMesh();
    // The node is part of this object, so left linked it would leave the mesh's user list pointing
    // into freed memory.
    m_MeshNode.RemoveFromList();
}

void MeshRenderer::OnAfterLoad(int mode)
{
    Renderer::OnAfterLoad(mode);
    UpdateCachedMesh();
}

void MeshRenderer::Deactivate(int operation)
{
    Renderer::Deactivate(operation);
    FreeScaledMesh();
}

void MeshRenderer::SetSubsetIndex(int index, UInt32 subset)
{
    Renderer::SetSubsetIndex(index, subset);
    // With subset indices set, GetMeshForRendering no longer rebuilds the copy but would still
    // return an existing one. Freeing it makes the cached mesh the one drawn.
    FreeScaledMesh();
}

uint32_t MeshRenderer::GetStaticBatchIndex() const
{
    // Renderers that share a mesh get the same index, and 0 stands for no subset indices or no
    // mesh.
    return (!GetSubsetIndices().empty() && m_CachedMesh) ? uint32_t(m_CachedMesh->GetInstanceID()) : 0u;
}

uint32_t MeshRenderer::GetMeshKey() const
{
    return m_CachedMesh ? m_CachedMesh->GetInternalMeshID() : 0u;
}

void MeshRenderer::SetSharedMesh(PPtr<Mesh> mesh)
{
    m_Mesh = mesh;
    UpdateCachedMesh();
}

void MeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = m_Mesh.Resolve();
    if (mesh == m_CachedMesh)
        return;
    // The indices select submeshes of the mesh being replaced, so they go with it. When no mesh
    // was cached before, as on a first load, they are kept.
    if (m_CachedMesh)
        ClearSubsetIndices();
    m_TransformScaleDirty = true;
    m_MeshDirty = true;
    m_CachedMesh = mesh;
    SetTransformDirty();
    // Leaves the old mesh's user list before joining the new one's; with a null mesh the node
    // stays unlinked.
    m_MeshNode.RemoveFromList();
    if (mesh)
        mesh->AddObjectUser(m_MeshNode);
}

void MeshRenderer::OnTransformChanged(int changeMask)
{
    // A change without the scale bit keeps the mesh chosen earlier, so moving an object does not
    // cause the copy to be checked again.
    if (changeMask & kScaleChanged)
        m_TransformScaleDirty = true;
    SetTransformDirty();
}

void MeshRenderer::OnMeshChanged()
{
    m_MeshDirty = true;
    // GetMeshForRendering returns before it looks at m_MeshDirty unless this flag is set too, so
    // the mesh flag alone would leave an outdated copy in use.
    m_TransformScaleDirty = true;
    SetTransformDirty();
}

void MeshRenderer::FreeScaledMesh()
{
    if (!m_ScaledMesh)
        return;
    if (m_ScaledMesh->mesh)
        DestroySingleObject(m_ScaledMesh->mesh);
    // The label must be the one GetMeshForRendering allocated the struct with.
    DeleteObjectWithLabel(m_ScaledMesh, kMemRenderer);
    m_ScaledMesh = nullptr;
}

Mesh* MeshRenderer::GetScaledMesh() const
{
    return m_ScaledMesh ? m_ScaledMesh->mesh : nullptr;
}

Mesh* MeshRenderer::GetMeshForRendering()
{
    if (!m_CachedMesh)
        return nullptr;
    // While the scale flag is clear, or when there are subset indices, the earlier choice of mesh
    // stands and no matrix is computed.
    if (!m_TransformScaleDirty || !GetSubsetIndices().empty())
        return m_ScaledMesh ? m_ScaledMesh->mesh : m_CachedMesh;

    m_TransformScaleDirty = false;
    Transform* transform = GetTransform();
    int kind = kTransformNoScale;
    Matrix4x4f scale;
    if (transform)
        scale = transform->GetWorldScaleMatrix(kind);
    // A uniform scale such as (2, 2, 2) draws the cached mesh, while (1, 2, 1) needs a copy. A
    // mesh without vertex data in memory gives nothing to copy and is drawn as it is. The old copy
    // must be freed here, or the early return above would hand it out on the next draw.
    if (!(kind & kTransformNonUniformScale) || m_CachedMesh->GetVertexData().GetDataPtr() == nullptr)
    {
        FreeScaledMesh();
        m_MeshDirty = false;
        return m_CachedMesh;
    }
    // The comparison is with the scale the copy was built for, not the last one seen, so small
    // steps add up until they force a rebuild. A changed mesh forces one even at the same scale.
    if (m_ScaledMesh && MatricesNearlyEqual(m_ScaledMesh->scale, scale, 1e-5f) && !m_MeshDirty)
        return m_ScaledMesh->mesh;
    if (!m_ScaledMesh)
    {
        m_ScaledMesh = NewObjectWithLabel<ScaledMesh>(kMemRenderer);
        Mesh* copy = static_cast<Mesh*>(Object::Produce(Mesh::ClassID, 0, kMemGeometry, kCreateAndRegister));
        // No file data fills this object, so the defaults and the after-load step are run by hand
        // before it is used.
        copy->ResetToDefaults();
        copy->OnAfterLoad(4);
        copy->SetHideFlags(kScaledMeshHideFlags);
        m_ScaledMesh->mesh = copy;
    }
    m_MeshDirty = false;
    m_ScaledMesh->scale = scale;
    // Refills the existing copy in place, so a scale that changes often does not create a new mesh
    // object each time.
    Mesh::CopyTransformed(*m_ScaledMesh->mesh, *m_CachedMesh, scale);
    return m_ScaledMesh->mesh;
}

void MeshRenderer::Render(int subsetIndex, const ShaderChannelBindings& channels)
{
    Mesh* mesh = GetMeshForRendering();
    if (!mesh)
        return;
    // Set ahead of the draw so that the values are in place for it. The cast relies on the block's
    // entries having the layout of MaterialPropertyEntry.
    if (const ShaderPropertyBlock* block = GetCustomProperties())
        GetGfxDevice().SetMaterialProperties(
            reinterpret_cast<const MaterialPropertyEntry*>(block->GetPropertiesBegin()),
            (size_t)block->GetPropertyCount(), block->GetValuesBegin(), (size_t)block->GetValueCount());
    DrawUtil::DrawMeshRaw(channels, *mesh, subsetIndex);
}

void MeshRenderer::UpdateLocalAABB()
{
    if (!m_CachedMesh)
    {
        m_LocalAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        return;
    }
    if (GetSubsetIndices().empty())
    {
        // These are the unscaled mesh's bounds, even while a scaled copy is drawn.
        m_LocalAABB = m_CachedMesh->GetBounds();
        return;
    }
    const int slots = GetMaterialCount();
    if (slots <= 1)
    {
        m_LocalAABB = m_CachedMesh->GetSubMeshClamped(UInt32(GetSubsetIndex(0)))->localAABB;
        return;
    }
    // The box starts inside out, so the first submesh replaces both corners. Submeshes spanning 0
    // to 2 and 1 to 5 on an axis give low 0 and high 5, hence centre 2.5 and extent 2.5.
    const float inf = std::numeric_limits<float>::infinity();
    Vector3f low(inf, inf, inf), high(-inf, -inf, -inf);
    for (int slot = 0; slot < slots; ++slot)
    {
        const AABB& box = m_CachedMesh->GetSubMeshClamped(UInt32(GetSubsetIndex(slot)))->localAABB;
        const Vector3f boxLow = box.GetCenter() - box.GetExtent(), boxHigh = box.GetCenter() + box.GetExtent();
        for (int axis = 0; axis < 3; ++axis)
        {
            low[axis] = std::min(low[axis], boxLow[axis]);
            high[axis] = std::max(high[axis], boxHigh[axis]);
        }
    }
    m_LocalAABB = AABB((low + high) * 0.5f, (high - low) * 0.5f);
}

namespace
{
// A game object's local bounds: its mesh renderer's mesh, else its mesh filter's.
bool MeshObjectLocalBounds(Corva::GameObject& gameObject, AABB& out)
{
    Mesh* mesh = nullptr;
    if (auto* renderer = static_cast<MeshRenderer*>(gameObject.GetComponentExactClass(MeshRenderer::ClassID)))
        mesh = renderer->GetSharedMesh().Resolve();
    // Also reached when a renderer exists but its mesh does not resolve. If the filter has none
    // either, the result is false and out stays untouched.
    if (!mesh)
    {
        if (auto* filter = static_cast<MeshFilter*>(gameObject.GetComponentExactClass(MeshFilter::ClassID)))
            mesh = filter->GetSharedMesh().Resolve();
    }
    if (!mesh)
        return false;
    out = mesh->GetBounds();
    return true;
}
} // namespace

void MeshRenderer::RegisterMeshRendererClass()
{
    // A repeated call stops here, so the bounds function and the callbacks are not registered
    // again.
    if (Object::HasClassCallbacks(ClassID))
        return;
    Corva::SetObjectLocalBoundsFunction(&MeshObjectLocalBounds);
    RegisterRendererClasses();
    Object::RegisterClassCallbacks(ClassID, &MeshRenderer::RegisterClass, &RegisterMeshRendererMessages, nullptr,
                                   nullptr);
}
