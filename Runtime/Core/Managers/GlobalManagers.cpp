/*
 * Keeps the table that maps each slot to a class ID and a live manager, and fills it from data
 * files, from live objects or from code. BuildGlobalManagerClassIDs has to run first, because
 * every load path selects managers by the class IDs it stores. PreloadGlobalManagers binds the few
 * managers needed early, LoadGlobalManagers binds and checks the global ones, and
 * RebindManagersAfterLoad refreshes the whole table after a load. The file source supplies object
 * lists, and the code also runs without one.
 */
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Objects/ClassRecord.h"

#include <algorithm>
#include <map>
#include <set>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/LoadedObjectQueue.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/Strings/StringUtilities.h"

namespace
{
// Zero-initialised before any constructor runs: every slot starts empty.
GlobalManagerSlots g_Slots;
// Not owned here. While it is null, manager lists come out empty and created managers get the
// default memory label.
GlobalManagerFileSource* g_FileSource = nullptr;

// Indexed by slot number, so the order must match GlobalManagerSlot exactly; a swapped pair would
// bind managers to the wrong slots.
const char* const kSlotClassNames[kGlobalManagerSlotCount] = {
    "PlayerSettings",    "InputManager",     "TagManager",     "AudioManager",          "ScriptMapper",
    "MonoManager",       "GraphicsSettings", "TimeManager",    "DelayedCallManager",    "PhysicsManager",
    "BuildSettings",     "QualitySettings",  "ResourceManager", "NetworkManager",       "MasterServerInterface",
    "NavMeshLayers",     "Physics2DSettings", "SceneSettings", "RenderSettings",        "HaloManager",
    "LightmapSettings",  "NavMeshSettings",
};

// Pairs of (class ID, instance ID), sorted by class ID once BuildManagerList returns them.
typedef std::vector<std::pair<int, int>> ManagerList;

ManagerList BuildManagerList(const std::string& path)
{
    ManagerList list;
    if (!g_FileSource)
        return list;
    g_FileSource->Lock();
    std::vector<std::pair<int, int>> objects;
    if (g_FileSource->ListObjectsInFile(path, objects))
    {
        for (const auto& object : objects)
        {
            if (Object::IsDerivedFrom(object.first, GlobalGameManager::ClassID))
                list.push_back(object);
        }
        // FindInManagerList does a binary search and needs this order. The stable sort keeps file
        // order within a class, so with (98, 4) and (98, 9) in the file, the search for 98 lands
        // on instance 4.
        std::stable_sort(list.begin(), list.end(),
                         [](const std::pair<int, int>& a, const std::pair<int, int>& b) { return a.first < b.first; });
    }
    g_FileSource->Unlock();
    return list;
}

GameManager* FindInManagerList(const ManagerList& list, int classID)
{
    // lower_bound gives the first entry not below the wanted ID, which may belong to a higher
    // class, hence the equality test after it. Only the exact class matches; an entry of a derived
    // class is not found.
    auto it = std::lower_bound(list.begin(), list.end(), classID,
                               [](const std::pair<int, int>& entry, int wanted) { return entry.first < wanted; });
    if (it == list.end() || it->first != classID)
        return nullptr;
    return static_cast<GameManager*>(ResolvePPtr(it->second, GameManager::ClassID));
}

bool HoldsSlotClass(const Object* manager, int slot)
{
    return manager && Object::IsDerivedFrom(manager->GetClassID(), g_Slots.classIDs[slot]);
}
} // namespace

GameManager* GetGlobalManager(int slot)
{
    // The unsigned cast folds both range checks into one: slot -1 becomes a huge number and yields
    // null.
    return (unsigned)slot < (unsigned)kGlobalManagerSlotCount ? g_Slots.managers[slot] : nullptr;
}

GameManager* GetGlobalManagerIfExists(int slot)
{
    return GetGlobalManager(slot);
}

