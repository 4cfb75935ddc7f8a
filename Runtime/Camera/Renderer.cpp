/*
 * Keeps a drawable component's node in the culling scene in step with its state, and manages its
 * material slots, subset indices and sorting key. Joining the scene is deferred: the renderer is
 * put in a shared update list, and UpdateRendererList later runs UpdateRenderer, which adds the
 * node and fills in bounds, layer and LOD data. Leaving happens at once through RemoveFromScene.
 * m_SceneHandle ties the two sides together: kInvalidSceneHandle means there is no node, so it is
 * tested before a node is touched.
 */
#include "Runtime/Camera/Renderer.h"

#include "Runtime/Camera/Culling/CullingScene.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertyBlocks/ShaderPropertyBlock.h"

CORVA_IMPLEMENT_OBJECT_CLASS(Renderer, true)

namespace
{
// Renderers waiting for their next scene update; the list unlinks whatever is left at exit.
List<Renderer> g_RendererUpdateList;
// Both pointers are null until SetRendererLODGroupHooks runs, so each use tests its pointer first.
RendererLODGroupHooks g_LODGroupHooks;

// The culling scene below reaches renderer components and the scene settings through these, in
// every program that can make a renderer component.
const bool g_CullingSceneAccessInstalled = [] {
    CullingSceneRendererAccess access;
    access.setRendererSceneHandle = &SetRendererSceneHandle;
    access.findSceneRenderer = &FindSceneRenderer;
    access.getSceneOcclusionData = &GetSceneOcclusionData;
    SetCullingSceneRendererAccess(access);
    return true;
}();

enum RendererEventKind
{
    kRendererBecameVisibleEvent = 0,
    kRendererBecameInvisibleEvent = 1,
};
} // namespace

void SetRendererLODGroupHooks(const RendererLODGroupHooks& hooks)
{
    g_LODGroupHooks = hooks;
}

Renderer::Renderer(uint8_t rendererType, int memoryLabel, ObjectCreationMode mode)
    : Component(memoryLabel, mode),
      BaseRenderer(rendererType),
      m_UpdateNode(this),
      m_Materials(memoryLabel),
      m_SubsetIndices(memoryLabel)
{
}

// Removes the node directly instead of through RemoveFromScene, so destruction sends no
// BecameInvisible message or event.
Renderer::~Renderer()
{
    if (m_CustomPropertyBlock)
    {
        DeleteObjectWithLabel(m_CustomPropertyBlock, kMemDynamicArray);
        m_CustomPropertyBlock = nullptr;
        // CreateCustomPropertyBlock gave the base renderer the same pointer, so it is cleared
        // there too and does not outlive the block.
        SetCustomProperties(nullptr);
    }
    if (m_LODGroup && g_LODGroupHooks.removeRenderer)
        g_LODGroupHooks.removeRenderer(*m_LODGroup, *this);
    m_LODGroup = nullptr;
    m_UpdateNode.RemoveFromList();
    // Destroyed without being deactivated first: the scene must not keep the node.
    if (m_SceneHandle != kInvalidSceneHandle && HasCullingScene())
        GetCullingScene().RemoveNode(m_SceneHandle);
}

bool Renderer::IsGameObjectActiveInHierarchy() const
{
    Corva::GameObject* gameObject = GetGameObject();
    return gameObject && gameObject->IsActiveInHierarchy();
}

bool Renderer::ShouldBeInScene() const
{
    return m_Enabled && m_RequestedInScene && IsGameObjectActiveInHierarchy();
}

void Renderer::SetEnabled(bool enabled)
{
    m_Enabled = enabled;
    // Passes the unchanged wish back in, so that membership is worked out again with the new
    // m_Enabled.
    SetVisibleInScene(m_RequestedInScene);
}

// Compares the wanted state with the actual one, which is whether a handle exists. A renderer that
// is queued but has no node yet and is then disabled compares equal and stays queued;
// UpdateRenderer tests ShouldBeInScene again and adds nothing.
void Renderer::SetVisibleInScene(bool visible)
{
    m_RequestedInScene = visible;
    const bool shouldBeInScene = ShouldBeInScene();
    if (shouldBeInScene == (m_SceneHandle != kInvalidSceneHandle))
        return;
    if (shouldBeInScene)
    {
        if (!m_UpdateNode.IsInList())
            g_RendererUpdateList.push_front(m_UpdateNode);
        return;
    }
    // Leaving the scene: BecameInvisible already told the event callbacks when the renderer was
    // visible, so they hear it once.
    const bool wasVisible = IsVisibleInScene();
    RemoveFromScene();
    m_UpdateNode.RemoveFromList();
    // A renderer that was not visible gets the event callback alone; its game object receives no
    // message.
    if (!wasVisible)
        InvokeEventCallbacks(*this, kRendererBecameInvisibleEvent);
}

