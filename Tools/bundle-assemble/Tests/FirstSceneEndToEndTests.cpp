// The sample's first scene end to end: the bundle tool assembles it, the application runs it in a
// child process and writes its frames, and the frames are checked against what the scene's
// description says, worked out here: the camera's matrices from its placement and field of view,
// the cube's eight corners through them, the ground's colour from the ground shader's lighting
// formula, the cube turned by the script's angle once per frame. The same run in a window under
// Xvfb writes the same frames, and the X server's picture of the window shows them. Bundles the
// application cannot show stop it with the file named and a status that is not 0.
#include <gtest/gtest.h>

#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Platform/Graphics/Tests/GLTestRequirement.h"
#include "Platform/System/Tests/CommandRun.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace
{
using namespace EndToEnd;
constexpr int kFrames = 30;
// Spinner.DegreesPerFrame in Sample/Scripts/Spinner.cs.
constexpr double kScriptDegreesPerFrame = 2.0;

CommandRun Assemble(const fs::path& source, const fs::path& bundle)
{
    return RunCommand(std::string(CORVA_BUNDLE_TOOL) + " " + Quoted(source) + " " + Quoted(bundle) + " " +
                      CORVA_SAMPLE_ENGINE_DLL + " " + CORVA_SAMPLE_SCRIPTS_DLL);
}

// The application writes its whole log to the file --log names, one of the run's own.
std::string AppCommand(const fs::path& folder, const fs::path& bundle, const std::string& arguments,
                       const fs::path& log)
{
    return "env CORVA_BUNDLE_DIR=" + Quoted(bundle) + " CORVA_DOCUMENTS_DIR=" + Quoted(folder / "Documents") +
           " CORVA_LIBRARY_DIR=" + Quoted(folder / "Library") + " CORVA_CACHES_DIR=" + Quoted(folder / "Caches") + " " +
           CORVA_APP_BINARY + " --log " + Quoted(log) + " " + arguments;
}

// The run's terminal, then its log.
CommandRun RunLogged(const std::string& command, const fs::path& log)
{
    CommandRun run = RunCommand(command);
    run.out += ReadText(log);
    return run;
}


// --- the scene's geometry, from its description ---------------------------------------------------

struct SampleScene
{
    json root;

    static SampleScene Load()
    {
        SampleScene scene;
        scene.root = json::parse(ReadText(fs::path(CORVA_SAMPLE_SOURCE) / "Scenes/Main.scene"));
        return scene;
    }
    const json& Object(const char* name) const
    {
        for (const json& object : root["objects"])
            if (object["name"] == name)
                return object;
        static const json none;
        ADD_FAILURE() << "the sample scene has no object " << name;
        return none;
    }
    const json& Material(const std::string& name) const
    {
        for (const json& material : root["materials"])
            if (material["name"] == name)
                return material;
        static const json none;
        ADD_FAILURE() << "the sample scene has no material " << name;
        return none;
    }
};

// Distance from p to the hull's outline, and whether p is inside.
double OutlineDistance(const std::vector<Point2>& hull, const Point2& p, bool& inside)
{
    inside = true;
    double best = 1e30;
    for (size_t i = 0; i < hull.size(); ++i)
    {
        const Point2& a = hull[i];
        const Point2& b = hull[(i + 1) % hull.size()];
        if (Cross(a, b, p) < 0)
            inside = false;
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        best = std::min(best, std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)));
    }
    return best;
}

std::array<int, 3> Bytes(const json& color)
{
    std::array<int, 3> bytes{};
    for (int c = 0; c < 3; ++c)
        bytes[c] = int(std::lround(std::clamp(color[c].get<double>(), 0.0, 1.0) * 255.0));
    return bytes;
}

bool Near(const unsigned char* pixel, const std::array<int, 3>& color, int tolerance)
{
    for (int c = 0; c < 3; ++c)
        if (std::abs(int(pixel[c]) - color[c]) > tolerance)
            return false;
    return true;
}

std::string Describe(const unsigned char* pixel)
{
    return "(" + std::to_string(pixel[0]) + ", " + std::to_string(pixel[1]) + ", " + std::to_string(pixel[2]) + ")";
}

// The ground's colour: the ground shader's formula
//   _Color x (glstate_lightmodel_ambient + _LightColor0 x max (0, N . L))
// with glstate_lightmodel_ambient = the scene's ambient light x 0.5 (the render settings' ambient),
// _LightColor0 = the light's colour x its intensity, L the direction towards the light (its
// forward axis +Z turned by its rotation, negated) and N the ground's normal +Y (the quad is not
// turned, and its scale keeps the normal's direction).
std::array<int, 3> GroundColour(const SampleScene& scene)
{
    const json& sun = scene.Object("Sun");
    const Placement light = PlacementOf(sun);
    const std::array<double, 4> forward = Rotation(light.axis, light.degrees).Apply(Vec3{0, 0, 1});
    const double lambert = std::max(0.0, -forward[1]);
    const double intensity = sun["light"]["intensity"].get<double>();
    const json& lightColour = sun["light"]["color"];
    const json& ambient = scene.root["ambientLight"];
    const json& albedo = scene.Material(scene.Object("Ground")["material"].get<std::string>())["colors"]["_Color"];
    std::array<int, 3> bytes{};
    for (int c = 0; c < 3; ++c)
    {
        const double lit = ambient[c].get<double>() * 0.5 + lightColour[c].get<double>() * intensity * lambert;
        bytes[c] = int(std::lround(std::clamp(albedo[c].get<double>() * lit, 0.0, 1.0) * 255.0));
    }
    return bytes;
}

