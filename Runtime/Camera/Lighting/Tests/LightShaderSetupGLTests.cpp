// The light shader set-up on the real GL ES device, its built-in parameters and the global
// keyword set read back: the SH polynomial against the irradiance of the nine coefficients worked
// out here from the real SH basis and the cosine-lobe factors, the vertex-light packing, the light
// keywords and the light texture matrices applied to points at known distances.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/LightCulling.h"
#include "Runtime/Camera/Lighting/LightSelection.h"
#include "Runtime/Camera/Lighting/LightShaderSetup.h"
#include "Runtime/Camera/ViewportRects.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/Camera/Lighting/LightmapSetup.h"
#include "Runtime/Shaders/Lumacrest/ShaderKeywordMap.h"

namespace
{
const double kPi = 3.14159265358979323846;

// Shared set-up for the tests below. Lights made through MakeLight are collected in gameObjects,
// and Vector and Matrix read back what the set-up functions left in the device's built-in
// parameters.
class LightShaderGLTest : public GfxDeviceGLTest
{
protected:
    void SetUp() override
    {
        GfxDeviceGLTest::SetUp();
        // Without a device nothing is registered. TearDown still runs and then walks an empty
        // list.
        if (!device)
            return;
        RegisterLightClass();
        RegisterTextureClasses();
        RegisterLightmapSettingsClass();
        GameObjectTesting::EnsureEngineInitialized();
        // The static initialiser runs the class start-up on the first pass only, so later tests in
        // the same process reuse it.
        static const bool once = [] {
            Light::InitializeClass();
            return true;
        }();
        (void)once;
    }
    void TearDown() override
    {
        // The lights go before the base fixture's teardown, which has to come last.
        for (Corva::GameObject* gameObject : gameObjects)
            GameObjectTesting::DestroyHierarchy(*gameObject);
        // The keyword set is global, so a keyword one test enables would otherwise still be on in
        // the next.
        g_ShaderKeywords = ShaderKeywordSet();
        GfxDeviceGLTest::TearDown();
    }

