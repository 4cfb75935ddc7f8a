#pragma once
// The asset that names one script class (class 115): class name, namespace and assembly, the
// execution order and a properties hash. Bound at load time to its managed class, whose shared
// method cache the script instances reach through it.

#include <string>

#include "Runtime/Core/Objects/TextAsset.h"
#include "Runtime/Mono/ScriptingTypes.h"

class MonoScriptCache;

class MonoScript : public TextAsset
{
    CORVA_OBJECT_CLASS(MonoScript, TextAsset, 115)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    MonoScript(int memoryLabel, ObjectCreationMode mode);
    ~MonoScript() override;

    void OnAfterLoad(int mode) override;
    void OnAfterLoadThreaded() override;
    bool QueryClassFlag() const override { return true; }
    const std::string& GetScriptClassName() const override { return m_ClassName; }

    // Sets the text and names, clears the properties hash and enters the script in the
    // scripting manager's set of scripts; the execution order stays.
    void Init(const std::string& text, const std::string& className, const std::string& nameSpace,
              const std::string& assemblyName, bool isEditorScript);
    void InitFromClass(MonoClass* klass);
    // Binds the class named by the assembly, namespace and class name (possibly none).
    void Rebuild();
    void SetClass(MonoClass* klass);

    MonoClass* GetClass() const;
    int GetScriptType() const;
    MonoScriptCache* GetScriptCache() const { return m_Cache; }
    std::string GetScriptFullClassName() const;
    const std::string& GetNameSpace() const { return m_Namespace; }
    const std::string& GetAssemblyName() const { return m_AssemblyName; }
    int GetExecutionOrder() const { return m_ExecutionOrder; }
    void SetExecutionOrder(int order) { m_ExecutionOrder = order; }
    UInt32 GetPropertiesHash() const { return m_PropertiesHash; }
    void SetPropertiesHash(UInt32 hash) { m_PropertiesHash = hash; }
    bool IsEditorScript() const { return m_IsEditorScript; }

private:
    int m_ExecutionOrder = 0;
    UInt32 m_PropertiesHash = 0;
    MonoScriptCache* m_Cache = nullptr;
    std::string m_ClassName;
    std::string m_Namespace;
    std::string m_AssemblyName;
    bool m_IsEditorScript = false;
};

// A run-time script for a class that has none: registered, initialised from the class and bound.
MonoScript* CreateMonoScriptForClass(MonoClass* klass);
// Registers MonoScript and gives the Mono manager its view of scripts.
void RegisterMonoScriptClasses();

template <class TransferFunction>
void MonoScript::Transfer(TransferFunction& transfer)
{
    // The text and path of a text asset are not stored for scripts.
    NamedObject::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    else
    {
        if constexpr (TransferFunction::IsBuildingTypeTree())
            transfer.SetVersion(4);
        transfer.Transfer(m_ExecutionOrder, "m_ExecutionOrder", 0x10);
        transfer.Transfer(m_PropertiesHash, "m_PropertiesHash", 0x10);
        transfer.Transfer(m_ClassName, "m_ClassName", 0x10);
        transfer.Transfer(m_Namespace, "m_Namespace", 0x10);
        transfer.Transfer(m_AssemblyName, "m_AssemblyName", 0x10);
        transfer.Transfer(m_IsEditorScript, "m_IsEditorScript", kMetaFileReferenceMember);
    }
}
