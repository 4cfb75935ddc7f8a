/*
 * Carries out the destroy requests that scripts make. The ordinary request takes an instance ID,
 * works only while the world is playing, switches behaviours off at once when there is no delay,
 * and leaves the removal to the delayed-call path. The immediate request takes the object itself
 * and has no play-mode test here.
 */
#include "Runtime/Mono/ScriptDestruction.h"

#include "Runtime/Core/GameObjects/Behaviour.h"
#include "Runtime/Core/GameObjects/DestroyObjectChecked.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Objects/PPtr.h"

namespace
{
void DisableBehaviours(Corva::GameObject& gameObject)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        // The class ID is tested before the pointer is fetched, which makes the cast to Behaviour
        // valid; other components are left alone.
        if (!Object::IsDerivedFrom(gameObject.GetComponentClassIDAtIndex(i), Behaviour::ClassID))
            continue;
        if (auto* behaviour = static_cast<Behaviour*>(gameObject.GetComponentPtrAtIndex(i)))
            behaviour->SetEnabled(false);
    }
}
} // namespace

void DestroyObjectFromScript(int instanceID, float delay)
{
    if (!Object::IsWorldPlaying())
    {
        ErrorString("Destroy may not be called from edit mode! Use DestroyImmediate instead.\nAlso think twice if you "
                    "really want to destroy something in edit mode. Since this will destroy objects permanently.");
        return;
    }
    Object* object = ResolvePPtr(instanceID, Object::ClassID);
    // An ID that resolves to no object is ignored without an error.
    if (!object)
        return;
    // A delay of 0 or less disables now; with 2.5 the object keeps its enabled state until the
    // delayed destruction.
    if (delay <= 0.0f)
    {
        if (Object::IsDerivedFrom(object->GetClassID(), Behaviour::ClassID))
            static_cast<Behaviour*>(object)->SetEnabled(false);
        else if (Object::IsDerivedFrom(object->GetClassID(), Corva::GameObject::ClassID))
        {
            auto* gameObject = static_cast<Corva::GameObject*>(object);
            DisableBehaviours(*gameObject);
            if (Transform* transform = gameObject->GetTransform())
            {
                // This reaches direct children only; a grandchild's behaviours are not switched
                // off by this loop.
                for (int i = 0; i < transform->GetChildCount(); ++i)
                {
                    Transform* child = transform->GetChild(i);
                    if (Corva::GameObject* childObject = child ? child->GetGameObject() : nullptr)
                        DisableBehaviours(*childObject);
                }
            }
        }
    }
    DestroyObjectDelayed(object, delay);
}

void DestroyImmediateFromScript(Object* object)
{
    DestroyObjectChecked(object, false);
}

Object* GetBehaviourComponent(int instanceID)
{
    Object* object = ResolvePPtr(instanceID, Object::ClassID);
    // A non-null result is certain to be a Behaviour, although it is returned as an Object.
    return object && Object::IsDerivedFrom(object->GetClassID(), Behaviour::ClassID) ? object : nullptr;
}
