/*
 * Keeps the tables that tie native class IDs to managed classes, and the registries and script
 * caches shared by scripting code. The constructor builds the registries and claims the global
 * slot if it is free; FillCommonClasses and RebuildClassIDToScriptingClass then resolve classes
 * through them. The free functions reach the manager through that slot, and those that look up a
 * class or ID answer null or -1 when it is empty. Script cache searches and changes are made under
 * ScriptingRegistryLock.
 */
#include "Runtime/Mono/ScriptingManager.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Objects/ObjectDefines.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Mono/IScriptingMethodFactory.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingTypeRegistry.h"

namespace
{
constexpr const char* kEngineAssembly = "CorvaEngine.dll";
constexpr const char* kEngineNamespace = "CorvaEngine";
} // namespace

ScriptingManager::ScriptingManager(int memoryLabel, ObjectCreationMode mode, IScriptingTypeProvider* provider,
                                   IScriptingMethodFactory* factory)
    : GlobalGameManager(memoryLabel, mode), m_TypeProvider(provider), m_MethodFactory(factory)
{
    // The type registry comes first because the method registry is given a pointer to it.
    m_TypeRegistry = new ScriptingTypeRegistry(provider);
    m_MethodRegistry = new ScriptingMethodRegistry(factory, m_TypeRegistry);
    // A second manager made only to be written (or read and thrown away) leaves the slot alone.
    if (!GetGlobalManagerIfExists(kMonoManagerSlot))
        SetGlobalManager(kMonoManagerSlot, this);
}

ScriptingManager::~ScriptingManager()
{
    // Both caches are emptied while both registries still exist. The method registry is then
    // deleted before the type registry it was given, and the factory it was built with goes last.
    m_TypeRegistry->InvalidateCache();
    m_MethodRegistry->InvalidateCache();
    delete m_MethodRegistry;
    delete m_TypeRegistry;
    delete m_MethodFactory;
}

MonoClass* ScriptingManager::GetTypeOrLog(const char* assembly, const char* nameSpace, const char* className)
{
    MonoClass* klass = m_TypeRegistry->GetType(assembly, nameSpace, className);
    if (!klass)
        ErrorString(FormatString("Unable to find type [%s]%s.%s", assembly, nameSpace, className));
    return klass;
}

ScriptingMethod* ScriptingManager::GetMethodOrLog(const char* assembly, const char* nameSpace, const char* className,
                                                  const char* methodName)
{
    ScriptingMethod* method = m_MethodRegistry->GetMethodInAssembly(assembly, nameSpace, className, methodName, 0);
    if (!method)
        ErrorString(FormatString("Unable to find method %s in [%s]%s.%s", methodName, assembly, nameSpace, className));
    return method;
}

// Driven by a table: each entry names a class or method and holds a pointer to the record member
// that receives it. A failed lookup stores null, so users of the record must allow for that.
void ScriptingManager::FillCommonClasses(CommonScriptingClasses& record)
{
    MonoManager* mono = GetMonoManagerIfExists();
    for (const CommonClassEntry& entry : kCommonClassEntries)
    {
        if (entry.methodName)
        {
            // Optional methods are looked up silently; with any other lookup kind a missing method
            // is logged.
            record.*entry.methodMember =
                entry.lookup == kCommonOptional
                    ? m_MethodRegistry->GetMethodInAssembly(entry.assembly, entry.nameSpace, entry.className,
                                                            entry.methodName, 0)
                    : GetMethodOrLog(entry.assembly, entry.nameSpace, entry.className, entry.methodName);
            continue;
        }
        MonoClass* klass = nullptr;
        switch (entry.lookup)
        {
        case kCommonRequired:
            klass = GetTypeOrLog(entry.assembly, entry.nameSpace, entry.className);
            break;
        case kCommonOptional:
            klass = m_TypeRegistry->GetType(entry.assembly, entry.nameSpace, entry.className);
            break;
        case kCommonEngineClass:
            klass = mono ? mono->FindEngineClass(entry.className, false) : nullptr;
            break;
        case kCommonLoadedImages:
            klass = m_TypeProvider->FindClassInLoadedImages(entry.assembly, entry.nameSpace, entry.className);
            break;
        case kCommonEnumBase:
            klass = mono_get_enum_class();
            break;
        case kCommonSingleArray:
            // Rank 1 over the single-precision class gives the managed type float[].
            klass = mono_array_class_get(mono_get_single_class(), 1);
            break;
        }
        record.*entry.classMember = klass;
    }
}

