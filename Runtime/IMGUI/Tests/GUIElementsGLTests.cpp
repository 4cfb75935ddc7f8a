// The GUI elements drawn on the binary's real GL ES device by real cameras, frames read back and
// compared with images worked out here: the layer's order and masks, the nine-slice cells, the
// texture-drawing functions' source rectangle, the non-power-of-two correction and a text
// element placed pixel-correct inside its screen rectangle.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraDeviceSetup.h"
#include "Runtime/Camera/Culling/CullingScene.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceSceneSupport.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/GUIText.h"
#include "Runtime/IMGUI/GUITextureDrawing.h"
#include "Runtime/IMGUI/Tests/GUIElementTestSupport.h"
#include "Runtime/IMGUI/Tests/GUIGLTest.h"
#include "Runtime/Shaders/Lumacrest/PropertySheet.h"
#include "Runtime/Shaders/EmbeddedShader.h"
#include "Runtime/Shaders/Lumacrest/ShaderSystem.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/GUITextMeshCache.h"
#include "Runtime/Text/Tests/DynamicFontTestSupport.h"
#include "Runtime/Text/UTF16String.h"

extern "C" const unsigned char corva_test_font_shader[];
extern "C" const size_t corva_test_font_shader_size;

namespace
{
using namespace GUIElementTesting;
using Colour = std::vector<int>;
constexpr int kSize = 64;

const Colour kBlack = {0, 0, 0};
const Colour kRed = {255, 0, 0};
const Colour kGreen = {0, 255, 0};
const Colour kBlue = {0, 0, 255};

class GUIElementsGL : public GUIGLTest
{
protected:
    GUIElementsGL() : GUIGLTest(kSize) {}

    void Prepare()
    {
        PrepareGUI(true);
        time = static_cast<TimeManager*>(CreateGameManagerFromCode(TimeManager::ClassID));
        SetGlobalManager(kTimeManagerSlot, time);
        quality = static_cast<QualitySettings*>(CreateGameManagerFromCode(QualitySettings::ClassID));
        quality->ResetToDefaults();
        SetGlobalManager(kQualitySettingsSlot, quality);
        scene = std::make_unique<GUIScene>(false);
    }
    void TearDown() override
    {
        if (prepared)
        {
            RenderTexture::SetActive(nullptr);
            scene.reset();
            DestroyAssets();
            SetGlobalManager(kTimeManagerSlot, nullptr);
            SetGlobalManager(kQualitySettingsSlot, nullptr);
            DestroySingleObject(time);
            DestroySingleObject(quality);
            EndGUI();
        }
        GfxDeviceGLTest::TearDown();
    }

    Texture2D& MakeSolid(const ColorRGBAf& colour)
    {
        return MakeTexture(4, 4, [colour](int, int) { return colour; });
    }
    Camera& MakeCamera(const char* name, UInt32 mask, const Rectf& viewport, UInt32 clearFlags = kCameraClearSolidColor)
    {
        Camera& camera = scene->MakeCameraWithLayer(name, mask);
        camera.SetNormalizedViewportRect(viewport);
        camera.SetClearFlags(clearFlags);
        camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
        return camera;
    }
    // A texture element of fixed pixel size: its inset alone, placed at the viewport's centre.
    GUITexture& MakePixelElement(const char* name, Texture2D& texture, const Rectf& inset, float z, unsigned layer = 0)
    {
        GUITexture& element = scene->MakeTextureElement(name, 0.5f, 0.5f, z, 0, 0, layer);
        element.SetTexture(&texture);
        element.SetPixelInset(inset);
        return element;
    }
    // Every pixel against the expected colour of its position.
    void ExpectFrame(const std::function<Colour(int, int)>& expected, const char* what, int tolerance = 0)
    {
        int wrong = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
            {
                const std::vector<int> pixel = Pixel(x, y);
                const Colour want = expected(x, y);
                for (int c = 0; c < 3; ++c)
                    if (std::abs(pixel[(size_t)c] - want[(size_t)c]) > tolerance && ++wrong <= 8)
                        ADD_FAILURE() << what << ": pixel " << x << ", " << y << " channel " << c << " is "
                                      << pixel[(size_t)c] << ", expected " << want[(size_t)c];
            }
        EXPECT_EQ(0, wrong) << what;
    }
    static bool Inside(int x, int y, int x0, int y0, int x1, int y1) { return x >= x0 && x < x1 && y >= y0 && y < y1; }