void SetGlobalManager(int slot, GameManager* manager)
{
    if ((unsigned)slot < (unsigned)kGlobalManagerSlotCount)
        g_Slots.managers[slot] = manager;
}

GlobalManagerSlots& GetGlobalManagerSlots()
{
    return g_Slots;
}

const char* GetGlobalManagerSlotClassName(int slot)
{
    return (unsigned)slot < (unsigned)kGlobalManagerSlotCount ? kSlotClassNames[slot] : "";
}

void BuildGlobalManagerClassIDs()
{
    // -1 marks a slot without a usable class; the loaders leave such a slot empty.
    for (int slot = 0; slot < kGlobalManagerSlotCount; ++slot)
        g_Slots.classIDs[slot] = -1;
    for (int slot = 0; slot < kGlobalManagerSlotCount; ++slot)
    {
        // The class table names every class of the engine, also those of modules this program is
        // built without; such a class has no factory and stands for an absent module, whose slot
        // stays empty instead of failing the load as a missing manager.
        const int classID = Object::ClassNameToID(kSlotClassNames[slot]);
        const ClassRecord* record = classID == -1 ? nullptr : Object::FindClassRecord(classID);
        // An abstract class is accepted even without a factory, since a live object of a derived
        // class can still fill its slot.
        if (record && (record->factory || record->isAbstract))
            g_Slots.classIDs[slot] = classID;
    }
}

void SetGlobalManagerFileSource(GlobalManagerFileSource* source)
{
    g_FileSource = source;
}

GlobalManagerFileSource* GetGlobalManagerFileSource()
{
    return g_FileSource;
}

// Builds a manager as if it had been loaded: defaults first, then the after-load hook, then the
// class name as its name. The result is not put in a slot; the caller does that.
GameManager* CreateGameManagerFromCode(int classID)
{
    // This guard is what makes the static_cast at the end valid.
    if (!Object::IsDerivedFrom(classID, GameManager::ClassID))
        return nullptr;
    const int label = g_FileSource ? g_FileSource->GetObjectMemoryLabel() : kMemBaseObject;
    Object* object = Object::Produce(classID, 0, label, kCreateAndRegister);
    if (!object)
        return nullptr;
    object->ResetToDefaults();
    object->OnAfterLoad(0);
    object->SetName(Object::ClassIDToName(classID).c_str());
    return static_cast<GameManager*>(object);
}

std::string PreloadGlobalManagers(const std::string& path)
{
    // What the engine needs before graphics exist, in this order.
    static const int kPreloadSlots[] = {kPlayerSettingsSlot, kInputManagerSlot, kBuildSettingsSlot,
                                        kGraphicsSettingsSlot, kQualitySettingsSlot};
    const ManagerList list = BuildManagerList(path);
    for (int i = 0; i < (int)(sizeof(kPreloadSlots) / sizeof(kPreloadSlots[0])); ++i)
    {
        const int slot = kPreloadSlots[i];
        // A slot whose class ID is -1 finds nothing here, so an absent class fails the preload,
        // whereas LoadGlobalManagers skips it.
        GameManager* manager = FindInManagerList(list, g_Slots.classIDs[slot]);
        // The slot is written before the check, so after a failure the earlier slots stay bound
        // and the failing one holds whatever was found.
        SetGlobalManager(slot, manager);
        if (!HoldsSlotClass(manager, slot))
            return FormatString("Could..... not preload global game manager #%i   i=%i", slot, i);
    }
    return std::string();
}

