/*
 * Takes the current scene down and brings a loaded level in, with one entry point per load mode.
 * Each integration registers the queued objects before it awakens them. The replacing and
 * first-scene modes rebind the global managers in between and end in the shared manager steps,
 * while the additive mode keeps the current managers and merges lightmap settings last. Later
 * subsystems are reached through a table of hooks, where an empty hook is skipped. Scene objects
 * are tracked by instance ID, since destroying one can take others along.
 */
#include "Runtime/Player/Engine/LevelSteps.h"
#include "Runtime/Player/Engine/LightmapMerging.h"

#include "Runtime/Core/GameObjects/DestroyObjectChecked.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/Core/Modules/RuntimeInitRegistry.h"
#include "Runtime/Core/Objects/LoadedObjectQueue.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Player/AssetUnloading/UnloadUnusedAssets.h"
#include "Runtime/Player/Loop/MonotonicTicks.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"

namespace
{
// The flag is tested as a single bit, so hide flags of 5 survive just as 4 does; a persistent
// object survives whatever its flags.
bool SurvivesSceneUnload(const Object& object)
{
    return (object.GetHideFlags() & kHideFlagDontDestroyOnLoad) != 0 || object.IsPersistent();
}

void Run(PlayerLoopHook hook)
{
    if (hook)
        hook();
}

// The physics manager's after-load step, the delayed calls due at level load and the quality
// settings of the level: the common tail of a replacing load and of the first scene.
void AfterLevelManagersLoaded()
{
    if (GameManager* physics = GetGlobalManagerIfExists(kPhysicsManagerSlot))
        physics->OnAfterLoad(0);
    const PlayerLoopServices& services = GetPlayerLoopServices();
    if (services.delayedCallUpdate)
        services.delayedCallUpdate(16);
    if (QualitySettings* quality = GetQualitySettingsPtr())
        quality->ApplySettings();
}
} // namespace

// Appends without clearing, so entries the caller already had stay in front.
void CollectSceneGameObjects(std::vector<int>& instanceIDs)
{
    std::vector<Object*> objects;
    FindAllDerivedObjects(Corva::GameObject::ClassID, &objects, 0);
    for (Object* object : objects)
        if (!SurvivesSceneUnload(*object))
            instanceIDs.push_back(object->GetInstanceID());
}

void UnloadCurrentScene()
{
    const uint64_t start = GetMonotonicTicks();
    std::vector<int> collected;
    CollectSceneGameObjects(collected);
    // Roots first, so each hierarchy goes in one destruction; then whatever is left.
    for (int instanceID : collected)
    {
        // Looked up afresh each time, because an earlier root may already have taken this object
        // with it.
        Object* object = FindInstanceID(instanceID);
        if (!object || !Object::IsDerivedFrom(object->GetClassID(), Corva::GameObject::ClassID))
            continue;
        Transform* transform = static_cast<Corva::GameObject*>(object)->GetTransform();
        if (transform && !transform->GetParent())
            DestroyObjectChecked(object, true);
    }
    // Children of destroyed roots no longer resolve here. What can remain is, for example, an
    // unflagged object whose parent is kept: it has a parent, so the first pass left it.
    for (int instanceID : collected)
        DestroyObjectChecked(FindInstanceID(instanceID), true);

    // IDs are noted in one pass and destroyed in another, so no slot changes while the slots are
    // walked.
    std::vector<int> levelManagers;
    for (int slot = 0; slot < kGlobalManagerSlotCount; ++slot)
    {
        GameManager* manager = GetGlobalManagerIfExists(slot);
        if (manager && Object::IsDerivedFrom(manager->GetClassID(), LevelGameManager::ClassID))
            levelManagers.push_back(manager->GetInstanceID());
    }
    for (int instanceID : levelManagers)
        DestroyObjectChecked(FindInstanceID(instanceID), true);

    // This callback row runs after the objects and level managers are gone, and its time counts in
    // the printed figure.
    GetGlobalCallbacks().Invoke(2);
    const double elapsedMs = float(MonotonicTicksToSeconds(GetMonotonicTicks() - start)) * 1000.0;
    PrintfToConsole("UnloadTime: %f ms\n", elapsedMs);
}

void AwakeLoadedLevelObjects(const std::string& levelPath, LoadedObjectQueue& queue)
{
    // The level file's stream is released before its objects awaken, unless the file was loaded
    // from memory.
    if (PersistentManager* persistent = GetPersistentManager())
        if (!persistent->IsMemoryLoadedFile(levelPath))
            persistent->UnloadStream(levelPath);
    queue.AwakeAllByID(3);
}

void IntegrateReplacingLevel(const std::string& levelPath, LoadedObjectQueue& queue)
{
    queue.RegisterAll();
    RebindManagersAfterLoad(&queue);
    AwakeLoadedLevelObjects(levelPath, queue);
    FinishLevelLoad();
}

void IntegrateAdditiveLevel(const std::string& levelPath, LoadedObjectQueue& queue)
{
    queue.RegisterAll();
    AwakeLoadedLevelObjects(levelPath, queue);
    // The merge finds loaded objects by instance ID, so it depends on the registration above. It
    // also destroys the loaded settings object, so it has to follow the awakening.
    MergeLoadedLightmapSettings(queue);
}

void IntegrateFirstScene(LoadedObjectQueue& queue)
{
    // Level managers from before the scene go first, ahead of registering and rebinding the
    // scene's own.
    DestroyLevelManagers();
    queue.RegisterAll();
    RebindManagersAfterLoad(&queue);
    AwakeLoadedLevelObjects("mainData", queue);
    AfterLevelManagersLoaded();
}

// Unused assets and cached buffers are dropped before the full managed collection; particles and
// renderers are then brought up to date, and the manager steps close the load.
void FinishLevelLoad()
{
    const PlayerLoopServices& services = GetPlayerLoopServices();
    UnloadUnusedAssets(true);
    Run(services.textMeshCacheClear);
    if (services.renderBufferGarbageCollect)
        services.renderBufferGarbageCollect(0);
    GetGfxDevice().InvalidateState();
    Run(services.managedFullCollect);
    Run(services.particlesLevelLoadUpdate);
    Run(services.renderManagerUpdateAllRenderers);
    AfterLevelManagersLoaded();
}
