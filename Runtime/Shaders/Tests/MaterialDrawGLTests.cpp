// The application's main road on a real device: a texture made as a script makes it, its pixels
// written straight into the native texture as an emulated machine's frame is, drawn full screen
// through a material's pass and the device's immediate mode, and read back.

#include <algorithm>
#include <cstring>
#include <vector>

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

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
#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Shaders/Lumacrest/Pass.h"
#include "Runtime/Shaders/Lumacrest/RuntimeShader.h"
#include "Runtime/Shaders/Lumacrest/ShaderKeywordMap.h"
#include "Runtime/Shaders/Lumacrest/ShaderState.h"
#include "Runtime/Shaders/Lumacrest/ShaderSystem.h"
#include "Runtime/Shaders/Lumacrest/PropertySheet.h"
#include "Runtime/Shaders/Lumacrest/SubShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/Tests/DeviceShaderSupport.h"
#include "Runtime/Shaders/Tests/ShaderTestSupport.h"

namespace
{
// One size serves the textures, the back buffer and the render texture, so a full-screen quad puts
// one texel on each pixel and a drawn frame can be compared byte by byte. A width of at most 256
// also lets a column number fit in one colour byte.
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

// The same road without programs: the device's fixed-function units sample the material's texture.
const char* kFixedFunctionShader = R"(Shader "Test/MainTexFixedFunction" {
    Properties { _MainTex ("Base", 2D) = "white" { } }
    SubShader { Pass { Cull Off ZTest Always ZWrite Off Lighting Off
        SetTexture [_MainTex] { combine texture }
    } }
})";

// One pass for every material: each material's own texture scaled by its own constant colour.
const char* kTintedFixedFunctionShader = R"(Shader "Test/TintedFixedFunction" {
    Properties { _MainTex ("Base", 2D) = "white" { } _Tint ("Tint", Color) = (1, 1, 1, 1) }
    SubShader { Pass { Cull Off ZTest Always ZWrite Off Lighting Off
        SetTexture [_MainTex] { constantColor [_Tint] combine texture * constant }
    } }
})";

// A program reading a texture and a vector property, for a renderer's overrides of both.
const char* kTintedProgramShader = R"(Shader "Test/TintedProgram" {
    Properties { _MainTex ("Base", 2D) = "white" { } _Tint ("Tint", Color) = (1, 1, 1, 1) }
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
uniform lowp vec4 _Tint;
varying highp vec2 uv;
void main()
{
    gl_FragColor = texture2D(_MainTex, uv) * _Tint;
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
uniform lowp vec4 _Tint;
in highp vec2 uv;
out lowp vec4 _glesFragColor;
void main()
{
    _glesFragColor = texture(_MainTex, uv) * _Tint;
}
#endif
"
            }
        }
    } }
})";

