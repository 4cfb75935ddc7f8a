/*
 * Keeps one element's geometry, tint, material and texture, and copies them into the entries a
 * canvas draws from. RegisterWithCanvas takes a slot in the render data and fills its entry in
 * full; after that a setter stores its value and calls the matching Refresh method, which writes
 * through ForEachEntry and marks the render data for a rebuild. A change in the hierarchy is
 * answered by asking the canvas to collect again, not by moving entries. Some Refresh methods read
 * entry fields that others write, so their order matters.
 */
#include "Runtime/IMGUI/Canvas/UIRenderer.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/GameObjectQueries.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Memory/LabelledAllocation.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/IMGUI/Canvas/Canvas.h"
#include "Runtime/Shaders/Material.h"

namespace UI
{
CORVA_IMPLEMENT_OBJECT_CLASS(UIRenderer, false)

namespace
{
// Engine-made objects: hidden, never saved, never edited.
constexpr int kDerivedMaterialHideFlags = 13;

int PropertyID(const char* name)
{
    ShaderPropertyName property;
    property.Init(name);
    return property.index;
}

void OnTransformChangedHandler(Object* receiver, int, MessageData& data)
{
    static_cast<UIRenderer*>(receiver)->OnTransformChanged(int(data.value));
}


Corva::Material* ResolveMaterial(int id)
{
    // An ID that finds nothing, or an object of another type, gives null.
    return id != 0 ? dynamic_cast<Corva::Material*>(FindInstanceID(id)) : nullptr;
}
} // namespace

Canvas* FindCanvasInParents(Corva::GameObject& gameObject)
{
    // The walk begins at the object's own transform, so a canvas on the object itself wins over
    // one higher up. A transform without a game object is passed over.
    for (Transform* walk = gameObject.GetTransform(); walk != nullptr; walk = walk->GetParent())
    {
        Corva::GameObject* owner = walk->GetGameObject();
        if (owner != nullptr)
            if (auto* canvas = static_cast<Canvas*>(owner->GetComponentExactClass(Canvas::ClassID)))
                return canvas;
    }
    return nullptr;
}

UIRenderer::UIRenderer(int memoryLabel, ObjectCreationMode mode) : Component(memoryLabel, mode) {}

UIRenderer::~UIRenderer()
{
    // The slots go first: once both are unregistered, ForEachEntry finds nothing, so the setters
    // below release what the renderer holds without writing to canvas entries.
    Unregister(m_OwnSlot);
    Unregister(m_UndoSlot);
    SetVertices(nullptr, 0);
    SetColor(ColorRGBA32(255, 255, 255, 255));
    SetMaterialWithStencil(nullptr, nullptr);
}

void UIRenderer::OnAfterLoad(int mode)
{
    Component::OnAfterLoad(mode);
    Corva::GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy() || m_OwnSlot.IsRegistered() || (mode & 1))
        return;
    if (Canvas* canvas = FindCanvasInParents(*gameObject))
        canvas->SetRecollect();
}

// The slot's canvas collects again; the render data's clear forgets the registration.
void UIRenderer::Unregister(CanvasSlot& slot)
{
    if (!slot.IsRegistered())
        return;
    CanvasRenderData* data = slot.data;
    data->recollect = true;
    data->rebuild = true;
    // The entry stays until the next collection; it no longer points at this renderer's vertices.
    if (slot.index >= 0 && slot.index < (int)data->entries.size())
    {
        data->entries[(size_t)slot.index].vertices = nullptr;
        data->entries[(size_t)slot.index].vertexCount = 0;
    }
    // The list holds the slot's address, which lies inside this renderer, so it has to be removed
    // before the renderer goes away.
    data->registrations.erase(std::remove(data->registrations.begin(), data->registrations.end(), &slot),
                              data->registrations.end());
    slot = CanvasSlot();
}

// Passes the function the entry, whether it is the undo one, and its render data. A slot that is
// unregistered, or whose index lies outside the entries, is skipped, so the Refresh methods may
// run before any registration.
template <class Function>
void UIRenderer::ForEachEntry(Function function)
{
    for (CanvasSlot* slot : {&m_OwnSlot, &m_UndoSlot})
    {
        if (!slot->IsRegistered() || slot->index < 0 || slot->index >= (int)slot->data->entries.size())
            continue;
        function(slot->data->entries[(size_t)slot->index], slot == &m_UndoSlot, *slot->data);
        slot->data->rebuild = true;
    }
}