// The cube's corners on the picture of a frame: the script turns it about the world's up axis by
// its angle once in each frame's update, before the frame is drawn; the cube turns about +Y only,
// so the turns add to its own angle. The shell renders one frame when the game view replaces the
// splash and presents none of it, so the picture of frame n is the engine's frame n + 1.
std::vector<Point2> CubeCorners(const SampleScene& scene, int frame, int width, int height)
{
    const json& cube = scene.Object("Cube");
    const Placement p = PlacementOf(cube);
    EXPECT_EQ(p.axis.x, 0.0);
    EXPECT_EQ(p.axis.z, 0.0);
    const Mat4 model = Translation(p.position) * Rotation(Vec3{0, 1, 0}, p.degrees + kScriptDegreesPerFrame * (frame + 1)) *
                       Scale(p.scale);
    const Mat4 worldToClip = WorldToClip(scene.Object("Main Camera"), double(width) / height);
    std::vector<Point2> corners;
    for (int i = 0; i < 8; ++i)
    {
        const std::array<double, 4> world =
            model.Apply(Vec3{(i & 1) ? 0.5 : -0.5, (i & 2) ? 0.5 : -0.5, (i & 4) ? 0.5 : -0.5});
        corners.push_back(ToPixels(worldToClip, Vec3{world[0], world[1], world[2]}, width, height));
    }
    return corners;
}

