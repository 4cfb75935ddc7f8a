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

// Runs a scenario for frames frames into a new folder; the folder of its PNGs (and the player's
// log into log when asked).
fs::path RunScenario(const char* scenario, int frames, std::string* log = nullptr)
{
    const fs::path folder = Scratch((std::string("ParticleFrames-") + scenario).c_str());
    const fs::path png = folder / "frames";
    fs::create_directories(png);
    const CommandRun run = RunCommand("env CORVA_BUNDLE_DIR=" + Quoted(CORVA_PARTICLE_BUNDLE) +
                                      " CORVA_DOCUMENTS_DIR=" + Quoted(folder / "Documents") + " CORVA_LIBRARY_DIR=" +
                                      Quoted(folder / "Library") + " CORVA_CACHES_DIR=" + Quoted(folder / "Caches") +
                                      " " + CORVA_PARTICLE_FRAMES + " --scenario " + scenario + " --headless --unpaced --frames " +
                                      std::to_string(frames) + " --frame-time 0.02 --png " + Quoted(png));
    EXPECT_EQ(run.status, 0) << run.out;
    if (log)
        *log = ReadText(folder / "Library" / "Player.log");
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

namespace
{
// How far a pixel centre lies outside a convex outline (counter-clockwise in the picture's axes);
// 0 inside.
double OutsideBy(const std::vector<Point2>& hull, double x, double y)
{
    double outside = 0.0;
    for (size_t i = 0; i < hull.size(); ++i)
    {
        const Point2& a = hull[i];
        const Point2& b = hull[(i + 1) % hull.size()];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        const double d = -Cross(a, b, Point2{x, y}) / length;
        outside = std::max(outside, d);
    }
    return outside;
}

bool Lit(const Picture& picture, int x, int y)
{
    const unsigned char* p = picture.At(x, y);
    return p[0] > 8 || p[1] > 8 || p[2] > 8;
}

// The centre of the lit pixels within [x0, x1) x [y0, y1), and how many there are.
Point2 LitCentre(const Picture& picture, int x0, int x1, int y0, int y1, int& count)
{
    double sx = 0, sy = 0;
    count = 0;
    for (int y = std::max(0, y0); y < std::min(picture.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(picture.width, x1); ++x)
            if (Lit(picture, x, y))
                sx += x + 0.5, sy += y + 0.5, ++count;
    return count ? Point2{sx / count, sy / count} : Point2{-1, -1};
}

Point2 Screen(double x, double y, double depth)
{
    return Point2{Column(x, depth), Row(y, depth)};
}
} // namespace

// A cone of radius 0.5 and half-angle 20 degrees at (-4, -1, 14), opening along world +x; particles
// of size 0.2 travel 3 units in their life. Every lit pixel lies within the projected outline of
// the cone's reach: the base circle and the circle 3 units on (radius 0.5 + 3 sin 20, 3 cos 20 along
// the axis), each widened by half a particle.
TEST(ParticleFramesEndToEnd, AConeSystemsParticlesAreDrawnOnlyInsideTheConesProjectedOutline)
{
    const fs::path frames = RunScenario("cone", 60);
    const double theta = 20.0 * kPi / 180.0, reach = 3.0, half = 0.1;
    std::vector<Point2> points;
    for (int k = 0; k < 64; ++k)
    {
        const double phi = 2.0 * kPi * k / 64.0;
        for (const double along : {0.0, reach * std::cos(theta)})
        {
            const double radius = 0.5 + (along > 0.0 ? reach * std::sin(theta) : 0.0) + half * std::sqrt(2.0);
            // The cone's axis is world +x: its circles lie in planes of constant x.
            const double x = -4.0 + along, y = -1.0 + radius * std::cos(phi), z = 14.0 + radius * std::sin(phi);
            for (const double dx : {-half, half})
                points.push_back(Screen(x + dx, y, z));
        }
    }
    const std::vector<Point2> outline = Hull(points);
    for (int frame : {30, 60})
    {
        const Picture picture = Frame(frames, frame);
        int lit = 0, outside = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                if (Lit(picture, x, y))
                {
                    ++lit;
                    if (OutsideBy(outline, x + 0.5, y + 0.5) > 1.0 && outside++ < 5)
                        ADD_FAILURE() << "frame " << frame << ": pixel " << x << ", " << y << " lies outside the cone by "
                                      << OutsideBy(outline, x + 0.5, y + 0.5) << " pixels";
                }
        EXPECT_EQ(outside, 0) << "frame " << frame;
        EXPECT_GT(lit, 300) << "frame " << frame << ": the cone is filled with particles";
        // After a whole life the particles reach the far end: lit pixels near the far circle's
        // column (at frame 30 none has lived more than 0.6 s).
        if (frame < 60)
            continue;
        int count = 0;
        const double farColumn = Column(-4.0 + reach * std::cos(theta) - 0.3, 14.0);
        LitCentre(picture, int(farColumn) - 4, int(farColumn) + 4, 0, kSize, count);
        EXPECT_GT(count, 0) << "frame " << frame << ": particles near the end of their travel";
    }
}

// Two particles from bursts at 0.11 and 0.71 s leave (-3, 2, 10) along +x at 1.5 under a constant
// force (0, -2, 0). Each step adds the force times 0.02 to the velocity and then moves by the
// velocity: after n steps from its birth a particle is at x = -3 + 1.5 n dt, y = 2 - 2 dt^2 n (n + 1) / 2.
// Each quad's centre lies within a pixel of that position's projection.
TEST(ParticleFramesEndToEnd, ASystemUnderAConstantForceDriftsAsTheStepFormulaSays)
{
    const fs::path frames = RunScenario("force", 80);
    for (int frame : {45, 80})
    {
        const Picture picture = Frame(frames, frame);
        const double T = frame * kStep;
        std::vector<Point2> expected;
        for (double born : {BirthOfBurst(0.11), BirthOfBurst(0.71)})
        {
            const double n = std::round((T - born) / kStep);
            expected.push_back(Screen(-3.0 + 1.5 * n * kStep, 2.0 - 2.0 * kStep * kStep * n * (n + 1) / 2.0, 10.0));
        }
        // The two quads are apart along x: each is measured on its own side of the middle.
        const int middle = int((expected[0].x + expected[1].x) / 2.0);
        for (int k = 0; k < 2; ++k)
        {
            int count = 0;
            const Point2 centre = k == 0 ? LitCentre(picture, middle, kSize, 0, kSize, count)
                                         : LitCentre(picture, 0, middle, 0, kSize, count);
            ASSERT_GT(count, 20) << "frame " << frame << " particle " << k;
            EXPECT_NEAR(centre.x, expected[(size_t)k].x, 1.0) << "frame " << frame << " particle " << k;
            EXPECT_NEAR(centre.y, expected[(size_t)k].y, 1.0) << "frame " << frame << " particle " << k;
        }
    }
}

// One particle from a burst at 0.11 s leaves (-3, 0, 10) along +x at 2 with a life of 1 s. It ages
// by 0.02 a step and dies in the step its lifetime falls below 0, before that step moves it; its
// death sub-emitter's burst of 3 particles at rest appears there, three additive quads of (40, 60,
// 80) over each other: (120, 180, 240).
TEST(ParticleFramesEndToEnd, ADeathSubEmittersBurstAppearsWhereItsParentParticleDied)
{
    const fs::path frames = RunScenario("death-burst", 90);
    // The float ageing of the step, and the steps the particle moved before its death.
    float lifetime = 1.0f;
    int moved = 0;
    while (!(lifetime - 0.02f < 0.0f))
    {
        lifetime -= 0.02f;
        ++moved;
    }
    const double deathX = -3.0 + 2.0 * kStep * moved;
    const double deathTime = BirthOfBurst(0.11) + (moved + 1) * kStep;
    const Point2 where = Screen(deathX, 0.0, 10.0);
    // Before: the parent's red particle, no burst yet; after: only the burst, at the death place.
    const Picture before = Frame(frames, int(deathTime / kStep) - 5);
    int count = 0;
    const Point2 parent = LitCentre(before, 0, kSize, 0, kSize, count);
    ASSERT_GT(count, 0);
    EXPECT_GT(before.At(int(parent.x), int(parent.y))[0], 200) << "the parent particle is red";
    for (int frame : {int(deathTime / kStep) + 3, 90})
    {
        const Picture after = Frame(frames, frame);
        const Point2 centre = LitCentre(after, 0, kSize, 0, kSize, count);
        ASSERT_GT(count, 20) << "frame " << frame;
        EXPECT_NEAR(centre.x, where.x, 1.0) << "frame " << frame;
        EXPECT_NEAR(centre.y, where.y, 1.0) << "frame " << frame;
        ExpectColour(Pixel(after, int(where.x), int(where.y)), {120.0, 180.0, 240.0},
                     "frame " + std::to_string(frame) + ": three burst particles over each other");
        // The burst's square is 0.6 wide at depth 10.
        const ScreenBox box = Project(deathX, 0.0, 0.3, 0.3, 10.0);
        ExpectBoxes(after, {box}, {120.0, 180.0, 240.0}, "frame " + std::to_string(frame));
    }
}

// Over the bundle's floor (top y = -2.5, z 7..13) a system sprays particles of size 0.3 down under
// gravity and bounces them off the world; an emitter-line object drops its own (not drawn) onto
// the floor too. No drawn quad reaches below the floor: a centre at or above y = -2.5 at a depth of
// at least 7 puts the quad's lowest row at or above Row(-2.65, 7). The floor's script logs the
// messages of both lines.
TEST(ParticleFramesEndToEnd, ParticlesBounceAboveTheFloorAndTheFloorsScriptHearsOfBothLines)
{
    std::string log;
    const fs::path frames = RunScenario("collisions", 100, &log);
    const double lowest = Row(-2.5 - 0.15, 7.0) + 1.0;
    const double nearFloor = Row(-1.8, 10.0);
    int framesWithParticles = 0, framesNearFloor = 0;
    for (int frame = 1; frame <= 100; ++frame)
    {
        const Picture picture = Frame(frames, frame);
        int deepest = -1;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
            {
                const unsigned char* p = picture.At(x, y);
                if (p[0] + p[1] + p[2] > 30)
                    deepest = y;
            }
        framesWithParticles += deepest >= 0 ? 1 : 0;
        framesNearFloor += deepest > nearFloor ? 1 : 0;
        EXPECT_LE(deepest, lowest) << "frame " << frame << ": a particle was drawn below the floor";
    }
    EXPECT_GT(framesWithParticles, 90);
    EXPECT_GT(framesNearFloor, 50) << "the particles came down to the floor";
    EXPECT_NE(log.find("OnParticleCollision: Floor Left hit by sprayer"), std::string::npos) << log;
    EXPECT_NE(log.find("OnParticleCollision: Floor Left hit by emitter line"), std::string::npos) << log;
}