    std::unique_ptr<GUIScene> scene;
    TimeManager* time = nullptr;
    QualitySettings* quality = nullptr;
};
} // namespace

TEST_F(GUIElementsGL, TheCameraDrawsItsLayerBackToFrontAndOnlyTheLayersItSees)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    Camera& camera = MakeCamera("camera", ~(1u << 4), Rectf(0, 0, 1, 1));
    // Made in front first: the draw order comes from z, not from the set's order.
    MakePixelElement("front", MakeSolid(ColorRGBAf(0, 1, 0, 1)), Rectf(-8, -8, 24, 24), 1.0f);
    MakePixelElement("back", MakeSolid(ColorRGBAf(1, 0, 0, 1)), Rectf(-16, -16, 24, 24), 0.0f);
    MakePixelElement("unseen", MakeSolid(ColorRGBAf(0, 0, 1, 1)), Rectf(-32, -32, 64, 64), 2.0f, 4);
    camera.StandaloneRender(0, nullptr, "");
    // Centre 32: back covers 16..40, front 24..48; the default colour 0.5 shows each texture as it is.
    ExpectFrame(
        [](int x, int y) {
            if (Inside(x, y, 24, 24, 48, 48))
                return kGreen;
            if (Inside(x, y, 16, 16, 40, 40))
                return kRed;
            return kBlack;
        },
        "z 1 over z 0, layer 4 left out");
}

TEST_F(GUIElementsGL, TwoCamerasDrawTheSameSetEachByItsOwnMaskInItsOwnViewport)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    Camera& left = MakeCamera("left", 1u << 0, Rectf(0, 0, 0.5f, 1));
    Camera& right = MakeCamera("right", 1u << 3, Rectf(0.5f, 0, 0.5f, 1));
    // Each covers its camera's whole viewport (scale 1 around the centre).
    scene->MakeTextureElement("layer 0", 0.5f, 0.5f, 0, 1, 1, 0).SetTexture(&MakeSolid(ColorRGBAf(1, 0, 0, 1)));
    scene->MakeTextureElement("layer 3", 0.5f, 0.5f, 0, 1, 1, 3).SetTexture(&MakeSolid(ColorRGBAf(0, 1, 0, 1)));
    // Each clears its own viewport only.
    left.StandaloneRender(0, nullptr, "");
    right.StandaloneRender(0, nullptr, "");
    ExpectFrame([](int x, int) { return x < kSize / 2 ? kRed : kGreen; }, "layer 0 left, layer 3 right");
}

TEST_F(GUIElementsGL, ANineSliceLandsEachCellBetweenTheSnappedBoundaries)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    // Nine solid cells of 4 x 4 texels: cell (column, row) from the bottom left.
    const ColorRGBAf cells[9] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 1, 1},
                                 {1, 0, 1, 1}, {1, 1, 1, 1}, {0.5f, 0, 0, 1}, {0, 0.5f, 0, 1}};
    Texture2D& texture = MakeTexture(12, 12, [&](int x, int y) { return cells[(y / 4) * 3 + x / 4]; });
    Camera& camera = MakeCamera("camera", ~0u, Rectf(0, 0, 1, 1));
    // The rectangle (2.3, 3.6, 40, 30) snaps to x 2..42 and y 4..34 (34.1 goes down): the columns
    // are 2, 6, 38, 42 and the rows 4, 8, 30, 34 with 4-pixel borders.
    GUITexture& element = scene->MakeTextureElement("sliced", 0, 0, 0, 0, 0);
    element.SetTexture(&texture);
    element.SetPixelInset(Rectf(2.3f, 3.6f, 40, 30));
    element.SetBorders(4, 4, 4, 4);
    camera.StandaloneRender(0, nullptr, "");
    const int xs[4] = {2, 6, 38, 42}, ys[4] = {4, 8, 30, 34};
    auto band = [](const int* edges, int v) {
        for (int i = 0; i < 3; ++i)
            if (v >= edges[i] && v < edges[i + 1])
                return i;
        return -1;
    };
    ExpectFrame(
        [&](int x, int y) {
            const int column = band(xs, x), row = band(ys, y);
            if (column < 0 || row < 0)
                return kBlack;
            const ColorRGBAf& c = cells[row * 3 + column];
            return Colour{(int)(c.r * 255 + 0.5f), (int)(c.g * 255 + 0.5f), (int)(c.b * 255 + 0.5f)};
        },
        "nine cells", 1);
}

