/*
 * Keeps a camera's entry in the flare manager in step with this component and installs the camera
 * step that draws the flares. Both manager hooks find the camera on the same game object and do
 * nothing without one.
 */
#include "Runtime/Camera/Effects/FlareLayer.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Effects/FlareManager.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(FlareLayer, false)

template <class TransferFunction>
void FlareLayer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(FlareLayer)

FlareLayer::FlareLayer(int memoryLabel, ObjectCreationMode mode) : Behaviour(memoryLabel, mode) {}

Camera* FlareLayer::GetCamera()
{
    Corva::GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? static_cast<Camera*>(gameObject->GetComponentDerivedFrom(Camera::ClassID)) : nullptr;
}

void FlareLayer::AddToManager()
{
    // AddCamera zeroes the camera's brightness values, so a layer added again fades its flares in
    // from dark.
    if (Camera* camera = GetCamera())
        GetFlareManager().AddCamera(*camera);
}

void FlareLayer::RemoveFromManager()
{
    if (Camera* camera = GetCamera())
        GetFlareManager().RemoveCamera(*camera);
}

namespace
{
// Lens flares draw for a camera whose game object carries an enabled flare layer.
void RenderFlaresOfLayer(Camera& camera)
{
    Corva::GameObject* gameObject = camera.GetGameObject();
    if (gameObject == nullptr)
        return;
    auto* layer = static_cast<Behaviour*>(gameObject->GetComponentDerivedFrom(FlareLayer::ClassID));
    // RenderFlares draws for the render manager's current camera, not for the argument here, so
    // this step must run while this camera is the current one.
    if (layer != nullptr && layer->GetEnabled())
        GetFlareManager().RenderFlares();
}
} // namespace

void RegisterFlareLayerClass()
{
    // Guards against registering the class twice; the step below is simply set again.
    if (!Object::HasClassCallbacks(FlareLayer::ClassID))
        Object::RegisterClassCallbacks(FlareLayer::ClassID, &FlareLayer::RegisterClass, nullptr, nullptr, nullptr);
    Camera::SetLensFlareStep(&RenderFlaresOfLayer);
}
