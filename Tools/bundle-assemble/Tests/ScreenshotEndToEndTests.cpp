// Screenshots through the application: an orthographic camera looks down on a quad textured with
// a point-filtered checker whose cell edges fall a quarter pixel inside screen pixels, and a script
// asks for shots at factors 1, 2 and 4. Each file (read with libpng) is the screen times the factor
// and, away from cell edges, equals the checker sampled where the tiles' sub-pixel shifts put each
// pixel centre (worked out here from the camera and the quad), which unshifted tiles do not give.
// The frames before and after show the camera as it was; two requests in one frame write only the
// second; names outside the Documents folder write nothing and are logged.
#include <gtest/gtest.h>

#include <png.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/Graphics/HeadlessGLContext.h"
#include "Platform/Graphics/Tests/GLTestRequirement.h"
#include "Platform/System/Tests/CommandRun.h"
#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"

namespace fs = std::filesystem;

namespace
{
using namespace EndToEnd;

// The scene: a 480 x 320 screen (240 x 160 points at scale 2), an orthographic camera of size 160
// (one world unit a pixel) at the origin's height 10 looking down, screen right +x and screen up
// +z; the quad 320 x 320 centred on (0.25, 0, 0.25), an 8 x 8 checker of one-texel cells across it.
constexpr int kWidth = 480, kHeight = 320;
constexpr double kQuadLeft = -159.75, kQuadSize = 320.0, kCell = 40.0;
const std::array<int, 3> kDark = {20, 40, 200}, kLight = {240, 220, 30}, kClear = {0, 0, 0};

const char* const kScene = R"({
  "textures": [{"name": "Checker", "size": 8, "cell": 1, "filter": "point",
                "colors": [[20, 40, 200, 255], [240, 220, 30, 255]]}],
  "materials": [{"name": "Board", "shader": "Shaders/Textured.shader", "colors": {"_Color": [1, 1, 1, 1]},
                 "textures": {"_MainTex": "Checker"}}],
  "scripts": [{"class": "ShotTaker", "assembly": "Assembly-CSharp.dll"}],
  "objects": [
    {"name": "Camera", "position": [0, 10, 0], "rotation": {"axis": [1, 0, 0], "degrees": 90}, "mainCamera": true,
     "camera": {"fieldOfView": 60, "near": 0.3, "far": 100, "clearColor": [0, 0, 0, 1],
                "orthographic": true, "orthographicSize": 160}},
    {"name": "Board", "position": [0.25, 0, 0.25], "scale": [320, 1, 320], "mesh": "quad", "material": "Board"},
    {"name": "Shots", "script": "ShotTaker"}
  ]
})";

struct Png
{
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;  // top row first
};

bool ReadRgbPng(const fs::path& path, Png& png)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGB;
    png.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, png.rgb.data(), 0, nullptr))
        return false;
    png.width = int(image.width);
    png.height = int(image.height);
    return true;
}

// The colour the screen shows at (sx, sy) pixels from its bottom left, or false within 0.05 of a
// cell edge or of the quad's border. flip picks which way the texture's rows run (the checker's
// parity is the only thing that tells, and both are tried).
bool Sample(double sx, double sy, bool flip, std::array<int, 3>& out)
{
    const double wx = sx - kWidth / 2.0, wz = sy - kHeight / 2.0;
    const double u = (wx - kQuadLeft) / kCell, v = (wz - kQuadLeft) / kCell;
    for (double t : {u, v})
        if (std::fabs(t - std::round(t)) * kCell < 0.05)
            return false;
    if (u < 0 || v < 0 || u >= 8 || v >= 8)
    {
        out = kClear;
        return true;
    }
    const int tx = int(u), ty = flip ? 7 - int(v) : int(v);
    out = (tx + ty) % 2 == 0 ? kDark : kLight;
    return true;
}

struct Comparison
{
    int compared = 0, wrong = 0;
};

// Result pixel (X, Y), Y from the bottom: tile (column j, row i) = (X mod n, Y mod n) sampled the
// screen at (X / n + j / n, Y / n + i / n), or, unshifted, at the pixel centre. (A shift of
// (j / n - 0.5) pixels taken off the projection's translation moves the picture left, so a pixel
// centre x + 0.5 sees the scene at x + 0.5 + j / n - 0.5.)
Comparison Compare(const Png& png, int n, bool flip, bool shifted)
{
    Comparison c;
    for (int row = 0; row < png.height; ++row)
        for (int X = 0; X < png.width; ++X)
        {
            const int Y = png.height - 1 - row;
            const int x = X / n, j = X % n, y = Y / n, i = Y % n;
            const double sx = shifted ? x + double(j) / n : x + 0.5, sy = shifted ? y + double(i) / n : y + 0.5;
            std::array<int, 3> expected{};
            if (!Sample(sx, sy, flip, expected))
                continue;
            ++c.compared;
            const unsigned char* p = &png.rgb[(size_t(row) * png.width + X) * 3];
            for (int k = 0; k < 3; ++k)
                if (std::abs(int(p[k]) - expected[k]) > 1)
                {
                    ++c.wrong;
                    break;
                }
        }
    return c;
}

