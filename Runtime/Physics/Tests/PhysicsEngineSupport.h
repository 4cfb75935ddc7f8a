#pragma once
// Physics in an engine made from code, for tests and benchmarks: every class registered and started
// once per process (the kit, its scenes and the modules), objects produced by class, and game
// objects with a transform.

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/Objects/Object.h"

namespace PhysicsTesting
{
// Nothing when the kit is up already (a binary whose own start brought it up).
void EnsurePhysicsEngine();

// What a test binary adds to the engine at its start: class registrations, run before the
// classes are initialised, and message handlers, run before the handler table is built. Made at
// namespace scope, before anything is produced.
using EngineExtension = void (*)();
struct EngineExtensionRegistrar
{
    EngineExtensionRegistrar(EngineExtension registerClasses, EngineExtension registerMessages);
};

template <class T>
T* Produce()
{
    EnsurePhysicsEngine();
    return static_cast<T*>(Object::Produce(T::ClassID, 0, kMemBaseObject, kCreateAndRegister));
}

// Active unless told otherwise; under the parent when one is given; at the world position.
Corva::GameObject& MakeGameObject(const char* name, const Vector3f& position = Vector3f(0, 0, 0),
                                  Transform* parent = nullptr, bool active = true);
// The game object, its children and their components go with GameObjectTesting::DestroyHierarchy.
} // namespace PhysicsTesting
