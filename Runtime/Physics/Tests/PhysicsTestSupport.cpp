/*
 * Builds the world that the physics tests run in and takes it down again. Both managers are
 * global, so each is put in its slot at setup and the slot is cleared before its manager is
 * destroyed. Game objects go first, while the physics manager is still there.
 */
#include "Runtime/Physics/Tests/PhysicsTestSupport.h"

#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"

namespace PhysicsTesting
{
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
    DestroyObjects();
    SetGlobalManager(kPhysicsManagerSlot, nullptr);
    DestroySingleObject(manager);
    SetGlobalManager(kTimeManagerSlot, nullptr);
    DestroySingleObject(time);
}

void PhysicsWorld::DestroyObjects()
{
    // A child is made after the parent passed to MakeObject, so walking backwards reads the child
    // before its root's destruction takes it away.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
    {
        Corva::GameObject* gameObject = *it;
        Transform* transform = gameObject->GetTransform();
        // Children go with their root.
        if (transform && !transform->GetParent())
            GameObjectTesting::DestroyHierarchy(*gameObject);
    }
    objects.clear();
}

Corva::GameObject& PhysicsWorld::MakeObject(const char* name, const Vector3f& position, Transform* parent, bool active)
{
    Corva::GameObject& gameObject = MakeGameObject(name, position, parent, active);
    objects.push_back(&gameObject);
    return gameObject;
}

void PhysicsWorld::Step(int n)
{
    for (int i = 0; i < n; ++i)
        manager->FixedUpdate();
}
} // namespace PhysicsTesting