// Works in two passes. The first takes each global manager from the file or creates it; the second
// discards those bindings and rebuilds them from the objects that are really alive, which exposes
// missing and duplicate managers.
std::string LoadGlobalManagers(const std::string& path)
{
    const ManagerList list = BuildManagerList(path);
    for (int slot = 0; slot < kFirstLevelManagerSlot; ++slot)
    {
        const int classID = g_Slots.classIDs[slot];
        if (classID == -1)
        {
            SetGlobalManager(slot, nullptr);
            continue;
        }
        GameManager* manager = FindInManagerList(list, classID);
        if (!manager)
        {
            manager = CreateGameManagerFromCode(classID);
            PrintfToConsole("Loading manager failed, creating from code %d\n", classID);
        }
        SetGlobalManager(slot, manager);
    }

    // Every slot must now hold exactly one live manager of its kind.
    std::string error;
    for (int slot = 0; slot < kGlobalManagerSlotCount; ++slot)
    {
        SetGlobalManager(slot, nullptr);
        const int classID = g_Slots.classIDs[slot];
        if (classID == -1)
            continue;
        std::vector<Object*> found;
        FindAllDerivedObjects(classID, &found, 0);
        // The slot's class decides what is found, so anything that is not a GameManager is dropped
        // before the cast below.
        found.erase(std::remove_if(found.begin(), found.end(),
                                   [](Object* object) {
                                       return !Object::IsDerivedFrom(object->GetClassID(), GameManager::ClassID);
                                   }),
                    found.end());
        // Level slots are bound here too when exactly one manager exists, but none or several is
        // no error for them, as scenes supply those later. Problems of global slots are collected,
        // so one message names them all.
        if (found.size() == 1)
            SetGlobalManager(slot, static_cast<GameManager*>(found[0]));
        else if (slot < kFirstLevelManagerSlot)
            error += (found.empty() ? " Missing " : " Too many instances of ") + Object::ClassIDToName(classID);
    }
    if (!error.empty())
        return FormatString("PlayerLoadGlobalManagers: %s\n", error.c_str());

    // Objects created from now on get IDs clear of everything the loader handed out so far.
    if (g_FileSource)
        g_FileSource->RaiseInstanceIDCounter(10000);
    EnsureRuntimeInstanceIDRange();
    return std::string();
}

void RebindManagersAfterLoad(LoadedObjectQueue* queue)
{
    if (queue)
    {
        // The bucket is integrated before the search below, so that the managers it brings can be
        // bound.
        queue->AwakeBucketByID(0, 3);
        queue->ClearBucket(0);
    }

    // Grouped by exact class, unlike the derived search in LoadGlobalManagers.
    std::map<int, std::set<Object*>> byClass;
    std::vector<Object*> managers;
    FindAllDerivedObjects(GameManager::ClassID, &managers, 0);
    for (Object* manager : managers)
        byClass[manager->GetClassID()].insert(manager);

    for (int slot = 0; slot < kGlobalManagerSlotCount; ++slot)
    {
        SetGlobalManager(slot, nullptr);
        const int classID = g_Slots.classIDs[slot];
        if (classID == -1)
            continue;
        GameManager* manager = nullptr;
        auto it = byClass.find(classID);
        if (it != byClass.end() && !it->second.empty())
        {
            // Duplicates are reported but do not stop the load. The set is ordered by pointer, so
            // the one bound is not necessarily the first loaded.
            if (it->second.size() > 1)
                ErrorString("Multiple managers are loaded of type: " + Object::ClassIDToName(classID));
            manager = static_cast<GameManager*>(*it->second.begin());
        }
        else
            manager = CreateGameManagerFromCode(classID);
        SetGlobalManager(slot, manager);
    }
}

void DestroyLevelManagers()
{
    // IDs are gathered before anything is destroyed, because each destructor changes the table
    // being walked. Every ID is then looked up again right before its object is destroyed.
    dynamic_array<int> instanceIDs(kMemDynamicArray);
    for (int slot = 0; slot < kGlobalManagerSlotCount; ++slot)
    {
        GameManager* manager = GetGlobalManager(slot);
        if (manager && Object::IsDerivedFrom(manager->GetClassID(), LevelGameManager::ClassID))
            instanceIDs.push_back(manager->GetInstanceID());
    }
    // Destroying a manager clears its slot.
    for (int instanceID : instanceIDs)
        DestroySingleObject(FindInstanceID(instanceID));
}
