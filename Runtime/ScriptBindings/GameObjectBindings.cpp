// CorvaEngine.GameObject: component accessors, layers, activation, tags, adding components,
// creation from scripts and finding by path and tag.
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/GameObjects/AddComponent.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/GameObjectQueries.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Mono/ScriptMessages.h"
#include "Runtime/Camera/Primitives/CreatePrimitive.h"
#include "Runtime/Mono/ScriptObjectQueries.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/ComponentAccessors.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"

namespace
{
using Corva::GameObject;

// Converts the managed object anew on each call and raises when that fails, so the bindings below
// can use the reference without a null test. Where a binding also makes a native string, it calls
// this first, so that a raise finds no string alive.
GameObject& Self(MonoObject* self)
{
    return *ScriptingObjectToObjectOrRaise<GameObject>(self);
}

// The tag number of a name; an undefined name raises "Tag: %s is not defined!". The name is
// copied into a fixed buffer so that no engine string is alive when the exception leaves.
int TagOrRaise(MonoString* name)
{
    // Written only when the lookup fails, which is also the only case that reads it.
    char copy[1024];
    int tag;
    {
        const std::string text = ScriptingStringToStd(name);
        tag = TagManager::StringToTag(text);
        if (tag == -1)
        {
            // Keeps at most 1023 bytes and leaves one for the terminator: a name of 2000 bytes is
            // cut to its first 1023, one of 5 bytes is copied whole with the zero at index 5.
            const size_t length = text.size() < sizeof copy - 1 ? text.size() : sizeof copy - 1;
            std::memcpy(copy, text.data(), length);
            copy[length] = '\0';
        }
    }
    // Tested a second time, outside the block, because text has been destroyed by now; a raise
    // inside the block would leave while it was still alive.
    if (tag == -1)
        RaiseCorvaException("Tag: %s is not defined!", copy);
    return tag;
}

// Like Component_Accessor, but self is the game object itself, so there is no attachment to test.
// For kAccessNetworkView, kAccessParticleEmitter and kAccessParticleSystem the lookup gives null
// whatever the object holds, because FindAccessorComponent turns away their IDs 148, 88 and 198
// first.
template <ComponentAccessor accessor>
MonoObject* GameObject_Accessor(MonoObject* self)
{
    return ScriptingWrapperFor(FindAccessorComponent(Self(self), accessor));
}

// Always false in this player; the game object is still converted, so a dead one raises.
unsigned char GameObject_get_isStatic(MonoObject* self)
{
    Self(self);
    return 0;
}
// The value is dropped: a script that sets true still reads back false.
void GameObject_set_isStatic(MonoObject* self, int)
{
    Self(self);
}

// Layers are unsigned on the native side and int on the managed side. The setter's cast turns -1
// into 4294967295, so negative layers fall outside the accepted range as well.
int GameObject_get_layer(MonoObject* self) { return (int)Self(self).GetLayer(); }
// Outside 0-31 the game object logs and keeps its layer.
void GameObject_set_layer(MonoObject* self, int layer) { Self(self).SetLayer((unsigned)layer); }
// Also registered as get_active, while set_active goes to SetActive. The two do not mirror each
// other: a script can set active to true and still read false when the hierarchy state differs
// from the object's own, which get_activeSelf reports.
unsigned char GameObject_get_activeInHierarchy(MonoObject* self) { return Self(self).IsActiveInHierarchy() ? 1 : 0; }
void GameObject_SetActive(MonoObject* self, int value) { Self(self).SetActive(ScriptingBoolToBool(value)); }
unsigned char GameObject_get_activeSelf(MonoObject* self) { return Self(self).IsActive() ? 1 : 0; }
void GameObject_SetActiveRecursively(MonoObject* self, int value) { Self(self).SetActiveRecursively(ScriptingBoolToBool(value)); }

MonoString* GameObject_get_tag(MonoObject* self)
{
    const std::string& name = TagManager::TagToString(Self(self).GetTag());
    // An empty name counts as an undefined tag and raises, so a script never receives an empty
    // string as a tag.
    if (name.empty())
        RaiseCorvaException("GameObject has undefined tag!");
    return CreateScriptingStringFromStd(name);
}

// The object is converted before the name is looked up, the reverse of GameObject_CompareTag:
// given both a dead object and an undefined tag, the object's exception is the one raised. The tag
// is left alone if either step raises.
void GameObject_set_tag(MonoObject* self, MonoString* name)
{
    GameObject& gameObject = Self(self);
    // The narrowing never sees -1, which would become 65535, because TagOrRaise raises for it
    // instead of returning it.
    gameObject.SetTag((UInt16)TagOrRaise(name));
}

// The name is looked up before this is converted: an undefined tag raises even for a dead object.
unsigned char GameObject_CompareTag(MonoObject* self, MonoString* name)
{
    const int tag = TagOrRaise(name);
    return Self(self).GetTag() == tag ? 1 : 0;
}

// An undefined tag raises here; it is not treated as a search without a match.
MonoObject* GameObject_FindGameObjectWithTag(MonoString* name)
{
    return ScriptingWrapperFor(FindGameObjectWithTag(TagOrRaise(name)));
}

// One list reused across calls, so that repeated searches allocate no native memory.
std::vector<GameObject*>& TagSearchResults()
{
    // Made on the first call and kept for the life of the process; its capacity stays at the
    // largest result so far.
    static std::vector<GameObject*> results;
    return results;
}

MonoArray* GameObject_FindGameObjectsWithTag(MonoString* name)
{
    // Looked up first, so an undefined tag raises before the shared list is touched.
    const int tag = TagOrRaise(name);
    std::vector<GameObject*>& found = TagSearchResults();
    // The list still holds the previous call's pointers. Clearing drops them but keeps the memory
    // they occupied.
    found.clear();
    FindGameObjectsWithTag(tag, found);
    MonoClass* gameObjectClass = ScriptingClassForClassID(GameObject::ClassID);
    // With no managed class known for game objects the result becomes a plain object array, so
    // mono_array_new still gets a class.
    if (!gameObjectClass)
        gameObjectClass = mono_get_object_class();
    // Sized to the exact number found, so a search without a match gives an array of length 0, not
    // null.
    MonoArray* array = mono_array_new(mono_domain_get(), gameObjectClass, found.size());
    for (size_t i = 0; i < found.size(); ++i)
        ScriptingArraySetObject(array, (int)i, ScriptingWrapperFor(found[i]));
    return array;
}

// The native call already returns a scripting object, so the result is only cast and does not pass
// through ScriptingWrapperFor.
MonoObject* GameObject_AddComponent(MonoObject* self, MonoString* className)
{
    GameObject& gameObject = Self(self);
    const std::string name = ScriptingStringToStd(className);
    return (MonoObject*)gameObject.AddComponentByName(name.c_str());
}

MonoObject* GameObject_Internal_AddComponentWithType(MonoObject* self, MonoObject* type)
{
    return (MonoObject*)Self(self).AddComponentWithType((ScriptingObject*)type);
}

// Works the other way round from the other creating calls: the managed object exists already and
// is passed in, and the new native game object is connected to it instead of being given a
// wrapper.
void GameObject_Internal_CreateGameObject(MonoObject* managed, MonoString* name)
{
    GameObject* gameObject;
    {
        // Null and empty names are kept apart: a null name reaches CreateGameObjectFromScript as
        // nullptr, an empty one as a pointer to an empty string. The block ends the string's life
        // before the wrapper is connected.
        const std::string text = name ? ScriptingStringToStd(name) : std::string();
        gameObject = CreateGameObjectFromScript(name ? text.c_str() : nullptr);
    }
    // If no game object was created, the managed object stays unconnected.
    if (gameObject)
        ConnectScriptingWrapper(managed, gameObject);
}

// The cast turns a negative type into a large unsigned value, -1 into 4294967295; judging the
// range is left to CreatePrimitive.
MonoObject* GameObject_CreatePrimitive(int type)
{
    return ScriptingWrapperFor(CreatePrimitive(unsigned(type)));
}

// Only logs. Self is not converted, so a call on a dead object logs too and does not raise.
void GameObject_PlayAnimation(MonoObject*, MonoObject*)
{
    ErrorString("gameObject.PlayAnimation(); is not supported anymore. Use animation.Stop();");
}

void GameObject_StopAnimation(MonoObject*)
{
    ErrorString("gameObject.StopAnimation(); is not supported anymore. Use animation.Stop();");
}

MonoObject* GameObject_Find(MonoString* path)
{
    // Declared outside the block so that the result outlives the path string, which is gone before
    // the wrapper is made.
    Transform* found;
    {
        const std::string text = ScriptingStringToStd(path);
        found = FindActiveTransformByPath(text.c_str());
    }
    // The search yields a transform, but scripts expect its game object; a path without a match
    // must be caught before GetGameObject is called on it.
    return ScriptingWrapperFor(found ? found->GetGameObject() : nullptr);
}

// GetComponentOfType raises for a null type: nothing with a destructor lives here.
MonoObject* GameObject_GetComponent(MonoObject* self, MonoObject* type)
{
    return GetComponentOfType(Self(self), type);
}

// The object is converted before the string is made, as in GameObject_AddComponent, and the string
// lives until the lookup through c_str() has returned.
MonoObject* GameObject_GetComponentByName(MonoObject* self, MonoString* className)
{
    GameObject& gameObject = Self(self);
    const std::string name = ScriptingStringToStd(className);
    return GetComponentByName(gameObject, name.c_str());
}

// Leaves to the caller the four flags that the Component bindings fix: Component_GetComponents is
// the same search with typed, recursive and upwards false and includeInactive true. Managed bools
// arrive as ints, hence the conversion of each one.
MonoArray* GameObject_GetComponentsInternal(MonoObject* self, MonoObject* type, int typed, int recursive,
                                            int includeInactive, int upwards)
{
    return GetComponentsOfType(Self(self), type, ScriptingBoolToBool(typed), ScriptingBoolToBool(recursive),
                               ScriptingBoolToBool(includeInactive), ScriptingBoolToBool(upwards));
}

// Whether anybody received the message is dropped, and so is the send option.
void GameObject_SendMessageUpwards(MonoObject* self, MonoString* methodName, MonoObject* value, int)
{
    // The three message functions here keep one order: convert self, which may raise, then build
    // the name, then send. The name must outlive the send, which reads it through c_str().
    GameObject& gameObject = Self(self);
    const ScriptMessageName name(methodName);
    SendMessageUpwards(gameObject, name.c_str(), value);
}

void GameObject_SendMessage(MonoObject* self, MonoString* methodName, MonoObject* value, int)
{
    GameObject& gameObject = Self(self);
    const ScriptMessageName name(methodName);
    SendMessageToGameObject(gameObject, name.c_str(), value);
}

void GameObject_BroadcastMessage(MonoObject* self, MonoString* methodName, MonoObject* value, int)
{
    GameObject& gameObject = Self(self);
    const ScriptMessageName name(methodName);
    BroadcastMessage(gameObject, name.c_str(), value);
}

// Several names share a function: get_isStaticBatchable uses the get_isStatic code, get_active the
// one for get_activeInHierarchy, and set_active the one for SetActive, so a change to one of these
// functions changes both names. The casts hide the signatures from the compiler, so parameters
// must be kept in step with the managed declarations by hand. Functions without a self parameter,
// such as GameObject_Find, serve static managed methods.
const InternalCallEntry kGameObjectCalls[] = {
    {"CorvaEngine.GameObject::GetComponent", (const void*)&GameObject_GetComponent},
    {"CorvaEngine.GameObject::GetComponentByName", (const void*)&GameObject_GetComponentByName},
    {"CorvaEngine.GameObject::GetComponentsInternal", (const void*)&GameObject_GetComponentsInternal},
    {"CorvaEngine.GameObject::SendMessageUpwards", (const void*)&GameObject_SendMessageUpwards},
    {"CorvaEngine.GameObject::SendMessage", (const void*)&GameObject_SendMessage},
    {"CorvaEngine.GameObject::BroadcastMessage", (const void*)&GameObject_BroadcastMessage},
    {"CorvaEngine.GameObject::get_isStatic", (const void*)&GameObject_get_isStatic},
    {"CorvaEngine.GameObject::set_isStatic", (const void*)&GameObject_set_isStatic},
    {"CorvaEngine.GameObject::get_isStaticBatchable", (const void*)&GameObject_get_isStatic},
    {"CorvaEngine.GameObject::get_transform", (const void*)&GameObject_Accessor<kAccessTransform>},
    {"CorvaEngine.GameObject::get_rigidbody", (const void*)&GameObject_Accessor<kAccessRigidbody>},
    {"CorvaEngine.GameObject::get_rigidbody2D", (const void*)&GameObject_Accessor<kAccessRigidbody2D>},
    {"CorvaEngine.GameObject::get_camera", (const void*)&GameObject_Accessor<kAccessCamera>},
    {"CorvaEngine.GameObject::get_light", (const void*)&GameObject_Accessor<kAccessLight>},
    {"CorvaEngine.GameObject::get_animation", (const void*)&GameObject_Accessor<kAccessAnimation>},
    {"CorvaEngine.GameObject::get_constantForce", (const void*)&GameObject_Accessor<kAccessConstantForce>},
    {"CorvaEngine.GameObject::get_renderer", (const void*)&GameObject_Accessor<kAccessRenderer>},
    {"CorvaEngine.GameObject::get_audio", (const void*)&GameObject_Accessor<kAccessAudio>},
    {"CorvaEngine.GameObject::get_guiText", (const void*)&GameObject_Accessor<kAccessGUIText>},
    {"CorvaEngine.GameObject::get_networkView", (const void*)&GameObject_Accessor<kAccessNetworkView>},
    {"CorvaEngine.GameObject::get_guiElement", (const void*)&GameObject_Accessor<kAccessGUIElement>},
    {"CorvaEngine.GameObject::get_guiTexture", (const void*)&GameObject_Accessor<kAccessGUITexture>},
    {"CorvaEngine.GameObject::get_collider", (const void*)&GameObject_Accessor<kAccessCollider>},
    {"CorvaEngine.GameObject::get_collider2D", (const void*)&GameObject_Accessor<kAccessCollider2D>},
    {"CorvaEngine.GameObject::get_hingeJoint", (const void*)&GameObject_Accessor<kAccessHingeJoint>},
    {"CorvaEngine.GameObject::get_particleEmitter", (const void*)&GameObject_Accessor<kAccessParticleEmitter>},
    {"CorvaEngine.GameObject::get_particleSystem", (const void*)&GameObject_Accessor<kAccessParticleSystem>},
    {"CorvaEngine.GameObject::get_layer", (const void*)&GameObject_get_layer},
    {"CorvaEngine.GameObject::set_layer", (const void*)&GameObject_set_layer},
    {"CorvaEngine.GameObject::get_active", (const void*)&GameObject_get_activeInHierarchy},
    {"CorvaEngine.GameObject::set_active", (const void*)&GameObject_SetActive},
    {"CorvaEngine.GameObject::SetActive", (const void*)&GameObject_SetActive},
    {"CorvaEngine.GameObject::get_activeSelf", (const void*)&GameObject_get_activeSelf},
    {"CorvaEngine.GameObject::get_activeInHierarchy", (const void*)&GameObject_get_activeInHierarchy},
    {"CorvaEngine.GameObject::SetActiveRecursively", (const void*)&GameObject_SetActiveRecursively},
    {"CorvaEngine.GameObject::get_tag", (const void*)&GameObject_get_tag},
    {"CorvaEngine.GameObject::set_tag", (const void*)&GameObject_set_tag},
    {"CorvaEngine.GameObject::CompareTag", (const void*)&GameObject_CompareTag},
    {"CorvaEngine.GameObject::FindGameObjectWithTag", (const void*)&GameObject_FindGameObjectWithTag},
    {"CorvaEngine.GameObject::FindGameObjectsWithTag", (const void*)&GameObject_FindGameObjectsWithTag},
    {"CorvaEngine.GameObject::AddComponent", (const void*)&GameObject_AddComponent},
    {"CorvaEngine.GameObject::Internal_AddComponentWithType", (const void*)&GameObject_Internal_AddComponentWithType},
    {"CorvaEngine.GameObject::Internal_CreateGameObject", (const void*)&GameObject_Internal_CreateGameObject},
    {"CorvaEngine.GameObject::CreatePrimitive", (const void*)&GameObject_CreatePrimitive},
    {"CorvaEngine.GameObject::PlayAnimation", (const void*)&GameObject_PlayAnimation},
    {"CorvaEngine.GameObject::StopAnimation", (const void*)&GameObject_StopAnimation},
    {"CorvaEngine.GameObject::Find", (const void*)&GameObject_Find},
};
} // namespace

void AddGameObjectBindings()
{
    AddInternalCallTable(MakeInternalCallTable(kGameObjectCalls));
}