class ScreenshotRun : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Folder = Scratch("screenshot-end-to-end");
        const fs::path source = s_Folder / "source";
        fs::create_directories(source / "Scenes");
        fs::create_directories(source / "Shaders");
        fs::copy_file(fs::path(CORVA_SAMPLE_SOURCE) / "Shaders/Textured.shader", source / "Shaders/Textured.shader");
        std::ofstream(source / "Scenes/Shots.scene") << kScene;
        std::ofstream(source / "Configuration.json")
            << R"({"device": {"systemVersion": "8.1", "screenWidth": 240, "screenHeight": 160, "screenScale": 2, "nativeScale": 2}})";
        const fs::path bundle = s_Folder / "bundle";
        s_Assemble = RunCommand(std::string(CORVA_BUNDLE_TOOL) + " " + Quoted(source) + " " + Quoted(bundle) + " " +
                                CORVA_SAMPLE_ENGINE_DLL + " " + CORVA_SCREENSHOT_SCRIPTS_DLL);
        if (s_Assemble.status != 0)
            return;
        const fs::path log = s_Folder / "run.log";
        s_Run = RunCommand("timeout 300 env CORVA_BUNDLE_DIR=" + Quoted(bundle) + " CORVA_DOCUMENTS_DIR=" + Quoted(s_Folder / "Documents") +
                           " CORVA_LIBRARY_DIR=" + Quoted(s_Folder / "Library") + " CORVA_CACHES_DIR=" +
                           Quoted(s_Folder / "Caches") + " " + CORVA_APP_BINARY + " --headless --frames 9 --png " +
                           Quoted(s_Folder / "frames") + " --log " + Quoted(log));
        s_Run.out += ReadText(log);
    }
    void SetUp() override
    {
        HeadlessGLContext gl;
        CORVA_REQUIRE_GL(gl);
        ASSERT_EQ(s_Assemble.status, 0) << s_Assemble.out;
        ASSERT_EQ(s_Run.status, 0) << s_Run.out;
    }
    static fs::path s_Folder;
    static CommandRun s_Assemble, s_Run;
};
fs::path ScreenshotRun::s_Folder;
CommandRun ScreenshotRun::s_Assemble, ScreenshotRun::s_Run;

TEST_F(ScreenshotRun, EachFactorGivesTheScreenTimesItSampledWhereTheShiftsPutThePixelCentres)
{
    for (int n : {1, 2, 4})
    {
        SCOPED_TRACE("factor " + std::to_string(n));
        Png png;
        ASSERT_TRUE(ReadRgbPng(s_Folder / "Documents" / ("shot" + std::to_string(n) + ".png"), png)) << s_Run.out;
        ASSERT_EQ(png.width, kWidth * n);
        ASSERT_EQ(png.height, kHeight * n);
        // A factor of 1 reads the frame as rendered: pixel centres, no shift.
        const bool shift = n > 1;
        const Comparison straight = Compare(png, n, false, shift), flipped = Compare(png, n, true, shift);
        const bool flip = flipped.wrong < straight.wrong;
        const Comparison shifted = flip ? flipped : straight;
        EXPECT_GT(shifted.compared, png.width * png.height / 2);
        EXPECT_EQ(shifted.wrong, 0) << "of " << shifted.compared << " pixels compared";
        if (n > 1)
        {
            // The same picture from unshifted tiles: every tile would give the pixel centre's colour,
            // which differs where a cell edge crosses a pixel.
            const Comparison unshifted = Compare(png, n, flip, false);
            EXPECT_GT(unshifted.wrong, 0) << "the tiles were not shifted";
        }
    }
}

TEST_F(ScreenshotRun, TheCameraIsAsBeforeAndTheFramesAfterTheShotsMatchThoseBefore)
{
    const size_t before = s_Run.out.find("ShotTaker before: ");
    const size_t after = s_Run.out.find("ShotTaker after: ");
    ASSERT_NE(before, std::string::npos) << s_Run.out;
    ASSERT_NE(after, std::string::npos) << s_Run.out;
    const auto line = [&](size_t at) {
        const size_t start = s_Run.out.find(':', at) + 1;
        return s_Run.out.substr(start, s_Run.out.find('\n', start) - start);
    };
    EXPECT_EQ(line(before), line(after)) << "viewport and projection";
    EXPECT_NE(line(before).find("rect 0 0 480 320"), std::string::npos) << line(before);
    // Frames 1 and 9 bracket the shots; the picture is static.
    const Picture first = ReadPng(FramePath(s_Folder / "frames", 1));
    const Picture last = ReadPng(FramePath(s_Folder / "frames", 9));
    ASSERT_EQ(first.width, kWidth);
    ASSERT_EQ(last.height, kHeight);
    EXPECT_TRUE(first.rgba == last.rgba) << "the frame after the shots differs from the one before";
}

TEST_F(ScreenshotRun, TwoRequestsInOneFrameWriteTheSecondAndNamesOutsideTheDocumentsAreRefused)
{
    EXPECT_FALSE(fs::exists(s_Folder / "Documents" / "first.png"));
    EXPECT_TRUE(fs::exists(s_Folder / "Documents" / "second.png"));
    EXPECT_FALSE(fs::exists(s_Folder / "escaped.png"));
    EXPECT_FALSE(fs::exists("/tmp/corva-escaped-screenshot.png"));
    EXPECT_NE(s_Run.out.find("Screen shot '../escaped.png' is refused"), std::string::npos) << s_Run.out;
    EXPECT_NE(s_Run.out.find("Screen shot '/tmp/corva-escaped-screenshot.png' is refused"), std::string::npos);
}
} // namespace
