// The shadow keywords over every combination of light type, shadow type, screen-space flag, soft
// flag, device capability and shadow projection, read back by name from the global keyword set;
// the two device tests with each capability and quality value that decides them.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Camera/Shadows/ShadowKeywords.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/Lumacrest/ShaderKeywordMap.h"

namespace
{
// The order matters: the index test below pairs these names by position with the fields of the
// indices struct, so a name moved here must move there too.
const char* const kSeven[] = {"SHADOWS_OFF",  "SHADOWS_DEPTH",         "SHADOWS_SCREEN", "SHADOWS_CUBE",
                              "SHADOWS_SOFT", "SHADOWS_SPLIT_SPHERES", "SHADOWS_NATIVE"};

// Resolves the name through the keyword map instead of GetShadowKeywordIndices(), so an index
// stored under the wrong field shows up as a failure and does not cancel itself out.
bool On(const char* name)
{
    return g_ShaderKeywords.IsEnabled(ShaderKeywordMap::Create(name));
}

class ShadowKeywordsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GameObjectTesting::EnsureEngineInitialized();
        // Capabilities and keywords are process-wide and the tests overwrite both, so copies are
        // taken before anything changes and written back in TearDown.
        savedCaps = GetGraphicsCaps();
        savedKeywords = g_ShaderKeywords;
        quality = static_cast<QualitySettings*>(CreateGameManagerFromCode(QualitySettings::ClassID));
        ASSERT_NE(quality, nullptr);
        // One default level, selected as the current one, so that a write through Level() changes
        // the level the current index names.
        quality->GetLevels().assign(1, QualitySetting());
        quality->SetCurrentIndex(0);
        SetGlobalManager(kQualitySettingsSlot, quality);
    }
    void TearDown() override
    {
        // The slot is emptied before the object goes, so the global never points at a destroyed
        // manager.
        SetGlobalManager(kQualitySettingsSlot, nullptr);
        DestroySingleObject(quality);
        GetGraphicsCaps() = savedCaps;
        g_ShaderKeywords = savedKeywords;
    }
    // The reference points into the level list and holds only until that list is reassigned or
    // resized.
    QualitySetting& Level() { return quality->GetLevels()[0]; }

    GraphicsCaps savedCaps;
    ShaderKeywordSet savedKeywords;
    QualitySettings* quality = nullptr;
};
} // namespace

TEST_F(ShadowKeywordsTest, EveryCombinationSetsOneModeAndItsVariants)
{
    // The fixed seed gives the same starting masks on each run, so a failing combination can be
    // repeated.
    std::mt19937 random(52);
    const int unrelated = ShaderKeywordMap::Create("LIGHTMAP_ON");
    for (int lightType = 0; lightType < 3; ++lightType)
        for (int shadowType = 0; shadowType < 3; ++shadowType)
            for (int bits = 0; bits < 64; ++bits)
            {
                // Each value of bits is one combination: five flags in bits 0 to 4 and the
                // projection in bit 5. For example 37 = 32 + 4 + 1 means screen space, native
                // shadow maps and projection 1, with the rest off.
                const bool screenSpace = bits & 1, soft = bits & 2, native = bits & 4, collector = bits & 8,
                           buggySpot = bits & 16;
                const int projection = (bits & 32) ? 1 : 0;
                GetGraphicsCaps().hasNativeShadowMap = native;
                GetGraphicsCaps().hasShadowCollectorPass = collector;
                GetGraphicsCaps().buggySpotNativeShadowMap = buggySpot;
                Level().shadowProjection = projection;
                // Whatever was on before must not leak through.
                const uint64_t before = ((uint64_t)random() << 32) | random();
                g_ShaderKeywords.SetMask(before);
                SetShadowKeywords(lightType, shadowType, screenSpace, soft);

                const bool point = lightType == 2, spot = lightType == 0, directional = lightType == 1;
                const std::string what = "light " + std::to_string(lightType) + " shadows " +
                                         std::to_string(shadowType) + " bits " + std::to_string(bits);
                EXPECT_FALSE(On("SHADOWS_OFF")) << what;
                // The sum catches two modes on at once as well as none; the three checks after it
                // say which one it has to be.
                EXPECT_EQ(1, (int)On("SHADOWS_DEPTH") + (int)On("SHADOWS_SCREEN") + (int)On("SHADOWS_CUBE")) << what;
                EXPECT_EQ(screenSpace, On("SHADOWS_SCREEN")) << what;
                EXPECT_EQ(!screenSpace && point, On("SHADOWS_CUBE")) << what;
                EXPECT_EQ(!screenSpace && !point, On("SHADOWS_DEPTH")) << what;
                // The soft flag alone is not enough: with shadow type 0 or 1 the keyword must be
                // off even if the random mask had it on.
                EXPECT_EQ(shadowType == 2 && soft, On("SHADOWS_SOFT")) << what;
                EXPECT_EQ(shadowType != 0 && directional && projection == 1, On("SHADOWS_SPLIT_SPHERES")) << what;
                bool expectNative;
                // A point light rules native out before the screen-space flag is looked at. For
                // bits 20 (native and buggySpot) a spot light expects false and a directional
                // light true; for bits 13 (screen space, native and collector) both expect false.
                if (point)
                    expectNative = false;
                else if (screenSpace)
                    expectNative = native && !collector;
                else
                    expectNative = native && !(spot && buggySpot);
                EXPECT_EQ(expectNative, On("SHADOWS_NATIVE")) << what;
                // A keyword outside the seven must keep the value the random mask gave it, which
                // fails if the whole mask is replaced.
                EXPECT_EQ(((before >> unrelated) & 1) != 0, g_ShaderKeywords.IsEnabled(unrelated)) << what;
            }
}

