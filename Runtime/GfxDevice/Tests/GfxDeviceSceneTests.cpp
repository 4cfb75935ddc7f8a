// Scenes drawn through GfxDevice alone on Mesa, each checked in the back buffer's pixels against bytes
// worked out from the scene: clears, fixed-function quads (vertex colours, textures, lighting, fog,
// alpha test), blending, depth and stencil, immediate-mode geometry and a user GLSL program.
#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/GLES/CreateGpuProgramOutput.h"
#include "Runtime/GfxDevice/GLES/Tests/GLCallRecorder.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxThreadableDevice.h"
#include "Runtime/GfxDevice/TextureCombiners.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceSceneSupport.h"
#include "Runtime/GfxDevice/VertexLightParams.h"
#include "Runtime/Graphics/ImageReference.h"

namespace
{
using Rgba = std::vector<int>;

// Combiner words: source 0 previous, 1 texture, 2 constant, 3 primary colour; operation 0 replace
// (source 1), 1 modulate.
constexpr uint32_t Word(int source1, int operation, int source2)
{
    // Bit 24 is set in every word. Word(1, 1, 0) gives 0x01010100 and Word(0, 1, 2) gives
    // 0x01000102.
    return static_cast<uint32_t>(source1) << 16 | static_cast<uint32_t>(operation) << 8 |
           static_cast<uint32_t>(source2) | 1u << 24;
}
// In the first unit the previous colour is the vertex colour, so a white quad shows the texels
// unchanged. The tests that compare texels exactly depend on this.
constexpr uint32_t kTextureTimesPrevious = Word(1, 1, 0);
constexpr uint32_t kPreviousTimesConstant = Word(0, 1, 2);

void ExpectNear(const Rgba& actual, const Rgba& expected, int tolerance, const std::string& what)
{
    // Guards the indexing below. A failed ASSERT leaves just this helper, so the calling test goes
    // on with its next check.
    ASSERT_EQ(actual.size(), 4u);
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(actual[c], expected[c], tolerance) << what << ", channel " << c;
}

// Shared steps of the scene tests: StartScene opens a frame in a known state, and SingleUnit
// describes one texture unit. A test then overrides the states it is about, draws a QuadMesh and
// compares pixels of the 16 x 16 back buffer, unless it makes one of another size.
class GfxDeviceSceneTest : public GfxDeviceGLTest
{
protected:
    void StartScene(const float clear[4])
    {
        // Tests call this several times to draw independent scenes in one back buffer. The reset
        // comes before the clear because a GL clear is limited by the scissor rectangle and the
        // write masks, which an earlier scene may have changed. State overrides belong after this
        // call, or the reset undoes them.
        BeginFrame();
        ResetSceneState(*device, width, height);
        device->Clear(kGfxClearAll, clear, 1.0f, 0);
    }

    // One unit sampling `texture` with the combiner word, constant colour `constant`.
    TextureCombiners* SingleUnit(TextureID texture, uint32_t word, const float constant[4] = nullptr)
    {
        // Starts from a fresh description so that a constant colour from an earlier call does not
        // carry over.
        environment = ShaderTexEnvDesc{};
        environment.binding.textureID = texture;
        environment.binding.flags = 2 | 0x100;
        environment.binding.matrix.SetIdentity();
        environment.combinerRGB = environment.combinerAlpha = word;
        if (constant != nullptr)
            std::copy(constant, constant + 4, environment.constantColor);
        // The caller gets the combiners and releases them with DeleteTextureCombiners.
        return device->CreateTextureCombiners(1, &environment);
    }

    // As a member the description lives as long as the test, beyond the SingleUnit call that fills
    // it.
    ShaderTexEnvDesc environment;
};

const uint8_t kRed[4] = {255, 0, 0, 255};
const uint8_t kGreen[4] = {0, 255, 0, 255};
const uint8_t kWhite[4] = {255, 255, 255, 255};
const float kBlack[4] = {0, 0, 0, 1};
} // namespace

TEST_F(GfxDeviceSceneTest, TheBackBufferRunsBottomUpAsTheViewportRectanglesDo)
{
    CORVA_DEVICE_TEST_READY();
    // Read by the viewport helper: set, back-buffer rectangles are not turned upside down.
    EXPECT_TRUE(device->GetFlipBackBuffer());
    EXPECT_FALSE(GfxDevice::GetInvertProjectionMatrix());
}

TEST_F(GfxDeviceSceneTest, ClearsOfColourDepthAndStencilAfterTheFramesBackBufferClear)
{
    CORVA_DEVICE_TEST_READY();
    // Emptied just before the frame begins, so the searches below find this frame's calls and not
    // those of the set-up.
    recorder->ClearLog();
    BeginFrame();
    ResetSceneState(*device, width, height);
    const float color[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    device->Clear(kGfxClearColor, color, 1.0f, 0);
    // The back buffer is cleared to (0, 0, 0, 1), 1.0 and 0 before the frame's first clear.
    const std::vector<std::string>& log = recorder->Log();
    const auto first = std::find(log.begin(), log.end(), "glClearColor(0, 0, 0, 1)");
    const auto asked = std::find(log.begin(), log.end(), "glClearColor(0.25, 0.5, 0.75, 1)");
    ASSERT_NE(first, log.end());
    ASSERT_NE(asked, log.end());
    // The iterators point into the recorder's log, so their distance from its start gives the
    // order of the calls.
    EXPECT_LT(first - log.begin(), asked - log.begin());
    // The search covers the calls from the frame's own colour clear up to the requested one, and
    // returns asked when nothing matches. The depth and stencil clears must therefore lie between
    // the two.
    EXPECT_NE(std::find(first, asked, "glClearDepthf(1)"), asked);
    EXPECT_NE(std::find(first, asked, "glClearStencil(0)"), asked);
    // 0.25 x 255 = 63.75 gives 64, 127.5 gives 128 and 191.25 gives 191.
    ExpectNear(Pixel(3, 5), {64, 128, 191, 255}, 0, "colour clear");

    // Depth: a quad at depth 0.75 (z 0.5) passes LEQUAL against a clear to 1.0 and fails after a clear
    // to 0.5; stencil: a quad tested for EQUAL 7 shows only after a stencil clear to 7.
    struct Row
    {
        const char* name;
        uint32_t flags;
        float depth;
        int stencil;
        bool stencilTest;
        bool visible;
    };
    // In each row one test alone decides: the depth rows leave stencil off and the stencil rows
    // leave depth off. Each also clears the colour, so red from the row before cannot pass for a
    // visible quad.
    const Row rows[] = {
        {"depth cleared to 1.0", kGfxClearColor | kGfxClearDepth, 1.0f, 0, false, true},
        {"depth cleared to 0.5", kGfxClearColor | kGfxClearDepth, 0.5f, 0, false, false},
        {"stencil cleared to 7", kGfxClearColor | kGfxClearStencil, 1.0f, 7, true, true},
        {"stencil cleared to 3", kGfxClearColor | kGfxClearStencil, 1.0f, 3, true, false},
    };
    for (const Row& row : rows)
    {
        device->Clear(row.flags, kBlack, row.depth, row.stencil);
        device->SetDepthState(device->CreateDepthState(Depth(false, row.stencilTest ? kFuncDisabled : kFuncLEqual)));
        GfxStencilStateDesc stencil = NoStencil();
        stencil.enabled = row.stencilTest ? 1 : 0;
        stencil.stencilFuncFront = stencil.stencilFuncBack = kFuncEqual;
        // The reference is 7 in all rows. A clear to 7 makes EQUAL pass and a clear to 3 makes it
        // fail; in the depth rows the test is disabled and the number has no effect.
        device->SetStencilState(device->CreateStencilState(stencil), 7);
        QuadMesh mesh(*device);
        mesh.AddQuad(-1, -1, 1, 1, 0.5f, kRed);
        mesh.Draw();
        ExpectNear(Pixel(8, 8), row.visible ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 0, 255}, 0, row.name);
    }
    device->EndFrame();
}

