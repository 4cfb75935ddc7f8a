/*
 * Binds a native component to a script class through a shared method cache and turns engine events
 * into calls by entry number in that cache's table. Setting a script releases the old instance,
 * binds a cache, then adopts a given managed object or creates one and runs its constructor.
 * Joining the managers queues the delayed start, links the nodes for the methods the script has,
 * and then calls Awake and entry 7; leaving unlinks the nodes and calls entries 8 and 9. Script
 * code may destroy its own object during a call, so liveness is tested again between steps.
 */
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MainThreadReleaseQueue.h"

#include "Runtime/Core/GameObjects/BehaviourManager.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/RenderObjectCallbacks.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoBehaviourPropertyBinding.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptGUIHost.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(MonoBehaviour, false)
CORVA_IMPLEMENT_OBJECT_SERIALIZE(MonoBehaviour)

namespace
{
constexpr int kWarningModeFlags = kLogModeWarning;
constexpr int kErrorModeFlags = kLogModeError;
// After-load mode bit: animation properties were applied.
constexpr int kDidApplyAnimation = 0x10;
constexpr int kCreatedFromCode = 4;
// The delayed start runs at the first delayed-call pass of any kind.
constexpr int kDelayedStartModes = 7;
constexpr float kAlreadyDue = -10.0f;

// A count and not a flag, because a constructor may create another script object and so nest; per
// thread, so that one thread's constructors do not show on another.
thread_local int t_RunningScriptConstructors = 0;

void LogWithContext(const std::string& message, int modeFlags, int context)
{
    LogEngineMessage(message, 0, "Runtime/Mono/MonoBehaviour", 0, modeFlags, context, 0);
}

// The address of this function is also what RemoveFromManager passes to cancel the queued start,
// so both places must name the same function.
void DelayedStartCallback(Object* object, void*)
{
    static_cast<MonoBehaviour*>(object)->DelayedStart();
}
} // namespace

int GetRunningScriptConstructorCount()
{
    return t_RunningScriptConstructors;
}

MonoBehaviour::MonoBehaviour(int memoryLabel, ObjectCreationMode mode)
    : Behaviour(memoryLabel, mode), m_UpdateNode(this), m_FixedUpdateNode(this), m_LateUpdateNode(this),
      m_RenderObjectNode(this)
{
}

MonoBehaviour::~MonoBehaviour()
{
    // The audio filter goes first: its release waits for a read callback running on the mixer
    // thread, which uses the script instance released below.
    DestroyAudioFilter();
    LockObjectRegistry();
    // Cuts the managed object loose before this memory goes: a script that still holds the object
    // then finds a null cached pointer and not a freed address.
    ReleaseScriptInstance();
    StopAllCoroutines();
    UnlockObjectRegistry();
    // Records still listed (no delayed-call manager to cancel their waits) forget this behaviour.
    while (Coroutine* coroutine = m_Coroutines.first)
    {
        m_Coroutines.Remove(coroutine);
        coroutine->m_Behaviour = nullptr;
    }
    // The nodes are members of this object, so a list that still linked one would point into freed
    // memory.
    m_UpdateNode.RemoveFromList();
    m_FixedUpdateNode.RemoveFromList();
    m_LateUpdateNode.RemoveFromList();
    m_RenderObjectNode.RemoveFromList();
    if (IScriptGUIHost* gui = GetScriptGUIHost())
        gui->RemoveOnGUIBehaviour(*this);
    ReleaseGUIState();
}

// Resolved from the stored instance ID at each call, so the behaviour keeps no pointer to the
// script asset that could go stale.
MonoScript* MonoBehaviour::GetScript() const
{
    return static_cast<MonoScript*>(ResolvePPtr(m_Script, MonoScript::ClassID));
}

MonoClass* MonoBehaviour::GetScriptClass() const
{
    return m_Cache ? m_Cache->klass : nullptr;
}

// Gives -1 while no cache is bound, which matches none of the types 0, 1 and 2 tested below.
int MonoBehaviour::GetScriptType() const
{
    return m_Cache ? m_Cache->scriptType : -1;
}

// The script asset is asked first and the bound class second, so a behaviour made straight from a
// class still has a name.
std::string MonoBehaviour::GetScriptClassName() const
{
    if (MonoScript* script = GetScript())
        return script->GetScriptClassName();
    const char* name = GetScriptClass() ? ScriptingClassGetName(GetScriptClass()) : nullptr;
    return name ? name : "";
}