TEST_F(ShadowKeywordsTest, OffLeavesOnlyTheOffKeywordOfTheSeven)
{
    const int unrelated = ShaderKeywordMap::Create("VERTEXLIGHT_ON");
    // All bits set shows that the other six are cleared, no bits set shows that the off keyword is
    // really switched on, and the mixed pattern covers states in between.
    for (uint64_t before : {~0ull, 0ull, 0x5A5A5A5A5A5A5A5Aull})
    {
        g_ShaderKeywords.SetMask(before);
        SetShadowsOffKeywords();
        for (const char* name : kSeven)
            EXPECT_EQ(std::string(name) == "SHADOWS_OFF", On(name)) << name;
        EXPECT_EQ(((before >> unrelated) & 1) != 0, g_ShaderKeywords.IsEnabled(unrelated));
    }
}

TEST_F(ShadowKeywordsTest, IndicesAreThoseOfTheNamesAndTheProjectionProperty)
{
    const ShadowKeywordIndices& k = GetShadowKeywordIndices();
    // Same order as kSeven, since the loop compares the two by position.
    const int expected[] = {k.off, k.depth, k.screen, k.cube, k.soft, k.splitSpheres, k.native};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(ShaderKeywordMap::Create(kSeven[i]), expected[i]) << kSeven[i];
    EXPECT_GE(k.shadowProjectionParams, 0);
    // Two calls must return the same object, not equal copies.
    EXPECT_EQ(&k, &GetShadowKeywordIndices());
}

TEST_F(ShadowKeywordsTest, SoftShadowsNeedTheDeviceAndTheQualityLevel)
{
    struct Case
    {
        bool deviceDisables;
        int shadows;
        float distance;
        bool expected;
    };
    // The rows around the limits matter most: 0.001 is already enough distance while 0 and -5 are
    // not, and shadows 2 and 3 both count while 1 does not. The last two rows show the device flag
    // winning over settings that would otherwise pass.
    const Case cases[] = {
        {false, 2, 50.0f, true},  {false, 3, 0.001f, true}, {false, 1, 50.0f, false}, {false, 0, 50.0f, false},
        {false, 2, 0.0f, false},  {false, 2, -5.0f, false}, {true, 2, 50.0f, false},  {true, 3, 1000.0f, false},
    };
    for (const Case& c : cases)
    {
        GetGraphicsCaps().disableSoftShadows = c.deviceDisables;
        Level().shadows = c.shadows;
        Level().shadowDistance = c.distance;
        EXPECT_EQ(c.expected, UseSoftShadows()) << c.deviceDisables << " " << c.shadows << " " << c.distance;
    }
}

TEST_F(ShadowKeywordsTest, DepthTextureShadowsNeedEveryCapability)
{
    // Sets all five capabilities, not just a missing one, so it can also undo whatever the
    // previous removal changed.
    auto capable = [] {
        GraphicsCaps& caps = GetGraphicsCaps();
        // 20 is the lowest level that passes: 30 passes as well, and the first removal shows 19
        // failing.
        caps.shaderCapsLevel = 20;
        caps.hasRenderToTexture = true;
        caps.hasRenderToCubemap = true;
        caps.supportsRenderTextureFormat[1] = 1;
        caps.npotRenderTextureSupport = 1;
    };
    capable();
    EXPECT_TRUE(SupportsDepthTextureShadows());
    GetGraphicsCaps().shaderCapsLevel = 30;
    EXPECT_TRUE(SupportsDepthTextureShadows());
    // Each entry takes away exactly one capability. The lambdas capture nothing, which is what
    // lets them convert to plain function pointers.
    const std::vector<void (*)(GraphicsCaps&)> removals = {
        [](GraphicsCaps& c) { c.shaderCapsLevel = 19; },
        [](GraphicsCaps& c) { c.hasRenderToTexture = false; },
        [](GraphicsCaps& c) { c.hasRenderToCubemap = false; },
        [](GraphicsCaps& c) { c.supportsRenderTextureFormat[1] = 0; },
        [](GraphicsCaps& c) { c.npotRenderTextureSupport = 0; },
    };
    for (size_t i = 0; i < removals.size(); ++i)
    {
        // Without this reset the removals would pile up, and from the second one on a false result
        // would no longer prove that the capability just removed is needed.
        capable();
        removals[i](GetGraphicsCaps());
        EXPECT_FALSE(SupportsDepthTextureShadows()) << "removal " << i;
    }
}
