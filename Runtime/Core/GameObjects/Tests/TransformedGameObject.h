#pragma once
// A game object as the test worlds make one: named, with its transform, loaded, and active unless
// asked otherwise. It starts no engine: each world's own MakeGameObject starts what it needs first.

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/Object.h"

namespace GameObjectTesting
{
inline Corva::GameObject& MakeTransformedGameObject(const char* name, bool active)
{
    auto* gameObject = static_cast<Corva::GameObject*>(
        Object::Produce(Corva::GameObject::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    gameObject->ResetToDefaults();
    gameObject->SetName(name);
    auto* transform = static_cast<Transform*>(Object::Produce(Transform::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    transform->ResetToDefaults();
    gameObject->AddComponentInternal(*transform);
    gameObject->OnAfterLoad(0);
    if (active)
        gameObject->Activate();
    return *gameObject;
}
} // namespace GameObjectTesting
