// Screenshots: the request's path and factor, the capture of the render manager's rectangle at
// present time, the interleaving of super-sized tiles, and the PNG the writer thread leaves,
// decoded with libpng.
#include <gtest/gtest.h>
#include <png.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/Startup/RenderManagerWindowRect.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"
#include "Runtime/Player/Screenshot/ScreenshotCapture.h"
#include "Runtime/Player/Screenshot/ScreenshotWriter.h"
#include "Runtime/Core/Objects/EngineClassTable.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Graphics/GLTextureSettings.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/GfxDevice/TextureFormat.h"

namespace
{
// The pixel a device reads back at (x, y) of the screen, y counted from the bottom, in the render
// numbered pass; the screen is at most 255 wide.
uint8_t Red(int x) { return uint8_t(10 + x); }
// The bases 10, 100 and 200 keep the three channels apart on the small screens captured here, so
// swapped channels fail a comparison.
uint8_t Green(int y) { return uint8_t(100 + y); }
uint8_t Blue(int pass) { return uint8_t(200 + pass); }

// Counts camera renders since SetUp. The device writes this number into blue, which ties each
// read-back to the render that preceded it; 0 means no render ran.
int g_RenderPasses = 0;
void CountRenderPass() { ++g_RenderPasses; }

// Stands in for the graphics device: a read-back computes each pixel from its screen position and
// the current render pass, so a test can tell from the stored file where a pixel came from.
class PatternDevice : public NullGfxDevice
{
public:
    bool CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32) override
    {
        // Recorded before the failure check, so a failed read-back counts too: with failRequest 3
        // the list already holds three entries when the call returns false.
        requests.push_back(Rectf(float(left), float(bottom), float(width), float(height)));
        if (fail || (failRequest != 0 && (int)requests.size() == failRequest))
            return false;
        // Rows bottom first, as glReadPixels gives them.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                // Indexed relative to the requested rectangle, while the colours use screen
                // coordinates. A capture from the wrong offset therefore has the right size but
                // the wrong values.
                uint8_t* pixel = rgba32 + (size_t(y) * size_t(width) + size_t(x)) * 4;
                pixel[0] = Red(left + x);
                pixel[1] = Green(bottom + y);
                pixel[2] = Blue(g_RenderPasses);
                pixel[3] = 255;
            }
        return true;
    }
    std::vector<Rectf> requests;
    bool fail = false;
    // The read-back with this number (from 1) fails; 0: none.
    int failRequest = 0;
};

// SetUp does not reset this rectangle, so a test that expects pixels must set its own before
// capturing.
Rectf g_WindowRect(0, 0, 0, 0);
bool g_HasWindowRect = true;
// The getter installed in SetUp. Without a window it reports an empty rectangle, which the capture
// treats as having nothing to read from.
void WindowRect(Rectf& rect)
{
    rect = g_HasWindowRect ? g_WindowRect : Rectf(0, 0, 0, 0);
}

struct Png
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // rows top first
};

// Decodes through libpng's simplified API into tightly packed RGB. False when the file is missing
// or cannot be decoded; the sizes in png are set only on success.
bool ReadPng(const std::string& path, Png& png)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    // Set before the buffer is sized, because PNG_IMAGE_SIZE computes the byte count from this
    // format: 3 bytes a pixel, so 36 for a 4 x 3 image.
    image.format = PNG_FORMAT_RGB;
    png.rgb.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows without padding, which is why the tests index pixels as (row *
    // width + column) * 3.
    if (!png_image_finish_read(&image, nullptr, png.rgb.data(), 0, nullptr))
        return false;
    png.width = int(image.width);
    png.height = int(image.height);
    return true;
}

