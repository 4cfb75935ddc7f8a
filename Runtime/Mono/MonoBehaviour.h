#pragma once
// The native component that runs one managed script object (class 114); it also carries the
// instances of scriptable-object classes, which have no game object. It holds its script asset,
// the shared method cache of the script's class and the managed instance as its wrapper, and
// turns the engine's lifecycle into the script's callbacks.

#include <string>

#include "Runtime/Core/GameObjects/Behaviour.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoScriptSet.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Mono/Serialization/ScriptFieldTransfer.h"

class MonoScript;
class ObjectGUIState;
struct MessageData;
class MonoScriptCache;
struct ScriptingMethod;

class MonoBehaviour : public Behaviour
{
    CORVA_OBJECT_CLASS(MonoBehaviour, Behaviour, 114)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    MonoBehaviour(int memoryLabel, ObjectCreationMode mode);
    ~MonoBehaviour() override;

    void OnAfterLoad(int mode) override;
    const char* GetName() const override;
    void SetName(const char* name) override;
    bool IsScriptObject() const override { return true; }
    void OnBeforeDestroy() override;
    void Deactivate(int operation) override;
    void Update() override { CallUpdateMethod(0); }
    void FixedUpdate() override { CallUpdateMethod(2); }
    void LateUpdate() override { CallUpdateMethod(1); }
    void AddToManager() override;
    void RemoveFromManager() override;

    // The script instance.
    void SetScript(int scriptInstanceID, MonoObject* instance);
    void SetClassAndCreateInstance(MonoClass* klass, MonoObject* instance);
    void SetScriptFromRecord(MonoBehaviour& source);
    void ReleaseScriptInstance();
    MonoScript* GetScript() const;
    int GetScriptInstanceID() const { return m_Script; }
    MonoClass* GetScriptClass() const;
    int GetScriptType() const;
    std::string GetScriptClassName() const;
    // The script's full class name ("Namespace.Class"), empty without script.
    std::string GetObjectScriptingClassName() const;
    MonoScriptCache* GetScriptCache() const { return m_Cache; }
    MonoObject* GetInstance() const;
    // The instance exists and its wrapper still points here (a script destroying its own
    // object clears that).
    bool IsInstanceAlive() const;
    // After a script call: this behaviour (instanceID) is still registered and alive. Safe when
    // the call destroyed it at once, as nothing of it is read then.
    bool SurvivedScriptCall(int instanceID) const;

    // Calls into the script.
    bool InvokeScriptMethod(ScriptingMethod* method);
    ScriptingMethod* FindScriptMethod(const char* name) const;
    ScriptingMethod* GetMethod(int entry) const;
    void CallUpdateMethod(int entry);
    // The render manager's per-frame call, for the behaviours in its list of OnRenderObject callers.
    void CallOnRenderObject() { CallUpdateMethod(6); }
    // A behaviour whose script has OnRenderObject joins the render manager's list (lent through
    // Runtime/Core/GameObjects/RenderObjectCallbacks.h) when it is added to its managers.
    ListNode<MonoBehaviour>& GetRenderObjectNode() { return m_RenderObjectNode; }
    void DelayedStart();
    bool WillUnloadScriptableObject();

    // Calls with an argument and messages.
    bool CallMethodByName(const char* name);
    // The method's result; mismatched arguments are logged and nothing is called.
    MonoObject* CallMethod(ScriptingMethod* method, MonoObject* argument, MonoObject** exception);
    Coroutine* CallMethodAndStartCoroutine(ScriptingMethod* method, MonoObject* argument);
    int GetSupportedMessageMask() const override;
    MonoArray* GetRequiredComponents();

    // One immediate-mode GUI pass for the current event; true when the event was used.
    bool DoGUI(int layoutType, int skinMode);
    ObjectGUIState* GetOrCreateGUIState();
    // Null until the behaviour's first GUI pass made it.
    ObjectGUIState* GetExistingGUIState() const { return m_GUIState; }
    bool UsesGUILayout() const { return m_UsesGUILayout; }
    void SetUsesGUILayout(bool uses) { m_UsesGUILayout = uses; }

