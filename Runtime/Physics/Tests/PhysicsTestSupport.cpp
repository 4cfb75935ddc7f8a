#include "Runtime/Physics/Tests/PhysicsTestSupport.h"

#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/EngineClassTable.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Physics/PhysicsModuleRegistration.h"

namespace PhysicsTesting
{
void EnsurePhysicsEngine()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterPhysicsClasses();
    RegisterEngineClassCallbacks();
    Object::InitializeAllClasses();
    MessageHandler::StaticInitialize();
    Object::CallClassInitCallbacks();
    GetMessageHandler()->Initialize();
    BuildGlobalManagerClassIDs();
}

namespace
{
void DestroyHierarchy(Corva::GameObject& gameObject)
{
    Transform& transform = *gameObject.GetTransform();
    while (transform.GetChildCount() > 0)
    {
        Transform* child = transform.GetChild(0);
        Corva::GameObject* childObject = child->GetGameObject();
        child->RemoveFromParent();
        DestroyHierarchy(*childObject);
    }
    transform.RemoveFromParent();
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        gameObject.GetComponentAtIndex(i).Deactivate(kWillDestroyGameObjectDeactivate);
    gameObject.PrepareForDestruction();
    while (gameObject.GetComponentCount() > 0)
    {
        Corva::Component* component = &gameObject.GetComponentAtIndex(0);
        gameObject.RemoveComponentAtIndex(0);
        DestroySingleObject(component);
    }
    DestroySingleObject(&gameObject);
}
} // namespace

void PhysicsWorld::SetUp()
{
    EnsurePhysicsEngine();
    time = Produce<TimeManager>();
    SetGlobalManager(kTimeManagerSlot, time);
    manager = Produce<PhysicsManager>();
    SetGlobalManager(kPhysicsManagerSlot, manager);
    manager->OnAfterLoad(0);
}

void PhysicsWorld::TearDown()
{
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
    {
        Corva::GameObject* gameObject = *it;
        Transform* transform = gameObject->GetTransform();
        // Children go with their root.
        if (transform && !transform->GetParent())
            DestroyHierarchy(*gameObject);
    }
    objects.clear();
    SetGlobalManager(kPhysicsManagerSlot, nullptr);
    DestroySingleObject(manager);
    SetGlobalManager(kTimeManagerSlot, nullptr);
    DestroySingleObject(time);
}

Corva::GameObject& PhysicsWorld::MakeObject(const char* name, const Vector3f& position, Transform* parent, bool active)
{
    auto* gameObject = Produce<Corva::GameObject>();
    gameObject->ResetToDefaults();
    gameObject->SetName(name);
    auto* transform = Produce<Transform>();
    transform->ResetToDefaults();
    gameObject->AddComponentInternal(*transform);
    gameObject->OnAfterLoad(0);
    if (parent)
        transform->SetParent(parent);
    transform->SetPosition(position);
    if (active)
        gameObject->Activate();
    objects.push_back(gameObject);
    return *gameObject;
}

void PhysicsWorld::Step(int n)
{
    for (int i = 0; i < n; ++i)
        manager->FixedUpdate();
}
} // namespace PhysicsTesting