std::string MonoBehaviour::GetObjectScriptingClassName() const
{
    if (MonoScript* script = GetScript())
        return script->GetScriptFullClassName();
    MonoClass* klass = GetScriptClass();
    if (!klass)
        return std::string();
    const char* nameSpace = ScriptingClassGetNamespace(klass);
    const char* name = ScriptingClassGetName(klass);
    // Namespace "Game" with class "Door" gives "Game.Door"; without a namespace the result is
    // "Door", with no leading dot.
    if (!nameSpace || !*nameSpace)
        return name ? name : "";
    return std::string(nameSpace) + "." + (name ? name : "");
}

MonoObject* MonoBehaviour::GetInstance() const
{
    return (MonoObject*)GetCachedScriptingObject();
}

bool MonoBehaviour::IsInstanceAlive() const
{
    MonoObject* instance = GetInstance();
    return instance && ScriptingObjectGetCachedPtr(instance) != nullptr;
}

// The cast turns a negative entry into a huge index, so one comparison guards both ends: with 20
// methods, entries 20 and -1 both give null. Null also comes back when no valid script is bound,
// as the table pointer is null then, so callers can test an entry without asking for the instance
// first.
ScriptingMethod* MonoBehaviour::GetMethod(int entry) const
{
    return m_Methods && (size_t)entry < m_MethodCount ? m_Methods[entry] : nullptr;
}

bool MonoBehaviour::IsGameObjectActive() const
{
    Corva::GameObject* gameObject = GetGameObject();
    return gameObject && gameObject->IsActiveInHierarchy();
}

bool MonoBehaviour::IsScriptableObjectType() const
{
    const int type = GetScriptType();
    return type == 1 || type == 2;
}

// The game object's name wins; m_Name counts only for a behaviour without one, such as a
// scriptable object.
const char* MonoBehaviour::GetName() const
{
    if (Corva::GameObject* gameObject = GetGameObject())
        return gameObject->GetName();
    return m_Name.c_str();
}

void MonoBehaviour::SetName(const char* name)
{
    if (Corva::GameObject* gameObject = GetGameObject())
        gameObject->SetName(name);
    else
        m_Name = name ? name : "";
}

void MonoBehaviour::CheckMissingScript()
{
    if (GetScriptClass())
        return;
    if (Object::IsWorldPlaying())
        LogWithContext("The referenced script on this Behaviour is missing!", kWarningModeFlags, GetInstanceID());
}

// Setting the ID already held only repeats the missing-script check: the present instance keeps
// its field values, and the instance argument is not used.
void MonoBehaviour::SetScript(int scriptInstanceID, MonoObject* instance)
{
    if (scriptInstanceID == m_Script)
    {
        CheckMissingScript();
        return;
    }
    m_Script = scriptInstanceID;
    // A reference to an object of another class counts as no script.
    MonoScript* script = GetScript();
    SetClassAndRebuild(script ? script->GetClass() : nullptr, instance);
}

// Leaving comes first because RemoveFromManager calls the script through the old method table,
// which the rebuild drops. Joining again afterwards links the nodes by the new class's methods,
// which may differ.
void MonoBehaviour::SetClassAndRebuild(MonoClass* klass, MonoObject* instance)
{
    const bool wasAdded = IsAddedToManager();
    if (wasAdded)
        RemoveFromManager();
    RebuildScriptInstance(klass, instance);
    if (wasAdded)
        AddToManager();
}

void MonoBehaviour::RebuildScriptInstance(MonoClass* klass, MonoObject* instance)
{
    ReleaseScriptInstance();
    if (!m_Cache)
    {
        MonoScript* script = GetScript();
        // The class of the script asset takes precedence; klass serves when no asset resolves. The
        // result is read at once, so binding has to yield a cache even for a null class.
        m_Cache = BindMonoScriptCache(script ? script->GetClass() : klass, this);
    }
    // A type that is not valid leaves the cache bound but the method table null and no instance,
    // so GetMethod gives null for each entry while GetScriptClass still answers.
    if (!IsValidScriptType(m_Cache->scriptType))
    {
        if (Object::IsWorldPlaying())
            LogWithContext(GetScriptErrorMessage(m_Cache->scriptType, GetObjectScriptingClassName()), kWarningModeFlags,
                           GetInstanceID());
        return;
    }
    m_Methods = m_Cache->methods.data();
    m_MethodCount = m_Cache->methods.size();
    // An instance handed in is only connected; its constructor is not run here.
    if (instance)
    {
        ConnectScriptingWrapper(instance, this);
        return;
    }
    MonoObject* created = ScriptingObjectNew(m_Cache->klass);
    if (!created)
    {
        if (Object::IsWorldPlaying())
            LogWithContext("The script behaviour '" + GetObjectScriptingClassName() + "' could not be instantiated!",
                           kWarningModeFlags, GetInstanceID());
        return;
    }
    // Connected before the constructor runs, so that constructor code which reaches for its native
    // object already finds this behaviour.
    ConnectScriptingWrapper(created, this);
    MonoObject* exception = nullptr;
    ++t_RunningScriptConstructors;
    RunDefaultConstructor(created, &exception);
    --t_RunningScriptConstructors;
    // An exception in the constructor is logged, but the instance stays connected and its methods
    // stay callable.
    if (exception)
        LogScriptingException(exception, GetInstanceID(), nullptr);
}

