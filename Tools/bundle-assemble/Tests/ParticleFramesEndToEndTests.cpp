// particle-frames end to end: the application runs the particle bundle headless with systems made
// in code after frame 0 and a fixed clock of 0.02 s a frame, and writes its frames. Each frame is
// checked against what the simulation's formulas give at that time: where a particle born from a
// burst has travelled, the square its quad covers through the bundle's camera (at the origin,
// looking along +z, 60 degrees, 256 x 256), the colour start colour x colour over lifetime x texture
// gives, the blend order of the sort, the tile of the sheet, the stretch of the camera's motion.
//
// Frame k shows the systems after k steps of 0.02 s (made after frame 0, stepped once in each
// later frame before it is drawn). A burst at time b lands in the step that ends at the next
// multiple of 0.02, where its particle is born with age 0.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Platform/System/Tests/CommandRun.h"
#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"

namespace fs = std::filesystem;
using namespace EndToEnd;

namespace
{
constexpr int kSize = 256;
constexpr double kStep = 0.02;

// Runs a scenario for frames frames into a new folder; the folder of its PNGs.
fs::path RunScenario(const char* scenario, int frames)
{
    const fs::path folder = Scratch((std::string("ParticleFrames-") + scenario).c_str());
    const fs::path png = folder / "frames";
    fs::create_directories(png);
    const CommandRun run = RunCommand("env CORVA_BUNDLE_DIR=" + Quoted(CORVA_PARTICLE_BUNDLE) +
                                      " CORVA_DOCUMENTS_DIR=" + Quoted(folder / "Documents") + " CORVA_LIBRARY_DIR=" +
                                      Quoted(folder / "Library") + " CORVA_CACHES_DIR=" + Quoted(folder / "Caches") +
                                      " " + CORVA_PARTICLE_FRAMES + " --scenario " + scenario + " --headless --frames " +
                                      std::to_string(frames) + " --frame-time 0.02 --png " + Quoted(png));
    EXPECT_EQ(run.status, 0) << run.out;
    return png;
}

Picture Frame(const fs::path& folder, int frame)
{
    Picture picture = ReadPng(FramePath(folder, frame));
    EXPECT_EQ(picture.width, kSize) << "frame " << frame;
    EXPECT_EQ(picture.height, kSize) << "frame " << frame;
    return picture;
}

// Camera space (x right, y up, depth d > 0 in front) to pixel columns and rows (rows from the top).
double Column(double x, double depth)
{
    return (x / (depth * std::tan(kPi / 6.0)) + 1.0) * kSize / 2.0;
}
double Row(double y, double depth)
{
    return (1.0 - y / (depth * std::tan(kPi / 6.0))) * kSize / 2.0;
}

// An axis-aligned square or rectangle on the screen, in pixel coordinates.
struct ScreenBox
{
    double x0, x1, y0, y1;
};

ScreenBox Project(double cx, double cy, double halfWidth, double halfHeight, double depth)
{
    return {Column(cx - halfWidth, depth), Column(cx + halfWidth, depth), Row(cy + halfHeight, depth),
            Row(cy - halfHeight, depth)};
}

// 1 when the pixel's centre lies more than a pixel inside the box, 0 when more than a pixel
// outside, -1 within a pixel of an edge (not judged).
int Inside(const ScreenBox& box, int x, int y)
{
    const double cx = x + 0.5, cy = y + 0.5;
    if (cx > box.x0 + 1 && cx < box.x1 - 1 && cy > box.y0 + 1 && cy < box.y1 - 1)
        return 1;
    if (cx < box.x0 - 1 || cx > box.x1 + 1 || cy < box.y0 - 1 || cy > box.y1 + 1)
        return 0;
    return -1;
}

// Every judged pixel of the frame is lit with `lit` inside one of the boxes and black outside all
// of them (within 2 a channel); answers the number of lit pixels judged.
int ExpectBoxes(const Picture& picture, const std::vector<ScreenBox>& boxes, const std::vector<double>& lit,
                const std::string& what)
{
    int litJudged = 0, failures = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
        {
            bool in = false, edge = false;
            for (const ScreenBox& box : boxes)
            {
                const int inside = Inside(box, x, y);
                in = in || inside == 1;
                edge = edge || inside == -1;
            }
            if (edge && !in)
                continue;
            const unsigned char* p = picture.At(x, y);
            for (int c = 0; c < 3; ++c)
            {
                const double expected = in ? lit[(size_t)c] : 0.0;
                if (std::fabs(p[c] - expected) > 2.0 && failures++ < 10)
                    ADD_FAILURE() << what << ": pixel " << x << ", " << y << " channel " << c << " is " << int(p[c])
                                  << ", expected " << expected;
            }
            litJudged += in ? 1 : 0;
        }
    EXPECT_EQ(failures, 0) << what;
    return litJudged;
}

// The time of the step a burst at b lands in: the end of that step.
double BirthOfBurst(double b)
{
    return std::ceil(b / kStep - 1e-6) * kStep;
}

// An 8-bit tint as the colour modules compute it: (p (g + 1)) >> 8.
int Tint(int p, int g)
{
    return (p * (g + 1)) >> 8;
}

// A texture byte from its float, and the shader's product of a vertex byte with it.
double TimesTexture(int vertex, double texture)
{
    const double byte = std::round(texture * 255.0);
    return vertex * byte / 255.0;
}

std::vector<double> Pixel(const Picture& picture, int x, int y)
{
    const unsigned char* p = picture.At(x, y);
    return {double(p[0]), double(p[1]), double(p[2])};
}

void ExpectColour(const std::vector<double>& actual, const std::vector<double>& expected, const std::string& what)
{
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(actual[(size_t)c], expected[(size_t)c], 2.0) << what << " channel " << c;
}
} // namespace

