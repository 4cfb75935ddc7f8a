/*
 * Answers the engine's questions about script assets and script components by turning each call
 * into one on MonoScript, MonoBehaviour, the managers or the Mono runtime. Calls that take an
 * engine object first narrow it by class ID, and an object of another kind gets a neutral answer
 * or is left untouched. Classes, strings and objects cross this boundary as opaque handles that
 * are the Mono pointers themselves under another type, so converting them costs nothing and
 * transfers no ownership. The host holds no state of its own in the code here, and one static
 * instance serves all callers once it is installed.
 */
#include "Runtime/Mono/MonoScriptingComponentHost.h"

#include <mono/metadata/object.h>

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingTypeRegistry.h"
#include "Runtime/Mono/ScriptingWrappers.h"

namespace
{
// Only the pointer's type changes, so a handle must have started as a MonoClass pointer. Null
// stays null in both directions.
MonoClass* AsMono(ScriptingClass* klass)
{
    return reinterpret_cast<MonoClass*>(klass);
}

ScriptingClass* AsScripting(MonoClass* klass)
{
    return reinterpret_cast<ScriptingClass*>(klass);
}

// The class ID must match exactly, which is what makes the static_cast valid. Callers test the
// result for null instead of checking the kind themselves.
MonoScript* AsScript(Object& object)
{
    return object.GetClassID() == MonoScript::ClassID ? static_cast<MonoScript*>(&object) : nullptr;
}

MonoBehaviour* AsBehaviour(Object& object)
{
    return object.GetClassID() == MonoBehaviour::ClassID ? static_cast<MonoBehaviour*>(&object) : nullptr;
}

// Building a std::string from a null pointer is undefined behaviour, so a missing name becomes an
// empty string here.
std::string Text(const char* text)
{
    return text ? text : "";
}
} // namespace

Object* MonoScriptingComponentHost::FindMonoScriptForClass(ScriptingClass* klass)
{
    MonoManager* manager = GetMonoManagerIfExists();
    return manager ? manager->FindMonoScriptForClass(AsMono(klass)) : nullptr;
}

Object* MonoScriptingComponentHost::FindMonoScriptByClassName(const char* className)
{
    MonoManager* manager = GetMonoManagerIfExists();
    return manager ? manager->FindMonoScriptByClassName(className) : nullptr;
}

int MonoScriptingComponentHost::GetScriptValidity(Object& object)
{
    MonoScript* script = AsScript(object);
    if (!script)
        return -2;
    // The question is whether the script can be a component, not whether it is valid in general. A
    // ScriptableObject script has type 1, which IsValidScriptType accepts, yet it falls to the
    // default and returns -2, the same answer as a wrong base class or an object that is no
    // script. Not found (-7) and not decided (-1) both come out as -1.
    switch (script->GetScriptType())
    {
        case kScriptTypeMonoBehaviour:
            return 0;
        case kScriptTypeAbstract:
            return -4;
        case kScriptTypeGeneric:
            return -6;
        // A script whose class was not found has not been compiled into the loaded assemblies.
        case kScriptTypeClassNotFound:
        case kScriptTypeNotDecided:
            return -1;
        default:
            return -2;
    }
}

bool MonoScriptingComponentHost::IsEditorScript(Object& object)
{
    MonoScript* script = AsScript(object);
    return script && script->IsEditorScript();
}

std::string MonoScriptingComponentHost::GetScriptName(Object& object)
{
    return Text(object.GetName());
}

std::string MonoScriptingComponentHost::GetScriptClassName(Object& object)
{
    MonoScript* script = AsScript(object);
    return script ? script->GetScriptClassName() : std::string();
}

ScriptingClass* MonoScriptingComponentHost::GetScriptClass(Object& object)
{
    MonoScript* script = AsScript(object);
    return script ? AsScripting(script->GetClass()) : nullptr;
}

// The engine's own answer to which classes a script class forbids twice and requires comes from
// the script's attributes, read by the engine assembly's AttributeHelperEngine; an exception there
// is logged and answers as if nothing were declared.
ScriptingClass* MonoScriptingComponentHost::GetParentTypeDisallowingMultipleInclusion(ScriptingClass* klass)
{
    ScriptingManager* manager = GetScriptingManagerIfExists();
    ScriptingMethod* method = manager ? manager->GetCommonClasses().getParentTypeDisallowingMultipleInclusion : nullptr;
    // Null covers three cases: no class, no scripting manager yet, or an engine assembly without
    // the helper method. The manager is dereferenced further down only because a non-null method
    // proves that it exists.
    if (!klass || !method)
        return nullptr;
    void* arguments[1] = {ScriptingClassGetTypeObject(AsMono(klass))};
    MonoObject* exception = nullptr;
    MonoObject* type = InvokeStaticMethod(method->monoMethod, arguments, &exception);
    // The leading :: is needed because the member function of the same name would otherwise hide
    // the global one that takes a registry.
    return type ? AsScripting(::ClassFromSystemType(manager->GetTypeRegistry(), type)) : nullptr;
}

