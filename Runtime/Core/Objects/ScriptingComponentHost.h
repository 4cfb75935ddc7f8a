#pragma once
// What the object model needs of the scripting host for script components (class 114) and
// their managed classes: adding them, checking their scripts, destroying them, cloning them and
// sweeping unused assets. The scripting host installs its implementation; while none is
// installed, script components cannot be produced and every caller takes its no-script path.
//
// Every call has a no-script answer as its default, so that an implementation overrides only
// what it serves. A script (MonoScript) and a script component (MonoBehaviour) are engine
// objects known here only as Object; a managed class is an opaque ScriptingClass.

#include <string>
#include <vector>

class Object;
struct ScriptingClass;
struct ScriptingString;
struct LivenessState;
struct ScriptingObject;

// Reports the instance ID of an engine object whose managed wrapper the liveness walk reached.
typedef void (*LivenessMarkCallback)(void* userData, int instanceID);

class ScriptingComponentHost
{
public:
    virtual ~ScriptingComponentHost() = default;

    // --- Adding, checking and destroying script components ---------------------------------
    // The script (MonoScript) of a managed class, or of the script class with exactly this name.
    virtual Object* FindMonoScriptForClass(ScriptingClass*) { return nullptr; }
    virtual Object* FindMonoScriptByClassName(const char*) { return nullptr; }
    // A script's validity status (0 valid, -1 not compiled yet, -3 file and class names differ,
    // -4 abstract, -5 interface, -6 generic, others: not a MonoBehaviour), editor flag and names.
    virtual int GetScriptValidity(Object&) { return 0; }
    virtual bool IsEditorScript(Object&) { return false; }
    virtual std::string GetScriptName(Object&) { return std::string(); }
    virtual std::string GetScriptClassName(Object&) { return std::string(); }
    virtual ScriptingClass* GetScriptClass(Object&) { return nullptr; }
    // AttributeHelperEngine: the single-instance base of a class (or null), and the classes it
    // declares as required (false when the managed method answers null).
    virtual ScriptingClass* GetParentTypeDisallowingMultipleInclusion(ScriptingClass*) { return nullptr; }
    virtual bool GetRequiredComponents(ScriptingClass*, std::vector<ScriptingClass*>&) { return false; }
    // Managed classes: the one a native class ID maps to, naming, and klass == base or derives from it.
    virtual ScriptingClass* GetClassForNativeClassID(int) { return nullptr; }
    virtual std::string GetClassNamespace(ScriptingClass*) { return std::string(); }
    virtual std::string GetClassName(ScriptingClass*) { return std::string(); }
    virtual bool IsSubclassOf(ScriptingClass*, ScriptingClass*) { return false; }
    // A script component's script class and whether its managed instance exists.
    virtual ScriptingClass* GetBehaviourClass(Object&) { return nullptr; }
    virtual bool HasManagedInstance(Object&) { return false; }
    // MonoBehaviour::SetScript and SetClassAndCreateInstance (script code may run and destroy it).
    virtual void SetScript(Object&, Object&) {}
    virtual void SetClassAndCreateInstance(Object&, ScriptingClass*) {}
    // The script's "OnDisable" then "OnDisableINTERNAL" before the sweep frees a behaviour.
    virtual void NotifyBeforeUnload(Object&) {}
    // Set once the behaviour's OnBeforeDestroy has started.
    virtual bool IsBehaviourBeingDestroyed(Object&) { return false; }
    // The namespace-qualified managed class name of an object.
    virtual std::string GetObjectScriptingClassName(Object&) { return std::string(); }
    virtual std::string ScriptingStringToUTF8(ScriptingString*) { return std::string(); }
    // Raises the managed engine exception with this message in the calling script.
    virtual void RaiseCorvaException(const char*) {}

    // --- Cloning objects and creating game objects from scripts ----------------------------
    // The clone takes the source's script reference before its fields are read, so that its
    // serialized layout matches the source's.
    virtual void SetScriptFromRecord(Object& /*clone*/, Object& /*source*/) {}
    // The managed wrapper of an engine object (created on first use); null for a null object.
    virtual ScriptingObject* ScriptingWrapperFor(Object* /*object*/) { return nullptr; }
    // The scripting class behind a managed System.Type; null for none.
    virtual ScriptingClass* ClassFromSystemType(ScriptingObject* /*systemType*/) { return nullptr; }
    // The script asset made for a script class that has none (FindMonoScriptForClass above
    // finds an existing one).
    virtual Object* CreateMonoScriptForClass(ScriptingClass* /*scriptClass*/) { return nullptr; }

    // --- The unused-asset sweep: liveness of managed references ----------------------------
    // A walk over the root domain's managed objects; null when the host cannot walk them.
    virtual LivenessState* LivenessStateCreate(int, LivenessMarkCallback, void*) { return nullptr; }
    virtual void LivenessWalkFromStatics(LivenessState*) {}
    // From a script component's managed instance and the managed objects of its coroutines.
    virtual void LivenessWalkFromObject(LivenessState*, Object&) {}
    virtual void LivenessStateFree(LivenessState*) {}
    // Makes the walk report instances of this managed object's class as well.
    virtual void LivenessSetClassFlag(ScriptingObject*) {}
};

void SetScriptingComponentHost(ScriptingComponentHost* host);
// Null while no scripting host is installed.
ScriptingComponentHost* GetScriptingComponentHost();