TEST_F(GfxDeviceSceneTest, VertexColouredQuadsThroughTheGeneratedProgram)
{
    CORVA_DEVICE_TEST_READY();
    StartScene(kBlack);
    QuadMesh mesh(*device);
    // The last colour has alpha 40. With opaque blending it must reach the buffer as 40, with the
    // colour bytes unscaled by it.
    const uint8_t colors[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {10, 20, 30, 40}};
    mesh.AddQuad(-1, -1, 0, 0, 0, colors[0]);
    mesh.AddQuad(0, -1, 1, 0, 0, colors[1]);
    mesh.AddQuad(-1, 0, 0, 1, 0, colors[2]);
    mesh.AddQuad(0, 0, 1, 1, 0, colors[3]);
    mesh.Draw();
    // One pixel well inside each quadrant, in the order the quads were added: the quads meet at
    // pixel 8, so (2, 2) is lower left, (12, 3) lower right, (4, 13) upper left and (13, 12) upper
    // right.
    const int at[4][2] = {{2, 2}, {12, 3}, {4, 13}, {13, 12}};
    for (int q = 0; q < 4; ++q)
        ExpectNear(Pixel(at[q][0], at[q][1]), {colors[q][0], colors[q][1], colors[q][2], colors[q][3]}, 0,
                   "quad " + std::to_string(q));

    // Without vertex colours the current colour of SetColor is drawn.
    const float color[4] = {0.2f, 0.4f, 0.6f, 0.8f};
    device->SetColor(color);
    // The vertices carry white, but Draw(false) does not declare the colour channel. White in the
    // result would mean that the bytes were read after all.
    QuadMesh plain(*device);
    plain.AddQuad(-1, -1, 1, 1, 0, kWhite);
    plain.Draw(false);
    ExpectNear(Pixel(8, 8), {ToByte(0.2f), ToByte(0.4f), ToByte(0.6f), ToByte(0.8f)}, 1, "current colour");
}

TEST_F(GfxDeviceSceneTest, FullScreenQuadTexturedWithA4x4TextureAtNearestFiltering)
{
    CORVA_DEVICE_TEST_READY();
    std::vector<uint8_t> texels;
    // Gives the 16 texels different colours so that a shifted, flipped or filtered lookup shows.
    // Texel 5, for example, is (80, 190, 185, 255). Red and green stay within a byte up to texel
    // 15, at 240 and 60; blue is wrapped by the remainder.
    for (int i = 0; i < 16; ++i)
        texels.insert(texels.end(), {static_cast<uint8_t>(i * 16), static_cast<uint8_t>(255 - i * 13),
                                     static_cast<uint8_t>((i * 37) % 256), 255});
    const TextureID texture = MakeRGBATexture(*device, 4, 4, texels);
    StartScene(kBlack);
    TextureCombiners* combiners = SingleUnit(texture, kTextureTimesPrevious);
    ASSERT_NE(combiners, nullptr);
    device->SetTextureCombiners(combiners, nullptr);
    QuadMesh mesh(*device);
    mesh.AddQuad(-1, -1, 1, 1, 0, kWhite);
    mesh.Draw();
    const std::vector<uint8_t> pixels = ReadBackBuffer();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Each texel covers 4 x 4 pixels, and the first texel row is at the bottom. Pixel (9,
            // 6) lies in column 2 of row 1, so it must show texel 6.
            const int texel = (y / 4) * 4 + x / 4;
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(pixels[(y * width + x) * 4 + c], texels[texel * 4 + c])
                    << "pixel (" << x << ", " << y << ") channel " << c;
        }
    device->DeleteTextureCombiners(combiners);
    // DeleteTextureCombiners also sets the caller's pointer to null.
    EXPECT_EQ(combiners, nullptr);
    device->DeleteTexture(texture);
}

namespace
{
// 2 x 2 textures, bottom row first: a white one and two patterns of four colours each.
const std::vector<uint8_t> kWhiteTexels(16, 255);
// The fourth texel of both patterns has an alpha below 255, so the product is checked in the alpha
// channel as well.
const std::vector<uint8_t> kPatternTexels = {200, 10, 10, 255, 10, 200, 10, 255, 10, 10, 200, 255, 200, 200, 10, 128};
const std::vector<uint8_t> kSecondPatternTexels = {60, 120, 180, 255, 250, 40, 90, 200, 30, 230, 140, 255, 120, 60, 250, 100};
} // namespace