bool Exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// Gives each test an emptied documents folder, a pattern device, a window getter and a counting
// render hook, and takes them down afterwards. These are process-wide settings, so a test that
// changes another one, such as the anisotropy limits, restores it itself.
class ScreenshotTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* scratch = std::getenv("CORVA_TEST_SCRATCH");
        documents = std::string(scratch && *scratch ? scratch : "/tmp") + "/screenshot-documents";
        // Removes files left by an earlier test or run; otherwise a check that a file exists, or
        // does not, could be answered by an old one.
        std::system(("rm -rf '" + documents + "'").c_str());
        setenv("CORVA_DOCUMENTS_DIR", documents.c_str(), 1);
        SetGfxDevice(&device);
        SetRenderManagerWindowRectGetter(&WindowRect);
        g_HasWindowRect = true;
        g_RenderPasses = 0;
        // Copied before the hook is replaced, so that TearDown can put the whole set of services
        // back, including hooks a test swaps itself.
        savedServices = GetPlayerLoopServices();
        GetPlayerLoopServices().renderCameras = &CountRenderPass;
    }
    void TearDown() override
    {
        // Joined first: a writer still storing its file would otherwise run on into the next
        // SetUp, which deletes the folder.
        WaitForScreenshotWriter();
        GetPlayerLoopServices() = savedServices;
        SetRenderManagerWindowRectGetter(nullptr);
        // The device is a member of the fixture and dies with it, so the global pointer must not
        // keep its address.
        SetGfxDevice(nullptr);
        unsetenv("CORVA_DOCUMENTS_DIR");
    }
    std::string documents;
    PatternDevice device;
    PlayerLoopServices savedServices;
};

TEST_F(ScreenshotTest, TheRequestJoinsTheDocumentsFolderAndLimitsTheFactor)
{
    EXPECT_FALSE(IsScreenshotPending());
    // Pairs of asked and kept factor: -3 is raised to 0 and 20 lowered to 16, while the values
    // from 0 to 16 stay as they are.
    const std::pair<int, int> factors[] = {{-3, 0}, {0, 0}, {1, 1}, {2, 2}, {16, 16}, {20, 16}};
    for (const auto& [asked, kept] : factors)
    {
        CaptureScreenshot("shot.png", asked);
        EXPECT_TRUE(IsScreenshotPending());
        EXPECT_EQ(GetPendingScreenshotSuperSize(), kept) << asked;
    }
    EXPECT_EQ(GetPendingScreenshotPath(), documents + "/shot.png");
    CaptureScreenshot("second.png", 0);
    EXPECT_EQ(GetPendingScreenshotPath(), documents + "/second.png") << "a new request replaces the pending one";
    // Nothing to capture from: the request still ends.
    g_HasWindowRect = false;
    // Started only now, so the line count below covers the capture alone and not the requests
    // before it.
    CoreTesting::LogCapture log;
    CaptureScreenshotNow();
    // The request is taken out before the rectangle is looked at, so a failed capture is not tried
    // again at the next present.
    EXPECT_FALSE(IsScreenshotPending());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("Failed to capture screen shot"), std::string::npos) << log.Lines()[0];
}

TEST_F(ScreenshotTest, TheWindowRectangleIsCapturedAndWrittenTopRowFirst)
{
    // Truncated to whole pixels: (2, 1) and 4 x 3.
    g_WindowRect = Rectf(2.75f, 1.5f, 4.9f, 3.2f);
    // Both requests come before the one present, so the second overwrites the first and a single
    // read-back follows.
    CaptureScreenshot("first.png", 1);
    CaptureScreenshot("frame.png", 1);
    CaptureScreenshotNow();
    EXPECT_FALSE(IsScreenshotPending());
    WaitForScreenshotWriter();
    ASSERT_EQ(device.requests.size(), 1u);
    EXPECT_EQ(device.requests[0], Rectf(2, 1, 4, 3));
    EXPECT_EQ(g_RenderPasses, 0) << "a factor below 2 reads the frame as rendered";
    EXPECT_FALSE(Exists(documents + "/first.png")) << "only the second of two requests is written";
    Png png;
    ASSERT_TRUE(ReadPng(documents + "/frame.png", png));
    ASSERT_EQ(png.width, 4);
    ASSERT_EQ(png.height, 3);
    // Traced at two corners: row 0, column 0 holds red 12 and green 103; row 2, column 3 holds red
    // 15 and green 101.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
        {
            const uint8_t* pixel = &png.rgb[(size_t(row) * 4 + size_t(column)) * 3];
            // The file's first row is the top of the screen: y = 1 + 2 - row.
            EXPECT_EQ(pixel[0], Red(2 + column)) << row << "," << column;
            EXPECT_EQ(pixel[1], Green(1 + 2 - row)) << row << "," << column;
            EXPECT_EQ(pixel[2], Blue(0));
        }
}