// Null entries stay null, and so does a type object that names no class: the requirement logic
// skips both.
bool MonoScriptingComponentHost::GetRequiredComponents(ScriptingClass* klass, std::vector<ScriptingClass*>& out)
{
    // Clearing first means a false return also leaves the list empty. An empty array differs from
    // a null one: it returns true with no entries.
    out.clear();
    MonoArray* required = InvokeGetRequiredComponents(AsMono(klass));
    if (!required)
        return false;
    ScriptingTypeRegistry& registry = GetScriptingManager()->GetTypeRegistry();
    const uintptr_t count = mono_array_length(required);
    for (uintptr_t i = 0; i < count; ++i)
    {
        MonoObject* type = mono_array_get(required, MonoObject*, i);
        // Each array element yields one entry, so positions are kept: three elements with a null
        // in the middle give three entries, the second null.
        out.push_back(type ? AsScripting(::ClassFromSystemType(registry, type)) : nullptr);
    }
    return true;
}

ScriptingClass* MonoScriptingComponentHost::GetClassForNativeClassID(int classID)
{
    return AsScripting(ScriptingClassForClassID(classID));
}

std::string MonoScriptingComponentHost::GetClassNamespace(ScriptingClass* klass)
{
    return Text(ScriptingClassGetNamespace(AsMono(klass)));
}

std::string MonoScriptingComponentHost::GetClassName(ScriptingClass* klass)
{
    return Text(ScriptingClassGetName(AsMono(klass)));
}

bool MonoScriptingComponentHost::IsSubclassOf(ScriptingClass* klass, ScriptingClass* base)
{
    return ScriptingClassIsSubclassOf(AsMono(klass), AsMono(base));
}

ScriptingClass* MonoScriptingComponentHost::GetBehaviourClass(Object& object)
{
    MonoBehaviour* behaviour = AsBehaviour(object);
    return behaviour ? AsScripting(behaviour->GetScriptClass()) : nullptr;
}

bool MonoScriptingComponentHost::HasManagedInstance(Object& object)
{
    MonoBehaviour* behaviour = AsBehaviour(object);
    // A behaviour can exist without its managed object, so both the kind and the instance are
    // tested.
    return behaviour && behaviour->GetInstance();
}

void MonoScriptingComponentHost::SetScript(Object& object, Object& script)
{
    // The script is passed on by instance ID, not by pointer.
    if (MonoBehaviour* behaviour = AsBehaviour(object))
        behaviour->SetScript(script.GetInstanceID(), nullptr);
}

void MonoScriptingComponentHost::SetClassAndCreateInstance(Object& object, ScriptingClass* klass)
{
    if (MonoBehaviour* behaviour = AsBehaviour(object))
        behaviour->SetClassAndCreateInstance(AsMono(klass), nullptr);
}

void MonoScriptingComponentHost::NotifyBeforeUnload(Object& object)
{
    MonoBehaviour* behaviour = AsBehaviour(object);
    // Without a managed instance there is nothing to notify, so the call is skipped.
    if (behaviour && behaviour->GetInstance())
        behaviour->WillUnloadScriptableObject();
}

bool MonoScriptingComponentHost::IsBehaviourBeingDestroyed(Object& object)
{
    MonoBehaviour* behaviour = AsBehaviour(object);
    return behaviour && behaviour->IsDestroying();
}

std::string MonoScriptingComponentHost::GetObjectScriptingClassName(Object& object)
{
    if (MonoBehaviour* behaviour = AsBehaviour(object))
    {
        // The script asset's full name wins over the class. Without an asset the name is built
        // from the bound class, and a behaviour with neither returns an empty string, not the
        // engine name used for native objects.
        if (MonoScript* script = behaviour->GetScript())
            return script->GetScriptFullClassName();
        MonoClass* klass = behaviour->GetScriptClass();
        if (!klass)
            return std::string();
        const std::string nameSpace = Text(ScriptingClassGetNamespace(klass));
        const std::string name = Text(ScriptingClassGetName(klass));
        // Namespace "Game" and class "Door" give "Game.Door"; with no namespace the result is
        // "Door", without a leading dot.
        return nameSpace.empty() ? name : nameSpace + "." + name;
    }
    // Objects other than script behaviours are named after their native class, so a Transform
    // becomes "CorvaEngine.Transform".
    return "CorvaEngine." + Object::GetClassName(object);
}

std::string MonoScriptingComponentHost::ScriptingStringToUTF8(ScriptingString* text)
{
    return ScriptingStringToStd(reinterpret_cast<MonoString*>(text));
}

void MonoScriptingComponentHost::SetScriptFromRecord(Object& clone, Object& source)
{
    MonoBehaviour* to = AsBehaviour(clone);
    MonoBehaviour* from = AsBehaviour(source);
    // The clone receives and the source is read; nothing happens unless both are script
    // behaviours.
    if (to && from)
        to->SetScriptFromRecord(*from);
}

ScriptingObject* MonoScriptingComponentHost::ScriptingWrapperFor(Object* object)
{
    return reinterpret_cast<ScriptingObject*>(::ScriptingWrapperFor(object));
}

ScriptingClass* MonoScriptingComponentHost::ClassFromSystemType(ScriptingObject* systemType)
{
    ScriptingManager* manager = GetScriptingManagerIfExists();
    // The registry belongs to the manager, so no type can be looked up before the manager exists.
    if (!manager || !systemType)
        return nullptr;
    return AsScripting(::ClassFromSystemType(manager->GetTypeRegistry(), reinterpret_cast<MonoObject*>(systemType)));
}

Object* MonoScriptingComponentHost::CreateMonoScriptForClass(ScriptingClass* klass)
{
    return ::CreateMonoScriptForClass(AsMono(klass));
}

void InstallMonoScriptingComponentHost()
{
    // The static local is built on the first call and outlives the function, so the registered
    // pointer stays valid. A repeated call registers the same object again.
    static MonoScriptingComponentHost host;
    SetScriptingComponentHost(&host);
}
