#pragma once
// An engine with the physics classes started (kit, scenes, modules), a time manager and a physics
// manager in their slots, and game objects made from code that the fixture destroys afterwards.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Physics/PhysicsManager.h"

namespace PhysicsTesting
{
// Registers every class and runs the class starts once per process.
void EnsurePhysicsEngine();

template <class T>
T* Produce()
{
    EnsurePhysicsEngine();
    return static_cast<T*>(Object::Produce(T::ClassID, 0, kMemBaseObject, kCreateAndRegister));
}

class PhysicsWorld : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    Corva::GameObject& MakeObject(const char* name, const Vector3f& position = Vector3f(0, 0, 0),
                                  Transform* parent = nullptr, bool active = true);
    // Adds a component of the class with its defaults (ResetToDefaults) to the game object.
    template <class T>
    T& Add(Corva::GameObject& gameObject)
    {
        T* component = Produce<T>();
        component->ResetToDefaults();
        gameObject.AddComponentInternal(*component);
        return *component;
    }
    // n fixed steps of the time manager's fixed delta.
    void Step(int n = 1);

    TimeManager* time = nullptr;
    PhysicsManager* manager = nullptr;
    std::vector<Corva::GameObject*> objects;
};
} // namespace PhysicsTesting
