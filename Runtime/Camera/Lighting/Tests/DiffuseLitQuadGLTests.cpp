// A quad drawn with the engine's own "Diffuse" on the real GL ES device, lit as the forward loop
// lights it: the render settings' ambient and a directional main light through the base-pass
// set-up, then a point light through the additive-pass set-up, drawn by the same Lambert formula
// with the light's attenuation read from the light texture it hands over. The pixels read back
// are compared with the formulas worked out here in double: the shader's
//   tint x (ambient x 0.5 + colour x max(0, N . L)),
// and for the point light tint x colour x fade x max(0, N . normalize(P - p)) x the attenuation
// texture at |p - P|^2 / range^2, the texture's texels holding 1 / (1 + 25 x) with its fall to 0
// between 0.64 and 1, read with bilinear filtering between texel centres.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/LightCulling.h"
#include "Runtime/Camera/Lighting/LightSelection.h"
#include "Runtime/Camera/Lighting/LightShaderSetup.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Camera/Lighting/Tests/LightTestSupport.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Math/ActiveColorSpace.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceSceneSupport.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Lumacrest/ShaderKeywordMap.h"
#include "Runtime/Shaders/Lumacrest/ShaderSystem.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/Tests/ShaderTestSupport.h"

namespace
{
// Serves as the target's width and height, the viewport passed to ResetSceneState and the row
// length used to index the pixels read back, so these must change together.
constexpr int kSize = 32;
const double kPi = 3.14159265358979323846;

// The point light's additive pass: the Diffuse formula per pixel towards the light, times the
// attenuation the light texture holds at the squared light-space distance.
const char* kPointPassText = R"shader(Shader "Test/DiffusePointLight" {
    Properties {
        _Color ("Main Color", Color) = (1, 1, 1, 1)
        _MainTex ("Base (RGB)", 2D) = "white" { }
    }
    SubShader {
        Pass {
            Cull Off ZTest Always ZWrite Off Blend One One
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    Bind "normal" Normal
                    Bind "texcoord" TexCoord0
                    SetTexture 0 [_MainTex] 2D 0
                    SetTexture 1 [_LightTexture0] 2D 1
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute mediump vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
varying highp vec3 worldPos;
varying highp vec3 normal;
varying mediump vec2 uv;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    worldPos = (_Object2World * _glesVertex).xyz;
    normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _MainTex;
uniform sampler2D _LightTexture0;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
varying highp vec3 worldPos;
varying highp vec3 normal;
varying mediump vec2 uv;
void main()
{
    vec4 albedo = texture2D(_MainTex, uv) * _Color;
    vec3 toLight = _WorldSpaceLightPos0.xyz - worldPos * _WorldSpaceLightPos0.w;
    vec3 lc = (_LightMatrix0 * vec4(worldPos, 1.0)).xyz;
    float atten = texture2D(_LightTexture0, vec2(dot(lc, lc), 0.5)).a;
    float lambert = max(0.0, dot(normalize(normal), normalize(toLight)));
    gl_FragColor = vec4(albedo.rgb * _LightColor0.rgb * lambert * atten, 0.0);
}
#endif
"
                }
                SubProgram "gles3 " {
                    Bind "vertex" Vertex
                    Bind "normal" Normal
                    Bind "texcoord" TexCoord0
                    SetTexture 0 [_MainTex] 2D 0
                    SetTexture 1 [_LightTexture0] 2D 1
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in mediump vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
out highp vec3 worldPos;
out highp vec3 normal;
out mediump vec2 uv;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    worldPos = (_Object2World * _glesVertex).xyz;
    normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _MainTex;
uniform sampler2D _LightTexture0;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp mat4 _LightMatrix0;
in highp vec3 worldPos;
in highp vec3 normal;
in mediump vec2 uv;
out lowp vec4 _glesFragColor;
void main()
{
    vec4 albedo = texture(_MainTex, uv) * _Color;
    vec3 toLight = _WorldSpaceLightPos0.xyz - worldPos * _WorldSpaceLightPos0.w;
    vec3 lc = (_LightMatrix0 * vec4(worldPos, 1.0)).xyz;
    float atten = texture(_LightTexture0, vec2(dot(lc, lc), 0.5)).a;
    float lambert = max(0.0, dot(normalize(normal), normalize(toLight)));
    _glesFragColor = vec4(albedo.rgb * _LightColor0.rgb * lambert * atten, 0.0);
}
#endif
"
                }
            }
        }
    }
    Fallback Off
})shader";