void UIRenderer::SetVertices(const UIVertex* vertices, int count)
{
    count = std::max(0, count);
    // The buffer is replaced when the count changes and reused otherwise: going from 4 to 8
    // vertices frees and allocates, while setting 4 again copies over the old ones in place.
    if (count != m_VertexCount)
    {
        if (m_Vertices != nullptr)
            FreeWithLabel(m_Vertices, (MemoryLabel)GetMemoryLabel());
        m_Vertices = nullptr;
        m_VertexCount = count;
        if (count > 0)
            m_Vertices = static_cast<UIVertex*>(MallocWithLabel((size_t)count * sizeof(UIVertex), 16,
                                                                (MemoryLabel)GetMemoryLabel(), 0, __FILE__, __LINE__));
    }
    if (count > 0 && vertices != nullptr)
        std::memcpy(m_Vertices, vertices, (size_t)count * sizeof(UIVertex));
    // Entries hold the buffer's address, so they need the new one after a reallocation. The
    // rectangle comes last because it is worked out from the bounds.
    RefreshVertices();
    RefreshBounds();
    RefreshCanvasRect();
}

void UIRenderer::SetColor(const ColorRGBA32& color)
{
    if (color == m_Color)
        return;
    m_Color = color;
    RefreshColor();
}

void UIRenderer::DestroyStencilMaterials()
{
    for (int* id : {&m_StencilMaterial, &m_StencilUndoMaterial})
    {
        if (Corva::Material* copy = ResolveMaterial(*id))
            DestroySingleObject(copy);
        *id = 0;
    }
}

bool UIRenderer::SetMaterialWithStencil(Corva::Material* material, Texture* texture)
{
    const int materialID = material != nullptr ? material->GetInstanceID() : 0;
    // Compared by instance ID, with 0 for null, so the same material with a new texture keeps its
    // stencil copies.
    const bool materialChanged = materialID != m_Material;
    if (materialChanged)
    {
        m_Material = materialID;
        DestroyStencilMaterials();
        if (material != nullptr)
        {
            static const int stencilOp = PropertyID("_StencilOp");
            static const int colorMask = PropertyID("_ColorMask");
            static const int stencil = PropertyID("_Stencil");
            Corva::Material* write = Corva::Material::CreateMaterial(*material, kDerivedMaterialHideFlags);
            Corva::Material* undo = Corva::Material::CreateMaterial(*material, kDerivedMaterialHideFlags);
            if (write != nullptr)
            {
                write->SetFloat(stencilOp, 3.0f);
                m_StencilMaterial = write->GetInstanceID();
            }
            if (undo != nullptr)
            {
                undo->SetFloat(stencilOp, 4.0f);
                undo->SetFloat(colorMask, 0.0f);
                // The undo copy's stencil value is one above the material's, so 2 becomes 3.
                if (material->HasProperty(stencil))
                    undo->SetFloat(stencil, material->GetFloat(stencil) + 1.0f);
                m_StencilUndoMaterial = undo->GetInstanceID();
            }
        }
    }
    const int textureID = texture != nullptr ? texture->GetInstanceID() : 0;
    const bool textureChanged = textureID != m_Texture;
    m_Texture = textureID;
    if (!materialChanged && !textureChanged)
        return false;
    // Runs once the new copies exist, so entries in a mask mode move from the destroyed copies to
    // the new IDs.
    RefreshMaterial();
    return true;
}

void UIRenderer::RefreshMaskMode()
{
    // SetIsMask changes just the member; entries take it up here, on registration. RefreshMaterial
    // picks its material by this mode, so it has to run afterwards.
    ForEachEntry([&](CanvasRendererEntry& entry, bool undo, CanvasRenderData&) {
        entry.maskMode = undo ? kCanvasMaskUndo : (m_IsMask ? kCanvasMaskWrite : kCanvasMaskNone);
    });
}

void UIRenderer::RefreshMaterial()
{
    ForEachEntry([&](CanvasRendererEntry& entry, bool, CanvasRenderData&) {
        entry.material = entry.maskMode == kCanvasMaskWrite  ? m_StencilMaterial
                         : entry.maskMode == kCanvasMaskUndo ? m_StencilUndoMaterial
                                                             : m_Material;
        entry.texture = m_Texture;
    });
}

void UIRenderer::RefreshColor()
{
    ForEachEntry([&](CanvasRendererEntry& entry, bool, CanvasRenderData&) { entry.color = m_Color; });
}

void UIRenderer::RefreshVertices()
{
    ForEachEntry([&](CanvasRendererEntry& entry, bool, CanvasRenderData&) {
        entry.vertices = m_Vertices;
        entry.vertexCount = m_VertexCount;
    });
}

