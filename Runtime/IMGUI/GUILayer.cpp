/*
 * Draws and hit-tests the shared set of GUI elements for the camera on the layer's own game
 * object. Both paths turn instance IDs into elements and filter them by the camera's culling mask
 * and the element's layer. Drawing first applies the queued changes and sorts by local z; hit
 * testing keeps the largest z in a single pass. The class callbacks create and destroy the set,
 * and without it both paths return early.
 */
#include "Runtime/IMGUI/GUILayer.h"

#include <algorithm>
#include <limits>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/IMGUI/GUIElement.h"
#include "Runtime/IMGUI/GUIElementSet.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(GUILayer, false)

template <class TransferFunction>
void GUILayer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(GUILayer)

namespace
{
// Layer 2 ("Ignore Raycast") is drawn but never hit.
constexpr unsigned kIgnoreRaycastLayer = 2;

// The set holds IDs and not pointers, so an ID whose object is gone gives null here. The class
// check is what makes the cast valid.
GUIElement* ResolveElement(int32_t instanceID)
{
    Object* object = FindInstanceID(instanceID);
    if (object == nullptr || !Object::IsDerivedFrom(object->GetClassID(), GUIElement::ClassID))
        return nullptr;
    return static_cast<GUIElement*>(object);
}

// An element without a game object or transform counts as z 0.
float LocalZ(GUIElement& element)
{
    Corva::GameObject* gameObject = element.GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    return transform != nullptr ? transform->GetLocalPosition().z : 0.0f;
}

bool LayerVisible(GUIElement& element, UInt32 mask)
{
    Corva::GameObject* gameObject = element.GetGameObject();
    if (gameObject == nullptr)
        return false;
    const unsigned layer = gameObject->GetLayer();
    // Layer 5 needs bit value 32 in the mask. The range check comes first because shifting a
    // 32-bit value by 32 or more is undefined.
    return layer < 32 && (mask & (1u << layer)) != 0;
}
} // namespace

GUILayer::GUILayer(int memoryLabel, ObjectCreationMode mode) : Behaviour(memoryLabel, mode) {}

Camera* GUILayer::GetCamera()
{
    Corva::GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? static_cast<Camera*>(gameObject->GetComponentDerivedFrom(Camera::ClassID)) : nullptr;
}

void GUILayer::RenderGUILayer()
{
    GUIElementSet* set = GUIElementSet::Get();
    if (set == nullptr)
        return;
    // Done before the exits below, so queued changes are taken even when this layer has no camera.
    set->ApplyPendingChanges();
    if (set->GetElements().empty())
        return;
    Camera* camera = GetCamera();
    if (camera == nullptr)
        return;

    struct DrawEntry
    {
        GUIElement* element;
        float z;
    };
    // Each z is read once, before sorting, so the comparison works on fixed numbers, and the walk
    // over the set is over before an element draws.
    dynamic_array<DrawEntry> entries(kMemTempAlloc);
    entries.reserve(set->GetElements().size());
    for (int32_t instanceID : set->GetElements())
        if (GUIElement* element = ResolveElement(instanceID))
            entries.push_back(DrawEntry{element, LocalZ(*element)});
    // Larger z is drawn later, over the rest; equal z in no defined order.
    std::sort(entries.begin(), entries.end(), [](const DrawEntry& a, const DrawEntry& b) { return a.z < b.z; });

    const UInt32 mask = camera->GetCullingMask();
    const Rectf cameraRect = camera->GetScreenViewportRect(true);
    for (const DrawEntry& entry : entries)
        if (LayerVisible(*entry.element, mask))
            entry.element->RenderGUIElement(cameraRect);
}

GUIElement* GUILayer::HitTest(const Vector2f& screenPosition)
{
    GUIElementSet* set = GUIElementSet::Get();
    Camera* camera = GetCamera();
    if (set == nullptr || camera == nullptr)
        return nullptr;
    const Rectf cameraRect = camera->GetScreenViewportRect(true);
    // With a viewport at x 100 and 200 wide, position 150 gives 0.25; in a window 800 wide the
    // point's x is then 200.
    const float vx = (screenPosition.x - cameraRect.x) / cameraRect.width;
    const float vy = (screenPosition.y - cameraRect.y) / cameraRect.height;
    // Also false for NaN (a zero-sized viewport).
    if (!(vx >= 0.0f && vx < 1.0f && vy >= 0.0f && vy < 1.0f))
        return nullptr;
    // This size serves only when there is no render manager to ask.
    Rectf window(0.0f, 0.0f, 128.0f, 128.0f);
    if (RenderManager* manager = GetRenderManagerPtr())
        window = manager->GetWindowRect();
    const Vector2f point(vx * window.width, vy * window.height);
    // Bit 2 is cleared for hit tests only; RenderGUILayer uses the camera's mask as it is.
    const UInt32 mask = camera->GetCullingMask() & ~(1u << kIgnoreRaycastLayer);

    GUIElement* best = nullptr;
    // Starting below every finite z lets an element at a negative z win when it is the only one
    // hit.
    float bestZ = -std::numeric_limits<float>::infinity();
    // IDs come in ascending order, which is what decides between elements of equal z below.
    for (int32_t instanceID : set->GetElements())
    {
        GUIElement* element = ResolveElement(instanceID);
        if (element == nullptr || !LayerVisible(*element, mask) || !element->HitTest(point, cameraRect))
            continue;
        // Only a strictly larger z replaces: of equal ones the lower instance ID stays.
        const float z = LocalZ(*element);
        if (z > bestZ)
        {
            best = element;
            bestZ = z;
        }
    }
    return best;
}

void GUILayer::InitializeClass()
{
    GUIElementSet::Create();
}

void GUILayer::CleanupClass()
{
    GUIElementSet::Destroy();
}