// Every pixel whose centre lies more than one pixel inside the projected cube shows the cube, and
// every one more than one pixel outside it shows what is behind (the clear colour or the ground).
void ExpectCubeSilhouette(const Picture& picture, const std::vector<Point2>& corners, const std::array<int, 3>& clear,
                          const std::array<int, 3>& ground, const char* what)
{
    const std::vector<Point2> hull = Hull(corners);
    double left = 1e30, right = -1e30, top = 1e30, bottom = -1e30;
    for (const Point2& p : hull)
    {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    ASSERT_GT(left, 4.0) << what;
    ASSERT_GT(top, 4.0) << what;
    ASSERT_LT(right, picture.width - 5.0) << what;
    ASSERT_LT(bottom, picture.height - 5.0) << what;
    int wrongInside = 0, wrongOutside = 0, covered = 0;
    std::string firstWrong;
    for (int y = int(top) - 4; y <= int(bottom) + 4; ++y)
        for (int x = int(left) - 4; x <= int(right) + 4; ++x)
        {
            bool inside = false;
            const double distance = OutlineDistance(hull, Point2{x + 0.5, y + 0.5}, inside);
            const unsigned char* pixel = picture.At(x, y);
            const bool isCube = !Near(pixel, clear, 3) && !Near(pixel, ground, 3);
            covered += isCube;
            if (distance <= 1.0 || inside == isCube)
                continue;
            (inside ? wrongInside : wrongOutside)++;
            if (firstWrong.empty())
                firstWrong = "(" + std::to_string(x) + ", " + std::to_string(y) + ") " + Describe(pixel) +
                             (inside ? " inside" : " outside");
        }
    EXPECT_EQ(wrongInside, 0) << what << ": pixels well inside the cube that do not show it; first " << firstWrong;
    EXPECT_EQ(wrongOutside, 0) << what << ": pixels well outside the cube that show it; first " << firstWrong;
    EXPECT_GT(covered, 100) << what;
}


// --- the line, from its description and the line renderer's strip formula -----------------------

// The band's vertices as the line renderer builds them, in pixels: each point Q in view space
// spread by half the width across the side (Q x d), d the segment leaving Q (the last point keeps
// the one arriving), normalised in the screen plane; then projected.
struct LineBand
{
    std::vector<Point2> vertices;  // 2 per point
    std::vector<Point2> centres;   // the points themselves
    std::vector<std::array<double, 4>> colours;
    std::vector<Point2> hull;
};

LineBand BandOf(const SampleScene& scene, int width, int height)
{
    const json& line = scene.Object("Line")["lineRenderer"];
    const json& cameraObject = scene.Object("Main Camera");
    const Mat4 view = WorldToView(cameraObject), projection = ViewToClip(cameraObject, double(width) / height);
    std::vector<std::array<double, 4>> q;
    for (const json& p : line["positions"])
        q.push_back(view.Apply(VecOf(p)));
    const size_t n = q.size();
    const double w0 = line["startWidth"].get<double>(), w1 = line["endWidth"].get<double>();
    auto toPixels = [&](double x, double y, double z) {
        const Mat4 identity = Mat4::Identity();
        return ToPixels(projection * identity, Vec3{x, y, z}, width, height);
    };
    LineBand band;
    std::array<double, 3> d{q[0][0] - q[1][0], q[0][1] - q[1][1], q[0][2] - q[1][2]};
    for (size_t i = 0; i < n; ++i)
    {
        const double t = double(i) / double(n - 1);
        if (i + 1 < n)
            d = {q[i][0] - q[i + 1][0], q[i][1] - q[i + 1][1], q[i][2] - q[i + 1][2]};
        double sx = q[i][1] * d[2] - q[i][2] * d[1], sy = q[i][2] * d[0] - q[i][0] * d[2];
        const double length = std::hypot(sx, sy);
        if (length > 0)
            sx /= length, sy /= length;
        const double h = 0.5 * ((1 - t) * w0 + t * w1);
        band.vertices.push_back(toPixels(q[i][0] - h * sx, q[i][1] - h * sy, q[i][2]));
        band.vertices.push_back(toPixels(q[i][0] + h * sx, q[i][1] + h * sy, q[i][2]));
        band.centres.push_back(toPixels(q[i][0], q[i][1], q[i][2]));
        std::array<double, 4> colour{};
        for (int c = 0; c < 4; ++c)
            colour[c] = (1 - t) * line["startColor"][c].get<double>() + t * line["endColor"][c].get<double>();
        band.colours.push_back(colour);
    }
    band.hull = Hull(band.vertices);
    return band;
}

// Pixels whose centre is inside the band or within 1.5 pixels of its edge: the other checks of the
// frames leave them out.
bool NearBand(const LineBand& band, int x, int y)
{
    bool inside = false;
    const double distance = OutlineDistance(band.hull, Point2{x + 0.5, y + 0.5}, inside);
    return inside || distance <= 1.5;
}

// --- the title, from the description and the built-in font's file ------------------------------

// The title's rectangle in the picture (top row first) and the colour each of its pixels must have:
// the clear colour with the title colour laid over it by FreeType's coverage of each glyph of
// DejaVu Sans (the built-in font's file) at the description's size, glyph after glyph. The layout
// is the engine's GUI text: pens at the running sum of the glyphs' advances rounded to pixels,
// each glyph's top its bitmap top below the font's ascent (taken at the font's own 16 pixels) plus
// the first line's ascent adjustment, the line as high as the line spacing at the size; the
// element's corner at its viewport position in the window plus its pixel offset, rounded.
struct TitleExpectation
{
    int left = 0, top = 0, width = 0, height = 0;
    double spacing = 0;  // the font's line spacing at the size, unrounded
    std::vector<std::array<double, 3>> colours;  // width x height, top row first
    std::string error;

    const std::array<double, 3>& At(int x, int y) const { return colours[size_t(y - top) * width + (x - left)]; }
};

// One line of text in the built-in font at a size: FreeType's coverage of each glyph of DejaVu Sans
// laid out by the rounded advances, the colour over the clear colour, the glyphs' tops their bitmap
// tops below the font's ascent (taken at the font's own 16 pixels) plus the first line's ascent
// adjustment; the line as high as the line spacing at the size.
TitleExpectation ExpectedLine(const std::string& characters, int size, const std::array<int, 3>& colour,
                              const std::array<int, 3>& clear)
{
    TitleExpectation title;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, CORVA_BUILTIN_FONT_FILE, 0, &face) != 0)
    {
        title.error = "FreeType cannot open " + std::string(CORVA_BUILTIN_FONT_FILE);
        return title;
    }
    FT_Set_Char_Size(face, 0, 16 * 64, 72, 72);
    const double ascent = double(face->size->metrics.ascender) / 64.0;
    const double spacing = double(face->size->metrics.height) / 64.0;
    const double lineHeight = std::floor(spacing * size / 16.0 + 0.5);
    const double adjustment = std::floor(ascent * (lineHeight / spacing - 1.0) + 0.5);
    FT_Set_Char_Size(face, 0, size * 64, 72, 72);

    struct Glyph
    {
        int x, y, width, rows;
        std::vector<unsigned char> coverage;
    };
    std::vector<Glyph> glyphs;
    int pen = 0;
    for (unsigned char c : characters)
    {
        if (FT_Load_Char(face, c, FT_LOAD_NO_HINTING | FT_LOAD_RENDER) != 0)
        {
            title.error = std::string("FreeType cannot render '") + char(c) + "'";
            break;
        }
        const FT_GlyphSlot slot = face->glyph;
        Glyph glyph{pen + slot->bitmap_left, int(adjustment + ascent) - slot->bitmap_top, int(slot->bitmap.width),
                    int(slot->bitmap.rows), {}};
        for (int r = 0; r < glyph.rows; ++r)
            for (int x = 0; x < glyph.width; ++x)
                glyph.coverage.push_back(slot->bitmap.buffer[r * slot->bitmap.pitch + x]);
        glyphs.push_back(glyph);
        pen += int(std::floor(double(slot->advance.x) / 64.0 + 0.5));
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    title.width = pen;
    title.height = int(lineHeight);
    title.spacing = spacing * size / 16.0;
    title.colours.assign(size_t(title.width) * title.height, {double(clear[0]), double(clear[1]), double(clear[2])});
    for (const Glyph& glyph : glyphs)
        for (int r = 0; r < glyph.rows; ++r)
            for (int x = 0; x < glyph.width; ++x)
            {
                const int column = glyph.x + x, row = glyph.y + r;
                if (column < 0 || column >= title.width || row < 0 || row >= title.height)
                    continue;
                const double a = glyph.coverage[size_t(r) * glyph.width + x] / 255.0;
                std::array<double, 3>& pixel = title.colours[size_t(row) * title.width + column];
                for (int c = 0; c < 3; ++c)
                    pixel[c] = colour[c] * a + pixel[c] * (1.0 - a);
            }
    return title;
}