void UIRenderer::RefreshMatrix()
{
    Corva::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject ? gameObject->GetTransform() : nullptr;
    ForEachEntry([&](CanvasRendererEntry& entry, bool, CanvasRenderData& data) {
        // The product takes a point from the element's space to the world and on into the canvas's
        // space. Without a transform, the element's space is taken to be the world's.
        if (transform != nullptr)
            MultiplyMatrices3x4(data.worldToLocal, transform->GetLocalToWorldMatrix(), entry.matrix);
        else
            entry.matrix = data.worldToLocal;
    });
}

void UIRenderer::RefreshBounds()
{
    const float inf = std::numeric_limits<float>::infinity();
    // Starting from inverted infinities lets the first vertex set both ends: x values 2, 5 and -1
    // give -1 and 5. With no vertices the bounds stay inverted.
    Vector3f low(inf, inf, inf), high(-inf, -inf, -inf);
    for (int i = 0; i < m_VertexCount; ++i)
        for (int axis = 0; axis < 3; ++axis)
        {
            low[axis] = std::min(low[axis], m_Vertices[i].position[axis]);
            high[axis] = std::max(high[axis], m_Vertices[i].position[axis]);
        }
    ForEachEntry([&](CanvasRendererEntry& entry, bool, CanvasRenderData&) {
        entry.boundsMin = low;
        entry.boundsMax = high;
    });
}

void UIRenderer::RefreshCanvasRect()
{
    ForEachEntry([&](CanvasRendererEntry& entry, bool, CanvasRenderData&) {
        // Takes the entry's bounds through its matrix, so both must be current. A transformed box
        // with centre (5, 3) and extent (2, 1) gives a rectangle at (3, 2), 4 wide and 2 high.
        const AABB local((entry.boundsMin + entry.boundsMax) * 0.5f, (entry.boundsMax - entry.boundsMin) * 0.5f);
        AABB box;
        TransformAABB(local, entry.matrix, box);
        const Vector3f c = box.GetCenter(), e = box.GetExtent();
        entry.canvasRect = Rectf(c.x - e.x, c.y - e.y, 2.0f * e.x, 2.0f * e.y);
    });
}

Canvas* UIRenderer::RegisterWithCanvas(Canvas* canvas, int slotBits)
{
    Corva::GameObject* gameObject = GetGameObject();
    Canvas* own = gameObject ? FindCanvasInParents(*gameObject) : nullptr;
    // The nearest canvas is returned even when it is not the given one, so the caller can tell
    // that the renderer belongs elsewhere.
    if (own != canvas || canvas == nullptr)
        return own;
    CanvasSlot& slot = (slotBits & kUndoSlot) ? m_UndoSlot : m_OwnSlot;
    canvas->GetRenderData().Register(slot);
    // Mask mode goes before material, and matrix and bounds go before the rectangle computed from
    // them.
    RefreshMaskMode();
    RefreshMaterial();
    RefreshColor();
    RefreshVertices();
    RefreshMatrix();
    RefreshBounds();
    RefreshCanvasRect();
    return own;
}

void UIRenderer::OnTransformChanged(int flags)
{
    // This bit makes the renderer look up its canvas again. If that is now a different one, both
    // are told to collect: the new one to take the renderer in, the old one to let it go. With no
    // canvas above, the old one alone is told.
    if (flags & 0x20)
    {
        Corva::GameObject* gameObject = GetGameObject();
        Canvas* canvas = gameObject ? FindCanvasInParents(*gameObject) : nullptr;
        if (canvas != nullptr)
        {
            canvas->SetRecollect();
            if (m_OwnSlot.IsRegistered() && m_OwnSlot.data != &canvas->GetRenderData())
            {
                m_OwnSlot.data->recollect = true;
                m_OwnSlot.data->rebuild = true;
            }
        }
        else if (m_OwnSlot.IsRegistered())
        {
            m_OwnSlot.data->recollect = true;
            m_OwnSlot.data->rebuild = true;
        }
    }
    // The bounds are in the element's own space, which a move leaves unchanged, so the matrix and
    // the rectangle derived from it are enough.
    RefreshMatrix();
    RefreshCanvasRect();
}

void UIRenderer::RegisterMessages()
{
    RegisterMessageCallback(ClassID, kOnTransformChanged, &OnTransformChangedHandler, kParamInt);
}

void UIRenderer::RegisterUIRendererClass()
{
    // A repeated call leaves the callbacks already registered in place.
    if (Object::HasClassCallbacks(ClassID))
        return;
    Object::RegisterClassCallbacks(ClassID, &UIRenderer::RegisterClass, &UIRenderer::RegisterMessages, nullptr, nullptr);
}
} // namespace UI
