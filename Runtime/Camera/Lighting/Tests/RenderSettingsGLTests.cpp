// Render settings on the real GL ES device: the fog and ambient values it hands over, read back
// from the device's built-in parameters, in both colour spaces against the sRGB transfer function
// worked out here in double; the clamps, the fog factor and the spot cookie choice.
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Camera/Lighting/LightEffectManagers.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Camera/Lighting/Tests/LightTestSupport.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/Math/ActiveColorSpace.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/BuiltinResources/BuiltinResourceManager.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"
#include "Runtime/Serialize/TypeTree/NameConversions.h"
#include "Runtime/Shaders/Lumacrest/ShaderState.h"

namespace
{
using LightTesting::GammaSource;
using LightTesting::LinearSource;
using LightTesting::SrgbToLinear;

class RenderSettingsGLTest : public GfxDeviceGLTest
{
protected:
    void SetUp() override
    {
        GfxDeviceGLTest::SetUp();
        if (!device)
            return;
        RegisterRenderSettingsClass();
        RegisterLightClass();
        RegisterTextureClasses();
        GameObjectTesting::EnsureEngineInitialized();
        settings = static_cast<RenderSettings*>(
            Object::Produce(RenderSettings::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        settings->ResetToDefaults();
        savedFogMode = Lumacrest::GetGlobalFogMode();
    }
    void TearDown() override
    {
        if (settings)
            DestroySingleObject(settings);
        for (Object* texture : textures)
            DestroySingleObject(texture);
        SetActiveColorSpaceSource(nullptr);
        Lumacrest::SetGlobalFogMode(savedFogMode);
        GfxDeviceGLTest::TearDown();
    }

    Vector4f Builtin(const char* name) const
    {
        ShaderPropertyName property;
        property.Init(name);
        const int index = (int)((UInt32)property.index & ~(UInt32)kShaderPropertyKindMask);
        return device->GetBuiltinParamValues().GetVectorParam(index);
    }

    RenderSettings* settings = nullptr;
    std::vector<Object*> textures;
    int savedFogMode = 0;
};
}  // namespace

namespace
{
// The lighting tests' light world, driven from inside this fixture.
struct LightsOnGameObjects : LightTesting::LightWorld
{
    void TestBody() override {}
    using LightWorld::MakeLight;
    using LightWorld::SetUp;
    using LightWorld::TearDown;
};

struct HaloSizes : HaloManagerInterface
{
    int AddHalo() override { return 1; }
    void UpdateHalo(int, const Vector3f&, const ColorRGBA32&, float size, uint32_t) override { sizes.push_back(size); }
    void DeleteHalo(int) override {}
    std::vector<float> sizes;
};
}  // namespace

// A new level's settings bring the halo strength to the lights that exist; a load with bit 0 of
// the mode set leaves them alone.
TEST_F(RenderSettingsGLTest, ALoadedLevelRefreshesTheHalosOfItsLights)
{
    CORVA_DEVICE_TEST_READY();
    HaloSizes halos;
    SetHaloManagerInterface(&halos);
    SetGlobalManager(kRenderSettingsSlot, settings);
    LightsOnGameObjects world;
    world.SetUp();
    Light& light = world.MakeLight(kLightPoint, Vector3f(0, 0, 0));
    light.SetRange(4.0f);
    light.SetDrawHalo(true);
    settings->SetHaloStrength(0.25f);
    halos.sizes.clear();
    settings->OnAfterLoad(1);
    EXPECT_TRUE(halos.sizes.empty());
    settings->OnAfterLoad(0);
    ASSERT_EQ(halos.sizes.size(), 1u);
    EXPECT_EQ(halos.sizes[0], 0.25f * 4.0f);
    world.TearDown();
    SetGlobalManager(kRenderSettingsSlot, nullptr);
    SetHaloManagerInterface(nullptr);
}

TEST_F(RenderSettingsGLTest, FogOffHandsOverTheNoFogValuesWhateverIsStored)
{
    CORVA_DEVICE_TEST_READY();
    settings->SetUseFog(false);
    settings->SetFogMode(2);
    settings->SetLinearFogStart(5.0f);
    settings->SetLinearFogEnd(50.0f);
    settings->SetFogDensity(0.3f);
    Lumacrest::SetGlobalFogMode(2);
    settings->ApplyFog();
    EXPECT_EQ(Lumacrest::GetGlobalFogMode(), 0);
    EXPECT_EQ(Builtin("corva_FogStart"), Vector4f(10000, 10000, 10000, 10000));
    EXPECT_EQ(Builtin("corva_FogEnd"), Vector4f(20000, 20000, 20000, 20000));
    EXPECT_EQ(Builtin("corva_FogDensity"), Vector4f(0, 0, 0, 0));
    EXPECT_EQ(settings->CalcFogFactor(100.0f), 0.0f);

    settings->SetUseFog(true);
    settings->ApplyFog();
    EXPECT_EQ(Lumacrest::GetGlobalFogMode(), 2);
    EXPECT_EQ(Builtin("corva_FogStart"), Vector4f(5, 5, 5, 5));
    EXPECT_EQ(Builtin("corva_FogEnd"), Vector4f(50, 50, 50, 50));
    EXPECT_EQ(Builtin("corva_FogDensity"), Vector4f(0.3f, 0.3f, 0.3f, 0.3f));
}

TEST_F(RenderSettingsGLTest, FogColourAndAmbientInBothColourSpaces)
{
    CORVA_DEVICE_TEST_READY();
    const ColorRGBAf fog(0.5f, 0.03f, 1.0f, 0.7f);
    const ColorRGBAf ambient(0.2f, 0.6f, 0.9f, 1.0f);
    settings->SetFogColor(fog);
    settings->SetAmbientLight(ambient);
    for (int space = 0; space < 2; ++space)
    {
        SetActiveColorSpaceSource(space ? &LinearSource : &GammaSource);
        settings->ApplyFog();
        settings->ApplyAmbient();
        const Vector4f f = Builtin("corva_FogColor");
        const Vector4f a = device->GetBuiltinParamValues().GetVectorParam(kShaderVecLightModelAmbient);
        const double fogIn[3] = {fog.r, fog.g, fog.b};
        const double ambientIn[3] = {ambient.r, ambient.g, ambient.b};
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(f[i], space ? SrgbToLinear(fogIn[i]) : fogIn[i], 1e-6) << space << i;
            EXPECT_NEAR(a[i], 0.5 * (space ? SrgbToLinear(ambientIn[i]) : ambientIn[i]), 1e-6) << space << i;
        }
        EXPECT_EQ(f.w, 0.7f);
        EXPECT_EQ(a.w, 0.5f);
    }
    // The worked figures: (0.2, 0.2, 0.2, 1) gives 0.1 and 0.5 in gamma, about 0.0166 in linear.
    settings->SetAmbientLight(ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f));
    SetActiveColorSpaceSource(&GammaSource);
    settings->ApplyAmbient();
    EXPECT_NEAR(device->GetBuiltinParamValues().GetVectorParam(kShaderVecLightModelAmbient).x, 0.1f, 1e-7f);
    SetActiveColorSpaceSource(&LinearSource);
    settings->ApplyAmbient();
    EXPECT_NEAR(device->GetBuiltinParamValues().GetVectorParam(kShaderVecLightModelAmbient).x, 0.0166f, 1e-4f);
}

