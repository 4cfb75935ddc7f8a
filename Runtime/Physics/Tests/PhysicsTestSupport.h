#pragma once
// A time manager and a physics manager in their slots of an engine with physics started, and game
// objects made from code that the fixture destroys afterwards.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Tests/PhysicsEngineSupport.h"

namespace PhysicsTesting
{
class PhysicsWorld : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Destroys the objects made by MakeObject (TearDown does it first).
    void DestroyObjects();

    Corva::GameObject& MakeObject(const char* name, const Vector3f& position = Vector3f(0, 0, 0),
                                  Transform* parent = nullptr, bool active = true);
    // Adds a component of the class with its defaults (ResetToDefaults) to the game object.
    template <class T>
    T& Add(Corva::GameObject& gameObject)
    {
        return GameObjectTesting::AddWithDefaults(gameObject, Produce<T>());
    }
    // n fixed steps of the time manager's fixed delta.
    void Step(int n = 1);

    TimeManager* time = nullptr;
    PhysicsManager* manager = nullptr;
    std::vector<Corva::GameObject*> objects;
};
} // namespace PhysicsTesting