// Clears the link from both sides, then gives back the cache. A second call finds neither instance
// nor cache and changes nothing, so both a rebuild and the destructor may call it.
void MonoBehaviour::ReleaseScriptInstance()
{
    if (MonoObject* instance = GetInstance())
    {
        ScriptingObjectSetInstanceID(instance, 0);
        ScriptingObjectSetCachedPtr(instance, nullptr);
        SetCachedScriptingObject(nullptr);
    }
    // These point into the cache's own storage, so they are dropped before the reference to the
    // cache is released.
    m_Methods = nullptr;
    m_MethodCount = 0;
    if (m_Cache)
        m_Cache->Release();
    m_Cache = nullptr;
}

// Goes through the script asset when the manager knows one for the class, so that m_Script records
// it. Without a manager or an asset the class is bound directly and m_Script stays as it was.
void MonoBehaviour::SetClassAndCreateInstance(MonoClass* klass, MonoObject* instance)
{
    if (!klass)
    {
        CheckMissingScript();
        return;
    }
    MonoManager* manager = GetMonoManagerIfExists();
    MonoScript* script = manager ? static_cast<MonoScript*>(manager->FindMonoScriptForClass(klass)) : nullptr;
    const char* className = ScriptingClassGetName(klass);
    if (!script)
    {
        SetClassAndRebuild(klass, instance);
        return;
    }
    const int type = script->GetScriptType();
    // After the error the rebuild still runs, which releases the earlier instance; whether a new
    // one is made is then decided by the type test in RebuildScriptInstance.
    if (type != 0 && type != 1 && type != 2)
    {
        LogWithContext(std::string("Instance of ") + (className ? className : "") +
                           " couldn't be created. The the script class needs to derive from ScriptableObject.",
                       kErrorModeFlags, GetInstanceID());
        SetClassAndRebuild(klass, instance);
        return;
    }
    if (script->GetClass())
    {
        SetScript(script->GetInstanceID(), instance);
        return;
    }
    LogWithContext(std::string("Instance of ") + (className ? className : "") +
                       " couldn't be created. All script needs to successfully compile first!",
                   kErrorModeFlags, GetInstanceID());
    SetClassAndRebuild(klass, instance);
}

// Takes over which script the source runs, not its state: this behaviour gets an instance of its
// own, from the script asset if the source has one and otherwise from its class.
void MonoBehaviour::SetScriptFromRecord(MonoBehaviour& source)
{
    if (source.GetScript())
        SetScript(source.m_Script, nullptr);
    else
        SetClassAndCreateInstance(source.GetScriptClass(), nullptr);
}

// The result tells only whether the call left an exception. CallAwake acts on it; the other
// callers here go on regardless.
bool MonoBehaviour::InvokeScriptMethod(ScriptingMethod* method)
{
    ScriptingInvocationNoArgs invocation(method);
    invocation.object = GetInstance();
    invocation.contextInstanceID = GetInstanceID();
    invocation.InvokeIfValid();
    return invocation.exception == nullptr;
}

ScriptingMethod* MonoBehaviour::FindScriptMethod(const char* name) const
{
    if (!GetInstance() || !m_Cache || !name)
        return nullptr;
    auto found = m_Cache->methodsByName.find(name);
    return found == m_Cache->methodsByName.end() ? nullptr : found->second;
}

void MonoBehaviour::CallAwake()
{
    // Set before the call, so that joining the managers again from inside Awake does not run Awake
    // twice.
    m_DidAwake = true;
    if (ScriptingMethod* awake = GetMethod(3))
    {
        // An Awake that throws switches the behaviour off, and AddToManager then stops at its
        // GetEnabled test.
        if (!InvokeScriptMethod(awake))
            SetEnabled(false);
    }
}

