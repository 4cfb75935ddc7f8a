// Cached text drawn with DrawImmediate on a real GL ES device (llvmpipe): a DejaVu Sans text in
// white on black at one pixel per texel, read back; inside each glyph's quad FreeType's coverage,
// nothing outside.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceSceneSupport.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/GUITextMeshCache.h"
#include "Runtime/Text/Tests/DynamicFontTestSupport.h"
#include "Runtime/Text/Tests/TextTestFonts.h"

namespace
{
// Vertex colour times the glyph texture's alpha, unblended.
const char* kTextShader = R"(Shader "Test/GUIText" {
    Properties { _MainTex ("Glyphs", 2D) = "white" { } }
    SubShader { Pass { Cull Off ZTest Always ZWrite Off
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "color" Color
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute lowp vec4 _glesColor;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying lowp vec4 colour;
varying highp vec2 uv;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    colour = _glesColor;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying lowp vec4 colour;
varying highp vec2 uv;
void main()
{
    gl_FragColor = vec4(colour.rgb * texture2D(_MainTex, uv).a, 1.0);
}
#endif
"
            }
            SubProgram "gles3 " {
                Bind "vertex" Vertex
                Bind "color" Color
                Bind "texcoord" TexCoord0
                SetTexture 0 [_MainTex] 2D 0
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out lowp vec4 colour;
out highp vec2 uv;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    colour = _glesColor;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
in lowp vec4 colour;
in highp vec2 uv;
out lowp vec4 _glesFragColor;
void main()
{
    _glesFragColor = vec4(colour.rgb * texture(_MainTex, uv).a, 1.0);
}
#endif
"
            }
        }
    } }
})";

// Draws one cached text entry on the device and compares the frame, pixel by pixel, with one
// composed on the CPU from FreeType's reference glyphs. MakeFont has to run first, since it
// creates the font and the glyph texture that Draw binds to its material. The test then takes an
// entry from GUITextMeshCache, and Draw renders it at a whole-pixel origin and returns the bytes.
// The cache is static and outlives a test, so TearDown empties it before the font goes.
class GUITextDrawGL : public GfxDeviceGLTest
{
protected:
    GUITextDrawGL()
    {
        width = 256;
        height = 64;
    }
    void TearDown() override
    {
        GUITextMeshCache::Clear();
        fixture.reset();
        // The shader and material come from Draw, which lists them here for destruction. The base
        // class is torn down last, as the device served all of them.
        for (Object* object : objects)
            DestroySingleObject(object);
        objects.clear();
        GfxDeviceGLTest::TearDown();
    }

    Font& MakeFont()
    {
        TextTesting::EnsureTextClassesRegistered();
        // The device is made current before the fixture creates the font and its texture.
        SetGfxDevice(device);
        fixture = std::make_unique<DynamicFontFixture>();
        fixture->texture().SetFilterMode(0);
        fixture->font().SetLineSpacing(19.0f);
        return fixture->font();
    }

    // The entry drawn with its origin at (x, y) pixels from the top left; RGBA bytes back, bottom
    // row first.
    std::vector<uint8_t> Draw(GUITextMeshCache::Entry& entry, float x, float y)
    {
        auto* shader = static_cast<Shader*>(Object::Produce(Shader::ClassID, 0, kMemShader, kCreateAndRegister));
        // Listed as soon as it exists, so TearDown destroys it whatever happens in the rest of the
        // draw.
        objects.push_back(shader);
        EXPECT_TRUE(shader->SetScriptText(kTextShader, true));
        Corva::Material* material = Corva::Material::CreateMaterial(*shader, 0);
        objects.push_back(material);
        ShaderPropertyName mainTex;
        mainTex.Init("_MainTex");
        // The shader takes coverage from the alpha of _MainTex, so this binding is what puts the
        // glyphs on screen.
        material->SetTexture(mainTex.index, &fixture->texture());

        BeginFrame();
        ResetSceneState(*device, width, height);
        const float black[4] = {0, 0, 0, 1};
        // Pixels that no quad touches keep this black, and the test requires exactly 0 there.
        device->Clear(kGfxClearAll, black, 1.0f, 0);
        // Pixels with y down, as the GUI lays them out.
        Matrix4x4f projection;
        // Bottom is the height and top is 0, so one unit is one pixel and y = 0 is the upper edge
        // of the frame.
        projection.SetOrtho(0.0f, (float)width, (float)height, 0.0f, -1.0f, 1.0f);
        device->SetProjectionMatrix(projection);
        Matrix4x4f world;
        world.SetIdentity();
        // Elements 12 and 13 are the translation of a column-major matrix: with (7, 20), a vertex
        // at (0, 0) lands on pixel position (7, 20).
        world.m_Data[12] = x;
        world.m_Data[13] = y;
        device->SetWorldMatrix(world.m_Data);
        const ShaderChannelBindings* channels = material->SetPass(0, 0);
        // EXPECT with a check after it, because ASSERT cannot be used in a function that returns a
        // value. With no channels the draw is skipped and the cleared frame is returned.
        EXPECT_NE(channels, nullptr);
        if (channels != nullptr)
            GUITextMeshCache::DrawImmediate(entry, *channels);
        return ReadBackBuffer();
    }