using LightTesting::GammaSource;
using LightTesting::LinearSource;
using LightTesting::SrgbToLinear;

// The falloff over squared distance / range^2.
double Falloff(double x)
{
    // The two pieces meet without a jump: at x = 0.64 the second factor is 1 and both give 1 / 17
    // = 0.059, and at x = 1 it has reached 0. Halfway down the fall, at x = 0.82, the result is 1
    // / 21.5 x 0.5 = 0.023.
    const double a = 1.0 / (1.0 + 25.0 * x);
    if (x < 0.64)
        return a;
    if (x > 1.0)
        return 0.0;
    return a * (1.0 - (x - 0.64) / 0.36);
}

// The 1024-texel attenuation texture (texel i holds the falloff at i / 1024) read at u with
// bilinear filtering and clamped edges.
double AttenuationTextureAt(double u)
{
    // The centre of texel i lies at (i + 0.5) / 1024, hence the half-texel shift. For u = 0.25, s
    // is 255.5, so texels 255 and 256 are mixed half and half.
    const double s = std::clamp(u, 0.0, 1.0) * 1024.0 - 0.5;
    const double i0 = std::floor(s);
    const double f = s - i0;
    // Clamping the index repeats the edge texel. At u = 0, s is -0.5 and i0 is -1, so both samples
    // come from texel 0 and the result is 1; at u = 1 both come from texel 1023, which is small
    // but not quite 0.
    const double a = Falloff(std::clamp(i0, 0.0, 1023.0) / 1024.0);
    const double b = Falloff(std::clamp(i0 + 1.0, 0.0, 1023.0) / 1024.0);
    return (1.0 - f) * a + f * b;
}