TEST_F(ScreenshotTest, ASuperSizedShotInterleavesOneRenderPerTile)
{
    g_WindowRect = Rectf(0, 0, 3, 2);
    const int n = 2;
    CaptureScreenshot("big.png", n);
    CaptureScreenshotNow();
    WaitForScreenshotWriter();
    // Factor 2 gives four tiles, and each needs its own render followed by its own read-back.
    EXPECT_EQ(g_RenderPasses, n * n);
    EXPECT_EQ(device.requests.size(), size_t(n * n));
    Png png;
    ASSERT_TRUE(ReadPng(documents + "/big.png", png));
    ASSERT_EQ(png.width, 6);
    ASSERT_EQ(png.height, 4);
    // Tile (row i, column j) is render pass i * n + j + 1 and gives result pixel (x n + j, y n + i),
    // y counted from the bottom; the file's rows are top first.
    for (int fileRow = 0; fileRow < 4; ++fileRow)
        for (int column = 0; column < 6; ++column)
        {
            const int resultY = 3 - fileRow;
            // Inverts the interleaving. File row 1, column 3 is resultY 2, so x = 1, j = 1, y = 1
            // and i = 0: red 11, green 101 and blue 202, from the second render.
            const int x = column / n, j = column % n, y = resultY / n, i = resultY % n;
            const uint8_t* pixel = &png.rgb[(size_t(fileRow) * 6 + size_t(column)) * 3];
            EXPECT_EQ(pixel[0], Red(x)) << fileRow << "," << column;
            EXPECT_EQ(pixel[1], Green(y)) << fileRow << "," << column;
            EXPECT_EQ(pixel[2], Blue(i * n + j + 1)) << fileRow << "," << column;
        }
}

// What the renders of a super-sized shot see of the texture settings.
struct SeenDuringRender
{
    Texture2D* withMipmaps = nullptr;
    Texture2D* withoutMipmaps = nullptr;
    std::vector<float> withBias, withoutBias;
    std::vector<std::pair<int, int>> aniso;
};
// The render hook takes no arguments, so the running test passes its record through this pointer.
// It must be set before the hook can run.
SeenDuringRender* g_Seen = nullptr;
void RecordTextureSettings()
{
    // This hook replaces CountRenderPass, so it has to advance the pass number itself.
    ++g_RenderPasses;
    g_Seen->withBias.push_back(g_Seen->withMipmaps->GetSettings().m_MipBias);
    g_Seen->withoutBias.push_back(g_Seen->withoutMipmaps->GetSettings().m_MipBias);
    int minimum = 0, maximum = 0;
    GLTextureSettings::GetAnisoLimits(minimum, maximum);
    g_Seen->aniso.push_back({minimum, maximum});
}

