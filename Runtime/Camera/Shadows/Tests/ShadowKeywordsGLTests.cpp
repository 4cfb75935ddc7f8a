// The shadow support tests with the capabilities the real GL ES device of the binary reports: depth
// texture shadows on both devices, soft shadows never on the ES 2.0 device and on the ES 3.0 one when
// the quality level asks for them within a distance.
#include <gtest/gtest.h>

#include "Runtime/Camera/Shadows/ShadowKeywords.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/Shaders/Lumacrest/ShaderKeywordMap.h"

namespace
{
class ShadowSupportGL : public GfxDeviceGLTest
{
protected:
    void Prepare()
    {
        GameObjectTesting::EnsureEngineInitialized();
        quality = static_cast<QualitySettings*>(CreateGameManagerFromCode(QualitySettings::ClassID));
        ASSERT_NE(quality, nullptr);
        quality->GetLevels().assign(1, QualitySetting());
        quality->SetCurrentIndex(0);
        SetGlobalManager(kQualitySettingsSlot, quality);
    }
    void TearDown() override
    {
        if (quality != nullptr)
        {
            SetGlobalManager(kQualitySettingsSlot, nullptr);
            DestroySingleObject(quality);
        }
        GfxDeviceGLTest::TearDown();
    }
    QualitySettings* quality = nullptr;
};
} // namespace

TEST_F(ShadowSupportGL, DeviceCapabilitiesDecide)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    // Both devices render depth textures into textures and cube faces of any size.
    EXPECT_TRUE(SupportsDepthTextureShadows());

    QualitySetting& level = quality->GetLevels()[0];
    level.shadows = 2;
    level.shadowDistance = 150.0f;
#if CORVA_TEST_GLES_API == 2
    EXPECT_TRUE(GetGraphicsCaps().disableSoftShadows);
    EXPECT_FALSE(UseSoftShadows());
    // So "SHADOWS_SOFT" stays off for soft directional shadows.
    SetShadowKeywords(1, 2, false, UseSoftShadows());
    EXPECT_FALSE(g_ShaderKeywords.IsEnabled(ShaderKeywordMap::Create("SHADOWS_SOFT")));
#else
    EXPECT_FALSE(GetGraphicsCaps().disableSoftShadows);
    EXPECT_TRUE(UseSoftShadows());
    SetShadowKeywords(1, 2, false, UseSoftShadows());
    EXPECT_TRUE(g_ShaderKeywords.IsEnabled(ShaderKeywordMap::Create("SHADOWS_SOFT")));
    level.shadowDistance = 0.0f;
    EXPECT_FALSE(UseSoftShadows());
    level.shadowDistance = 150.0f;
    level.shadows = 1;
    EXPECT_FALSE(UseSoftShadows());
#endif
    // The device's native shadow sampler (the ES 3.0 core, the ES 2.0 extension) selects the native
    // variant for a directional depth map; a point light's cube map never does.
    SetShadowKeywords(1, 1, false, false);
    EXPECT_EQ(GetGraphicsCaps().hasNativeShadowMap,
              g_ShaderKeywords.IsEnabled(ShaderKeywordMap::Create("SHADOWS_NATIVE")));
    SetShadowKeywords(2, 1, false, false);
    EXPECT_FALSE(g_ShaderKeywords.IsEnabled(ShaderKeywordMap::Create("SHADOWS_NATIVE")));
    SetShadowsOffKeywords();
}