// A program whose colour is a built-in value the device sets between passes.
const char* kAmbientProgramShader = R"(Shader "Test/AmbientProgram" {
    SubShader { Pass { Cull Off ZTest Always ZWrite Off
        Program "vp" {
            SubProgram "gles " {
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
uniform lowp vec4 glstate_lightmodel_ambient;
void main()
{
    gl_FragColor = glstate_lightmodel_ambient;
}
#endif
"
            }
            SubProgram "gles3 " {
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
uniform lowp vec4 glstate_lightmodel_ambient;
out lowp vec4 _glesFragColor;
void main()
{
    _glesFragColor = glstate_lightmodel_ambient;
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
    // Column and row stay below 256, so the casts lose nothing and red and green together name the
    // texel: a wrong pixel shows which texel it came from. Blue mixes both and wraps. Texel (10,
    // 20) gives (10, 20, 74, 255), as 70 + 260 = 330 and 330 & 255 = 74.
    switch (channel)
    {
        case 0: return (uint8_t)x;
        case 1: return (uint8_t)y;
        case 2: return (uint8_t)((x * 7 + y * 13) & 255);
        default: return 255;
    }
}

// A second pattern, unlike the first at every texel.
uint8_t OtherPatternByte(int x, int y, int channel)
{
    // The complement cannot equal the byte it comes from, since no whole number v satisfies v =
    // 255 - v. Alpha stays opaque in both patterns. Texel (10, 20) gives (245, 235, 181, 255) here
    // against (10, 20, 74, 255) in the first pattern.
    return channel == 3 ? (uint8_t)255 : (uint8_t)(255 - PatternByte(x, y, channel));
}

// The same function fills a texture and later checks the drawn pixels, so the expected image is
// computed and need not be kept.
typedef uint8_t (*PatternFunction)(int x, int y, int channel);

// The fixture of the tests below. A test calls Prepare once its device is ready, makes a shader,
// textures and materials that go on the objects list, draws through one of the full-screen
// helpers, and then compares what it reads back. The helpers begin a frame, reset the scene state
// and clear to black before they apply the pass, so a draw that goes missing shows as black and
// not as the frame before.
class MaterialDraw : public GfxDeviceGLTest
{
protected:
    MaterialDraw()
    {
        // gtest runs the constructor before SetUp, so the size is in place before any set-up step
        // or test body reads it.
        width = kWidth;
        height = kHeight;
    }
    void TearDown() override
    {
        // The objects go before the base's teardown, while the device they were made on is still
        // there. The list is in the order of making, so a shader goes before the materials made
        // from it.
        for (Object* object : objects)
            DestroySingleObject(object);
        objects.clear();
        GfxDeviceGLTest::TearDown();
    }

    void Prepare()
    {
        // The initialiser of a function-local static runs once in the process. gtest makes a new
        // fixture for each test, and one test calls Prepare again for each device, yet the classes
        // are registered a single time.
        static const bool registered = [] {
            RegisterMaterialClass();
            RegisterTextureClasses();
            RegisterRenderTextureClass();
            // Comes after the three registrations so that it covers the classes they add.
            Object::InitializeAllClasses();
            return true;
        }();
        (void)registered;
        ShaderTesting::EnsureShaderClassesRegistered();
        // Outside the block that runs once: each test has its own device, and a remade one must be
        // made current again before anything is created or drawn.
        SetGfxDevice(device);
    }

    // MakeDeviceShader puts the shader on the list itself, so a caller must not push it a second
    // time. Materials from CreateMaterial, in contrast, are pushed by the tests.
    Shader* MakeShader(const char* text) { return &ShaderTesting::MakeDeviceShader(text, objects); }

    // Made as scripts make it, then written into its native texture as a machine's frame is.
    Texture2D* MakeFrameTexture(PatternFunction pattern = PatternByte)
    {
        Texture2D* texture = CreateTexture2DForScript(kWidth, kHeight, kTexFormatRGBA32, false, false, 0);
        objects.push_back(texture);
        texture->SetFilterMode(0);
        // glTexSubImage2D below only writes into storage that already exists, so this has to come
        // before the native write.
        texture->UpdateImageData();
        // Four bytes per texel with no gap between rows: the byte of channel c at (x, y) is (y *
        // 256 + x) * 4 + c, so texel (1, 2) starts at 2052. A row is 1024 bytes, a multiple of
        // four, so GL's default unpack alignment adds no padding.
        std::vector<uint8_t> pixels(kWidth * kHeight * 4);
        // Row 0 comes first in memory, and GL places it at v = 0, which the quads put at the
        // bottom of the screen. The read-back starts at the bottom too, so pattern and pixels
        // share one (x, y) without a flip.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                for (int c = 0; c < 4; ++c)
                    pixels[(y * kWidth + x) * 4 + c] = pattern(x, y, c);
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
        // A failed ASSERT returns from this helper and not from the test. The failure is recorded,
        // no quad is drawn, and the caller goes on to compare the black left by the clear.
        ASSERT_NE(material.SetPass(0, 0), nullptr);
        device->ImmediateBegin(kPrimitiveQuads);
        // Each corner serves twice: as it stands for the texture coordinate, and through c * 2 - 1
        // for the position, so (0, 1) becomes (-1, 1). The order goes up the left side and down
        // the right one, which is the clockwise winding the culling asks for.
        const float corners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (const auto& corner : corners)
        {
            // Normal and texture coordinate are given ahead of the vertex they belong to. The lit
            // shader needs this normal for N.L, which is why DrawFullScreen, which sends none,
            // does not serve for it.
            device->ImmediateNormal(0, 0, 1);
            device->ImmediateTexCoordAll(corner[0], corner[1], 0);
            device->ImmediateVertex(corner[0] * 2 - 1, corner[1] * 2 - 1, 0);
        }
        device->ImmediateEnd();
    }

    void SetBuiltinVector(const char* name, const Vector4f& value)
    {
        // The lookup fills this in. When the name is unknown the assertion returns first, so -1
        // does not reach SetVectorParam.
        int index = -1;
        ASSERT_TRUE(FindBuiltinShaderParamByName(name, index)) << name;
        device->GetBuiltinParamValues().SetVectorParam(index, value);
    }

    // beforeDraw runs between the pass and the draw, where a renderer hands over its overrides.
    template <class BeforeDraw>
    void DrawFullScreen(Corva::Material& material, BeforeDraw beforeDraw, RenderTexture* target = nullptr)
    {
        BeginFrame();
        if (target != nullptr)
        {
            // Made active before the reset and the clear so that both act on the target and not on
            // the back buffer. It stays active after the draw, and the caller has to set it back.
            // With a null target, whatever is active is left alone.
            ASSERT_TRUE(RenderTexture::SetActive(target));
        }
        // The reset takes the fixed size whatever the target is, so a render texture handed in
        // must be kWidth by kHeight as well.
        ResetSceneState(*device, kWidth, kHeight);
        const float black[4] = {0, 0, 0, 1};
        device->Clear(kGfxClearAll, black, 1.0f, 0);
        ASSERT_NE(material.SetPass(0, 0), nullptr);
        // The overrides have to come after SetPass and before the quad: they are for the draw that
        // follows and are used up by it.
        beforeDraw();
        device->ImmediateBegin(kPrimitiveQuads);
        // The corners run anticlockwise here, the opposite of DrawLitFullScreen. The test shaders
        // drawn this way say Cull Off, so the winding does not matter to them; a shader that culls
        // back faces needs the other helper.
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
    // A call with a render texture as its second argument would fit the template above just as
    // well, with BeforeDraw taken as RenderTexture*. This overload wins because C++ prefers a
    // non-template on an equal match.
    void DrawFullScreen(Corva::Material& material, RenderTexture* target = nullptr)
    {
        DrawFullScreen(material, [] {}, target);
    }

    // Pixels that differ from the pattern scaled by the colour (each product within one step, as the
    // unit's arithmetic rounds), at most a few reported.
    int CountPatternMismatches(PatternFunction pattern = PatternByte, const float scale[4] = nullptr)
    {
        // Reads the frame as it stands now, so it must follow the draw it is to check. Pixels
        // captured from elsewhere, such as a render texture, go to the overload that takes them.
        return CountPatternMismatches(ReadBackBuffer(), pattern, scale);
    }
    int CountPatternMismatches(const std::vector<uint8_t>& pixels, PatternFunction pattern = PatternByte,
                               const float scale[4] = nullptr)
    {
        EXPECT_EQ(pixels.size(), (size_t)kWidth * kHeight * 4);
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                for (int c = 0; c < 4; ++c)
                {
                    // Without a scale the bytes must match exactly. With one, a product may fall
                    // between two bytes, and either neighbour passes: 37 * 0.5 = 18.5 accepts 18
                    // and 19, and an alpha of 255 * 0.5 = 127.5 accepts 127 and 128.
                    const int got = pixels[(y * kWidth + x) * 4 + c];
                    const double expected = pattern(x, y, c) * (scale ? scale[c] : 1.0);
                    const double tolerance = scale ? 1.0 : 0.0;
                    if (got < expected - tolerance || got > expected + tolerance)
                    {
                        // A frame has 57344 pixels, so a wholly wrong one would flood the log.
                        // Reporting stops after four, but the count goes on.
                        if (wrong < 4)
                            ADD_FAILURE() << "pixel (" << x << ", " << y << ") channel " << c << " is " << got
                                          << ", expected " << expected;
                        ++wrong;
                        // Leaves the channel loop alone, so a pixel counts once however many of
                        // its channels are wrong. The result is a number of pixels and not of
                        // bytes.
                        break;
                    }
                }
        return wrong;
    }

    // What TearDown destroys. A test that destroys one of these itself must take it off the list
    // first, or it would be destroyed twice.
    std::vector<Object*> objects;
};

// Turns a property name into the number that material setters, sheets and override entries go by.
// For a built-in name the number also carries the kind of value in its kShaderPropertyKindMask
// bits, which the fog tests strip to get the device's index.
int PropertyID(const char* text)
{
    ShaderPropertyName name;
    name.Init(text);
    return name.index;
}

int MainTex() { return PropertyID("_MainTex"); }

// Draws three times with one material: the plain variant, the red one and the plain one again. The
// last draw shows that taking the keyword away brings back both the program and its texture.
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
    // No mismatch at all is a fair demand: the centre of pixel 10 gets u = 10.5 / 256, the middle
    // of texel 10, so each pixel samples one texel and the program hands it on unchanged.
    EXPECT_EQ(CountPatternMismatches(), 0);

    // The material's keyword selects the red variant for its pass only.
    const UInt64 globalBefore = g_ShaderKeywords.GetMask();
    material->SetShaderKeywords({"MATERIAL_DRAW_RED"});
    DrawFullScreen(*material);
    // Two corners are enough because the red variant gives one colour everywhere and the frame has
    // another colour at both: (0, 0, 0, 255) at the first and (255, 223, 76, 255) at the last.
    EXPECT_EQ(Pixel(0, 0), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(kWidth - 1, kHeight - 1), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(g_ShaderKeywords.GetMask(), globalBefore) << "the global keyword set is restored";

    // An empty list takes the keyword off the material, so the next pass has to resolve to the
    // variant without one.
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

    // Kept off the objects list, since the test destroys it itself at the end. It has to be made
    // current and let go again in between.
    auto* target = static_cast<RenderTexture*>(
        Object::Produce(RenderTexture::ClassID, 0, kMemTexture, kCreateAndRegister));
    // The defaults come first so that the size set after them stays.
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
    // DrawFullScreen leaves its target active, and the capture below relies on that: it must read
    // the render texture and not the back buffer.
    EXPECT_EQ(RenderTexture::GetActive(), target);
    // A clear of nothing binds the target; then its pixels, bottom row first.
    device->Clear(0, black, 1.0f, 0);
    std::vector<uint8_t> pixels((size_t)kWidth * kHeight * 4);
    ASSERT_TRUE(device->CaptureScreenshot(0, 0, kWidth, kHeight, pixels.data()));
    EXPECT_EQ(CountPatternMismatches(pixels), 0);
    // The target is let go before Pixel is used, so that the checks below look at the back buffer,
    // and before the texture is destroyed.
    RenderTexture::SetActive(nullptr);
    // One pixel in from the corner, because the pattern itself is black at (0, 0) and could not be
    // told from an undrawn buffer there. At (1, 1) a stray draw would leave (1, 1, 20, 255).
    EXPECT_EQ(Pixel(1, 1), (std::vector<int>{0, 0, 0, 255})) << "the back buffer was not drawn into";
    EXPECT_EQ(Pixel(kWidth - 2, kHeight - 2), (std::vector<int>{0, 0, 0, 255}));
    DestroySingleObject(target);
}


TEST_F(MaterialDraw, FixedFunctionPassDrawsTheMachineFrame)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    Shader* shader = MakeShader(kFixedFunctionShader);
    Texture2D* frame = MakeFrameTexture();
    Corva::Material* material = Corva::Material::CreateMaterial(*shader, 0);
    objects.push_back(material);
    material->SetTexture(MainTex(), frame);
    DrawFullScreen(*material);
    // The stage passes the texel through and lighting is off, so the fixed-function road must
    // match exactly, with no rounding allowed for.
    EXPECT_EQ(CountPatternMismatches(), 0);
}

TEST_F(MaterialDraw, MaterialsSharingAFixedFunctionPassEachDrawTheirOwnTextureAndColour)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    Shader* shader = MakeShader(kTintedFixedFunctionShader);
    Texture2D* first = MakeFrameTexture(PatternByte);
    Texture2D* second = MakeFrameTexture(OtherPatternByte);
    // The two tints differ in all four channels and the two patterns in the three colour channels,
    // so a value left over from the other material cannot pass. Texel (10, 20) should come out
    // near (10, 10, 18.5, 255) for the first material and (122.5, 235, 181, 127.5) for the second.
    const float firstTint[4] = {1.0f, 0.5f, 0.25f, 1.0f};
    const float secondTint[4] = {0.5f, 1.0f, 1.0f, 0.5f};
    Corva::Material* a = Corva::Material::CreateMaterial(*shader, 0);
    Corva::Material* b = Corva::Material::CreateMaterial(*shader, 0);
    objects.push_back(a);
    objects.push_back(b);
    a->SetTexture(MainTex(), first);
    a->SetColor(PropertyID("_Tint"), ColorRGBAf(firstTint[0], firstTint[1], firstTint[2], firstTint[3]));
    b->SetTexture(MainTex(), second);
    b->SetColor(PropertyID("_Tint"), ColorRGBAf(secondTint[0], secondTint[1], secondTint[2], secondTint[3]));

    // Each apply takes the drawing material's values; the first material's again after the second's.
    DrawFullScreen(*a);
    EXPECT_EQ(CountPatternMismatches(PatternByte, firstTint), 0) << "first material";
    DrawFullScreen(*b);
    EXPECT_EQ(CountPatternMismatches(OtherPatternByte, secondTint), 0) << "second material";
    DrawFullScreen(*a);
    EXPECT_EQ(CountPatternMismatches(PatternByte, firstTint), 0) << "first material again";
}

// A renderer's block of overrides, as its draw hands it to the device.
struct OverrideBlock
{
    // An entry names its property and shape and holds the offset of its first float; the floats of
    // all entries lie one after another in values. Both vectors grow together through Add, so the
    // offsets stay right.
    std::vector<MaterialPropertyEntry> entries;
    std::vector<float> values;

    void Add(int id, int rows, int cols, int textureDimension, const float* floats, int count)
    {
        // Zeroed first, so that any part of the entry not written below holds zero.
        MaterialPropertyEntry entry = {};
        entry.words[0] = (uint32_t)id;
        // Three small numbers share a word: rows in the low byte, columns in the next and the
        // texture dimension from bit 16 up, so rows and columns must stay below 256. A vector of 1
        // by 4 gives 0x401, and a 1 by 1 texture entry of dimension 2 gives 0x20101.
        entry.words[1] = (uint32_t)rows | ((uint32_t)cols << 8) | ((uint32_t)textureDimension << 16);
        entry.words[2] = 1;
        // The offset is taken before the floats are appended, so it is the index of the entry's
        // first one. In the test below the tint starts at 0, the texture word at 4 and the last
        // float at 5.
        entry.words[3] = (uint32_t)values.size();
        entries.push_back(entry);
        values.insert(values.end(), floats, floats + count);
    }
    void HandTo(GfxDevice& device) const
    {
        device.SetMaterialProperties(entries.data(), entries.size(), values.data(), values.size());
    }
};

// Draws the same material first with overrides and then without, so that one test shows both that
// they win over the material's values and that nothing of them stays behind.
TEST_F(MaterialDraw, ARenderersOverridesReachTheProgramForItsDrawOnly)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    Shader* shader = MakeShader(kTintedProgramShader);
    Texture2D* own = MakeFrameTexture(PatternByte);
    Texture2D* other = MakeFrameTexture(OtherPatternByte);
    Corva::Material* material = Corva::Material::CreateMaterial(*shader, 0);
    objects.push_back(material);
    material->SetTexture(MainTex(), own);
    // Scaling by white leaves the expected bytes as they are but allows one step of rounding,
    // which suits a program that does multiply by its tint.
    const float white[4] = {1, 1, 1, 1};
    material->SetColor(PropertyID("_Tint"), ColorRGBAf(1, 1, 1, 1));

    // A vector and a texture entry, and a float entry that no parameter of that shape takes.
    const float tint[4] = {0.5f, 1.0f, 0.25f, 1.0f};
    OverrideBlock block;
    block.Add(PropertyID("_Tint"), 1, 4, 0, tint, 4);
    float textureWord;
    const TextureID otherID = other->GetTextureID();
    static_assert(sizeof textureWord == sizeof otherID, "a texture entry holds the ID in one float");
    // The bits are copied and not the number. Assigning would convert: an ID of 5 would become
    // 5.0f, whose bits are 0x40A00000, and a reader taking the bits back as an ID would find
    // another texture.
    std::memcpy(&textureWord, &otherID, sizeof textureWord);
    block.Add(MainTex(), 1, 1, 2, &textureWord, 1);
    // Zero on purpose: a program that took this entry as its tint would darken the frame, and the
    // comparison below would fail. Its shape is 1 by 1, while the tint is a vector of 1 by 4.
    const float ignored = 0.0f;
    block.Add(PropertyID("_Tint"), 1, 1, 0, &ignored, 1);

    // The lambda runs inside DrawFullScreen, between the pass and the quad, so capturing the block
    // by reference is enough: it lives until the draw is done.
    DrawFullScreen(*material, [&] { block.HandTo(*device); });
    EXPECT_EQ(CountPatternMismatches(OtherPatternByte, tint), 0) << "the overrides' texture and tint";
    EXPECT_TRUE(device->GetMaterialPropertyEntries().empty()) << "the draw consumed the overrides";

    // The next draw with the same material has no overrides: the material's own values again.
    DrawFullScreen(*material);
    EXPECT_EQ(CountPatternMismatches(PatternByte, white), 0) << "the material's own values";
}

// A pass without a Fog block fogs as the scene says: the render state's defaults name the device's
// built-in fog values, which no material holds.
TEST_F(MaterialDraw, APassWithoutAFogBlockTakesTheDevicesBuiltinFog)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    Shader* shader = MakeShader(R"(Shader "Test/Unfogged" { SubShader { Pass {
        Cull Off ZTest Always ZWrite Off Lighting Off } } })");
    const Lumacrest::Pass& pass = *shader->GetRuntimeShader()->GetSubShader(0).GetPass(0);
    // The shader declares no properties and its fog values come from built-ins, so the pass must
    // ask the material for no bytes.
    EXPECT_EQ(pass.GetUsedProperties().byteTotal, 0u) << "built-in values are no material properties";

    const char* names[4] = {"corva_FogStart", "corva_FogEnd", "corva_FogDensity", "corva_FogColor"};
    int index[4];
    for (int i = 0; i < 4; ++i)
    {
        const UInt32 id = (UInt32)PropertyID(names[i]);
        // The ID of a built-in name is two things in one: the masked bits say which kind of value
        // it is, the remaining bits are its index in the device's table. The kind is checked
        // before the index is used, as the index means nothing for another kind.
        ASSERT_EQ(id & kShaderPropertyKindMask, (UInt32)kShaderPropertyBuiltinVector) << names[i];
        index[i] = (int)(id & ~kShaderPropertyKindMask);
    }
    // Linear fog whose start equals its end covers everything with the fog colour.
    BuiltinShaderParamValues& builtins = device->GetBuiltinParamValues();
    // The indices follow the order of names: start, end, density, colour. The number fills all
    // four components, so it does not matter which one the fog reads.
    builtins.SetVectorParam(index[0], Vector4f(5, 5, 5, 5));
    builtins.SetVectorParam(index[1], Vector4f(5, 5, 5, 5));
    builtins.SetVectorParam(index[2], Vector4f(0, 0, 0, 0));
    builtins.SetVectorParam(index[3], Vector4f(0, 1, 0, 1));
    // The fog mode is global and outlives the test, so the old one is kept and put back.
    const int savedMode = Lumacrest::GetGlobalFogMode();
    Lumacrest::SetGlobalFogMode(1);
    Corva::Material* material = Corva::Material::CreateMaterial(*shader, 0);
    objects.push_back(material);
    DrawFullScreen(*material);
    // Put back straight after the draw. The checks below are not disturbed, because they read what
    // the pass set on the device and the pixels already drawn.
    Lumacrest::SetGlobalFogMode(savedMode);
    EXPECT_EQ(device->GetFogParams().mode, 1);
    // The 5 can only have come from the device's built-in value, as neither the shader nor the
    // material mentions fog.
    EXPECT_EQ(device->GetFogParams().start, 5.0f);
    EXPECT_EQ(Pixel(0, 0), (std::vector<int>{0, 255, 0, 255}));
    EXPECT_EQ(Pixel(kWidth - 1, kHeight - 1), (std::vector<int>{0, 255, 0, 255}));
}