TEST_F(ScreenshotTest, ASuperSizedShotSharpensMipmappedTexturesAndAnisotropyAndRestoresThemAfter)
{
    // The static's initialiser runs once per process, so repeating the test does not register the
    // classes again.
    static const bool registered = [] {
        RegisterTextureClasses();
        RegisterEngineClassCallbacks();
        Object::InitializeAllClasses();
        return true;
    }();
    (void)registered;
    SeenDuringRender seen;
    seen.withMipmaps = CreateTexture2D(kMemTexture);
    seen.withoutMipmaps = CreateTexture2D(kMemTexture);
    // The two textures differ only in the argument that is 1 here and 0 below; the HasMipMap
    // checks confirm that it produced one texture with mipmaps and one without.
    ASSERT_TRUE(seen.withMipmaps->InitTexture(4, 4, kTexFormatRGBA32, 1, 1));
    ASSERT_TRUE(seen.withoutMipmaps->InitTexture(4, 4, kTexFormatRGBA32, 0, 1));
    ASSERT_TRUE(seen.withMipmaps->HasMipMap());
    ASSERT_FALSE(seen.withoutMipmaps->HasMipMap());
    // Two different biases, neither of them 0, so a value that is reset instead of restored, or
    // given to the wrong texture, is noticed.
    seen.withMipmaps->GetSettings().m_MipBias = 0.5f;
    seen.withoutMipmaps->GetSettings().m_MipBias = 0.25f;
    int savedMin = 0, savedMax = 0;
    GLTextureSettings::GetAnisoLimits(savedMin, savedMax);
    // Limits other than the 16 and 16 used during the shot; with equal values a missing restore
    // would go unseen.
    GLTextureSettings::SetAnisoLimits(2, 8);
    g_Seen = &seen;
    GetPlayerLoopServices().renderCameras = &RecordTextureSettings;

    g_WindowRect = Rectf(0, 0, 2, 2);
    CaptureScreenshot("sharp.png", 4);
    CaptureScreenshotNow();
    WaitForScreenshotWriter();
    // Factor 4: 16 renders, each with the mipmapped bias lowered by 1 + log2(4) = 3.
    ASSERT_EQ(seen.withBias.size(), 16u);
    for (size_t pass = 0; pass < seen.withBias.size(); ++pass)
    {
        // The same -2.5 is expected in all 16 passes: the bias is lowered once for the whole shot,
        // not again for each tile.
        EXPECT_FLOAT_EQ(seen.withBias[pass], 0.5f - 3.0f) << pass;
        EXPECT_FLOAT_EQ(seen.withoutBias[pass], 0.25f) << "a texture without mipmaps keeps its bias";
        EXPECT_EQ(seen.aniso[pass], (std::pair<int, int>(16, 16)));
    }
    // The settings come back when the capture's guard object is destroyed, before
    // CaptureScreenshotNow returns; the writer thread plays no part in it.
    EXPECT_FLOAT_EQ(seen.withMipmaps->GetSettings().m_MipBias, 0.5f);
    EXPECT_FLOAT_EQ(seen.withoutMipmaps->GetSettings().m_MipBias, 0.25f);
    int minimum = 0, maximum = 0;
    GLTextureSettings::GetAnisoLimits(minimum, maximum);
    EXPECT_EQ(minimum, 2);
    EXPECT_EQ(maximum, 8);

    Png png;
    ASSERT_TRUE(ReadPng(documents + "/sharp.png", png));
    EXPECT_EQ(png.width, 8);
    EXPECT_EQ(png.height, 8);
    // The record is a local of this test, so the pointer is cleared before it goes out of scope.
    g_Seen = nullptr;
    GLTextureSettings::SetAnisoLimits(savedMin, savedMax);
    DestroySingleObject(seen.withMipmaps);
    DestroySingleObject(seen.withoutMipmaps);
}

TEST_F(ScreenshotTest, FailuresToReadOrToStoreAreLoggedAndLeaveNoFile)
{
    g_WindowRect = Rectf(0, 0, 2, 2);
    device.fail = true;
    {
        // Each half has its own log capture, so that one failure's line does not count towards the
        // other's.
        CoreTesting::LogCapture log;
        CaptureScreenshot("unread.png", 0);
        CaptureScreenshotNow();
        WaitForScreenshotWriter();
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("Failed to capture screen shot"), std::string::npos) << log.Lines()[0];
        EXPECT_FALSE(Exists(documents + "/unread.png"));
    }
    device.fail = false;
    {
        CoreTesting::LogCapture log;
        // The name is relative and has no ".." part, so it is accepted and the read-back succeeds;
        // the failure comes only on the writer thread, when the file cannot be stored in the
        // missing folder.
        CaptureScreenshot("no-such-folder/shot.png", 0);
        CaptureScreenshotNow();
        // The store error is logged from the writer thread, so it must be joined before the lines
        // are counted.
        WaitForScreenshotWriter();
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("Failed to store screen shot"), std::string::npos) << log.Lines()[0];
    }
    // The writer is reused for the next shot.
    CaptureScreenshot("after.png", 0);
    CaptureScreenshotNow();
    WaitForScreenshotWriter();
    Png png;
    EXPECT_TRUE(ReadPng(documents + "/after.png", png));
}

