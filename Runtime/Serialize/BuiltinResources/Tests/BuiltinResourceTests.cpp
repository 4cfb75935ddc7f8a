#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Objects/EngineClassTable.h"
#include "Runtime/Core/Objects/Tests/StandInClass.h"
#include "Runtime/Serialize/BuiltinResources/BuiltinResourceManager.h"
#include "Runtime/Serialize/PersistentManager/Tests/PersistentManagerTestSupport.h"

namespace
{
using namespace SerializeTesting;

// A named asset standing in for an engine class this build does not implement yet.
template <int ID>
using StandInAsset = ObjectTesting::StandInClass<ID, NamedObject>;

constexpr int kMaterial = 21, kTexture = 27, kTexture2D = 28, kShader = 48, kFont = 128;

void EnsureStandIns()
{
    // Class registration outlasts a single test, while SetUp runs before each one, so the work is
    // done once per process.
    static bool done = false;
    if (done)
        return;
    done = true;
    Object::RegisterClassCallbacks(kMaterial, &StandInAsset<kMaterial>::RegisterClass, nullptr, nullptr, nullptr);
    Object::RegisterClassCallbacks(kTexture2D, &StandInAsset<kTexture2D>::RegisterClass, nullptr, nullptr, nullptr);
    Object::RegisterClassCallbacks(kFont, &StandInAsset<kFont>::RegisterClass, nullptr, nullptr, nullptr);
    EnsurePersistTestClasses();
}

// Builds the file record of one asset. The temporary asset supplies the bytes and is gone on
// return; localID goes into the record, not into the asset. The name is the object's own, such as
// "Soft", and differs from the table's "Soft.psd", so a test can tell which object was loaded.
template <int ID>
FixtureObject Named(SInt64 localID, const char* name)
{
    StandInAsset<ID> asset(0, kCreateDeferRegistration);
    asset.SetName(name);
    FixtureObject object;
    object.localID = localID;
    object.classID = ID;
    object.bytes = SerializeObjectBytes(asset);
    return object;
}

class BuiltinResources : public PersistentManagerTest
{
protected:
    void SetUp() override
    {
        EnsureStandIns();
        PersistentManagerTest::SetUp();
    }
    // The file need not exist, because filling the table loads no object. The remap must precede
    // the lookups, which are what reach for the file.
    void UseFile(const std::string& name)
    {
        Manager().SetPathRemap("library/corva default resources", AppendPathName(DataFolder(), name));
        // Works on the shared table, so each call replaces the entries and instance IDs left by
        // the previous test.
        InitializeBuiltinResources();
    }
};

TEST_F(BuiltinResources, EveryLookupBeforeTheTableIsBuiltIsNull)
{
    // A local manager, since the shared one may have been built by an earlier test. Both pairs
    // asked for below are real rows, so null comes from the unbuilt state and not from a failed
    // search.
    BuiltinResourceManager fresh;
    CoreTesting::LogCapture log;
    EXPECT_FALSE(fresh.IsBuilt());
    EXPECT_TRUE(fresh.GetEntries().empty());
    EXPECT_EQ(fresh.GetResource(kFont, "Arial.ttf"), nullptr);
    EXPECT_EQ(fresh.GetResource(kShader, "Internal-ErrorShader.shader"), nullptr);
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(BuiltinResources, TableHoldsEveryRowSortedByNameThenClass)
{
    UseFile("absent.bin");
    const BuiltinResourceManager& table = GetBuiltinResourceManager();
    EXPECT_TRUE(table.IsBuilt());
    EXPECT_EQ(table.GetResourcePath(), "Library/corva default resources");
    const std::vector<BuiltinResource>& entries = table.GetEntries();
    // 41 single rows, the 26 skin textures and the four scripts.
    ASSERT_EQ(entries.size(), 71u);
    // The order must be strict: two neighbours with equal name and class would fail, so this also
    // shows that no pair occurs twice.
    for (size_t i = 1; i < entries.size(); ++i)
    {
        const int byName = std::strcmp(entries[i - 1].name, entries[i].name);
        EXPECT_TRUE(byName < 0 || (byName == 0 && entries[i - 1].classID < entries[i].classID)) << entries[i].name;
    }
    for (const BuiltinResource& entry : entries)
    {
        // Class 114 is the persistence tests' script stand-in here, registered under its own name.
        if (std::strcmp(entry.name, "GameSkin/GameSkin.guiskin") != 0)
        {
            EXPECT_GT(entry.classID, 0) << entry.name;
        }
        EXPECT_EQ(entry.instanceID, IDFor("Library/corva default resources", entry.localID)) << entry.name;
    }
    // The three objects of "Arial.ttf" sort together, Material (21) before Texture2D (28) before Font (128).
    auto arial = std::find_if(entries.begin(), entries.end(),
                              [](const BuiltinResource& e) { return std::strcmp(e.name, "Arial.ttf") == 0; });
    // Sorting puts equal names side by side, so the first match also gives access to the other two
    // by index.
    ASSERT_NE(arial, entries.end());
    EXPECT_EQ(arial[0].localID, 10100);
    EXPECT_EQ(arial[1].localID, 10103);
    EXPECT_EQ(arial[2].localID, 10102);
    // The last skin texture and the last script.
    auto find = [&](SInt32 localID) {
        return std::find_if(entries.begin(), entries.end(), [&](const BuiltinResource& e) { return e.localID == localID; });
    };
    ASSERT_NE(find(11026), entries.end());
    EXPECT_STREQ(find(11026)->name, "GameSkin/textfield hover.png");
    // Lookups compare the exact text, so this spelling is the key for local ID 11012.
    EXPECT_STREQ(find(11012)->name, "GameSkin/slidert humb hover.png");
    EXPECT_EQ(find(12001)->classID, Object::ClassNameToID("MonoScript"));
}

TEST_F(BuiltinResources, LookupsResolveTheFilesObjectsByClassAndName)
{
    FixtureFile file;
    // The object table is in local-ID order.
    file.objects.push_back(Named<kTexture2D>(10001, "Soft"));
    // Four of the 71 entries have an object in this file; that is enough, as each entry is
    // resolved separately when asked for.
    file.objects.push_back(Named<kMaterial>(10100, "Arial material"));
    file.objects.push_back(Named<kFont>(10102, "Arial font"));
    file.objects.push_back(Named<kTexture2D>(10103, "Arial texture"));
    WriteFile("builtin.bin", file);
    UseFile("builtin.bin");

    CoreTesting::LogCapture log;
    Object* font = GetBuiltinResourceManager().GetResource(kFont, "Arial.ttf");
    Object* material = GetBuiltinResourceManager().GetResource(kMaterial, "Arial.ttf");
    Object* texture = GetBuiltinResourceManager().GetResource(kTexture2D, "Arial.ttf");
    ASSERT_NE(font, nullptr);
    ASSERT_NE(material, nullptr);
    ASSERT_NE(texture, nullptr);
    // Three objects share one file name, so their own names prove that the class picked the right
    // row: 128 leads to local ID 10102, 21 to 10100 and 28 to 10103.
    EXPECT_STREQ(font->GetName(), "Arial font");
    EXPECT_STREQ(material->GetName(), "Arial material");
    EXPECT_STREQ(texture->GetName(), "Arial texture");
    EXPECT_EQ(font->GetInstanceID(), IDFor("Library/corva default resources", 10102));
    // Asked again: the same object, now from the instance-ID map.
    EXPECT_EQ(GetBuiltinResourceManager().GetResource(kFont, "Arial.ttf"), font);
    EXPECT_STREQ(GetBuiltinResourceManager().GetResource(kTexture2D, std::string("Soft.psd"))->GetName(), "Soft");
    // Unknown pairs: null and silent.
    EXPECT_EQ(GetBuiltinResourceManager().GetResource(kTexture, "Soft.psd"), nullptr);
    // Differs from a real row by the case of one letter.
    EXPECT_EQ(GetBuiltinResourceManager().GetResource(kFont, "arial.ttf"), nullptr);
    EXPECT_EQ(GetBuiltinResourceManager().GetResource(kFont, "No such font"), nullptr);
    EXPECT_EQ(GetBuiltinResourceManager().GetResource(kFont, nullptr), nullptr);
    EXPECT_EQ(log.Lines().size(), 0u);
    // An entry whose object the file lacks.
    EXPECT_EQ(GetBuiltinResourceManager().GetResource(kShader, "Internal-ErrorShader.shader"), nullptr);
    // This pair is in the table, so the search succeeds and the load fails, which is the path that
    // logs.
    EXPECT_EQ(log.Count("The resource Internal-ErrorShader.shader could not be loaded from the resource file!"), 1);
}

TEST_F(BuiltinResources, AbsentOrCorruptFileGivesTheErrorAndNull)
{
    const std::vector<std::string> files = {"missing.bin", "corrupt.bin", "empty.bin"};
    // 300 equal bytes stand for a damaged file, and "missing.bin" is never written, so opening,
    // parsing and emptiness each get a case.
    ASSERT_TRUE(WriteFileBytes(AppendPathName(DataFolder(), "corrupt.bin"), std::vector<UInt8>(300, 0xA5)));
    ASSERT_TRUE(WriteFileBytes(AppendPathName(DataFolder(), "empty.bin"), {}));
    for (const std::string& name : files)
    {
        UseFile(name);
        // A new capture for each file, so the counts below start from zero every time.
        CoreTesting::LogCapture log;
        EXPECT_EQ(GetBuiltinResourceManager().GetResource(kFont, "Arial.ttf"), nullptr) << name;
        EXPECT_EQ(GetBuiltinResourceManager().GetResource(kTexture2D, "Soft.psd"), nullptr) << name;
        EXPECT_EQ(log.Count("The resource Arial.ttf could not be loaded from the resource file!"), 1) << name;
        EXPECT_EQ(log.Count("The resource Soft.psd could not be loaded from the resource file!"), 1) << name;
    }
}
} // namespace

#include "Runtime/Core/Managers/PlayerSettings.h"
#include "Runtime/Core/Managers/SettingsHooks.h"

namespace
{
// The default cursor needs a Texture2D, which only this binary stands in for.
TEST_F(BuiltinResources, DefaultCursorReachesTheShellOnceTheDeviceExists)
{
    FixtureFile file;
    file.objects.push_back(Named<kTexture2D>(5, "Cursor"));
    WriteFile("cursor.assets", file);
    // The hooks below are lambdas without captures, so what they share with the test must be
    // static. Static data outlives a run, hence the clear and the reset of s_Device before use.
    static std::vector<std::pair<Object*, Vector2f>> s_Cursors;
    static bool s_Device = false;
    s_Cursors.clear();
    SettingsHooks& hooks = GetSettingsHooks();
    hooks.setCursorTexture = [](Object* texture, const Vector2f& hotspot) { s_Cursors.push_back({texture, hotspot}); };
    hooks.graphicsDeviceExists = [] { return s_Device; };

    PlayerSettings settings(39, kCreateDeferRegistration);
    // Just the ID is set; the texture the hook receives must therefore have been loaded from the
    // file.
    settings.defaultCursor.SetInstanceID(IDFor("cursor.assets", 5));
    settings.cursorHotspot = Vector2f(3, 4);
    s_Device = false;
    // Three calls separate the conditions: 1 without a device sends nothing, 0 with a device sends
    // nothing, and 2 with a device sends the cursor once.
    settings.OnAfterLoad(1);
    EXPECT_TRUE(s_Cursors.empty());
    s_Device = true;
    settings.OnAfterLoad(0);
    EXPECT_TRUE(s_Cursors.empty());
    settings.OnAfterLoad(2);
    ASSERT_EQ(s_Cursors.size(), 1u);
    ASSERT_NE(s_Cursors[0].first, nullptr);
    EXPECT_STREQ(s_Cursors[0].first->GetName(), "Cursor");
    EXPECT_EQ(s_Cursors[0].second, Vector2f(3, 4));
    // Puts default hooks back, so later tests do not call these lambdas.
    hooks = SettingsHooks();
}
} // namespace
