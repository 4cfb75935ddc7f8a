#pragma once
// What every scripting service shares: the common managed classes, the class-ID tables, the
// method and type registries, the script caches and the set of scripts. The base of the Mono
// manager (global manager slot 5).

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoScriptSet.h"
#include "Runtime/Mono/ScriptingTypes.h"

class IScriptingMethodFactory;
class IScriptingTypeProvider;
class ScriptingMethodRegistry;
class ScriptingTypeRegistry;
class MonoScriptCache;

class ScriptingManager : public GlobalGameManager
{
public:
    ScriptingManager(int memoryLabel, ObjectCreationMode mode, IScriptingTypeProvider* provider,
                     IScriptingMethodFactory* factory);
    ~ScriptingManager() override;

    virtual void RebuildClassIDToScriptingClass();
    virtual bool IsScriptingManagerQuery() const { return false; }

    void FillCommonClasses(CommonScriptingClasses& record);
    MonoClass* GetTypeOrLog(const char* assembly, const char* nameSpace, const char* className);
    ScriptingMethod* GetMethodOrLog(const char* assembly, const char* nameSpace, const char* className,
                                    const char* methodName);

    MonoClass* ClassIDToScriptingClass(int classID) const;
    int ClassIDForScriptingClass(MonoClass* klass) const;
    MonoObject* NewObject(MonoClass* klass);

    CommonScriptingClasses& GetCommonClasses() { return m_CommonClasses; }
    ScriptingMethodRegistry& GetMethodRegistry() { return *m_MethodRegistry; }
    ScriptingTypeRegistry& GetTypeRegistry() { return *m_TypeRegistry; }
    MonoScriptSet& GetScripts() { return m_Scripts; }

    // The shared script caches (under ScriptingRegistryLock): the cache of this identity or null;
    // entering a cache whose identity has none (never replacing); and erasing the entry of a
    // cache whose only remaining reference is the table's, true when the caller must release it.
    MonoScriptCache* FindScriptCache(UInt32 identityHash, const std::string& identity) const;
    void RegisterScriptCache(MonoScriptCache* cache);
    bool DropScriptCacheIfLast(MonoScriptCache* cache);
    size_t GetScriptCacheCount() const { return m_ScriptCaches.size(); }
    const std::vector<MonoClass*>& GetClassIDTable() const { return m_ClassIDToClass; }

protected:
    MonoScriptSet m_Scripts;
    CommonScriptingClasses m_CommonClasses;
    std::vector<MonoClass*> m_ClassIDToClass;
    // Shared script caches by identity hash; identities that share a hash get one entry each.
    std::multimap<UInt32, MonoScriptCache*> m_ScriptCaches;
    std::vector<std::pair<MonoClass*, int>> m_ClassToClassID;
    ScriptingMethodRegistry* m_MethodRegistry = nullptr;
    ScriptingTypeRegistry* m_TypeRegistry = nullptr;
    IScriptingTypeProvider* m_TypeProvider = nullptr;
    IScriptingMethodFactory* m_MethodFactory = nullptr;
};

ScriptingManager* GetScriptingManager();
ScriptingManager* GetScriptingManagerIfExists();
MonoClass* ScriptingClassForClassID(int classID);
// isScriptClass 0 with the class ID of an engine class, else 1 with the class itself.
void ClassIDOrScriptingClass(MonoClass* klass, int& isScriptClass, int& classID, MonoClass*& scriptClass);
// The engine class ID of any managed class; -1 for a class not derived from the engine's Object.
int ScriptingClassToClassID(MonoClass* klass);