void Renderer::SetInRendererList(bool inList)
{
    if (inList == m_UpdateNode.IsInList())
        return;
    if (inList)
        g_RendererUpdateList.push_front(m_UpdateNode);
    else
        m_UpdateNode.RemoveFromList();
}

void Renderer::RemoveFromScene()
{
    if (m_SceneHandle == kInvalidSceneHandle)
        return;
    const bool wasVisible = IsVisibleInScene();
    GetCullingScene().RemoveNode(m_SceneHandle);
    // Cleared before BecameInvisible, so a callback that leads back here finds no node and returns
    // at the first test.
    m_SceneHandle = kInvalidSceneHandle;
    if (wasVisible)
        BecameInvisible();
}

void Renderer::UpdateRenderer()
{
    if (!ShouldBeInScene())
    {
        RemoveFromScene();
        return;
    }
    if (m_SceneHandle == kInvalidSceneHandle)
    {
        m_SceneHandle = GetCullingScene().AddRenderer(this);
        // Refused while the scene is locked (a script rendering a camera from inside a cull or a
        // shadow pass updates the list then): queued again for the next pass over the list.
        if (m_SceneHandle == kInvalidSceneHandle)
        {
            // UpdateRendererList unlinks the node before calling, so it can be linked again here.
            // A direct call may find it still queued, hence the test.
            if (!m_UpdateNode.IsInList())
                g_RendererUpdateList.push_front(m_UpdateNode);
            return;
        }
    }
    UpdateSceneNode();
}

void Renderer::UpdateSceneNode()
{
    if (m_SceneHandle == kInvalidSceneHandle)
        return;
    CullingScene& scene = GetCullingScene();
    AABB bounds;
    GetWorldAABB(bounds);
    scene.SetNodeBounds(m_SceneHandle, bounds);
    // The handle is an index that the scene rewrites when it moves nodes, so look the node up
    // afresh and do not keep the reference or an old handle.
    SceneNode& node = scene.GetNodes()[m_SceneHandle];
    node.dirty = false;
    Corva::GameObject* gameObject = GetGameObject();
    node.gameObjectFlag = (gameObject && (gameObject->GetSupportedMessages() & kSupportsOnWillRenderObject)) ? 1 : 0;
    node.layer = GetLayer();
    UpdateLODInfo();
}

void Renderer::UpdateLODInfo()
{
    if (m_SceneHandle == kInvalidSceneHandle)
        return;
    SceneNode& node = GetCullingScene().GetNodes()[m_SceneHandle];
    // Index 0 and mask 0 stand for a renderer in no group. They are written as well, so that
    // values from a former group do not linger in the node.
    int index = 0;
    UInt32 mask = 0;
    if (m_LODGroup && g_LODGroupHooks.getLODInfo)
        g_LODGroupHooks.getLODInfo(*m_LODGroup, *this, index, mask);
    node.lodGroupIndex = index;
    node.lodMask = mask;
}

void Renderer::MarkSceneNodeDirty()
{
    // The renderer's own bounds are flagged even without a node; the scene is told only when there
    // is one.
    SetBoundsDirty();
    if (m_SceneHandle != kInvalidSceneHandle)
        GetCullingScene().MarkNodeDirty(m_SceneHandle);
}

void Renderer::SetTransformDirty()
{
    BaseRenderer::SetTransformDirty();
    MarkSceneNodeDirty();
}

void Renderer::OnLayersChanged()
{
    if (m_SceneHandle != kInvalidSceneHandle)
        GetCullingScene().GetNodes()[m_SceneHandle].layer = GetLayer();
}

// The mask argument is ignored: the flag is read again from the game object, by the same test as
// in UpdateSceneNode.
void Renderer::SetSupportedMessageMask(int)
{
    if (m_SceneHandle == kInvalidSceneHandle)
        return;
    Corva::GameObject* gameObject = GetGameObject();
    GetCullingScene().GetNodes()[m_SceneHandle].gameObjectFlag =
        (gameObject && (gameObject->GetSupportedMessages() & kSupportsOnWillRenderObject)) ? 1 : 0;
}