void ScriptingManager::RebuildClassIDToScriptingClass()
{
    std::vector<int> classIDs;
    Object::FindAllDerivedClasses(Object::ClassID, classIDs, false);
    int highest = 0;
    for (int id : classIDs)
        highest = std::max(highest, id);
    // The table is indexed directly by class ID, so IDs 1, 4 and 8 give nine slots, with the
    // unused ones null.
    m_ClassIDToClass.assign((size_t)highest + 1, nullptr);
    m_ClassToClassID.clear();

    MonoClass* engineObject = m_TypeRegistry->GetType(kEngineAssembly, kEngineNamespace, "Object");
    // Leaves a table of nulls and an empty reverse list, so lookups answer null and -1.
    if (!engineObject)
        return;
    auto managedClassFor = [&](int classID) -> MonoClass* {
        MonoClass* klass =
            m_TypeRegistry->GetType(kEngineAssembly, kEngineNamespace, Object::ClassIDToName(classID).c_str());
        // A class that merely shares a native class's name is rejected unless it derives from the
        // engine's Object.
        return klass && ScriptingClassIsSubclassOf(klass, engineObject) ? klass : nullptr;
    };
    for (int classID : classIDs)
    {
        // Climbs the native hierarchy to the nearest class with a managed counterpart. If B
        // derives from A and only A has one, B's slot gets A's managed class.
        for (int current = classID; current >= 0; current = Object::GetSuperClassID(current))
        {
            if (MonoClass* klass = managedClassFor(current))
            {
                m_ClassIDToClass[(size_t)classID] = klass;
                break;
            }
        }
        // The reverse list takes only a class's own counterpart. Adding inherited ones would let
        // B's ID replace A's for the same managed class.
        if (MonoClass* own = managedClassFor(classID))
        {
            // Inserting at the lower bound keeps the list sorted by pointer, which the binary
            // search in ClassIDForScriptingClass depends on.
            auto at = std::lower_bound(m_ClassToClassID.begin(), m_ClassToClassID.end(), own,
                                       [](const std::pair<MonoClass*, int>& pair, MonoClass* k) { return pair.first < k; });
            if (at != m_ClassToClassID.end() && at->first == own)
                at->second = classID;
            else
                m_ClassToClassID.insert(at, std::make_pair(own, classID));
        }
    }
}

MonoClass* ScriptingManager::ClassIDToScriptingClass(int classID) const
{
    if (classID < 0 || (size_t)classID >= m_ClassIDToClass.size())
        return nullptr;
    return m_ClassIDToClass[(size_t)classID];
}

// Finds exact counterparts only; a script class deriving from one gives -1.
// ScriptingClassToClassID is the lookup that climbs to base classes.
int ScriptingManager::ClassIDForScriptingClass(MonoClass* klass) const
{
    auto at = std::lower_bound(m_ClassToClassID.begin(), m_ClassToClassID.end(), klass,
                               [](const std::pair<MonoClass*, int>& pair, MonoClass* k) { return pair.first < k; });
    return at != m_ClassToClassID.end() && at->first == klass ? at->second : -1;
}

MonoObject* ScriptingManager::NewObject(MonoClass* klass)
{
    return ScriptingObjectNew(klass);
}

ScriptingManager* GetScriptingManager()
{
    return static_cast<ScriptingManager*>(GetGlobalManager(kMonoManagerSlot));
}

