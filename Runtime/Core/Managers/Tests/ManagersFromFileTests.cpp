#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Managers/BuildSettings.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/InputManager.h"
#include "Runtime/Core/Managers/PersistentManagerFileSource.h"
#include "Runtime/Core/Managers/PlayerSettings.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Platform/Preferences/PlayerPrefs.h"
#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/PersistentManager/Tests/PersistentManagerTestSupport.h"

namespace
{
using namespace SerializeTesting;

std::vector<std::string>& Lines()
{
    static std::vector<std::string> lines;
    return lines;
}

int Capture(int, const char* format, va_list args)
{
    char buffer[4096];
    vsnprintf(buffer, sizeof(buffer), format, args);
    Lines().push_back(buffer);
    return 0;
}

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

    Lines().clear();
    SetConsoleOutputHook(Capture);
    const std::string error = LoadGlobalManagers("mainData");
    SetConsoleOutputHook(nullptr);
    // The managers this build does not have yet cannot be made from code.
    EXPECT_EQ(error.find("PlayerLoadGlobalManagers:  Missing "), 0u) << error;
    EXPECT_EQ(error.find("PlayerSettings"), std::string::npos) << error;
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
    for (const std::string& line : Lines())
        made += line == "Loading manager failed, creating from code 78\n";
    EXPECT_EQ(made, 1u);
}
} // namespace

namespace
{
TEST_F(ManagersFromFile, SettingsManagersLoadWithTheirConversionsAndClamps)
{
    PlayerSettings player(39, kCreateDeferRegistration);
    player.targetResolution = 1;
    player.m_RenderingPath = 5;
    player.m_ActiveColorSpace = -1;
    player.productName = "Arcade";
    QualitySettings quality(39, kCreateDeferRegistration);
    quality.ResetToDefaults();
    quality.SetCurrentIndex(9);
    quality.GetLevels()[2].antiAliasing = 5;
    FixtureFile file;
    FixtureObject playerObject = ManagerObject(1, player);
    // The write converted the value in memory only; the file keeps the stored 1.
    FixtureObject qualityObject = ManagerObject(2, quality);
    file.objects.push_back(playerObject);
    file.objects.push_back(qualityObject);
    WriteFile("mainData", file);

    PlayerPrefs::SetString("CorvaGraphicsQuality", "");
    const std::string error = LoadGlobalManagers("mainData");
    EXPECT_EQ(error.find("PlayerSettings"), std::string::npos) << error;
    EXPECT_EQ(error.find("QualitySettings"), std::string::npos) << error;
    PlayerSettings* loaded = GetPlayerSettingsPtr();
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->IsPersistent());
    EXPECT_EQ(loaded->productName, "Arcade");
    EXPECT_EQ(loaded->targetResolution, 6);
    EXPECT_EQ(loaded->m_RenderingPath, 2);
    EXPECT_EQ(loaded->m_ActiveColorSpace, 0);
    QualitySettings* levels = GetQualitySettingsPtr();
    ASSERT_NE(levels, nullptr);
    ASSERT_EQ(levels->GetLevels().size(), 6u);
    EXPECT_EQ(levels->GetCurrentIndex(), 5);
    EXPECT_EQ(levels->GetLevels()[2].antiAliasing, 4);
}

TEST_F(ManagersFromFile, QualityLevelCountBeyondTheDataIsRefused)
{
    QualitySettings quality(39, kCreateDeferRegistration);
    quality.ResetToDefaults();
    FixtureObject object = ManagerObject(2, quality);
    // The level count follows the current index.
    object.bytes[4] = 0xFF;
    object.bytes[5] = 0xFF;
    object.bytes[6] = 0xFF;
    object.bytes[7] = 0x0F;
    FixtureFile file;
    file.objects.push_back(object);
    WriteFile("badQuality", file);
    Lines().clear();
    SetConsoleOutputHook(Capture);
    Object* refused = LoadObjectByInstanceID(IDFor("badQuality", 2));
    SetConsoleOutputHook(nullptr);
    bool reported = false;
    for (const std::string& line : Lines())
        reported |= line.find("element count") != std::string::npos;
    EXPECT_TRUE(reported);
    if (refused)
    {
        // Whatever was kept is consistent: at least one level and an index inside the list.
        QualitySettings* kept = static_cast<QualitySettings*>(refused);
        ASSERT_FALSE(kept->GetLevels().empty());
        EXPECT_LT(kept->GetCurrentIndex(), (int)kept->GetLevels().size());
    }
}
} // namespace