// Each unit multiplies the colour so far by its own texture, read at its own texture coordinates: the
// first set for unit 0, the second (mirrored left to right) for unit 1.
TEST_F(GfxDeviceSceneTest, TwoUnitsEachSampleTheirOwnTextureAtTheirOwnCoordinates)
{
    CORVA_DEVICE_TEST_READY();
    const TextureID white = MakeRGBATexture(*device, 2, 2, kWhiteTexels);
    const TextureID pattern = MakeRGBATexture(*device, 2, 2, kPatternTexels);
    const TextureID second = MakeRGBATexture(*device, 2, 2, kSecondPatternTexels);
    struct Case
    {
        TextureID unit0, unit1;
        const std::vector<uint8_t>* texels0;
        const std::vector<uint8_t>* texels1;
        const char* what;
    };
    // White leaves a product unchanged, so the first two cases show one unit's lookup by itself,
    // and swapped units would give a mirrored picture. The third case needs both lookups to be
    // right at once.
    const Case cases[] = {{white, pattern, &kWhiteTexels, &kPatternTexels, "white, pattern"},
                          {pattern, white, &kPatternTexels, &kWhiteTexels, "pattern, white"},
                          {pattern, second, &kPatternTexels, &kSecondPatternTexels, "two patterns"}};
    for (const Case& c : cases)
    {
        StartScene(kBlack);
        ShaderTexEnvDesc environments[2] = {};
        const TextureID units[2] = {c.unit0, c.unit1};
        for (int unit = 0; unit < 2; ++unit)
        {
            environments[unit].binding.textureID = units[unit];
            environments[unit].binding.flags = 2 | 0x100;
            environments[unit].binding.matrix.SetIdentity();
            environments[unit].combinerRGB = environments[unit].combinerAlpha = kTextureTimesPrevious;
        }
        TextureCombiners* combiners = device->CreateTextureCombiners(2, environments);
        ASSERT_NE(combiners, nullptr);
        device->SetTextureCombiners(combiners, nullptr);
        QuadMesh mesh(*device);
        mesh.AddQuad(-1, -1, 1, 1, 0, kWhite);
        ShaderChannelBindings bindings = QuadMesh::Bindings();
        // QuadMesh::Bindings leaves the second coordinate set out; without this line nothing would
        // feed unit 1 its mirrored coordinates.
        bindings.Bind(kShaderChannelTexCoord1, 6);
        mesh.Draw(bindings);
        for (int y : {4, 12})
            for (int x : {4, 12})
            {
                // Each texel covers 8 x 8 pixels, and 4 and 12 fall in the middle of them. Unit 1
                // reads the opposite column, hence 1 - column. In the third case pixel (4, 4)
                // multiplies (200, 10, 10, 255) by (250, 40, 90, 200), which gives (196, 2, 4,
                // 200).
                const int column = x / 8, row = y / 8;
                const uint8_t* t0 = &(*c.texels0)[(row * 2 + column) * 4];
                const uint8_t* t1 = &(*c.texels1)[(row * 2 + 1 - column) * 4];
                Rgba expected(4);
                for (int k = 0; k < 4; ++k)
                    expected[k] = ToByte(t0[k] / 255.0f * (t1[k] / 255.0f));
                // A product of two bytes is rounded once more: within 1.
                ExpectNear(Pixel(x, y), expected, 1, std::string(c.what) + ", pixel " + std::to_string(x) + ", " + std::to_string(y));
            }
        device->DeleteTextureCombiners(combiners);
    }
    for (TextureID texture : {white, pattern, second})
        device->DeleteTexture(texture);
}

// Position, colour and texture coordinates only: nothing feeds the normal input.
TEST_F(GfxDeviceSceneTest, ATexturedDrawWithoutANormalShowsItsTexels)
{
    CORVA_DEVICE_TEST_READY();
    const TextureID texture = MakeRGBATexture(*device, 2, 2, kPatternTexels);
    StartScene(kBlack);
    TextureCombiners* combiners = SingleUnit(texture, kTextureTimesPrevious);
    ASSERT_NE(combiners, nullptr);
    device->SetTextureCombiners(combiners, nullptr);
    QuadMesh mesh(*device);
    mesh.AddQuad(-1, -1, 1, 1, 0, kWhite);
    // The mesh still uploads its normals; leaving that channel out of the bindings is what cuts
    // the normal input off.
    ShaderChannelBindings bindings;
    bindings.Bind(kShaderChannelVertex, 1);
    bindings.Bind(kShaderChannelColor, 2);
    bindings.Bind(kShaderChannelTexCoord0, 5);
    mesh.Draw(bindings);
    for (int y : {4, 12})
        for (int x : {4, 12})
        {
            // The quad is white and has one unit, so the texel must arrive exactly. Pixel (12, 4)
            // is column 1 of row 0 and expects (10, 200, 10, 255).
            const uint8_t* texel = &kPatternTexels[((y / 8) * 2 + x / 8) * 4];
            ExpectNear(Pixel(x, y), Rgba(texel, texel + 4), 0, "pixel " + std::to_string(x) + ", " + std::to_string(y));
        }
    device->DeleteTextureCombiners(combiners);
    device->DeleteTexture(texture);
}

TEST_F(GfxDeviceSceneTest, ModulateCombinerWithAConstantColour)
{
    CORVA_DEVICE_TEST_READY();
    StartScene(kBlack);
    const float constant[4] = {0.5f, 0.25f, 1.0f, 0.75f};
    std::vector<uint8_t> white(4 * 4, 255);
    const TextureID texture = MakeRGBATexture(*device, 2, 2, white);
    // The word multiplies the vertex colour by the constant and does not name the texture as a
    // source. The expected bytes are 200 x 0.5 = 100, 100 x 0.25 = 25, 50 x 1 = 50 and 191 for
    // alpha.
    TextureCombiners* combiners = SingleUnit(texture, kPreviousTimesConstant, constant);
    device->SetTextureCombiners(combiners, nullptr);
    QuadMesh mesh(*device);
    const uint8_t vertex[4] = {200, 100, 50, 255};
    mesh.AddQuad(-1, -1, 1, 1, 0, vertex);
    mesh.Draw();
    // Products of two values in 0..1 are rounded once more than the bytes: ±1.
    ExpectNear(Pixel(5, 5),
               {ToByte(200 / 255.0f * 0.5f), ToByte(100 / 255.0f * 0.25f), ToByte(50 / 255.0f), ToByte(0.75f)}, 1,
               "vertex colour x constant");
    device->DeleteTextureCombiners(combiners);
    device->DeleteTexture(texture);
}