// Each pass takes the program values the sheets hold now: after every change of a material's colour or
// texture, with two materials taking turns on one program.
TEST_F(MaterialDraw, ProgramValuesFollowEveryChangeOfTheMaterials)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    Shader* shader = MakeShader(kTintedProgramShader);
    Texture2D* own = MakeFrameTexture(PatternByte);
    Texture2D* other = MakeFrameTexture(OtherPatternByte);
    Corva::Material* a = Corva::Material::CreateMaterial(*shader, 0);
    Corva::Material* b = Corva::Material::CreateMaterial(*shader, 0);
    objects.push_back(a);
    objects.push_back(b);
    const int tint = PropertyID("_Tint");
    // At texel (10, 20) of the first pattern, the first colour gives about (10, 10, 18.5) and the
    // second (5, 20, 74), well over the one step allowed, so an old value cannot pass for a new
    // one.
    const float first[4] = {1.0f, 0.5f, 0.25f, 1.0f};
    const float second[4] = {0.5f, 1.0f, 1.0f, 1.0f};
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    a->SetTexture(MainTex(), own);
    a->SetColor(tint, ColorRGBAf(first[0], first[1], first[2], first[3]));
    b->SetTexture(MainTex(), other);
    b->SetColor(tint, ColorRGBAf(1, 1, 1, 1));

    DrawFullScreen(*a);
    EXPECT_EQ(CountPatternMismatches(PatternByte, first), 0) << "first colour";
    // Shader, pass and texture stay the same and just the sheet changes. An apply that looked no
    // further than the pass would send the old colour again.
    a->SetColor(tint, ColorRGBAf(second[0], second[1], second[2], second[3]));
    DrawFullScreen(*a);
    EXPECT_EQ(CountPatternMismatches(PatternByte, second), 0) << "changed colour";
    // The other material has just put its own values into the program they share. The draw after
    // this one shows that the first material sends its colour and texture anew, although neither
    // has changed since its last turn.
    DrawFullScreen(*b);
    EXPECT_EQ(CountPatternMismatches(OtherPatternByte, white), 0) << "the other material";
    DrawFullScreen(*a);
    EXPECT_EQ(CountPatternMismatches(PatternByte, second), 0) << "back to the first material";
    // Now the texture changes and the colour stays, so the expected frame is the other pattern
    // under the second tint.
    a->SetTexture(MainTex(), other);
    DrawFullScreen(*a);
    EXPECT_EQ(CountPatternMismatches(OtherPatternByte, second), 0) << "changed texture";
}

