#pragma once
// What the object model needs of the scripting host for script components (class 114) and
// their managed classes: adding them, checking their scripts, destroying them, cloning them and
// sweeping unused assets. The scripting host installs its implementation; while none is
// installed, script components cannot be produced and every caller takes its no-script path.

class Object;
class MonoScript;
struct ScriptingClass;
struct ScriptingObject;

class ScriptingComponentHost
{
public:
    virtual ~ScriptingComponentHost() = default;

    // --- Adding, checking and destroying script components ---------------------------------


    // --- Cloning objects and creating game objects from scripts ----------------------------
    // Each answers as a build without scripts would until the scripting host overrides it.

    // The clone takes the source's script reference before its fields are read, so that its
    // serialized layout matches the source's.
    virtual void SetScriptFromRecord(Object& /*clone*/, Object& /*source*/) {}
    // The managed wrapper of an engine object (created on first use); null without one.
    virtual ScriptingObject* ScriptingWrapperFor(Object* /*object*/) { return nullptr; }
    // The scripting class behind a managed System.Type; null for none.
    virtual ScriptingClass* ClassFromSystemType(ScriptingObject* /*systemType*/) { return nullptr; }
    // The script asset of a script class, found or made.
    virtual MonoScript* FindMonoScriptForClass(ScriptingClass* /*scriptClass*/) { return nullptr; }
    virtual MonoScript* CreateMonoScriptForClass(ScriptingClass* /*scriptClass*/) { return nullptr; }

    // --- The unused-asset sweep: liveness of managed references ----------------------------

};

void SetScriptingComponentHost(ScriptingComponentHost* host);
// Null while no scripting host is installed.
ScriptingComponentHost* GetScriptingComponentHost();
