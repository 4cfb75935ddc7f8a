// The light component: validation of cookies and ranges, the values derived per type, the final
// colour against the sRGB transfer function worked out here in double, the falloff, the vertex
// light record, the light list and the serialized form against a fixture written by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/LightEffectManagers.h"
#include "Runtime/Camera/Lighting/Tests/LightTestSupport.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Math/ActiveColorSpace.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/LightAttenuation.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/Streams/MemoryCachers.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"
#include "Runtime/Serialize/TypeTree/TypeTree.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"

namespace
{
using LightTesting::AxisAngle;

using LightTesting::GammaSource;
using LightTesting::LinearSource;
using LightTesting::SrgbToLinear;

// Fixture for every test here: it adds textures to the light world of the base class and keeps a
// list of them. Tests take them by reference and must not destroy them, because TearDown does.
class LightComponent : public LightTesting::LightWorld
{
protected:
    void TearDown() override
    {
        // Textures go before the base class tears down its world, so a light that is still alive
        // then must not have its cookie read after this loop.
        for (Object* texture : textures)
            DestroySingleObject(texture);
        textures.clear();
        // The colour space source is global state. FinalColourInBothColourSpaces ends with
        // LinearSource installed, and without this reset the tests after it would run in linear
        // space.
        SetActiveColorSpaceSource(nullptr);
        LightWorld::TearDown();
    }

