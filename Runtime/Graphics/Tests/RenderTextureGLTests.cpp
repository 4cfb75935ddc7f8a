// Render textures on the real GL ES device of the binary: made on first activation, drawn into, read
// back directly and by sampling them into the back buffer; a depth render texture, a multisampled one
// resolved when another target becomes active (ES 3.0), the size halving against a lowered maximum,
// the device's memory total, releasing everything, and grabbing part of the back buffer.
#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/GLES/Tests/GLCallRecorder.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureCombiners.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceSceneSupport.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTextureFormat.h"

namespace
{
using Bytes = std::vector<uint8_t>;

// The byte colours go to quad vertices, and the float ones further down to clears.
const uint8_t kRed[4] = {255, 0, 0, 255};
const uint8_t kGreen[4] = {0, 255, 0, 255};
const uint8_t kWhite[4] = {255, 255, 255, 255};
const float kBlue[4] = {0, 0, 1, 1};
const float kBlack[4] = {0, 0, 0, 1};
// Combiner word: texture (source 1) modulated (1) with the previous stage (0), enabled.
constexpr uint32_t kTextureTimesPrevious = 1u << 16 | 1u << 8 | 0u | 1u << 24;

// Fixture that draws with the real device into render textures and a small back buffer. A test
// calls Prepare first, gets its textures from Make, and checks pixels either in the active target
// or after sampling a texture into the back buffer.
class RenderTextureGL : public GfxDeviceGLTest
{
protected:
    RenderTextureGL()
    {
        // The expected pixels below depend on this 32 x 32 size. A 16 x 8 texture stretched over
        // it covers 2 x 4 pixels per texel.
        width = 32;
        height = 32;
    }
    void Prepare()
    {
        // A static local is initialised once per process, so the class is registered a single time
        // however many tests call Prepare.
        static const bool registered = [] {
            RegisterRenderTextureClass();
            Object::InitializeAllClasses();
            return true;
        }();
        (void)registered;
        // The static RenderTexture functions reach the device through the global pointer, so it
        // has to name the device this fixture draws with.
        SetGfxDevice(device);
        BeginFrame();
    }
    // Textures and combiners are given back while the device still exists, and the base class is
    // torn down last. With a null device there is nothing to give back and the list is simply
    // emptied.
    void TearDown() override
    {
        if (device != nullptr)
        {
            // The back buffer is made active first, so that no texture is destroyed while it is
            // the current target.
            RenderTexture::SetActive(nullptr);
            for (Object* object : objects)
                DestroySingleObject(object);
            if (combiners != nullptr)
                device->DeleteTextureCombiners(combiners);
        }
        objects.clear();
        GfxDeviceGLTest::TearDown();
    }
    // Sets up a description and runs the load step last, so that its rules see the final values.
    // No surface exists yet when it returns: that takes Create or SetActive. The object is listed
    // at once, so TearDown destroys it even if the test stops early.
    RenderTexture* Make(int w, int h, int colorFormat = 0, int depthFormat = 2)
    {
        auto* texture = static_cast<RenderTexture*>(
            Object::Produce(RenderTexture::ClassID, 0, kMemTexture, kCreateAndRegister));
        objects.push_back(texture);
        texture->ResetToDefaults();
        texture->SetWidth(w);
        texture->SetHeight(h);
        texture->SetColorFormat(colorFormat);
        texture->SetDepthFormat(depthFormat);
        // Point sampling: every texel read back as it is.
        texture->GetSettings().m_FilterMode = 0;
        texture->OnAfterLoad(4);
        return texture;
    }
    // RGBA bytes of the active target's rectangle, bottom row first.
    Bytes ReadActive(int x, int y, int w, int h)
    {
        // A clear of nothing makes the device bind the target it was given.
        device->Clear(0, kBlack, 1.0f, 0);
        // The cast makes the product a size_t from the first factor on. A 16 x 8 rectangle needs
        // 512 bytes.
        Bytes pixels((size_t)w * h * 4);
        EXPECT_TRUE(device->CaptureScreenshot(x, y, w, h, pixels.data()));
        return pixels;
    }
    // A full-screen quad into the back buffer sampling the texture through one fixed-function unit.
    void SampleIntoBackBuffer(TextureID texture)
    {
        // Leaving the texture first means it is not drawn into and sampled at once. For a
        // multisampled texture that is still active, leaving it is also what resolves it.
        RenderTexture::SetActive(nullptr);
        ResetSceneState(*device, width, height);
        device->Clear(kGfxClearAll, kBlack, 1.0f, 0);
        environment = ShaderTexEnvDesc{};
        environment.binding.textureID = texture;
        environment.binding.flags = 2 | 0x100;
        environment.binding.matrix.SetIdentity();
        environment.combinerRGB = environment.combinerAlpha = kTextureTimesPrevious;
        // Combiners from an earlier call are deleted before the member is overwritten, which
        // leaves one set for TearDown to delete.
        if (combiners != nullptr)
            device->DeleteTextureCombiners(combiners);
        combiners = device->CreateTextureCombiners(1, &environment);
        // A failed assertion returns from this helper only, and the test that called it goes on.
        ASSERT_NE(combiners, nullptr);
        device->SetTextureCombiners(combiners, nullptr);
        QuadMesh full(*device);
        // White vertices leave the product of texture and previous stage equal to the texel, so
        // the back buffer can be compared with the texture's own bytes.
        full.AddQuad(-1, -1, 1, 1, 0, kWhite);
        full.Draw();
    }

