/*
 * Starts the engine in two stages and shuts it down. InitializeEngine registers and initializes
 * the classes, then InitializeEngineGraphics starts the job scheduler, runs the post-init
 * callbacks and loads the built-in resources. CleanupEngine destroys the objects first and the
 * class and service state after them. Much of the work goes through the hooks in
 * PlayerLoopServices, and a hook that is not set is skipped, so the order of the calls is the main
 * thing this code fixes.
 */
#include "Runtime/Player/Engine/EngineInitialization.h"

#include <string>
#include <vector>

#include "Platform/System/ProcessorCount.h"
#include "Runtime/Core/GameObjects/DestroyObjectChecked.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Messages/MessageIdentifier.h"
#include "Runtime/Core/Modules/RuntimeInitRegistry.h"
#include "Runtime/Core/Objects/EngineClassTable.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Threads/JobScheduler.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Player/Engine/LevelSteps.h"
#include "Runtime/Player/Loop/EnginePlayerLoopPasses.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"
#include "Runtime/Player/Preload/PreloadData.h"
#include "Runtime/Serialize/BuiltinResources/BuiltinResourceManager.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile/EngineVersion.h"

#ifndef CORVA_BUILD_COMMIT
// Must be a string literal, because EngineVersionText joins it to its neighbours at compile time.
// The default gives a version text ending in " (unknown)".
#define CORVA_BUILD_COMMIT "unknown"
#endif

namespace
{
bool g_EngineGraphicsInitialized = false;
ProcessorCountSource g_ProcessorCount = &GetProcessorCount;

void Run(PlayerLoopHook hook)
{
    if (hook)
        hook();
}

bool KeptOverLevelChange(const Object& object)
{
    return (object.GetHideFlags() & kHideFlagDontDestroyOnLoad) != 0;
}

// Walks every live object, looked up again by ID before use since each step destroys some.
template <class Visit>
void ForEachLiveObject(Visit&& visit)
{
    // The list is taken once, so objects created during a walk are not visited by it.
    std::vector<int> ids;
    FindAllDerivedObjectIDs(Object::ClassID, &ids, 0);
    for (int id : ids)
        if (Object* object = FindInstanceID(id))
            visit(*object);
}

bool IsGameObject(const Object& object)
{
    return Object::IsDerivedFrom(object.GetClassID(), Corva::GameObject::ClassID);
}

bool IsGameManager(const Object& object)
{
    return Object::IsDerivedFrom(object.GetClassID(), GameManager::ClassID);
}
} // namespace

// Null restores the default source. The scheduler reads the count when graphics are initialized,
// so a replacement has to be set before that to affect it.
void SetEngineProcessorCountSource(ProcessorCountSource source)
{
    g_ProcessorCount = source ? source : &GetProcessorCount;
}

int GetEngineJobWorkerCount()
{
    return JobScheduler::WorkerCountForProcessors(g_ProcessorCount());
}

bool InitializeEngine()
{
    const PlayerLoopServices& services = GetPlayerLoopServices();
    // The calling thread becomes the main thread.
    Thread::SetMainThreadID(Thread::GetCurrentThreadID());
    RegisterPreloadDataClass();
    Run(services.registerShaderClasses);
    Run(services.registerRendererClasses);
    RegisterEngineClassCallbacks();
    // All class registrations of this function come before this call, and the class init callbacks
    // run only after the manager hooks below.
    Object::InitializeAllClasses();
    MessageHandler::StaticInitialize();
    BuildGlobalManagerClassIDs();
    Run(services.renderBufferManagerCreate);
    Run(services.screenManagerInit);
    Run(services.guiManagerCreate);
    Object::CallClassInitCallbacks();
    InstallEnginePlayerLoopPasses();
    return true;
}

std::string EngineVersionText()
{
    std::string text = kCorvaEngineVersion;
    text += " (" CORVA_BUILD_COMMIT ")";
    return text;
}

bool InitializeEngineGraphics()
{
    // Makes repeated calls harmless: they succeed without creating a second scheduler.
    if (g_EngineGraphicsInitialized)
        return true;
    const PlayerLoopServices& services = GetPlayerLoopServices();
    PrintfToConsole("Initialize engine version: %s\n", EngineVersionText().c_str());
    CreateJobSchedulerForProcessors(g_ProcessorCount());
    Run(services.shaderPropertyStateInit);
    Object::CallClassPostInitCallbacks();
    if (MessageHandler* messages = GetMessageHandler())
        messages->Initialize();
    InitializeBuiltinResources();
    Run(services.loadErrorShader);
    // Set before the callbacks run, so one that calls this function again returns at once.
    g_EngineGraphicsInitialized = true;
    GetGlobalCallbacks().Invoke(5);
    return true;
}

// Destroys objects in stages: scene game objects, then everything else except managers, then the
// managers, then whatever is left. In the first two stages, objects kept over level changes go
// last. Persistent game objects are passed over by the first two walks and fall to the later ones.
void CleanupAllObjects()
{
    const PlayerLoopServices& services = GetPlayerLoopServices();
    ForEachLiveObject([](Object& object) {
        if (IsGameObject(object) && !KeptOverLevelChange(object) && !object.IsPersistent())
            DestroyObjectChecked(&object, true);
    });
    ForEachLiveObject([](Object& object) {
        if (IsGameObject(object) && !object.IsPersistent())
            DestroyObjectChecked(&object, true);
    });

    LockObjectRegistry();
    Run(services.textMeshCacheClear);
    Run(services.renderBufferCleanup);
    ForEachLiveObject([](Object& object) {
        if (!IsGameManager(object) && !KeptOverLevelChange(object))
            DestroySingleObject(&object);
    });
    ForEachLiveObject([](Object& object) {
        if (!IsGameManager(object))
            DestroySingleObject(&object);
    });
    // Managers go in reverse slot order, after the objects that may still use them. Slot 0 is not
    // handled here.
    for (int slot = kGlobalManagerSlotCount - 1; slot >= 1; --slot)
    {
        GameManager* manager = GetGlobalManagerIfExists(slot);
        if (!manager)
            continue;
        // The tie to the persistent manager is cut while the object still exists, and the slot is
        // cleared after destruction so that lookups do not return a dead manager.
        if (PersistentManager* persistent = GetPersistentManager())
            persistent->MakeObjectUnpersistent(manager->GetInstanceID(), false);
        DestroySingleObject(manager);
        SetGlobalManager(slot, nullptr);
    }
    // Takes what the earlier walks left, including managers that were not in one of the slots
    // above.
    ForEachLiveObject([](Object& object) { DestroySingleObject(&object); });
    Run(services.materialsDropPropertySheets);
    Run(services.screenshotWriterWait);
    UnlockObjectRegistry();
}

void CleanupEngine()
{
    const PlayerLoopServices& services = GetPlayerLoopServices();
    // Rendering is finished before any object it may be using is destroyed.
    GetGfxDevice().FinishRendering();
    Run(services.textMeshCacheClear);
    CleanupAllObjects();
    FreeMessageIdentifierList();
    // Runs after all objects are gone, since destroying them still relies on their classes.
    Object::CallClassCleanupCallbacks();
    Run(services.releaseErrorShader);
    Run(services.releaseShaderPropertyState);
    Run(services.renderBufferManagerDelete);
    Run(services.guiManagerCleanup);
    DestroyJobScheduler();
    Run(services.screenManagerRelease);
}