    // Inside the fixture and its tests this name hides the engine type Texture, which is why the
    // case table below has to write ::Texture. The reference stays good until TearDown.
    Texture2D& Texture(int width, int height)
    {
        auto* t = static_cast<Texture2D*>(Object::Produce(Texture2D::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        t->InitTexture(width, height, kTexFormatRGBA32, 0, 1);
        textures.push_back(t);
        return *t;
    }
    // A cube map has square faces, so one size serves for width and height; the last argument asks
    // for six images where the 2D helper asks for one.
    Cubemap& Cube(int size)
    {
        auto* t = static_cast<Cubemap*>(Object::Produce(Cubemap::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        t->InitTexture(size, size, kTexFormatRGBA32, 0, 6);
        textures.push_back(t);
        return *t;
    }

    // Held as Object pointers so that 2D textures and cube maps share one list and one clean-up
    // loop.
    std::vector<Object*> textures;
};
}  // namespace

// Which cookie a light keeps depends on its type: a point light takes a cube map, a spot light a
// square 2D texture, a directional light a 2D texture of any shape. Kind, keyword and texture ID
// are then checked against what was kept, not against what was set.
TEST_F(LightComponent, CookiesByTypeAndTheSquareCookieError)
{
    Texture2D& square = Texture(128, 128);
    Texture2D& wide = Texture(256, 128);
    Cubemap& cube = Cube(64);
    // A point light without a usable cookie reports this texture. If there is none, the expected
    // ID falls back to 0.
    Texture2D* attenuation = GetAttenuationTexture();
    const int attenuationID = attenuation ? attenuation->GetInstanceID() : 0;
    struct Case
    {
        const char* name;
        int type;
        ::Texture* cookie;
        // Whether the cookie survives CheckConsistency.
        bool kept;
        // True just for the 256 x 128 spot cookie: a texture of the wrong dimension, such as a
        // cube map on a spot light, is dropped without this message.
        bool logs;
        int kind;
        int keyword;
        // A spot light whose cookie was dropped still has the spot cookie kind, but reports ID 0
        // here, where no default cookie stands in.
        int textureID;
    };
    const Case cases[] = {
        {"point, 2D cookie", kLightPoint, &square, false, false, kLightTexturePoint, kLightKeywordPoint, attenuationID},
        {"point, cube cookie", kLightPoint, &cube, true, false, kLightTexturePoint, kLightKeywordPointCookie,
         cube.GetInstanceID()},
        {"point, none", kLightPoint, nullptr, false, false, kLightTexturePoint, kLightKeywordPoint, attenuationID},
        {"spot, cube cookie", kLightSpot, &cube, false, false, kLightTextureSpotCookie, kLightKeywordSpot, 0},
        {"spot, 256 x 128", kLightSpot, &wide, false, true, kLightTextureSpotCookie, kLightKeywordSpot, 0},
        {"spot, square", kLightSpot, &square, true, false, kLightTextureSpotCookie, kLightKeywordSpot,
         square.GetInstanceID()},
        {"directional, 2D cookie", kLightDirectional, &wide, true, false, kLightTextureDirectionalCookie,
         kLightKeywordDirectionalCookie, wide.GetInstanceID()},
        {"directional, cube cookie", kLightDirectional, &cube, false, false, kLightTextureNone,
         kLightKeywordDirectional, 0},
        {"directional, none", kLightDirectional, nullptr, false, false, kLightTextureNone, kLightKeywordDirectional, 0},
    };
    for (const Case& c : cases)
    {
        Light& light = MakeLight(c.type, Vector3f(0, 0, 0));
        light.SetCookie(c.cookie);
        // Opened after SetCookie and anew for each case, so the message has to come from the two
        // calls below and cannot be left over from an earlier row.
        CoreTesting::LogCapture log;
        // Validation has to come before Precalc: it drops an unsuitable cookie, and the kind,
        // keyword and texture ID are derived from what is left.
        light.CheckConsistency();
        light.Precalc();
        EXPECT_EQ(light.HasCookie(), c.kept) << c.name;
        EXPECT_EQ(log.Contains("Spotlight cookies must be square (width and height must be equal)"), c.logs) << c.name;
        EXPECT_EQ(light.GetLightTextureKind(), c.kind) << c.name;
        EXPECT_EQ(light.GetLightKeyword(), c.keyword) << c.name;
        EXPECT_EQ(light.GetLightTextureID(), c.textureID) << c.name;
    }
}

// One input goes into five fields with different limits. For 200 the range stays 200, while the
// spot angle becomes 179, the bias 10, the softness 8 and the fade 5; for -1 they become 0, 1, 0,
// 1 and 0.1.
TEST_F(LightComponent, ValidationClamps)
{
    struct Case
    {
        float in;
        float range, angle, cookieSize, bias, softness, fade;
    };
    // Input used for every field; expected values after validation.
    const Case cases[] = {
        {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.1f},
        {200.0f, 200.0f, 179.0f, 200.0f, 10.0f, 8.0f, 5.0f},
        {-1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.1f},
        {3.0f, 3.0f, 3.0f, 3.0f, 3.0f, 3.0f, 3.0f},
    };
    // One light serves all rows, which works because each row overwrites all five fields before
    // validating.
    Light& light = MakeLight(kLightSpot, Vector3f(0, 0, 0));
    for (const Case& c : cases)
    {
        light.SetRange(c.in);
        light.SetSpotAngle(c.in);
        // The shadow settings are written through a reference, past any setter, so
        // CheckConsistency alone has to bring them into range.
        light.GetShadows().m_Bias = c.in;
        light.GetShadows().m_Softness = c.in;
        light.GetShadows().m_SoftnessFade = c.in;
        light.CheckConsistency();
        EXPECT_EQ(light.GetRange(), c.range) << c.in;
        EXPECT_EQ(light.GetSpotAngle(), c.angle) << c.in;
        EXPECT_EQ(light.GetShadows().m_Bias, c.bias) << c.in;
        EXPECT_EQ(light.GetShadows().m_Softness, c.softness) << c.in;
        // The fade is compared within a few float steps, the other fields exactly.
        EXPECT_FLOAT_EQ(light.GetShadows().m_SoftnessFade, c.fade) << c.in;
    }
}

TEST_F(LightComponent, DefaultsAndSpotTerms)
{
    Light& light = MakeLight(kLightPoint, Vector3f(0, 0, 0));
    EXPECT_EQ(light.GetRange(), 10.0f);
    EXPECT_EQ(light.GetSpotAngle(), 30.0f);
    EXPECT_EQ(light.GetCookieSize(), 10.0f);
    // All 32 layer bits are set, so a new light reaches every layer.
    EXPECT_EQ(light.GetCullingMask(), 0xFFFFFFFFu);
    EXPECT_EQ(light.GetLightmapping(), 1);
    EXPECT_EQ(light.GetShadows().m_Resolution, -1);
    EXPECT_EQ(light.GetShadows().m_Strength, 1.0f);
    EXPECT_EQ(light.GetShadows().m_Bias, 0.05f);
    EXPECT_EQ(light.GetShadows().m_Softness, 4.0f);
    EXPECT_EQ(light.GetShadows().m_SoftnessFade, 1.0f);
    const double pi = 3.14159265358979323846;
    // 1 and 179 are the limits that validation clamps to, where the two terms are most extreme:
    // the cotangent is about 114.6 at 1 degree and 0.0087 at 179.
    for (double angle : {30.0, 90.0, 1.0, 179.0})
    {
        // No Precalc call follows, so setting the angle must be enough to bring both derived terms
        // up to date.
        light.SetSpotAngle(float(angle));
        // Both terms use half the cone angle, in radians. For 90 degrees h is pi / 4, which gives
        // a cotangent of 1 and an inverse cosine of about 1.414.
        const double h = angle * 0.5 * pi / 180.0;
        // The tolerance scales with the value, plus a fixed 1e-6: at 179 degrees the scaled part
        // alone would be below 1e-7. The inverse cosine is at least 1 and needs no such floor.
        EXPECT_NEAR(light.GetSpotCotangent(), 1.0 / std::tan(h), 1e-5 / std::tan(h) + 1e-6) << angle;
        EXPECT_NEAR(light.GetSpotInverseCosine(), 1.0 / std::cos(h), 1e-5 / std::cos(h)) << angle;
    }
}

TEST_F(LightComponent, FinalColourInBothColourSpaces)
{
    Light& light = MakeLight(kLightPoint, Vector3f(0, 0, 0));
    struct Case
    {
        ColorRGBAf color;
        float intensity;
    };
    // The inputs cover the parts of the transfer curve: 0.03 and 0.04045 lie on its straight piece
    // near black, 0.2 to 0.9 on the power piece, and 2.0 above 1, where a clamp would show.
    const Case cases[] = {{ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f), 2.0f},
                          {ColorRGBAf(2.0f, 0.03f, 0.04045f, 1.0f), 1.0f},
                          {ColorRGBAf(1.0f, 0.2f, 0.9f, 0.25f), 0.75f}};
    for (int space = 0; space < 2; ++space)
    {
        // The source is switched before intensity and colour are set, so the final colour is
        // worked out under the space being tested.
        SetActiveColorSpaceSource(space ? &LinearSource : &GammaSource);
        for (const Case& c : cases)
        {
            light.SetIntensity(c.intensity);
            light.SetColor(c.color);
            const ColorRGBAf& f = light.GetFinalColor();
            const double in[3] = {c.color.r, c.color.g, c.color.b};
            const float out[3] = {f.r, f.g, f.b};
            for (int i = 0; i < 3; ++i)
            {
                // The colour is converted first and scaled by intensity afterwards. For 0.5 at
                // intensity 2 in linear space that is 0.214 x 2 = 0.428; scaling first would give
                // 1.
                const double expected = (space ? SrgbToLinear(in[i]) : in[i]) * c.intensity;
                // Relative error for results above 1, absolute error below.
                EXPECT_NEAR(out[i], expected, 1e-5 * std::max(1.0, expected)) << space << " " << i;
            }
            // Alpha is scaled by intensity but not converted, so it comes out the same in both
            // spaces.
            EXPECT_FLOAT_EQ(f.a, c.color.a * c.intensity);
        }
    }
    // The worked figures: about 0.428 from 0.5 at intensity 2, and 2^2.4 from 2.
    SetActiveColorSpaceSource(&LinearSource);
    light.SetIntensity(2.0f);
    light.SetColor(ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_NEAR(light.GetFinalColor().r, 0.428, 1e-3);
    EXPECT_EQ(light.GetFinalColor().a, 1.0f);
    light.SetIntensity(1.0f);
    light.SetColor(ColorRGBAf(2.0f, 2.0f, 2.0f, 1.0f));
    // Above 1 the curve is a plain power. Carrying on the sRGB formula, ((2 + 0.055) / 1.055)^2.4,
    // would give about 4.95 and fail here.
    EXPECT_NEAR(light.GetFinalColor().r, 5.278, 1e-3);
}

TEST_F(LightComponent, Falloff)
{
    struct Case
    {
        // Squared distance divided by squared range, so 1 is the edge of the light.
        float x;
        double expected;
    };
    // The curve is 1 / (1 + 25x), faded linearly to 0 between x = 0.64 and x = 1. At 0.82 the fade
    // is (1 - 0.82) / 0.36 = 0.5, applied to 1 / 21.5. From 1 outwards the result is 0.
    const Case cases[] = {{0.0f, 1.0},
                          {0.3f, 1.0 / 8.5},
                          {0.64f, 1.0 / 17.0},
                          {0.82f, (1.0 / 21.5) * 0.5},
                          {1.0f, 0.0},
                          {1.5f, 0.0}};
    for (const Case& c : cases)
        EXPECT_NEAR(LightAttenuation(c.x), c.expected, 1e-6) << c.x;
    Light& light = MakeLight(kLightPoint, Vector3f(0, 0, 0));
    light.SetRange(10.0f);
    // Distance 2 in range 10: x = 4 / 100 = 0.04, and 1 / (1 + 25 x 0.04) = 0.5.
    EXPECT_NEAR(light.GetAttenuationForSqrDistance(4.0f), 0.5f, 1e-7f);
    // The quadratic factor is 25 / range squared, here 25 / 25.
    EXPECT_NEAR(LightQuadraticAttenuation(5.0f), 1.0f, 1e-7f);
}

TEST_F(LightComponent, VertexLightPerType)
{
    // Turned a quarter about y: forward (0, 0, 1) becomes (1, 0, 0).
    const Quaternionf quarter = AxisAngle(Vector3f(0, 1, 0), 90.0f);
    Light& spot = MakeLight(kLightSpot, Vector3f(1, 2, 3), quarter);
    spot.SetRange(5.0f);
    spot.SetSpotAngle(40.0f);
    spot.SetColor(ColorRGBAf(0.25f, 0.5f, 1.0f, 1.0f));
    // One record is reused for all the lights below, so each call has to overwrite what the
    // previous light left in the fields checked.
    GfxVertexLight v;
    spot.GetVertexLight(v);
    EXPECT_EQ(v.type, kLightSpot);
    EXPECT_NEAR(v.position.x, 1.0f, 1e-6f);
    EXPECT_NEAR(v.position.z, 3.0f, 1e-6f);
    // w tells a place from a direction: 1 for spot and point lights, 0 for a directional light.
    EXPECT_EQ(v.position.w, 1.0f);
    EXPECT_NEAR(v.spotDirection.x, 1.0f, 1e-6f);
    EXPECT_NEAR(v.spotDirection.z, 0.0f, 1e-6f);
    EXPECT_EQ(v.spotDirection.w, 0.0f);
    EXPECT_EQ(v.spotAngle, 40.0f);
    EXPECT_NEAR(v.quadAtten, 1.0f, 1e-6f);
    EXPECT_EQ(v.range, 5.0f);
    EXPECT_EQ(v.color.b, 1.0f);

    Light& dir = MakeLight(kLightDirectional, Vector3f(1, 2, 3), quarter);
    dir.GetVertexLight(v);
    // For a directional light the position field holds its forward direction. The y of 0 shows
    // that the light's place (1, 2, 3) is not used.
    EXPECT_NEAR(v.position.x, 1.0f, 1e-6f);
    EXPECT_NEAR(v.position.y, 0.0f, 1e-6f);
    EXPECT_EQ(v.position.w, 0.0f);
    EXPECT_EQ(v.quadAtten, 0.0f);
    // -1 marks a light without a cone, as for the point light below.
    EXPECT_EQ(v.spotAngle, -1.0f);
    EXPECT_EQ(v.spotDirection, Vector4f(1, 0, 0, 0));

    Light& point = MakeLight(kLightPoint, Vector3f(-4, 0, 2));
    point.SetRange(10.0f);
    point.GetVertexLight(v);
    EXPECT_EQ(v.position, Vector4f(-4, 0, 2, 1));
    EXPECT_EQ(v.spotAngle, -1.0f);
    // 25 / 10 squared; the range of 5 above gave 1.
    EXPECT_NEAR(v.quadAtten, 0.25f, 1e-7f);
    EXPECT_EQ(v.spotDirection, Vector4f(1, 0, 0, 0));
    EXPECT_EQ(v.range, 10.0f);

    point.SetType(9);
    // Opened after SetType, so the message must come from GetVertexLight meeting a type it does
    // not handle.
    CoreTesting::LogCapture log;
    point.GetVertexLight(v);
    EXPECT_TRUE(log.Contains("Unsupported light type"));
}

TEST_F(LightComponent, LightListByTypeAndLayer)
{
    Light& a = MakeLight(kLightPoint, Vector3f(0, 0, 0));
    Light& b = MakeLight(kLightSpot, Vector3f(0, 0, 0));
    Light& c = MakeLight(kLightPoint, Vector3f(0, 0, 0));
    // Bit 5 alone: this light is found for layer 5 but not for layer 4, while the first light
    // keeps its full mask and is found for both.
    c.SetCullingMask(1u << 5);
    // Created disabled, so it stays out of the list: four lights exist, but the count is 3.
    Light& off = MakeLight(kLightPoint, Vector3f(0, 0, 0), Quaternionf::identity(), false);
    LightManager& manager = *GetLightManager();
    EXPECT_EQ(manager.GetLightCount(), 3);
    dynamic_array<Light*> found(kMemTempAlloc);
    manager.GetLightsOfType(kLightPoint, 5, found);
    // The result follows list order, which is the order in which the lights were enabled.
    EXPECT_EQ(std::vector<Light*>(found.begin(), found.end()), (std::vector<Light*>{&a, &c}));
    found.clear();
    manager.GetLightsOfType(kLightPoint, 4, found);
    EXPECT_EQ(std::vector<Light*>(found.begin(), found.end()), (std::vector<Light*>{&a}));
    found.clear();
    // The mask has 32 bits, so layer 40 matches nothing, even for a light with all bits set.
    // Shifting a 32-bit value by 40 is undefined in C++, so the layer cannot simply be used as a
    // shift count.
    manager.GetLightsOfType(kLightPoint, 40, found);
    EXPECT_TRUE(found.empty());
    // Registering again moves a light to the end; disabling unlinks it.
    manager.AddLight(a);
    EXPECT_EQ(manager.GetLightCount(), 3);
    // The light was already linked, so the list now runs from the spot light through the masked
    // point light to this one, with no second entry.
    EXPECT_EQ(manager.GetAllLights().last()->GetData(), &a);
    b.SetEnabled(false);
    EXPECT_EQ(manager.GetLightCount(), 2);
    off.SetEnabled(true);
    EXPECT_EQ(manager.GetAllLights().last()->GetData(), &off);
}

namespace
{
using Bytes = SerializeTesting::FixtureBytes;

using SerializeTesting::ReadObjectFromBytes;
using SerializeTesting::WriteObjectToBytes;
}  // namespace

TEST_F(LightComponent, SerializedBytesAndTypeTree)
{
    // Square, so that validation keeps it as a spot cookie and the reference survives to the
    // comparison of written bytes.
    Texture2D& cookie = Texture(64, 64);
    Light& light = MakeLight(kLightSpot, Vector3f(0, 0, 0));
    // The light's own object ID goes into the fixture, so reading it back leaves the link to its
    // game object as it was.
    const UInt32 gameObjectID = (UInt32)light.GetGameObjectInstanceID();
    // Fields are read by position, so the order and padding here are the format itself. A
    // reference takes two words, and byte-sized fields are padded to four bytes; the two flags
    // after the cookie share one such word.
    Bytes fixture;
    fixture.u32(gameObjectID).u32(0);               // m_GameObject
    fixture.u8(1).u8(0).u8(0).u8(0);                 // m_Enabled, aligned
    fixture.u32(0);                                   // m_Type spot
    fixture.f32(0.25f).f32(0.5f).f32(0.75f).f32(1);   // m_Color
    fixture.f32(1.5f).f32(12.0f).f32(45.0f).f32(7.0f);  // intensity, range, spot angle, cookie size
    // Type, resolution, strength, bias, softness and softness fade, in that order.
    fixture.u32(2).u32(1024).f32(0.5f).f32(0.1f).f32(3.0f).f32(2.0f);  // m_Shadows
    fixture.u32((UInt32)cookie.GetInstanceID()).u32(0);  // m_Cookie
    fixture.u8(1).u8(1).u8(0).u8(0);                 // m_DrawHalo, m_ActuallyLightmapped, aligned
    fixture.u32(0).u32(0);                            // m_Flare
    fixture.u32(1);                                   // m_RenderMode
    fixture.u32(0x00FF00FFu);                         // m_CullingMask
    fixture.u32(2);                                   // m_Lightmapping
    ASSERT_TRUE(ReadObjectFromBytes(light, fixture.out));
    // Every stored value lies within the limits, so validation changes nothing. A value outside
    // them would be clamped and the bytes written below would differ from the fixture.
    light.CheckConsistency();
    // The read fills the stored fields; the texture ID checked further down is a derived value and
    // has to match the loaded cookie after this call.
    light.OnAfterLoad(0);
    EXPECT_EQ(light.GetType(), kLightSpot);
    EXPECT_EQ(light.GetColor().g, 0.5f);
    EXPECT_EQ(light.GetIntensity(), 1.5f);
    EXPECT_EQ(light.GetRange(), 12.0f);
    EXPECT_EQ(light.GetSpotAngle(), 45.0f);
    EXPECT_EQ(light.GetCookieSize(), 7.0f);
    EXPECT_EQ(light.GetShadows().m_Type, 2);
    EXPECT_EQ(light.GetShadows().m_Resolution, 1024);
    EXPECT_EQ(light.GetShadows().m_SoftnessFade, 2.0f);
    EXPECT_EQ(light.GetCookie(), &cookie);
    EXPECT_TRUE(light.GetDrawHalo());
    EXPECT_TRUE(light.IsActuallyLightmapped());
    EXPECT_EQ(light.GetRenderMode(), 1);
    EXPECT_EQ(light.GetCullingMask(), 0x00FF00FFu);
    EXPECT_EQ(light.GetLightmapping(), 2);
    EXPECT_EQ(light.GetLightTextureID(), cookie.GetInstanceID());
    // Compares the whole stream, so the written padding has to be zero as well.
    EXPECT_EQ(WriteObjectToBytes(light), fixture.out);

    TypeTree tree;
    BuildTypeTreeForObject(light, tree, 0);
    EXPECT_EQ(tree.m_Type, "Light");
    EXPECT_EQ(tree.m_Version, 3);
    struct Field
    {
        const char* name;
        const char* type;
        // Bits that must be present; others may be set too. A 0 therefore demands nothing of the
        // flags.
        UInt32 flags;
    };
    const Field fields[] = {{"m_GameObject", "PPtr<GameObject>", 0},
                            {"m_Enabled", "UInt8", 0},
                            {"m_Type", "int", 0x800},
                            {"m_Color", "ColorRGBA", 0x200800},
                            {"m_Intensity", "float", 0},
                            {"m_Range", "float", 0x800},
                            {"m_SpotAngle", "float", 0x800},
                            {"m_CookieSize", "float", 0},
                            {"m_Shadows", "ShadowSettings", 0},
                            {"m_Cookie", "PPtr<Texture>", 0},
                            {"m_DrawHalo", "bool", 0x800},
                            {"m_ActuallyLightmapped", "bool", 0x800000},
                            {"m_Flare", "PPtr<Flare>", 0},
                            {"m_RenderMode", "int", 0},
                            {"m_CullingMask", "BitField", 0},
                            {"m_Lightmapping", "int", 0}};
    // Stops the test on a mismatch, because the loop and the fixed indices 3, 8 and 12 below rely
    // on this count and order.
    ASSERT_EQ(tree.m_Children.size(), std::size(fields));
    for (size_t i = 0; i < std::size(fields); ++i)
    {
        EXPECT_EQ(tree.m_Children[i]->m_Name, fields[i].name);
        EXPECT_EQ(tree.m_Children[i]->m_Type, fields[i].type) << fields[i].name;
        EXPECT_EQ(tree.m_Children[i]->m_MetaFlag & fields[i].flags, fields[i].flags) << fields[i].name;
    }
    const TypeTree& color = *tree.m_Children[3];
    ASSERT_EQ(color.m_Children.size(), 4u);
    const char* channels[] = {"r", "g", "b", "a"};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(color.m_Children[i]->m_Name, channels[i]);
        EXPECT_EQ(color.m_Children[i]->m_Type, "float");
    }
    const TypeTree& shadows = *tree.m_Children[8];
    const char* shadowFields[] = {"m_Type", "m_Resolution", "m_Strength", "m_Bias", "m_Softness", "m_SoftnessFade"};
    ASSERT_EQ(shadows.m_Children.size(), std::size(shadowFields));
    for (size_t i = 0; i < std::size(shadowFields); ++i)
        EXPECT_EQ(shadows.m_Children[i]->m_Name, shadowFields[i]);
    EXPECT_NE(shadows.m_Children[0]->m_MetaFlag & 0x800u, 0u);
    const TypeTree& flare = *tree.m_Children[12];
    ASSERT_EQ(flare.m_Children.size(), 2u);
    EXPECT_EQ(flare.m_Children[0]->m_Name, "m_FileID");
    EXPECT_EQ(flare.m_Children[1]->m_Name, "m_PathID");
}

namespace
{
// Stands in for the halo manager: it logs the order of calls together with their handles and keeps
// the arguments of the latest update.
struct RecordingHalos : HaloManagerInterface
{
    // Handles start at 1 because a light reports 0 when it has no halo. They are not reused, so a
    // halo that is added again can be told from the first.
    int next = 1;
    std::vector<std::string> calls;
    Vector3f lastPosition = Vector3f(0, 0, 0);
    ColorRGBA32 lastColor = ColorRGBA32(0, 0, 0, 0);
    float lastSize = 0.0f;
    uint32_t lastLayers = 0;

    int AddHalo() override
    {
        calls.push_back("add");
        return next++;
    }
    void UpdateHalo(int handle, const Vector3f& position, const ColorRGBA32& color, float size,
                    uint32_t layers) override
    {
        calls.push_back("update:" + std::to_string(handle));
        lastPosition = position;
        lastColor = color;
        lastSize = size;
        lastLayers = layers;
    }
    void DeleteHalo(int handle) override { calls.push_back("remove:" + std::to_string(handle)); }
};
}  // namespace

TEST_F(LightComponent, HaloOnlyForAnEnabledActiveLight)
{
    RecordingHalos halos;
    SetHaloManagerInterface(&halos);
    Light& off = MakeLight(kLightPoint, Vector3f(0, 0, 0), Quaternionf::identity(), false);
    // The wish for a halo is stored, but a disabled light asks the manager for nothing and its
    // handle stays 0.
    off.SetDrawHalo(true);
    EXPECT_TRUE(halos.calls.empty());
    EXPECT_EQ(off.GetHaloHandle(), 0);

    Light& light = MakeLight(kLightPoint, Vector3f(1, 2, 3));
    light.SetRange(4.0f);
    light.SetIntensity(1.0f);
    light.SetColor(ColorRGBAf(1.0f, 0.5f, 0.0f, 1.0f));
    // Drops whatever the setters above may have caused, so that index 0 is the first call made by
    // SetDrawHalo.
    halos.calls.clear();
    light.SetDrawHalo(true);
    ASSERT_GE(halos.calls.size(), 2u);
    EXPECT_EQ(halos.calls[0], "add");
    EXPECT_EQ(halos.calls[1], "update:1");
    EXPECT_EQ(light.GetHaloHandle(), 1);
    // Without render settings the halo strength is its default 0.5: colour x 0.5, size 0.5 x 4.
    EXPECT_EQ(halos.lastPosition, Vector3f(1, 2, 3));
    EXPECT_EQ(halos.lastColor, ColorRGBAfToRGBA32(ColorRGBAf(0.5f, 0.25f, 0.0f, 0.5f)));
    EXPECT_EQ(halos.lastSize, 2.0f);
    // Layers arrive as a mask, not as an index: 1 is the bit of layer 0.
    EXPECT_EQ(halos.lastLayers, 1u);

    halos.calls.clear();
    // Disabling removes the halo but keeps the draw setting, which is why enabling the light again
    // brings a halo back without another SetDrawHalo.
    light.SetEnabled(false);
    EXPECT_EQ(halos.calls, (std::vector<std::string>{"remove:1"}));
    EXPECT_EQ(light.GetHaloHandle(), 0);
    halos.calls.clear();
    light.SetEnabled(true);
    EXPECT_EQ(halos.calls.front(), "add");
    light.SetDrawHalo(false);
    // Handle 2 shows that enabling took a new halo instead of reusing the removed one.
    EXPECT_EQ(halos.calls.back(), "remove:2");
    // The recorder is a local, while the lights live on until TearDown. The interface must be
    // cleared first, or a light being destroyed could call into a dead object.
    SetHaloManagerInterface(nullptr);
}
