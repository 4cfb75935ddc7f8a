// CorvaEngine.Object: equality as scripts see it, cloning, destroying, naming and the text form.
#include <mono/metadata/object.h>

#include <string>

#include "Runtime/Core/GameObjects/GameObjectQueries.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Mono/ScriptDestruction.h"
#include "Runtime/Mono/ScriptObjectQueries.h"
#include "Runtime/Player/Levels/LevelLoading.h"
#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"

namespace
{
unsigned char Object_CompareBaseObjectsInternal(MonoObject* lhs, MonoObject* rhs)
{
    return CompareBaseObjects(lhs, rhs) ? 1 : 0;
}

MonoObject* Object_Internal_CloneSingle(MonoObject* source)
{
    Object* original = ScriptingObjectToObjectOrRaise<Object>(source);
    return ScriptingWrapperFor(Object::Instantiate(original));
}

MonoObject* Object_INTERNAL_CALL_Internal_InstantiateSingle(MonoObject* source, const Vector3f* position,
                                                            const Quaternionf* rotation)
{
    Object* original = ScriptingObjectToObjectOrRaise<Object>(source);
    return ScriptingWrapperFor(Object::InstantiateAt(original, *position, *rotation));
}

// By instance ID, nothing converted and nothing raised: a null or dead object does nothing.
void Object_Destroy(MonoObject* object, float delay)
{
    DestroyObjectFromScript(InstanceIDFromScriptingObject(object), delay);
}

// A null or dead object destroys nothing; the asset flag is not used.
void Object_DestroyImmediate(MonoObject* object, int)
{
    if (Object* target = ScriptingObjectToObject<Object>(object))
        DestroyImmediateFromScript(target);
}

// Scene objects only; null after the logged errors for a type that is not an engine object type.
MonoArray* Object_FindObjectsOfType(MonoObject* type)
{
    return FindAllObjectsOfType(type, 1);
}

// A null or dead target is ignored.
void Object_DontDestroyOnLoad(MonoObject* target)
{
    if (Object* object = ScriptingObjectToObject<Object>(target))
        MarkDontDestroyOnLoad(object);
}

MonoString* Object_get_name(MonoObject* self)
{
    Object* object = ScriptingObjectToObjectOrRaise<Object>(self);
    return CreateScriptingStringFromCString(object->GetName());
}

void Object_set_name(MonoObject* self, MonoString* name)
{
    Object* object = ScriptingObjectToObjectOrRaise<Object>(self);
    object->SetName(ScriptingStringToStd(name).c_str());
}

// Never raises: a gone object answers "null".
MonoString* Object_ToString(MonoObject* self)
{
    std::string text;
    ObjectToString(text, ScriptingObjectToObject<Object>(self));
    return CreateScriptingStringFromStd(text);
}

const InternalCallEntry kObjectCalls[] = {
    {"CorvaEngine.Object::CompareBaseObjectsInternal", (const void*)&Object_CompareBaseObjectsInternal},
    {"CorvaEngine.Object::Internal_CloneSingle", (const void*)&Object_Internal_CloneSingle},
    {"CorvaEngine.Object::INTERNAL_CALL_Internal_InstantiateSingle", (const void*)&Object_INTERNAL_CALL_Internal_InstantiateSingle},
    {"CorvaEngine.Object::Destroy", (const void*)&Object_Destroy},
    {"CorvaEngine.Object::DestroyImmediate", (const void*)&Object_DestroyImmediate},
    {"CorvaEngine.Object::get_name", (const void*)&Object_get_name},
    {"CorvaEngine.Object::set_name", (const void*)&Object_set_name},
    {"CorvaEngine.Object::ToString", (const void*)&Object_ToString},
    {"CorvaEngine.Object::FindObjectsOfType", (const void*)&Object_FindObjectsOfType},
    {"CorvaEngine.Object::DontDestroyOnLoad", (const void*)&Object_DontDestroyOnLoad},
};
} // namespace

void AddObjectBindings()
{
    AddInternalCallTable(MakeInternalCallTable(kObjectCalls));
}