// The GUI text element's title: the element's corner at its viewport position in the window plus
// its pixel offset, rounded.
TitleExpectation ExpectedTitle(const json& object, const std::array<int, 3>& clear, int windowWidth, int windowHeight)
{
    const json& text = object["guiText"];
    TitleExpectation title =
        ExpectedLine(text["text"].get<std::string>(), text["fontSize"].get<int>(), Bytes(text["color"]), clear);
    // The element's corner: the window's (bottom-up) row floor(H x y + offset + 0.5) is the text's
    // top edge, so the picture's rows start H - that row below its top.
    const double px = object["position"][0].get<double>(), py = object["position"][1].get<double>();
    const double ox = text["pixelOffset"][0].get<double>(), oy = text["pixelOffset"][1].get<double>();
    const int cornerX = int(std::floor(windowWidth * px + ox + 0.5));
    const int cornerY = int(std::floor(windowHeight * py + oy + 0.5));
    title.left = cornerX;
    title.top = windowHeight - cornerY;
    return title;
}

// Every pixel of the title's rectangle within 2 of what it must be, and the glyphs really there.
void ExpectTitle(const Picture& picture, const TitleExpectation& title, const std::array<int, 3>& clear, const std::string& what)
{
    ASSERT_TRUE(title.error.empty()) << title.error;
    ASSERT_GT(title.width, 40) << what;
    ASSERT_TRUE(title.left >= 0 && title.top >= 0 && title.left + title.width <= picture.width &&
                title.top + title.height <= picture.height)
        << what << ": the title's rectangle is outside the picture";
    int wrong = 0, lit = 0;
    std::string first;
    for (int y = title.top; y < title.top + title.height; ++y)
        for (int x = title.left; x < title.left + title.width; ++x)
        {
            const std::array<double, 3>& want = title.At(x, y);
            std::array<int, 3> rounded{};
            for (int c = 0; c < 3; ++c)
                rounded[c] = int(std::lround(want[c]));
            if (!Near(picture.At(x, y), rounded, 2) && wrong++ == 0)
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " + Describe(picture.At(x, y)) +
                        ", expected (" + std::to_string(rounded[0]) + ", " + std::to_string(rounded[1]) + ", " +
                        std::to_string(rounded[2]) + ")";
            lit += !Near(picture.At(x, y), clear, 8);
        }
    EXPECT_EQ(wrong, 0) << what << ": title pixels that differ; first " << first;
    EXPECT_GT(lit, 100) << what << ": the title's glyphs";
}

bool InsideTitle(const TitleExpectation& title, int x, int y)
{
    return x >= title.left && x < title.left + title.width && y >= title.top && y < title.top + title.height;
}

// --- the headless run, shared by the checks of its frames ------------------------------------------

class FirstSceneRun : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Folder = Scratch("first-scene");
        s_Tool = Assemble(CORVA_SAMPLE_SOURCE, s_Folder / "Bundle");
        if (s_Tool.status == 0)
            s_App = RunLogged("timeout 120 " + AppCommand(s_Folder, s_Folder / "Bundle",
                                                          "--headless --frames " + std::to_string(kFrames) + " --png " +
                                                              Quoted(s_Folder / "frames"),
                                                          s_Folder / "app.log"),
                              s_Folder / "app.log");
    }

    void SetUp() override
    {
        HeadlessGLContext gl;
        CORVA_REQUIRE_GL(gl);
        ASSERT_EQ(s_Tool.status, 0) << s_Tool.out;
        ASSERT_EQ(s_App.status, 0) << s_App.out;
    }

    static fs::path s_Folder;
    static CommandRun s_Tool;
    static CommandRun s_App;
};

fs::path FirstSceneRun::s_Folder;
CommandRun FirstSceneRun::s_Tool;
CommandRun FirstSceneRun::s_App;

TEST_F(FirstSceneRun, TheApplicationEndsAfterItsFramesWithOnePictureEachAndTheScriptsCoroutineRan)
{
    for (int frame = 1; frame <= kFrames; ++frame)
        EXPECT_TRUE(fs::is_regular_file(FramePath(s_Folder / "frames", frame))) << frame;
    EXPECT_FALSE(fs::exists(FramePath(s_Folder / "frames", kFrames + 1)));
    // Started from Start in the first frame, it resumes after one yield in the second.
    EXPECT_NE(s_App.out.find("Spinner: coroutine resumed at frame 2 after starting at frame 1"), std::string::npos)
        << s_App.out;
    // The sample asks for the best device there is: ES 3.0 where the context is 3.0, else ES 2.0.
    const char* override = std::getenv("MESA_GLES_VERSION_OVERRIDE");
    const bool es3 = s_App.out.find("Creating OpenGL ES 3.0 graphics device") != std::string::npos;
    EXPECT_EQ(es3, !(override && std::string(override) == "2.0")) << s_App.out;
}