ScriptingManager* GetScriptingManagerIfExists()
{
    return static_cast<ScriptingManager*>(GetGlobalManagerIfExists(kMonoManagerSlot));
}

MonoClass* ScriptingClassForClassID(int classID)
{
    ScriptingManager* manager = GetScriptingManagerIfExists();
    return manager ? manager->ClassIDToScriptingClass(classID) : nullptr;
}

// Fills one of two forms: a class with ID 4 gives 0, 4 and null, while an unlisted class gives 1,
// -1 and the class itself.
void ClassIDOrScriptingClass(MonoClass* klass, int& isScriptClass, int& classID, MonoClass*& scriptClass)
{
    ScriptingManager* manager = GetScriptingManagerIfExists();
    const int id = manager ? manager->ClassIDForScriptingClass(klass) : -1;
    isScriptClass = id == -1 ? 1 : 0;
    classID = id;
    scriptClass = id == -1 ? klass : nullptr;
}

int ScriptingClassToClassID(MonoClass* klass)
{
    ScriptingManager* manager = GetScriptingManagerIfExists();
    if (!manager)
        return -1;
    const CommonScriptingClasses& common = manager->GetCommonClasses();
    int result = -1;
    // Climbs the managed parents until a name matches a native class, and stops on leaving the
    // engine's Object hierarchy.
    while (klass && ScriptingClassIsSubclassOf(klass, common.engineObject))
    {
        const char* name = mono_class_get_name(klass);
        // ScriptableObject takes the class ID of MonoBehaviour, so classes derived from it resolve
        // to that ID too.
        if (std::strcmp(name, "ScriptableObject") == 0 && std::strcmp(mono_class_get_namespace(klass), kEngineNamespace) == 0)
            name = "MonoBehaviour";
        int id = Object::ClassNameToID(name);
        // A script may happen to share its name with an unrelated native class. That ID is
        // discarded, and the climb goes on to the parent, up to MonoBehaviour if need be.
        if (id >= 0 && ScriptingClassIsSubclassOf(klass, common.monoBehaviour) &&
            !Object::IsDerivedFrom(id, kMonoBehaviourClassID))
            id = -1;
        result = id;
        if (id >= 0)
            return id;
        klass = mono_class_get_parent(klass);
    }
    return result;
}

MonoScriptCache* ScriptingManager::FindScriptCache(UInt32 identityHash, const std::string& identity) const
{
    Mutex::AutoLock lock(ScriptingRegistryLock());
    auto range = m_ScriptCaches.equal_range(identityHash);
    for (auto it = range.first; it != range.second; ++it)
    {
        // Different identities can share a hash, so the full identity decides within the range.
        if (it->second->identity == identity)
            return it->second;
    }
    return nullptr;
}

void ScriptingManager::RegisterScriptCache(MonoScriptCache* cache)
{
    Mutex::AutoLock lock(ScriptingRegistryLock());
    // FindScriptCache takes the same lock again, so the lock has to be re-entrant. Holding it
    // across both steps keeps two threads from entering the same identity twice.
    if (!FindScriptCache(cache->identityHash, cache->identity))
        m_ScriptCaches.emplace(cache->identityHash, cache);
}

bool ScriptingManager::DropScriptCacheIfLast(MonoScriptCache* cache)
{
    Mutex::AutoLock lock(ScriptingRegistryLock());
    auto range = m_ScriptCaches.equal_range(cache->identityHash);
    for (auto it = range.first; it != range.second; ++it)
    {
        // Matches by pointer, so a cache that was never entered, because its identity already had
        // one, gives false. The count is tested and the entry erased under one hold of the lock,
        // so FindScriptCache cannot hand the cache out in between.
        if (it->second == cache && cache->GetRefCount() == 1)
        {
            m_ScriptCaches.erase(it);
            return true;
        }
    }
    return false;
}