// Built-in values change on the device, not in any sheet: every pass reads them again.
TEST_F(MaterialDraw, ProgramValuesReadFromBuiltinsAreTakenAtEveryPass)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    Shader* shader = MakeShader(kAmbientProgramShader);
    Corva::Material* material = Corva::Material::CreateMaterial(*shader, 0);
    objects.push_back(material);
    const float red[4] = {1, 0, 0, 1};
    const float green[4] = {0, 1, 0, 1};
    // Nothing about the material changes between the two draws. The new colour can reach the
    // program only if the pass reads the device's value again.
    device->SetAmbient(red);
    DrawFullScreen(*material);
    // The fragment colour does not depend on position, so one pixel speaks for the whole quad.
    EXPECT_EQ(Pixel(0, 0), (std::vector<int>{255, 0, 0, 255}));
    device->SetAmbient(green);
    DrawFullScreen(*material);
    EXPECT_EQ(Pixel(0, 0), (std::vector<int>{0, 255, 0, 255}));
}

// The fixed-function colour follows each material's value and the device's built-in one at every pass.
TEST_F(MaterialDraw, FixedFunctionColoursFollowTheMaterialsAndTheDevice)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    Shader* own = MakeShader(R"(Shader "Test/OwnColour" {
        Properties { _C ("c", Color) = (1, 1, 1, 1) }
        SubShader { Pass { Cull Off ZTest Always ZWrite Off Lighting Off Color [_C] } } })");
    Shader* ambient = MakeShader(R"(Shader "Test/AmbientColour" {
        SubShader { Pass { Cull Off ZTest Always ZWrite Off Lighting Off Color [glstate_lightmodel_ambient] } } })");
    // The first two materials share one shader and so one pass, and differ in their colour alone.
    // The third takes its colour from the device, so its sheet has nothing that could signal a
    // change.
    Corva::Material* a = Corva::Material::CreateMaterial(*own, 0);
    Corva::Material* b = Corva::Material::CreateMaterial(*own, 0);
    Corva::Material* c = Corva::Material::CreateMaterial(*ambient, 0);
    objects.push_back(a);
    objects.push_back(b);
    objects.push_back(c);
    const int id = PropertyID("_C");
    a->SetColor(id, ColorRGBAf(1, 0, 0, 1));
    b->SetColor(id, ColorRGBAf(0, 0, 1, 1));
    DrawFullScreen(*a);
    EXPECT_EQ(Pixel(0, 0), (std::vector<int>{255, 0, 0, 255})) << "first material";
    DrawFullScreen(*b);
    EXPECT_EQ(Pixel(0, 0), (std::vector<int>{0, 0, 255, 255})) << "second material";
    // The change comes after the other material has drawn, so a colour remembered either from this
    // material's first draw or from the other's would show as red or blue.
    a->SetColor(id, ColorRGBAf(0, 1, 0, 1));
    DrawFullScreen(*a);
    EXPECT_EQ(Pixel(0, 0), (std::vector<int>{0, 255, 0, 255})) << "first material changed";

    const float red[4] = {1, 0, 0, 1};
    const float green[4] = {0, 1, 0, 1};
    device->SetAmbient(red);
    DrawFullScreen(*c);
    EXPECT_EQ(Pixel(0, 0), (std::vector<int>{255, 0, 0, 255})) << "built-in colour";
    // The material is left untouched again, and the device's ambient colour alone turns from red
    // to green.
    device->SetAmbient(green);
    DrawFullScreen(*c);
    EXPECT_EQ(Pixel(0, 0), (std::vector<int>{0, 255, 0, 255})) << "built-in colour changed";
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

    // The directions have unit length, so the dot product with the quad's +z normal is simply
    // their z. For the sixty-degree light that is 0.5, as 0.75 + 0.25 = 1 under the root, and the
    // light comes to 0.25 + 0.5 * 0.5 = 0.5.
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
        // Ambient and light are both grey, so one factor lights red, green and blue alike, and any
        // difference between the channels comes from the texture and the tint.
        device->SetAmbient(ambient);
        SetBuiltinVector("_WorldSpaceLightPos0", light.direction);
        SetBuiltinVector("_LightColor0", Vector4f(0.5f, 0.5f, 0.5f, 1.0f));
        DrawLitFullScreen(*material);
        const std::vector<uint8_t> pixels = ReadBackBuffer();
        int wrong = 0;
        // A sample is enough: steps of 7 and 5 visit 32 rows by 52 columns, 1664 pixels. The limit
        // is tested between pixels, so the pixel that reaches it still has its remaining channels
        // reported.
        for (int y = 0; y < kHeight && wrong < 4; y += 7)
            for (int x = 0; x < kWidth && wrong < 4; x += 5)
                for (int c = 0; c < 4; ++c)
                {
                    const float texel = PatternByte(x, y, c) / 255.0f;
                    // Light scales the colour channels and leaves alpha to texture and tint.
                    // Facing the light, pixel (35, 70) with texel (35, 70, 131, 255) expects (26,
                    // 26, 25, 255): 35 * 0.75 = 26.25, 70 * 0.5 * 0.75 = 26.25 and 131 * 0.25 *
                    // 0.75 = 24.6.
                    const float lit = c < 3 ? texel * tint[c] * light.expectedLight : texel * tint[c];
                    const int expected = (int)std::lround(lit * 255.0f);
                    const int actual = pixels[((size_t)y * kWidth + x) * 4 + c];
                    // Two steps either way leave room for the rounding of several products in the
                    // shader; the three lights lie much further apart over most of the frame.
                    if (std::abs(actual - expected) > 2)
                    {
                        ADD_FAILURE() << light.what << ": pixel (" << x << ", " << y << ") channel " << c << " is "
                                      << actual << ", expected " << expected;
                        ++wrong;
                    }
                }
    }
}
// The engine's default materials live for the process, the devices do not: drawn on one device, they
// draw the same on each device made after the one before went.
TEST_F(MaterialDraw, TheDefaultMaterialsDrawOnEachDeviceMadeAfterTheOneBeforeWent)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    Corva::Material* plain = Corva::Material::GetDefaultMaterial();
    Corva::Material* diffuse = Corva::Material::GetDefaultDiffuseMaterial();
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(diffuse, nullptr);
    const float tint[4] = {1.0f, 0.5f, 0.25f, 1.0f};
    // Set once, before the first device: the colour belongs to the material and has to carry over
    // to the later devices without being set again.
    diffuse->SetColor(PropertyID("_Color"), ColorRGBAf(tint[0], tint[1], tint[2], tint[3]));
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE("device " + std::to_string(round + 1));
        if (round > 0)
        {
            ASSERT_TRUE(RemakeDeviceInNewContext()) << "no new GL ES context";
            // Makes the new device the current one. This has to happen before the draws and before
            // the frame texture below is created on it.
            Prepare();
        }
        // The default material stands on the error shader: magenta everywhere.
        DrawFullScreen(*plain);
        const std::vector<uint8_t> magenta = ReadBackBuffer();
        // Looks at one pixel in 97, 592 in all. The step is odd while a row has 256 pixels, so the
        // samples wander over the columns, and being a multiple of four bytes it starts each one
        // at its red channel.
        for (size_t at = 0; at < magenta.size(); at += 4 * 97)
            ASSERT_EQ((std::vector<int>{magenta[at], magenta[at + 1], magenta[at + 2], magenta[at + 3]}),
                      (std::vector<int>{255, 0, 255, 255}))
                << "pixel " << at / 4;

        // The default diffuse material: ambient 0.25 plus 0.5 from a light straight ahead.
        Texture2D* frame = MakeFrameTexture();
        // The texture of the round before was destroyed with its device, so the material gets a
        // new one before it is drawn.
        diffuse->SetTexture(MainTex(), frame);
        const float ambient[4] = {0.25f, 0.25f, 0.25f, 1.0f};
        device->SetAmbient(ambient);
        SetBuiltinVector("_WorldSpaceLightPos0", Vector4f(0, 0, 1, 0));
        SetBuiltinVector("_LightColor0", Vector4f(0.5f, 0.5f, 0.5f, 1.0f));
        DrawLitFullScreen(*diffuse);
        const std::vector<uint8_t> pixels = ReadBackBuffer();
        int wrong = 0;
        for (int y = 0; y < kHeight && wrong < 4; y += 7)
            for (int x = 0; x < kWidth && wrong < 4; x += 5)
                for (int c = 0; c < 4; ++c)
                {
                    const float texel = PatternByte(x, y, c) / 255.0f;
                    // The factor 0.75 is ambient 0.25 plus 0.5 * 1 for a light along the normal.
                    // Alpha is not lit.
                    const float lit = c < 3 ? texel * tint[c] * 0.75f : texel * tint[c];
                    const int expected = (int)std::lround(lit * 255.0f);
                    const int actual = pixels[((size_t)y * kWidth + x) * 4 + c];
                    if (std::abs(actual - expected) > 2)
                    {
                        ADD_FAILURE() << "pixel (" << x << ", " << y << ") channel " << c << " is " << actual
                                      << ", expected " << expected;
                        ++wrong;
                    }
                }
        // The texture is this device's: it goes before the device does.
        objects.erase(std::find(objects.begin(), objects.end(), frame));
        DestroySingleObject(frame);
    }
}

