/*
 * Builds live game objects for the tests and logs what their components receive.
 * EnsureEngineInitialized registers two test component classes and their message handlers. Those
 * handlers and the recorder's overridden methods append strings to the one list behind Events(),
 * which tests clear and compare. MakeGameObject runs that setup itself, while AddRecorder and
 * DestroyHierarchy work on objects that already exist.
 */
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"

#include "Runtime/Core/GameObjects/Tests/TransformedGameObject.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"

namespace GameObjectTesting
{
CORVA_IMPLEMENT_OBJECT_CLASS(RecordingComponent, false)
CORVA_IMPLEMENT_OBJECT_CLASS(DestroyingComponent, false)

std::vector<std::string>& Events()
{
    // Function-local static, so every caller shares one list, and its entries outlive a test
    // unless they are cleared.
    static std::vector<std::string> events;
    return events;
}

void RecordingComponent::OnAfterLoad(int mode)
{
    Component::OnAfterLoad(mode);
    Events().push_back(m_Tag + ":afterload:" + std::to_string(mode));
}

void RecordingComponent::Deactivate(int operation)
{
    Events().push_back(m_Tag + ":deactivate:" + std::to_string(operation));
}

namespace
{
void OnLayersChangedHandler(Object* receiver, int, MessageData&)
{
    // The cast is unchecked; it holds because this handler is registered for
    // RecordingComponent::ClassID only.
    Events().push_back(static_cast<RecordingComponent*>(receiver)->m_Tag + ":layers");
}

void OnTransformChangedHandler(Object* receiver, int, MessageData& data)
{
    Events().push_back(static_cast<RecordingComponent*>(receiver)->m_Tag + ":transform:" + std::to_string(data.value));
}
void OnBecameVisibleHandler(Object* receiver, int, MessageData&)
{
    Events().push_back(static_cast<RecordingComponent*>(receiver)->m_Tag + ":visible");
}

// "OnParticleCollision" carries the other game object.
void OnParticleCollisionHandler(Object* receiver, int, MessageData& data)
{
    // The integer payload carries a pointer here, and zero is logged as "null".
    auto* other = reinterpret_cast<Corva::GameObject*>(data.value);
    Events().push_back(static_cast<RecordingComponent*>(receiver)->m_Tag + ":particlecollision:" +
                       (other ? other->GetName() : std::string("null")));
}

void DestroyOnVisible(Object* receiver, int, MessageData&)
{
    // Logged first, because the receiver no longer exists once DestroyHierarchy returns.
    Events().push_back("destroying");
    DestroyHierarchy(*static_cast<Corva::Component*>(receiver)->GetGameObject());
}
} // namespace

void EnsureEngineInitialized()
{
    static bool done = false;
    if (done)
        return;
    // Set before the work starts, so a nested call returns at once instead of registering
    // everything twice.
    done = true;
    Object::RegisterClassCallbacks(RecordingComponent::ClassID, &RecordingComponent::RegisterClass, nullptr, nullptr,
                                   nullptr);
    Object::RegisterClassCallbacks(DestroyingComponent::ClassID, &DestroyingComponent::RegisterClass, nullptr,
                                   nullptr, nullptr);
    ObjectTesting::EnsureClassesInitialized();
    Object::CallClassInitCallbacks();
    MessageHandler::StaticInitialize();
    // The last argument matches what the handler reads from the message: 0 for those that ignore
    // the data, kParamInt for a number, a class ID for an object pointer.
    RegisterMessageCallback(RecordingComponent::ClassID, kOnLayersChanged, &OnLayersChangedHandler, 0);
    RegisterMessageCallback(RecordingComponent::ClassID, kOnTransformChanged, &OnTransformChangedHandler, kParamInt);
    RegisterMessageCallback(RecordingComponent::ClassID, kOnBecameVisible, &OnBecameVisibleHandler, 0);
    RegisterMessageCallback(RecordingComponent::ClassID, kOnParticleCollision, &OnParticleCollisionHandler,
                            Corva::GameObject::ClassID);
    RegisterMessageCallback(DestroyingComponent::ClassID, kOnBecameVisible, &DestroyOnVisible, 0);
    GetMessageHandler()->Initialize();
}

Corva::GameObject& MakeGameObject(const char* name, bool active)
{
    EnsureEngineInitialized();
    return GameObjectTesting::MakeTransformedGameObject(name, active);
}

Transform& TransformOf(Corva::GameObject& gameObject)
{
    return *gameObject.GetTransform();
}

RecordingComponent& AddRecorder(Corva::GameObject& gameObject, const char* tag)
{
    auto* component = static_cast<RecordingComponent*>(
        Object::Produce(RecordingComponent::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    // The tag must be in place before the component is added: adding to an active object awakens
    // it, and the OnAfterLoad entry begins with the tag.
    component->m_Tag = tag;
    gameObject.AddComponentInternal(*component);
    return *component;
}

// Works depth first: children, then components, then the object itself. The object needs a
// Transform, and the reference is dead afterwards.
void DestroyHierarchy(Corva::GameObject& gameObject)
{
    Transform& transform = TransformOf(gameObject);
    while (transform.GetChildCount() > 0)
    {
        Transform* child = transform.GetChild(0);
        Corva::GameObject* childObject = child->GetGameObject();
        // Detaching shrinks the child count, so index 0 is the next child on each pass and the
        // loop ends.
        child->RemoveFromParent();
        DestroyHierarchy(*childObject);
    }
    // Last use of the transform, which is itself a component destroyed by the loop below.
    transform.RemoveFromParent();
    gameObject.PrepareForDestruction();
    while (gameObject.GetComponentCount() > 0)
    {
        Corva::Component* component = &gameObject.GetComponentAtIndex(0);
        gameObject.RemoveComponentAtIndex(0);
        DestroySingleObject(component);
    }
    DestroySingleObject(&gameObject);
}
} // namespace GameObjectTesting
