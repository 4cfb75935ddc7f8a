/*
 * Brings the engine up in stages that the caller runs in order: process runtime, engine without
 * graphics, graphics, first scene. The same "mainData" serves three of them: its preloaded
 * managers come first, the global managers follow once the graphics work, and it is then loaded as
 * the scene itself. The two engine stages print a line and return false on failure, so the caller
 * can stop there. One flag pairs runtime start with teardown, which runs from an explicit call or
 * at process exit.
 */
#include "Runtime/Player/Startup/PlayerStartup.h"

#include <cstdlib>
#include <vector>

#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Managers/AsyncOperation.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Serialize/PersistentManager/PersistentManagerFileSource.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Objects/LoadedObjectQueue.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Startup/StaticInitList.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Player/Engine/EngineInitialization.h"
#include "Runtime/Player/Levels/LevelLoadState.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"
#include "Runtime/Player/Preload/PreloadLevelOperation.h"
#include "Runtime/Player/Preload/PreloadManager.h"
#include "Runtime/Player/Startup/PlayerShell.h"
#include "Runtime/Player/Startup/PlayerState.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"

namespace
{
bool g_RuntimeInitialized = false;
// Kept apart from g_RuntimeInitialized because teardown clears that flag: starting the runtime
// again afterwards must not register a second exit handler.
bool g_TeardownRegistered = false;

void TeardownAtExit()
{
    PlayerStaticTeardown();
}

// A refused "mainData" leaves no manager behind: whatever the loading produced goes.
void DiscardLoadedManagers()
{
    // The IDs are gathered before anything is destroyed and each is looked up again, so an object
    // already gone by its turn is skipped.
    std::vector<int> ids;
    FindAllDerivedObjectIDs(GameManager::ClassID, &ids, 0);
    for (int id : ids)
        if (Object* manager = FindInstanceID(id))
            DestroySingleObject(manager);
    for (int slot = 0; slot < kGlobalManagerSlotCount; ++slot)
        SetGlobalManager(slot, nullptr);
}
} // namespace

void PlayerRuntimeInit()
{
    if (g_RuntimeInitialized)
        return;
    Thread::SetMainThreadID(Thread::GetCurrentThreadID());
    g_RuntimeInitialized = true;
    MemoryManagerThreadInitialize();
    RunStaticInitializers();
    if (!g_TeardownRegistered)
    {
        g_TeardownRegistered = true;
        std::atexit(&TeardownAtExit);
    }
}

void PlayerStaticTeardown()
{
    if (!g_RuntimeInitialized)
        return;
    // Cleared first, so the exit handler returns at once when the shell has already torn down.
    g_RuntimeInitialized = false;
    RunStaticCleanups();
    SetApplicationFolder(std::string());
    GetMemoryManager().FrameMaintenance(true);
    MemoryManagerThreadCleanup();
}

void RemapDefaultResources(PersistentManager& persistent, const std::string& applicationFolder)
{
    persistent.SetPathRemap("library/corva default resources",
                            AppendPathName(applicationFolder, "Data/corva default resources"));
}

bool PlayerInitEngineNoGraphics(const std::string& dataFolder, const std::string& applicationFolder)
{
    // Checked before the persistent manager is made, so this refusal has nothing to undo. A folder
    // named "mainData" is refused here too.
    if (!IsFileCreated(AppendPathName(dataFolder, "mainData")))
    {
        PrintfErrorToConsole("No mainData file was found, quitting player!\n");
        return false;
    }
    PersistentManager* persistent = InitPathNamePersistentManager();
    // Must come before PreloadGlobalManagers, whose file reads go through this source.
    InstallPlayerManagerFileSource(*persistent);
    SetApplicationFolder(dataFolder);
    RemapDefaultResources(*persistent, applicationFolder);
    // The key is lowered while the target keeps its case: "resources/corva_builtin_extra" leads to
    // "Resources/corva_builtin_extra".
    persistent->SetPathRemap(ToLower("Resources/corva_builtin_extra"), "Resources/corva_builtin_extra");
    if (!InitializeEngine())
    {
        PrintfToConsole("PlayerInitEngineNoGraphics: InitializeEngine failed\n");
        return false;
    }
    const std::string error = PreloadGlobalManagers("mainData");
    if (!error.empty())
    {
        DiscardLoadedManagers();
        PrintfToConsole("PlayerInitEngineNoGraphics settings: %s\n", error.c_str());
        return false;
    }
    return true;
}

bool PlayerInitEngineGraphics()
{
    if (!InitializeEngineGraphics())
    {
        PrintfToConsole("PlayerInitEngineGraphics: InitializeEngineGraphics failed\n");
        return false;
    }
    // Null and an empty reason both mean that the GPU is supported.
    const char* unsupported = GetGPUUnsupportedReason(GetGraphicsCaps());
    if (unsupported && *unsupported)
    {
        PrintfToConsole("PlayerInitEngineGraphics: GPU not supported; %s\n", unsupported);
        return false;
    }
    // Comes after the GPU check, so a refused device sends no report.
    GetPlayerShell().SendHardwareStatistics();
    const std::string error = LoadGlobalManagers("mainData");
    if (!error.empty())
    {
        PrintfToConsole("PlayerInitEngineGraphics: %s\n", error.c_str());
        return false;
    }
    if (PlayerLoopHook loadDefaultFont = GetPlayerLoopServices().loadDefaultFont)
        loadDefaultFont();
    return true;
}

void PlayerLoadFirstScene()
{
    ResetLevelState(0);
    {
        // The queue lives only in this block and is gone before the preload manager starts on the
        // scene.
        LoadedObjectQueue queue(kMemSerialization);
        RebindManagersAfterLoad(&queue);
    }
    PreloadManager& preload = GetPreloadManager();
    PlayerShell& shell = GetPlayerShell();
    const std::string scene = shell.PlatformLevelPath("mainData");
    const std::string sharedAssets = shell.PlatformLevelPath("sharedassets0.assets");
    AsyncOperation* operation = preload.LoadLevel(scene, sharedAssets, 0, kLoadFirstScene, true);
    // Blocks until the load is done; the caller's hold on the operation is given up only after
    // that.
    preload.WaitForAll();
    operation->Release();
    // Reset after the blocking load, not before it, so the first frame does not start from a time
    // taken before the load.
    if (TimeManager* time = GetTimeManager())
        time->ResetTime();
}
