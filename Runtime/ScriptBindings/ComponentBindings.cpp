// CorvaEngine.Component: the way from a component to its game object and its siblings.
#include <mono/metadata/object.h>

#include "Runtime/Core/GameObjects/Component.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/ComponentAccessors.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"

namespace
{
Corva::GameObject& AttachedGameObject(MonoObject* self)
{
    Corva::Component* component = ScriptingObjectToObjectOrRaise<Corva::Component>(self);
    Corva::GameObject* gameObject = component->GetGameObject();
    if (!gameObject)
        RaiseCorvaException("The component is not attached to any game object!");
    return *gameObject;
}

template <ComponentAccessor accessor>
MonoObject* Component_Accessor(MonoObject* self)
{
    return ScriptingWrapperFor(FindAccessorComponent(AttachedGameObject(self), accessor));
}

// The one member that answers null for a component without a game object.
MonoObject* Component_InternalGetGameObject(MonoObject* self)
{
    Corva::Component* component = ScriptingObjectToObjectOrRaise<Corva::Component>(self);
    return ScriptingWrapperFor(component->GetGameObject());
}

const InternalCallEntry kComponentCalls[] = {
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
