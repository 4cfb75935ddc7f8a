#pragma once
// Stand-ins for engine classes that are not built yet (cameras, physics, audio, renderers,
// materials, textures, meshes, script components and scripts), registered on their real class
// IDs with their real bases in the test binary only, and a scripted scripting host.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/GameObjects/Behaviour.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/Objects/NamedObject.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/Objects/ScriptingComponentHost.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

// The test's own managed classes: the engine only ever sees pointers to them.
struct ScriptingClass
{
    std::string nameSpace;
    std::string name;
    ScriptingClass* base = nullptr;
    ScriptingClass* single = nullptr;  // what GetParentTypeDisallowingMultipleInclusion answers
    bool declaresRequirements = false;
    std::vector<ScriptingClass*> required;
};

namespace ComponentTesting
{
// Class IDs of the stand-ins.
enum : int
{
    kCamera = 20,
    kMaterial = 21,
    kMeshRenderer = 23,
    kTexture2D = 28,
    kMeshFilter = 33,
    kMesh = 43,
    kRigidbody = 54,
    kHingeJoint = 59,
    kBoxCollider2D = 61,
    kBoxCollider = 65,
    kAudioListener = 81,
    kAudioSource = 82,
    kMonoBehaviour = 114,
    kMonoScript = 115,
    kAudioLowPassFilter = 169,
};

// What any stand-in component does when it is deactivated or told it will be destroyed.
struct ComponentHooks
{
    std::function<void(Corva::Component&, int)> onDeactivate;
    std::function<void(Corva::Component&)> onBeforeDestroy;
};

// A component stand-in; its references (materials, mesh, physic material, ...) are one list.
// It is a Behaviour, as Camera, the audio components, the 2D colliders and MonoBehaviour are, so
// that the engine may read their enabled flag; for the classes that are plain components
// (Rigidbody, joints, renderers, 3D colliders) the engine, going by class ID, never looks at it.
class StandInComponent : public Behaviour
{
public:
    StandInComponent(int label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    int GetDynamicClassID() const override { return m_StandInClassID; }
    void RemapReferences(PPtrRemapTransfer& transfer) override;
    void Deactivate(int operation) override;
    void OnBeforeDestroy() override;
    // The stand-ins take part in no per-frame phase.
    void AddToManager() override {}
    void RemoveFromManager() override {}

    std::vector<PPtr<Object>> m_References;
    ComponentHooks m_Hooks;
    int m_StandInClassID = 0;
};

// The script component stand-in: its managed class and the being-destroyed flag.
class StandInBehaviour : public StandInComponent
{
public:
    StandInBehaviour(int label, ObjectCreationMode mode) : StandInComponent(label, mode) {}
    int GetDynamicClassID() const override { return kMonoBehaviour; }
    void OnBeforeDestroy() override;

    ScriptingClass* m_Class = nullptr;
    bool m_HasInstance = false;
    bool m_BeingDestroyed = false;
};

// An asset stand-in; leaf classes answer QueryClassFlag with true.
class StandInAsset : public NamedObject
{
public:
    StandInAsset(int label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    int GetDynamicClassID() const override { return m_StandInClassID; }
    bool QueryClassFlag() const override;
    void SerializeWrite(BinaryWriteTransfer& transfer) override;
    void SerializeRead(BinaryReadTransfer& transfer) override;
    void RemapReferences(PPtrRemapTransfer& transfer) override;

    template <class TransferFunction>
    void TransferFields(TransferFunction& transfer)
    {
        NamedObject::Transfer(transfer);
        transfer.Transfer(m_References, "m_References");
    }

    std::vector<PPtr<Object>> m_References;
    ScriptingClass* m_Class = nullptr;  // for a MonoScript: the class it defines
    int m_StandInClassID = 0;
};

// A scripting host whose answers the test sets up.
class ScriptedHost : public ScriptingComponentHost
{
public:
    ScriptedHost();
    ~ScriptedHost() override;

    // A managed class deriving from MonoBehaviour (or base) with a MonoScript unless told otherwise.
    ScriptingClass& AddScriptClass(const std::string& name, ScriptingClass* base = nullptr, bool withScript = true,
                                   const std::string& nameSpace = "");
    ScriptingClass* NativeClass(int classID);
    Object* ScriptOf(ScriptingClass& klass);

