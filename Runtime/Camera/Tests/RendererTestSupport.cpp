/*
 * Brings up the engine parts a renderer test needs and builds game objects whose visibility can be
 * watched. Two records are kept: message callbacks append tagged lines to one list shared by the
 * whole process, while event callbacks count into a struct the test supplies. MakeGameObject runs
 * the one-time setup, so it has to come before the component helpers, which produce objects of the
 * registered classes. DestroyGameObject takes down the object together with its components.
 */
#include "Runtime/Camera/Tests/RendererTestSupport.h"

#include "Runtime/Camera/Culling/CullingScene.h"
#include "Runtime/Core/GameObjects/Tests/TransformedGameObject.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/EngineClassTable.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Shaders/Material.h"

namespace RendererTesting
{
CORVA_IMPLEMENT_OBJECT_CLASS(TestRenderer, false)
CORVA_IMPLEMENT_OBJECT_CLASS(MessageRecorder, false)

std::vector<std::string>& Messages()
{
    static std::vector<std::string> messages;
    return messages;
}

namespace
{
void OnVisible(Object* receiver, int, MessageData&)
{
    // The callback is registered for MessageRecorder's class ID, which is what makes this cast
    // valid. The line is recorded before the action runs, so messages the action causes come after
    // it.
    auto* recorder = static_cast<MessageRecorder*>(receiver);
    Messages().push_back(recorder->tag + ":visible");
    if (recorder->onVisible)
        recorder->onVisible();
}

void OnInvisible(Object* receiver, int, MessageData&)
{
    auto* recorder = static_cast<MessageRecorder*>(receiver);
    Messages().push_back(recorder->tag + ":invisible");
    if (recorder->onInvisible)
        recorder->onInvisible();
}

void CountEvent(void* userData, Object*, int kind)
{
    auto* counts = static_cast<EventCounts*>(userData);
    if (kind == 0)
        ++counts->visible;
    else if (kind == 1)
        ++counts->invisible;
    else
        ++counts->other;
}
} // namespace

void CountEvents(Renderer& renderer, EventCounts& counts)
{
    // The address of counts is handed over and written through later, so counts must live as long
    // as the renderer can send events.
    AddEventCallback(renderer, &CountEvent, &counts);
}

void EnsureRendererEngine()
{
    static bool done = false;
    if (done)
        return;
    // Set before the work, so a nested call during setup returns at once.
    done = true;
    RegisterRendererClasses();
    RegisterMaterialClass();
    Object::RegisterClassCallbacks(TestRenderer::ClassID, &TestRenderer::RegisterClass, nullptr, nullptr, nullptr);
    Object::RegisterClassCallbacks(MessageRecorder::ClassID, &MessageRecorder::RegisterClass, nullptr, nullptr,
                                   nullptr);
    RegisterEngineClassCallbacks();
    Object::InitializeAllClasses();
    MessageHandler::StaticInitialize();
    Object::CallClassInitCallbacks();
    RegisterMessageCallback(MessageRecorder::ClassID, kOnBecameVisible, &OnVisible, 0);
    RegisterMessageCallback(MessageRecorder::ClassID, kOnBecameInvisible, &OnInvisible, 0);
    GetMessageHandler()->Initialize();
    Renderer::CreateStaticBatchDummy();
    CreateCullingScene();
}

Corva::GameObject& MakeGameObject(const char* name, bool active)
{
    EnsureRendererEngine();
    return GameObjectTesting::MakeTransformedGameObject(name, active);
}

TestRenderer& AddTestRenderer(Corva::GameObject& gameObject)
{
    auto* renderer = static_cast<TestRenderer*>(Object::Produce(TestRenderer::ClassID, 0, kMemRenderer, kCreateAndRegister));
    gameObject.AddComponentInternal(*renderer);
    return *renderer;
}

MessageRecorder& AddMessageRecorder(Corva::GameObject& gameObject, const char* tag)
{
    auto* recorder =
        static_cast<MessageRecorder*>(Object::Produce(MessageRecorder::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    // Set before the component joins, so whatever it records carries the tag.
    recorder->tag = tag;
    gameObject.AddComponentInternal(*recorder);
    return *recorder;
}

void DestroyGameObject(Corva::GameObject& gameObject)
{
    // All components are deactivated before the first is removed. A visible renderer reports
    // became-invisible here, while a recorder with a lower index is still attached to receive it.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        gameObject.GetComponentAtIndex(i).Deactivate(kWillDestroyGameObjectDeactivate);
    Transform* transform = gameObject.GetTransform();
    if (transform)
        transform->RemoveFromParent();
    gameObject.PrepareForDestruction();
    while (gameObject.GetComponentCount() > 0)
    {
        // The pointer is taken before the removal, because index 0 then names the next component
        // or none.
        Corva::Component* component = &gameObject.GetComponentAtIndex(0);
        gameObject.RemoveComponentAtIndex(0);
        DestroySingleObject(component);
    }
    DestroySingleObject(&gameObject);
}
} // namespace RendererTesting
