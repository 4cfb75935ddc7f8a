// A scene read from files through the persistent manager, its script run by the player loop on
// a fake clock: Awake at load, Start before Update, a coroutine's timed wait, and an exception in
// Update logged with the script's file and line while the next frame goes on.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/System/TimeSinceStartup.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/GameObjects/BehaviourManager.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/Player/Loop/PlayerLoop.h"
#include "Runtime/Player/Loop/EnginePlayerLoopPasses.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile/Tests/SerializedFileWriter.h"

namespace
{
using namespace SerializeTesting;

// Moved only by the test, in steps of 0.1 s, so frame times do not depend on how fast the test
// runs.
double g_Clock = 500.0;
double FakeClock()
{
    return g_Clock;
}

// Finds the expected line by a marker comment in the script source, so edits above the throw do
// not break the test. Lines count from 1, as in a stack trace; -1 means the marker or the file was
// not found and matches no real line.
int FindThrowLine()
{
    std::ifstream source(CORVA_TEST_GAME_SCRIPTS_SOURCE);
    std::string line;
    for (int number = 1; std::getline(source, line); ++number)
    {
        if (line.find("// the throw of the end-to-end run") != std::string::npos)
            return number;
    }
    return -1;
}

// Fetches the script's trace through a static method, so it needs no live behaviour. Calling it
// and ignoring the result discards what was traced so far.
std::string TakeScriptTrace()
{
    MonoClass* klass = MonoTesting::Manager()->FindClassInAssembly("GameScripts.dll", "", "E2EScript");
    return ScriptingStringToStd((MonoString*)MonoTesting::CallStatic(klass, "Take", nullptr));
}

// Builds the objects in memory, serializes them into two files and destroys them again, so the
// test later meets only what the load creates.
void WriteSceneFiles()
{
    const std::string folder = MonoTesting::BundleDataFolder();
    // The shared assets: one script asset naming the class in the second script assembly.
    auto* script = static_cast<MonoScript*>(Object::Produce(MonoScript::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    script->Init(std::string(), "E2EScript", std::string(), "GameScripts.dll", false);
    FixtureFile shared;
    // The script is object 1 of the shared file; the scene's reference table below has to use the
    // same number.
    shared.objects.push_back(FixtureObject{1, MonoScript::ClassID, -1, 0, SerializeObjectBytes(*script)});
    ASSERT_TRUE(WriteFileBytes(AppendPathName(folder, "sharedassets0.assets"), WriteFixtureFile(shared)));

    // The scene: a game object, its transform and a script component naming that script.
    auto* gameObject = static_cast<Corva::GameObject*>(
        Object::Produce(Corva::GameObject::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    gameObject->ResetToDefaults();
    gameObject->SetName("E2E");
    gameObject->SetActiveFlag(true);
    auto* transform = static_cast<Transform*>(Object::Produce(Transform::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    transform->ResetToDefaults();
    gameObject->AddComponentInternal(*transform);
    auto* behaviour =
        static_cast<MonoBehaviour*>(Object::Produce(MonoBehaviour::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    gameObject->AddComponentRaw(*behaviour);
    behaviour->SetScript(script->GetInstanceID(), nullptr);
    // Maps each live object to a file index and an object number. Index 0 is the scene file itself
    // and 1 is its first external, so {1, 1} means object 1 of sharedassets0.assets.
    const FixtureReferenceTable references = {{gameObject->GetInstanceID(), {0, 1}},
                                              {transform->GetInstanceID(), {0, 2}},
                                              {behaviour->GetInstanceID(), {0, 3}},
                                              {script->GetInstanceID(), {1, 1}}};
    FixtureFile scene;
    scene.objects.push_back(
        FixtureObject{1, Corva::GameObject::ClassID, -1, 0, SerializeObjectBytes(*gameObject, references)});
    scene.objects.push_back(FixtureObject{2, Transform::ClassID, -1, 0, SerializeObjectBytes(*transform, references)});
    scene.objects.push_back(
        FixtureObject{3, MonoBehaviour::ClassID, -1, 0, SerializeObjectBytes(*behaviour, references)});
    FixtureExternal external;
    external.path = "sharedassets0.assets";
    // The position in this list gives the external its index: as the first entry it is the file 1
    // used in the table above.
    scene.externals.push_back(external);
    ASSERT_TRUE(WriteFileBytes(AppendPathName(folder, "level0"), WriteFixtureFile(scene)));
    // The components go before their game object and the script last. A behaviour left alive here
    // would also turn up in the later search by script class name.
    for (Object* object : std::vector<Object*>{behaviour, transform, gameObject, script})
        DestroySingleObject(object);
}

TEST(ScriptEndToEnd, ASceneScriptRunsThroughThePlayerLoop)
{
    MonoTesting::HostOptions options;
    options.assemblyNames = {"CorvaEngine.dll", "Assembly-CSharp.dll", "GameScripts.dll"};
    options.extraAssemblies = {{CORVA_TEST_GAME_SCRIPTS_DLL, "GameScripts.dll"}};
    ASSERT_TRUE(MonoTesting::StartHost(options));
    MessageHandler::StaticInitialize();
    MonoBehaviourPostInitialize();
    GetMessageHandler()->Initialize();
    CreateBehaviourManagers();
    // In place before the time manager is created, so the manager works with the fake clock from
    // the beginning.
    SetTimeSinceStartupSource(&FakeClock);
    for (int slot : {int(kTimeManagerSlot), int(kDelayedCallManagerSlot), int(kInputManagerSlot),
                     int(kBuildSettingsSlot)})
        SetGlobalManager(slot, CreateGameManagerFromCode(GetGlobalManagerSlots().classIDs[slot]));
    InstallEnginePlayerLoopPasses();
    // A local object that the engine refers to through a global pointer, which is why the pointer
    // is cleared before the test returns.
    NullGfxDevice device;
    SetGfxDevice(&device);

    WriteSceneFiles();
    // Creating the objects for the files may have run script code; its trace and log must not
    // count towards the load.
    TakeScriptTrace();
    MonoTesting::ClearCaptured();
    // Read as a scene: its objects become run-time objects.
    const SInt32 localIDs[3] = {1, 2, 3};
    SInt32 ids[3] = {0, 0, 0};
    ASSERT_FALSE(GetPersistentManager()->LoadFileCompletelyThreaded("level0", localIDs, ids, 3, true, nullptr));
    // The load reads the objects and this step makes them part of the running world. Awake is
    // expected by the end of it, before any frame has run.
    GetPersistentManager()->IntegrateAllThreadedObjects();
    TimeManager& time = *GetTimeManager();
    const int loadFrame = time.GetFrameCount();
    EXPECT_EQ(TakeScriptTrace(), "Awake@" + std::to_string(loadFrame) + ";");

    std::vector<Object*> behaviours;
    FindAllDerivedObjects(MonoBehaviour::ClassID, &behaviours, 1);
    MonoBehaviour* behaviour = nullptr;
    for (Object* object : behaviours)
    {
        if (static_cast<MonoBehaviour*>(object)->GetScriptClassName() == "E2EScript")
            behaviour = static_cast<MonoBehaviour*>(object);
    }
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(behaviour->GetGameObject()->GetName(), std::string("E2E"));

    // Frame 1 runs the delayed start at its first delayed-call pass, then Update.
    g_Clock += 0.1;
    ASSERT_TRUE(PlayerLoop(true, false, nullptr));
    const int first = time.GetFrameCount();
    EXPECT_EQ(first, loadFrame + 1);
    const auto at = [](const char* what, int frame) { return std::string(what) + "@" + std::to_string(frame) + ";"; };
    // All three fall in one frame: Start begins the coroutine, which reaches its wait, and Update
    // follows.
    EXPECT_EQ(TakeScriptTrace(), at("Start", first) + at("wait", first) + at("Update", first));

    // The wait is due 0.5 s after the time of the frame that started it, and resumes at the first
    // update pass of a later frame whose time has reached that.
    const double due = time.GetCurTime() + (double)0.5f;
    // The second pass of the loop, about 0.2 s into the wait. The coroutine is still pending then,
    // so its later resume also shows that the exception did not end it.
    const int throwFrame = first + 2;
    int argument = throwFrame;
    void* arguments[] = {&argument};
    MonoTesting::CallStatic(MonoTesting::Manager()->FindClassInAssembly("GameScripts.dll", "", "E2EScript"),
                            "ThrowOnFrame", arguments);
    bool resumed = false;
    for (int i = 0; i < 10; ++i)
    {
        g_Clock += 0.1;
        ASSERT_TRUE(PlayerLoop(true, false, nullptr));
        const int frame = time.GetFrameCount();
        // Expected in the throwing frame too, so the script records its Update before it throws.
        std::string expected = at("Update", frame);
        if (!resumed && time.GetCurTime() >= due)
        {
            // Appended after Update because the pass that continues timed waits runs later in the
            // frame.
            expected += at("resume", frame);
            resumed = true;
        }
        EXPECT_EQ(TakeScriptTrace(), expected) << "frame " << frame;
        if (frame == throwFrame)
        {
            // Exactly one entry: the exception is logged once and nothing else is logged up to
            // this frame.
            ASSERT_EQ(MonoTesting::LogEntries().size(), 1u);
            const MonoTesting::LogEntry& entry = MonoTesting::LogEntries()[0];
            EXPECT_EQ(entry.modeFlags, 0x20104);
            EXPECT_EQ(entry.context, behaviour->GetInstanceID());
            // The percent sequences must arrive unchanged, which shows that the script's message
            // is not used as a format string.
            EXPECT_NE(entry.message.find("update fails %s%n on purpose"), std::string::npos) << entry.message;
            EXPECT_NE(entry.firstDetail.find("E2EScript.Update () (at "), std::string::npos) << entry.firstDetail;
            EXPECT_NE(entry.file.find("E2EScript.cs"), std::string::npos) << entry.file;
            EXPECT_EQ(entry.line, FindThrowLine()) << entry.firstDetail << "|" << entry.secondDetail;
            // Emptied so that the final count of zero covers every frame after the throw.
            MonoTesting::ClearCaptured();
        }
    }
    EXPECT_TRUE(resumed);
    EXPECT_EQ(MonoTesting::LogEntries().size(), 0u);
    // The device and the fake clock are detached here, before the local device goes out of scope.
    SetGfxDevice(nullptr);
    SetTimeSinceStartupSource(nullptr);
}
} // namespace
