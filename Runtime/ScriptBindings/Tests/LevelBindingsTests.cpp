// Level loading from C#: LoadLevelAsync by name, by index and by streamed name over scene files
// written in the test and listed in the build settings, a coroutine waiting for the load, the
// keep list, the refused names, the frame rate and run-in-background.
#include <gtest/gtest.h>
#include <mono/metadata/object.h>

#include <string>
#include <vector>

#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Managers/AsyncOperation.h"
#include "Runtime/Core/Managers/BuildSettings.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/PlayerSettings.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingObjectWithHandle.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/Mono/Tests/ScriptWorld.h"
#include "Runtime/Player/Levels/LevelLoadState.h"
#include "Runtime/Player/Preload/PreloadManager.h"
#include "Runtime/Player/Startup/PlayerShell.h"
#include "Runtime/Player/Startup/PlayerState.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Serialize/PersistentManager/Tests/PersistentManagerTestSupport.h"
#include "Runtime/Serialize/SerializedFile/Tests/SerializedFileWriter.h"

namespace
{
using namespace ScriptWorld;

// The shared tail of the refusal message. Each check puts the requested name and index in front of
// it, as in "Level 'Nowhere' (-1) ".
const char kNotInBuild[] = "couldn't be loaded because it has not been added to the build settings.\nTo add a level "
                           "to the build settings use the menu File->Build Settings...";

// Keeps each notified frame rate in order, so a test can tell a single notification from a
// repeated one.
class RecordingPlayerShell : public PlayerShell
{
public:
    void NotifyFramerateChange(int framesPerSecond) override { rates.push_back(framesPerSecond); }
    std::vector<int> rates;
};

// Value arguments go in as addresses and references as the object pointers themselves. An empty
// list becomes a null pointer, for probe methods without parameters.
MonoObject* Probe(const char* method, std::vector<void*> arguments = {})
{
    return MonoTesting::CallStatic(MonoTesting::EngineClass("LevelProbe"), method,
                                   arguments.empty() ? nullptr : arguments.data());
}

// The text is the current level's index, its name in quotes and whether a load is running: "-1 ''
// True" while the first load is under way, "1 'Play' False" once it is done.
std::string State()
{
    return ScriptingStringToStd((MonoString*)Probe("State"));
}

bool Bool(MonoObject* boxed)
{
    return boxed && *static_cast<MonoBoolean*>(mono_object_unbox(boxed)) != 0;
}

// The fallback for a null result is a number that no check here expects, so a missing result
// cannot pass as a real value.
int Int(MonoObject* boxed)
{
    return boxed ? *static_cast<int*>(mono_object_unbox(boxed)) : -999;
}

MonoObject* Name(const char* text)
{
    return (MonoObject*)CreateScriptingStringFromCString(text);
}

// The native operation behind a returned managed AsyncOperation.
AsyncOperation* OperationOf(MonoObject* managed)
{
    return managed ? static_cast<AsyncOperation*>(GetHandleObjectRecord(managed)) : nullptr;
}

// The tests share one runtime and its global managers, so each starts by rewriting the level files
// and clearing the load state, trace and captured log. The build settings are made once, by the
// first test that finds their slot empty, and stay for the later ones.
class LevelBindingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Ensure();
        SerializeTesting::EnsurePersistTestClasses();
        if (!GetGlobalManagerIfExists(kBuildSettingsSlot))
        {
            auto* build = static_cast<BuildSettings*>(
                Object::Produce(BuildSettings::ClassID, 0, kMemBaseObject, kCreateAndRegister));
            // Position in this list is the level index: Title 0, Play 1, End 2. Scripts name a
            // level by its file name without folder and extension, and case does not matter:
            // "play" and "end" are found.
            build->levels = {"Assets/Scenes/Title.scene", "Assets/Scenes/Play.scene", "Assets/Scenes/End.scene"};
            build->OnAfterLoad(0);
            SetGlobalManager(kBuildSettingsSlot, build);
        }
        // Level 0 is the host's own "mainData"; levels 1 and 2 are written here.
        WriteLevel("level0");
        // File numbers trail level indices by one: "level0" is level 1 (Play) and "level1" is
        // level 2 (End).
        WriteLevel("level1");
        ResetLevelState(-1);
        // The returned text is dropped on purpose, so that a test's first trace check sees only
        // its own entries.
        TakeTrace();
        MonoTesting::ClearCaptured();
    }

    // A load still running here would otherwise finish during the next test and change the level
    // state it has just reset.
    void TearDown() override { GetPreloadManager().WaitForAll(); }

    // Returns void because ASSERT_TRUE needs that. A failed write ends only this helper, and the
    // calling test runs on with the failure recorded.
    static void WriteLevel(const std::string& name)
    {
        SerializeTesting::FixtureFile file;
        file.objects.push_back(SerializeTesting::MakeAsset(1, "level asset", 7));
        ASSERT_TRUE(SerializeTesting::WriteFileBytes(AppendPathName(MonoTesting::BundleDataFolder(), name),
                                                     SerializeTesting::WriteFixtureFile(file)));
    }
};

