/*
 * Hooks the GUI classes into the engine. It registers callbacks for the three classes that have
 * none yet, then hands the camera a step that looks up the layer on the camera's own game object
 * and draws it if it is enabled.
 */
#include "Runtime/IMGUI/GUIElementClasses.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/IMGUI/GUILayer.h"
#include "Runtime/IMGUI/GUIText.h"
#include "Runtime/IMGUI/GUITexture.h"

namespace
{
void RenderGUILayerOfCamera(Camera& camera)
{
    Corva::GameObject* gameObject = camera.GetGameObject();
    if (gameObject == nullptr)
        return;
    auto* layer = static_cast<GUILayer*>(gameObject->GetComponentDerivedFrom(GUILayer::ClassID));
    if (layer != nullptr && layer->GetEnabled())
        layer->RenderGUILayer();
}

// Fills GUITexture's initialise slot with a function that does nothing; GUIText passes null in
// that slot.
void NothingToStart() {}
} // namespace

void RegisterGUIElementClasses()
{
    // These checks let the function run again without registering a class twice.
    if (!Object::HasClassCallbacks(GUILayer::ClassID))
        Object::RegisterClassCallbacks(GUILayer::ClassID, &GUILayer::RegisterClass, &GUILayer::InitializeClass, nullptr,
                                       &GUILayer::CleanupClass);
    if (!Object::HasClassCallbacks(GUITexture::ClassID))
        Object::RegisterClassCallbacks(GUITexture::ClassID, &GUITexture::RegisterClass, &NothingToStart, nullptr,
                                       &GUITexture::CleanupClass);
    if (!Object::HasClassCallbacks(GUIText::ClassID))
        Object::RegisterClassCallbacks(GUIText::ClassID, &GUIText::RegisterClass, nullptr, nullptr, nullptr);
    Camera::SetGUILayerStep(&RenderGUILayerOfCamera);
}
