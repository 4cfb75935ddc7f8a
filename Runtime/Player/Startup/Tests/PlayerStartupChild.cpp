// A player process: the start-up a shell runs, over the data folder given as the argument, then
// 100 frames and the quit. Each failed check ends the process with its own status and a line on
// standard error, so the test that starts it sees which one.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Managers/Tests/ManagerTestSupport.h"
#include "Runtime/Core/Modules/RuntimeInitRegistry.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Player/Levels/LevelLoading.h"
#include "Runtime/Player/Loop/PlayerLoop.h"
#include "Runtime/Player/Preload/PreloadData.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Player/Startup/PlayerShell.h"
#include "Runtime/Player/Startup/PlayerStartup.h"
#include "Runtime/Player/Startup/PlayerState.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"

namespace
{
[[noreturn]] void Fail(int status, const char* what)
{
    std::fprintf(stderr, "startup check failed: %s\n", what);
    std::fflush(stderr);
    std::_Exit(status);
}

int CountLiveObjects()
{
    std::vector<int> ids;
    FindAllDerivedObjectIDs(Object::ClassID, &ids, 0);
    return (int)ids.size();
}

int CountLiveGameObjects()
{
    std::vector<int> ids;
    FindAllDerivedObjectIDs(Corva::GameObject::ClassID, &ids, 0);
    return (int)ids.size();
}

// Keeps how many game objects were alive at each preference write of the quit.
class SyncRecordingShell final : public PlayerShell
{
public:
    void SyncPlayerPrefs() override { gameObjectsAtSync.push_back(CountLiveGameObjects()); }
    std::vector<int> gameObjectsAtSync;
};
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        Fail(64, "no data folder given");
    const std::string dataFolder = argv[1];
    const std::string mode = argc > 2 ? argv[2] : "full";

    PlayerRuntimeInit();
    // Where scripting start-up would run the module registry; the managers this build does not
    // have yet are stand-ins on their class IDs.
    ManagerTesting::RegisterStandInManagerCallbacks();
    RuntimeInitCleanupRegistry::RunInitializers();
    if (!PlayerInitEngineNoGraphics(dataFolder, dataFolder))
    {
        // The refused data leaves no manager in a slot.
        for (int slot = 0; slot < kGlobalManagerSlotCount; ++slot)
            if (GetGlobalManagerIfExists(slot))
                Fail(10, "a manager stayed in its slot after a refused start");
        if (CountLiveObjects() != 0)
            Fail(11, "objects stayed after a refused start");
        std::fflush(stdout);
        return 1;
    }
    if (mode == "no-graphics")
        return 0;
    if (!PlayerInitEngineGraphics())
        Fail(3, "PlayerInitEngineGraphics");
    PlayerLoadFirstScene();

    PersistentManager* persistent = GetPersistentManager();
    Object* preloaded = FindInstanceID(persistent->InstanceIDForPathAndLocalID("sharedassets0.assets", 2));
    if (!preloaded || preloaded->GetClassID() != PreloadData::ClassID)
        Fail(4, "the preload list's asset was not loaded with the first scene");
    GameManager* sceneManager = GetGlobalManagerIfExists(kRenderSettingsSlot);
    // Loaded, not made from code (which gives negative IDs).
    if (!sceneManager || sceneManager->GetInstanceID() <= 0)
        Fail(5, "the first scene's level manager is not in its slot");
    if (GetLoadedLevelIndex() != 0 || GetLoadedLevelName() != "Main")
        Fail(6, "the first scene is not the loaded level");

    const int firstFrame = GetPlayerFrameCount();
    for (int frame = 0; frame < 100; ++frame)
        if (!PlayerLoop(false, true, nullptr))
            Fail(7, "a frame failed");
    if (GetPlayerFrameCount() - firstFrame != 100)
        Fail(8, "the frame count did not advance by 100");
    if (!(GetTimeManager()->GetCurTime() > 0.0))
        Fail(9, "the time did not advance");

    SyncRecordingShell shell;
    SetPlayerShell(&shell);
    // A scene object made at run time, as scripts make them: the quit destroys it.
    auto* made = static_cast<Corva::GameObject*>(
        Object::Produce(Corva::GameObject::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    made->ResetToDefaults();
    made->SetName("made at run time");
    made->OnAfterLoad(0);
    if (CountLiveGameObjects() == 0)
        Fail(15, "no game object to destroy at the quit");
    if (!PlayerQuitAndCleanup(true, true))
        Fail(12, "the quit was refused");
    // What scripts store while their objects are destroyed reaches the disk: the quit writes the
    // preferences again once no game object is left.
    if (shell.gameObjectsAtSync.empty() || shell.gameObjectsAtSync.back() != 0)
        Fail(16, "the quit wrote no preferences after the scene's objects were destroyed");
    SetPlayerShell(nullptr);
    PlayerStaticTeardown();
    if (CountLiveObjects() != 0)
        Fail(13, "engine objects are left after the quit");
    if (GetPersistentManager())
        Fail(14, "the persistent manager is left after the quit");
    std::printf("player ran 100 frames and quit\n");
    return 0;
}
