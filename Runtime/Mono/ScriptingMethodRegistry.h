#pragma once
// Caches the answers to "which method of this class has this name and fits these flags" and
// owns every method record it hands out (released by InvalidateCache).

#include <map>
#include <string>
#include <vector>

#include "Runtime/Mono/ScriptingTypes.h"

struct ScriptingMethod;
class IScriptingMethodFactory;
class ScriptingTypeRegistry;
class Mutex;

// The one lock of the method registry and the script-cache table: a script asset read on the
// loading thread builds its cache while the main thread builds or releases others.
Mutex& ScriptingRegistryLock();

class ScriptingMethodRegistry
{
public:
    ScriptingMethodRegistry(IScriptingMethodFactory* factory, ScriptingTypeRegistry* typeRegistry);
    ~ScriptingMethodRegistry();
    ScriptingMethodRegistry(const ScriptingMethodRegistry&) = delete;
    ScriptingMethodRegistry& operator=(const ScriptingMethodRegistry&) = delete;

    ScriptingMethod* GetMethod(MonoClass* klass, const char* methodName, int flags = 0);
    ScriptingMethod* GetMethodInAssembly(const char* assemblyName, const char* nameSpace, const char* className,
                                         const char* methodName, int flags = 0);
    ScriptingMethod* GetMethodRecord(MonoMethod* method);
    void AllMethodsInClass(MonoClass* klass, std::vector<ScriptingMethod*>& out, int flags = 0);
    // Releases every distinct record exactly once, then empties both caches.
    void InvalidateCache();

private:
    // A cached answer: a record, or "not found" for the flags it was asked with.
    struct Answer
    {
        ScriptingMethod* method;
        int notFoundFlags;
    };
    typedef std::map<std::string, std::vector<Answer>> NameMap;

    std::map<MonoClass*, NameMap> m_ByClass;
    std::map<MonoMethod*, ScriptingMethod*> m_ByMethod;
    IScriptingMethodFactory* m_Factory;
    ScriptingTypeRegistry* m_TypeRegistry;
};