TEST_F(GfxDeviceSceneTest, BlendingOfATranslucentQuadOverAClear)
{
    CORVA_DEVICE_TEST_READY();
    const float blue[4] = {0, 0, 1, 1};
    const uint8_t source[4] = {255, 0, 0, 64};
    // The source alpha as the blender sees it, about 0.251. The add row then expects red 64, blue
    // 191 and alpha 207, because alpha is blended with the same factors: a x a + (1 - a).
    const float a = 64 / 255.0f;
    const float s[4] = {1, 0, 0, a}, d[4] = {0, 0, 1, 1};
    struct Row
    {
        const char* name;
        GfxBlendStateDesc desc;
        float expected[4];
    };
    // Blends the colour as the add row does, but keeps the destination's alpha: the source alpha
    // counts zero times and the stored 1 counts once.
    GfxBlendStateDesc separate = Blend(kBlendSrcAlpha, kBlendOneMinusSrcAlpha);
    separate.srcBlendAlpha = kBlendZero;
    separate.dstBlendAlpha = kBlendOne;
    // The expected values are written unclamped, and ToByte clamps them as the buffer does. Source
    // minus destination gives blue 0 - 1, which ends at 0, so that row expects (255, 0, 0, 0); the
    // reverse gives (0, 0, 255, 191).
    const Row rows[] = {
        {"add", Blend(kBlendSrcAlpha, kBlendOneMinusSrcAlpha),
         {s[0] * a + d[0] * (1 - a), s[1] * a + d[1] * (1 - a), s[2] * a + d[2] * (1 - a), s[3] * a + d[3] * (1 - a)}},
        {"subtract (source - destination)", Blend(kBlendOne, kBlendOne, kBlendOpSub),
         {s[0] - d[0], s[1] - d[1], s[2] - d[2], s[3] - d[3]}},
        {"reverse subtract", Blend(kBlendOne, kBlendOne, kBlendOpRevSub),
         {d[0] - s[0], d[1] - s[1], d[2] - s[2], d[3] - s[3]}},
        {"separate alpha factors", separate,
         {s[0] * a + d[0] * (1 - a), s[1] * a + d[1] * (1 - a), s[2] * a + d[2] * (1 - a), d[3]}},
    };
    for (const Row& row : rows)
    {
        StartScene(blue);
        // Set after StartScene, whose reset has just installed opaque blending.
        device->SetBlendState(device->CreateBlendState(row.desc), 0.0f);
        QuadMesh mesh(*device);
        mesh.AddQuad(-1, -1, 1, 1, 0, source);
        mesh.Draw();
        ExpectNear(Pixel(7, 9),
                   {ToByte(row.expected[0]), ToByte(row.expected[1]), ToByte(row.expected[2]), ToByte(row.expected[3])},
                   1, row.name);
    }
    // Minimum and maximum blending depend on the graphics capabilities, so these cases run just
    // where they are reported. GL leaves the blend factors out of both operations: the minimum is
    // (0, 0, 0, 64) and the maximum (255, 0, 255, 255).
    if (GetGraphicsCaps().hasBlendMinMax)
        for (auto [op, name] : {std::pair{kBlendOpMin, "min"}, std::pair{kBlendOpMax, "max"}})
        {
            StartScene(blue);
            device->SetBlendState(device->CreateBlendState(Blend(kBlendOne, kBlendOne, op)), 0.0f);
            QuadMesh mesh(*device);
            mesh.AddQuad(-1, -1, 1, 1, 0, source);
            mesh.Draw();
            const auto pick = [op](float x, float y) { return op == kBlendOpMin ? std::min(x, y) : std::max(x, y); };
            ExpectNear(Pixel(7, 9),
                       {ToByte(pick(s[0], d[0])), ToByte(pick(s[1], d[1])), ToByte(pick(s[2], d[2])),
                        ToByte(pick(s[3], d[3]))},
                       1, name);
        }
}

TEST_F(GfxDeviceSceneTest, DepthOrderAndStencilOverlap)
{
    CORVA_DEVICE_TEST_READY();
    // Two overlapping quads at clip z -0.2 (nearer) and 0.2, in both orders.
    for (bool nearFirst : {true, false})
        for (int func : {kFuncLEqual, kFuncDisabled})
        {
            StartScene(kBlack);
            // Replaces the disabled test of the reset. Depth writing is on so that the first quad
            // leaves a depth for the second to be compared with.
            device->SetDepthState(device->CreateDepthState(Depth(true, func)));
            QuadMesh first(*device), second(*device);
            // Red goes with the nearer quad in both orders. Green therefore wins in just one of
            // the four cases, near first without a depth test, where the far quad is drawn last
            // and covers the red one.
            first.AddQuad(-1, -1, 1, 1, nearFirst ? -0.2f : 0.2f, nearFirst ? kRed : kGreen);
            second.AddQuad(-1, -1, 1, 1, nearFirst ? 0.2f : -0.2f, nearFirst ? kGreen : kRed);
            first.Draw();
            second.Draw();
            // The nearer quad is red; without a depth test the later one wins.
            const bool red = func == kFuncLEqual || !nearFirst;
            ExpectNear(Pixel(8, 8), red ? Rgba{255, 0, 0, 255} : Rgba{0, 255, 0, 255}, 0,
                       std::string(nearFirst ? "near first" : "far first") + (func ? ", LEQUAL" : ", no test"));
        }

    // Stencil: a quad over the left half writes 1; a full-screen quad tested EQUAL 1 shows only there.
    StartScene(kBlack);
    GfxStencilStateDesc write = NoStencil();
    write.enabled = 1;
    // The always function of NoStencil lets the whole quad pass, so the replace operation stores
    // the reference 1 under it. Elsewhere the stencil keeps the 0 of StartScene's clear.
    write.stencilPassOpFront = write.stencilPassOpBack = kStencilOpReplace;
    device->SetStencilState(device->CreateStencilState(write), 1);
    QuadMesh left(*device);
    left.AddQuad(-1, -1, 0, 1, 0, kRed);
    left.Draw();
    GfxStencilStateDesc test = NoStencil();
    test.enabled = 1;
    test.stencilFuncFront = test.stencilFuncBack = kFuncEqual;
    // The same reference is now compared: the left half holds 1 and turns green, while the right
    // half holds 0, fails and stays black.
    device->SetStencilState(device->CreateStencilState(test), 1);
    QuadMesh all(*device);
    all.AddQuad(-1, -1, 1, 1, 0, kGreen);
    all.Draw();
    ExpectNear(Pixel(3, 8), {0, 255, 0, 255}, 0, "overlap");
    ExpectNear(Pixel(12, 8), {0, 0, 0, 255}, 0, "outside the stencilled quad");
}

TEST_F(GfxDeviceSceneTest, DirectionalLightOnAQuadFacingItGivesTheLightingFormula)
{
    CORVA_DEVICE_TEST_READY();
    StartScene(kBlack);
    const float ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f}, diffuse[4] = {0.8f, 0.6f, 0.4f, 0.9f};
    // The specular colour is black, so no highlight enters the expected sum.
    const float specular[4] = {0, 0, 0, 1}, emission[4] = {0.1f, 0.0f, 0.0f, 1.0f};
    const float modelAmbient[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    device->SetMaterial(ambient, diffuse, specular, emission, 0.5f);
    device->SetAmbient(modelAmbient);
    // StartScene does not touch the material, the ambient colour, the lights or the lighting
    // switch, so the test sets them all itself.
    device->SetFFLighting(true, false, 0);
    GfxVertexLight light{};
    light.type = kLightDirectional;
    light.position = Vector4f(0.0f, -0.6f, -0.8f, 0.0f); // travelling away from the light at (0, 0.6, 0.8)
    light.color = ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f);
    light.range = 10.0f;
    device->SetLight(0, light);
    device->DisableLights(1);
    QuadMesh mesh(*device);
    mesh.AddQuad(-1, -1, 1, 1, 0, kWhite);
    mesh.Draw();
    // The normal (0, 0, 1) with the direction towards the light (0, 0.6, 0.8) gives 0.8.
    const float nDotL = 0.8f, lightColor[3] = {1.0f, 0.5f, 0.25f};
    Rgba expected(4);
    // Sums emission, material ambient times scene ambient, and the diffuse part limited to 1. Red
    // is 0.1 + 0.2 x 0.5 + 0.8 x 0.8 x 1 = 0.84, or 214; green is 0.1 + 0.24 = 0.34, or 87; blue
    // is 0.1 + 0.08 = 0.18, or 46.
    for (int c = 0; c < 3; ++c)
        expected[c] = ToByte(emission[c] + ambient[c] * modelAmbient[c] + std::min(nDotL * diffuse[c] * lightColor[c], 1.0f));
    // Alpha is taken from the diffuse colour alone; neither the light nor the ambient terms add to
    // it.
    expected[3] = ToByte(diffuse[3]);
    ExpectNear(Pixel(8, 8), expected, 1, "lit colour");
}

