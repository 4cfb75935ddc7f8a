/*
 * Starts the 2D engine once per process, records the 2D messages that reach recording components,
 * and builds and clears the objects of each test. Six message callbacks are bound to instances of
 * one template, which calls the optional hook and then appends to lists that live as long as the
 * process. The fixture's SetUp puts a new time manager and new settings into their slots over the
 * shared world; TearDown destroys the objects first and the two managers after them. Because the
 * lists are not cleared between tests, a test that counts events empties them itself.
 */
#include "Runtime/Physics2D/Tests/Physics2DTestSupport.h"

#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/GameObjects/Tests/TransformedGameObject.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/ContactRecord2D.h"
#include "Runtime/Core/Objects/EngineClassTable.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Physics2D/Physics2DModuleRegistration.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"

namespace Physics2DTesting
{
namespace
{
// Null means no hook. The value outlives a test and stays until SetContactHook is called again.
ContactHook g_Hook = nullptr;

// Gives "null" both for a null collider and for one without a game object, so an event can still
// be written for it.
std::string NameOf(const Collider2D* collider)
{
    Corva::GameObject* gameObject = collider ? collider->GetGameObject() : nullptr;
    return gameObject ? gameObject->GetName() : "null";
}

// The message is a template argument, so each instance is a plain function that knows which name
// to write. The cast of the receiver holds because these callbacks are registered for
// RecordingComponent's class alone.
template <MessageIdentifier* Message>
void Record(Object* receiver, int, MessageData& data)
{
    const std::string tag = static_cast<GameObjectTesting::RecordingComponent*>(receiver)->m_Tag;
    if (g_Hook)
        g_Hook(tag);
    std::string other;
    // The type decides how the value is read: a contact record for the collision messages, a
    // collider pointer for the trigger messages. It has to agree with the type given at
    // registration.
    if (data.type == kParamCollision2D)
    {
        const auto& report = *reinterpret_cast<const ContactRecord2D*>(data.value);
        // The receiver's side: flipped, the collision describes side B and its normal is negated.
        const float sign = report.m_Flipped ? -1.0f : 1.0f;
        const Collider2D* collider = report.m_Flipped ? report.m_ColliderB : report.m_ColliderA;
        const void* body = report.m_Flipped ? report.m_RigidbodyB : report.m_RigidbodyA;
        other = NameOf(collider);
        SeenCollisions().push_back({tag, collider, body, report.m_Normal * sign, report.m_RelativeVelocity * sign,
                                    report.m_PointCount});
    }
    else
        other = NameOf(reinterpret_cast<const Collider2D*>(data.value));
    // A crate landing on a recorder tagged "ground" gives "ground:OnCollisionEnter2D:crate".
    ContactEvents().push_back(tag + ":" + Message->messageName + ":" + other);
}
} // namespace

std::vector<std::string>& ContactEvents()
{
    static std::vector<std::string> events;
    return events;
}

std::vector<SeenCollision>& SeenCollisions()
{
    static std::vector<SeenCollision> seen;
    return seen;
}

void SetContactHook(ContactHook hook)
{
    g_Hook = hook;
}

void EnsurePhysics2DEngine()
{
    static bool done = false;
    if (done)
        return;
    // Set before the work starts, so a nested call made while the engine is starting returns at
    // once.
    done = true;
    using GameObjectTesting::RecordingComponent;
    Object::RegisterClassCallbacks(RecordingComponent::ClassID, &RecordingComponent::RegisterClass, nullptr, nullptr,
                                   nullptr);
    // The classes, the recording one included, are registered before InitializeAllClasses so that
    // it finds them.
    RegisterPhysics2DClasses();
    RegisterEngineClassCallbacks();
    Object::InitializeAllClasses();
    MessageHandler::StaticInitialize();
    Object::CallClassInitCallbacks();
    RegisterMessageCallback(RecordingComponent::ClassID, kOnCollisionEnter2D, &Record<&kOnCollisionEnter2D>,
                            kParamCollision2D);
    RegisterMessageCallback(RecordingComponent::ClassID, kOnCollisionStay2D, &Record<&kOnCollisionStay2D>,
                            kParamCollision2D);
    RegisterMessageCallback(RecordingComponent::ClassID, kOnCollisionExit2D, &Record<&kOnCollisionExit2D>,
                            kParamCollision2D);
    RegisterMessageCallback(RecordingComponent::ClassID, kOnTriggerEnter2D, &Record<&kOnTriggerEnter2D>, 53);
    RegisterMessageCallback(RecordingComponent::ClassID, kOnTriggerStay2D, &Record<&kOnTriggerStay2D>, 53);
    RegisterMessageCallback(RecordingComponent::ClassID, kOnTriggerExit2D, &Record<&kOnTriggerExit2D>, 53);
    GetMessageHandler()->Initialize();
    BuildGlobalManagerClassIDs();
}

void Physics2DFixture::SetUp()
{
    EnsurePhysics2DEngine();
    time = Produce<TimeManager>();
    SetGlobalManager(kTimeManagerSlot, time);
    settings = Produce<Physics2DSettings>();
    SetGlobalManager(kPhysics2DSettingsSlot, settings);
    // The world outlives the test, so defaults are loaded anew each time: OnAfterLoad hands their
    // gravity to the world, undoing a zero gravity left by an earlier test.
    settings->ResetToDefaults();
    settings->OnAfterLoad(0);
}

void Physics2DFixture::TearDown()
{
    // A test may reparent its objects, so a root can be destroyed before an object made after it
    // that became its child: each is looked up by its ID before it is touched.
    std::vector<int> instanceIDs;
    // IDs are collected up front because destroying one root can leave other pointers in the list
    // dangling.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        instanceIDs.push_back((*it)->GetInstanceID());
    for (int instanceID : instanceIDs)
    {
        Object* object = FindInstanceID(instanceID);
        if (!object)
            continue;
        Corva::GameObject* gameObject = static_cast<Corva::GameObject*>(object);
        // A child visited before its root is skipped here and destroyed with the root later; one
        // whose root went first is no longer found by its ID.
        Transform* transform = gameObject->GetTransform();
        // Children go with their root.
        if (transform && !transform->GetParent())
            GameObjectTesting::DestroyHierarchy(*gameObject);
    }
    objects.clear();
    // The slot is emptied before the object is destroyed, so it does not hold a dangling pointer.
    SetGlobalManager(kPhysics2DSettingsSlot, nullptr);
    DestroySingleObject(settings);
    SetGlobalManager(kTimeManagerSlot, nullptr);
    DestroySingleObject(time);
}

Corva::GameObject& Physics2DFixture::MakeObject(const char* name, const Vector3f& position, Transform* parent,
                                                bool active)
{
    EnsurePhysics2DEngine();
    // Made inactive so that parent and position are in place before activation. The parent comes
    // first, which makes the position given a world position whatever the parent's own transform
    // is.
    Corva::GameObject* gameObject = &GameObjectTesting::MakeTransformedGameObject(name, false);
    Transform* transform = gameObject->GetTransform();
    if (parent)
        transform->SetParent(parent);
    transform->SetPosition(position);
    if (active)
        gameObject->Activate();
    objects.push_back(gameObject);
    return *gameObject;
}

void Physics2DFixture::Step(int n)
{
    // Needs a world: the hook is null after DestroyPhysics2DWorld.
    for (int i = 0; i < n; ++i)
        GetPlayerLoopHooks().physics2DFixedUpdate();
}
} // namespace Physics2DTesting