TEST_F(FirstSceneRun, FramesOneAndThirtyShowTheClearColourWhereNothingIsDrawn)
{
    const SampleScene scene = SampleScene::Load();
    const std::array<int, 3> clear = Bytes(scene.Object("Main Camera")["camera"]["clearColor"]);
    for (int frame : {1, kFrames})
    {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const Picture picture = ReadPng(FramePath(s_Folder / "frames", frame));
        ASSERT_GT(picture.width, 0);
        const TitleExpectation title = ExpectedTitle(scene.Object("Title"), clear, picture.width, picture.height);
        // The top rows: the ground's far edge is below them and nothing stands that high; only the
        // title's rectangle shows something else.
        int wrong = 0;
        for (int y : {2, title.top + title.height / 2, picture.height / 8})
            for (int x = 0; x < picture.width; ++x)
                if (!InsideTitle(title, x, y) && !Near(picture.At(x, y), clear, 1) && wrong++ < 4)
                    ADD_FAILURE() << "at (" << x << ", " << y << "): " << Describe(picture.At(x, y));
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(FirstSceneRun, FramesOneAndThirtyShowTheTitleAtTheTopLeft)
{
    const SampleScene scene = SampleScene::Load();
    const std::array<int, 3> clear = Bytes(scene.Object("Main Camera")["camera"]["clearColor"]);
    for (int frame : {1, kFrames})
    {
        const Picture picture = ReadPng(FramePath(s_Folder / "frames", frame));
        ASSERT_GT(picture.width, 0);
        ExpectTitle(picture, ExpectedTitle(scene.Object("Title"), clear, picture.width, picture.height), clear,
                    "frame " + std::to_string(frame));
    }
}

TEST_F(FirstSceneRun, FramesOneAndThirtyShowTheGroundLitAndTheCubeTurnedByTheScript)
{
    const SampleScene scene = SampleScene::Load();
    const std::array<int, 3> clear = Bytes(scene.Object("Main Camera")["camera"]["clearColor"]);
    const std::array<int, 3> ground = GroundColour(scene);
    for (int frame : {1, kFrames})
    {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const Picture picture = ReadPng(FramePath(s_Folder / "frames", frame));
        ASSERT_GT(picture.width, 0);
        // Points of the ground in front of everything else.
        const Mat4 worldToClip = WorldToClip(scene.Object("Main Camera"), double(picture.width) / picture.height);
        for (const Vec3& point : {Vec3{0, 0, -4}, Vec3{0.8, 0, -3}, Vec3{-0.5, 0, -3}})
        {
            const Point2 at = ToPixels(worldToClip, point, picture.width, picture.height);
            ASSERT_TRUE(at.x >= 0 && at.y >= 0 && at.x < picture.width && at.y < picture.height);
            const unsigned char* pixel = picture.At(int(at.x), int(at.y));
            EXPECT_TRUE(Near(pixel, ground, 2)) << "ground at (" << int(at.x) << ", " << int(at.y) << "): "
                                                << Describe(pixel) << ", expected (" << ground[0] << ", " << ground[1]
                                                << ", " << ground[2] << ")";
        }
        ExpectCubeSilhouette(picture, CubeCorners(scene, frame, picture.width, picture.height), clear, ground,
                             frame == 1 ? "frame 1" : "frame 30");
    }
}

// The line above the ground: well inside the band, projected from the strip's formula and the
// camera, the colour runs from red through (128, 0, 128) at the middle point to blue; the ground
// shows just outside it.
TEST_F(FirstSceneRun, FramesOneAndThirtyShowTheLineFromRedToBlueAboveTheGround)
{
    const SampleScene scene = SampleScene::Load();
    const std::array<int, 3> ground = GroundColour(scene);
    for (int frame : {1, kFrames})
    {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const Picture picture = ReadPng(FramePath(s_Folder / "frames", frame));
        ASSERT_GT(picture.width, 0);
        const LineBand band = BandOf(scene, picture.width, picture.height);
        ASSERT_EQ(band.centres.size(), 3u);
        // The middle point: 0.5 x 255 + 0.5 truncated, in red and blue.
        const Point2 middle = band.centres[1];
        const unsigned char* pixel = picture.At(int(middle.x), int(middle.y));
        EXPECT_TRUE(Near(pixel, {128, 0, 128}, 2)) << "middle of the line: " << Describe(pixel);
        // Half-way along each segment the two points' bytes meet half-way; well inside the band's height.
        for (size_t k = 0; k + 1 < band.centres.size(); ++k)
        {
            const Point2 at{(band.centres[k].x + band.centres[k + 1].x) / 2, (band.centres[k].y + band.centres[k + 1].y) / 2};
            std::array<int, 3> expected{};
            for (int c = 0; c < 3; ++c)
            {
                const double a = std::floor(std::clamp(band.colours[k][c], 0.0, 1.0) * 255 + 0.5);
                const double b = std::floor(std::clamp(band.colours[k + 1][c], 0.0, 1.0) * 255 + 0.5);
                expected[c] = int(std::lround((a + b) / 2));
            }
            const unsigned char* p = picture.At(int(at.x), int(at.y));
            EXPECT_TRUE(Near(p, expected, 2)) << "segment " << k << " at (" << int(at.x) << ", " << int(at.y) << "): "
                                              << Describe(p) << ", expected (" << expected[0] << ", " << expected[1]
                                              << ", " << expected[2] << ")";
        }
        // Above and below the middle, three pixels past the band's edges: the ground.
        const double top = std::min(band.vertices[2].y, band.vertices[3].y);
        const double bottom = std::max(band.vertices[2].y, band.vertices[3].y);
        EXPECT_GT(bottom - top, 6.0) << "the band is more than a few pixels high";
        for (double y : {top - 3.0, bottom + 3.0})
        {
            const unsigned char* p = picture.At(int(middle.x), int(y));
            EXPECT_TRUE(Near(p, ground, 2)) << "ground beside the band at row " << int(y) << ": " << Describe(p);
        }
    }
}

// Frame 30 shows the cube turned by 29 times the script's angle from frame 1: its outline at the
// angle of frame 1 does not fit frame 30, and the outline of frame 30 does.
TEST_F(FirstSceneRun, BetweenFrameOneAndThirtyTheCubeTurnedByTwentyNineTimesTheScriptsAngle)
{
    const SampleScene scene = SampleScene::Load();
    const std::array<int, 3> clear = Bytes(scene.Object("Main Camera")["camera"]["clearColor"]);
    const std::array<int, 3> ground = GroundColour(scene);
    const Picture first = ReadPng(FramePath(s_Folder / "frames", 1));
    const Picture last = ReadPng(FramePath(s_Folder / "frames", kFrames));
    ASSERT_GT(first.width, 0);
    ASSERT_GT(last.width, 0);
    // The title stands over the clear colour at the top left, far above the cube: left out.
    const TitleExpectation title = ExpectedTitle(scene.Object("Title"), clear, last.width, last.height);
    const LineBand band = BandOf(scene, last.width, last.height);
    auto cubePixels = [&](const Picture& picture) {
        std::vector<bool> mask(size_t(picture.width) * picture.height);
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width / 2; ++x)  // the cube's half; the ball is on the right
                mask[size_t(y) * picture.width + x] = !InsideTitle(title, x, y) && !NearBand(band, x, y) &&
                                                      !Near(picture.At(x, y), clear, 3) &&
                                                      !Near(picture.At(x, y), ground, 3);
        return mask;
    };
    EXPECT_NE(cubePixels(first), cubePixels(last)) << "the cube did not turn";
    // The outline of frame 1 turned by 29 steps fits frame 30; turned by 28 or 30 steps it does not.
    for (int steps : {28, 29, 30})
    {
        const std::vector<Point2> hull = Hull(CubeCorners(scene, 1 + steps, last.width, last.height));
        int misfits = 0;
        for (int y = 0; y < last.height; ++y)
            for (int x = 0; x < last.width / 2; ++x)
            {
                bool inside = false;
                const double distance = OutlineDistance(hull, Point2{x + 0.5, y + 0.5}, inside);
                const bool isCube = !InsideTitle(title, x, y) && !NearBand(band, x, y) && !Near(last.At(x, y), clear, 3) &&
                                    !Near(last.At(x, y), ground, 3);
                misfits += distance > 1.0 && inside != isCube;
            }
        if (steps == 29)
        {
            EXPECT_EQ(misfits, 0) << "frame 1's cube turned by 29 steps does not fit frame 30";
        }
        else
        {
            EXPECT_GT(misfits, 0) << steps << " steps fit frame 30 as well";
        }
    }
}

// --- in a window, under Xvfb -----------------------------------------------------------------------

bool HaveCommand(const char* name)
{
    return RunCommand(std::string("command -v ") + name).status == 0;
}

TEST_F(FirstSceneRun, TheSameRunInAWindowWritesTheSameFramesAndTheXServerShowsThemInTheWindow)
{
    ASSERT_TRUE(HaveCommand("xvfb-run")) << "xvfb-run (package xvfb) is needed";
    ASSERT_TRUE(HaveCommand("xwd")) << "xwd (package x11-apps) is needed";
    const fs::path folder = s_Folder / "window";
    fs::create_directories(folder);
    // The window runs on past the headless run's frames so that it is still up for the picture,
    // which is taken from the X server once frame 30 is out.
    const int frames = kFrames * 3;
    const std::string app = AppCommand(folder, s_Folder / "Bundle",
                                       "--frames " + std::to_string(frames) + " --png " + Quoted(folder / "frames"),
                                       folder / "app.log");
    const std::string script = "SDL_VIDEODRIVER=x11 " + app + " > " + Quoted(folder / "app.txt") +
                               " 2>&1 & pid=$!; while [ ! -e " + Quoted(FramePath(folder / "frames", kFrames + 1)) +
                               " ] && kill -0 $pid 2>/dev/null; do sleep 0.02; done; xwd -silent -name CorvaApp > " +
                               Quoted(folder / "window.xwd") + "; wait $pid";
    std::string quoted;
    for (char c : script)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    // Two xvfb-run -a starting together can pick the same display: each starts its search at a
    // display of its own (and CTest keeps the Xvfb tests apart).
    // A screen that holds the window at the frame's size.
    const CommandRun run = RunCommand("timeout 180 xvfb-run -a -n $((100 + $$ % 800)) -s '-screen 0 1024x1400x24' sh -c '" +
                                    quoted + "'");
    const std::string appOut = ReadText(folder / "app.txt") + ReadText(folder / "app.log");
    ASSERT_EQ(run.status, 0) << run.out << appOut;
    for (int frame = 1; frame <= kFrames; ++frame)
        EXPECT_EQ(ReadText(FramePath(folder / "frames", frame)), ReadText(FramePath(s_Folder / "frames", frame)))
            << "frame " << frame << " differs from the headless run's";
    const SampleScene scene = SampleScene::Load();
    const std::array<int, 3> clear = Bytes(scene.Object("Main Camera")["camera"]["clearColor"]);
    for (int frame : {1, kFrames})
    {
        const Picture picture = ReadPng(FramePath(folder / "frames", frame));
        ASSERT_GT(picture.width, 0);
        ExpectTitle(picture, ExpectedTitle(scene.Object("Title"), clear, picture.width, picture.height), clear,
                    "window frame " + std::to_string(frame));
    }

    // The window is the frame's size in pixels: each window pixel is the frame's. The picture shows
    // one of the frames after 30.
    const Picture window = ReadXwd(folder / "window.xwd");
    ASSERT_GT(window.width, 0) << "no window picture: " << run.out;
    double best = 1e30;
    int bestFrame = 0;
    for (int frame = kFrames; frame <= frames; ++frame)
    {
        const Picture picture = ReadPng(FramePath(folder / "frames", frame));
        if (picture.width != window.width || picture.height != window.height)
        {
            ADD_FAILURE() << "window " << window.width << " x " << window.height << ", frame " << picture.width << " x "
                          << picture.height;
            return;
        }
        double difference = 0;
        for (int y = 0; y < window.height; ++y)
            for (int x = 0; x < window.width; ++x)
                for (int c = 0; c < 3; ++c)
                    difference += std::abs(int(picture.At(x, y)[c]) - int(window.At(x, y)[c]));
        difference /= double(window.width) * window.height * 3;
        if (difference < best)
        {
            best = difference;
            bestFrame = frame;
        }
    }
    EXPECT_LT(best, 1.5) << "the window's picture is none of the frames (closest: frame " << bestFrame << ")";
}

// --- the click counter under scripted input -------------------------------------------------------

// ClickCounter.Area in Sample/Scripts/ClickCounter.cs (GUI pixels from the top left), inside it the
// default skin's button padding (left, right, top, bottom), and the point pressed, in window points
// (the sample's screen scale is 2).
constexpr int kButtonX = 470, kButtonY = 60, kButtonWidth = 240, kButtonHeight = 60;
constexpr int kPadLeft = 6, kPadRight = 6, kPadTop = 3, kPadBottom = 3;
constexpr int kClickFrames = 14;

bool InsideButton(int x, int y)
{
    return x >= kButtonX && x < kButtonX + kButtonWidth && y >= kButtonY && y < kButtonY + kButtonHeight;
}

// The button's label: white text in the built-in font at its own size, the line centred in the
// content rectangle (the button less its padding) at floor(corner + (room - size) / 2 + 0.5), over
// the clear colour (the skin's button has no background).
TitleExpectation ExpectedButtonLabel(int clicks, const std::array<int, 3>& clear)
{
    TitleExpectation label = ExpectedLine("Clicks: " + std::to_string(clicks), 16, {255, 255, 255}, clear);
    const double contentX = kButtonX + kPadLeft, contentY = kButtonY + kPadTop;
    const double contentWidth = kButtonWidth - kPadLeft - kPadRight, contentHeight = kButtonHeight - kPadTop - kPadBottom;
    label.left = int(std::floor(contentX + 0.5 * (contentWidth - label.width) + 0.5));
    label.top = int(std::floor(contentY + 0.5 * (contentHeight - label.spacing) + 0.5));
    return label;
}

class ClickCounterRun : public ::testing::Test
{
protected:
    static CommandRun RunWithInput(const fs::path& folder, const std::string& lines)
    {
        fs::create_directories(folder);
        std::ofstream(folder / "input.txt") << lines;
        return RunLogged("timeout 120 " + AppCommand(folder, s_Folder / "Bundle",
                                                     "--headless --frames " + std::to_string(kClickFrames) + " --png " +
                                                         Quoted(folder / "frames") + " --input " +
                                                         Quoted(folder / "input.txt"),
                                                     folder / "app.log"),
                         folder / "app.log");
    }

    static void SetUpTestSuite()
    {
        s_Folder = Scratch("click-counter");
        s_Tool = Assemble(CORVA_SAMPLE_SOURCE, s_Folder / "Bundle");
        if (s_Tool.status != 0)
            return;
        // Pressed at frame 10 and released at 11 inside the button; in the other run elsewhere.
        s_Inside = RunWithInput(s_Folder / "inside", "10 mouse-down 295 45\n11 mouse-up 295 45\n");
        s_Elsewhere = RunWithInput(s_Folder / "elsewhere", "10 mouse-down 60 300\n11 mouse-up 60 300\n");
    }

    void SetUp() override
    {
        HeadlessGLContext gl;
        CORVA_REQUIRE_GL(gl);
        ASSERT_EQ(s_Tool.status, 0) << s_Tool.out;
        ASSERT_EQ(s_Inside.status, 0) << s_Inside.out;
        ASSERT_EQ(s_Elsewhere.status, 0) << s_Elsewhere.out;
    }

    static std::array<int, 3> Clear()
    {
        return Bytes(SampleScene::Load().Object("Main Camera")["camera"]["clearColor"]);
    }

    static fs::path s_Folder;
    static CommandRun s_Tool, s_Inside, s_Elsewhere;
};

fs::path ClickCounterRun::s_Folder;
CommandRun ClickCounterRun::s_Tool;
CommandRun ClickCounterRun::s_Inside;
CommandRun ClickCounterRun::s_Elsewhere;

TEST_F(ClickCounterRun, APressAndReleaseInsideTheButtonCountsOneClickFromFrameEleven)
{
    // Written frame 11 is the pass whose Time.frameCount is 12: the launch's first pass is not presented.
    EXPECT_NE(s_Inside.out.find("ClickCounter: 1 clicks at frame 12"), std::string::npos) << s_Inside.out;
    EXPECT_EQ(s_Inside.out.find("ClickCounter: 2 clicks"), std::string::npos) << s_Inside.out;
    EXPECT_EQ(s_Inside.out.find("Exception:"), std::string::npos) << s_Inside.out;
    const std::array<int, 3> clear = Clear();
    for (int frame : {1, 9, 10, 11, 12, kClickFrames})
    {
        const Picture picture = ReadPng(FramePath(s_Folder / "inside/frames", frame));
        ASSERT_GT(picture.width, 0) << frame;
        ExpectTitle(picture, ExpectedButtonLabel(frame < 11 ? 0 : 1, clear), clear,
                    "frame " + std::to_string(frame) + "'s label");
    }
}

TEST_F(ClickCounterRun, APressElsewhereChangesNothingAndOutsideTheButtonBothRunsDrawTheSame)
{
    EXPECT_EQ(s_Elsewhere.out.find("ClickCounter:"), std::string::npos) << s_Elsewhere.out;
    const std::array<int, 3> clear = Clear();
    for (int frame : {10, 11, kClickFrames})
    {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const Picture elsewhere = ReadPng(FramePath(s_Folder / "elsewhere/frames", frame));
        const Picture inside = ReadPng(FramePath(s_Folder / "inside/frames", frame));
        ASSERT_GT(elsewhere.width, 0);
        ASSERT_EQ(inside.width, elsewhere.width);
        ASSERT_EQ(inside.height, elsewhere.height);
        ExpectTitle(elsewhere, ExpectedButtonLabel(0, clear), clear, "the label of the run pressed elsewhere");
        int different = 0;
        for (int y = 0; y < inside.height; ++y)
            for (int x = 0; x < inside.width; ++x)
            {
                const unsigned char* other = elsewhere.At(x, y);
                different += !InsideButton(x, y) && !Near(inside.At(x, y), {other[0], other[1], other[2]}, 1);
            }
        EXPECT_EQ(different, 0) << "pixels outside the button that differ between the runs";
    }
}

// --- bundles the application cannot show ---------------------------------------------------------

TEST(FirstSceneBadBundle, EachStopsTheApplicationWithTheFileNamedANonZeroStatusAndNoFrame)
{
    HeadlessGLContext gl;
    CORVA_REQUIRE_GL(gl);
    const fs::path folder = Scratch("first-scene-bad");
    const fs::path source = folder / "Source";
    fs::copy(CORVA_SAMPLE_SOURCE, source, fs::copy_options::recursive);
    const fs::path good = folder / "Good";
    ASSERT_EQ(Assemble(source, good).status, 0);
    std::ofstream(source / "Shaders/Ground.shader", std::ios::trunc) << "Shader \"Sample/Ground\" { SubShader { Pass { ) } } }";
    const fs::path badShader = folder / "BadShader";
    ASSERT_EQ(Assemble(source, badShader).status, 0) << "the tool keeps shader texts as they are";

    struct Case
    {
        const char* name;
        fs::path bundle;
        void (*spoil)(const fs::path& bundle);
        std::vector<std::string> messages;
    };
    const std::vector<Case> cases = {
        {"missing scene file", folder / "NoScene", [](const fs::path& b) { fs::remove(b / "Data/mainData"); },
         {"No mainData file was found, quitting player!", "   engine intialization failed"}},
        {"corrupt scene file", folder / "Corrupt",
         [](const fs::path& b) { fs::resize_file(b / "Data/mainData", fs::file_size(b / "Data/mainData") / 2); },
         {"Refusing serialized file '" + (folder / "Corrupt/Data/mainData").string() + "'", "   engine intialization failed"}},
        {"shader text that does not parse", badShader, nullptr,
         {"WARNING: Shader Unsupported: 'Sample/Ground' - Setting to default shader.",
          (badShader / "Data/sharedassets0.assets").string() + ": shader 'Sample/Ground' does not parse",
          "   first scene failed to load"}},
        {"missing script assembly", folder / "NoAssembly",
         [](const fs::path& b) { fs::remove(b / "Data/Managed/Assembly-CSharp.dll"); },
         {"The referenced script on this Behaviour is missing!",
          (folder / "NoAssembly/Data/sharedassets0.assets").string() +
              ": the script 'Spinner' needs the assembly \"Managed/Assembly-CSharp.dll\", which is missing",
          "   first scene failed to load"}},
    };
    for (const Case& bad : cases)
    {
        SCOPED_TRACE(bad.name);
        if (bad.spoil)
        {
            fs::copy(good, bad.bundle, fs::copy_options::recursive);
            bad.spoil(bad.bundle);
        }
        const fs::path frames = folder / (std::string("frames-") + bad.bundle.filename().string());
        const fs::path log = folder / ("log-" + bad.bundle.filename().string());
        const CommandRun app =
            RunLogged("timeout 60 " + AppCommand(folder, bad.bundle, "--headless --frames 3 --png " + Quoted(frames), log),
                      log);
        EXPECT_NE(app.status, 0) << app.out;
        EXPECT_NE(app.status, -1) << "the application died of a signal or hung: " << app.out;
        for (const std::string& message : bad.messages)
            EXPECT_NE(app.out.find(message), std::string::npos) << message << "\n" << app.out;
        EXPECT_FALSE(fs::exists(FramePath(frames, 1))) << "a frame was drawn";
    }
}
} // namespace