TEST_F(LevelBindingsTest, ACoroutineYieldingTheLoadResumesOnceTheLevelIsIntegratedAndKeptObjectsSurvive)
{
    Corva::GameObject& holder = MakeGameObject("Waiter");
    MonoBehaviour& waiter = AddScript(holder, "LevelWaiter");
    const int holderID = holder.GetInstanceID();
    Corva::GameObject& marked = MakeGameObject("Marked");
    Corva::GameObject& markedByObject = MakeGameObject("MarkedByObject");
    Corva::GameObject& other = MakeGameObject("Other");
    // The IDs are taken now because the load destroys whatever is not kept, after which a
    // reference such as the one to "Other" must not be touched. Survival is then checked by
    // looking up the IDs.
    const int markedID = marked.GetInstanceID();
    const int markedByObjectID = markedByObject.GetInstanceID();
    const int otherID = other.GetInstanceID();
    // Chooses which of the two classes the probe goes through, so that each route keeps one
    // object.
    int throughApplication = 1;
    Probe("Keep", {ScriptingWrapperFor(&marked), &throughApplication});
    throughApplication = 0;
    Probe("Keep", {ScriptingWrapperFor(&markedByObject), &throughApplication});
    // Null and dead targets are ignored, through either class.
    Corva::GameObject& gone = MakeGameObject("Gone");
    // The wrapper is fetched while the object is alive; destroying the object afterwards leaves a
    // managed reference whose native side is gone.
    MonoObject* dead = ScriptingWrapperFor(&gone);
    DestroySingleObject(&gone);
    const size_t kept = GetLevelLoadState().keepList.size();
    for (int through : {0, 1})
    {
        Probe("Keep", {nullptr, &through});
        Probe("Keep", {dead, &through});
    }
    EXPECT_EQ(GetLevelLoadState().keepList.size(), kept);

    void* arguments[] = {Name("play")};
    CallOn(waiter, "Begin", arguments);
    // The coroutine has run up to its yield: it holds an operation, but the current level is still
    // -1 and the load is reported as running.
    EXPECT_EQ(TakeTrace(), "asked:operation;");
    EXPECT_EQ(State(), "-1 '' True");
    GetPreloadManager().WaitForAll();
    // The player loop's preload step hands completed operations to their waiting coroutines.
    GetPreloadManager().Update();
    Frame(0.02);
    EXPECT_EQ(TakeTrace(), "resumed:1:Play;");
    // The request said "play", while the state reports "Play", the spelling in the build settings.
    EXPECT_EQ(State(), "1 'Play' False");
    EXPECT_NE(FindInstanceID(holderID), nullptr);
    EXPECT_NE(FindInstanceID(markedID), nullptr);
    EXPECT_NE(FindInstanceID(markedByObjectID), nullptr);
    EXPECT_EQ(FindInstanceID(otherID), nullptr);
}

TEST_F(LevelBindingsTest, ByIndexByStreamedNameAndUnknownLevels)
{
    int index = 2;
    MonoObject* byIndex = Probe("ByIndex", {&index});
    ASSERT_NE(OperationOf(byIndex), nullptr);
    GetPreloadManager().WaitForAll();
    EXPECT_TRUE(OperationOf(byIndex)->IsDone());
    EXPECT_EQ(State(), "2 'End' False");

    // A streamed level the persistent manager knows, listed nowhere in the build settings.
    WriteLevel("BuildPlayer-Bonus");
    // The file already exists on disk, but that alone does not make the level loadable.
    EXPECT_FALSE(Bool(Probe("CanLoadByName", {Name("Bonus")})));
    // Called for its side effect: asking for an ID makes the path known to the persistent manager,
    // and the same query succeeds afterwards.
    GetPersistentManager()->InstanceIDForPathAndLocalID("BuildPlayer-Bonus", 1);
    EXPECT_TRUE(Bool(Probe("CanLoadByName", {Name("Bonus")})));
    EXPECT_TRUE(Bool(Probe("CanLoadByName", {Name("end")})));
    MonoObject* streamed = Probe("ByName", {Name("Bonus")});
    ASSERT_NE(OperationOf(streamed), nullptr);
    GetPreloadManager().WaitForAll();
    // A streamed level has no place in the build settings, so it is current by name with index -1.
    EXPECT_EQ(State(), "-1 'Bonus' False");

    struct Case
    {
        const char* method;
        const char* name;
        int index;
        std::string message;
    };
    // With three levels listed, index 3 is the first past the end and -5 lies below the range.
    // Requests by name report index -1, and requests by index report an empty name.
    const Case cases[] = {
        {"ByName", "Nowhere", -1, std::string("Level 'Nowhere' (-1) ") + kNotInBuild},
        {"ByIndex", nullptr, 3, std::string("Level '' (3) ") + kNotInBuild},
        {"ByIndex", nullptr, -5, std::string("Level '' (-5) ") + kNotInBuild},
        {"Additive", "Nowhere", -1, std::string("Level 'Nowhere' (-1) ") + kNotInBuild},
    };
    for (const Case& c : cases)
    {
        MonoTesting::ClearCaptured();
        int levelIndex = c.index;
        MonoObject* result = c.name ? Probe(c.method, {Name(c.name)}) : Probe(c.method, {&levelIndex});
        EXPECT_EQ(result, nullptr) << c.method << " " << (c.name ? c.name : "") << c.index;
        EXPECT_EQ(MonoTesting::CountLog(c.message), 1) << c.message;
        // A refused request changes nothing: the level loaded before stays current and no load is
        // left running.
        EXPECT_EQ(State(), "-1 'Bonus' False");
    }
}