    // The audio module's filter data for this behaviour (made on first use for a script with
    // OnAudioFilterRead on an active game object), or null.
    void* GetOrCreateAudioFilter();
    static void* GetAudioFilterForComponent(Corva::Component& component);
    void SetAudioFilterBypass(bool bypass);

    // The camera's image-filter callback: the script's OnRenderImage with the wrappers of the
    // source and destination, after the start callbacks.
    static void RenderImageFilter(Corva::Component* component, Object* source, Object* destination);

    // Coroutines.
    Coroutine* CreateCoroutine(MonoObject* enumerator, ScriptingMethod* startMethod);
    MonoObject* StartCoroutineManaged(MonoObject* enumerator);
    MonoObject* StartCoroutineByName(const char* name, MonoObject* argument);
    void StopCoroutineByName(const char* name);
    void StopAllCoroutines();
    CoroutineList& GetCoroutines() { return m_Coroutines; }
    bool DidAwake() const { return m_DidAwake; }
    bool DidStart() const { return m_DidStart; }
    bool IsDestroying() const { return m_IsDestroying; }

private:
    void CheckMissingScript();
    void SetClassAndRebuild(MonoClass* klass, MonoObject* instance);
    void RebuildScriptInstance(MonoClass* klass, MonoObject* instance);
    void CallAwake();
    void ReleaseGUIState();
    void DestroyAudioFilter();
    // With the camera of the game object, when the script has OnRenderImage.
    void RegisterImageFilter();
    void UnregisterImageFilter();
    bool IsGameObjectActive() const;
    bool IsScriptableObjectType() const;

    int m_Script = 0;
    std::string m_Name;
    MonoScriptCache* m_Cache = nullptr;
    ScriptingMethod* const* m_Methods = nullptr;
    size_t m_MethodCount = 0;
    BehaviourListNode m_UpdateNode;
    BehaviourListNode m_FixedUpdateNode;
    BehaviourListNode m_LateUpdateNode;
    ListNode<MonoBehaviour> m_RenderObjectNode;
    CoroutineList m_Coroutines;
    ObjectGUIState* m_GUIState = nullptr;
    bool m_UsesGUILayout = true;
    void* m_AudioFilter = nullptr;
    bool m_DidAwake = false;
    bool m_DidStart = false;
    bool m_IsDestroying = false;
};

// Registers the script component class in place of the class table's placeholder.
void RegisterMonoBehaviourClass();
// After every class is registered: the message handler of class 114 and the property binding
// (its field renames are in the serializer's built-in table).
void MonoBehaviourPostInitialize();

// The engine message handler's entry points for script components.
void HandleNotifyMessage(Object* receiver, int messageIndex, MessageData& data);
bool CanHandleNotifyMessage(Object* receiver, int messageIndex, MessageData& data);

// AttributeHelperEngine.GetRequiredComponents of a script class: an array of types (null entries
// possible) or null; an exception inside is logged and gives null.
MonoArray* InvokeGetRequiredComponents(MonoClass* klass);

template <class TransferFunction>
void MonoBehaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    MonoScriptReference script;
    script.SetInstanceID(m_Script);
    transfer.Transfer(script, "m_Script");
    transfer.Transfer(m_Name, "m_Name");
    // A changed script rebuilds the instance before its fields are read into it.
    if constexpr (TransferFunction::IsReading())
        SetScript(script.GetInstanceID(), nullptr);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
    {
        if (transfer.WritesBack())
            SetScript(script.GetInstanceID(), nullptr);
    }
    if (MonoObject* instance = GetInstance())
        TransferScriptFields(transfer, instance, GetScriptClass(), m_Cache);
}