    std::map<Object*, int> validity;
    std::map<Object*, bool> editorScripts;
    std::vector<std::string> exceptions;
    // Engine objects held by static fields of scripts, reported by the liveness walk.
    std::vector<int> staticReferences;
    // Called from SetClassAndCreateInstance and SetScript (script code running at creation).
    std::function<void(Corva::Component&)> onCreateInstance;
    int livenessWalks = 0;
    std::vector<int> notifiedBeforeUnload;

    Object* FindMonoScriptForClass(ScriptingClass* klass) override;
    Object* FindMonoScriptByClassName(const char* name) override;
    int GetScriptValidity(Object& script) override;
    bool IsEditorScript(Object& script) override;
    std::string GetScriptName(Object& script) override { return script.GetName(); }
    std::string GetScriptClassName(Object& script) override;
    ScriptingClass* GetScriptClass(Object& script) override;
    ScriptingClass* GetParentTypeDisallowingMultipleInclusion(ScriptingClass* klass) override;
    bool GetRequiredComponents(ScriptingClass* klass, std::vector<ScriptingClass*>& out) override;
    ScriptingClass* GetClassForNativeClassID(int classID) override { return NativeClass(classID); }
    std::string GetClassNamespace(ScriptingClass* klass) override { return klass ? klass->nameSpace : ""; }
    std::string GetClassName(ScriptingClass* klass) override { return klass ? klass->name : ""; }
    bool IsSubclassOf(ScriptingClass* klass, ScriptingClass* base) override;
    ScriptingClass* GetBehaviourClass(Object& behaviour) override;
    bool HasManagedInstance(Object& behaviour) override;
    void SetScript(Object& behaviour, Object& script) override;
    void SetClassAndCreateInstance(Object& behaviour, ScriptingClass* klass) override;
    bool IsBehaviourBeingDestroyed(Object& behaviour) override;
    void NotifyBeforeUnload(Object& behaviour) override { notifiedBeforeUnload.push_back(behaviour.GetInstanceID()); }
    std::string GetObjectScriptingClassName(Object& object) override;
    std::string ScriptingStringToUTF8(ScriptingString* text) override;
    void RaiseCorvaException(const char* message) override { exceptions.push_back(message); }
    LivenessState* LivenessStateCreate(int capacity, LivenessMarkCallback callback, void* userData) override;
    void LivenessWalkFromStatics(LivenessState* state) override;
    void LivenessStateFree(LivenessState* state) override;
    ScriptingObject* ScriptingWrapperFor(Object* object) override { return WrapperOf(object); }
    ScriptingClass* ClassFromSystemType(ScriptingObject* type) override { return reinterpret_cast<ScriptingClass*>(type); }
    // Makes the script asset of a class that has none, as the scripting host does for classes
    // added by type.
    Object* CreateMonoScriptForClass(ScriptingClass* klass) override;
    int createdScripts = 0;

    // In tests an object's managed wrapper is the object's address and a managed System.Type its
    // class's address.
    static ScriptingObject* WrapperOf(Object* object) { return reinterpret_cast<ScriptingObject*>(object); }
    static ScriptingObject* TypeOf(ScriptingClass* klass) { return reinterpret_cast<ScriptingObject*>(klass); }

private:
    Object& MakeScript(ScriptingClass& klass);

    std::vector<std::unique_ptr<ScriptingClass>> m_Classes;
    std::map<int, ScriptingClass*> m_Native;
    std::map<ScriptingClass*, Object*> m_Scripts;
};

// Installs the host for the lifetime of the guard.
struct ScopedHost
{
    ScriptedHost host;
    ScopedHost() { SetScriptingComponentHost(&host); }
    ~ScopedHost() { SetScriptingComponentHost(nullptr); }
};

// Registers the stand-ins, then the engine and game-object test classes, once per process.
void EnsureComponentTestClasses();
// A bare game object (no Transform), active.
Corva::GameObject& MakeBareGameObject(const char* name);
StandInAsset& MakeAsset(int classID, const char* name);
// Destroys the hierarchy of every live game object and every live stand-in asset.
void DestroyEverything();
// Managed strings in tests are the UTF-8 text itself.
inline ScriptingString* TestString(const char* text) { return reinterpret_cast<ScriptingString*>(const_cast<char*>(text)); }
} // namespace ComponentTesting
