#include "Runtime/Core/GameObjects/Tests/ComponentTestSupport.h"

#include "Runtime/Core/GameObjects/GameObjectDestruction.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/EngineClassTable.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Objects/Tests/StandInClass.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

namespace ComponentTesting
{
namespace
{
using ObjectTesting::FindEngineClassEntry;

// Bases come from the engine's class table, without factories, as the engine registers them.
void RegisterBaseChain(int classID)
{
    const EngineClassEntry* entry = FindEngineClassEntry(classID);
    // An ID without a table entry and a class already registered both end the recursion, so chains
    // that share bases register them once.
    if (!entry || Object::FindClassRecord(classID))
        return;
    // The base goes in before the class that names it; a negative base ID marks the top of a
    // chain.
    if (entry->baseClassID >= 0)
        RegisterBaseChain(entry->baseClassID);
    Object::RegisterClass(entry->classID, entry->baseClassID, entry->name, 0, nullptr, entry->isAbstract);
}

template <class T, int ID>
Object* ProduceStandIn(int label, ObjectCreationMode mode)
{
    T* object = static_cast<T*>(CorvaProduceObject<T, false>(label, mode));
    object->m_StandInClassID = ID;
    return object;
}

template <class T, int ID>
void RegisterStandIn()
{
    // ID must be in the engine's class table, which supplies the base and the name.
    const EngineClassEntry* entry = FindEngineClassEntry(ID);
    RegisterBaseChain(entry->baseClassID);
    Object::RegisterClass(ID, entry->baseClassID, entry->name, (int)sizeof(T), &ProduceStandIn<T, ID>, false);
}

template <class T, int ID>
void AddStandIn()
{
    Object::RegisterClassCallbacks(ID, &RegisterStandIn<T, ID>, nullptr, nullptr, nullptr);
}
} // namespace

void StandInComponent::RemapReferences(PPtrRemapTransfer& transfer)
{
    Component::Transfer(transfer);
    transfer.Transfer(m_References, "m_References");
}

void StandInComponent::Deactivate(int operation)
{
    Behaviour::Deactivate(operation);
    // Runs last because a hook may destroy this component; no member may be read after the call.
    if (m_Hooks.onDeactivate)
        m_Hooks.onDeactivate(*this, operation);
}

void StandInComponent::OnBeforeDestroy()
{
    if (m_Hooks.onBeforeDestroy)
        m_Hooks.onBeforeDestroy(*this);
}

void StandInBehaviour::OnBeforeDestroy()
{
    // Set before the hook runs, so that IsBehaviourBeingDestroyed already answers true to script
    // code called from it.
    m_BeingDestroyed = true;
    StandInComponent::OnBeforeDestroy();
}

bool StandInAsset::QueryClassFlag() const
{
    // Of the four asset classes registered here, only the material (21) answers false.
    return m_StandInClassID == kTexture2D || m_StandInClassID == kMesh || m_StandInClassID == kMonoScript;
}

void StandInAsset::SerializeWrite(BinaryWriteTransfer& transfer)
{
    TransferFields(transfer);
}

void StandInAsset::SerializeRead(BinaryReadTransfer& transfer)
{
    TransferFields(transfer);
}

void StandInAsset::RemapReferences(PPtrRemapTransfer& transfer)
{
    TransferFields(transfer);
}

ScriptedHost::ScriptedHost() = default;

ScriptedHost::~ScriptedHost()
{
    // Scripts point to objects in m_Classes, which is released only after this body, so they are
    // destroyed while their classes still exist.
    for (auto& entry : m_Scripts)
        DestroySingleObject(entry.second);
}

ScriptingClass& ScriptedHost::AddScriptClass(const std::string& name, ScriptingClass* base, bool withScript,
                                             const std::string& nameSpace)
{
    m_Classes.push_back(std::make_unique<ScriptingClass>());
    ScriptingClass& klass = *m_Classes.back();
    klass.name = name;
    klass.nameSpace = nameSpace;
    klass.base = base ? base : NativeClass(kMonoBehaviour);
    if (withScript)
        MakeScript(klass);
    return klass;
}

Object& ScriptedHost::MakeScript(ScriptingClass& klass)
{
    StandInAsset& script = MakeAsset(kMonoScript, klass.name.c_str());
    script.m_Class = &klass;
    script.SetHideFlags(4);  // the scripting host keeps its scripts loaded
    m_Scripts[&klass] = &script;
    return script;
}

Object* ScriptedHost::CreateMonoScriptForClass(ScriptingClass* klass)
{
    if (!klass)
        return nullptr;
    // Counts only scripts requested through this call; those made by AddScriptClass do not show up
    // in it.
    ++createdScripts;
    return &MakeScript(*klass);
}

ScriptingClass* ScriptedHost::NativeClass(int classID)
{
    if (classID < 0 || !Object::FindClassRecord(classID))
        return nullptr;
    // One ScriptingClass per ID must be kept, since IsSubclassOf compares addresses and a second
    // copy would not match.
    auto it = m_Native.find(classID);
    if (it != m_Native.end())
        return it->second;
    m_Classes.push_back(std::make_unique<ScriptingClass>());
    ScriptingClass* klass = m_Classes.back().get();
    klass->nameSpace = "CorvaEngine";
    klass->name = Object::ClassIDToName(classID);
    m_Native[classID] = klass;
    const int super = Object::GetSuperClassID(classID);
    // Class 0, or a class that is its own super class, ends the chain; otherwise the bases are
    // built on demand by recursion.
    klass->base = (classID != 0 && super != classID) ? NativeClass(super) : nullptr;
    return klass;
}

Object* ScriptedHost::ScriptOf(ScriptingClass& klass)
{
    auto it = m_Scripts.find(&klass);
    return it == m_Scripts.end() ? nullptr : it->second;
}

Object* ScriptedHost::FindMonoScriptForClass(ScriptingClass* klass)
{
    return klass ? ScriptOf(*klass) : nullptr;
}

Object* ScriptedHost::FindMonoScriptByClassName(const char* name)
{
    for (auto& entry : m_Scripts)
    {
        // The namespace is ignored and the map is ordered by address, so with two classes of one
        // name the script returned is not predictable.
        if (entry.first->name == name)
            return entry.second;
    }
    return nullptr;
}

int ScriptedHost::GetScriptValidity(Object& script)
{
    auto it = validity.find(&script);
    return it == validity.end() ? 0 : it->second;
}

bool ScriptedHost::IsEditorScript(Object& script)
{
    auto it = editorScripts.find(&script);
    return it != editorScripts.end() && it->second;
}

std::string ScriptedHost::GetScriptClassName(Object& script)
{
    ScriptingClass* klass = GetScriptClass(script);
    return klass ? klass->name : "";
}

ScriptingClass* ScriptedHost::GetScriptClass(Object& script)
{
    return static_cast<StandInAsset&>(script).m_Class;
}

ScriptingClass* ScriptedHost::GetParentTypeDisallowingMultipleInclusion(ScriptingClass* klass)
{
    for (ScriptingClass* walk = klass; walk; walk = walk->base)
    {
        // The search starts at the class itself, so the nearest answer wins over one set further
        // up the bases.
        if (walk->single)
            return walk->single;
    }
    return nullptr;
}

bool ScriptedHost::GetRequiredComponents(ScriptingClass* klass, std::vector<ScriptingClass*>& out)
{
    // On false, out keeps its contents. On true it is replaced, possibly by an empty list, and
    // requirements of base classes are not merged in.
    if (!klass || !klass->declaresRequirements)
        return false;
    out = klass->required;
    return true;
}

bool ScriptedHost::IsSubclassOf(ScriptingClass* klass, ScriptingClass* base)
{
    // A class counts as a subclass of itself; a null on either side gives false.
    for (ScriptingClass* walk = klass; walk; walk = walk->base)
    {
        if (walk == base)
            return true;
    }
    return false;
}

ScriptingClass* ScriptedHost::GetBehaviourClass(Object& behaviour)
{
    return static_cast<StandInBehaviour&>(behaviour).m_Class;
}

bool ScriptedHost::HasManagedInstance(Object& behaviour)
{
    return static_cast<StandInBehaviour&>(behaviour).m_HasInstance;
}

void ScriptedHost::SetScript(Object& behaviour, Object& script)
{
    SetClassAndCreateInstance(behaviour, GetScriptClass(script));
}

void ScriptedHost::SetClassAndCreateInstance(Object& behaviour, ScriptingClass* klass)
{
    auto& stand = static_cast<StandInBehaviour&>(behaviour);
    stand.m_Class = klass;
    stand.m_HasInstance = klass != nullptr;
    // Called after the class and instance flag are set, so script code sees a finished behaviour.
    // It also runs when klass is null.
    if (onCreateInstance)
        onCreateInstance(stand);
}

bool ScriptedHost::IsBehaviourBeingDestroyed(Object& behaviour)
{
    return static_cast<StandInBehaviour&>(behaviour).m_BeingDestroyed;
}

std::string ScriptedHost::GetObjectScriptingClassName(Object& object)
{
    // Script components share one class ID, so their name comes from their own managed class. A
    // camera gives "CorvaEngine.Camera", a script class Player without a namespace just "Player".
    ScriptingClass* klass = object.GetClassID() == kMonoBehaviour ? GetBehaviourClass(object) : NativeClass(object.GetClassID());
    if (!klass)
        return "";
    return klass->nameSpace.empty() ? klass->name : klass->nameSpace + "." + klass->name;
}

std::string ScriptedHost::ScriptingStringToUTF8(ScriptingString* text)
{
    return text ? reinterpret_cast<const char*>(text) : "";
}

struct LivenessRecord
{
    LivenessMarkCallback callback;
    void* userData;
};

LivenessState* ScriptedHost::LivenessStateCreate(int, LivenessMarkCallback callback, void* userData)
{
    // The capacity is ignored. The caller owns the record and must hand it to LivenessStateFree,
    // which casts it back before deleting.
    return reinterpret_cast<LivenessState*>(new LivenessRecord{callback, userData});
}

void ScriptedHost::LivenessWalkFromStatics(LivenessState* state)
{
    ++livenessWalks;
    auto* record = reinterpret_cast<LivenessRecord*>(state);
    for (int id : staticReferences)
        record->callback(record->userData, id);
}

void ScriptedHost::LivenessStateFree(LivenessState* state)
{
    delete reinterpret_cast<LivenessRecord*>(state);
}

void EnsureComponentTestClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    AddStandIn<StandInComponent, kCamera>();
    AddStandIn<StandInComponent, kMeshRenderer>();
    AddStandIn<StandInComponent, kMeshFilter>();
    AddStandIn<StandInComponent, kRigidbody>();
    AddStandIn<StandInComponent, kHingeJoint>();
    AddStandIn<StandInComponent, kBoxCollider2D>();
    AddStandIn<StandInComponent, kBoxCollider>();
    AddStandIn<StandInComponent, kAudioListener>();
    AddStandIn<StandInComponent, kAudioSource>();
    AddStandIn<StandInComponent, kAudioLowPassFilter>();
    // ScriptedHost casts behaviours to StandInBehaviour unchecked, so this ID must use that type.
    AddStandIn<StandInBehaviour, kMonoBehaviour>();
    AddStandIn<StandInAsset, kMaterial>();
    AddStandIn<StandInAsset, kTexture2D>();
    AddStandIn<StandInAsset, kMesh>();
    AddStandIn<StandInAsset, kMonoScript>();
    GameObjectTesting::EnsureEngineInitialized();
}