TEST_F(GfxDeviceSceneTest, LinearFogMixesTheFogColourByDepth)
{
    CORVA_DEVICE_TEST_READY();
    StartScene(kBlack);
    GfxFogParams fog;
    fog.mode = 1;
    // Makes the fog opaque blue. The expected pixel is then red 204 and blue 51, and its alpha
    // stays 255.
    fog.color[2] = fog.color[3] = 1.0f;
    fog.start = 0.0f;
    fog.end = 1.0f;
    device->EnableFog(fog);
    QuadMesh mesh(*device);
    mesh.AddQuad(-1, -1, 1, 1, 0.2f, kRed);
    mesh.Draw();
    // Fog factor (end - z) / (end - start) at clip z 0.2: 0.8 of the quad, 0.2 of the fog colour.
    ExpectNear(Pixel(8, 8), {ToByte(0.8f), 0, ToByte(0.2f), 255}, 1, "fogged red");
    // ResetSceneState leaves fog alone, so it has to be switched off by hand. The second quad
    // simply replaces the first, as the scene has neither depth test nor blending.
    device->DisableFog();
    QuadMesh clear(*device);
    clear.AddQuad(-1, -1, 1, 1, 0.2f, kRed);
    clear.Draw();
    ExpectNear(Pixel(8, 8), {255, 0, 0, 255}, 0, "fog off again");
}

TEST_F(GfxDeviceSceneTest, AlphaTestGreaterLeavesTheClearColourWhereTexelAlphaIsZero)
{
    CORVA_DEVICE_TEST_READY();
    // Left column of texels transparent, right column opaque yellow.
    const std::vector<uint8_t> texels = {0, 0, 255, 0, 255, 255, 0, 255, 0, 0, 255, 0, 255, 255, 0, 255};
    const TextureID texture = MakeRGBATexture(*device, 2, 2, texels);
    const float grey[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    StartScene(grey);
    // Blending stays opaque, so the alpha test alone can keep the clear colour. A transparent
    // texel that got through would write its blue over the grey.
    GfxBlendStateDesc alphaTest = OpaqueBlend();
    alphaTest.alphaTest = kFuncGreater;
    device->SetBlendState(device->CreateBlendState(alphaTest), 0.01f);
    TextureCombiners* combiners = SingleUnit(texture, kTextureTimesPrevious);
    device->SetTextureCombiners(combiners, nullptr);
    QuadMesh mesh(*device);
    mesh.AddQuad(-1, -1, 1, 1, 0, kWhite);
    mesh.Draw();
    // The quad's left half samples the transparent column; its alpha 0 is not greater than 0.01,
    // so the grey 0.5 stays, as byte 128.
    ExpectNear(Pixel(3, 8), {128, 128, 128, 255}, 0, "alpha 0 fails greater 0.01");
    ExpectNear(Pixel(12, 8), {255, 255, 0, 255}, 0, "alpha 1 passes");
    device->DeleteTextureCombiners(combiners);
    device->DeleteTexture(texture);
}

TEST_F(GfxDeviceSceneTest, ImmediateModeGridOf2048VerticesAppearsWhole)
{
    CORVA_DEVICE_TEST_READY();
    // Must come before StartScene: it also changes width and height, from which the reset takes
    // its viewport. At 64 x 32 the grid below fills the buffer exactly.
    MakeBackBuffer(64, 32);
    StartScene(kBlack);
    recorder->ClearLog();
    // 32 x 16 quads of 2 x 2 pixels, colour by position.
    device->ImmediateBegin(kPrimitiveQuads);
    for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 32; ++i)
        {
            // The current colour applies to the vertices that follow, so it is set once ahead of
            // the quad's four corners.
            device->ImmediateColor(i / 31.0f, j / 15.0f, 1.0f, 1.0f);
            // A pixel is 2 / 64 = 1/32 wide and 2 / 32 = 1/16 high in clip space, so steps of 1/16
            // and 1/8 make quads of 2 x 2 pixels with edges on pixel borders.
            const float x0 = -1 + i / 16.0f, x1 = x0 + 1 / 16.0f, y0 = -1 + j / 8.0f, y1 = y0 + 1 / 8.0f;
            device->ImmediateVertex(x0, y0, 0);
            device->ImmediateVertex(x1, y0, 0);
            device->ImmediateVertex(x1, y1, 0);
            device->ImmediateVertex(x0, y1, 0);
        }
    device->ImmediateEnd();
    std::vector<std::string> draws;
    // Keeps the recorded text up to the second comma, which leaves the primitive mode and the
    // index count. The index type and the offset or pointer are dropped, as the test does not fix
    // them.
    for (const std::string& line : recorder->Log())
        if (line.rfind("glDrawElements(", 0) == 0)
            draws.push_back(line.substr(0, line.find(',', line.find(',') + 1)));
    // 2,044 vertices (511 quads, 3,066 indices), then the last 4 (6 indices).
    EXPECT_EQ(draws, (std::vector<std::string>{"glDrawElements(4, 3066", "glDrawElements(4, 6"}));
    // Immediate colours are stored as bytes by truncation (0.5 gives 127).
    const auto stored = [](float value) { return static_cast<int>(value * 255.0f); };
    const std::vector<uint8_t> pixels = ReadBackBuffer();
    for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 32; ++i)
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                {
                    // Quad (i, j) owns columns 2i and 2i + 1 of rows 2j and 2j + 1. For quad (1,
                    // 1) the first byte is at (2 x 64 + 2) x 4 = 520.
                    const size_t at = ((j * 2 + dy) * 64 + i * 2 + dx) * 4;
                    // Compared exactly, which tells truncation from rounding: for i = 3 the value
                    // is 24.68, and 24 is expected, not 25.
                    ASSERT_EQ(pixels[at], stored(i / 31.0f)) << "quad " << i << ", " << j;
                    ASSERT_EQ(pixels[at + 1], stored(j / 15.0f)) << "quad " << i << ", " << j;
                    ASSERT_EQ(pixels[at + 2], 255) << "quad " << i << ", " << j;
                }
}

