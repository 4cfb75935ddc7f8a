// The application's main road on a real device: a texture made as a script makes it, its pixels
// written straight into the native texture as an emulated machine's frame is, drawn full screen
// through a material's pass and the device's immediate mode, and read back.

#include <vector>

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceSceneSupport.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Shaders/Lumacrest/ShaderKeywordMap.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/Tests/ShaderTestSupport.h"

namespace
{
constexpr int kWidth = 256;
constexpr int kHeight = 224;

// Two variants: without the keyword the texture, with it solid red.
const char* kProgramShader = R"(Shader "Test/MainTexProgram" {
    Properties { _MainTex ("Base", 2D) = "white" { } }
    SubShader { Pass { Cull Off ZTest Always ZWrite Off
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 uv;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying highp vec2 uv;
void main()
{
    gl_FragColor = texture2D(_MainTex, uv);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "MATERIAL_DRAW_RED" }
                Bind "vertex" Vertex
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
void main()
{
    gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0);
}
#endif
"
            }
            SubProgram "gles3 " {
                Bind "vertex" Vertex
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 uv;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
in highp vec2 uv;
out lowp vec4 _glesFragColor;
void main()
{
    _glesFragColor = texture(_MainTex, uv);
}
#endif
"
            }
            SubProgram "gles3 " {
                Keywords { "MATERIAL_DRAW_RED" }
                Bind "vertex" Vertex
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
out lowp vec4 _glesFragColor;
void main()
{
    _glesFragColor = vec4(1.0, 0.0, 0.0, 1.0);
}
#endif
"
            }
        }
    } }
})";

// A pattern in which every texel differs from its neighbours in some channel.
uint8_t PatternByte(int x, int y, int channel)
{
    switch (channel)
    {
        case 0: return (uint8_t)x;
        case 1: return (uint8_t)y;
        case 2: return (uint8_t)((x * 7 + y * 13) & 255);
        default: return 255;
    }
}

class MaterialDraw : public GfxDeviceGLTest
{
protected:
    MaterialDraw()
    {
        width = kWidth;
        height = kHeight;
    }
    void TearDown() override
    {
        for (Object* object : objects)
            DestroySingleObject(object);
        objects.clear();
        GfxDeviceGLTest::TearDown();
    }

    void Prepare()
    {
        static const bool registered = [] {
            RegisterMaterialClass();
            RegisterTextureClasses();
            RegisterRenderTextureClass();
            Object::InitializeAllClasses();
            return true;
        }();
        (void)registered;
        ShaderTesting::EnsureShaderClassesRegistered();
        SetGfxDevice(device);
    }

    Shader* MakeShader(const char* text)
    {
        auto* shader = static_cast<Shader*>(Object::Produce(Shader::ClassID, 0, kMemShader, kCreateAndRegister));
        objects.push_back(shader);
        EXPECT_TRUE(shader->SetScriptText(text, true)) << "the shader runs on this device";
        return shader;
    }

    // Made as scripts make it, then written into its native texture as a machine's frame is.
    Texture2D* MakeFrameTexture()
    {
        Texture2D* texture = CreateTexture2DForScript(kWidth, kHeight, kTexFormatRGBA32, false, false, 0);
        objects.push_back(texture);
        texture->SetFilterMode(0);
        texture->UpdateImageData();
        std::vector<uint8_t> pixels(kWidth * kHeight * 4);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                for (int c = 0; c < 4; ++c)
                    pixels[(y * kWidth + x) * 4 + c] = PatternByte(x, y, c);
        glBindTexture(GL_TEXTURE_2D, (GLuint)texture->GetNativeTextureID());
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // The machine's frame touched GL behind the device's back.
        device->InvalidateState();
        return texture;
    }

    // A full-screen quad whose normal faces the viewer (+z), wound clockwise as the engine's front faces
    // are (the shader culls back faces).
    void DrawLitFullScreen(Corva::Material& material)
    {
        BeginFrame();
        ResetSceneState(*device, kWidth, kHeight);
        const float black[4] = {0, 0, 0, 1};
        device->Clear(kGfxClearAll, black, 1.0f, 0);
        ASSERT_NE(material.SetPass(0, 0), nullptr);
        device->ImmediateBegin(kPrimitiveQuads);
        const float corners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (const auto& corner : corners)
        {
            device->ImmediateNormal(0, 0, 1);
            device->ImmediateTexCoordAll(corner[0], corner[1], 0);
            device->ImmediateVertex(corner[0] * 2 - 1, corner[1] * 2 - 1, 0);
        }
        device->ImmediateEnd();
    }