// One colour per fragment from a GLSL expression over the uniforms given, for both ES devices; each
// variant is a subprogram with its keyword (none for the plain one).
struct ColourVariant
{
    // An empty keyword makes the plain variant. The uniforms are pasted as declarations ahead of
    // main and may be empty; the colour is an expression that must yield a vec4.
    std::string keyword, uniforms, colour;
};

std::string ColourProgramShader(const std::string& name, const std::string& properties, const std::string& state,
                                const std::vector<ColourVariant>& variants)
{
    std::string programs;
    // Writes the full set of variants for ES 2 and then for ES 3, so that either device finds its
    // own. Two variants make four subprograms: plain and keyed for "gles ", then plain and keyed
    // for "gles3 ".
    for (int api = 2; api <= 3; ++api)
        for (const ColourVariant& variant : variants)
        {
            programs += api == 2 ? "SubProgram \"gles \" {\n" : "SubProgram \"gles3 \" {\n";
            if (!variant.keyword.empty())
                programs += "Keywords { \"" + variant.keyword + "\" }\n";
            programs += "Bind \"vertex\" Vertex\n";
            // The two languages differ in more than the tag: ES 3 uses in and out, and needs an
            // output of its own where ES 2 writes gl_FragColor. The version directive follows the
            // tag without a line break, because GLSL ES 3.00 wants it ahead of the rest of the
            // source.
            if (api == 2)
                programs += "\"!!GLES\n#ifdef VERTEX\nattribute highp vec4 _glesVertex;\n"
                            "uniform highp mat4 glstate_matrix_mvp;\n"
                            "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
                            "#ifdef FRAGMENT\n" +
                            variant.uniforms + "\nvoid main() { gl_FragColor = " + variant.colour +
                            "; }\n#endif\n\"\n}\n";
            else
                programs += "\"!!GLES3#version 300 es\n#ifdef VERTEX\nin highp vec4 _glesVertex;\n"
                            "uniform highp mat4 glstate_matrix_mvp;\n"
                            "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
                            "#ifdef FRAGMENT\n" +
                            variant.uniforms + "\nout lowp vec4 _glesFragColor;\nvoid main() { _glesFragColor = " +
                            variant.colour + "; }\n#endif\n\"\n}\n";
        }
    // The extra state goes inside the pass, after the fixed states and before the program, so it
    // can add a Blend or Stencil to them. Properties and state may both be empty.
    return "Shader \"" + name + "\" {\nProperties { " + properties + " }\nSubShader { Pass { Cull Off ZTest Always ZWrite Off " +
           state + "\nProgram \"vp\" {\n" + programs + "}\n} }\n}\n";
}