TEST_F(GUIElementsGL, DrawGUITexturePutsTheSourcesBottomOnTheRectanglesBottomEdge)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    // Four rows of texels from the bottom: red, green, blue, white.
    const ColorRGBAf rows[4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
    Texture2D& texture = MakeTexture(4, 4, [&](int, int y) { return rows[y]; });
    ResetSceneState(*device, kSize, kSize);
    const float black[4] = {0, 0, 0, 1};
    device->Clear(kGfxClearAll, black, 1.0f, 0);
    // GUI coordinates: y grows downwards from the top of the screen.
    Matrix4x4f projection;
    projection.SetOrtho(0, (float)kSize, (float)kSize, 0, -1, 100);
    device->SetProjectionMatrix(projection);
    // The lower half of the texture (red below green) into GUI y 10..30, x 8..24; then all of it
    // with one-texel top and bottom borders into x 32..56, y 10..50.
    DrawGUITexture(Rectf(8, 10, 16, 20), &texture, Rectf(0, 0, 1, 0.5f), 0, 0, 0, 0, ColorRGBA32(128, 128, 128, 128),
                   nullptr);
    DrawGUITexture(Rectf(32, 10, 24, 40), &texture, Rectf(0, 0, 1, 1), 0, 0, 1, 1,
                   ColorRGBA32(128, 128, 128, 128), nullptr);
    // Screen rows from the bottom: GUI y v is screen row kSize - 1 - v.
    ExpectFrame(
        [](int x, int y) {
            const int guiY = kSize - 1 - y;
            if (x >= 8 && x < 24 && guiY >= 10 && guiY < 30)
                return guiY >= 20 ? kRed : kGreen;
            if (x >= 32 && x < 56 && guiY >= 10 && guiY < 50)
            {
                // Rows 50, 49, 11, 10 take v 0, 0.25, 0.75, 1: the bottom and top texel rows one
                // pixel each, the two middle ones stretched over 38 pixels, split at v 0.5
                // (between GUI rows 30 and 29).
                if (guiY == 49)
                    return kRed;
                if (guiY == 10)
                    return Colour{255, 255, 255};
                return guiY >= 30 ? kGreen : kBlue;
            }
            return kBlack;
        },
        "source rows in place", 1);
}

TEST_F(GUIElementsGL, DrawGUITexturesBordersKeepTheirTexelsAtTheirPixelSize)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    // 32 texels across: the left 4 red, the right 4 blue, green between; borders of 4 put the
    // inner u at 4 / 32 = 0.125 and 1 - 0.125 = 0.875.
    Texture2D& texture = MakeTexture(32, 4, [](int x, int) {
        return x < 4 ? ColorRGBAf(1, 0, 0, 1) : x >= 28 ? ColorRGBAf(0, 0, 1, 1) : ColorRGBAf(0, 1, 0, 1);
    });
    ResetSceneState(*device, kSize, kSize);
    const float black[4] = {0, 0, 0, 1};
    device->Clear(kGfxClearAll, black, 1.0f, 0);
    Matrix4x4f projection;
    projection.SetOrtho(0, (float)kSize, (float)kSize, 0, -1, 100);
    device->SetProjectionMatrix(projection);
    DrawGUITextureWithBorders(Rectf(10, 20, 40, 8), &texture, 4, 4, 4, 4, ColorRGBA32(128, 128, 128, 128), nullptr);
    ExpectFrame(
        [](int x, int y) {
            const int guiY = kSize - 1 - y;
            if (guiY < 20 || guiY >= 28 || x < 10 || x >= 50)
                return kBlack;
            return x < 14 ? kRed : x >= 46 ? kBlue : kGreen;
        },
        "borders of 4 pixels at both ends", 1);
}

