/*
 * Ties a script asset to the managed class it names and holds that tie as one counted reference on
 * a shared method cache. Loading on either thread and creation at run time end in Rebuild, which
 * asks the Mono manager for the class, and then in SetClass, which swaps the cache. The
 * registration function at the end installs the callbacks through which other scripting code reads
 * a script's class, name and execution order.
 */
#include "Runtime/Mono/MonoScript.h"

#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Objects/LoadedObjectQueue.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptingComponentHost.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(MonoScript, false)
CORVA_IMPLEMENT_OBJECT_SERIALIZE(MonoScript)

namespace
{
// The bit of an after-load mode for objects read on the loading thread, bound there already.
constexpr int kLoadedOnLoadingThread = 0x2;
constexpr int kCreatedAtRunTime = 4;

bool HoldsZeroByte(const std::string& text)
{
    return text.find('\0') != std::string::npos;
}

const MonoScriptClassAccess kMonoScriptAccess = {
    [](Object* script) { return static_cast<MonoScript*>(script)->GetClass(); },
    [](Object* script) { return static_cast<MonoScript*>(script)->GetScriptClassName(); },
};
} // namespace

MonoScript::MonoScript(int memoryLabel, ObjectCreationMode mode) : TextAsset(memoryLabel, mode)
{
}

MonoScript::~MonoScript()
{
    // Gives back the reference that SetClass took; other scripts bound to the same class may still
    // hold the cache.
    if (m_Cache)
        m_Cache->Release();
    m_Cache = nullptr;
}

void MonoScript::OnAfterLoad(int mode)
{
    TextAsset::OnAfterLoad(mode);
    // Objects with this bit were bound by OnAfterLoadThreaded. The run-time mode 4 has the bit
    // clear (4 & 2 is 0), so such scripts are bound here.
    if (!(mode & kLoadedOnLoadingThread))
        Rebuild();
}

void MonoScript::OnAfterLoadThreaded()
{
    Rebuild();
}

// Changes the names but not the bound cache: until Rebuild runs, GetClass still answers for the
// old names.
void MonoScript::Init(const std::string& text, const std::string& className, const std::string& nameSpace,
                      const std::string& assemblyName, bool isEditorScript)
{
    SetScript(text);
    m_ClassName = className;
    m_Namespace = nameSpace;
    m_AssemblyName = assemblyName;
    m_PropertiesHash = 0;
    m_IsEditorScript = isEditorScript;
    if (ScriptingManager* manager = GetScriptingManagerIfExists())
        manager->GetScripts().insert(MonoScriptReference{GetInstanceID()});
}

void MonoScript::InitFromClass(MonoClass* klass)
{
    const char* name = ScriptingClassGetName(klass);
    const char* nameSpace = ScriptingClassGetNamespace(klass);
    const char* assembly = ScriptingClassGetAssemblyName(klass);
    Init(std::string(), name ? name : "", nameSpace ? nameSpace : "",
         AppendPathNameExtension(assembly ? assembly : "", "dll"), false);
}

void MonoScript::Rebuild()
{
    MonoClass* klass = nullptr;
    MonoManager* manager = GetMonoManagerIfExists();
    // Names come from asset files: one holding a zero byte names no class (the runtime would
    // read only its first part).
    if (manager && !m_ClassName.empty() && !HoldsZeroByte(m_ClassName) && !HoldsZeroByte(m_Namespace) &&
        !HoldsZeroByte(m_AssemblyName))
        klass = manager->FindClassInAssembly(m_AssemblyName.c_str(), m_Namespace.c_str(), m_ClassName.c_str());
    // A null class is bound too, so a script with a missing class still gets a cache that records
    // that state.
    SetClass(klass);
}

void MonoScript::SetClass(MonoClass* klass)
{
    MonoScriptCache* previous = m_Cache;
    // The new cache is bound before the old one is released: both can be the same object, and
    // releasing first could destroy it.
    m_Cache = BindMonoScriptCache(klass, this);
    if (previous)
        previous->Release();
}

MonoClass* MonoScript::GetClass() const
{
    return m_Cache ? m_Cache->klass : nullptr;
}

int MonoScript::GetScriptType() const
{
    // -1 means that no cache was ever bound; a missing class reports the type stored in its cache.
    return m_Cache ? m_Cache->scriptType : -1;
}

std::string MonoScript::GetScriptFullClassName() const
{
    if (m_Namespace.empty())
        return m_ClassName;
    return m_Namespace + "." + m_ClassName;
}

MonoScript* CreateMonoScriptForClass(MonoClass* klass)
{
    MonoScript* script = static_cast<MonoScript*>(Object::Produce(MonoScript::ClassID, 0, kMemBaseObject,
                                                                  kCreateAndRegister));
    if (!script)
        return nullptr;
    script->ResetToDefaults();
    script->InitFromClass(klass);
    // Must follow InitFromClass, because the rebuild looks the class up by the names set there.
    script->OnAfterLoad(kCreatedAtRunTime);
    return script;
}

void RegisterMonoScriptClasses()
{
    if (!Object::HasClassCallbacks(MonoScript::ClassID))
        Object::RegisterClassCallbacks(MonoScript::ClassID, &MonoScript::RegisterClass, nullptr, nullptr, nullptr);
    SetMonoScriptClassAccess(&kMonoScriptAccess);
    RegisterMonoBehaviourClass();
    SetScriptExecutionOrderSource([](int instanceID) {
        auto* behaviour = static_cast<MonoBehaviour*>(ResolvePPtr(instanceID, MonoBehaviour::ClassID));
        MonoScript* script = behaviour ? behaviour->GetScript() : nullptr;
        // An ID that resolves to no behaviour, or a behaviour without a script, counts as order 0.
        return script ? script->GetExecutionOrder() : 0;
    });
    InstallMonoScriptingComponentHost();
}