// A super-sized shot checks every tile's read-back: one that fails drops the whole image.
TEST_F(ScreenshotTest, ASuperSizedShotWithAFailedTileIsLoggedAndWritesNothing)
{
    g_WindowRect = Rectf(0, 0, 3, 2);
    // Request 3 of 4 is tile i = 1, j = 0. Two tiles have been copied into the image by then, and
    // the capture must discard them instead of writing a partly filled picture.
    device.failRequest = 3;
    CoreTesting::LogCapture log;
    CaptureScreenshot("torn.png", 2);
    CaptureScreenshotNow();
    WaitForScreenshotWriter();
    EXPECT_EQ(device.requests.size(), 3u) << "the capture stops at the failed tile";
    // One line only: the empty image makes the capture return before the writer starts, so no
    // store error follows.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("Failed to capture screen shot"), std::string::npos) << log.Lines()[0];
    EXPECT_FALSE(Exists(documents + "/torn.png"));
    EXPECT_FALSE(IsScreenshotPending());
}

// An image this machine cannot hold (65,536 squared pixels at 16 x 16) fails the capture before
// any render, instead of the process.
TEST_F(ScreenshotTest, ASuperSizeTooLargeToAllocateIsLoggedAndRendersNothing)
{
    // 2^32 pixels times 256 tiles times 4 bytes is 2^42 bytes, or 4 TiB. That fits in 64 bits, so
    // on a 64-bit build the size check lets it pass and it is the trial allocation that has to
    // fail.
    g_WindowRect = Rectf(0, 0, 65536, 65536);
    CoreTesting::LogCapture log;
    CaptureScreenshot("huge.png", 16);
    CaptureScreenshotNow();
    WaitForScreenshotWriter();
    // Both sizes are probed before the first tile, hence no render and no read-back.
    EXPECT_EQ(g_RenderPasses, 0);
    EXPECT_TRUE(device.requests.empty());
    // The allocator reports the block it could not get; the capture names its own failure last.
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_NE(log.Lines().back().find("Failed to capture screen shot"), std::string::npos) << log.Lines().back();
    EXPECT_FALSE(Exists(documents + "/huge.png"));
}

// Script names stay inside the Documents folder: an absolute name or one with a ".." part is
// refused with an error naming it and nothing is captured; ".." inside a name is only a name.
TEST_F(ScreenshotTest, AbsoluteNamesAndDotDotPartsAreRefused)
{
    g_WindowRect = Rectf(0, 0, 2, 2);
    for (const char* name : {"/tmp/escaped.png", "../escaped.png", "shots/../../escaped.png", "..", ""})
    {
        SCOPED_TRACE(name);
        CoreTesting::LogCapture log;
        CaptureScreenshot(name, 0);
        EXPECT_FALSE(IsScreenshotPending());
        // With nothing pending this returns without logging, so the single line expected below is
        // the refusal itself.
        CaptureScreenshotNow();
        WaitForScreenshotWriter();
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find(std::string("'") + name + "' is refused"), std::string::npos) << log.Lines()[0];
    }
    EXPECT_TRUE(device.requests.empty()) << "nothing was captured";
    // Where "../escaped.png" and "shots/../../escaped.png" would both have landed, one level above
    // the documents folder.
    EXPECT_FALSE(Exists(documents + "/../escaped.png"));
    CaptureScreenshot("odd..name.png", 0);
    EXPECT_EQ(GetPendingScreenshotPath(), documents + "/odd..name.png");
    // Carried through to the file, to show that an accepted name is also stored under exactly that
    // name.
    CaptureScreenshotNow();
    WaitForScreenshotWriter();
    EXPECT_TRUE(Exists(documents + "/odd..name.png"));
}
} // namespace