TEST_F(GUIElementsGL, WithoutNonPowerOfTwoSupportThePaddedTexturesPartIsWhatIsDrawn)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    GetGraphicsCaps().npotSupport = 0;
    // 100 x 50, stored 128 x 64: red but for its last column and row, which are green.
    Texture2D& texture = MakeTexture(100, 50, [](int x, int y) {
        return x == 99 || y == 49 ? ColorRGBAf(0, 1, 0, 1) : ColorRGBAf(1, 0, 0, 1);
    });
    ASSERT_EQ(128, texture.GetGLWidth());
    ASSERT_EQ(64, texture.GetGLHeight());
    ASSERT_FALSE(texture.IsNonPowerOfTwoAllowed());
    Camera& camera = MakeCamera("camera", ~0u, Rectf(0, 0, 1, 1));
    GUITexture& element = MakePixelElement("padded", texture, Rectf(-32, -32, 64, 64), 0);
    camera.StandaloneRender(0, nullptr, "");
    const Lumacrest::PropertySheet* sheet = element.GetPropertySheet();
    ASSERT_NE(nullptr, sheet);
    const Lumacrest::PropertySheet::TextureProperty* property = sheet->FindTextureProperty(GUIMainTexPropertyID());
    ASSERT_NE(nullptr, property);
    EXPECT_FLOAT_EQ(0.78125f * texture.GetUVScaleX(), property->scaleOffset[0]) << "100 / 128";
    EXPECT_FLOAT_EQ(0.78125f * texture.GetUVScaleY(), property->scaleOffset[1]) << "50 / 64";
    EXPECT_EQ(0.0f, property->scaleOffset[2]);
    // 100 texels over 64 pixels: the last pixel column samples texel 99.6 -> 99, the last row 49.
    ExpectFrame([](int x, int y) { return x == 63 || y == 63 ? kGreen : kRed; }, "the texture's own part", 0);

    // SetGUITextureProperties uses the current size and, where no correction applies, the UV scale.
    GetGraphicsCaps() = savedCaps;
    auto* plain = new Lumacrest::PropertySheet();
    Texture2D& square = MakeSolid(ColorRGBAf(1, 1, 1, 1));
    square.SetUVScale(0.5f, 0.25f);
    SetGUITextureProperties(*plain, square);
    const Lumacrest::PropertySheet::TextureProperty* bound = plain->FindTextureProperty(GUIMainTexPropertyID());
    ASSERT_NE(nullptr, bound);
    EXPECT_EQ(0.5f, bound->scaleOffset[0]);
    EXPECT_EQ(0.25f, bound->scaleOffset[1]);
    plain->Release();
}

TEST_F(GUIElementsGL, MissingAndZeroSizedTexturesAndWildBordersDrawNothingWrong)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    CoreTesting::LogCapture log;
    Camera& camera = MakeCamera("camera", ~0u, Rectf(0, 0, 1, 1));
    auto* empty = static_cast<Texture2D*>(Object::Produce(Texture2D::ClassID, 0, kMemTexture, kCreateAndRegister));
    assets.push_back(empty);
    MakePixelElement("zero sized", *empty, Rectf(-32, -32, 64, 64), 0);
    scene->MakeTextureElement("no texture", 0.5f, 0.5f, 1, 1, 1);
    camera.StandaloneRender(0, nullptr, "");
    DrawGUITextureWithDefaults(Rectf(0, 0, 8, 8), nullptr, ColorRGBA32(128, 128, 128, 128), nullptr);
    DrawGUITextureWithDefaults(Rectf(0, 0, 8, 8), empty, ColorRGBA32(128, 128, 128, 128), nullptr);
    // (An uninitialised texture also has no dimension, which the sheet reports when it is bound.)
    int nullMessages = 0;
    for (const std::string& line : log.Take())
        nullMessages += line.find("DrawGUITexture: texture is null") != std::string::npos ? 1 : 0;
    EXPECT_EQ(1, nullMessages) << "the null texture, once; the zero-sized one draws nothing silently";
    ExpectFrame([](int, int) { return kBlack; }, "nothing of the zero-sized or missing textures");

    // Borders far outside the texture and the rectangle: drawn without a fault (the fixture fails
    // the test on any GL error).
    GUITexture& wild = MakePixelElement("wild borders", MakeSolid(ColorRGBAf(0, 0, 1, 1)), Rectf(-8, -8, 16, 16), 2);
    wild.SetBorders(-1000000, 2000000000, -2000000000, 7);
    camera.StandaloneRender(0, nullptr, "");
    EXPECT_TRUE(log.Take().empty());
}