TEST_F(RenderSettingsGLTest, ClampsAndFogFactor)
{
    CORVA_DEVICE_TEST_READY();
    struct Case
    {
        float density, halo;
        float expectedDensity, expectedHalo;
    };
    const Case cases[] = {{3.0f, -1.0f, 1.0f, 0.0f}, {-0.5f, 2.0f, 0.0f, 1.0f}, {0.25f, 0.75f, 0.25f, 0.75f}};
    for (const Case& c : cases)
    {
        settings->SetFogDensity(c.density);
        settings->SetHaloStrength(c.halo);
        settings->CheckConsistency();
        EXPECT_EQ(settings->GetFogDensity(), c.expectedDensity);
        EXPECT_EQ(settings->GetHaloStrength(), c.expectedHalo);
    }
    settings->SetUseFog(true);
    for (int mode : {1, 2, 3})
    {
        settings->SetFogMode(mode);
        for (float density : {0.01f, 0.05f})
        {
            settings->SetFogDensity(density);
            for (double d : {0.0, 10.0, 100.0, 250.0})
                EXPECT_NEAR(settings->CalcFogFactor(float(d)), 1.0 - std::exp(-(d * density) * (d * density)), 1e-6)
                    << mode << " " << density << " " << d;
        }
    }
    settings->SetFogDensity(0.01f);
    EXPECT_NEAR(settings->CalcFogFactor(100.0f), 0.632, 1e-3);
}