// A program pass without a Fog block takes the global fog as well: the device builds the program's
// variant for the fog mode and draws it, with the material's properties. Linear fog whose start is its
// end covers everything in the fog colour; fog starting far beyond the quad leaves the property's colour.
TEST_F(MaterialDraw, AProgramPassWithoutAFogBlockDrawsItsFogVariant)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    const std::vector<ColourVariant> fromProperty{{"", "uniform lowp vec4 _C;", "_C"}};
    Shader* shader =
        MakeShader(ColourProgramShader("Test/FoggedProgram", "_C (\"c\", Color) = (1,1,1,1)", "", fromProperty).c_str());
    const char* names[4] = {"corva_FogStart", "corva_FogEnd", "corva_FogDensity", "corva_FogColor"};
    int index[4];
    // Strips the kind bits from the property ID, which leaves the index in the device's table of
    // built-in values.
    for (int i = 0; i < 4; ++i)
        index[i] = (int)((UInt32)PropertyID(names[i]) & ~kShaderPropertyKindMask);
    BuiltinShaderParamValues& builtins = device->GetBuiltinParamValues();
    builtins.SetVectorParam(index[2], Vector4f(0, 0, 0, 0));
    // Green fog against the material's red, so a pixel tells at once which of the two covered it.
    builtins.SetVectorParam(index[3], Vector4f(0, 1, 0, 1));
    Corva::Material* material = Corva::Material::CreateMaterial(*shader, 0);
    objects.push_back(material);
    material->SetColor(PropertyID("_C"), ColorRGBAf(1, 0, 0, 1));
    const int savedMode = Lumacrest::GetGlobalFogMode();
    // One step of the sequence: the global fog mode, the linear range, and the colour expected at
    // both the corner and the centre. The steps share one material, so each also tests the change
    // from the step before.
    struct Case
    {
        int globalMode;
        float start, end;
        std::vector<int> expected;
    };
    // Unfogged first (the plain variant), then fogged over everything, then fogged far away, then unfogged.
    const Case cases[] = {{0, 5, 5, {255, 0, 0, 255}},
                          {1, 5, 5, {0, 255, 0, 255}},
                          {1, 100, 200, {255, 0, 0, 255}},
                          {0, 5, 5, {255, 0, 0, 255}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE("global fog mode " + std::to_string(c.globalMode) + ", start " + std::to_string(c.start));
        // Range and mode are all set before the draw, since the pass picks the variant and reads
        // the fog values when it is applied.
        builtins.SetVectorParam(index[0], Vector4f(c.start, c.start, c.start, c.start));
        builtins.SetVectorParam(index[1], Vector4f(c.end, c.end, c.end, c.end));
        Lumacrest::SetGlobalFogMode(c.globalMode);
        DrawFullScreen(*material);
        EXPECT_EQ(device->GetFogParams().mode, c.globalMode);
        EXPECT_EQ(Pixel(0, 0), c.expected);
        EXPECT_EQ(Pixel(kWidth / 2, kHeight / 2), c.expected);
    }
    Lumacrest::SetGlobalFogMode(savedMode);
}