    // Defaults come first because they would overwrite the type. The light is attached to its
    // positioned game object before OnAfterLoad runs. The reference is good until the game object
    // is destroyed, at the latest in TearDown.
    Light& MakeLight(int type, const Vector3f& position)
    {
        Corva::GameObject& gameObject = GameObjectTesting::MakeGameObject("light");
        gameObjects.push_back(&gameObject);
        GameObjectTesting::TransformOf(gameObject).SetLocalPosition(position);
        auto* light = static_cast<Light*>(Object::Produce(Light::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        light->ResetToDefaults();
        light->SetType(type);
        gameObject.AddComponentInternal(*light);
        light->OnAfterLoad(0);
        return *light;
    }

    Vector4f Vector(const char* name) const
    {
        ShaderPropertyName property;
        property.Init(name);
        // A property index also carries kind bits. Masking them off, in unsigned arithmetic,
        // leaves the plain slot number that the parameter lookup takes.
        return device->GetBuiltinParamValues().GetVectorParam(
            (int)((UInt32)property.index & ~(UInt32)kShaderPropertyKindMask));
    }
    Matrix4x4f Matrix(const char* name) const
    {
        ShaderPropertyName property;
        property.Init(name);
        return device->GetBuiltinParamValues().GetMatrixParam(
            (int)((UInt32)property.index & ~(UInt32)kShaderPropertyKindMask));
    }

    // Every game object still listed here is destroyed in TearDown, so a test that destroys them
    // itself must also clear the list.
    std::vector<Corva::GameObject*> gameObjects;
};

// Real SH basis (odd terms with the sign convention the lights use).
void RealSH(double x, double y, double z, double out[9])
{
    // The order is band 0 at index 0, band 1 at 1 to 3 and band 2 at 4 to 8, matching the lobe
    // table in the test. The direction must have unit length, since the 3zz - 1 term is only right
    // for one.
    out[0] = 0.282095;
    out[1] = -0.488603 * y;
    out[2] = 0.488603 * z;
    out[3] = -0.488603 * x;
    out[4] = 1.092548 * x * y;
    out[5] = -1.092548 * y * z;
    out[6] = 0.315392 * (3 * z * z - 1);
    out[7] = -1.092548 * x * z;
    out[8] = 0.546274 * (x * x - y * y);
}

double Dot4(const Vector4f& a, double x, double y, double z, double w)
{
    return a.x * x + a.y * y + a.z * z + a.w * w;
}
}  // namespace

TEST_F(LightShaderGLTest, SHPolynomialIsTheIrradianceOverPi)
{
    CORVA_DEVICE_TEST_READY();
    // A fixed seed gives the same coefficients and directions on every run, so a failure can be
    // repeated.
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> coefficient(-1.0f, 1.0f);
    std::normal_distribution<double> gauss(0.0, 1.0);
    // One factor per coefficient, constant within a band. Divided by pi they become 1, 2/3 and
    // 1/4.
    const double lobe[9] = {kPi, 2 * kPi / 3, 2 * kPi / 3, 2 * kPi / 3, kPi / 4, kPi / 4, kPi / 4, kPi / 4, kPi / 4};
    for (int round = 0; round < 20; ++round)
    {
        float sh[9][3];
        for (auto& c : sh)
            for (float& v : c)
                v = coefficient(random);
        SetSHConstants(sh);
        const Vector4f shA[3] = {Vector("corva_SHAr"), Vector("corva_SHAg"), Vector("corva_SHAb")};
        const Vector4f shB[3] = {Vector("corva_SHBr"), Vector("corva_SHBg"), Vector("corva_SHBb")};
        const Vector4f shC = Vector("corva_SHC");
        EXPECT_EQ(shC.w, 1.0f);
        for (int n = 0; n < 10; ++n)
        {
            // Three independent normal values scaled to unit length spread the directions evenly
            // over the sphere, with no bias towards the corners of a cube.
            double x = gauss(random), y = gauss(random), z = gauss(random);
            const double len = std::sqrt(x * x + y * y + z * z);
            x /= len;
            y /= len;
            z /= len;
            double Y[9];
            RealSH(x, y, z, Y);
            for (int c = 0; c < 3; ++c)
            {
                double irradiance = 0;
                for (int k = 0; k < 9; ++k)
                    irradiance += lobe[k] * sh[k][c] * Y[k];
                // The constant and linear terms sit in SHA, four quadratic ones in SHB and xx - yy
                // in SHC, whose x, y and z hold the three colour channels. Coefficient 6 is split:
                // a quarter of 0.315392 * (3zz - 1) is 0.236544 zz - 0.078848, so the zz part
                // belongs in SHB.z and the constant joins SHA.w.
                const double polynomial = Dot4(shA[c], x, y, z, 1) + Dot4(shB[c], x * y, y * z, z * z, x * z) +
                                          (&shC.x)[c] * (x * x - y * y);
                EXPECT_NEAR(polynomial, irradiance / kPi, 1e-5) << round << " " << c;
            }
        }
    }
    // All-zero lighting must clear the values of the last round, while the w of SHC stays 1.
    float zero[9][3] = {};
    SetSHConstants(zero);
    EXPECT_EQ(Vector("corva_SHAr"), Vector4f(0, 0, 0, 0));
    EXPECT_EQ(Vector("corva_SHC"), Vector4f(0, 0, 0, 1));
}

TEST_F(LightShaderGLTest, KeywordsAndLightTextureMatrices)
{
    CORVA_DEVICE_TEST_READY();
    const char* keywordNames[5] = {"SPOT", "DIRECTIONAL", "DIRECTIONAL_COOKIE", "POINT", "POINT_COOKIE"};
    // The loops below use i both as a keyword number and as an index into the names, which holds
    // only if the map hands out 0 to 4 in this order.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ShaderKeywordMap::Create(keywordNames[i]), i);

    // Point light at (1, 2, 3), range 4: a point 2 units along x maps to (0.5, 0, 0).
    Light& point = MakeLight(kLightPoint, Vector3f(1, 2, 3));
    point.SetRange(4.0f);
    // With all five on, the set-up has to switch four off as well as leave its own on.
    for (int i = 0; i < 5; ++i)
        g_ShaderKeywords.Enable(i);
    ActiveLight active;
    active.light = &point;
    SetupForwardAddLight(active, 0.5f);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(g_ShaderKeywords.IsEnabled(i), i == kLightKeywordPoint) << keywordNames[i];
    // A point light gives its position with w = 1.
    EXPECT_EQ(Vector("_WorldSpaceLightPos0"), Vector4f(1, 2, 3, 1));
    // The blend of 0.5 scales all four components of the default white light, alpha included.
    EXPECT_EQ(Vector("_LightColor0"), Vector4f(0.5f, 0.5f, 0.5f, 0.5f));
    Vector3f mapped = Matrix("_LightMatrix0").MultiplyPoint3(Vector3f(3, 2, 3));
    EXPECT_NEAR(mapped.x, 0.5f, 1e-6f);
    EXPECT_NEAR(mapped.y, 0.0f, 1e-6f);
    EXPECT_NEAR(mapped.z, 0.0f, 1e-6f);

    // Spot light at the origin looking along +z, 90 degrees (cotangent 1), range 10: a point at
    // depth 5 on the axis maps to homogeneous (0, 0, 0.5, 2 * 0.5 / 1 = 1); one 5 to the side at
    // the same depth sits at x / w = 0.5.
    Light& spot = MakeLight(kLightSpot, Vector3f(0, 0, 0));
    spot.SetRange(10.0f);
    spot.SetSpotAngle(90.0f);
    Matrix4x4f m;
    m.SetIdentity();
    spot.GetLightTextureMatrix(spot.GetWorldToLocalMatrix(), m);
    // Returns the raw homogeneous result, with no divide by w, so that depth and w can be checked
    // apart. The matrix acts on column vectors, with the translation in column 3.
    auto apply = [&](const Vector3f& p, float out[4]) {
        for (int r = 0; r < 4; ++r)
            out[r] = m.Get(r, 0) * p.x + m.Get(r, 1) * p.y + m.Get(r, 2) * p.z + m.Get(r, 3);
    };
    float h[4];
    apply(Vector3f(0, 0, 5), h);
    EXPECT_NEAR(h[2], 0.5f, 1e-6f);
    EXPECT_NEAR(h[3], 1.0f, 1e-5f);
    apply(Vector3f(5, 0, 5), h);
    EXPECT_NEAR(h[0] / h[3], 0.5f, 1e-5f);

    // Directional cookie of size 8: 4 units along x from the light's origin maps to u = 1.
    Light& dir = MakeLight(kLightDirectional, Vector3f(0, 0, 0));
    auto* cookie = static_cast<Texture2D*>(Object::Produce(Texture2D::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    cookie->InitTexture(4, 4, kTexFormatRGBA32, 0, 1);
    dir.SetCookie(cookie);
    Matrix4x4f d;
    d.SetIdentity();
    // Cookie size stays the default 10: 5 units maps to u = 1.
    dir.GetLightTextureMatrix(dir.GetWorldToLocalMatrix(), d);
    // u = 5 / 10 + 0.5 = 1 and v = -5 / 10 + 0.5 = 0. The depth of 7 has no effect, as z is
    // flattened to 0.
    const Vector3f uv = d.MultiplyPoint3(Vector3f(5, -5, 7));
    EXPECT_NEAR(uv.x, 1.0f, 1e-6f);
    EXPECT_NEAR(uv.y, 0.0f, 1e-6f);
    EXPECT_NEAR(uv.z, 0.0f, 1e-6f);
    // The point keyword is still on from the earlier call, so this must turn it off as well as
    // pick the cookie variant.
    dir.SetLightKeyword();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(g_ShaderKeywords.IsEnabled(i), i == kLightKeywordDirectionalCookie) << keywordNames[i];
    // The directional light still refers to the cookie, so the lights are destroyed first.
    // Clearing the list keeps TearDown from destroying them a second time.
    for (Corva::GameObject* gameObject : gameObjects)
        GameObjectTesting::DestroyHierarchy(*gameObject);
    gameObjects.clear();
    DestroySingleObject(cookie);
}

TEST_F(LightShaderGLTest, VertexLightPackingAndTheValuesKeptWithoutAny)
{
    CORVA_DEVICE_TEST_READY();
    const int vertexLightOn = ShaderKeywordMap::Create("VERTEXLIGHT_ON");
    Light& a = MakeLight(kLightPoint, Vector3f(1, 2, 3));
    a.SetRange(5.0f);
    a.SetIntensity(0.5f);
    a.SetColor(ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f));
    Light& b = MakeLight(kLightPoint, Vector3f(-4, 0, 2));
    b.SetRange(10.0f);
    ActiveLight records[2];
    records[0].light = &a;
    records[1].light = &b;

    // SetupForwardBaseLights is handed only the header and finds the light pointers directly
    // behind it, so the array must follow the block with nothing between. The braces zero every
    // field not set below.
    struct Block
    {
        ForwardLightsBlock block;
        const ActiveLight* lights[2];
    } data{};
    // With no additional lights, both pointers count as vertex lights.
    data.block.numAddLights = 0;
    data.block.numVertexLights = 2;
    data.block.lastAddLightBlend = 1.0f;
    data.block.lastVertexLightBlend = 0.25f;
    data.lights[0] = &records[0];
    data.lights[1] = &records[1];
    SetupForwardBaseLights(data.block);
    EXPECT_TRUE(g_ShaderKeywords.IsEnabled(vertexLightOn));
    // Each vector holds one coordinate of up to four lights, one light per component. Unused slots
    // are 0.
    EXPECT_EQ(Vector("corva_4LightPosX0"), Vector4f(1, -4, 0, 0));
    EXPECT_EQ(Vector("corva_4LightPosY0"), Vector4f(2, 0, 0, 0));
    EXPECT_EQ(Vector("corva_4LightPosZ0"), Vector4f(3, 2, 0, 0));
    const Vector4f atten = Vector("corva_4LightAtten0");
    // The values fit 25 / range squared: 25 / 25 = 1 for range 5 and 25 / 100 = 0.25 for range 10.
    // Unused slots hold 1 here, not 0.
    EXPECT_NEAR(atten.x, 1.0f, 1e-6f);
    EXPECT_NEAR(atten.y, 0.25f, 1e-6f);
    EXPECT_EQ(atten.z, 1.0f);
    EXPECT_EQ(atten.w, 1.0f);
    // Scale 2 x intensity; the last light also times the vertex blend.
    EXPECT_EQ(Vector("corva_LightColor0"), Vector4f(1.0f, 0.5f, 0.25f, 1.0f));
    // Light b is last and has default colour and intensity: 2 x 1 x 0.25 = 0.5. Light a comes
    // before it and takes no fade.
    EXPECT_EQ(Vector("corva_LightColor1"), Vector4f(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(Vector("corva_LightColor2"), Vector4f(0, 0, 0, 0));
    EXPECT_EQ(Vector("_LightColor0"), Vector4f(0, 0, 0, 0));

    // The first vertex light that is also the faded last pixel light takes 1 - the add blend.
    data.block.numVertexLights = 1;
    data.block.lastAddLightBlend = 0.75f;
    data.block.lastVertexLightBlend = 0.5f;
    SetupForwardBaseLights(data.block);
    // 2 x 0.5 x (1 - 0.75) = 0.25 times the colour (1, 0.5, 0.25, 1). The vertex blend of 0.5 is
    // not applied on top, although this light is also the last.
    EXPECT_EQ(Vector("corva_LightColor0"), Vector4f(0.25f, 0.125f, 0.0625f, 0.25f));

    // No vertex lights: the keyword goes off and the packed values stay.
    data.block.numVertexLights = 0;
    SetupForwardBaseLights(data.block);
    EXPECT_FALSE(g_ShaderKeywords.IsEnabled(vertexLightOn));
    // The call with one light had already replaced the -4 of the second slot with 0, and that is
    // the state kept here.
    EXPECT_EQ(Vector("corva_4LightPosX0"), Vector4f(1, 0, 0, 0));
    EXPECT_EQ(Vector("corva_LightColor0"), Vector4f(0.25f, 0.125f, 0.0625f, 0.25f));
}

namespace
{
// Stands in for the screen height through SetScreenHeightSource, so the flipped scissor values
// below do not depend on the real window.
int ScreenHeight300()
{
    return 300;
}
}  // namespace

// A lightmap set is bound only for an index inside the settings whose first texture exists; the
// missing second and third textures fall back to black; the directional mode picks its keyword.
TEST_F(LightShaderGLTest, LightmapKeywordsTexturesAndTheDualMatrix)
{
    CORVA_DEVICE_TEST_READY();
    auto* settings = static_cast<LightmapSettings*>(
        Object::Produce(LightmapSettings::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    ASSERT_NE(settings, nullptr);
    auto makeTexture = [] {
        auto* texture = static_cast<Texture2D*>(Object::Produce(Texture2D::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1);
        return texture;
    };
    Texture2D* first = makeTexture();
    Texture2D* indirect = makeTexture();
    LightmapData withBoth, withFirstOnly, empty;
    withBoth.m_Lightmap = first;
    withBoth.m_IndirectLightmap = indirect;
    // The other texture serves as the first map here, so index 1 must give a different ID from
    // index 0 and a lookup of the wrong entry shows.
    withFirstOnly.m_Lightmap = indirect;
    settings->SetLightmaps({withBoth, withFirstOnly, empty});

    const int off = ShaderKeywordMap::Create("LIGHTMAP_OFF"), on = ShaderKeywordMap::Create("LIGHTMAP_ON");
    const int dirOff = ShaderKeywordMap::Create("DIRLIGHTMAP_OFF"), dirOn = ShaderKeywordMap::Create("DIRLIGHTMAP_ON");
    // Gives the texture ID now bound to a built-in parameter, to compare with the IDs of the
    // textures made above.
    auto texture = [&](const char* name) {
        int index = -1;
        EXPECT_TRUE(FindBuiltinTextureParam(name, index)) << name;
        return device->GetBuiltinParamValues().GetTexEnvParam(index).textureID.m_ID;
    };
    struct Case
    {
        int mode;
        int index;
        bool bound;
        int lightmap, lightmapInd, lightmapThird;  // expected texture IDs when bound
    };
    // The black texture must exist before its ID is read, and the table below copies that ID. A
    // nonzero ID keeps the fallback apart from an empty binding.
    InitBuiltinTextures();
    const int black = GetBlackTextureID().m_ID;
    ASSERT_NE(black, 0);
    // Index 2 is an entry with no first texture, 3 is one past the end, and 255 and -1 lie outside
    // the three entries altogether.
    const Case cases[] = {
        {LightmapSettings::kDualLightmapsMode, 0, true, first->GetTextureID().m_ID, indirect->GetTextureID().m_ID, black},
        {LightmapSettings::kDirectionalLightmapsMode, 1, true, indirect->GetTextureID().m_ID, black, black},
        {LightmapSettings::kSingleLightmapsMode, 2, false, 0, 0, 0},
        {LightmapSettings::kDualLightmapsMode, 3, false, 0, 0, 0},
        {LightmapSettings::kDualLightmapsMode, 255, false, 0, 0, 0},
        {LightmapSettings::kDualLightmapsMode, -1, false, 0, 0, 0},
    };
    const Vector4f st(0.5f, 0.25f, 0.125f, 0.75f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " index " << c.index);
        settings->SetLightmapsMode(c.mode);
        // Start from the opposite keywords so each one is seen switched.
        g_ShaderKeywords.Enable(c.bound ? off : on);
        g_ShaderKeywords.Disable(c.bound ? on : off);
        // Both directional keywords start on, a state the set-up must never leave, so one of them
        // has to be switched off in every case.
        g_ShaderKeywords.Enable(dirOn);
        g_ShaderKeywords.Enable(dirOff);
        EXPECT_EQ(SetupLightmaps(settings, c.index, st, true), c.bound);
        EXPECT_EQ(g_ShaderKeywords.IsEnabled(on), c.bound);
        EXPECT_EQ(g_ShaderKeywords.IsEnabled(off), !c.bound);
        const bool directional = c.bound && c.mode == LightmapSettings::kDirectionalLightmapsMode;
        EXPECT_EQ(g_ShaderKeywords.IsEnabled(dirOn), directional);
        EXPECT_EQ(g_ShaderKeywords.IsEnabled(dirOff), !directional);
        if (!c.bound)
            continue;
        EXPECT_EQ(texture("corva_Lightmap"), c.lightmap);
        EXPECT_EQ(texture("corva_LightmapInd"), c.lightmapInd);
        EXPECT_EQ(texture("corva_LightmapThird"), c.lightmapThird);
        EXPECT_EQ(Vector("corva_LightmapST"), st);
        // The elements run column by column: the diagonal is 0, 5, 10 and 15, and 12 and 13 are
        // the x and y translation. The scale and offset turn (1, 1) into (0.5 + 0.125, 0.25 +
        // 0.75) = (0.625, 1).
        const Matrix4x4f m = Matrix("corva_LightmapMatrix");
        for (int i = 0; i < 16; ++i)
        {
            float expected = (i % 5 == 0) ? 1.0f : 0.0f;
            if (i == 0)
                expected = st.x;
            if (i == 5)
                expected = st.y;
            if (i == 12)
                expected = st.z;
            if (i == 13)
                expected = st.w;
            EXPECT_EQ(m[i], expected) << "element " << i;
        }
    }
    // Without the dual flag the matrix is left as it was.
    Matrix4x4f before = Matrix("corva_LightmapMatrix");
    // A scale of 1 and offset of 0 would give the identity, so a matrix written by mistake would
    // differ from the one left by the cases above.
    EXPECT_TRUE(SetupLightmaps(settings, 0, Vector4f(1, 1, 0, 0), false));
    const Matrix4x4f after = Matrix("corva_LightmapMatrix");
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(after[i], before[i]) << "element " << i;
    // Null settings count as having no lightmap.
    EXPECT_FALSE(SetupLightmaps(nullptr, 0, st, false));
    // The settings refer to the textures, so they are destroyed first.
    DestroySingleObject(settings);
    DestroySingleObject(first);
    DestroySingleObject(indirect);
}

TEST_F(LightShaderGLTest, ScissorRectFromTheLightRect)
{
    CORVA_DEVICE_TEST_READY();
    SetScreenHeightSource(&ScreenHeight300);
    // The viewport is in pixels, as x, y, width and height; the light rect is in fractions of it.
    const Rectf viewport(10, 20, 200, 100);
    const Rectf light(0.25f, 0.5f, 0.5f, 0.25f);
    int rect[4];
    // 50 + 10 across, 50 + 20 up, 100 x 25; flipped against the 300-pixel screen: y = 300 - 70 - 25.
    SetLightScissorRect(light, viewport, false, *device);
    ASSERT_TRUE(device->IsScissorEnabled());
    device->GetScissorRect(rect);
    // Where the device counts rows from the other end, the expected y is 300 - y - height.
    const bool flips = !device->GetFlipBackBuffer() || GfxDevice::GetInvertProjectionMatrix();
    EXPECT_EQ(rect[0], 60);
    EXPECT_EQ(rect[1], flips ? 205 : 70);
    EXPECT_EQ(rect[2], 100);
    EXPECT_EQ(rect[3], 25);
    // With the flag set the viewport's origin is left out: x = 0.25 * 200 = 50 and y = 0.5 * 100 =
    // 50, or 300 - 50 - 25 = 225 when flipped.
    SetLightScissorRect(light, viewport, true, *device);
    device->GetScissorRect(rect);
    EXPECT_EQ(rect[0], 50);
    EXPECT_EQ(rect[1], flips ? 225 : 50);

    // A rect far outside saturates instead of wrapping round.
    SetLightScissorRect(Rectf(1e12f, 0.0f, 1.0f, 1.0f), viewport, true, *device);
    device->GetScissorRect(rect);
    EXPECT_EQ(rect[0], INT32_MAX);
    EXPECT_GE(rect[2], 0);
    // The left edge goes below the int range and the right edge above it, so the span is wider
    // than an int can hold. The width must still not come out negative.
    SetLightScissorRect(Rectf(-1e12f, 0.0f, 2e12f, 1.0f), viewport, true, *device);
    device->GetScissorRect(rect);
    EXPECT_EQ(rect[0], INT32_MIN);
    EXPECT_GE(rect[2], 0);

    const int saved[4] = {1, 2, 3, 4};
    // A saved rect is put back as it stands, with no flip or offset. With false, the scissor test
    // is switched off instead.
    RestoreScissor(true, saved, *device);
    device->GetScissorRect(rect);
    EXPECT_EQ(rect[0], 1);
    EXPECT_EQ(rect[3], 4);
    RestoreScissor(false, saved, *device);
    EXPECT_FALSE(device->IsScissorEnabled());
    // The height source outlives the test, so it is reset here.
    SetScreenHeightSource(nullptr);
}