void MonoBehaviour::OnAfterLoad(int mode)
{
    // A behaviour read from a file holds only its script reference: its instance is built here,
    // on the main thread, unless the read already built it.
    if (!m_Cache && m_Script != 0)
    {
        const int script = m_Script;
        // Zeroed because SetScript returns early on an equal ID: with 42 still stored,
        // SetScript(42) would build no instance.
        m_Script = 0;
        SetScript(script, nullptr);
    }
    if (Corva::GameObject* gameObject = GetGameObject())
        gameObject->UpdateSupportedMessages();
    if (GetInstance())
    {
        const bool active = IsGameObjectActive();
        if ((mode & kDidApplyAnimation) && active)
        {
            if (ScriptingMethod* applied = GetMethod(20))
                InvokeScriptMethod(applied);
        }
        // A behaviour that is both enabled and active is left for AddToManager to awaken. This
        // branch serves a disabled component on an active game object, and scriptable objects; a
        // component on an inactive game object gets no Awake yet.
        if (!(GetEnabled() && active) && !m_DidAwake)
        {
            const bool scriptable = IsScriptableObjectType();
            const int instanceID = GetInstanceID();
            if (active || scriptable)
            {
                CallAwake();
                if (!SurvivedScriptCall(instanceID))
                    return;
            }
            // Without a game object a scriptable object never counts as active, so the call of
            // entry 7 in AddToManager would pass it over; it is made here.
            if (scriptable && GetMethod(7))
            {
                InvokeScriptMethod(GetMethod(7));
                if (!SurvivedScriptCall(instanceID))
                    return;
            }
        }
    }
    Behaviour::OnAfterLoad(mode);
}

bool MonoBehaviour::SurvivedScriptCall(int instanceID) const
{
    // A script may destroy its own object at once (DestroyImmediate in Awake or OnEnable): the
    // registry is asked first, so that nothing of the freed behaviour is read.
    return FindInstanceID(instanceID) == this && IsInstanceAlive();
}

void MonoBehaviour::AddToManager()
{
    if (!GetInstance())
        return;
    // Queued by instance ID and not by pointer. If an update comes before the delayed pass,
    // CallUpdateMethod runs the start itself, and m_DidStart turns this later call into a no-op.
    if (GetMethod(10) || GetMethod(11))
    {
        if (DelayedCallManager* delayed = GetDelayedCallManagerPtr())
            delayed->CallDelayed(&DelayedStartCallback, PPtr<Object>(GetInstanceID()), kAlreadyDue, nullptr, 0.0f, nullptr,
                                 kDelayedStartModes);
    }
    MonoScript* script = GetScript();
    const int order = script ? script->GetExecutionOrder() : 0;
    // Entry numbers do not follow the order of the phases: 0 is Update, 1 is LateUpdate and 2 is
    // FixedUpdate. A node is linked only if the script has the method, so other behaviours cost
    // nothing per frame.
    if (GetMethod(0))
        GetBehaviourManager().AddBehaviour(m_UpdateNode, order);
    if (GetMethod(2))
        GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, order);
    if (GetMethod(1))
        GetLateBehaviourManager().AddBehaviour(m_LateUpdateNode, order);
    if (GetMethod(kScriptOnRenderObject) && GetOnRenderObjectList())
        GetOnRenderObjectList()->push_back(m_RenderObjectNode);
    if (GetMethod(kScriptOnGUI))
    {
        if (IScriptGUIHost* gui = GetScriptGUIHost())
            gui->AddOnGUIBehaviour(*this);
    }
    // Read before any script call, because afterwards this object may be freed and could not be
    // asked for its ID.
    const int instanceID = GetInstanceID();
    if (!m_DidAwake)
    {
        CallAwake();
        // Awake may also have disabled the behaviour; going on would register an image filter for
        // one that is switched off.
        if (!SurvivedScriptCall(instanceID) || !GetEnabled())
            return;
    }
    if (GetMethod(7) && IsGameObjectActive())
    {
        InvokeScriptMethod(GetMethod(7));
        if (!SurvivedScriptCall(instanceID) || !GetEnabled())
            return;
    }
    RegisterImageFilter();
    SetAudioFilterBypass(false);
}