// Gives a test the device, the registered engine classes, the built-in textures and a render
// settings object in its global slot. A test makes lights with MakeLight, tints its materials with
// Tinted, applies a light set-up and then calls DrawQuad. What it creates goes into gameObjects or
// assets, which TearDown destroys.
class DiffuseLitQuadGL : public GfxDeviceGLTest
{
protected:
    DiffuseLitQuadGL()
    {
        // Set in the constructor because gtest runs it before SetUp, so the base class already
        // finds the size there when its own SetUp runs.
        width = kSize;
        height = kSize;
    }
    void SetUp() override
    {
        GfxDeviceGLTest::SetUp();
        // Without a device nothing below is made and settings stays null, which is how TearDown
        // knows that there is nothing to undo.
        if (!device)
            return;
        // The function-local static runs this registration at most once per process, however many
        // tests use the fixture. It comes after the device check, so a test that got no device
        // leaves it to a later one.
        static const bool once = [] {
            RegisterLightClass();
            RegisterRenderSettingsClass();
            RegisterTextureClasses();
            RegisterMaterialClass();
            RegisterShaderClasses();
            GameObjectTesting::EnsureEngineInitialized();
            ShaderTesting::EnsureShaderClassesRegistered();
            // Another fixture in the same process may already have initialised the light class, so
            // an existing light manager is left alone.
            if (GetLightManager() == nullptr)
                Light::InitializeClass();
            Lumacrest::InitShaderSystem();
            return true;
        }();
        (void)once;
        // The engine's current device is set before the built-in textures are initialised and
        // uploaded below, since the device belongs to this test while the textures outlive it.
        SetGfxDevice(device);
        InitBuiltinTextures();
        // Made once per process: each test's new context gets their pixels again.
        for (Texture2D* texture : {GetWhiteTexture(), GetAttenuationTexture()})
            if (texture != nullptr)
                texture->UploadToGfxDevice();
        settings = static_cast<RenderSettings*>(
            Object::Produce(RenderSettings::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        settings->ResetToDefaults();
        // Puts the settings in the global slot while the fixture keeps ownership of them; TearDown
        // empties the slot again.
        SetGlobalManager(kRenderSettingsSlot, settings);
    }
    void TearDown() override
    {
        if (settings != nullptr)
        {
            // The slot is emptied before the object is destroyed, so the global table at no time
            // points at a dead object.
            SetGlobalManager(kRenderSettingsSlot, nullptr);
            DestroySingleObject(settings);
            for (Corva::GameObject* gameObject : gameObjects)
                GameObjectTesting::DestroyHierarchy(*gameObject);
            for (Object* object : assets)
                DestroySingleObject(object);
            // The colour space source and the keyword set are process-wide, so they are put back
            // here; otherwise the last case's linear space or the keywords left by its passes
            // would carry over into the next test.
            SetActiveColorSpaceSource(nullptr);
            g_ShaderKeywords = ShaderKeywordSet();
        }
        // The base class is torn down last, after the objects that may hold device resources are
        // gone.
        GfxDeviceGLTest::TearDown();
    }

    // The list passed in is the one whose hierarchies TearDown destroys, so a light stays alive to
    // the end of the test and the caller must not delete it. Lights of earlier cases therefore
    // still exist in later ones, which does no harm here because the passes are set up from lights
    // named explicitly and not from a cull.
    Light& MakeLight(int type, const Vector3f& position, const Quaternionf& rotation)
    {
        return LightTesting::MakeLightObject(gameObjects, type, position, rotation);
    }

    // Binds white as the main texture, so texture times colour is just the tint and the expected
    // values need no texture lookup. Changes the material it is given and returns the same one.
    Corva::Material& Tinted(Corva::Material& material, const ColorRGBAf& tint)
    {
        ShaderPropertyName color, mainTex;
        color.Init("_Color");
        mainTex.Init("_MainTex");
        material.SetColor(color.index, tint);
        material.SetTexture(mainTex.index, GetWhiteTexture());
        return material;
    }

    // The unit quad over the whole view (identity matrices: world x and y are clip x and y), its
    // normal +z, wound as the engine's front faces are.
    void DrawQuad(Corva::Material& material)
    {
        // A failed ASSERT leaves DrawQuad alone, not the test that called it: the failure is
        // recorded, nothing is drawn and the caller carries on to its pixel comparison.
        ASSERT_NE(material.SetPass(0, 0), nullptr);
        device->ImmediateBegin(kPrimitiveQuads);
        // Runs up the left edge first, which is clockwise when seen from +z. The same numbers
        // serve as texture coordinates, and x 2 - 1 takes them from 0..1 to clip space -1..1.
        const float corners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (const auto& corner : corners)
        {
            device->ImmediateNormal(0, 0, 1);
            device->ImmediateTexCoordAll(corner[0], corner[1], 0);
            device->ImmediateVertex(corner[0] * 2 - 1, corner[1] * 2 - 1, 0);
        }
        device->ImmediateEnd();
    }

    // Null until SetUp has got past its device check; TearDown relies on that.
    RenderSettings* settings = nullptr;
    std::vector<Corva::GameObject*> gameObjects;
    // Destroyed in the order in which they were added. Entries must not be null and must not be
    // destroyed elsewhere.
    std::vector<Object*> assets;
};

// A quaternion takes the half angle, and degrees x pi / 360 is that half in radians. 180 degrees
// gives (1, 0, 0, 0), which turns +z to -z; 120 degrees gives x = 0.866 and w = 0.5.
Quaternionf AboutX(double degrees)
{
    const double half = degrees * kPi / 360.0;
    return Quaternionf((float)std::sin(half), 0.0f, 0.0f, (float)std::cos(half));
}
}  // namespace

TEST_F(DiffuseLitQuadGL, AmbientDirectionalAndPointLightOnTheBuiltinDiffuse)
{
    CORVA_DEVICE_TEST_READY();
    Corva::Material* diffuse = Corva::Material::GetDefaultDiffuseMaterial();
    // Checked before the push because TearDown destroys each entry. Objects are added to assets as
    // soon as they exist, so a later ASSERT that leaves the test early still gets them cleaned up.
    ASSERT_NE(diffuse, nullptr);
    assets.push_back(diffuse);
    // The expected values below are worked out for this one shader's formula, so another default
    // shader should stop the test here and not show up as wrong pixels.
    ASSERT_STREQ(diffuse->GetShader()->GetName(), "Diffuse");
    auto* pointShader = static_cast<Shader*>(Object::Produce(Shader::ClassID, 0, kMemShader, kCreateAndRegister));
    assets.push_back(pointShader);
    ASSERT_TRUE(pointShader->SetScriptText(kPointPassText, true)) << "the point pass runs on this device";
    Corva::Material* pointMaterial = Corva::Material::CreateMaterial(*pointShader, 0);
    assets.push_back(pointMaterial);

    // The three channels differ, as do those of the ambient, so swapped channels would show up in
    // the comparison.
    const ColorRGBAf tint(0.9f, 0.6f, 0.8f, 1.0f);
    Tinted(*diffuse, tint);
    Tinted(*pointMaterial, tint);
    const ColorRGBAf ambient(0.3f, 0.2f, 0.4f, 1.0f);
    // Set once for the four cases; ApplyAmbient hands it over again in each case, after that
    // case's colour space has been chosen.
    settings->SetAmbientLight(ambient);

    struct Case
    {
        const char* what;
        bool linear;
        // The directional light turned about x: it shines along (0, -sin a, cos a), so the
        // direction towards it gives a +z normal the facing -cos a.
        double angle;
        ColorRGBAf dirColour;
        float dirIntensity;
        Vector3f pointPosition;
        float pointRange;
        ColorRGBAf pointColour;
        float pointIntensity;
        // Passed to the additive set-up and multiplied in beside the intensity: in the second case
        // 1.2 x 0.6 scales the point colour by 0.72.
        float fade;
    };
    // The angles give the directional light a facing of 1, 0.5, 0 and 0.866 in turn, so the third
    // case leaves only ambient in the base pass.
    const Case cases[] = {
        {"light straight on, point light near the middle", false, 180.0, ColorRGBAf(0.5f, 0.4f, 0.2f, 1), 1.0f,
         Vector3f(0.2f, -0.1f, 0.4f), 1.6f, ColorRGBAf(0.6f, 0.5f, 0.9f, 1), 1.0f, 1.0f},
        {"light at 60 degrees, point light off to a corner, faded", false, 120.0, ColorRGBAf(0.8f, 0.6f, 0.4f, 1),
         0.75f, Vector3f(-0.6f, 0.5f, 0.3f), 1.2f, ColorRGBAf(1.0f, 0.7f, 0.3f, 1), 1.2f, 0.6f},
        {"light from behind, linear colour space", true, 45.0, ColorRGBAf(0.9f, 0.9f, 0.9f, 1), 1.0f,
         Vector3f(0.0f, 0.3f, 0.25f), 2.0f, ColorRGBAf(0.7f, 0.8f, 0.5f, 1), 1.0f, 1.0f},
        {"linear colour space, both lights", true, 150.0, ColorRGBAf(0.6f, 0.7f, 0.5f, 1), 1.5f,
         Vector3f(0.4f, 0.4f, 0.5f), 1.5f, ColorRGBAf(0.9f, 0.4f, 0.6f, 1), 0.8f, 0.9f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Chosen before the lights are made and the passes are set up, so that colours handed to
        // the shaders are converted for this case's space.
        SetActiveColorSpaceSource(c.linear ? &LinearSource : &GammaSource);
        Light& sun = MakeLight(kLightDirectional, Vector3f(0, 0, 0), AboutX(c.angle));
        sun.SetColor(c.dirColour);
        sun.SetIntensity(c.dirIntensity);
        Light& point = MakeLight(kLightPoint, c.pointPosition, Quaternionf::identity());
        point.SetRange(c.pointRange);
        point.SetColor(c.pointColour);
        point.SetIntensity(c.pointIntensity);

        // These records are filled by hand in place of a cull. The block keeps a pointer to
        // sunActive, which must therefore outlive the base-pass set-up.
        ActiveLight sunActive, pointActive;
        SetupDirectionalActiveLight(sun, sunActive);
        pointActive.light = &point;
        pointActive.type = kLightPoint;
        ForwardLightsBlock block = {};
        block.mainLight = &sunActive;
        block.lastAddLightBlend = 1.0f;
        block.lastVertexLightBlend = 1.0f;

        BeginFrame();
        ResetSceneState(*device, kSize, kSize);
        const float black[4] = {0, 0, 0, 1};
        device->Clear(kGfxClearAll, black, 1.0f, 0);
        // The base pass, as the forward loop sets it up.
        settings->ApplyAmbient();
        SetupForwardBaseLights(block);
        DrawQuad(*diffuse);
        // The additive pass of the point light.
        SetupForwardAddLight(pointActive, c.fade);
        // The pass blends One One, so its colour is added to what the first quad left; a base of
        // 0.4 and a point term of 0.2 read back as 0.6. Its alpha output is 0 and leaves the
        // stored alpha as it was.
        DrawQuad(*pointMaterial);
        const std::vector<uint8_t> pixels = ReadBackBuffer();

        // Applied to the ambient and light colours but not to the tint, and before the intensity
        // is multiplied in, so intensity scales the linear value.
        auto toSpace = [&](double v) { return c.linear ? SrgbToLinear(v) : v; };
        // For 120 degrees -cos is 0.5; for 45 degrees it is -0.707, which max turns into 0 for a
        // light from behind.
        const double facing = std::max(0.0, -std::cos(c.angle * kPi / 180.0));
        const double tints[3] = {tint.r, tint.g, tint.b};
        const double ambients[3] = {ambient.r, ambient.g, ambient.b};
        const double dirs[3] = {c.dirColour.r, c.dirColour.g, c.dirColour.b};
        const double points[3] = {c.pointColour.r, c.pointColour.g, c.pointColour.b};
        int wrong = 0;
        // Samples an 11 x 11 grid. Both loops end once four mismatches are recorded, which keeps a
        // broken case from flooding the log, though the pixel in hand still finishes its channels.
        for (int y = 1; y < kSize && wrong < 4; y += 3)
            for (int x = 1; x < kSize && wrong < 4; x += 3)
            {
                // Takes the pixel's centre to clip space, which is also world space here: x = 1
                // gives 1.5 / 32 x 2 - 1 = -0.906. Row 0 is taken as the bottom of the view.
                const double px = (x + 0.5) / kSize * 2.0 - 1.0, py = (y + 0.5) / kSize * 2.0 - 1.0;
                // The quad lies at z = 0, so dz is simply the light's height above it. With the
                // normal (0, 0, 1), dz divided by the distance is the cosine towards the light.
                const double dx = c.pointPosition.x - px, dy = c.pointPosition.y - py, dz = c.pointPosition.z;
                const double d2 = dx * dx + dy * dy + dz * dz;
                const double pointFacing = std::max(0.0, dz / std::sqrt(d2));
                // In the first case, directly below the light, d2 is 0.16 and the range squared
                // 2.56, so the lookup is at 0.0625 and gives about 0.39.
                const double atten = AttenuationTextureAt(d2 / (double(c.pointRange) * c.pointRange));
                for (int ch = 0; ch < 3; ++ch)
                {
                    // Each pass is limited to 1 on its own because the target clamps what a
                    // fragment writes. Red in the first case is 0.9 x (0.5 x 0.3 + 0.5) = 0.585,
                    // stored as 149.
                    const double base = std::min(
                        1.0, tints[ch] * (0.5 * toSpace(ambients[ch]) + toSpace(dirs[ch]) * c.dirIntensity * facing));
                    const double add = std::min(
                        1.0, tints[ch] * toSpace(points[ch]) * c.pointIntensity * c.fade * pointFacing * atten);
                    // The target holds 8-bit values between the passes, so each term is rounded
                    // before the sum and the sum saturates at 255. Rounding once at the end would
                    // not follow what the device stores.
                    const double expected = std::min(255.0, std::round(base * 255.0) + std::round(add * 255.0));
                    const int actual = pixels[((size_t)y * kSize + x) * 4 + ch];
                    // One step of rounding for each of the two passes.
                    if (std::abs(actual - expected) > 2)
                    {
                        ADD_FAILURE() << "pixel (" << x << ", " << y << ") channel " << ch << " is " << actual
                                      << ", expected " << expected << " (base " << base * 255.0 << ", point "
                                      << add * 255.0 << ")";
                        ++wrong;
                    }
                }
            }
    }
}
