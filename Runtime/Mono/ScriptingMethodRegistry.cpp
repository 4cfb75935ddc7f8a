/*
 * Answers method lookups from two caches and asks the factory for a record on a miss. GetMethod
 * caches by class and name and climbs to the base classes; GetMethodRecord caches by runtime
 * method. A record found by name is entered in the second cache too. The caches are read and
 * changed under ScriptingRegistryLock. InvalidateCache gives the records back to the factory, so
 * pointers handed out before it must not be used afterwards.
 */
#include "Runtime/Mono/ScriptingMethodRegistry.h"

#include <set>

#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Mono/IScriptingMethodFactory.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Mono/ScriptingMethodFilter.h"
#include "Runtime/Mono/ScriptingTypeRegistry.h"

Mutex& ScriptingRegistryLock()
{
    // A function-local static is built on first use, so the lock also works for callers that run
    // during static initialisation.
    static Mutex lock;
    return lock;
}

bool ScriptingMethodMatchesFlags(const ScriptingMethod* method, int flags)
{
    return MethodSignatureMatchesFlags(flags, method->isInstance != 0, ScriptingMethodParamCount(method));
}

ScriptingMethodRegistry::ScriptingMethodRegistry(IScriptingMethodFactory* factory, ScriptingTypeRegistry* typeRegistry)
    : m_Factory(factory), m_TypeRegistry(typeRegistry)
{
}

ScriptingMethodRegistry::~ScriptingMethodRegistry()
{
    // Releasing goes through m_Factory, so the factory has to outlive the registry.
    InvalidateCache();
}

ScriptingMethod* ScriptingMethodRegistry::GetMethod(MonoClass* klass, const char* methodName, int flags)
{
    // GetMethod calls itself for the parent class while holding this lock, so the mutex has to let
    // the same thread enter again.
    Mutex::AutoLock lock(ScriptingRegistryLock());
    if (!klass || !methodName)
        return nullptr;
    NameMap& names = m_ByClass[klass];
    auto found = names.find(methodName);
    if (found != names.end())
    {
        for (const Answer& answer : found->second)
        {
            // "Not found" holds only for the flags it was asked with: a static-only miss must not
            // hide an instance method from an instance lookup.
            if (!answer.method)
            {
                if (answer.notFoundFlags == flags)
                    return nullptr;
                continue;
            }
            if (ScriptingMethodMatchesFlags(answer.method, flags))
                return answer.method;
        }
    }

    // A miss here climbs one class per recursive call until a class has the method or the parent
    // is null. Every class passed on the way stores the answer: if C derives from B and B declares
    // Foo, asking C leaves the same record under both B and C, and the next lookup on C needs no
    // climb.
    ScriptingMethod* result = m_Factory->Produce(klass, methodName, flags);
    if (result)
    {
        // Reached later through its runtime method, the record is the same one.
        auto inserted = m_ByMethod.emplace(result->monoMethod, result);
        (void)inserted;
    }
    else if (!(flags & kScriptingMethodDontSearchBaseClasses))
        result = GetMethod(ScriptingClassGetParent(klass), methodName, flags);

    // The first answer stays first; later ones are kept behind it so that the registry still
    // holds (and releases) every record it handed out.
    m_ByClass[klass][methodName].push_back(Answer{result, result ? 0 : flags});
    return result;
}

ScriptingMethod* ScriptingMethodRegistry::GetMethodInAssembly(const char* assemblyName, const char* nameSpace,
                                                              const char* className, const char* methodName,
                                                              int flags)
{
    return GetMethod(m_TypeRegistry->GetType(assemblyName, nameSpace, className), methodName, flags);
}

ScriptingMethod* ScriptingMethodRegistry::GetMethodRecord(MonoMethod* method)
{
    Mutex::AutoLock lock(ScriptingRegistryLock());
    if (!method)
        return nullptr;
    auto found = m_ByMethod.find(method);
    if (found != m_ByMethod.end())
        return found->second;
    // A null result is cached as well, so a method whose record could not be made is not tried
    // again until InvalidateCache.
    ScriptingMethod* record = m_Factory->ProduceFromMethod(method);
    m_ByMethod.emplace(method, record);
    return record;
}

// Appends to out without clearing it, the class's own methods first and then each base's. Nothing
// is merged, so an override and the base method it replaces can both appear.
void ScriptingMethodRegistry::AllMethodsInClass(MonoClass* klass, std::vector<ScriptingMethod*>& out, int flags)
{
    Mutex::AutoLock lock(ScriptingRegistryLock());
    for (MonoClass* current = klass; current; current = ScriptingClassGetParent(current))
    {
        std::vector<ScriptingMethod*> declared;
        ScriptingClassGetMethods(current, *this, declared);
        for (ScriptingMethod* method : declared)
        {
            if (ScriptingMethodMatchesFlags(method, flags))
                out.push_back(method);
        }
        if (flags & kScriptingMethodDontSearchBaseClasses)
            break;
    }
}

void ScriptingMethodRegistry::InvalidateCache()
{
    Mutex::AutoLock lock(ScriptingRegistryLock());
    // One record can sit under several classes and in m_ByMethod too; the set reduces these to one
    // entry so that none is released twice. "Not found" answers add a null, which the release loop
    // skips.
    std::set<ScriptingMethod*> records;
    for (auto& byClass : m_ByClass)
        for (auto& byName : byClass.second)
            for (const Answer& answer : byName.second)
                records.insert(answer.method);
    for (auto& byMethod : m_ByMethod)
        records.insert(byMethod.second);
    for (ScriptingMethod* record : records)
    {
        if (record)
            m_Factory->Release(record);
    }
    m_ByClass.clear();
    m_ByMethod.clear();
}