// Script names become "BuildPlayer-" file names: one with a separator or ".." names no level even
// when a file of that spelling is open, and loads nothing.
TEST_F(LevelBindingsTest, ANameThatCouldLeaveTheDataFolderGivesNullAndLoadsNothing)
{
    const std::string data = MonoTesting::BundleDataFolder();
    // With this folder in place the ".." in the spelling can resolve on disk to the file written
    // next, so a refusal cannot be put down to a missing file.
    ASSERT_TRUE(CreateDirectoryRecursive(AppendPathName(data, "BuildPlayer-x")));
    WriteLevel("outside");
    // Something else opened the file under this spelling; a script must still not reach it.
    GetPersistentManager()->InstanceIDForPathAndLocalID("BuildPlayer-x/../outside", 1);
    ASSERT_TRUE(GetPersistentManager()->IsFileKnown("BuildPlayer-x/../outside"));
    // Covers both kinds of separator, a bare "..", a climb to a level file that SetUp really
    // wrote, and a leading slash.
    for (const char* name : {"x/../outside", "x\\..\\outside", "..", "../level0", "/outside"})
    {
        MonoTesting::ClearCaptured();
        EXPECT_FALSE(Bool(Probe("CanLoadByName", {Name(name)}))) << name;
        EXPECT_EQ(Probe("ByName", {Name(name)}), nullptr) << name;
        EXPECT_EQ(MonoTesting::CountLog(std::string("Level '") + name + "' (-1) " + kNotInBuild), 1) << name;
        EXPECT_EQ(State(), "-1 '' False") << name;
    }
}

TEST_F(LevelBindingsTest, TargetFrameRateTellsTheShellAndRunInBackgroundResumesAPausedPlayer)
{
    RecordingPlayerShell shell;
    SetPlayerShell(&shell);
    int rate = 45;
    int assign = 1;
    // The first call assigns the rate and the second only reads it, yet the shell must have been
    // told exactly once, so reading does not notify.
    EXPECT_EQ(Int(Probe("FrameRate", {&rate, &assign})), 45);
    EXPECT_EQ(GetTargetFrameRate(), 45);
    assign = 0;
    EXPECT_EQ(Int(Probe("FrameRate", {&rate, &assign})), 45);
    EXPECT_EQ(shell.rates, std::vector<int>{45});
    // The shell lives on this test's stack and has to be unregistered before it goes out of scope.
    SetPlayerShell(nullptr);

    if (!GetPlayerSettingsPtr())
        SetGlobalManager(kPlayerSettingsSlot, CreateGameManagerFromCode(PlayerSettings::ClassID));
    SetPlayerPause(2);
    int run = 0;
    EXPECT_FALSE(Bool(Probe("RunInBackground", {&run})));
    // Turning the setting off leaves the pause state at 2; only turning it on brings the player
    // back to 0.
    EXPECT_EQ(IsPlayerPaused(), 2);
    run = 1;
    EXPECT_TRUE(Bool(Probe("RunInBackground", {&run})));
    EXPECT_EQ(IsPlayerPaused(), 0);
    EXPECT_TRUE(GetRunInBackground());
    // The setting and the pause state are global, so both are put back for the tests that follow.
    run = 0;
    EXPECT_FALSE(Bool(Probe("RunInBackground", {&run})));
    SetPlayerPause(0);
}
} // namespace
