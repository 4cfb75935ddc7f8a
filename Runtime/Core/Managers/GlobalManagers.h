#pragma once
// The global manager table: one slot per kind of game manager, filled from the main data file
// (slots 0-16, global managers) and from each scene (slots 17-21, level managers).

#include <string>
#include <utility>
#include <vector>

class GameManager;
class LoadedObjectQueue;

enum GlobalManagerSlot
{
    kPlayerSettingsSlot = 0,
    kInputManagerSlot = 1,
    kTagManagerSlot = 2,
    kAudioManagerSlot = 3,
    kScriptMapperSlot = 4,
    kMonoManagerSlot = 5,
    kGraphicsSettingsSlot = 6,
    kTimeManagerSlot = 7,
    kDelayedCallManagerSlot = 8,
    kPhysicsManagerSlot = 9,
    kBuildSettingsSlot = 10,
    kQualitySettingsSlot = 11,
    kResourceManagerSlot = 12,
    kNetworkManagerSlot = 13,
    kMasterServerInterfaceSlot = 14,
    kNavMeshLayersSlot = 15,
    kPhysics2DSettingsSlot = 16,
    kSceneSettingsSlot = 17,
    kRenderSettingsSlot = 18,
    kHaloManagerSlot = 19,
    kLightmapSettingsSlot = 20,
    kNavMeshSettingsSlot = 21,
    kGlobalManagerSlotCount = 22,
    kFirstLevelManagerSlot = 17,
};

struct GlobalManagerSlots
{
    GameManager* managers[kGlobalManagerSlotCount];
    int classIDs[kGlobalManagerSlotCount];
};

GameManager* GetGlobalManager(int slot);
GameManager* GetGlobalManagerIfExists(int slot);
void SetGlobalManager(int slot, GameManager* manager);
GlobalManagerSlots& GetGlobalManagerSlots();
// The class name each slot holds ("NetworkManager" for slot 13, which no class of this build has).
const char* GetGlobalManagerSlotClassName(int slot);

// Looks every slot's class up by name; run after the classes are registered.
void BuildGlobalManagerClassIDs();

// What the manager loading needs of the persistent manager.
class GlobalManagerFileSource
{
public:
    virtual ~GlobalManagerFileSource() = default;
    // The persistent manager's lock, held while a file's object list is read.
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    // Every object of the serialized file at path, in file order, as (class ID, instance ID).
    // False when the persistent manager has no file for the path.
    virtual bool ListObjectsInFile(const std::string& path, std::vector<std::pair<int, int>>& objects) = 0;
    // The memory label the loader gives the objects it creates.
    virtual int GetObjectMemoryLabel() = 0;
    // Raises the persistent instance-ID counter to at least the value.
    virtual void RaiseInstanceIDCounter(int atLeast) = 0;
};
void SetGlobalManagerFileSource(GlobalManagerFileSource* source);
GlobalManagerFileSource* GetGlobalManagerFileSource();

// Error text, empty on success.
std::string PreloadGlobalManagers(const std::string& path);
std::string LoadGlobalManagers(const std::string& path);
// Integrates the first bucket of the queue (may be null: nothing loaded) and rebinds every slot.
void RebindManagersAfterLoad(LoadedObjectQueue* queue);
void DestroyLevelManagers();

// Creates a manager of the class from code with default values (null when the class cannot be produced).
GameManager* CreateGameManagerFromCode(int classID);