    std::vector<Object*> objects;
    ShaderTexEnvDesc environment;
    TextureCombiners* combiners = nullptr;
};

// Picks one RGBA pixel out of tightly packed rows. The row width is that of the rectangle that was
// read, not of the target: with 16, pixel (3, 8) starts at byte (8 x 16 + 3) x 4 = 524, and a 1 x
// 1 read passes 1. The bytes are returned as ints so that a failed comparison prints numbers.
std::vector<int> At(const Bytes& pixels, int rowWidth, int x, int y)
{
    const size_t i = ((size_t)y * rowWidth + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

TEST_F(RenderTextureGL, MadeOnFirstActivationDrawnIntoAndSampled)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    // Memory is compared with this starting value, so whatever the device already counts does not
    // matter.
    const int64_t memoryBefore = device->GetFrameStats().GetRenderTextureBytes();
    RenderTexture* texture = Make(16, 8);
    EXPECT_FALSE(texture->IsCreated());
    ASSERT_TRUE(RenderTexture::SetActive(texture));
    ASSERT_TRUE(texture->IsCreated());
    EXPECT_EQ(RenderTexture::GetActive(), texture);
    int viewport[4];
    device->GetViewport(viewport);
    EXPECT_EQ((std::vector<int>(viewport, viewport + 4)), (std::vector<int>{0, 0, 16, 8}));
    // 16 x 8 x 4 colour + 16 x 8 x 4 depth.
    EXPECT_EQ(device->GetFrameStats().GetRenderTextureBytes() - memoryBefore, 1024);

    // Blue everywhere, red over the right half, green over the top half of the left half.
    ResetSceneState(*device, 16, 8);
    device->Clear(kGfxClearAll, kBlue, 1.0f, 0);
    QuadMesh mesh(*device);
    // Corners are in clip space. x from 0 to 1 covers columns 8 to 15, and in the next quad y from
    // 0 to 1 covers rows 4 to 7.
    mesh.AddQuad(0, -1, 1, 1, 0, kRed);
    mesh.AddQuad(-1, 0, 0, 1, 0, kGreen);
    mesh.Draw();
    const Bytes inside = ReadActive(0, 0, 16, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
        {
            // Row 0 is the bottom row, so the green upper half is y >= 4.
            const std::vector<int> expected = x >= 8 ? std::vector<int>{255, 0, 0, 255}
                                              : y >= 4 ? std::vector<int>{0, 255, 0, 255}
                                                       : std::vector<int>{0, 0, 255, 255};
            ASSERT_EQ(At(inside, 16, x, y), expected) << "render texture pixel " << x << ", " << y;
        }

    // Drawn over the 32 x 32 back buffer, every back-buffer pixel shows the texel under it.
    SampleIntoBackBuffer(texture->GetTextureID());
    device->GetViewport(viewport);
    EXPECT_EQ((std::vector<int>(viewport, viewport + 4)), (std::vector<int>{0, 0, 32, 32}));
    const Bytes back = ReadBackBuffer();
    // Back-buffer pixel (5, 9) must show texel (5 / 2, 9 / 4) = (2, 2), which is blue. The
    // expected value comes from the bytes read earlier, so both ways of reading are checked
    // against each other.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(At(back, 32, x, y), At(inside, 16, x / 2, y / 4)) << "back-buffer pixel " << x << ", " << y;

    // The back buffer is active by now, so this releases a texture that is not the current target.
    texture->Release();
    EXPECT_EQ(device->GetFrameStats().GetRenderTextureBytes(), memoryBefore);
}

TEST_F(RenderTextureGL, DepthRenderTextureHoldsTheDepthOfWhatWasDrawn)
{
    CORVA_DEVICE_TEST_READY();
    // Both devices have depth textures on Mesa.
    ASSERT_TRUE(GetGraphicsCaps().hasNativeDepthTexture);
    Prepare();
    RenderTexture* texture = Make(16, 16, kRTFormatDepth, kDepthFormat24);
    ASSERT_TRUE(RenderTexture::SetActive(texture));
    EXPECT_FALSE(texture->IsDepthTexture()) << "the texture is the depth itself";
    ResetSceneState(*device, 16, 16);
    device->Clear(kGfxClearDepth, kBlack, 1.0f, 0);
    // The always function lets both quads through whatever depth is stored.
    device->SetDepthState(device->CreateDepthState(Depth(true, kFuncAlways)));
    // Clip z 0 is depth 0.5; clip z 0.5 is depth 0.75; cleared depth 1.
    QuadMesh mesh(*device);
    mesh.AddQuad(-1, -1, 0, 1, 0.0f, kWhite);
    mesh.AddQuad(0, -1, 1, 0, 0.5f, kWhite);
    mesh.Draw();

    SampleIntoBackBuffer(texture->GetTextureID());
    const Bytes back = ReadBackBuffer();
    // Probes are back-buffer pixels, two to a texel each way. (28, 4) is texel (14, 2) in the
    // lower right quad, where depth 0.75 x 255 gives 191. (28, 28) was not drawn over and keeps
    // the cleared 1, so 255. Red alone is compared, with a tolerance of 2 for rounding.
    struct Probe
    {
        int x, y, depthByte;
    } probes[] = {{4, 4, 128}, {4, 28, 128}, {28, 4, 191}, {28, 28, 255}};
    for (const Probe& p : probes)
        EXPECT_NEAR(At(back, 32, p.x, p.y)[0], p.depthByte, 2) << p.x << ", " << p.y;
}

TEST_F(RenderTextureGL, MultisampledTextureIsResolvedWhenAnotherTargetBecomesActive)
{
    CORVA_DEVICE_TEST_READY();
#if CORVA_TEST_GLES_API == 3
    Prepare();
    ASSERT_TRUE(GetGraphicsCaps().hasMultisample);
    RenderTexture* msaa = Make(16, 16);
    msaa->SetAntiAliasing(2);
    RenderTexture* other = Make(8, 8);
    ASSERT_TRUE(RenderTexture::SetActive(msaa));
    ASSERT_TRUE(msaa->GetResolveSurface().IsValid()) << "no direct multisampled rendering into textures here";
    EXPECT_EQ(msaa->GetColorSurface().object->samples, 2);
    ResetSceneState(*device, 16, 16);
    device->Clear(kGfxClearAll, kBlue, 1.0f, 0);
    QuadMesh mesh(*device);
    // The quad ends exactly between columns 7 and 8, so both samples of a pixel agree and the
    // resolved colours can be compared exactly.
    mesh.AddQuad(-1, -1, 0, 1, 0, kRed);
    mesh.Draw();
    // Switching to another render texture resolves the multisampled one into its texture.
    ASSERT_TRUE(RenderTexture::SetActive(other));
    ResetSceneState(*device, 8, 8);
    device->Clear(kGfxClearAll, kBlack, 1.0f, 0);

    SampleIntoBackBuffer(msaa->GetTextureID());
    const Bytes back = ReadBackBuffer();
    // Texture columns 0 to 7 are red and cover back-buffer columns 0 to 15.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(At(back, 32, x, y), (x < 16 ? std::vector<int>{255, 0, 0, 255} : std::vector<int>{0, 0, 255, 255}))
                << x << ", " << y;
#else
    // The ES 2.0 device has no multisampled render targets on this driver: one sample, no resolve.
    Prepare();
    RenderTexture* msaa = Make(16, 16);
    msaa->SetAntiAliasing(2);
    ASSERT_TRUE(RenderTexture::SetActive(msaa));
    // The single-sample expectations hold only without the capability. With it, this branch checks
    // no more than that activation succeeds.
    if (!GetGraphicsCaps().hasMultisample)
    {
        EXPECT_EQ(msaa->GetColorSurface().object->samples, 1);
        EXPECT_FALSE(msaa->GetResolveSurface().IsValid());
    }
#endif
}

TEST_F(RenderTextureGL, SizesAboveTheMaximumAreHalvedBeforeTheDeviceSeesThem)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    GetGraphicsCaps().maxRenderTextureSize = 1024;
    // Halved twice, from 4096 x 2048 over 2048 x 1024 to 1024 x 512, so the shape is kept.
    RenderTexture* large = Make(4096, 2048);
    ASSERT_TRUE(RenderTexture::SetActive(large));
    EXPECT_EQ(large->GetWidth(), 1024);
    EXPECT_EQ(large->GetHeight(), 512);
    EXPECT_EQ(large->GetColorSurface().object->width, 1024);
    int viewport[4];
    device->GetViewport(viewport);
    EXPECT_EQ((std::vector<int>(viewport, viewport + 4)), (std::vector<int>{0, 0, 1024, 512}));
    device->Clear(kGfxClearAll, kBlue, 1.0f, 0);
    // The last pixel of the reduced size is read back, which shows that the storage really reaches
    // that far.
    const Bytes corner = ReadActive(1023, 511, 1, 1);
    EXPECT_EQ(At(corner, 1, 0, 0), (std::vector<int>{0, 0, 255, 255}));

    CoreTesting::LogCapture log;
    // Neither side is a power of two, and here the size is refused where the one above was halved.
    RenderTexture* odd = Make(3000, 2000);
    RenderTexture::SetActive(odd);
    EXPECT_EQ(RenderTexture::GetActive(), nullptr) << "the back buffer stands in";
    EXPECT_EQ(log.Count("RenderTexture.Create failed: requested size is too large."), 1);
    EXPECT_FALSE(odd->IsCreated());
}

TEST_F(RenderTextureGL, ReleaseAllLeavesNoSurfaceAndTexturesComeBackOnTheirNextActivation)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    const int64_t memoryBefore = device->GetFrameStats().GetRenderTextureBytes();
    RenderTexture* a = Make(16, 16);
    // This one has no depth surface and 2 bytes a pixel, so it adds 8 x 8 x 2 = 128 bytes.
    RenderTexture* b = Make(8, 8, kRTFormatRGB565, kDepthFormatNone);
    // One texture is created without being activated and the other by activation, and ReleaseAll
    // has to reach both.
    ASSERT_TRUE(a->Create());
    ASSERT_TRUE(RenderTexture::SetActive(b));
    // 16 x 16 x (4 + 4) + 8 x 8 x 2.
    EXPECT_EQ(device->GetFrameStats().GetRenderTextureBytes() - memoryBefore, 2048 + 128);
    RenderTexture::ReleaseAll();
    EXPECT_FALSE(a->IsCreated());
    EXPECT_FALSE(b->IsCreated());
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    EXPECT_EQ(device->GetFrameStats().GetRenderTextureBytes(), memoryBefore);

    // The description outlives the release, so activation alone makes the surfaces again.
    ASSERT_TRUE(RenderTexture::SetActive(a));
    ResetSceneState(*device, 16, 16);
    device->Clear(kGfxClearAll, kBlue, 1.0f, 0);
    EXPECT_EQ(At(ReadActive(5, 5, 1, 1), 1, 0, 0), (std::vector<int>{0, 0, 255, 255}));
}

TEST_F(RenderTextureGL, GrabPixelsCopiesTheNamedRegionOfTheBackBuffer)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    // A back buffer in which every pixel differs: a texture of distinct texels drawn 1:1.
    Bytes texels(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
        {
            uint8_t* t = &texels[(y * 32 + x) * 4];
            // The largest values are 31 x 8 = 248 and 62 x 4 = 248, so nothing wraps in a byte.
            // Red gives the column and green the row, which makes each pixel unique.
            t[0] = (uint8_t)(x * 8);
            t[1] = (uint8_t)(y * 8);
            t[2] = (uint8_t)((x + y) * 4);
            t[3] = 255;
        }
    const TextureID source = MakeRGBATexture(*device, 32, 32, texels);
    SampleIntoBackBuffer(source);
    const Bytes back = ReadBackBuffer();
    // Pixel (3, 5) is 3 x 8, 5 x 8 and 8 x 4. This confirms the 1:1 drawing before the grab is
    // judged by it.
    ASSERT_EQ(At(back, 32, 3, 5), (std::vector<int>{24, 40, 32, 255}));

    RenderTexture* texture = Make(16, 16);
    const int before = device->GetGrabCount();
    // The region covers columns 6 to 21 and rows 4 to 19, wholly inside the back buffer, so no
    // clipping takes part. The return value is the device's grab count after the grab.
    EXPECT_EQ(RenderTexture::GrabPixels(texture, 6, 4, 16, 16), before + 1);
    ASSERT_TRUE(RenderTexture::SetActive(texture));
    const Bytes grabbed = ReadActive(0, 0, 16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(At(grabbed, 16, x, y), At(back, 32, x + 6, y + 4)) << "grabbed pixel " << x << ", " << y;
    RenderTexture::SetActive(nullptr);
    // The source texture was made directly on the device and is not in the object list, so
    // TearDown would not delete it.
    device->DeleteTexture(source);
}
TEST_F(RenderTextureGL, AContextLossReleasesEveryRenderTextureWhichComesBackInTheNewContext)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    RenderTexture* texture = Make(16, 16);
    ASSERT_TRUE(RenderTexture::SetActive(texture));
    RenderTexture::SetActive(nullptr);
    ASSERT_TRUE(SwitchToNewContext()) << "no second GL ES context";
    GraphicsReloadSteps steps;
    steps.releaseRenderTextures = &RenderTexture::ReleaseAll;
    // The reset releases render textures through this step. The empty steps set afterwards keep it
    // from running in later resets.
    SetGraphicsReloadSteps(steps);
    // The log is emptied here so that the loop below judges the reset's own GL calls alone.
    recorder->ClearLog();
    device->ResetDynamicResources();
    SetGraphicsReloadSteps(GraphicsReloadSteps{});
    // rfind with position 0 finds the text only at the start of a line. Names of the lost context
    // mean nothing in the new one, where the same number may belong to another object.
    for (const std::string& line : recorder->Log())
        EXPECT_NE(line.rfind("glDelete", 0), 0u) << "a name of the lost context reached GL: " << line;
    EXPECT_FALSE(texture->IsCreated());
    // The new context needs its back buffer attached and a frame begun before anything is drawn.
    AttachBackBuffer();
    BeginFrame();

    ASSERT_TRUE(RenderTexture::SetActive(texture));
    ResetSceneState(*device, 16, 16);
    device->Clear(kGfxClearAll, kBlue, 1.0f, 0);
    QuadMesh mesh(*device);
    mesh.AddQuad(-1, -1, 0, 1, 0, kRed);
    mesh.Draw();
    const Bytes pixels = ReadActive(0, 0, 16, 16);
    // Column 3 lies under the red quad and column 12 shows the clear, so both drawing and clearing
    // work on the recreated surfaces.
    EXPECT_EQ(At(pixels, 16, 3, 8), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(At(pixels, 16, 12, 8), (std::vector<int>{0, 0, 255, 255}));
}
} // namespace
