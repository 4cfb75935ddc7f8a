/*
 * Checks how sizes and sampler settings are worked out before they reach the device. The tests set
 * a support level, an anisotropy mode or an active color space, change a texture's settings, and
 * read the resulting calls from the recording device's params. Anisotropy mode, its limits and the
 * color space source are shared by the whole process, so tests that change them put them back
 * before they end. The params list is cleared after setup because creating textures and changing
 * modes can add records of their own.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Math/ActiveColorSpace.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Graphics/Tests/TextureRecordingDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureSizes.h"

namespace
{
TEST(TextureSizes, CalculateGLTextureSizeFollowsTheSupportLevel)
{
    struct Case
    {
        int size;
        bool mipMap;
        TextureFormat format;
        int support;
        int expected;
    };
    // Level 0 rounds 100 up to 128, level 1 does so only with mipmaps, and level 2 keeps 100.
    // Block formats at level 2 round up to a multiple of 4 (10 to 12); at level 1 they go to a
    // power of two (10 to 16) even without mipmaps.
    const Case cases[] = {
        {100, false, kTexFormatARGB32, 0, 128}, {100, false, kTexFormatARGB32, 1, 100},
        {100, false, kTexFormatARGB32, 2, 100}, {100, true, kTexFormatARGB32, 1, 128},
        {100, true, kTexFormatARGB32, 2, 100},  {10, false, kTexFormatDXT1, 2, 12},
        {10, false, kTexFormatDXT1, 1, 16},     {10, false, kTexFormatETC2_RGB, 2, 12},
        {64, true, kTexFormatARGB32, 0, 64},    {1, false, kTexFormatAlpha8, 0, 1},
    };
    for (const Case& c : cases)
    {
        ScopedTextureDevice device(c.support);
        EXPECT_EQ(CalculateGLTextureSize(c.size, c.mipMap, c.format), c.expected)
            << "size " << c.size << " mipmaps " << c.mipMap << " format " << c.format << " support " << c.support;
    }
}

TEST(TextureSizes, NonPowerOfTwoAllowedOnlyWhereTheDeviceTakesIt)
{
    // Indexed by support level, then by whether the texture has mipmaps.
    const bool expected[3][2] = {{false, false}, {true, false}, {true, true}};
    for (int support = 0; support < 3; ++support)
    {
        ScopedTextureDevice device(support);
        EXPECT_EQ(IsNPOTTextureAllowed(false), expected[support][0]) << support;
        EXPECT_EQ(IsNPOTTextureAllowed(true), expected[support][1]) << support;
    }
}

struct AnisoCase
{
    int mode, aniso, filter, expected;
};

TEST(TextureSettings, EffectiveAnisotropyFollowsModeLimitsAndFilter)
{
    ScopedTextureDevice device;
    Texture2D* texture = MakeTexture2D();
    ASSERT_TRUE(texture->InitTexture(4, 4, kTexFormatARGB32, 0, 1));
    // Mode 1 keeps the request within 1 to 16, so 0 gives 1 and 40 gives 16. Mode 2 raises 2 to 9
    // and leaves 12, but a request of 0 stays at 1. Mode 0 and filter 0 both give 1. The unknown
    // mode 7 acts like mode 1: 3 stays 3, where mode 2 would give 9.
    const AnisoCase cases[] = {
        {1, 0, 1, 1}, {1, 8, 0, 1}, {1, 8, 1, 8}, {1, 40, 2, 16}, {2, 2, 1, 9},
        {2, 12, 1, 12}, {2, 0, 1, 1}, {0, 8, 1, 1}, {7, 3, 1, 3},
    };
    for (const AnisoCase& c : cases)
    {
        Texture::SetAnisoMode(c.mode, true);
        texture->GetSettings().m_Aniso = c.aniso;
        texture->GetSettings().m_FilterMode = c.filter;
        // Dropped here so that the one record left comes from ApplySettings, not from the mode
        // change above.
        device->params.clear();
        texture->ApplySettings();
        ASSERT_EQ(device->params.size(), 1u);
        EXPECT_EQ(device->params[0].aniso, c.expected) << "mode " << c.mode << " aniso " << c.aniso << " filter "
                                                       << c.filter;
        EXPECT_EQ(device->params[0].texture, texture->GetTextureID().m_ID);
    }
    // The mode outlives this test, so it goes back to 1 for the ones that follow.
    Texture::SetAnisoMode(1, true);
    DestroySingleObject(texture);
}

TEST(TextureSettings, SetAnisoModeReappliesEveryLiveTexture)
{
    ScopedTextureDevice device;
    Texture2D* a = MakeTexture2D();
    Texture2D* b = MakeTexture2D();
    a->InitTexture(4, 4, kTexFormatARGB32, 0, 1);
    b->InitTexture(4, 4, kTexFormatARGB32, 0, 1);
    Texture::SetAnisoMode(1, true);
    device->params.clear();
    Texture::SetAnisoMode(1, false);
    EXPECT_TRUE(device->params.empty()) << "the same mode without force does nothing";
    Texture::SetAnisoMode(2, false);
    // Looks for each texture's ID instead of counting records, so other live textures do not
    // disturb the result.
    bool sawA = false, sawB = false;
    for (const auto& p : device->params)
    {
        sawA |= p.texture == a->GetTextureID().m_ID;
        sawB |= p.texture == b->GetTextureID().m_ID;
    }
    EXPECT_TRUE(sawA && sawB);
    int minimum = 0, maximum = 0;
    GLTextureSettings::GetAnisoLimits(minimum, maximum);
    // Changing to mode 2 also sets the limits, which is where the 9 in the anisotropy cases comes
    // from.
    EXPECT_EQ(minimum, 9);
    EXPECT_EQ(maximum, 16);
    Texture::SetAnisoMode(1, true);
    DestroySingleObject(a);
    DestroySingleObject(b);
}

TEST(TextureSettings, AnisoLimitsOutsideTheRangeAreLoggedAndKept)
{
    CoreTesting::LogCapture log;
    GLTextureSettings::SetAnisoLimits(0, 17);
    EXPECT_TRUE(log.Contains("gUserMinAniso < 1"));
    EXPECT_TRUE(log.Contains("gUserMaxAniso > 16"));
    // Starts from values that differ from both limits, so the checks pass only if the call writes
    // them.
    int minimum = 5, maximum = 5;
    GLTextureSettings::GetAnisoLimits(minimum, maximum);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 17);
    // Out-of-range limits are stored as given, so they must be replaced before another test uses
    // them.
    GLTextureSettings::SetAnisoLimits(1, 16);
}

TEST(TextureSettings, SettersApplyOnlyOnChange)
{
    ScopedTextureDevice device;
    Texture2D* texture = MakeTexture2D();
    texture->InitTexture(4, 4, kTexFormatARGB32, 0, 1);
    device->params.clear();
    // These five values are the ones a new texture holds after InitTexture; a changed default
    // would make a setter apply and fail the check below.
    texture->SetFilterMode(1);
    texture->SetWrapMode(0);
    texture->SetMipMapBias(0.0f);
    texture->SetLightmapFormat(0);
    texture->SetStoredColorSpace(0);
    EXPECT_TRUE(device->params.empty()) << "values equal to the stored ones apply nothing";
    texture->SetFilterMode(2);
    texture->SetWrapMode(1);
    // One record for each setter that changed something. Every record carries the full settings,
    // so the second shows the new filter as well as the new wrap mode.
    ASSERT_EQ(device->params.size(), 2u);
    EXPECT_EQ(device->params[1].filter, 2);
    EXPECT_EQ(device->params[1].wrap, 1);
    DestroySingleObject(texture);
}

int GammaSpace() { return 0; }
int LinearSpace() { return 1; }

TEST(TextureSettings, SRGBDataIsSentAsSuchOnlyUnderLinearRendering)
{
    ScopedTextureDevice device;
    Texture2D* texture = MakeTexture2D();
    texture->InitTexture(4, 4, kTexFormatARGB32, 0, 1);
    // The stored color space stays 1 throughout; only the active one changes between the two
    // ApplySettings calls.
    texture->SetStoredColorSpaceNoApply(1);
    SetActiveColorSpaceSource(&GammaSpace);
    device->params.clear();
    texture->ApplySettings();
    SetActiveColorSpaceSource(&LinearSpace);
    texture->ApplySettings();
    // Cleared before the assertion, which can leave the test early and would otherwise keep
    // LinearSpace installed.
    SetActiveColorSpaceSource(nullptr);
    ASSERT_EQ(device->params.size(), 2u);
    EXPECT_EQ(device->params[0].colorSpace, 0);
    EXPECT_EQ(device->params[1].colorSpace, 1);
    DestroySingleObject(texture);
}

// Each field leaves its range at a different end: 7 comes down to 2 and -3 comes up to 0.
TEST(TextureSettings, CheckConsistencyClampsFilterAndWrap)
{
    ScopedTextureDevice device;
    Texture2D* texture = MakeTexture2D();
    texture->GetSettings().m_FilterMode = 7;
    texture->GetSettings().m_WrapMode = -3;
    texture->CheckConsistency();
    EXPECT_EQ(texture->GetSettings().m_FilterMode, 2);
    EXPECT_EQ(texture->GetSettings().m_WrapMode, 0);
    DestroySingleObject(texture);
}
} // namespace