void MonoBehaviour::RemoveFromManager()
{
    // Unlinked ahead of the script calls below, so no list still holds the behaviour if one of
    // them destroys it.
    m_UpdateNode.RemoveFromList();
    m_FixedUpdateNode.RemoveFromList();
    m_LateUpdateNode.RemoveFromList();
    m_RenderObjectNode.RemoveFromList();
    if (IScriptGUIHost* gui = GetScriptGUIHost())
        gui->RemoveOnGUIBehaviour(*this);
    // Before the instance check: a camera must never keep a filter of a behaviour that left.
    UnregisterImageFilter();
    if (!GetInstance())
        return;
    // A behaviour whose Awake has not run gets neither entry 8 nor entry 9. The instance is tested
    // again between the two, as the first may destroy the object.
    if (IsInstanceAlive() && m_DidAwake)
    {
        if (GetMethod(8))
            InvokeScriptMethod(GetMethod(8));
        if (IsInstanceAlive() && GetMethod(9))
            InvokeScriptMethod(GetMethod(9));
    }
    if (IsInstanceAlive() && (GetMethod(10) || GetMethod(11)))
    {
        // Object, callback and null data match those given in AddToManager, which queues the start
        // anew when the behaviour joins again.
        if (DelayedCallManager* delayed = GetDelayedCallManagerPtr())
            delayed->CancelCallDelayed(PPtr<Object>(GetInstanceID()), &DelayedStartCallback, nullptr, nullptr);
    }
    if (IsInstanceAlive())
        SetAudioFilterBypass(true);
}

void MonoBehaviour::Deactivate(int operation)
{
    // Operation 1 is the one case in which coroutines are left running.
    if (operation != 1)
        StopAllCoroutines();
    Behaviour::Deactivate(operation);
}

void MonoBehaviour::OnBeforeDestroy()
{
    if (m_IsDestroying)
    {
        LogWithContext("DestroyImmediate should not be called on the same game object when destroying a MonoBehaviour",
                       kErrorModeFlags, GetInstanceID());
        return;
    }
    // Set before the script is called: a callback that destroys this same object comes back to the
    // test above, which logs and returns instead of calling the script again.
    m_IsDestroying = true;
    if (!GetInstance() || !m_DidAwake)
        return;
    // Scriptable objects get entries 8 and 9 here, ahead of entry 18; a component gets them from
    // RemoveFromManager.
    if (IsScriptableObjectType())
    {
        if (GetMethod(8))
            InvokeScriptMethod(GetMethod(8));
        if (IsInstanceAlive() && GetMethod(9))
            InvokeScriptMethod(GetMethod(9));
    }
    if (IsInstanceAlive() && GetMethod(18))
        InvokeScriptMethod(GetMethod(18));
}

// Runs entries 8 and 9 for a scriptable object with a script and an instance, then answers whether
// the instance is still connected. For other behaviours the calls are skipped and only that answer
// is given.
bool MonoBehaviour::WillUnloadScriptableObject()
{
    if (GetScript() && GetInstance() && IsScriptableObjectType())
    {
        if (GetMethod(8))
            InvokeScriptMethod(GetMethod(8));
        if (IsInstanceAlive() && GetMethod(9))
            InvokeScriptMethod(GetMethod(9));
    }
    return IsInstanceAlive();
}

void MonoBehaviour::DelayedStart()
{
    if (m_DidStart)
        return;
    // Set before the calls, so that a script path leading back here or to CallUpdateMethod does
    // not start the behaviour twice.
    m_DidStart = true;
    if (GetMethod(kScriptCoroutineMain))
        CallMethodAndStartCoroutine(GetMethod(kScriptCoroutineMain), nullptr);
    if (IsInstanceAlive() && GetMethod(kScriptCoroutineStart))
        CallMethodAndStartCoroutine(GetMethod(kScriptCoroutineStart), nullptr);
}

void MonoBehaviour::CallUpdateMethod(int entry)
{
    // What finalisers asked to release since the last step is released here, on the main thread.
    ProcessMainThreadReleases();
    if (!GetInstance())
        return;
    // The start comes ahead of the first update of whichever kind arrives first, even if the
    // delayed call is still waiting. It may destroy or deactivate the object, so both are tested
    // after it.
    if (!m_DidStart)
        DelayedStart();
    if (IsInstanceAlive() && GetMethod(entry) && IsGameObjectActive())
        InvokeScriptMethod(GetMethod(entry));
}

void MonoBehaviourPostInitialize()
{
    RegisterAllMessagesCallback(MonoBehaviour::ClassID, &HandleNotifyMessage, &CanHandleNotifyMessage);
    InitializeMonoBehaviourPropertyBinding();
}

void RegisterMonoBehaviourClass()
{
    // A repeated call finds the callbacks in place and registers nothing.
    if (!Object::HasClassCallbacks(MonoBehaviour::ClassID))
        Object::RegisterClassCallbacks(MonoBehaviour::ClassID, &MonoBehaviour::RegisterClass, nullptr,
                                       &MonoBehaviourPostInitialize, &CleanupMonoBehaviourPropertyBinding);
}
