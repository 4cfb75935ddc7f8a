#pragma once
// The native component that runs one managed script object (class 114); it also carries the
// instances of scriptable-object classes, which have no game object. It holds its script asset,
// the shared method cache of the script's class and the managed instance as its wrapper, and
// turns the engine's lifecycle into the script's callbacks.

#include <string>

#include "Runtime/Core/GameObjects/Behaviour.h"
#include "Runtime/Mono/MonoScriptSet.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Mono/Serialization/ScriptFieldTransfer.h"

class MonoScript;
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
    MonoScriptCache* GetScriptCache() const { return m_Cache; }
    MonoObject* GetInstance() const;
    // The instance exists and its wrapper still points here (a script destroying its own
    // object clears that).
    bool IsInstanceAlive() const;

    // Calls into the script.
    bool InvokeScriptMethod(ScriptingMethod* method);
    ScriptingMethod* FindScriptMethod(const char* name) const;
    ScriptingMethod* GetMethod(int entry) const;
    void CallUpdateMethod(int entry);
    void DelayedStart();
    bool WillUnloadScriptableObject();
    bool DidAwake() const { return m_DidAwake; }
    bool DidStart() const { return m_DidStart; }
    bool IsDestroying() const { return m_IsDestroying; }

private:
    void CheckMissingScript();
    void SetClassAndRebuild(MonoClass* klass, MonoObject* instance);
    void RebuildScriptInstance(MonoClass* klass, MonoObject* instance);
    void CallAwake();
    bool IsGameObjectActive() const;
    bool IsScriptableObjectType() const;
    std::string GetObjectScriptingClassName() const;

    int m_Script = 0;
    std::string m_Name;
    MonoScriptCache* m_Cache = nullptr;
    ScriptingMethod* const* m_Methods = nullptr;
    size_t m_MethodCount = 0;
    BehaviourListNode m_UpdateNode;
    BehaviourListNode m_FixedUpdateNode;
    BehaviourListNode m_LateUpdateNode;
    bool m_DidAwake = false;
    bool m_DidStart = false;
    bool m_IsDestroying = false;
};

// Registers the script component class in place of the class table's placeholder.
void RegisterMonoBehaviourClass();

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