TEST_F(GfxDeviceSceneTest, UserProgramDrawsWithTheWorldViewProjectionOfTheDevice)
{
    CORVA_DEVICE_TEST_READY();
    const std::string text = VertexColorProgramText("");
    CreateGpuProgramOutput output;
    GpuProgram* program = device->CreateGpuProgram(text.data(), text.size(), output);
    ASSERT_NE(program, nullptr);
    ASSERT_NE(output.params, nullptr);
    // SetShaderProgram is called through GfxThreadableDevice. The cast is unchecked, so a device
    // under test must derive from that class.
    auto& threadable = static_cast<GfxThreadableDevice&>(*device);

    struct Row
    {
        const char* name;
        float worldX, viewX, projectionScaleX;
        bool setWorldAfterView;
        int litX, darkX;
    };
    // The quad covers the left half in object space.
    const Row rows[] = {
        {"identity", 0, 0, 1, true, 3, 12},
        {"world moves it right", 1, 0, 1, true, 12, 3},
        {"view moves it right", 0, 1, 1, true, 12, 3},
        {"a world set before the view is replaced by identity", 1, 0, 1, false, 3, 12},
        {"projection mirrors x", 0, 0, -1, true, 12, 3},
    };
    for (const Row& row : rows)
    {
        StartScene(kBlack);
        Matrix4x4f world, view, projection;
        world.SetIdentity();
        view.SetIdentity();
        projection.SetIdentity();
        // Element 12 is the x translation of a column-major matrix, and element 0, used for the
        // projection below, is its x scale.
        world[12] = row.worldX;
        view[12] = row.viewX;
        projection[0] = row.projectionScaleX;
        device->SetProjectionMatrix(projection);
        // The order of the two setters is what the fourth row tests. Its world would move the quad
        // to the right half, but the view set afterwards puts the world back to identity, so the
        // quad stays on the left.
        if (!row.setWorldAfterView)
            device->SetWorldMatrix(world.m_Data);
        device->SetViewMatrix(view.m_Data);
        if (row.setWorldAfterView)
            device->SetWorldMatrix(world.m_Data);
        // StartScene sets texture combiners for the fixed-function path, so the program is set
        // again after it in every pass.
        threadable.SetShaderProgram(program, output.params, nullptr);
        EXPECT_TRUE(device->IsShaderActive(kShaderVertex));
        QuadMesh mesh(*device);
        // Spans clip x from -1 to 0, pixels 0 to 7. Moving it by 1 or mirroring it puts it on
        // pixels 8 to 15, so columns 3 and 12 tell the halves apart. Mirroring also reverses the
        // winding, which does not matter here because the reset turns culling off.
        mesh.AddQuad(-1, -1, 0, 1, 0, kGreen);
        mesh.Draw();
        ExpectNear(Pixel(row.litX, 8), {0, 255, 0, 255}, 0, std::string(row.name) + ": covered");
        ExpectNear(Pixel(row.darkX, 8), {0, 0, 0, 255}, 0, std::string(row.name) + ": uncovered");
    }
    // The program is taken out of use before it is destroyed, and the check below confirms that no
    // vertex program is active any more.
    threadable.SetShaderProgram(nullptr, nullptr, nullptr);
    EXPECT_FALSE(device->IsShaderActive(kShaderVertex));
    device->DestroySubProgram(program);
}

TEST_F(GfxDeviceSceneTest, CullingFollowsTheRasterStateTheBackfaceFlagAndTheUserBackfaceMode)
{
    CORVA_DEVICE_TEST_READY();
    // The quad is counter-clockwise seen from the viewer. The front face is GL_CW while the backface flag
    // and the user mode are equal, GL_CCW while they differ.
    struct Row
    {
        int cull;
        bool backface, user, visible;
    };
    // With equal flags the front face is clockwise, so this quad shows its back: kCullBack removes
    // it and kCullFront keeps it. One flag alone turns the result round, and both together cancel
    // out, as the fifth row shows.
    const Row rows[] = {
        {kCullOff, false, false, true},  {kCullBack, false, false, false}, {kCullBack, true, false, true},
        {kCullBack, false, true, true},  {kCullBack, true, true, false},   {kCullFront, false, false, true},
        {kCullFront, true, false, false},
    };
    for (const Row& row : rows)
    {
        StartScene(kBlack);
        device->SetRasterState(device->CreateRasterState(Raster(row.cull)));
        device->SetNormalizationBackface(0, row.backface);
        device->SetUserBackfaceMode(row.user);
        QuadMesh mesh(*device);
        mesh.AddQuad(-1, -1, 1, 1, 0, kGreen);
        mesh.Draw();
        ExpectNear(Pixel(8, 8), row.visible ? Rgba{0, 255, 0, 255} : Rgba{0, 0, 0, 255}, 0,
                   "cull " + std::to_string(row.cull) + ", backface " + std::to_string(row.backface) + ", user " +
                       std::to_string(row.user));
    }
    // ResetSceneState does not cover these two flags, so the test puts them back itself.
    device->SetNormalizationBackface(0, false);
    device->SetUserBackfaceMode(false);
}

TEST_F(GfxDeviceSceneTest, ViewportAndScissorLimitWhatIsDrawn)
{
    CORVA_DEVICE_TEST_READY();
    StartScene(kBlack);
    device->SetViewport(4, 2, 8, 10);
    int viewport[4];
    device->GetViewport(viewport);
    EXPECT_EQ(std::vector<int>(viewport, viewport + 4), (std::vector<int>{4, 2, 8, 10}));
    QuadMesh mesh(*device);
    mesh.AddQuad(-1, -1, 1, 1, 0, kGreen);
    mesh.Draw();
    const std::vector<uint8_t> pixels = ReadBackBuffer();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // The rectangle starts at (4, 2) and is 8 wide and 10 high, so it covers columns 4 to
            // 11 and rows 2 to 11. The quad reaches exactly the edges of the viewport.
            const bool inside = x >= 4 && x < 12 && y >= 2 && y < 12;
            ASSERT_EQ(pixels[(y * width + x) * 4 + 1], inside ? 255 : 0) << "viewport, pixel " << x << ", " << y;
        }

    // The reset brings back the full viewport, so the next checks see the effect of the scissor
    // alone.
    StartScene(kBlack);
    device->SetScissorRect(0, 0, 5, 16);
    EXPECT_TRUE(device->IsScissorEnabled());
    QuadMesh scissored(*device);
    scissored.AddQuad(-1, -1, 1, 1, 0, kRed);
    scissored.Draw();
    // A width of 5 from column 0 covers columns 0 to 4; pixels 4 and 5 lie on either side of the
    // edge.
    ExpectNear(Pixel(4, 8), {255, 0, 0, 255}, 0, "inside the scissor rectangle");
    ExpectNear(Pixel(5, 8), {0, 0, 0, 255}, 0, "outside the scissor rectangle");
    device->DisableScissor();
    EXPECT_FALSE(device->IsScissorEnabled());
    scissored.Draw();
    ExpectNear(Pixel(12, 8), {255, 0, 0, 255}, 0, "scissor off");
    // Switched on again so that InvalidateState has an enabled scissor to forget.
    device->SetScissorRect(0, 0, 5, 16);
    device->InvalidateState();
    EXPECT_FALSE(device->IsScissorEnabled());
}

