#pragma once
// An engine made from code with the 2D classes registered and started once per process (which
// creates the world), and a fixture with a time manager and 2D settings in their slots.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Physics2D/Physics2DSettings.h"

namespace Physics2DTesting
{
void EnsurePhysics2DEngine();

template <class T>
T* Produce()
{
    EnsurePhysics2DEngine();
    return static_cast<T*>(Object::Produce(T::ClassID, 0, kMemBaseObject, kCreateAndRegister));
}

// What the 2D messages brought to recording components (GameObjectTesting::RecordingComponent),
// in order: "tag:OnCollisionEnter2D:other" with the name of the other side's collider object.
std::vector<std::string>& ContactEvents();
// The last collision argument each receiver saw, as that receiver's side of it.
struct SeenCollision
{
    std::string receiver;
    const void* collider;
    const void* rigidbody;
    Vector2f normal;
    Vector2f relativeVelocity;
    int pointCount;
};
std::vector<SeenCollision>& SeenCollisions();
// Called with the receiver's tag when a 2D message reaches it, before it is recorded.
using ContactHook = void (*)(const std::string& tag);
void SetContactHook(ContactHook hook);

class Physics2DFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // n fixed steps through the player loop's hook.
    void Step(int n = 1);
    // Active unless told otherwise, under the parent when one is given, at the world position;
    // destroyed with its children by the fixture.
    Corva::GameObject& MakeObject(const char* name, const Vector3f& position = Vector3f(0, 0, 0),
                                  Transform* parent = nullptr, bool active = true);
    // A component of the class with its defaults, added (which awakens it on an active object).
    template <class T>
    T& Add(Corva::GameObject& gameObject)
    {
        return GameObjectTesting::AddWithDefaults(gameObject, Produce<T>());
    }

    std::vector<Corva::GameObject*> objects;

    TimeManager* time = nullptr;
    Physics2DSettings* settings = nullptr;
};
} // namespace Physics2DTesting
