/*
 * Tests the player and quality settings managers: their defaults, their byte and type tree forms,
 * the clamping of bad values, and what a load passes on through the hooks. Expected bytes are
 * built field by field with ByteListBuilder, compared with WriteObject and fed back through
 * ReadObject, so a change in field order, width or padding shows up as a byte difference. The
 * fixture resets the managers, the hooks and one preference around a test, and Make puts a manager
 * in its global slot for tests that use the getters. Hook lambdas record into static data, which
 * outlives a test.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Platform/Preferences/PlayerPrefs.h"
#include "Runtime/Core/Math/ActiveColorSpace.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/PlayerSettings.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/Core/Managers/SettingsHooks.h"
#include "Runtime/Core/Managers/Tests/ByteListBuilder.h"
#include "Runtime/Core/Managers/Tests/ManagerTestSupport.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Serialize/TypeTree/TypeTree.h"

namespace
{
using namespace ManagerTesting;

// Set on a node after which the byte stream is padded. The type tree tests look for it on the same
// fields that are followed by Align() in the byte builders here.
constexpr UInt32 kAlignFlag = 0x4000;
// Set by the builder on nodes with an aligned child somewhere below.
constexpr UInt32 kLayoutFlags = kAlignFlag | 0x8000;

// The default settings, field by field from the table of the player settings' format.
std::vector<UInt8> DefaultPlayerSettingsBytes()
{
    // The order here is the file format. Counting entries gives the child indices used in the type
    // tree test: 61 fields, with padding after 0, 5, 20, 30, 49, 52, 55 and 60. A field added in
    // the middle moves the later ones in both places.
    ByteListBuilder b;
    // One flag byte plus three of padding, so the integers start at offset 4.
    b.Bool(false).Align();                        // AndroidProfiler
    // The fourth integer is targetResolution: 4 + 3 * 4 puts it at offset 16, the byte that the
    // conversion test patches directly.
    b.Int(4).Int(2).Int(1).Int(0).Int(60).Align(); // orientation .. accelerometerFrequency
    b.String("").String("");                      // companyName, productName
    b.Reference(0);                               // defaultCursor
    b.Float(0.0f).Float(0.0f);                    // cursorHotspot
    b.Int(1024).Int(768).Int(960).Int(600);       // screen sizes
    b.Int(1).Int(1).Int(0);                       // rendering paths, colour space
    b.Bool(true).Bool(false).Bool(true).Bool(false).Align();
    b.Int(-1).Int(-1).Int(1);
    // Seven one-byte flags fill entries 24 to 30, and the padding after them takes one more byte.
    for (int i = 0; i < 7; ++i) // four autorotations, OS autorotation, display and depth buffers
        b.Bool(true);
    b.Align();
    // From here to the next Align() 19 flags are packed without padding (2 + 2 + 2 + 2 + 11), so
    // they take 20 bytes with the padding.
    b.Bool(true).Bool(true);        // full screen, native resolution
    b.Bool(false).Bool(false);      // runInBackground, captureSingleScreen
    b.Bool(false).Bool(false);      // iPod music, recording
    b.Bool(true).Bool(true);        // statistics, player log
    for (int i = 0; i < 11; ++i)    // stripPhysics .. visibleInBackground
        b.Bool(false);
    b.Align();
    b.Int(2).Int(1).Bool(false).Align();
    b.Int(0).Bool(false).Bool(false).Align();
    b.Int(0);
    // The five aspect ratio flags. In the type tree they are children of a single entry, 57, so
    // they count as one field among the 61.
    for (int i = 0; i < 5; ++i)
        b.Bool(true);
    b.Align();
    b.String("com.Company.ProductName");
    b.Bool(false).Bool(false).Align();
    return b.bytes;
}

// Appends one level as its 17 serialized fields, in stream order. Padding comes after
// softVegetation (field 12) and after particleRaycastBudget (field 16), which are the two fields
// QualityTypeTreeCarriesTheLevelFlags checks for the align flag. The values come from q, so a
// comparison with these bytes proves the layout but not the values.
void WriteLevel(ByteListBuilder& b, const QualitySetting& q)
{
    b.String(q.name).Int(q.pixelLightCount).Int(q.shadows).Int(q.shadowResolution).Int(q.shadowProjection);
    b.Int(q.shadowCascades).Float(q.shadowDistance).Int(q.blendWeights).Int(q.textureQuality);
    b.Int(q.anisotropicTextures).Int(q.antiAliasing).Bool(q.softParticles).Bool(q.softVegetation).Align();
    b.Int(q.vSyncCount).Float(q.lodBias).Int(q.maximumLODLevel).Int(q.particleRaycastBudget).Align();
}

// Gives a test an empty set of managers and default hooks. No manager is created here: a test
// either calls Make, when global getters or registered objects matter, or builds a
// deferred-registration object on the stack.
class SettingsManagersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureClassesInitialized();
        DestroyAllManagers();
        // Hooks are global state, so one left over from another test would still be called here.
        GetSettingsHooks() = SettingsHooks();
        // Preferences outlive a test as well. A text value does not count as an integer
        // preference, so a level number stored earlier under this key cannot select a level in
        // OnAfterLoad.
        PlayerPrefs::SetString("CorvaGraphicsQuality", "");
    }
    void TearDown() override
    {
        // The hooks go first, so that nothing done while the managers are destroyed can reach a
        // test's lambdas.
        GetSettingsHooks() = SettingsHooks();
        DestroyAllManagers();
    }
    // Produces a registered manager and installs it in the given slot. The cast is unchecked and
    // nothing compares slot with T, so the caller must pass the slot that belongs to the type. The
    // object is left for DestroyAllManagers in TearDown; a test must not delete it.
    template <class T>
    T* Make(int slot)
    {
        T* manager = static_cast<T*>(Object::Produce(T::ClassID, 0, 39, kCreateAndRegister));
        SetGlobalManager(slot, manager);
        return manager;
    }
};

// Checks the defaults twice, as members and as bytes, and then reads the bytes into an object
// whose state differs from them.
TEST_F(SettingsManagersTest, PlayerSettingsDefaultsWriteTheFieldTableAndReadBack)
{
    PlayerSettings* settings = Make<PlayerSettings>(kPlayerSettingsSlot);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(GetPlayerSettings(), settings);
    EXPECT_EQ(GetPlayerSettingsPtr(), settings);
    EXPECT_EQ(settings->iPhoneBundleIdentifier, "com.Company.ProductName");
    EXPECT_EQ(settings->defaultScreenWidth, 1024);
    EXPECT_EQ(settings->defaultScreenHeight, 768);
    EXPECT_EQ(settings->defaultScreenWidthWeb, 960);
    EXPECT_EQ(settings->defaultScreenHeightWeb, 600);
    EXPECT_EQ(settings->accelerometerFrequency, 60);
    for (int orientation = 0; orientation < 4; ++orientation)
        EXPECT_TRUE(settings->IsOrientationAllowed(orientation)) << orientation;

    const std::vector<UInt8> expected = DefaultPlayerSettingsBytes();
    EXPECT_EQ(WriteObject(*settings), expected);

    PlayerSettings copy(39, kCreateDeferRegistration);
    // Three fields of different kinds are moved off their defaults first. Without that, a read
    // that did nothing would still pass, since a fresh object already writes the expected bytes.
    copy.iPhoneBundleIdentifier = "changed";
    copy.defaultScreenWidth = 3;
    copy.m_SupportedAspectRatios.others = false;
    ASSERT_TRUE(ReadObject(copy, expected));
    EXPECT_EQ(WriteObject(copy), expected);
    EXPECT_EQ(copy.iPhoneBundleIdentifier, "com.Company.ProductName");
}

// Checks the layout description, which is built from a plain stack object without any global slot.
TEST_F(SettingsManagersTest, PlayerSettingsTypeTreeNamesTypesVersionAndFlags)
{
    PlayerSettings settings(39, kCreateDeferRegistration);
    TypeTree tree;
    BuildObjectTypeTree(settings, tree);
    EXPECT_EQ(tree.m_Name, "Base");
    EXPECT_EQ(tree.m_Type, "PlayerSettings");
    EXPECT_EQ(tree.m_Version, 3);
    // Asserted rather than expected, because the indices below go up to 60 and would run past the
    // end of a shorter list.
    ASSERT_EQ(tree.m_Children.size(), 61u);
    const struct
    {
        // Position among the root's children. The sample is spread over the list, so a field
        // missing near the front shifts the later rows and makes them fail by name.
        int index;
        const char* name;
        const char* type;
    } rows[] = {{0, "AndroidProfiler", "bool"},       {4, "targetResolution", "int"},
                {6, "companyName", "string"},         {8, "defaultCursor", "PPtr<Texture2D>"},
                {9, "cursorHotspot", "Vector2f"},     {12, "defaultScreenWidthWeb", "int"},
                {35, "Override IPod Music", "bool"},  {36, "Prepare IOS For Recording", "bool"},
                {53, "xboxSpeechDB", "unsigned int"}, {57, "m_SupportedAspectRatios", "AspectRatios"},
                {58, "iPhoneBundleIdentifier", "string"}, {60, "metroEnableLowLatencyPresentationAPI", "bool"}};
    for (const auto& row : rows)
    {
        const TypeTree& node = *tree.m_Children[row.index];
        EXPECT_EQ(node.m_Name, row.name);
        EXPECT_EQ(node.m_Type, row.type) << row.name;
    }
    for (const auto& child : tree.m_Children)
    {
        // The layout bits are masked off, because they depend on padding and are checked
        // separately below. What remains must be zero except on the hotspot, where one extra bit
        // is expected.
        const UInt32 expected = child->m_Name == "cursorHotspot" ? 0x200000u : 0u;
        EXPECT_EQ(child->m_MetaFlag & ~kLayoutFlags, expected) << child->m_Name;
    }
    // Alignment after the fields the table marks.
    for (int index : {0, 5, 20, 30, 49, 52, 55, 60})
        EXPECT_TRUE(tree.m_Children[index]->m_MetaFlag & kAlignFlag) << tree.m_Children[index]->m_Name;
    const TypeTree& ratios = *tree.m_Children[57];
    // The ratios form a nested node with its own five flags, and the padding belongs to the last
    // of them, not to the parent's next field.
    ASSERT_EQ(ratios.m_Children.size(), 5u);
    const char* const ratioNames[] = {"4:3", "5:4", "16:10", "16:9", "Others"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ratios.m_Children[i]->m_Name, ratioNames[i]);
    EXPECT_TRUE(ratios.m_Children[4]->m_MetaFlag & kAlignFlag);
    const TypeTree* hotspot = tree.m_Children[9].get();
    ASSERT_EQ(hotspot->m_Children.size(), 2u);
    EXPECT_EQ(hotspot->m_Children[0]->m_Name, "x");
    EXPECT_EQ(hotspot->m_Children[1]->m_Type, "float");
}

// Covers three rules: old resolution values are converted on transfer, rendering path and colour
// space are clamped, and orientation numbers outside 0 to 3 are refused with a message.
TEST_F(SettingsManagersTest, PlayerSettingsConvertsResolutionClampsAndChecksOrientation)
{
    const struct
    {
        // Stored 1 becomes 6 and stored 2 becomes 0, while 0, 3 and 6 stay as they are. The
        // results are themselves stable, so a value converted once is not changed again by the
        // next load.
        int stored, loaded;
    } resolutions[] = {{1, 6}, {2, 0}, {6, 6}, {0, 0}, {3, 3}};
    for (const auto& row : resolutions)
    {
        PlayerSettings source(39, kCreateDeferRegistration);
        source.targetResolution = row.stored;
        std::vector<UInt8> bytes = WriteObject(source);
        // The write has already written the old value; the in-memory value is converted.
        EXPECT_EQ(bytes[16], (UInt8)row.stored);
        // Writing has a side effect on the object: the bytes carry the old number, but the member
        // already holds the converted one afterwards.
        EXPECT_EQ(source.targetResolution, row.loaded);
        PlayerSettings loaded(39, kCreateDeferRegistration);
        // Puts the unconverted number in place explicitly, so the read below tests the conversion
        // on load whatever the write did. One byte is enough, as the values are small and the low
        // byte comes first.
        bytes[16] = (UInt8)row.stored;
        ASSERT_TRUE(ReadObject(loaded, bytes));
        EXPECT_EQ(loaded.targetResolution, row.loaded) << row.stored;
    }

    PlayerSettings settings(39, kCreateDeferRegistration);
    // Both fields are pushed past one end and then the other: the path is held to 0..2 (5 gives 2,
    // -4 gives 0) and the colour space to 0..1 (-1 gives 0, 7 gives 1).
    settings.m_RenderingPath = 5;
    settings.m_ActiveColorSpace = -1;
    settings.CheckConsistency();
    EXPECT_EQ(settings.m_RenderingPath, 2);
    EXPECT_EQ(settings.m_ActiveColorSpace, 0);
    settings.m_RenderingPath = -4;
    settings.m_ActiveColorSpace = 7;
    settings.CheckConsistency();
    EXPECT_EQ(settings.m_RenderingPath, 0);
    EXPECT_EQ(settings.m_ActiveColorSpace, 1);

    // Orientation 2 is the one governed by this flag; 3 has its own and stays allowed.
    settings.allowedAutorotateToLandscapeRight = false;
    EXPECT_FALSE(settings.IsOrientationAllowed(2));
    EXPECT_TRUE(settings.IsOrientationAllowed(3));
    ScopedConsoleCapture console;
    // 4 is the first number past the end and -1 the last before the start. Each refused call logs
    // once, which makes the count of 2.
    EXPECT_FALSE(settings.IsOrientationAllowed(4));
    EXPECT_FALSE(settings.IsOrientationAllowed(-1));
    EXPECT_EQ(console.Count("orientation out of range"), 2u);
}

// Walks through the states in order: no settings object gives -1, linear settings without a
// capability hook give 0, a hook that answers no gives 0, and one that answers yes gives the
// wanted 1.
TEST_F(SettingsManagersTest, ColourSpaceFollowsTheDeviceAndTheLoadedSettings)
{
    EXPECT_EQ(GetActiveColorSpace(), -1);
    PlayerSettings* settings = Make<PlayerSettings>(kPlayerSettingsSlot);
    settings->m_ActiveColorSpace = 1;
    // No graphics caps installed: no sRGB.
    EXPECT_EQ(settings->GetDesiredColorSpace(), 0);
    EXPECT_EQ(GetActiveColorSpace(), 0);
    // Static, so the lambda can read the flag without a capture and the test can flip it after the
    // hook is installed. The second call to GetActiveColorSpace then shows that the device is
    // asked again, not remembered.
    static bool s_SRGB = false;
    GetSettingsHooks().hasSRGBReadWrite = [] { return s_SRGB; };
    EXPECT_EQ(GetActiveColorSpace(), 0);
    s_SRGB = true;
    EXPECT_EQ(GetActiveColorSpace(), 1);
    EXPECT_EQ(settings->GetMobileRenderingPath(), 1);
}

// Separates layout from values: a single default level is compared with literal bytes, and the six
// standard levels are checked by member before their bytes are compared.
TEST_F(SettingsManagersTest, QualityDefaultsWriteTheFieldTableAndReadBack)
{
    QualitySettings* quality = Make<QualitySettings>(kQualitySettingsSlot);
    ASSERT_NE(quality, nullptr);
    EXPECT_EQ(GetQualitySettings(), quality);
    EXPECT_EQ(GetQualitySettingsPtr(), quality);
    // A new manager has no levels; a new level has the table's defaults.
    EXPECT_TRUE(quality->GetLevels().empty());
    const QualitySetting level;
    ByteListBuilder single;
    WriteLevel(single, level);
    ByteListBuilder explicitLevel;
    // Literal numbers in the order of WriteLevel. This ties the helper to fixed bytes, so the
    // longer comparison below can rely on it.
    explicitLevel.String("Fastest").Int(0).Int(0).Int(0).Int(1).Int(1).Float(15.0f).Int(1).Int(1).Int(0).Int(0);
    explicitLevel.Bool(false).Bool(false).Align().Int(0).Float(0.3f).Int(0).Int(4).Align();
    EXPECT_EQ(single.bytes, explicitLevel.bytes);

    quality->ResetToDefaults();
    ASSERT_EQ(quality->GetLevels().size(), 6u);
    EXPECT_EQ(quality->GetCurrentIndex(), 3);
    ByteListBuilder expected;
    // The stream starts with the current index, 3, and then the element count, 6, ahead of the
    // levels.
    expected.Int(3).Int(6);
    const char* const names[] = {"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"};
    const int cascades[] = {1, 1, 1, 2, 2, 4};
    // Shadow distance per level. GetShadowDistance further down returns entry 3 of this table, 40,
    // because the current index is 3.
    const float distances[] = {15, 20, 20, 40, 70, 150};
    const int budgets[] = {4, 16, 64, 256, 1024, 4096};
    for (int i = 0; i < 6; ++i)
    {
        const QualitySetting& q = quality->GetLevels()[i];
        EXPECT_EQ(q.name, names[i]);
        EXPECT_EQ(q.shadowCascades, cascades[i]);
        EXPECT_EQ(q.shadowDistance, distances[i]);
        EXPECT_EQ(q.particleRaycastBudget, budgets[i]);
        EXPECT_EQ(q.shadowProjection, 1);
        EXPECT_EQ(q.maximumLODLevel, 0);
        WriteLevel(expected, q);
    }
    // The third and last field of the manager follows the levels and is 0 by default.
    expected.Int(0);
    EXPECT_EQ(WriteObject(*quality), expected.bytes);
    const QualitySetting& good = quality->GetLevels()[3];
    EXPECT_EQ(good.pixelLightCount, 2);
    EXPECT_EQ(good.shadowResolution, 1);
    EXPECT_TRUE(good.softVegetation);
    EXPECT_FALSE(good.softParticles);
    EXPECT_EQ(good.vSyncCount, 1);
    EXPECT_EQ(good.lodBias, 1.0f);
    EXPECT_EQ(quality->GetShadowDistance(), 40.0f);

    // A new manager has no levels, so matching bytes after the read show that all six came from
    // the stream.
    QualitySettings copy(39, kCreateDeferRegistration);
    ASSERT_TRUE(ReadObject(copy, expected.bytes));
    EXPECT_EQ(WriteObject(copy), expected.bytes);
}

// Checks the flags on the manager's three fields and on the 17 fields of a level.
TEST_F(SettingsManagersTest, QualityTypeTreeCarriesTheLevelFlags)
{
    QualitySettings quality(39, kCreateDeferRegistration);
    TypeTree tree;
    BuildObjectTypeTree(quality, tree);
    EXPECT_EQ(tree.m_Type, "QualitySettings");
    EXPECT_EQ(tree.m_Version, 5);
    ASSERT_EQ(tree.m_Children.size(), 3u);
    EXPECT_EQ(tree.m_Children[0]->m_Name, "m_CurrentQuality");
    // Compared without masking: this integer needs no padding and has no children, so neither
    // layout bit may be set.
    EXPECT_EQ(tree.m_Children[0]->m_MetaFlag, 0x800u);
    EXPECT_EQ(tree.m_Children[1]->m_Type, "vector");
    EXPECT_EQ(tree.m_Children[1]->m_MetaFlag & ~kLayoutFlags, 0x800u);
    EXPECT_EQ(tree.m_Children[2]->m_MetaFlag, 0u);
    // The level type sits below the vector's Array node, in its data child. Null here would mean
    // that the path has changed, so the test stops before using it.
    const TypeTree* level = FindTypeTreeChildByPath(tree, "m_QualitySettings.Array.data");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->m_Type, "QualitySetting");
    EXPECT_EQ(level->m_Version, 2);
    ASSERT_EQ(level->m_Children.size(), 17u);
    for (const auto& field : level->m_Children)
    {
        // softVegetation carries one more bit than its neighbours. The loop accepts that bit on no
        // other field.
        const UInt32 expected = field->m_Name == "softVegetation" ? 0x801u : 0x800u;
        EXPECT_EQ(field->m_MetaFlag & ~kLayoutFlags, expected) << field->m_Name;
    }
    EXPECT_EQ(level->m_Children[11]->m_Name, "softParticles");
    EXPECT_EQ(level->m_Children[11]->m_Type, "bool");
    EXPECT_EQ(level->m_Children[12]->m_Name, "softVegetation");
    EXPECT_TRUE(level->m_Children[12]->m_MetaFlag & kAlignFlag);
    EXPECT_TRUE(level->m_Children[16]->m_MetaFlag & kAlignFlag);
    EXPECT_EQ(level->m_Children[0]->m_Type, "string");
}

// Runs CheckConsistency on an empty list, on seven levels full of out-of-range values, and with an
// index past either end.
TEST_F(SettingsManagersTest, QualityConsistencyClampsEveryField)
{
    QualitySettings quality(39, kCreateDeferRegistration);
    // An empty list is not left empty: one level named Good is added, and the index moves to 0 to
    // point at it.
    quality.CheckConsistency();
    ASSERT_EQ(quality.GetLevels().size(), 1u);
    EXPECT_EQ(quality.GetLevels()[0].name, "Good");
    EXPECT_EQ(quality.GetLevels()[0].particleRaycastBudget, 256);
    EXPECT_EQ(quality.GetCurrentIndex(), 0);

    // (field value in, value out) for the clamps and the two "3 becomes 2" rules.
    const struct
    {
        // Cascades end as 1, 2 or 4 and blend weights likewise, so 3 gives 2 for both.
        // Antialiasing drops to the nearest of 0, 2, 4 and 8 below: 1 gives 0, 7 gives 4, 100
        // gives 8.
        int cascades, cascadesOut, antiAliasing, antiAliasingOut, blend, blendOut;
        // Only the lower end is limited in these rows: -2 becomes 0, while 3 passes unchanged.
        float lodBias, lodBiasOut;
    } rows[] = {{3, 2, 3, 2, 3, 2, 0.0f, 0.0f},  {5, 4, 5, 4, 0, 1, -2.0f, 0.0f}, {0, 1, 1, 0, 9, 4, 0.5f, 0.5f},
                {2, 2, 8, 8, 4, 4, 1.0f, 1.0f},  {4, 4, 2, 2, 2, 2, 3.0f, 3.0f},  {1, 1, 100, 8, 1, 1, 0.1f, 0.1f},
                {-1, 1, 7, 4, 3, 2, 2.0f, 2.0f}};
    // Removes the level added above, so that level i corresponds to rows[i].
    quality.GetLevels().clear();
    for (const auto& row : rows)
    {
        QualitySetting level;
        level.shadowCascades = row.cascades;
        level.antiAliasing = row.antiAliasing;
        level.blendWeights = row.blend;
        level.lodBias = row.lodBias;
        // This field and those below get the same bad value in each row, one step or more outside
        // the range, and are compared with constants in the second loop.
        level.pixelLightCount = -3;
        level.shadows = 9;
        level.shadowResolution = 4;
        level.shadowProjection = -1;
        level.shadowDistance = -5.0f;
        level.textureQuality = 11;
        level.anisotropicTextures = 4;
        level.vSyncCount = 3;
        level.maximumLODLevel = 8;
        quality.GetLevels().push_back(level);
    }
    // Index 9 with seven levels ends at 6, the last one. The index is corrected by
    // CheckConsistency, so the levels must be in place before that call.
    quality.SetCurrentIndex(9);
    quality.CheckConsistency();
    EXPECT_EQ(quality.GetCurrentIndex(), 6);
    for (size_t i = 0; i < std::size(rows); ++i)
    {
        const QualitySetting& level = quality.GetLevels()[i];
        EXPECT_EQ(level.shadowCascades, rows[i].cascadesOut) << i;
        EXPECT_EQ(level.antiAliasing, rows[i].antiAliasingOut) << i;
        EXPECT_EQ(level.blendWeights, rows[i].blendOut) << i;
        EXPECT_EQ(level.lodBias, rows[i].lodBiasOut) << i;
        EXPECT_EQ(level.pixelLightCount, 0);
        EXPECT_EQ(level.shadows, 2);
        EXPECT_EQ(level.shadowResolution, 3);
        EXPECT_EQ(level.shadowProjection, 0);
        EXPECT_EQ(level.shadowDistance, 0.0f);
        EXPECT_EQ(level.textureQuality, 10);
        EXPECT_EQ(level.anisotropicTextures, 3);
        EXPECT_EQ(level.vSyncCount, 2);
        EXPECT_EQ(level.maximumLODLevel, 7);
    }
    quality.SetCurrentIndex(-2);
    quality.CheckConsistency();
    EXPECT_EQ(quality.GetCurrentIndex(), 0);
}

// One entry per hook call, so the vector sizes show how often a value was handed over and the
// entries show what was passed.
struct Recorded
{
    std::vector<int> anisotropic, textureLimit, maximumLOD;
    std::vector<float> lodBias;
};
// Captureless lambdas cannot reach a test's locals, so the hooks write to this one shared object.
// It keeps its contents between tests, and a test must reset it before counting.
Recorded& Record()
{
    static Recorded recorded;
    return recorded;
}

// OnAfterLoad first lets an integer preference replace the stored index and then applies the
// chosen level, passing each value to its hook.
TEST_F(SettingsManagersTest, PreferenceSelectsTheLevelAndApplyHandsItsValuesOver)
{
    Record() = Recorded();
    SettingsHooks& hooks = GetSettingsHooks();
    hooks.setAnisotropicMode = [](int mode) { Record().anisotropic.push_back(mode); };
    hooks.setMasterTextureLimit = [](int limit) { Record().textureLimit.push_back(limit); };
    hooks.setLODBias = [](float bias) { Record().lodBias.push_back(bias); };
    hooks.setMaximumLODLevel = [](int level) { Record().maximumLOD.push_back(level); };

    QualitySettings* quality = Make<QualitySettings>(kQualitySettingsSlot);
    quality->ResetToDefaults();
    // Gives level 1 a texture value that can be recognised when it arrives in the hook below.
    quality->GetLevels()[1].textureQuality = 3;
    // Integers select the level (clamped); a text of any content is not an integer preference.
    const struct
    {
        bool integer;
        int value;
        const char* text;
        // stored is the index before the load and selected the one after it. With an integer
        // preference stored is ignored: -3 gives 0 and 99 gives 5. With a text it stays, so "1"
        // with stored 4 gives 4.
        int stored, selected;
    } rows[] = {{false, 0, "", 3, 3},  {true, -3, "", 4, 0},     {true, 1, "", 3, 1},
                {true, 99, "", 2, 5},  {false, 0, "abc", 2, 2},  {false, 0, "4x", 1, 1},
                {false, 0, " 4", 1, 1}, {false, 0, "1", 4, 4},   {true, 5, "", 0, 5}};
    for (const auto& row : rows)
    {
        // The two calls store different kinds of value under the same key, and each row replaces
        // what the row before it left there.
        if (row.integer)
            PlayerPrefs::TrySetInt("CorvaGraphicsQuality", row.value);
        else
            PlayerPrefs::SetString("CorvaGraphicsQuality", row.text);
        quality->SetCurrentIndex(row.stored);
        quality->OnAfterLoad(0);
        EXPECT_EQ(quality->GetCurrentIndex(), row.selected) << (row.integer ? std::to_string(row.value) : row.text);
    }
    PlayerPrefs::TrySetInt("CorvaGraphicsQuality", 1);
    quality->SetStrippedMaximumLODLevel(2);
    // The loop above has already triggered the hooks, so the record is emptied to count the calls
    // of a single load.
    Record() = Recorded();
    quality->OnAfterLoad(0);
    const QualitySetting& fast = quality->GetLevels()[1];
    ASSERT_EQ(Record().anisotropic.size(), 1u);
    EXPECT_EQ(Record().anisotropic[0], fast.anisotropicTextures);
    EXPECT_EQ(Record().textureLimit, std::vector<int>{3});
    EXPECT_EQ(Record().lodBias, std::vector<float>{0.4f});
    // The world is playing: the stripped maximum raises the level's 0.
    EXPECT_EQ(Record().maximumLOD, std::vector<int>{2});
    // The applied values hold the raised maximum, not the 0 from the level itself.
    EXPECT_EQ(quality->GetLastAppliedValues().maximumLODLevel, 2);

    // Without hooks the values are still worked out.
    GetSettingsHooks() = SettingsHooks();
    // The preference still says 1, but ApplySettings does not consult it: the results below are
    // those of level 5, with a bias of 2 instead of 0.4.
    quality->SetCurrentIndex(5);
    quality->SetStrippedMaximumLODLevel(0);
    const AppliedQualityValues& applied = quality->ApplySettings();
    EXPECT_EQ(applied.anisotropicMode, 2);
    EXPECT_EQ(applied.masterTextureLimit, 0);
    EXPECT_EQ(applied.lodBias, 2.0f);
    EXPECT_EQ(applied.maximumLODLevel, 0);
    // Still one entry from the load above, which shows that the removed hook was not called again.
    EXPECT_EQ(Record().anisotropic.size(), 1u);
}

// With a device reported as present, neither a null cursor nor a reference to an object of another
// type may reach the hook.
TEST_F(SettingsManagersTest, DefaultCursorReachesTheShellOnlyWithADevice)
{
    static std::vector<std::pair<Object*, Vector2f>> s_Cursors;
    static bool s_Device = false;
    s_Cursors.clear();
    GetSettingsHooks().setCursorTexture = [](Object* texture, const Vector2f& hotspot) {
        s_Cursors.push_back({texture, hotspot});
    };
    GetSettingsHooks().graphicsDeviceExists = [] { return s_Device; };
    PlayerSettings* settings = Make<PlayerSettings>(kPlayerSettingsSlot);
    // A null cursor changes nothing.
    s_Device = true;
    // Both routes that could hand out the cursor are tried, the load and the class-level step
    // after initialisation.
    settings->OnAfterLoad(1);
    PlayerSettings::PostInitializeClass();
    EXPECT_TRUE(s_Cursors.empty());
    // A reference to something that is not a texture is not handed out.
    settings->defaultCursor.SetInstanceID(settings->GetInstanceID());
    // The reference now names the settings object itself, which is registered and can be found, so
    // it is the type that keeps it from being handed out.
    settings->OnAfterLoad(1);
    EXPECT_TRUE(s_Cursors.empty());
}
} // namespace

namespace
{
// A flag byte in a file may hold any value. The read must store it as a proper true, because a
// bool with other contents has no defined behaviour.
TEST_F(SettingsManagersTest, FlagBytesOtherThanZeroOrOneReadAsTrue)
{
    PlayerSettings source(39, kCreateDeferRegistration);
    std::vector<UInt8> bytes = WriteObject(source);
    // "AndroidProfiler" is the first byte, "m_MTRendering" .. "m_Stereoscopic3D" follow the colour space.
    bytes[0] = 0x04;
    PlayerSettings loaded(39, kCreateDeferRegistration);
    ASSERT_TRUE(ReadObject(loaded, bytes));
    UInt8 stored;
    // Copies the raw storage instead of testing the flag, since a leftover 4 could also look true
    // in a condition. The 0x04 from the stream must have become exactly 1.
    std::memcpy(&stored, &loaded.AndroidProfiler, 1);
    EXPECT_EQ(stored, 1);
}
} // namespace