    std::unique_ptr<DynamicFontFixture> fixture;
    std::vector<Object*> objects;
};
} // namespace

TEST_F(GUITextDrawGL, ADejaVuTextShowsFreeTypesCoverageInsideEachGlyphAndNothingElse)
{
    CORVA_DEVICE_TEST_READY();
    Font& font = MakeFont();
    const std::u16string text = u"Corva Arcade: jiffy WAVE";
    GUITextMeshCache::Entry* entry = GUITextMeshCache::Get(TextTesting::Text(text), &font, 0, 0, 0.0f, 16.0f, 1.0f,
                                                           false, true, ColorRGBA32(255, 255, 255, 255), 0, 0);
    ASSERT_NE(entry, nullptr);
    // Whole numbers keep texels aligned with pixels; a fractional origin would break the
    // one-to-one comparison.
    const int ox = 7;
    const int oy = 20;
    const std::vector<uint8_t> pixels = Draw(*entry, (float)ox, (float)oy);

    // The expected frame: each glyph's bitmap at its pen position (running sum of FreeType's
    // rounded advances), top edge at the ascent less the bitmap's top; later glyphs drawn over
    // earlier ones, as the quads are.
    std::vector<int> expected((size_t)width * height, 0);
    // Kept apart from the coverage because a glyph's box also holds pixels of coverage 0, and
    // those get the tolerance for drawn pixels.
    std::vector<bool> inside((size_t)width * height, false);
    int pen = 0;
    bool transposed = false;
    for (char16_t c : text)
    {
        const GlyphReference glyph = RenderReferenceGlyph(c, 16, 0);
        // One glyph wider than it is tall is enough; the check after the loop makes sure that the
        // text keeps covering this case.
        transposed = transposed || glyph.width > glyph.rows;
        const int left = ox + pen + glyph.left;
        // The baseline lies an ascent below the origin. With an ascent of 15 and a bitmap top of
        // 12, the first row is 20 + 15 - 12 = 23.
        const int top = oy + (int)font.GetAscent() - glyph.top;
        for (int r = 0; r < glyph.rows; ++r)
            for (int col = 0; col < glyph.width; ++col)
            {
                const int px = left + col;
                const int py = top + r;
                // Checked before the arrays are indexed, so a text too long for the 256 by 64
                // frame stops the test here.
                ASSERT_TRUE(px >= 0 && px < width && py >= 0 && py < height);
                expected[(size_t)py * width + px] = glyph.bytes[(size_t)r * glyph.width + col];
                inside[(size_t)py * width + px] = true;
            }
        // Each advance is rounded before it is added: two advances of 672 / 64 = 10.5 move the pen
        // by 22, not 21.
        pen += (int)std::floor((double)glyph.advance / 64.0 + 0.5);
    }
    EXPECT_TRUE(transposed) << "the text should hold a glyph stored transposed";

    int wrong = 0;
    int lit = 0;
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px)
        {
            // The bytes start with the bottom row while py counts from the top, so the row is
            // flipped: pixel (3, 0) is at (63 * 256 + 3) * 4 = 64524.
            const size_t at = ((size_t)(height - 1 - py) * width + px) * 4;
            const int want = expected[(size_t)py * width + px];
            lit += want > 0 ? 1 : 0;
            // White text gives the same coverage in red, green and blue. Alpha is left out because
            // the shader always writes 1.
            for (int channel = 0; channel < 3; ++channel)
            {
                const int got = pixels[at + (size_t)channel];
                // One level of difference is accepted where a glyph was drawn, leaving room for
                // rounding on the way through the shader; elsewhere the value must be exact.
                const bool ok = inside[(size_t)py * width + px] ? std::abs(got - want) <= 1 : got == 0;
                // The counter moves for bad channels only. The first six are printed, and the rest
                // still count towards the total checked below.
                if (!ok && ++wrong <= 6)
                    ADD_FAILURE() << "pixel (" << px << ", " << py << ") channel " << channel << " is " << got
                                  << ", expected " << want;
            }
        }
    EXPECT_EQ(wrong, 0);
    // Counts expected pixels, not drawn ones: if the reference glyphs came out empty, a black
    // frame would otherwise pass.
    EXPECT_GT(lit, 200);
}