// A pass applied again in the same circumstances reuses what its last apply resolved: after each change
// that matters, the next apply must draw what the change asks for, and keep drawing it.
TEST_F(MaterialDraw, AKeptApplyIsNotReusedAfterAnythingItWasResolvedFromChanges)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    const std::vector<int> red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, black{0, 0, 0, 255};
    const std::string colour = "_C (\"c\", Color) = (1, 0, 0, 1)";
    const std::vector<ColourVariant> plain{{"", "uniform lowp vec4 _C;", "_C"}};
    // Both variants are in one shader, so a keyword changes which program is drawn while shader,
    // pass and material stay the same.
    const std::vector<ColourVariant> keyed{{"", "uniform lowp vec4 _C;", "_C"},
                                           {"KEPT_APPLY_GREEN", "", "vec4(0.0, 1.0, 0.0, 1.0)"}};
    // Gives the number by which the global set is switched; the material's own list goes by the
    // name instead.
    const int keyword = ShaderKeywordMap::Create("KEPT_APPLY_GREEN");
    // No shader below declares _KeptApplyGlobal among its properties, so its value can come only
    // from the global sheet.
    const int c = PropertyID("_C"), global = PropertyID("_KeptApplyGlobal"), ref = PropertyID("_Ref");
    const float globalRed[4] = {1, 0, 0, 1}, globalGreen[4] = {0, 1, 0, 1};
    // Fog covering everything in the device's fog colour (linear, start = end).
    auto fogEverythingGreen = [this] {
        const char* names[4] = {"corva_FogStart", "corva_FogEnd", "corva_FogDensity", "corva_FogColor"};
        const Vector4f values[4] = {Vector4f(5, 5, 5, 5), Vector4f(5, 5, 5, 5), Vector4f(0, 0, 0, 0),
                                    Vector4f(0, 1, 0, 1)};
        for (int i = 0; i < 4; ++i)
            device->GetBuiltinParamValues().SetVectorParam(
                (int)((UInt32)PropertyID(names[i]) & ~kShaderPropertyKindMask), values[i]);
    };
    const int savedFog = Lumacrest::GetGlobalFogMode();
    // A copy of the whole set, not of one keyword, so that a plain assignment undoes whatever a
    // case enabled.
    const ShaderKeywordSet savedKeywords = g_ShaderKeywords;

    struct Case
    {
        const char* what;
        std::string shader;
        // prepare may be empty and then runs nothing; it sets the scene before the first draw.
        // change alters one input of the apply and must be present. The two colour lists are what
        // the centre pixel shows on either side of it.
        std::function<void(Corva::Material&)> prepare, change;
        std::vector<int> before, after;
    };
    // The expected colours tell the cases apart. Source factor 1 keeps the red; factor 0 with Zero
    // for the destination writes (0, 0, 0, 0), alpha included. A failed stencil test instead
    // leaves the cleared (0, 0, 0, 255): the clear sets stencil to 0, so reference 0 passes Equal
    // and reference 1 fails. With stencil use disallowed, reference 1 draws all the same, until it
    // is allowed again. The fog case sets its green values beforehand, so the mode is the one
    // thing that changes.
    const Case cases[] = {
        {"the material's keywords", ColourProgramShader("Test/KeptKeywords", colour, "", keyed), nullptr,
         [](Corva::Material& m) { m.SetShaderKeywords({"KEPT_APPLY_GREEN"}); }, red, green},
        {"the global keywords", ColourProgramShader("Test/KeptGlobalKeywords", colour, "", keyed), nullptr,
         [keyword](Corva::Material&) { g_ShaderKeywords.Enable(keyword); }, red, green},
        {"a property of the material", ColourProgramShader("Test/KeptProperty", colour, "", plain), nullptr,
         [c](Corva::Material& m) { m.SetColor(c, ColorRGBAf(0, 0, 1, 1)); }, red, blue},
        {"a global property",
         ColourProgramShader("Test/KeptGlobal", colour, "", {{"", "uniform lowp vec4 _KeptApplyGlobal;", "_KeptApplyGlobal"}}),
         [=](Corva::Material&) { Lumacrest::GetGlobalProperties()->SetVector(global, globalRed); },
         [=](Corva::Material&) { Lumacrest::GetGlobalProperties()->SetVector(global, globalGreen); }, red, green},
        {"a global property read by a fixed-function colour",
         "Shader \"Test/KeptGlobalColour\" { SubShader { Pass { Cull Off ZTest Always ZWrite Off Lighting Off "
         "Color [_KeptApplyGlobal] } } }",
         [=](Corva::Material&) { Lumacrest::GetGlobalProperties()->SetVector(global, globalRed); },
         [=](Corva::Material&) { Lumacrest::GetGlobalProperties()->SetVector(global, globalGreen); }, red, green},
        {"a render-state property (the material's key)",
         ColourProgramShader("Test/KeptBlend", colour + " _Src (\"s\", Float) = 1", "Blend [_Src] Zero", plain),
         nullptr, [](Corva::Material& m) { m.SetFloat(PropertyID("_Src"), 0); }, red, std::vector<int>{0, 0, 0, 0}},
        {"the stencil reference",
         ColourProgramShader("Test/KeptStencil", colour + " _Ref (\"r\", Float) = 0",
                             "Stencil { Ref [_Ref] Comp Equal }", plain),
         nullptr, [ref](Corva::Material& m) { m.SetFloat(ref, 1); }, red, black},
        {"whether stencil may be used",
         ColourProgramShader("Test/KeptStencilUse", colour + " _Ref (\"r\", Float) = 1",
                             "Stencil { Ref [_Ref] Comp Equal }", plain),
         [](Corva::Material&) { Lumacrest::SetStencilUseAllowed(false); },
         [](Corva::Material&) { Lumacrest::SetStencilUseAllowed(true); }, red, black},
        {"the global fog mode",
         "Shader \"Test/KeptFog\" { Properties { " + colour +
             " } SubShader { Pass { Cull Off ZTest Always ZWrite Off Lighting Off Color [_C] } } }",
         [=](Corva::Material&) { fogEverythingGreen(); }, [](Corva::Material&) { Lumacrest::SetGlobalFogMode(1); },
         red, green},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        Shader* shader = MakeShader(test.shader.c_str());
        // Checked before prepare runs, as some cases write to the global sheet there.
        ASSERT_NE(Lumacrest::GetGlobalProperties(), nullptr);
        Corva::Material* material = Corva::Material::CreateMaterial(*shader, 0);
        objects.push_back(material);
        if (test.prepare)
            test.prepare(*material);
        // Drawn twice because the first apply resolves the pass and the second can reuse the
        // result; both have to give the same colour.
        for (int draw = 0; draw < 2; ++draw)
        {
            DrawFullScreen(*material);
            EXPECT_EQ(Pixel(kWidth / 2, kHeight / 2), test.before) << "before the change, draw " << draw;
        }
        test.change(*material);
        // The first draw shows that the change was noticed, the second that the newly kept result
        // is the one reused and not the older one.
        for (int draw = 0; draw < 2; ++draw)
        {
            DrawFullScreen(*material);
            EXPECT_EQ(Pixel(kWidth / 2, kHeight / 2), test.after) << "after the change, draw " << draw;
        }
        // Keywords, fog mode and stencil use are shared by the whole process, so they are put back
        // after each case and the next starts from the same state. The global colour may stay,
        // because the cases that read it set it in prepare.
        g_ShaderKeywords = savedKeywords;
        Lumacrest::SetGlobalFogMode(savedFog);
        Lumacrest::SetStencilUseAllowed(true);
    }
}

