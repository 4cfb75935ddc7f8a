// What the renderer class owns beyond its instances: its message handlers, the identity transform
// statically batched renderers fall back to, the culling scene's view of renderers, and the
// registration of the classes of this folder.

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Camera/Culling/CullingScene.h"
#include "Runtime/Camera/Renderers/RendererAnimationBindings.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"

namespace
{
Transform* g_StaticBatchDummy = nullptr;

// The dummy is hidden, never saved and never edited, like every object the engine makes for itself.
constexpr int kStaticBatchDummyHideFlags = 13;

void OnTransformChangedHandler(Object* receiver, int, MessageData&)
{
    static_cast<Renderer*>(receiver)->SetTransformDirty();
}

void OnLayersChangedHandler(Object* receiver, int, MessageData&)
{
    static_cast<Renderer*>(receiver)->OnLayersChanged();
}
} // namespace

void Renderer::RegisterRendererMessages()
{
    RegisterMessageCallback(ClassID, kOnTransformChanged, &OnTransformChangedHandler, kParamInt);
    RegisterMessageCallback(ClassID, kOnLayersChanged, &OnLayersChangedHandler, 0);
    RegisterRendererAnimationBindings();
}

void Renderer::CreateStaticBatchDummy()
{
    auto* gameObject = static_cast<Corva::GameObject*>(
        Object::Produce(Corva::GameObject::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    auto* transform = static_cast<Transform*>(Object::Produce(Transform::ClassID, 0, kMemTransform, kCreateAndRegister));
    if (!gameObject || !transform)
        return;
    gameObject->ResetToDefaults();
    transform->ResetToDefaults();
    gameObject->AddComponentRaw(*transform);
    gameObject->OnAfterLoad(4);
    transform->OnAfterLoad(4);
    gameObject->SetHideFlags(kStaticBatchDummyHideFlags);
    g_StaticBatchDummy = transform;
}

void Renderer::DestroyRendererClassData()
{
    g_StaticBatchDummy = nullptr;
    FreeRendererAnimationBindings();
}

Transform* Renderer::GetStaticBatchDummyTransform()
{
    return g_StaticBatchDummy;
}

void SetRendererSceneHandle(BaseRenderer& renderer, SceneHandle handle)
{
    // Only renderer components live in the scene's node array.
    static_cast<Renderer&>(renderer).SetSceneHandle(handle);
}

BaseRenderer* FindSceneRenderer(int32_t instanceID, SceneHandle& outHandle)
{
    Object* object = FindInstanceID(instanceID);
    if (!object || !Object::IsDerivedFrom(object->GetClassID(), Renderer::ClassID))
        return nullptr;
    Renderer* renderer = static_cast<Renderer*>(object);
    outHandle = renderer->GetSceneHandle();
    return renderer;
}

void RegisterRendererClasses()
{
    if (!Object::HasClassCallbacks(Renderer::ClassID))
        Object::RegisterClassCallbacks(Renderer::ClassID, &Renderer::RegisterClass, &Renderer::RegisterRendererMessages,
                                       &Renderer::CreateStaticBatchDummy, &Renderer::DestroyRendererClassData);
    RegisterSceneSettingsClass();
}