// Three bursts at 0.11, 0.61 and 1.11 s from (-3, 0, 10) along world +x at speed 1: the particle born
// at time t_b is at x = -3 + (T - t_b) at time T; each quad is 1.5 wide at depth 10.
TEST(ParticleFramesEndToEnd, BurstParticlesTravelAsTheFormulaSaysInStartTimesLifetimeTimesTextureColour)
{
    const fs::path frames = RunScenario("emission", 80);
    const double births[3] = {BirthOfBurst(0.11), BirthOfBurst(0.61), BirthOfBurst(1.11)};
    // start (255, 160, 80) tinted by (128, 255, 200), times the texture (0.8, 1, 0.6).
    const std::vector<double> lit = {TimesTexture(Tint(255, 128), 0.8), TimesTexture(Tint(160, 255), 1.0),
                                     TimesTexture(Tint(80, 200), 0.6)};
    for (int frame : {3, 6, 20, 40, 57, 80})
    {
        const double T = frame * kStep;
        std::vector<ScreenBox> boxes;
        for (double born : births)
            if (born <= T + 1e-9)
                boxes.push_back(Project(-3.0 + (T - born), 0.0, 0.75, 0.75, 10.0));
        const int litPixels = ExpectBoxes(Frame(frames, frame), boxes, lit, "frame " + std::to_string(frame));
        if (boxes.empty())
            EXPECT_EQ(litPixels, 0);
        else
            EXPECT_GT(litPixels, 100) << "frame " << frame;
    }
}

