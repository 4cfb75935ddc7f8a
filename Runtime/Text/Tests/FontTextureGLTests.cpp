// The direct path on a real device: glyphs sent as sub-image uploads into the alpha texture, then
// the texture drawn texel for texel into the RGBA back buffer by a shader that writes alpha into
// red, read back and compared with FreeType's bitmaps at the records' uvs.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceSceneSupport.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/Tests/DynamicFontTestSupport.h"

namespace
{
// Alpha is copied into red because the glyph texture holds its coverage in alpha, while the back
// buffer is read back as RGBA. There is no blending, culling or depth test, so each pixel gets
// exactly the value of its texel. The same program is given twice, for GLES 2 and GLES 3, and a
// change to one must be made in the other.
const char* kAlphaToRedShader = R"(Shader "Test/AlphaToRed" {
    Properties { _MainTex ("Glyphs", 2D) = "white" { } }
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
    gl_FragColor = vec4(texture2D(_MainTex, uv).a, 0.0, 0.0, 1.0);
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
    _glesFragColor = vec4(texture(_MainTex, uv).a, 0.0, 0.0, 1.0);
}
#endif
"
            }
        }
    } }
})";

// A test calls MakeFont, has the font cache some text, and compares DrawGlyphTexture with the
// expected texture through CountMismatches. MakeFont has to come first, because the drawing reads
// the texture through the fixture it creates.
class FontTextureGL : public GfxDeviceGLTest
{
protected:
    FontTextureGL()
    {
        // The size the glyph texture starts with, so that one texel falls on one pixel. It is set
        // in the constructor, which GoogleTest runs before SetUp.
        width = 256;
        height = 256;
    }
    void TearDown() override
    {
        // The font and its texture go first, then the material and shader made for drawing, and
        // the base class tears down last, so that the device is still there while they are
        // destroyed.
        fixture.reset();
        for (Object* object : objects)
            DestroySingleObject(object);
        objects.clear();
        GfxDeviceGLTest::TearDown();
    }

    Font& MakeFont(int padding)
    {
        // The classes must be registered and the device set before the fixture is made, since the
        // fixture creates the font and its texture.
        EnsureDynamicFontClassesRegistered();
        SetGfxDevice(device);
        EXPECT_FALSE(GetGraphicsCaps().disableSubTextureUpload) << "the device probes leave the direct path";
        fixture = std::make_unique<DynamicFontFixture>(padding);
        fixture->texture().SetFilterMode(0);
        return fixture->font();
    }

    // The glyph texture over the whole back buffer, one texel per pixel; RGBA bytes back, bottom
    // row (texel row 0) first.
    std::vector<uint8_t> DrawGlyphTexture()
    {
        auto* shader = static_cast<Shader*>(Object::Produce(Shader::ClassID, 0, kMemShader, kCreateAndRegister));
        // Stored before the script is parsed, so TearDown destroys the shader even when a later
        // step fails.
        objects.push_back(shader);
        EXPECT_TRUE(shader->SetScriptText(kAlphaToRedShader, true));
        Corva::Material* material = Corva::Material::CreateMaterial(*shader, 0);
        objects.push_back(material);
        ShaderPropertyName mainTex;
        mainTex.Init("_MainTex");
        // The texture is asked for at each draw, so drawing after the texture has grown shows its
        // present contents.
        material->SetTexture(mainTex.index, &fixture->texture());

        BeginFrame();
        ResetSceneState(*device, width, height);
        const float black[4] = {0, 0, 0, 1};
        device->Clear(kGfxClearAll, black, 1.0f, 0);
        EXPECT_NE(material->SetPass(0, 0), nullptr);
        // The corners run from -1 to 1 and the coordinates from 0 to 1, so the quad covers the
        // whole back buffer. Coordinate 0 goes with y = -1, which puts texel row 0 in the bottom
        // pixel row. Each coordinate is set before the vertex it belongs to.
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
        return ReadBackBuffer();
    }

    // Texels whose red differs from the expected alpha, the first few reported.
    int CountMismatches(const std::vector<unsigned char>& expected, const std::vector<uint8_t>& pixels)
    {
        EXPECT_EQ(expected.size() * 4, pixels.size());
        int wrong = 0;
        // Bounded by both sizes: if they disagree the check above has already failed, and the loop
        // must not read past the shorter one.
        for (size_t i = 0; i < expected.size() && i * 4 < pixels.size(); ++i)
            if (pixels[i * 4] != expected[i])
            {
                // Every difference is counted but only the first four are printed. With a width of
                // 256, index 513 is reported as texel (1, 2).
                if (++wrong <= 4)
                    ADD_FAILURE() << "texel (" << i % width << ", " << i / width << ") is " << (int)pixels[i * 4]
                                  << ", expected " << (int)expected[i];
            }
        return wrong;
    }

    std::unique_ptr<DynamicFontFixture> fixture;
    std::vector<Object*> objects;
};
} // namespace

TEST_F(FontTextureGL, AMixedParagraphsGlyphsReadBackFromTheDevice)
{
    CORVA_DEVICE_TEST_READY();
    Font& font = MakeFont(1);
    // The texture keeps no readable copy of its pixels, so drawing it is how the test gets at
    // them.
    EXPECT_FALSE(fixture->texture().IsReadable());
    const Paragraph paragraph = MixedParagraph();
    ASSERT_TRUE(font.CacheFontForText(paragraph.rich.text.data(), (int)paragraph.rich.text.size(), 0, 0,
                                      paragraph.rich.changes.data(), paragraph.rich.changes.size()));
    // One record for each distinct glyph; a duplicate or a missing one stops the test before the
    // pixels are compared.
    ASSERT_EQ(paragraph.keys.size(), font.GetCharacterRects().size());
    EXPECT_EQ(0, CountMismatches(ExpectedGlyphTexture(font, 256, 256), DrawGlyphTexture()));
}

TEST_F(FontTextureGL, AGrownTextureIsMadeAgainOnTheDeviceAndHoldsEveryGlyph)
{
    CORVA_DEVICE_TEST_READY();
    Font& font = MakeFont(0);
    // More letters at 48 pixels than 256 x 256 holds: rebuilt, then grown to 256 x 512.
    const std::vector<UInt16> letters = Letters(70);
    ASSERT_TRUE(font.CacheFontForText(letters.data(), (int)letters.size(), 48, 0, nullptr, 0));
    // The packer and the texture must agree on the height, since the records' uvs are relative to
    // it.
    ASSERT_EQ(512u, font.GetGlyphPacker().GetTextureHeight());
    ASSERT_EQ(512, fixture->texture().GetDataHeight());
    // The back buffer has to grow with the texture. Left at 256 rows it would show the 512 texel
    // rows at half height, and the comparison texel by texel would fail.
    MakeBackBuffer(256, 512);
    EXPECT_EQ(0, CountMismatches(ExpectedGlyphTexture(font, 256, 512), DrawGlyphTexture()));
}
