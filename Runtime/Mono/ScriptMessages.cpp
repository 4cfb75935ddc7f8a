/*
 * Delivers a named call to the script components of one game object, of it and its ancestors, or
 * of it and its descendants. Both wider sends go through SendMessageToGameObject for each object,
 * and they hold instance IDs instead of pointers because a called method can destroy objects still
 * to be visited. ScriptMessageName turns the managed name into the C string that these functions
 * take.
 */
#include "Runtime/Mono/ScriptMessages.h"

#include <mono/metadata/object.h>

#include <vector>

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Mono/MonoBehaviour.h"

namespace
{
Corva::GameObject* ParentObject(Corva::GameObject& gameObject)
{
    Transform* transform = gameObject.GetTransform();
    Transform* parent = transform ? transform->GetParent() : nullptr;
    return parent ? parent->GetGameObject() : nullptr;
}
} // namespace

ScriptMessageName::ScriptMessageName(MonoString* name)
{
    const int count = name ? mono_string_length(name) : 0;
    // A name of exactly kScriptingStringLocalBufferSize characters still fits, since the buffer
    // has one more byte for the terminator. A null name counts as length 0 and gives an empty
    // string. m_Text already points at m_Buffer through its initializer.
    if (count <= kScriptingStringLocalBufferSize &&
        (count == 0 || CopyUTF16ToASCII(m_Buffer, (const unsigned short*)mono_string_chars(name), count)))
    {
        m_Buffer[count] = 0;
        return;
    }
    m_Converted = ScriptingStringToStd(name);
    m_Text = m_Converted.c_str();
}

bool SendMessageToGameObject(Corva::GameObject& gameObject, const char* methodName, MonoObject* value)
{
    if (!gameObject.IsActiveInHierarchy())
        return false;
    // Kept as a number because the ID can still be looked up when the object itself is gone.
    const int gameObjectID = gameObject.GetInstanceID();
    bool called = false;
    // A called method may add or remove components: the list is read again before each step.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != MonoBehaviour::ClassID)
            continue;
        auto* behaviour = static_cast<MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(i));
        if (!behaviour || !behaviour->GetInstance())
            continue;
        ScriptingMethod* method = behaviour->FindScriptMethod(methodName);
        if (!method)
            continue;
        behaviour->CallMethodAndStartCoroutine(method, value);
        called = true;
        // The receiver may have destroyed this game object, and then its component list must not
        // be read again.
        if (!FindInstanceID(gameObjectID))
            return true;
    }
    return called;
}

bool SendMessageUpwards(Corva::GameObject& gameObject, const char* methodName, MonoObject* value)
{
    bool called = false;
    std::vector<int> chain;
    for (Corva::GameObject* walk = &gameObject; walk; walk = ParentObject(*walk))
        chain.push_back(walk->GetInstanceID());
    // By instance ID: a receiver may destroy the objects further up.
    for (int id : chain)
    {
        auto* walk = static_cast<Corva::GameObject*>(ResolvePPtr(id, Corva::GameObject::ClassID));
        // The call stands on the right of |=, so it runs even when an earlier object has already
        // answered true.
        if (walk)
            called |= SendMessageToGameObject(*walk, methodName, value);
    }
    return called;
}

bool BroadcastMessage(Corva::GameObject& gameObject, const char* methodName, MonoObject* value)
{
    const int id = gameObject.GetInstanceID();
    bool called = SendMessageToGameObject(gameObject, methodName, value);
    auto* self = static_cast<Corva::GameObject*>(ResolvePPtr(id, Corva::GameObject::ClassID));
    Transform* transform = self ? self->GetTransform() : nullptr;
    if (!transform || transform->GetChildCount() == 0)
        return called;
    // The child IDs are collected before any child is called, so a receiver that moves or destroys
    // siblings does not disturb the walk.
    std::vector<int> children;
    for (int i = 0; i < transform->GetChildCount(); ++i)
    {
        Transform* child = transform->GetChild(i);
        if (Corva::GameObject* childObject = child ? child->GetGameObject() : nullptr)
            children.push_back(childObject->GetInstanceID());
    }
    for (int childID : children)
    {
        auto* child = static_cast<Corva::GameObject*>(ResolvePPtr(childID, Corva::GameObject::ClassID));
        if (child)
            called |= BroadcastMessage(*child, methodName, value);
    }
    return called;
}