TEST_F(RenderSettingsGLTest, OwnSpotCookieFirst)
{
    CORVA_DEVICE_TEST_READY();
    auto* cookie = static_cast<Texture2D*>(Object::Produce(Texture2D::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    textures.push_back(cookie);
    settings->SetSpotCookie(cookie);
    EXPECT_EQ(settings->GetDefaultSpotCookie(), cookie);
}

// Files of older levels call the ambient colour "m_Ambient". Files carry no type trees, so the
// read takes the fields by position: the colour stored where "m_Ambient" was written lands in
// m_AmbientLight, and the class start-up has entered the old name in the rename table.
TEST_F(RenderSettingsGLTest, AStoredAmbientLoadsIntoTheAmbientLight)
{
    CORVA_DEVICE_TEST_READY();
    const std::vector<const char*> renames = GetFieldRenames("RenderSettings", "m_AmbientLight");
    ASSERT_EQ(renames.size(), 1u);
    EXPECT_STREQ(renames[0], "m_Ambient");

    auto* cookie = static_cast<Texture2D*>(Object::Produce(Texture2D::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    textures.push_back(cookie);
    SerializeTesting::FixtureBytes fixture;
    fixture.u8(1).align();                              // m_Fog
    fixture.f32(0.1f).f32(0.2f).f32(0.3f).f32(0.4f);    // m_FogColor
    fixture.u32(2);                                     // m_FogMode
    fixture.f32(0.05f).f32(4.0f).f32(40.0f);            // m_FogDensity, m_LinearFogStart, m_LinearFogEnd
    fixture.f32(0.3f).f32(0.5f).f32(0.7f).f32(0.9f);    // "m_Ambient"
    fixture.u32(0).u32(0);                              // m_SkyboxMaterial
    fixture.f32(0.25f).f32(0.75f).f32(6.0f);            // halo strength, flare strength, flare fade speed
    fixture.u32(0).u32(0);                              // m_HaloTexture
    fixture.u32((UInt32)cookie->GetInstanceID()).u32(0);  // m_SpotCookie
    ASSERT_TRUE(SerializeTesting::ReadObjectFromBytes(*settings, fixture.out, true));
    settings->CheckConsistency();
    EXPECT_EQ(settings->GetAmbientLight(), ColorRGBAf(0.3f, 0.5f, 0.7f, 0.9f));
    EXPECT_TRUE(settings->GetUseFog());
    EXPECT_EQ(settings->GetFogColor(), ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(settings->GetFogMode(), 2);
    EXPECT_EQ(settings->GetFogDensity(), 0.05f);
    EXPECT_EQ(settings->GetLinearFogEnd(), 40.0f);
    EXPECT_EQ(settings->GetHaloStrength(), 0.25f);
    EXPECT_EQ(settings->GetFlareStrength(), 0.75f);
    EXPECT_EQ(settings->GetFlareFadeSpeed(), 6.0f);
    EXPECT_EQ(settings->GetDefaultSpotCookie(), cookie);
    // The loaded colour is the one the device gets, halved.
    SetActiveColorSpaceSource(&GammaSource);
    settings->ApplyAmbient();
    const Vector4f a = device->GetBuiltinParamValues().GetVectorParam(kShaderVecLightModelAmbient);
    EXPECT_EQ(a, Vector4f(0.15f, 0.25f, 0.35f, 0.45f));
    EXPECT_EQ(SerializeTesting::WriteObjectToBytes(*settings), fixture.out);
}

// The built-in "Soft.psd" stands in for the cookie of spot lights without one. Its instance ID is
// remembered and the resource table is asked again only while that ID does not resolve; each
// failed lookup of the table says so, which shows when a lookup happened.
TEST_F(RenderSettingsGLTest, TheBuiltinSpotCookieIsLookedUpAgainOnlyWhileTheRememberedOneIsGone)
{
    CORVA_DEVICE_TEST_READY();
    ASSERT_EQ(GetPersistentManager(), nullptr) << "the table below is built with and without file IDs";
    const char* kMissing = "The resource Soft.psd could not be loaded from the resource file!";
    auto softEntryID = [] {
        for (const BuiltinResource& entry : GetBuiltinResourceManager().GetEntries())
            if (entry.classID == Texture2D::ClassID && std::string(entry.name) == "Soft.psd")
                return entry.instanceID;
        return -1;
    };
    // Without a persistent manager the table's entries carry no instance ID and no lookup succeeds.
    InitializeBuiltinResources();
    ASSERT_EQ(softEntryID(), 0);
    {
        CoreTesting::LogCapture log;
        EXPECT_EQ(settings->GetDefaultSpotCookie(), nullptr);
        EXPECT_EQ(settings->GetDefaultSpotCookie(), nullptr);
        EXPECT_EQ(log.Count(kMissing), 2) << "nothing to remember: asked each time";
    }
    // With file IDs the entry's object exists (as if loaded): found and remembered.
    InitPathNamePersistentManager();
    InitializeBuiltinResources();
    const int firstID = softEntryID();
    ASSERT_GT(firstID, 0);
    auto* soft = static_cast<Texture2D*>(Object::Produce(Texture2D::ClassID, firstID, kMemBaseObject, kCreateAndRegister));
    EXPECT_EQ(settings->GetDefaultSpotCookie(), soft);
    // The table loses its IDs again; the remembered texture still resolves, so the table is not asked.
    DeletePersistentManager();
    InitializeBuiltinResources();
    {
        CoreTesting::LogCapture log;
        EXPECT_EQ(settings->GetDefaultSpotCookie(), soft);
        EXPECT_EQ(settings->GetDefaultSpotCookie(), soft);
        EXPECT_EQ(log.Count(kMissing), 0) << "remembered: not asked";
    }
    // Gone: asked again, and again while nothing resolves.
    DestroySingleObject(soft);
    {
        CoreTesting::LogCapture log;
        EXPECT_EQ(settings->GetDefaultSpotCookie(), nullptr);
        EXPECT_EQ(log.Count(kMissing), 1);
    }
    // A new object under the table's ID is found, and a spot light without a cookie takes it.
    InitPathNamePersistentManager();
    InitializeBuiltinResources();
    auto* again =
        static_cast<Texture2D*>(Object::Produce(Texture2D::ClassID, softEntryID(), kMemBaseObject, kCreateAndRegister));
    textures.push_back(again);
    SetGlobalManager(kRenderSettingsSlot, settings);
    LightsOnGameObjects world;
    world.SetUp();
    Light& spot = world.MakeLight(kLightSpot, Vector3f(0, 0, 0));
    EXPECT_EQ(spot.GetLightTextureID(), again->GetInstanceID());
    // The light's own cookie comes first.
    auto* own = static_cast<Texture2D*>(Object::Produce(Texture2D::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    own->InitTexture(32, 32, kTexFormatRGBA32, 0, 1);
    textures.push_back(own);
    spot.SetCookie(own);
    spot.Precalc();
    EXPECT_EQ(spot.GetLightTextureID(), own->GetInstanceID());
    world.TearDown();
    SetGlobalManager(kRenderSettingsSlot, nullptr);
    for (Object* texture : textures)
        DestroySingleObject(texture);
    textures.clear();
    DeletePersistentManager();
    InitializeBuiltinResources();
    // Deleting the persistent manager empties the rename tables, as at shut-down; the class's
    // start-up fills them again for the tests that follow.
    RenderSettings::InitializeClass();
}
