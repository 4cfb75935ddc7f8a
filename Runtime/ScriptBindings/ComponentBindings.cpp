// CorvaEngine.Component: the way from a component to its game object and its siblings.
#include <mono/metadata/object.h>

#include <string>

#include "Runtime/Core/GameObjects/Component.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Mono/ScriptMessages.h"
#include "Runtime/Mono/ScriptObjectQueries.h"
#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/ComponentAccessors.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"

namespace
{
// Shared first step of the bindings that need the owner. It can raise twice: when self cannot be
// converted, and when the component has no game object. Callers therefore get a reference that
// needs no null test, and they call this before building any object with a destructor.
Corva::GameObject& AttachedGameObject(MonoObject* self)
{
    Corva::Component* component = ScriptingObjectToObjectOrRaise<Corva::Component>(self);
    Corva::GameObject* gameObject = component->GetGameObject();
    // The dereference below relies on the raise not returning.
    if (!gameObject)
        RaiseCorvaException("The component is not attached to any game object!");
    return *gameObject;
}

// The accessor is a template argument because the managed getter passes nothing but self: each
// instantiation is a separate function with its own address, which the table below can register
// under its own name.
template <ComponentAccessor accessor>
MonoObject* Component_Accessor(MonoObject* self)
{
    return ScriptingWrapperFor(FindAccessorComponent(AttachedGameObject(self), accessor));
}

// The one member that answers null for a component without a game object.
MonoObject* Component_InternalGetGameObject(MonoObject* self)
{
    // Does not go through AttachedGameObject, which would raise for a null game object; a self
    // that cannot be converted still raises.
    Corva::Component* component = ScriptingObjectToObjectOrRaise<Corva::Component>(self);
    return ScriptingWrapperFor(component->GetGameObject());
}

// GetComponentOfType raises for a null type: nothing with a destructor lives here.
MonoObject* Component_GetComponent(MonoObject* self, MonoObject* type)
{
    return GetComponentOfType(AttachedGameObject(self), type);
}

// Not recursive, inactive objects included, not upwards.
MonoArray* Component_GetComponents(MonoObject* self, MonoObject* type)
{
    return GetComponentsOfType(AttachedGameObject(self), type, false, false, true, false);
}

// Same search as Component_GetComponents with only the first flag turned on;
// GameObject_GetComponentsInternal passes its typed argument in that position.
MonoArray* Component_GetComponentsWithCorrectReturnType(MonoObject* self, MonoObject* type)
{
    return GetComponentsOfType(AttachedGameObject(self), type, true, false, true, false);
}

// Whether anybody received the message is dropped, and so is the send option.
void Component_SendMessage(MonoObject* self, MonoString* methodName, MonoObject* value, int)
{
    Corva::GameObject& gameObject = AttachedGameObject(self);
    // Built after the game object is resolved, so a raise there leaves no name behind, and kept as
    // a local so that c_str() stays valid for the whole send.
    const ScriptMessageName name(methodName);
    SendMessageToGameObject(gameObject, name.c_str(), value);
}

void Component_BroadcastMessage(MonoObject* self, MonoString* methodName, MonoObject* value, int)
{
    Corva::GameObject& gameObject = AttachedGameObject(self);
    const ScriptMessageName name(methodName);
    BroadcastMessage(gameObject, name.c_str(), value);
}

// Each name must match the managed declaration, and each function its parameters: the cast to
// const void* drops the type, so the compiler cannot notice a mismatch. That is why the message
// functions keep an unnamed int. Ten accessors are registered for Component, while GameObject
// registers all eighteen.
const InternalCallEntry kComponentCalls[] = {
    {"CorvaEngine.Component::GetComponent", (const void*)&Component_GetComponent},
    {"CorvaEngine.Component::GetComponents", (const void*)&Component_GetComponents},
    {"CorvaEngine.Component::GetComponentsWithCorrectReturnType", (const void*)&Component_GetComponentsWithCorrectReturnType},
    {"CorvaEngine.Component::SendMessage", (const void*)&Component_SendMessage},
    {"CorvaEngine.Component::BroadcastMessage", (const void*)&Component_BroadcastMessage},
    {"CorvaEngine.Component::InternalGetTransform", (const void*)&Component_Accessor<kAccessTransform>},
    {"CorvaEngine.Component::get_rigidbody", (const void*)&Component_Accessor<kAccessRigidbody>},
    {"CorvaEngine.Component::get_camera", (const void*)&Component_Accessor<kAccessCamera>},
    {"CorvaEngine.Component::get_light", (const void*)&Component_Accessor<kAccessLight>},
    {"CorvaEngine.Component::get_animation", (const void*)&Component_Accessor<kAccessAnimation>},
    {"CorvaEngine.Component::get_renderer", (const void*)&Component_Accessor<kAccessRenderer>},
    {"CorvaEngine.Component::get_audio", (const void*)&Component_Accessor<kAccessAudio>},
    {"CorvaEngine.Component::get_guiText", (const void*)&Component_Accessor<kAccessGUIText>},
    {"CorvaEngine.Component::get_guiTexture", (const void*)&Component_Accessor<kAccessGUITexture>},
    {"CorvaEngine.Component::get_collider", (const void*)&Component_Accessor<kAccessCollider>},
    {"CorvaEngine.Component::InternalGetGameObject", (const void*)&Component_InternalGetGameObject},
};
} // namespace

void AddComponentBindings()
{
    AddInternalCallTable(MakeInternalCallTable(kComponentCalls));
}
