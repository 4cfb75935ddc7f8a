/*
 * Looks up managed classes by name or by runtime class and keeps the provider's answers in two
 * maps. A name lookup that finds a class fills both, so a later lookup by that class needs no
 * provider call. Entries stay until InvalidateCache empties both maps together.
 */
#include "Runtime/Mono/ScriptingTypeRegistry.h"

#include "Runtime/Mono/IScriptingTypeProvider.h"
#include "Runtime/Mono/ScriptingClasses.h"

MonoClass* ScriptingTypeRegistry::GetType(const char* assemblyName, const char* nameSpace, const char* className)
{
    const std::string assembly = assemblyName ? assemblyName : "";
    const std::string space = nameSpace ? nameSpace : "";
    // An empty namespace gives the bare class name, with no leading dot. className, unlike the
    // other two, must not be null.
    const std::string fullName = space.empty() ? std::string(className) : space + "." + className;
    auto key = std::make_pair(assembly, fullName);
    auto found = m_ByName.find(key);
    if (found != m_ByName.end())
        return found->second;
    MonoClass* runtimeClass = m_Provider->FindClassInLoadedImages(assembly.c_str(), space.c_str(), className);
    MonoClass* record = runtimeClass ? m_Provider->ClassToTypeRecord(runtimeClass) : nullptr;
    // A miss is stored as null, so a class that becomes available later is found only after
    // InvalidateCache.
    m_ByName.emplace(std::move(key), record);
    if (runtimeClass)
        m_ByRuntimeClass.emplace(runtimeClass, record);
    return record;
}

MonoClass* ScriptingTypeRegistry::GetType(MonoClass* runtimeClass)
{
    if (!runtimeClass)
        return nullptr;
    auto found = m_ByRuntimeClass.find(runtimeClass);
    if (found != m_ByRuntimeClass.end())
        return found->second;
    MonoClass* record = m_Provider->ClassToTypeRecord(runtimeClass);
    m_ByRuntimeClass.emplace(runtimeClass, record);
    return record;
}

void ScriptingTypeRegistry::InvalidateCache()
{
    m_ByName.clear();
    m_ByRuntimeClass.clear();
}

MonoClass* ClassFromSystemType(ScriptingTypeRegistry& registry, MonoObject* systemType)
{
    return ScriptingClassFromTypeObject(systemType, registry);
}