void Renderer::BecameVisible()
{
    // The flag changes before anyone is told, so listeners already see the new state. Event
    // callbacks come before the message here, and after it in BecameInvisible.
    m_VisibleInScene = true;
    InvokeEventCallbacks(*this, kRendererBecameVisibleEvent);
    MessageData data;
    SendMessageToGameObject(kOnBecameVisible, data);
}

void Renderer::BecameInvisible()
{
    m_VisibleInScene = false;
    MessageData data;
    SendMessageToGameObject(kOnBecameInvisible, data);
    InvokeEventCallbacks(*this, kRendererBecameInvisibleEvent);
}

int Renderer::GetLayer() const
{
    Corva::GameObject* gameObject = GetGameObject();
    return gameObject ? (int)gameObject->GetLayer() : 0;
}

void Renderer::RefreshTransformInfo()
{
    Transform* transform = GetTransform();
    if (m_TransformDirty)
    {
        m_InverseScale = 1.0f;
        if (transform)
            m_WorldMatrix = transform->ComputeLocalToWorldMatrix(m_TransformType);
        else
        {
            // With no transform the renderer sits at the origin, and the no-scale type also skips
            // the scale step below.
            m_WorldMatrix.SetIdentity();
            m_TransformType = kTransformNoScale;
        }
    }
    if (m_BoundsDirty)
        UpdateLocalAABB();
    TransformAABB(m_LocalAABB, m_WorldMatrix, m_WorldAABB);
    if (m_TransformType != kTransformNoScale && transform)
    {
        Matrix4x4f scale;
        float uniformScale = 1.0f;
        const int type = transform->SplitWorldMatrixScale(m_WorldMatrix, scale, uniformScale);
        // A uniform scale of 2 gives 0.5; an unscaled transform keeps the 1 set when the matrix
        // was rebuilt.
        m_InverseScale = 1.0f / uniformScale;
        if (type & kTransformNonUniformScale)
        {
            UpdateLocalAABB();
            TransformAABB(m_LocalAABB, scale, m_LocalAABB);
        }
    }
}

Transform* Renderer::GetTransform()
{
    // A non-empty subset array is what marks a renderer as statically batched. The result can be
    // null on either path, so callers must test it.
    if (m_SubsetIndices.empty())
    {
        Corva::GameObject* gameObject = GetGameObject();
        return gameObject ? gameObject->GetTransform() : nullptr;
    }
    if (Transform* root = m_StaticBatchRoot.Resolve())
        return root;
    return GetStaticBatchDummyTransform();
}

int Renderer::GetSubsetIndex(int index) const
{
    // A subset array read from a file may be shorter than the material slots.
    if (index < 0 || (size_t)index >= m_SubsetIndices.size())
        return index;
    return (int)m_SubsetIndices[(size_t)index];
}

void Renderer::SetSubsetIndex(int index, UInt32 subset)
{
    if (m_SubsetIndices.empty())
    {
        // The new elements hold no defined values until the loop fills them. With three materials,
        // SetSubsetIndex(1, 5) on an empty array gives 0, 5, 2. An index out of range still leaves
        // the array created, which switches GetTransform to the batch root.
        m_SubsetIndices.resize_uninitialized(m_Materials.size());
        for (size_t i = 0; i < m_SubsetIndices.size(); ++i)
            m_SubsetIndices[i] = (UInt32)i;
    }
    if (index >= 0 && (size_t)index < m_SubsetIndices.size())
        m_SubsetIndices[(size_t)index] = subset;
    MarkSceneNodeDirty();
}

void Renderer::UpdateSubsetIndices()
{
    if (m_SubsetIndices.empty() || m_SubsetIndices.size() == m_Materials.size())
        return;
    const size_t oldSize = m_SubsetIndices.size();
    m_SubsetIndices.resize_uninitialized(m_Materials.size());
    // Existing entries are kept and new slots map to themselves: 7, 8 grown to four materials
    // becomes 7, 8, 2, 3. An empty array stays empty, so a renderer outside batching does not
    // become batched.
    for (size_t i = oldSize; i < m_SubsetIndices.size(); ++i)
        m_SubsetIndices[i] = (UInt32)i;
    MarkSceneNodeDirty();
}

void Renderer::ClearSubsetIndices()
{
    m_SubsetIndices.clear();
    m_SubsetIndices.shrink_to_fit();
    MarkSceneNodeDirty();
}

void Renderer::SetMaterialCount(int count)
{
    if (count < 0 || (size_t)count == m_Materials.size())
        return;
    m_Materials.resize_initialized((size_t)count, PPtr<Corva::Material>());
    UpdateSubsetIndices();
    MarkSceneNodeDirty();
}

