// Start-up end to end in a child process: the test writes a data folder, a fresh player process
// starts over it, runs frames and quits; its exit status and output say how far it came.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Managers/BuildSettings.h"
#include "Runtime/Core/Managers/InputManager.h"
#include "Runtime/Core/Managers/PlayerSettings.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/Core/Managers/Tests/ManagerTestSupport.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Player/Preload/PreloadData.h"
#include "Runtime/Serialize/SerializedFile/Tests/SerializedFileWriter.h"
#include "Platform/System/Tests/CommandRun.h"

#ifndef CORVA_PLAYER_STARTUP_CHILD
#error "the child program's path is given by the build"
#endif

namespace
{
using namespace SerializeTesting;

// The quotes keep a path with spaces in one piece; mode is not quoted and must stay a single plain
// word.
CommandRun RunChild(const std::string& dataFolder, const char* mode = "full")
{
    return RunCommand(std::string("'") + CORVA_PLAYER_STARTUP_CHILD + "' '" + dataFolder + "' " + mode);
}

// Turns a live object into a file entry under its own class ID. The references table maps instance
// IDs held by the object to the file and local ID written in their place.
template <class T>
FixtureObject Stored(SInt64 localID, T& object, const FixtureReferenceTable& references = {})
{
    FixtureObject stored;
    stored.localID = localID;
    stored.classID = object.GetDynamicClassID();
    stored.bytes = SerializeObjectBytes(object, references);
    return stored;
}

// For classes that can only be made by class ID here. The object exists just long enough to be
// serialised; the returned entry keeps the bytes and not the object.
FixtureObject StoredStandIn(SInt64 localID, int classID)
{
    Object* object = Object::Produce(classID, 0, kMemBaseObject, kCreateAndRegister);
    FixtureObject stored = Stored(localID, *object);
    DestroySingleObject(object);
    return stored;
}

// The members are public because the case lambdas below reach them through a PlayerStartupTest
// reference, which protected access would not allow from a test's derived class.
class PlayerStartupTest : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        // Classes must be registered before a fixture object is produced or serialised; once per
        // suite is enough.
        RegisterPreloadDataClass();
        ManagerTesting::EnsureClassesInitialized();
    }
    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a string literal.
        char pattern[] = "/tmp/corva-player-data-XXXXXX";
        const char* made = mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        folder = made;
    }
    void TearDown() override
    {
        // Setting this variable keeps the folder on disk for inspection after a run.
        if (!getenv("CORVA_KEEP_PLAYER_DATA"))
            DeleteFileOrDirectory(folder);
    }

    // The managers start-up preloads, the time manager and one level manager of the first scene
    // (local ID 20), with the build's single level.
    FixtureFile MainData(bool withBuildSettings = true)
    {
        PlayerSettings player(kMemBaseObject, kCreateDeferRegistration);
        InputManager input(kMemBaseObject, kCreateDeferRegistration);
        BuildSettings build(kMemBaseObject, kCreateDeferRegistration);
        // The child expects level 0 to be named "Main", which is this path without its folders and
        // extension.
        build.levels = {"Assets/Scenes/Main.scene"};
        QualitySettings quality(kMemBaseObject, kCreateDeferRegistration);
        quality.ResetToDefaults();
        TimeManager time(kMemBaseObject, kCreateDeferRegistration);
        FixtureFile file;
        file.objects.push_back(Stored(1, player));
        file.objects.push_back(Stored(2, input));
        // Leaving the entry out only opens a gap at local ID 3; the other managers keep their IDs.
        if (withBuildSettings)
            file.objects.push_back(Stored(3, build));
        file.objects.push_back(StoredStandIn(4, 30)); // GraphicsSettings
        file.objects.push_back(Stored(5, quality));
        file.objects.push_back(Stored(6, time));
        file.objects.push_back(StoredStandIn(20, 104)); // RenderSettings
        return file;
    }
    // A preload list at local ID 1 naming the asset at local ID 2.
    FixtureFile SharedAssets()
    {
        PreloadData list(kMemBaseObject, kCreateDeferRegistration);
        list.m_Assets.resize(1);
        // An arbitrary instance ID that only has to match the key in the table below, where {0, 2}
        // sends it to local ID 2 of this same file.
        list.m_Assets[0].SetInstanceID(1000001);
        PreloadData asset(kMemBaseObject, kCreateDeferRegistration);
        asset.SetName("preloaded");
        FixtureFile file;
        file.objects.push_back(Stored(1, list, {{1000001, {0, 2}}}));
        file.objects.push_back(Stored(2, asset));
        return file;
    }
    void Write(const std::string& name, const FixtureFile& file)
    {
        // A failed assertion leaves only this helper; the calling test carries on.
        ASSERT_TRUE(WriteFileBytes(AppendPathName(folder, name), WriteFixtureFile(file)));
    }

    std::string folder;
};

TEST_F(PlayerStartupTest, StartsLoadsTheFirstSceneRunsFramesAndQuitsLeavingNothing)
{
    Write("mainData", MainData());
    Write("sharedassets0.assets", SharedAssets());
    const CommandRun child = RunChild(folder);
    EXPECT_EQ(child.status, 0) << child.out;
    EXPECT_NE(child.out.find("Initialize engine version: 4.5.5p5 ("), std::string::npos) << child.out;
    // The status alone would not show a full run, since the child also returns 0 early in its
    // "no-graphics" mode; this line is printed only at the very end.
    EXPECT_NE(child.out.find("player ran 100 frames and quit\n"), std::string::npos) << child.out;
}

TEST_F(PlayerStartupTest, RefusedDataFoldersPrintTheirLineAndLeaveNoManagerBehind)
{
    struct Case
    {
        const char* name;
        // A plain function pointer, so the lambdas cannot capture anything and get the fixture as
        // an argument.
        void (*prepare)(PlayerStartupTest& test);
        const char* line;
    };
    // In the expected lines i counts from 0: i=0 fails on the very first manager, i=2 after two
    // have been preloaded.
    const Case cases[] = {
        {"no mainData", [](PlayerStartupTest&) {}, "No mainData file was found, quitting player!\n"},
        {"mainData is a folder",
         [](PlayerStartupTest& test) { ASSERT_EQ(mkdir(AppendPathName(test.folder, "mainData").c_str(), 0700), 0); },
         "No mainData file was found, quitting player!\n"},
        {"mainData is not a serialized file",
         [](PlayerStartupTest& test) {
             // The file exists and so passes the first check; the start fails only when its
             // content is read.
             ASSERT_TRUE(WriteFileBytes(AppendPathName(test.folder, "mainData"), std::vector<UInt8>(300, 0xA5)));
         },
         "PlayerInitEngineNoGraphics settings: Could..... not preload global game manager #0   i=0\n"},
        // The preloaded managers load up to the missing one, and are discarded with it.
        {"mainData without build settings", [](PlayerStartupTest& test) { test.Write("mainData", test.MainData(false)); },
         "PlayerInitEngineNoGraphics settings: Could..... not preload global game manager #10   i=2\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case begins with an empty folder of the same name, so no "mainData" carries over
        // from the case before.
        DeleteFileOrDirectory(folder);
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
        c.prepare(*this);
        const CommandRun child = RunChild(folder);
        // Status 1 also says that the child found every manager slot empty and no live object;
        // otherwise it would have ended with 10 or 11.
        EXPECT_EQ(child.status, 1) << child.out;
        EXPECT_NE(child.out.find(c.line), std::string::npos) << child.out;
    }
}
} // namespace