// The ES 2.0 device binds a target at the next clear or draw: a read-back straight after the switch
// still reads the target it was given, not what GL had bound before.
TEST_F(GfxDeviceSceneTest, ReadbackReadsTheTargetJustSetBeforeAnythingIsDrawnIntoIt)
{
    CORVA_DEVICE_TEST_READY();
    const int size = 8;
    RenderSurfaceHandle color = device->CreateRenderColorSurface(device->CreateTextureID(), size, size, 1, 0, 2, 0, 0);
    RenderSurfaceHandle depth = device->CreateRenderDepthSurface(TextureID(), size, size, 1, 2, 2, 0);
    ASSERT_TRUE(color.IsValid());
    BeginFrame();
    device->SetRenderTargets(1, &color, depth, 0, -1);
    ResetSceneState(*device, size, size);
    const float green[4] = {0, 1, 0, 1};
    // Green goes into the surface and blue into the back buffer further down, so the colour read
    // back tells which target was read.
    device->Clear(kGfxClearAll, green, 1.0f, 0);
    RenderSurfaceHandle back = device->GetBackBufferColorSurface();
    device->SetRenderTargets(1, &back, device->GetBackBufferDepthSurface(), 0, -1);
    ResetSceneState(*device, width, height);
    const float blue[4] = {0, 0, 1, 1};
    device->Clear(kGfxClearAll, blue, 1.0f, 0);

    // Nothing may be cleared or drawn between this switch and the read-back, since either would
    // bind the target and hide what the test is about.
    device->SetRenderTargets(1, &color, depth, 0, -1);
    // The filler is neither of the two clear colours, so memory that the read-back leaves
    // untouched fails the comparison. The image describes rows of 8 x 4 = 32 bytes without
    // padding.
    std::vector<uint8_t> memory(size * size * 4, 0x11);
    ImageReference image(size, size, size * 4, 4, memory.data());
    ASSERT_TRUE(device->ReadbackImage(image, 0, 0, size, size, 0, 0));
    // The first and the last pixel are checked, which shows that the copy reaches both ends of the
    // memory.
    EXPECT_EQ(std::vector<int>(memory.begin(), memory.begin() + 4), (std::vector<int>{0, 255, 0, 255}));
    EXPECT_EQ(std::vector<int>(memory.end() - 4, memory.end()), (std::vector<int>{0, 255, 0, 255}));
    // The back buffer becomes the target again before the surfaces are destroyed, so neither is in
    // use at that point.
    device->SetRenderTargets(1, &back, device->GetBackBufferDepthSurface(), 0, -1);
    device->DestroyRenderSurface(color);
    device->DestroyRenderSurface(depth);
}

TEST_F(GfxDeviceSceneTest, RenderTextureDrawnIntoThenSampledAndAGrabOfTheBackBuffer)
{
    CORVA_DEVICE_TEST_READY();
    const int size = 8;
    // Face -1: not a cube face.
    const TextureID colorTexture = device->CreateTextureID();
    RenderSurfaceHandle color = device->CreateRenderColorSurface(colorTexture, size, size, 1, 0, 2, 0, 0);
    RenderSurfaceHandle depth = device->CreateRenderDepthSurface(TextureID(), size, size, 1, 2, 2, 0);
    ASSERT_TRUE(color.IsValid());
    ASSERT_TRUE(depth.IsValid());
    device->SetTextureParams(colorTexture, 2, 0, 1, 1, false, 0);

    // Into the render texture: a clear and a quad over its right half.
    BeginFrame();
    device->SetRenderTargets(1, &color, depth, 0, -1);
    EXPECT_EQ(device->GetActiveRenderColorSurface(0).object, color.object);
    // Takes the surface's size, not the fixture's: a viewport of 16 x 16 would move the middle of
    // the quad's clip space off the middle of the 8 x 8 texture.
    ResetSceneState(*device, size, size);
    const float blue[4] = {0, 0, 1, 1};
    device->Clear(kGfxClearAll, blue, 1.0f, 0);
    QuadMesh half(*device);
    half.AddQuad(0, -1, 1, 1, 0, kRed);
    half.Draw();

    // Back to the back buffer: the render texture drawn over it shows both halves.
    RenderSurfaceHandle back = device->GetBackBufferColorSurface();
    // The target changes before the texture is sampled; GL does not define the result of sampling
    // a texture that is being drawn into.
    device->SetRenderTargets(1, &back, device->GetBackBufferDepthSurface(), 0, -1);
    ResetSceneState(*device, width, height);
    device->Clear(kGfxClearAll, kBlack, 1.0f, 0);
    TextureCombiners* combiners = SingleUnit(colorTexture, kTextureTimesPrevious);
    device->SetTextureCombiners(combiners, nullptr);
    QuadMesh full(*device);
    full.AddQuad(-1, -1, 1, 1, 0, kWhite);
    full.Draw();
    // The 8 texels are stretched over 16 pixels, so column 3 reads texel 1, in the blue half, and
    // column 12 reads texel 6, in the red half.
    ExpectNear(Pixel(3, 8), {0, 0, 255, 255}, 0, "left half of the render texture");
    ExpectNear(Pixel(12, 8), {255, 0, 0, 255}, 0, "right half of the render texture");

    // A grab of the 8 x 8 rectangle at (6, 4): the render texture then holds those back-buffer pixels,
    // also while unit 1, holding another texture, is the active unit (as a user program leaves it).
    const std::vector<uint8_t> backPixels = ReadBackBuffer();
    const TextureID other = MakeRGBATexture(*device, 1, 1, std::vector<uint8_t>{9, 9, 9, 9});
    // The order matters: unit 1 is set last and so remains the active one. A grab that copied into
    // whatever the active unit holds would change the other texture and leave this one as it was.
    device->SetTexture(kShaderFragment, 0, 0, colorTexture, 2, 0.0f);
    device->SetTexture(kShaderFragment, 1, 1, other, 2, 0.0f);
    // The rectangle covers columns 6 to 13 and crosses the colour border at column 8, so the grab
    // has two blue columns followed by six red ones. A wrong x offset would move that border.
    device->GrabIntoRenderTexture(color, depth, 6, 4, size, size);
    // CaptureScreenshot reads the current target, so the render texture is made the target to get
    // at its pixels.
    device->SetRenderTargets(1, &color, depth, 0, -1);
    device->SetViewport(0, 0, size, size);
    device->Clear(0, kBlack, 1.0f, 0); // binds the render texture, clears nothing
    std::vector<uint8_t> grabbed(size * size * 4);
    ASSERT_TRUE(device->CaptureScreenshot(0, 0, size, size, grabbed.data()));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(grabbed[(y * size + x) * 4 + c], backPixels[((y + 4) * width + x + 6) * 4 + c])
                    << "grabbed pixel " << x << ", " << y;
    device->DeleteTextureCombiners(combiners);
    device->DeleteTexture(other);
    device->SetRenderTargets(1, &back, device->GetBackBufferDepthSurface(), 0, -1);
    device->DestroyRenderSurface(color);
    device->DestroyRenderSurface(depth);
    device->EndFrame();
}