Corva::GameObject& MakeBareGameObject(const char* name)
{
    EnsureComponentTestClasses();
    auto* gameObject = static_cast<Corva::GameObject*>(
        Object::Produce(Corva::GameObject::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    gameObject->ResetToDefaults();
    gameObject->SetName(name);
    gameObject->Activate();
    return *gameObject;
}

StandInAsset& MakeAsset(int classID, const char* name)
{
    EnsureComponentTestClasses();
    // classID must be one of the four registered with StandInAsset, or the cast is invalid.
    auto* asset = static_cast<StandInAsset*>(Object::Produce(classID, 0, kMemBaseObject, kCreateAndRegister));
    asset->SetName(name);
    return *asset;
}

void DestroyEverything()
{
    std::vector<Object*> objects;
    FindAllDerivedObjects(Corva::GameObject::ClassID, &objects, 0);
    std::vector<int> roots;
    for (Object* object : objects)
    {
        auto* gameObject = static_cast<Corva::GameObject*>(object);
        Transform* transform = gameObject->GetTransform();
        // An object without a Transform has no hierarchy above it and counts as a root.
        if (!transform || !transform->GetParent())
            roots.push_back(object->GetInstanceID());
    }
    for (int id : roots)
    {
        // Roots are kept as IDs and looked up again, because a destroy hook may already have freed
        // a later one.
        if (Object* object = FindInstanceID(id))
            DestroyGameObjectHierarchy(*static_cast<Corva::GameObject*>(object));
    }
    // Scripts are left out: ~ScriptedHost destroys them and would otherwise hold dangling
    // pointers.
    for (int classID : {kMaterial, kTexture2D, kMesh})
    {
        std::vector<int> ids;
        FindAllDerivedObjectIDs(classID, &ids, 0);
        DestroyObjectsByInstanceIDs(ids.data(), (int)ids.size());
    }
}
} // namespace ComponentTesting
