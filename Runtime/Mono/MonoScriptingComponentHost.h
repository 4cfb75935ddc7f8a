/*
 * Lets the object model work with scripts through an abstract interface, so that code on its side
 * needs neither Mono types nor the script classes. Engine objects arrive as plain Object
 * references and managed things as opaque handles; the implementation checks the kind and
 * converts. The overrides fall into lookups of script assets and classes, operations on one script
 * component, and a liveness walk that carries its progress in a state object.
 */
#pragma once
// The object model's view of script components and script assets, served by MonoBehaviour and
// MonoScript; installed when scripting starts.

#include "Runtime/Core/Objects/ScriptingComponentHost.h"

class MonoScriptingComponentHost : public ScriptingComponentHost
{
public:
    Object* FindMonoScriptForClass(ScriptingClass* klass) override;
    Object* FindMonoScriptByClassName(const char* className) override;
    // Returns 0 for a script usable as a component and a negative reason otherwise.
    int GetScriptValidity(Object& script) override;
    bool IsEditorScript(Object& script) override;
    std::string GetScriptName(Object& script) override;
    std::string GetScriptClassName(Object& script) override;
    ScriptingClass* GetScriptClass(Object& script) override;
    ScriptingClass* GetParentTypeDisallowingMultipleInclusion(ScriptingClass* klass) override;
    // False means no requirement array was obtained; entries in the list may be null and must be
    // skipped.
    bool GetRequiredComponents(ScriptingClass* klass, std::vector<ScriptingClass*>& out) override;
    ScriptingClass* GetClassForNativeClassID(int classID) override;
    std::string GetClassNamespace(ScriptingClass* klass) override;
    std::string GetClassName(ScriptingClass* klass) override;
    bool IsSubclassOf(ScriptingClass* klass, ScriptingClass* base) override;
    ScriptingClass* GetBehaviourClass(Object& behaviour) override;
    bool HasManagedInstance(Object& behaviour) override;
    void SetScript(Object& behaviour, Object& script) override;
    void SetClassAndCreateInstance(Object& behaviour, ScriptingClass* klass) override;
    void NotifyBeforeUnload(Object& behaviour) override;
    bool IsBehaviourBeingDestroyed(Object& behaviour) override;
    // Accepts native objects as well as script behaviours.
    std::string GetObjectScriptingClassName(Object& object) override;
    std::string ScriptingStringToUTF8(ScriptingString* text) override;
    void SetScriptFromRecord(Object& clone, Object& source) override;
    ScriptingObject* ScriptingWrapperFor(Object* object) override;
    ScriptingClass* ClassFromSystemType(ScriptingObject* systemType) override;
    Object* CreateMonoScriptForClass(ScriptingClass* klass) override;
    // The liveness walk (LivenessComponentHost.cpp).
    LivenessState* LivenessStateCreate(int estimatedObjects, LivenessMarkCallback callback, void* userData) override;
    // Both walks take the state that LivenessStateCreate returned, so they belong between its
    // creation and LivenessStateFree.
    void LivenessWalkFromStatics(LivenessState* state) override;
    void LivenessWalkFromObject(LivenessState* state, Object& behaviour) override;
    void LivenessStateFree(LivenessState* state) override;
    void LivenessSetClassFlag(ScriptingObject* managedObject) override;
};

// Installs the host once (the scripting start-up calls it).
void InstallMonoScriptingComponentHost();