TEST_F(GfxDeviceSceneTest, CubeMapTexGenUnitSamplesTheFaceTheNormalPointsAt)
{
    CORVA_DEVICE_TEST_READY();
    // A 1 x 1 cube map with a colour per face: +X red, -X green, +Y blue, -Y yellow, +Z white, -Z grey.
    const uint8_t faces[6][4] = {{255, 0, 0, 255},   {0, 255, 0, 255},     {0, 0, 255, 255},
                                 {255, 255, 0, 255}, {255, 255, 255, 255}, {128, 128, 128, 255}};
    // The cube map binding is saved and put back around the raw GL calls, so that the device's own
    // record of bindings still agrees with GL.
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_CUBE_MAP, &previous);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_CUBE_MAP, name);
    // The six face targets are consecutive GL constants in the order of the colour table, so the
    // face number can simply be added.
    for (int face = 0; face < 6; ++face)
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, faces[face]);
    glBindTexture(GL_TEXTURE_CUBE_MAP, static_cast<GLuint>(previous));
    const TextureID cube = device->CreateTextureID();
    device->RegisterNativeTexture(cube, name);
    device->SetTextureParams(cube, 4, 0, 1, 1, false, 0);

    // Pairs the normal's z with the index of the expected face: 1 points at +Z, index 4, which is
    // white, and -1 at -Z, index 5, which is grey.
    for (auto [normalZ, face] : {std::pair{1.0f, 4}, std::pair{-1.0f, 5}})
    {
        StartScene(kBlack);
        environment = ShaderTexEnvDesc{};
        environment.binding.textureID = cube;
        environment.binding.flags = 4 | (5 << 4) | 0x100; // cube, texgen cube normal, identity
        environment.binding.matrix.SetIdentity();
        environment.combinerRGB = environment.combinerAlpha = kTextureTimesPrevious;
        TextureCombiners* combiners = device->CreateTextureCombiners(1, &environment);
        device->SetTextureCombiners(combiners, nullptr);
        // The unit takes its coordinates from the normal, so the device must report the normal as
        // needed, both for unit 0 and over all units, and the position as not needed.
        EXPECT_TRUE(device->IsNormalRequiredForTexGen(0));
        EXPECT_TRUE(device->IsNormalRequiredForTexGen());
        EXPECT_FALSE(device->IsPositionRequiredForTexGen(0));
        QuadMesh mesh(*device);
        mesh.AddQuad(-1, -1, 1, 1, 0, kWhite);
        // AddQuad writes normals of +1, so they are changed here, before Draw uploads the
        // vertices. The quad's own texture coordinates play no part in the result.
        for (SceneVertex& vertex : mesh.vertices)
            vertex.normal[2] = normalZ;
        mesh.Draw();
        ExpectNear(Pixel(8, 8), {faces[face][0], faces[face][1], faces[face][2], 255}, 0,
                   "normal z " + std::to_string(normalZ));
        device->DeleteTextureCombiners(combiners);
    }
    device->DeleteTexture(cube);
}

TEST_F(GfxDeviceSceneTest, ImmediateShapeCubeCoversThePixelsItsFacesProjectTo)
{
    CORVA_DEVICE_TEST_READY();
    StartScene(kBlack);
    // The expected yellow comes from this current colour, as the shape is given none of its own.
    device->SetColor(std::vector<float>{1.0f, 1.0f, 0.0f, 1.0f}.data());
    // A cube of half-extent 0.5 at the origin with identity transforms: its front face spans clip x and y
    // -0.5 to 0.5, pixels 4 to 11 of 16.
    device->ImmediateShape(0, 0, 0, 0.5f, 0);
    const std::vector<uint8_t> pixels = ReadBackBuffer();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Clip -0.5 maps to (-0.5 + 1) / 2 x 16 = 4 and 0.5 to 12, the first pixel outside.
            // With identity transforms the front and back faces fall on the same square and the
            // side faces are seen edge on, so the missing depth test does not show.
            const bool inside = x >= 4 && x < 12 && y >= 4 && y < 12;
            const uint8_t* p = &pixels[(y * width + x) * 4];
            const Rgba expected = inside ? Rgba{255, 255, 0, 255} : Rgba{0, 0, 0, 255};
            ASSERT_EQ(Rgba(p, p + 4), expected) << "pixel " << x << ", " << y;
        }
}

TEST_F(GfxDeviceSceneTest, TextureIDsAreNewAndNativeNamesRegistered)
{
    CORVA_DEVICE_TEST_READY();
    const TextureID first = device->CreateTextureID(), second = device->CreateTextureID();
    // Holds because the two IDs are created one straight after the other, with no other request
    // between them.
    EXPECT_EQ(second.m_ID, first.m_ID + 1);
    EXPECT_EQ(device->GetNativeTextureID(first), 0);
    // 77 is an arbitrary number, not a texture made by this test. The lookups just have to give
    // back what was registered, as an integer and as a pointer, while an ID without a registration
    // gives 0 or null.
    device->RegisterNativeTexture(first, 77);
    EXPECT_EQ(device->GetNativeTextureID(first), 77);
    EXPECT_EQ(device->GetNativeTexturePointer(first), reinterpret_cast<void*>(77));
    EXPECT_EQ(device->GetNativeTexturePointer(second), nullptr);
    // An ID the device never saw is ignored by DeleteTexture (no GL name to delete).
    recorder->ClearLog();
    // The second ID was created but has no native texture registered, so deleting it must not
    // reach GL. The log was emptied above, which makes the count cover this call alone.
    device->DeleteTexture(second);
    EXPECT_EQ(recorder->Count("glDeleteTextures"), 0);
}