// Two half-transparent particles of size 2 from (0, 0, 14) towards the camera at speed 2, born at
// 0.12 and 0.52 s, lifetime 2, red up to 0.3 of their life and blue from 0.4. At 1 s the older one
// (age 0.88: 0.44 of its life, blue) is at depth 12.24, the younger (0.48: 0.24, red) at 13.04. In
// the buffer the older comes first, so unsorted the far red one would be drawn over it; sorted by
// distance the far one is drawn first and the near blue one over it.
TEST(ParticleFramesEndToEnd, TwoOverlappingParticlesBlendFarFirstWhenSortedByDistance)
{
    const fs::path frames = RunScenario("sorted", 50);
    const Picture picture = Frame(frames, 50);
    const double a = 128.0 / 255.0;
    const double over = 255.0 * a, under = 255.0 * a * (1.0 - a);
    for (int y = kSize / 2 - 2; y <= kSize / 2 + 1; ++y)
        for (int x = kSize / 2 - 2; x <= kSize / 2 + 1; ++x)
            ExpectColour(Pixel(picture, x, y), {under, 0.0, over},
                         "centre " + std::to_string(x) + ", " + std::to_string(y) + ": near blue over far red");
    const double nearDepth = 14.0 - 2.0 * (1.0 - BirthOfBurst(0.11));
    const double farDepth = 14.0 - 2.0 * (1.0 - BirthOfBurst(0.51));
    // Between the far square's edge and the near one's only the near one shows, over black.
    const int between = int((Column(1.0, farDepth) + Column(1.0, nearDepth)) / 2.0);
    ExpectColour(Pixel(picture, between, kSize / 2), {0.0, 0.0, over}, "near square alone");
    ExpectColour(Pixel(picture, int(Column(1.0, nearDepth)) + 3, kSize / 2), {0.0, 0.0, 0.0}, "beyond both");
}

// One particle of size 4 at rest at (0, 0, 10) on a 2 x 2 sheet, frame value 0.75: frame 3, the tile
// of row 1 and column 1, green, over its whole square.
TEST(ParticleFramesEndToEnd, ASheetParticleShowsTheTileItsFrameValueNames)
{
    const fs::path frames = RunScenario("sheet", 20);
    const int lit = ExpectBoxes(Frame(frames, 20), {Project(0.0, 0.0, 2.0, 2.0, 10.0)}, {0.0, 255.0, 0.0}, "sheet");
    EXPECT_GT(lit, 1000);
}

// The camera, rolled 90 degrees about its view axis, moves along world +x at 2 units a second from
// frame 2 (at x = 0.04 (k - 2) in frame k). A particle at rest at (0, 0, 10) is stretched by the
// camera's motion alone: its tail is the particle minus the camera-relative velocity (the
// camera's velocity carried into view space, negated) times 0.5. In view space the camera's +x
// motion is along the screen's vertical, so the quad is 1 unit tall and 1 wide; taken in world
// axes the stretch would have been horizontal.
TEST(ParticleFramesEndToEnd, TheCamerasMotionStretchesAParticleAlongTheMotionAsTheViewSeesIt)
{
    const fs::path frames = RunScenario("camera-motion", 40);
    for (int frame : {20, 40})
    {
        const double cameraX = 0.04 * (frame - 2);
        // Camera rolled by +90 degrees about z: camera-space = R^T (p - c) with R = [[0, -1], [1, 0]].
        const double px = 0.0 - cameraX, py = 0.0;
        const double vx = py, vy = -px;
        // Camera velocity (2, 0, 0) in camera space: (0, -2); relative velocity (0, 2); tail = p - (0, 1).
        const double wx = 0.0, wy = -2.0;
        const double tx = vx + 0.5 * wx, ty = vy + 0.5 * wy;
        ASSERT_NEAR(tx, vx, 1e-12) << "the stretch runs along the screen's vertical";
        const ScreenBox box = {Column(vx - 0.5, 10.0), Column(vx + 0.5, 10.0), Row(std::max(vy, ty), 10.0),
                               Row(std::min(vy, ty), 10.0)};
        const int lit = ExpectBoxes(Frame(frames, frame), {box}, {200.0, 100.0, 50.0},
                                    "frame " + std::to_string(frame));
        EXPECT_GT(lit, 200) << "frame " << frame;
    }
}
