#pragma once
// Caches managed classes by (assembly name, full class name), misses included.

#include <map>
#include <string>
#include <utility>

#include "Runtime/Mono/ScriptingTypes.h"

class IScriptingTypeProvider;

class ScriptingTypeRegistry
{
public:
    explicit ScriptingTypeRegistry(IScriptingTypeProvider* provider) : m_Provider(provider) {}
    ScriptingTypeRegistry(const ScriptingTypeRegistry&) = delete;
    ScriptingTypeRegistry& operator=(const ScriptingTypeRegistry&) = delete;

    MonoClass* GetType(const char* assemblyName, const char* nameSpace, const char* className);
    MonoClass* GetType(MonoClass* runtimeClass);
    void InvalidateCache();

private:
    std::map<std::pair<std::string, std::string>, MonoClass*> m_ByName;
    std::map<MonoClass*, MonoClass*> m_ByRuntimeClass;
    IScriptingTypeProvider* m_Provider;
};

// The managed class of a System.Type object, through the registry.
MonoClass* ClassFromSystemType(ScriptingTypeRegistry& registry, MonoObject* systemType);
