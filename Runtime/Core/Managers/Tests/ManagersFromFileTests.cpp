#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Managers/BuildSettings.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/InputManager.h"
#include "Runtime/Core/Managers/PersistentManagerFileSource.h"
#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/PersistentManager/Tests/PersistentManagerTestSupport.h"

namespace
{
using namespace SerializeTesting;

template <class T>
FixtureObject ManagerObject(SInt64 localID, T& manager)
{
    FixtureObject object;
    object.localID = localID;
    object.classID = T::ClassID;
    object.bytes = SerializeObjectBytes(manager);
    return object;
}

class ManagersFromFile : public PersistentManagerTest
{
protected:
    void SetUp() override
    {
        PersistentManagerTest::SetUp();
        BuildGlobalManagerClassIDs();
        source = new PersistentManagerFileSource(Manager());
        SetGlobalManagerFileSource(source);
    }
    void TearDown() override
    {
        for (int slot = 0; slot < kGlobalManagerSlotCount; ++slot)
            SetGlobalManager(slot, nullptr);
        SetGlobalManagerFileSource(nullptr);
        delete source;
        std::vector<Object*> managers;
        FindAllDerivedObjects(GameManager::ClassID, &managers, 0);
        for (Object* manager : managers)
        {
            manager->SetIsPersistent(false);
            DestroySingleObject(manager);
        }
        PersistentManagerTest::TearDown();
    }
    PersistentManagerFileSource* source = nullptr;
};

TEST_F(ManagersFromFile, MainDataManagersLoadIntoTheirSlots)
{
    TimeManager time(39, kCreateDeferRegistration);
    time.SetFixedDeltaTime(0.025f);
    time.SetTimeScale(0.5f);
    InputManager input(39, kCreateDeferRegistration);
    input.GetAxes().resize(2);
    BuildSettings build(39, kCreateDeferRegistration);
    build.levels = {"Scenes/Title.scene", "Scenes/Play.scene"};
    FixtureFile file;
    file.objects.push_back(MakeAsset(1, "not a manager", 3));
    file.objects.push_back(ManagerObject(2, time));
    file.objects.push_back(ManagerObject(3, input));
    file.objects.push_back(ManagerObject(4, build));
    WriteFile("mainData", file);

    std::vector<std::pair<int, int>> objects;
    ASSERT_TRUE(source->ListObjectsInFile("mainData", objects));
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(objects[1].first, TimeManager::ClassID);
    EXPECT_EQ(objects[1].second, IDFor("mainData", 2));
    EXPECT_FALSE(source->ListObjectsInFile("no such file", objects));

    std::vector<std::string> lines;
    std::string error;
    {
        CoreTesting::LogCapture log;
        error = LoadGlobalManagers("mainData");
        lines = log.Lines();
    }
    // The managers this build does not have yet cannot be made from code.
    EXPECT_EQ(error.find("PlayerLoadGlobalManagers:  Missing PlayerSettings"), 0u) << error;
    EXPECT_EQ(error.find("TimeManager"), std::string::npos) << error;
    EXPECT_EQ(error.find("TagManager"), std::string::npos) << error;

    TimeManager* loadedTime = GetTimeManager();
    ASSERT_NE(loadedTime, nullptr);
    EXPECT_EQ(loadedTime->GetInstanceID(), IDFor("mainData", 2));
    EXPECT_TRUE(loadedTime->IsPersistent());
    EXPECT_EQ(loadedTime->GetFixedDeltaTime(), 0.025f);
    EXPECT_EQ(loadedTime->GetTimeScale(), 0.5f);
    ASSERT_NE(GetInputManager(), nullptr);
    EXPECT_EQ(GetInputManager()->GetAxes().size(), 2u);
    ASSERT_NE(GetBuildSettings(), nullptr);
    EXPECT_EQ(GetBuildSettings()->levels.size(), 2u);
    // The TagManager was not in the file: made from code, with the console line.
    ASSERT_NE(GetTagManager(), nullptr);
    EXPECT_FALSE(GetTagManager()->IsPersistent());
    size_t made = 0;
    for (const std::string& line : lines)
        made += line == "Loading manager failed, creating from code 78\n";
    EXPECT_EQ(made, 1u);
}
} // namespace