    void SetBuiltinVector(const char* name, const Vector4f& value)
    {
        int index = -1;
        ASSERT_TRUE(FindBuiltinShaderParamByName(name, index)) << name;
        device->GetBuiltinParamValues().SetVectorParam(index, value);
    }

    void DrawFullScreen(Corva::Material& material, RenderTexture* target = nullptr)
    {
        BeginFrame();
        if (target != nullptr)
            ASSERT_TRUE(RenderTexture::SetActive(target));
        ResetSceneState(*device, kWidth, kHeight);
        const float black[4] = {0, 0, 0, 1};
        device->Clear(kGfxClearAll, black, 1.0f, 0);
        ASSERT_NE(material.SetPass(0, 0), nullptr);
        device->ImmediateBegin(kPrimitiveQuads);
        device->ImmediateTexCoordAll(0, 0, 0);
        device->ImmediateVertex(-1, -1, 0);
        device->ImmediateTexCoordAll(1, 0, 0);
        device->ImmediateVertex(1, -1, 0);
        device->ImmediateTexCoordAll(1, 1, 0);
        device->ImmediateVertex(1, 1, 0);
        device->ImmediateTexCoordAll(0, 1, 0);
        device->ImmediateVertex(-1, 1, 0);
        device->ImmediateEnd();
    }

    // Pixels that differ from the pattern, at most a few reported.
    int CountPatternMismatches() { return CountPatternMismatches(ReadBackBuffer()); }
    int CountPatternMismatches(const std::vector<uint8_t>& pixels)
    {
        EXPECT_EQ(pixels.size(), (size_t)kWidth * kHeight * 4);
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                for (int c = 0; c < 4; ++c)
                    if (pixels[(y * kWidth + x) * 4 + c] != PatternByte(x, y, c))
                    {
                        if (wrong < 4)
                            ADD_FAILURE() << "pixel (" << x << ", " << y << ") channel " << c << " is "
                                          << (int)pixels[(y * kWidth + x) * 4 + c] << ", the pattern has "
                                          << (int)PatternByte(x, y, c);
                        ++wrong;
                        break;
                    }
        return wrong;
    }

    std::vector<Object*> objects;
};

int MainTex()
{
    ShaderPropertyName name;
    name.Init("_MainTex");
    return name.index;
}

TEST_F(MaterialDraw, ProgramPassDrawsTheMachineFrameAndTheMaterialKeywordPicksTheVariant)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    Shader* shader = MakeShader(kProgramShader);
    Texture2D* frame = MakeFrameTexture();
    Corva::Material* material = Corva::Material::CreateMaterial(*shader, 0);
    objects.push_back(material);
    material->SetTexture(MainTex(), frame);
    DrawFullScreen(*material);
    EXPECT_EQ(CountPatternMismatches(), 0);

    // The material's keyword selects the red variant for its pass only.
    const UInt64 globalBefore = g_ShaderKeywords.GetMask();
    material->SetShaderKeywords({"MATERIAL_DRAW_RED"});
    DrawFullScreen(*material);
    EXPECT_EQ(Pixel(0, 0), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(kWidth - 1, kHeight - 1), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(g_ShaderKeywords.GetMask(), globalBefore) << "the global keyword set is restored";

    material->SetShaderKeywords({});
    DrawFullScreen(*material);
    EXPECT_EQ(CountPatternMismatches(), 0);
}
TEST_F(MaterialDraw, ProgramPassDrawsTheMachineFrameIntoARenderTexture)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    Shader* shader = MakeShader(kProgramShader);
    Texture2D* frame = MakeFrameTexture();
    Corva::Material* material = Corva::Material::CreateMaterial(*shader, 0);
    objects.push_back(material);
    material->SetTexture(MainTex(), frame);

    auto* target = static_cast<RenderTexture*>(
        Object::Produce(RenderTexture::ClassID, 0, kMemTexture, kCreateAndRegister));
    target->ResetToDefaults();
    target->SetWidth(kWidth);
    target->SetHeight(kHeight);
    target->OnAfterLoad(4);
    // The back buffer black first: the draw must land in the render texture, not here.
    BeginFrame();
    ResetSceneState(*device, kWidth, kHeight);
    const float black[4] = {0, 0, 0, 1};
    device->Clear(kGfxClearAll, black, 1.0f, 0);
    DrawFullScreen(*material, target);
    EXPECT_EQ(RenderTexture::GetActive(), target);
    // A clear of nothing binds the target; then its pixels, bottom row first.
    device->Clear(0, black, 1.0f, 0);
    std::vector<uint8_t> pixels((size_t)kWidth * kHeight * 4);
    ASSERT_TRUE(device->CaptureScreenshot(0, 0, kWidth, kHeight, pixels.data()));
    EXPECT_EQ(CountPatternMismatches(pixels), 0);
    RenderTexture::SetActive(nullptr);
    EXPECT_EQ(Pixel(1, 1), (std::vector<int>{0, 0, 0, 255})) << "the back buffer was not drawn into";
    EXPECT_EQ(Pixel(kWidth - 2, kHeight - 2), (std::vector<int>{0, 0, 0, 255}));
    DestroySingleObject(target);
}
int PropertyID(const char* text)
{
    ShaderPropertyName name;
    name.Init(text);
    return name.index;
}