TEST_F(GUIElementsGL, APixelCorrectTextDrawsInsideItsScreenRectangleAtItsSnappedPosition)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    DynamicFontFixture fonts;
    // The fixture leaves the line spacing to the test; the bundle's font has its own.
    fonts.font().SetLineSpacing(19.0f);
    Shader* shader = CreateEmbeddedShader(corva_test_font_shader, corva_test_font_shader_size);
    ASSERT_NE(nullptr, shader);
    Corva::Material* material = Corva::Material::CreateMaterial(*shader, kHideFlagsInternal);
    material->SetTexture(GUIMainTexPropertyID(), &fonts.texture());
    fonts.font().SetMaterial(PPtr<Corva::Material>(material));
    assets.push_back(material);
    assets.push_back(shader);

    Camera& camera = MakeCamera("camera", ~0u, Rectf(0, 0, 1, 1));
    Corva::GameObject& holder = scene->MakeObject("title", 0.25f, 0.75f, 0);
    GUIText& text = scene->AddComponent<GUIText>(holder);
    text.SetText("HI");
    text.SetFont(&fonts.font());
    text.SetPixelOffset(Vector2f(3.0f, -2.4f));
    camera.StandaloneRender(0, nullptr, "");

    // The same request the element makes gives the text's size; its top-left corner goes to
    // floor(64 x 0.25 + 3 + 0.5) = 19, floor(64 x 0.75 - 2.4 + 0.5) = 46 (anchor 0: offset 0, 0).
    const UTF16String units("HI");
    GUITextMeshCache::Entry* entry = GUITextMeshCache::Get(units, &fonts.font(), 0, 0, 0.0f, 4.0f, 1.0f, true, true,
                                                           ColorRGBA32(255, 255, 255, 255), 0, 0);
    ASSERT_NE(nullptr, entry);
    const float w = entry->bounds.width, h = entry->bounds.height;
    ASSERT_GT(w, 8.0f);
    ASSERT_GT(h, 8.0f);
    const Rectf rect = text.GetScreenRect(Rectf(0, 0, (float)kSize, (float)kSize));
    EXPECT_EQ(Rectf(19, 46 - h, w, h), rect);

    // Every lit pixel lies inside the rectangle.
    int lit = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const std::vector<int> pixel = Pixel(x, y);
            if (pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0)
                continue;
            ++lit;
            EXPECT_TRUE(x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height)
                << "lit pixel " << x << ", " << y << " outside the rectangle";
        }
    EXPECT_GT(lit, 20);
    // The H, the first glyph, is FreeType's coverage in white over black: its bitmap's left edge
    // at the pen (x 19) plus its bearing, its top row the fixture's ascent (15) below the line's
    // top (row 46) plus its height above the baseline.
    const GlyphReference glyph = RenderReferenceGlyph('H', 16, 0);
    ASSERT_GT(glyph.rows, 0);
    const int x0 = 19 + glyph.left, topRow = 46 - 1 - (15 - glyph.top);
    for (int r = 0; r < glyph.rows; ++r)
        for (int c = 0; c < glyph.width; ++c)
        {
            const int coverage = glyph.bytes[(size_t)(r * glyph.width + c)];
            const std::vector<int> pixel = Pixel(x0 + c, topRow - r);
            EXPECT_NEAR(coverage, pixel[0], 1) << "H row " << r << " column " << c;
        }

    // Loaded values out of range draw without a fault: no anchor offset, no alignment shift.
    text.SetAnchor(-7);
    text.SetAlignment(99);
    text.SetPixelOffset(Vector2f(1e30f, -1e30f));
    camera.StandaloneRender(0, nullptr, "");
    text.SetAnchor(9);
    text.SetAlignment(3);
    text.SetPixelOffset(Vector2f(0, 0));
    camera.StandaloneRender(0, nullptr, "");
    const Rectf wild = text.GetScreenRect(Rectf(0, 0, (float)kSize, (float)kSize));
    EXPECT_TRUE(std::isfinite(wild.x) && std::isfinite(wild.width)) << "anchor 9 and alignment 3";
}