void Renderer::SetMaterialEntry(PPtr<Corva::Material> material, int index)
{
    // Scripts set slot 0 of renderers that have no slot yet ("renderer.material = m" on a new
    // renderer, a created primitive): writing it unchecked went past the array.
    if (index < 0)
        return;
    // Setting slot 2 of a renderer with one slot makes three, and slot 1 stays null.
    if ((size_t)index >= m_Materials.size())
        SetMaterialCount(index + 1);
    m_Materials[(size_t)index] = material;
}

Corva::Material* Renderer::GetMaterialInstance(int index, bool allowOutsidePlayMode)
{
    Corva::Material* material = nullptr;
    if (index >= 0 && index < GetMaterialCount())
        material = m_Materials[(size_t)index].Resolve();
    Corva::Material* copy = Corva::Material::GetInstantiatedMaterial(material, GetInstanceID(), allowOutsidePlayMode);
    // Storing the copy lets the next call start from it. With a negative index the copy is
    // returned but not stored.
    if (copy != material && index >= 0)
    {
        if ((size_t)index >= m_Materials.size())
            m_Materials.resize_initialized((size_t)index + 1, PPtr<Corva::Material>());
        m_Materials[(size_t)index] = PPtr<Corva::Material>(copy);
    }
    return copy;
}

// The renderer owns the block and frees it in its destructor with the same memory label, so the
// reference must not be used after that.
ShaderPropertyBlock& Renderer::CreateCustomPropertyBlock()
{
    if (!m_CustomPropertyBlock)
    {
        m_CustomPropertyBlock = NewObjectWithLabel<ShaderPropertyBlock>(kMemDynamicArray);
        SetCustomProperties(m_CustomPropertyBlock);
    }
    return *m_CustomPropertyBlock;
}

void Renderer::GetLightProbePosition(Vector3f& out, const Vector3f& defaultPoint)
{
    if (Transform* anchor = m_LightProbeAnchor.Resolve())
        out = anchor->GetPosition();
    else
        out = defaultPoint;
}

void Renderer::SetSortingLayerID(UInt32 id)
{
    m_SortingLayerID = id;
    // Sorting goes by the layer's index, not its ID, so both are kept and the key is rebuilt from
    // the index.
    m_SortingLayerIndex = (SInt16)TagManager::SortingLayerIDToIndex(id);
    UpdateSortingKey();
}

void Renderer::SetSortingOrder(int order)
{
    // Only 16 bits are kept, so an order outside -32768 to 32767 wraps: 40000 becomes -25536.
    m_SortingOrder = (SInt16)order;
    UpdateSortingKey();
}

void Renderer::UpdateSortingKey()
{
    // Order 1 with layer index 2 gives 0x00010002. The casts to UInt16 stop sign extension: a
    // layer index of -1 would otherwise set the high bits and overwrite the order.
    SetSortingKey(((UInt32)(UInt16)m_SortingOrder << 16) | (UInt32)(UInt16)m_SortingLayerIndex);
}

void Renderer::OnAfterLoad(int mode)
{
    Component::OnAfterLoad(mode);
    if (!(mode & 1))
        SetVisibleInScene(m_RequestedInScene);
    // An active renderer is queued even if it already has a node, so the next walk refreshes that
    // node with the loaded data. An inactive one is taken off the list.
    SetInRendererList(IsGameObjectActiveInHierarchy());
    UpdateSortingKey();
}

void Renderer::CheckConsistency()
{
    Component::CheckConsistency();
    // Loaded data can hold a subset array whose length differs from the number of materials.
    UpdateSubsetIndices();
}

void Renderer::ResetWithContext()
{
    Component::ResetWithContext();
    SetMaterialCount(1);
}

void Renderer::Deactivate(int operation)
{
    Component::Deactivate(operation);
    RemoveFromScene();
    // Unlinked after the removal, so an update queued earlier, or by a callback during the
    // removal, is dropped as well.
    m_UpdateNode.RemoveFromList();
}

void UpdateRendererList()
{
    List<Renderer> pass;
    // Moving the whole list into a local one leaves the shared list empty, so a renderer that
    // queues itself again cannot keep this loop running.
    pass.splice_back(g_RendererUpdateList);
    while (!pass.empty())
    {
        // The first node is fetched anew each round because an update may unlink or destroy other
        // waiting renderers. It is unlinked before its update so that UpdateRenderer can queue it
        // again.
        RendererListNode* node = pass.first();
        node->RemoveFromList();
        node->GetData()->UpdateRenderer();
    }
}