// A material keeps the pass it found while no shader changed: a shader given new text draws its new
// pass, and a shader made where a destroyed one was draws its own.
TEST_F(MaterialDraw, AKeptPassIsDroppedWhenItsShaderIsReparsedOrDestroyed)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    // The colours are constants in the program text, with no uniform or property, so what is drawn
    // tells which program ran.
    const std::vector<ColourVariant> redText{{"", "", "vec4(1.0, 0.0, 0.0, 1.0)"}};
    const std::vector<ColourVariant> greenText{{"", "", "vec4(0.0, 1.0, 0.0, 1.0)"}};
    const std::vector<ColourVariant> blueText{{"", "", "vec4(0.0, 0.0, 1.0, 1.0)"}};
    Shader* shader = MakeShader(ColourProgramShader("Test/KeptPass", "", "", redText).c_str());
    Corva::Material* material = Corva::Material::CreateMaterial(*shader, 0);
    objects.push_back(material);
    DrawFullScreen(*material);
    // The second draw is the one that can use the pass kept by the first.
    DrawFullScreen(*material);
    EXPECT_EQ(Pixel(kWidth / 2, kHeight / 2), (std::vector<int>{255, 0, 0, 255}));
    // The Shader object and its address stay the same while its passes are replaced, so comparing
    // the shader pointer would not reveal the change.
    ASSERT_TRUE(shader->SetScriptText(ColourProgramShader("Test/KeptPass", "", "", greenText), true));
    DrawFullScreen(*material);
    EXPECT_EQ(Pixel(kWidth / 2, kHeight / 2), (std::vector<int>{0, 255, 0, 255})) << "the new text";

    // Destroyed: the material stands on the error shader, then takes a new shader, most likely made
    // in the same memory.
    objects.erase(std::find(objects.begin(), objects.end(), shader));
    DestroySingleObject(shader);
    EXPECT_EQ(material->GetShader(), Shader::GetDefault());
    // A new shader at the old address looks the same to a pointer comparison. Blue is used because
    // neither earlier text nor the magenta error shader could produce it.
    Shader* next = MakeShader(ColourProgramShader("Test/KeptPassNext", "", "", blueText).c_str());
    material->SetShader(next);
    DrawFullScreen(*material);
    EXPECT_EQ(Pixel(kWidth / 2, kHeight / 2), (std::vector<int>{0, 0, 255, 255})) << "the next shader";
}
} // namespace
