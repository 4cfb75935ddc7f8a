/*
 * Links canvases into a tree and turns the renderers below each one into batches, drawn at once or
 * queued for cameras. Hierarchy and transform changes set the recollect and rebuild flags in
 * m_RenderData, and the costly work waits until RenderOverlay or QueueCameraDraws calls
 * PrepareBatches. That collects the renderers if asked to, then builds the batches if they are
 * stale. Both draw paths walk the batches in order and recurse into m_ChildCanvases at nested
 * ones, so the order of that list matters. A canvas without a parent canvas is held in the canvas
 * manager's list instead, and LeaveParent and JoinParent move it between the two.
 */
#include "Runtime/IMGUI/Canvas/Canvas.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraDeviceSetup.h"
#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/MeshIntermediateRenderer.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/GameObjects/GameObjectQueries.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Startup/RenderManagerWindowRect.h"
#include "Runtime/Graphics/DrawUtil.h"
#include "Runtime/IMGUI/Canvas/CanvasManager.h"
#include "Runtime/IMGUI/Canvas/RectTransform.h"
#include "Runtime/IMGUI/Canvas/UIRenderer.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertyBlocks/ShaderPropertyBlock.h"
#include "Runtime/Shaders/Shader.h"

namespace UI
{
CORVA_IMPLEMENT_OBJECT_CLASS(Canvas, false)

namespace
{
// The cast is unchecked: it relies on InitializeClass registering this handler under Canvas's own
// ClassID.
void OnTransformChangedHandler(Object* receiver, int, MessageData& data)
{
    static_cast<Canvas*>(receiver)->OnTransformChanged(int(data.value));
}


Transform* TransformOf(Corva::Component& component)
{
    Corva::GameObject* gameObject = component.GetGameObject();
    return gameObject ? gameObject->GetTransform() : nullptr;
}

// Transforms the box as a centre and half-size, so a rotating matrix gives the upright rectangle
// that encloses the result; z is dropped. For low (0, 0), high (10, 4) and a shift of 5 along x,
// the centre (5, 2) moves to (10, 2), and with the extent (5, 2) the result is x 5, y 0, width 10,
// height 4.
Rectf BoundsRect(const Vector3f& low, const Vector3f& high, const Matrix4x4f& matrix)
{
    AABB box;
    TransformAABB(AABB((low + high) * 0.5f, (high - low) * 0.5f), matrix, box);
    const Vector3f c = box.GetCenter(), e = box.GetExtent();
    return Rectf(c.x - e.x, c.y - e.y, 2.0f * e.x, 2.0f * e.y);
}

// The nearest canvas above a transform's game object, not counting the object itself.
Canvas* CanvasAbove(Transform& transform)
{
    Transform* parent = transform.GetParent();
    Corva::GameObject* gameObject = parent ? parent->GetGameObject() : nullptr;
    return gameObject ? FindCanvasInParents(*gameObject) : nullptr;
}

// Walks parent before children and siblings in child order, which becomes the order of
// registration in CollectRenderers. An inactive object cuts off its whole subtree. The walk does
// not stop at nested canvases, so their renderers are in the list too; CollectRenderers needs them
// to find where each nested canvas belongs.
void CollectInHierarchyOrder(Corva::GameObject& gameObject, std::vector<UIRenderer*>& out)
{
    if (!gameObject.IsActiveInHierarchy())
        return;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (gameObject.GetComponentClassIDAtIndex(i) == UIRenderer::ClassID)
            if (auto* renderer = static_cast<UIRenderer*>(gameObject.GetComponentPtrAtIndex(i)))
                out.push_back(renderer);
    Transform* transform = gameObject.GetTransform();
    if (transform == nullptr)
        return;
    for (int c = 0; c < transform->GetChildCount(); ++c)
        if (Transform* child = transform->GetChild(c))
            if (Corva::GameObject* childObject = child->GetGameObject())
                CollectInHierarchyOrder(*childObject, out);
}
} // namespace

Canvas::Canvas(int memoryLabel, ObjectCreationMode mode) : Behaviour(memoryLabel, mode) {}

Canvas::~Canvas()
{
    // Children are only detached here, not handed to the manager as in RemoveFromManager. With no
    // parent and m_InManagerList false, a child is inserted the next time its UpdateHierarchy runs
    // and finds no canvas above it.
    LeaveParent();
    for (Canvas* child : m_ChildCanvases)
        child->m_ParentCanvas = nullptr;
    m_RenderData.Clear();
}

Canvas& Canvas::GetRootCanvas()
{
    Canvas* walk = this;
    while (walk->m_ParentCanvas != nullptr)
        walk = walk->m_ParentCanvas;
    return *walk;
}

// Multiplies the alphas up to the root: 0.5 inside a parent of 0.5 gives 0.25. A parent at 0
// therefore makes PrepareBatches refuse for everything nested below it.
float Canvas::GetEffectiveAlpha() const
{
    const float own = m_Alpha;
    return m_ParentCanvas != nullptr ? own * m_ParentCanvas->GetEffectiveAlpha() : own;
}

void Canvas::SetRecollect()
{
    m_RenderData.recollect = true;
    m_RenderData.rebuild = true;
}

void Canvas::OnAfterLoad(int mode)
{
    Behaviour::OnAfterLoad(mode);
    SetRecollect();
    // The manager may be absent here, so the pointer form is used and checked.
    if (CanvasManager* manager = GetCanvasManagerPtr())
        manager->Sort();
}

void Canvas::CheckConsistency()
{
    Behaviour::CheckConsistency();
    // A NaN fails both comparisons and passes through unchanged; PrepareBatches then treats it as
    // invisible, because its own test is written as a negated "greater than".
    m_Alpha = m_Alpha < 0.0f ? 0.0f : (m_Alpha > 1.0f ? 1.0f : m_Alpha);
    // The negated comparison also catches NaN. The lower limit matters because UpdateRootRect
    // divides the screen size by this factor.
    if (!(m_ScaleFactor >= 0.001f))
        m_ScaleFactor = 0.001f;
    if (Transform* transform = TransformOf(*this))
    {
        MessageData data;
        transform->BroadcastMessage(kOnRectTransformDimensionsChange, data);
    }
}

// Takes the canvas out of whichever list holds it: the parent's children or the manager's. The old
// parent must collect again, as its batches may still hold a place for this canvas. Calling it a
// second time does nothing, since both the pointer and the flag are reset.
void Canvas::LeaveParent()
{
    if (m_ParentCanvas != nullptr)
    {
        auto& siblings = m_ParentCanvas->m_ChildCanvases;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        m_ParentCanvas->SetRecollect();
        m_ParentCanvas = nullptr;
    }
    else if (m_InManagerList)
    {
        if (CanvasManager* manager = GetCanvasManagerPtr())
            manager->Remove(*this);
    }
    m_InManagerList = false;
}

// Expects LeaveParent to have run first; otherwise the canvas would stay in its old list as well
// as the new one. A null parent means the canvas becomes a root in the manager's list.
void Canvas::JoinParent(Canvas* parent)
{
    m_ParentCanvas = parent;
    if (parent != nullptr)
    {
        parent->m_ChildCanvases.push_back(this);
        parent->SetRecollect();
    }
    else
    {
        GetCanvasManager().Insert(*this);
        m_InManagerList = true;
    }
}

void Canvas::AddToManager()
{
    // The canvas enters as a root first. If UpdateHierarchy then finds a canvas above, LeaveParent
    // uses m_InManagerList to take it out of the manager again before it joins that parent.
    GetCanvasManager().Insert(*this);
    m_InManagerList = true;
    UpdateHierarchy();
    UpdateRootRect();
    RefreshRenderDataMatrix();
    SetRecollect();
    if (m_ParentCanvas != nullptr)
        m_ParentCanvas->SetRecollect();
}

void Canvas::RemoveFromManager()
{
    LeaveParent();
    // Canvases below stand alone until their own hierarchy is looked at again.
    const std::vector<Canvas*> children = m_ChildCanvases;
    // The list is emptied before the children are re-homed as roots. Setting m_InManagerList on
    // each child lets its later LeaveParent remove it from the manager.
    m_ChildCanvases.clear();
    for (Canvas* child : children)
    {
        child->m_ParentCanvas = nullptr;
        GetCanvasManager().Insert(*child);
        child->m_InManagerList = true;
        child->SetRecollect();
    }
    m_Batches.Destroy();
    m_RenderData.Clear();
    // Marked stale again after clearing, so that a canvas added back later collects and builds
    // from nothing.
    SetRecollect();
}

void Canvas::UpdateHierarchy()
{
    Transform* transform = TransformOf(*this);
    if (transform == nullptr)
        return;
    Canvas* parent = CanvasAbove(*transform);
    if (parent == this)
        parent = nullptr;
    // The second condition covers a canvas that has no parent but is in no list yet, for example
    // after its parent was destroyed.
    if (parent != m_ParentCanvas || (parent == nullptr && !m_InManagerList))
    {
        LeaveParent();
        JoinParent(parent);
    }
    // m_SortKey has two meanings: for a root it is the world z, while for a nested canvas it is
    // the place among its siblings that the parent's CollectRenderers assigns. Only the root case
    // is handled here.
    if (m_ParentCanvas == nullptr)
    {
        const float z = transform->GetPosition().z;
        // Moves of up to 0.0001 are ignored: z going from 0 to 0.00005 keeps the old key, while 0
        // to 5 stores the new one and re-sorts the manager if the canvas is an overlay.
        if (!(std::fabs(z - m_SortKey) <= 0.0001f))
        {
            m_SortKey = z;
            if (GetRootCanvas().GetRenderMode() == kScreenSpaceOverlay)
                GetCanvasManager().Sort();
        }
    }
    else
        m_ParentCanvas->SetRecollect();
}

// Forces the rect of an overlay root to cover the window. With a 1920 by 1080 window and a scale
// factor of 2, the size becomes 960 by 540, centred at (960, 540), and the local scale of 2 brings
// it back to 1920 by 1080. Each setter is called only on a difference, so a settled rect is not
// written again.
void Canvas::UpdateRootRect()
{
    if (m_ParentCanvas == nullptr && m_RenderMode == kScreenSpaceOverlay)
    {
        Corva::GameObject* gameObject = GetGameObject();
        Transform* transform = gameObject ? gameObject->GetTransform() : nullptr;
        auto* rect = gameObject ? static_cast<RectTransform*>(gameObject->GetComponentExactClass(RectTransform::ClassID))
                                : nullptr;
        const Rectf screen = GetRenderManagerWindowRect();
        const float scale = m_ScaleFactor;
        if (rect != nullptr)
        {
            const Vector2f zero(0.0f, 0.0f), half(0.5f, 0.5f);
            const Vector2f size(screen.width / scale, screen.height / scale);
            const Vector2f centre(screen.width * 0.5f, screen.height * 0.5f);
            if (rect->GetAnchorMin() != zero)
                rect->SetAnchorMin(zero);
            if (rect->GetAnchorMax() != zero)
                rect->SetAnchorMax(zero);
            if (rect->GetPivot() != half)
                rect->SetPivot(half);
            if (rect->GetSizeDelta() != size)
                rect->SetSizeDelta(size);
            if (rect->GetAnchoredPosition() != centre)
                rect->SetAnchoredPosition(centre);
        }
        if (transform != nullptr && transform->GetLocalScale() != Vector3f(scale, scale, scale))
            transform->SetLocalScale(Vector3f(scale, scale, scale));
    }
    // Iterates over a copy, so a change to m_ChildCanvases during the calls cannot invalidate the
    // loop.
    const std::vector<Canvas*> children = m_ChildCanvases;
    for (Canvas* child : children)
        child->UpdateRootRect();
}

// The stored matrix places nested canvases in this canvas's space during collection, so a new one
// always asks for a rebuild.
void Canvas::RefreshRenderDataMatrix()
{
    if (Transform* transform = TransformOf(*this))
        m_RenderData.worldToLocal = transform->GetWorldToLocalMatrix();
    m_RenderData.rebuild = true;
}

void Canvas::OnTransformChanged(int flags)
{
    // The parent is looked up again only when bit 0x20 is set, but the matrix is refreshed on
    // every change.
    if (flags & 0x20)
        UpdateHierarchy();
    RefreshRenderDataMatrix();
}

void Canvas::CollectRenderers()
{
    if (!m_RenderData.recollect)
        return;
    std::vector<UIRenderer*> renderers;
    if (Corva::GameObject* gameObject = GetGameObject())
        CollectInHierarchyOrder(*gameObject, renderers);
    m_RenderData.Clear();
    // -1 marks a child as not yet met in this pass. The placed ones get 0, 1, 2 and so on, so a
    // key can't be mistaken for the mark.
    for (Canvas* child : m_ChildCanvases)
        child->m_SortKey = -1.0f;
    int n = 0;
    std::vector<UIRenderer*> masks;
    auto transformOf = [](UIRenderer& renderer) { return TransformOf(renderer); };
    for (UIRenderer* renderer : renderers)
    {
        if (renderer->IsMask())
            masks.push_back(renderer);
        // Closes the masks whose subtree has ended before the current renderer is registered. Take
        // mask M with children A and B, followed by a sibling C: A and B lie below M, so the loop
        // breaks and M stays open. At C, M is registered again in the undo slot and popped, giving
        // the order M, A, B, undo of M, C. Nested masks close innermost first. A mask just pushed
        // is skipped by the loop condition.
        while (!masks.empty() && masks.back() != renderer)
        {
            Transform* own = transformOf(*renderer);
            Transform* mask = transformOf(*masks.back());
            if (own != nullptr && mask != nullptr && own != mask && own->IsChildOf(*mask))
                break;
            masks.back()->RegisterWithCanvas(this, UIRenderer::kUndoSlot);
            masks.pop_back();
        }
        Canvas* owner = renderer->RegisterWithCanvas(this, UIRenderer::kOwnSlot);
        // The first renderer owned by a direct child canvas fixes that child's place; its later
        // renderers find a key other than -1 and add nothing. Canvases nested deeper are left to
        // their own parent canvas.
        if (owner != nullptr && owner != this && owner->m_ParentCanvas == this && owner->m_SortKey == -1.0f)
        {
            CanvasRendererEntry& entry = m_RenderData.AppendNested();
            entry.nestedCanvasID = owner->GetInstanceID();
            // Nested local to world, then world to this canvas's local space, so the entry's
            // bounds are compared in the same space as the other entries.
            if (Transform* nested = TransformOf(*owner))
                MultiplyMatrices3x4(m_RenderData.worldToLocal, nested->GetLocalToWorldMatrix(), entry.matrix);
            if (Corva::GameObject* nestedObject = owner->GetGameObject())
                if (auto* rect = static_cast<RectTransform*>(nestedObject->GetComponentExactClass(RectTransform::ClassID)))
                {
                    const Vector2f p = rect->GetAnchoredPosition(), s = rect->GetSizeDelta();
                    entry.boundsMin = Vector3f(p.x, p.y, 0.0f);
                    entry.boundsMax = Vector3f(p.x + s.x, p.y + s.y, 0.0f);
                }
            entry.canvasRect = BoundsRect(entry.boundsMin, entry.boundsMax, entry.matrix);
            owner->m_SortKey = (float)n++;
        }
    }
    // Masks still open at the end of the list have their undo registered here, innermost first.
    while (!masks.empty())
    {
        masks.back()->RegisterWithCanvas(this, UIRenderer::kUndoSlot);
        masks.pop_back();
    }
    std::stable_sort(m_ChildCanvases.begin(), m_ChildCanvases.end(),
                     [](Canvas* a, Canvas* b) { return a->m_SortKey < b->m_SortKey; });
    m_RenderData.rebuild = true;
    m_RenderData.recollect = false;
}

// Returns whether there is anything to draw. An alpha of zero, below zero or NaN returns before
// collecting, which leaves the flags set for the next visible frame. Collection has to come before
// the build, because it fills the entries and raises the rebuild flag.
bool Canvas::PrepareBatches()
{
    const float alpha = GetEffectiveAlpha();
    if (!(alpha > 0.0f))
        return false;
    CollectRenderers();
    Canvas& root = GetRootCanvas();
    // The root decides these two options for the whole tree; a nested canvas has its own values
    // overwritten and rebuilds when they differ.
    if (m_Normals != root.m_Normals || m_PositionUVs != root.m_PositionUVs)
    {
        m_Normals = root.m_Normals;
        m_PositionUVs = root.m_PositionUVs;
        m_RenderData.rebuild = true;
    }
    // The effective alpha is compared with the one kept in the batches, so fading a parent also
    // rebuilds its nested canvases without any flag being set on them.
    if (m_RenderData.rebuild || !m_Batches.built || alpha != m_Batches.alpha)
    {
        CanvasBatcher::BuildBatches(m_RenderData.entries.data(), (int)m_RenderData.entries.size(), alpha, m_Normals,
                                    m_PositionUVs, m_Batches);
        m_RenderData.rebuild = false;
    }
    return !m_Batches.batches.empty();
}

void Canvas::DrawBatch(const CanvasBatch& batch)
{
    auto* material = dynamic_cast<Corva::Material*>(FindInstanceID(batch.material));
    Mesh* mesh = batch.mesh >= 0 && batch.mesh < (int)m_Batches.meshes.size() ? m_Batches.meshes[(size_t)batch.mesh]
                                                                              : nullptr;
    Transform* transform = TransformOf(*this);
    if (material == nullptr || mesh == nullptr || transform == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    const Rectf screen = GetRenderManagerWindowRect();
    Matrix4x4f ortho, projection, identity;
    ortho.SetOrtho(0.0f, screen.width, 0.0f, screen.height, -1000.0f, 1000.0f);
    // The canvas's local-to-world matrix is folded into the projection, which is why view and
    // world are set to identity. World units equal window pixels: in an 800 by 600 window, the
    // world point (400, 300) lands in the middle.
    MultiplyMatrices4x4(&ortho, &transform->GetLocalToWorldMatrix(), &projection);
    identity.SetIdentity();
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(identity.m_Data);
    device.SetWorldMatrix(identity.m_Data);
    Shader* shader = material->GetShader();
    const int subShader = shader ? shader->GetActiveSubShaderIndex() : 0;
    // A pass for which SetPass returns null is skipped. The batch's own properties are sent after
    // SetPass and before the draw, for each pass.
    for (int pass = 0; pass < material->GetPassCount(); ++pass)
        if (const ShaderChannelBindings* channels = material->SetPass(pass, subShader))
        {
            if (batch.properties != nullptr)
                device.SetMaterialProperties(
                    reinterpret_cast<const MaterialPropertyEntry*>(batch.properties->GetPropertiesBegin()),
                    (size_t)batch.properties->GetPropertyCount(), batch.properties->GetValuesBegin(),
                    (size_t)batch.properties->GetValueCount());
            DrawUtil::DrawMeshRaw(*channels, *mesh, batch.submesh);
        }
}

void Canvas::RenderOverlay()
{
    if (!PrepareBatches())
        return;
    GfxDevice& device = GetGfxDevice();
    // DrawBatch overwrites the projection, view and world matrices, so they are saved once around
    // the whole loop. A nested RenderOverlay does the same for itself, and a return before this
    // point has changed nothing.
    const SavedDeviceMatrices saved = SaveDeviceMatrices(device);
    size_t nextChild = 0;
    const std::vector<Canvas*> children = m_ChildCanvases;
    for (const CanvasBatch& batch : m_Batches.batches)
    {
        if (batch.nestedCanvas)
        {
            if (nextChild < children.size())
                children[nextChild++]->RenderOverlay();
            continue;
        }
        DrawBatch(batch);
    }
    RestoreDeviceMatrices(device, saved);
}

void Canvas::QueueCameraDraws(IntermediateRendererList* cameraRenderers)
{
    if (!PrepareBatches())
        return;
    Corva::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject ? gameObject->GetTransform() : nullptr;
    if (transform == nullptr)
        return;
    const Matrix4x4f matrix = transform->GetLocalToWorldMatrix();
    const int layer = (int)gameObject->GetLayer();
    size_t nextChild = 0;
    const std::vector<Canvas*> children = m_ChildCanvases;
    // The index counts nested batches too, and it feeds the sorting key below. With a nested
    // canvas at index 1, the draws at 0 and 2 get the keys 0 and 131072.
    for (size_t i = 0; i < m_Batches.batches.size(); ++i)
    {
        const CanvasBatch& batch = m_Batches.batches[i];
        if (batch.nestedCanvas)
        {
            if (nextChild < children.size())
                children[nextChild++]->QueueCameraDraws(cameraRenderers);
            continue;
        }
        Mesh* mesh = batch.mesh >= 0 && batch.mesh < (int)m_Batches.meshes.size() ? m_Batches.meshes[(size_t)batch.mesh]
                                                                                  : nullptr;
        MeshIntermediateRenderer* draw = AddMeshIntermediateRenderer(
            matrix, mesh, PPtr<Corva::Material>(batch.material), layer, false, false, batch.submesh, cameraRenderers);
        if (draw == nullptr)
            continue;
        if (batch.properties != nullptr)
        {
            // The properties are copied into the draw's own block, and the draw then points at
            // that copy rather than at the batch's block, which a later rebuild may replace.
            draw->GetEmbeddedProperties() = *batch.properties;
            draw->SetCustomProperties(&draw->GetEmbeddedProperties());
        }
        // Batches keep their order among the camera's draws.
        draw->SetSortingKey((uint32_t)(i * 65536));
    }
}

// The order of the fields and the Align calls defines the stored layout, so both must stay as they
// are for existing data to load. The scale factor, the sort key and the links between canvases are
// runtime state and are not stored.
template <class TransferFunction>
void Canvas::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Align();
    transfer.Transfer(m_Alpha, "m_Alpha");
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    transfer.Transfer(m_Camera, "m_Camera", 2048);
    transfer.Transfer(m_Normals, "m_Normals");
    transfer.Transfer(m_PositionUVs, "m_PositionUVs");
    transfer.Transfer(m_PixelPerfect, "m_PixelPerfect");
    transfer.Align();
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(Canvas)

void Canvas::InitializeClass()
{
    // Without this registration OnTransformChanged is not reached through messages. The manager
    // created next lives until CleanupClass destroys it.
    RegisterMessageCallback(ClassID, kOnTransformChanged, &OnTransformChangedHandler, kParamInt);
    CreateCanvasManager();
}

void Canvas::CleanupClass()
{
    DestroyCanvasManager();
}

void Canvas::RegisterCanvasClass()
{
    // Makes repeated calls harmless: once the class has callbacks, nothing is registered again.
    if (Object::HasClassCallbacks(ClassID))
        return;
    Object::RegisterClassCallbacks(ClassID, &Canvas::RegisterClass, &Canvas::InitializeClass, nullptr,
                                   &Canvas::CleanupClass);
}
} // namespace UI