TEST_F(MaterialDraw, TheEnginesDiffuseLightsTheTintedTextureOnTheDefaultDiffuseMaterial)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    Texture2D* frame = MakeFrameTexture();
    // No game data: the default diffuse material takes the engine's own "Diffuse".
    Corva::Material* material = Corva::Material::GetDefaultDiffuseMaterial();
    ASSERT_NE(material, nullptr);
    objects.push_back(material);
    ASSERT_NE(material->GetShader(), nullptr);
    EXPECT_STREQ(material->GetShader()->GetName(), "Diffuse");
    EXPECT_TRUE(material->GetShader()->IsSupported()) << "its programs run on this device";
    material->SetTexture(MainTex(), frame);
    const float tint[4] = {1.0f, 0.5f, 0.25f, 1.0f};
    material->SetColor(PropertyID("_Color"), ColorRGBAf(tint[0], tint[1], tint[2], tint[3]));

    struct Light
    {
        const char* what;
        Vector4f direction;
        float expectedLight;
    } lights[] = {
        // Ambient 0.25 plus 0.5 x N.L with the light straight ahead (N.L = 1), from the side (0), and
        // at 60 degrees (0.5).
        {"facing", Vector4f(0, 0, 1, 0), 0.75f},
        {"side", Vector4f(0, 1, 0, 0), 0.25f},
        {"sixty degrees", Vector4f(0, std::sqrt(3.0f) / 2, 0.5f, 0), 0.5f},
    };
    for (const Light& light : lights)
    {
        const float ambient[4] = {0.25f, 0.25f, 0.25f, 1.0f};
        device->SetAmbient(ambient);
        SetBuiltinVector("_WorldSpaceLightPos0", light.direction);
        SetBuiltinVector("_LightColor0", Vector4f(0.5f, 0.5f, 0.5f, 1.0f));
        DrawLitFullScreen(*material);
        const std::vector<uint8_t> pixels = ReadBackBuffer();
        int wrong = 0;
        for (int y = 0; y < kHeight && wrong < 4; y += 7)
            for (int x = 0; x < kWidth && wrong < 4; x += 5)
                for (int c = 0; c < 4; ++c)
                {
                    const float texel = PatternByte(x, y, c) / 255.0f;
                    const float lit = c < 3 ? texel * tint[c] * light.expectedLight : texel * tint[c];
                    const int expected = (int)std::lround(lit * 255.0f);
                    const int actual = pixels[((size_t)y * kWidth + x) * 4 + c];
                    if (std::abs(actual - expected) > 2)
                    {
                        ADD_FAILURE() << light.what << ": pixel (" << x << ", " << y << ") channel " << c << " is "
                                      << actual << ", expected " << expected;
                        ++wrong;
                    }
                }
    }
}
} // namespace
