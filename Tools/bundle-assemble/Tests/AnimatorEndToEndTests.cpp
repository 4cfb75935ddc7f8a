// The Animator end to end: the test writes a scene of a camera (orthographic, looking along +z), a
// directional light and three skinned two-bone bars on stands. Bar A has its bones as transforms
// and an Animator; bar B's Animator is optimised (no transform hierarchy: its bones exist in the
// animation runtime only, and the renderer skins through the skinning bridge). Both play a
// one-layer controller whose looping animator clip moves the bar's root bone and bends its second
// bone, with an event that calls a C# method. (The root bone, not the bar's own object: an
// optimised Animator binds no transforms, so curves on its object would move nothing.) Bar C has
// no Animator: its script poses it in Start through GameObject.SampleAnimation with a legacy clip
// of the same samples at 0.5 s. The avatar both Animators use is made from bar A's hierarchy, whose
// first child is a tag beside the bones (so a node after a side branch must still find its
// parent). The application runs headless at a fixed frame time of 0.02 s. In chosen frames every
// bar's outline, its tip corners among it, lies where this test's own linear blend skinning of the
// mesh (the clip's samples interpolated at that frame's clip time) projects, within one pixel; the
// log holds each Animator's event call once per loop, in the frame worked out from the event's time.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/System/Tests/CommandRun.h"
#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"

namespace fs = std::filesystem;
using namespace EndToEnd;

namespace
{
constexpr int kFrames = 70;
constexpr double kStep = 0.02;
constexpr int kClipFrames = 11;
constexpr double kRate = 10.0;
constexpr double kPoseTime = 0.5;
constexpr double kEventTime = 0.25;

// The bar mesh as the tool makes it: 2 long along +y, 0.4 wide, 8 segments; bone 1 at the origin,
// bone 2 at (0, 1, 0), bone 2's weight rising from 0 at y 0.5 to 1 at y 1.5.
constexpr double kLength = 2.0, kHalfWidth = 0.2, kJoint = 1.0, kBlendStart = 0.5, kBlendEnd = 1.5;
constexpr int kSegments = 8;

// Clip frame f (time f / 10 s, one loop a second): the root bone at (0.3 sin 2 pi t, 0.2 (1 - cos 2 pi t),
// 0) and the second bone turned about z by 40 (1 - cos 2 pi t) - 20 degrees.
struct Sample
{
    double rootX, rootY, bend;
};
Sample ClipSample(int f)
{
    const double phase = 2.0 * kPi * f / (kClipFrames - 1);
    return Sample{0.3 * std::sin(phase), 0.2 * (1.0 - std::cos(phase)), (40.0 * (1.0 - std::cos(phase)) - 20.0) * kPi / 180.0};
}

// The values of a frame in the animator clip's binding order: the root bone's position, then the
// second bone's rotation (x, y, z, w).
std::array<double, 7> FrameValues(int f)
{
    const Sample s = ClipSample(f);
    return {s.rootX, s.rootY, 0.0, 0.0, 0.0, std::sin(s.bend / 2), std::cos(s.bend / 2)};
}

std::string Number(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}

// The same samples as legacy curves, one per value, with linear slopes, keyed at the frames.
std::string LegacyCurves()
{
    const char* attributes[7] = {"localPosition.x", "localPosition.y", "localPosition.z", "localRotation.x",
                                 "localRotation.y", "localRotation.z", "localRotation.w"};
    std::string curves;
    for (int c = 0; c < 7; ++c)
    {
        std::string keys;
        for (int f = 0; f < kClipFrames; ++f)
        {
            const double v = FrameValues(f)[c];
            const double in = f > 0 ? (v - FrameValues(f - 1)[c]) * kRate : (FrameValues(1)[c] - v) * kRate;
            const double out = f + 1 < kClipFrames ? (FrameValues(f + 1)[c] - v) * kRate : in;
            keys += std::string(f ? ", " : "") + "[" + Number(f / kRate) + ", " + Number(v) + ", " + Number(in) + ", " +
                    Number(out) + "]";
        }
        curves += std::string(c ? ",\n      " : "") + "{\"path\": \"" + (c < 3 ? "Bone1" : "Bone1/Bone2") +
                  "\", \"component\": \"Transform\", \"attribute\": \"" + attributes[c] + "\", \"keys\": [" + keys + "]}";
    }
    return curves;
}

std::string SceneText()
{
    std::string frames;
    for (int f = 0; f < kClipFrames; ++f)
    {
        std::string values;
        for (double v : FrameValues(f))
            values += std::string(values.empty() ? "" : ", ") + Number(v);
        frames += std::string(f ? ", " : "") + "[" + values + "]";
    }
    const std::string bones = R"("children": [{"name": "Bone1", "children": [{"name": "Bone2", "position": [0, 1, 0]}]}])";
    const std::string bounds = R"("bounds": {"center": [0, 1, 0], "extents": [1.6, 1.6, 0.5]})";
    return R"({
  "targetGlesGraphics": -1,
  "ambientLight": [0.3, 0.3, 0.3, 1],
  "scripts": [{"class": "AnimatorEventLog", "assembly": "Assembly-CSharp.dll"},
              {"class": "ClipPoser", "assembly": "Assembly-CSharp.dll"}],
  "materials": [{"name": "Bar", "shader": "Shaders/Ground.shader", "colors": {"_Color": [1, 0.6, 0.2, 1]}}],
  "animatorClips": [{"name": "Bend", "sampleRate": 10, "loop": true,
    "bindings": [{"path": "Bone1", "channel": "position"}, {"path": "Bone1/Bone2", "channel": "rotation"}],
    "frames": [)" + frames + R"(],
    "events": [{"time": )" + Number(kEventTime) + R"(, "functionName": "Bent", "data": "quarter"}]}],
  "animatorControllers": [{"name": "Bender", "clips": ["Bend"]}],
  "animationClips": [{"name": "Bend Pose", "sampleRate": 10, "curves": [
      )" + LegacyCurves() + R"(]}],
  "avatars": [{"name": "Bar Rig", "root": "Bar A"}],
  "objects": [
    {"name": "Main Camera", "position": [0, 1, -10],
     "camera": {"fieldOfView": 60, "near": 0.3, "far": 100, "clearColor": [0, 0, 0, 1], "orthographic": true,
                "orthographicSize": 2.5}},
    {"name": "Sun", "rotation": {"axis": [1, 0, 0], "degrees": 20},
     "light": {"type": "directional", "color": [1, 1, 1, 1], "intensity": 0.7}},
    {"name": "Stand A", "position": [-2.9, -0.5, 0], "children": [
      {"name": "Bar A", "script": "AnimatorEventLog", "animator": {"controller": "Bender", "avatar": "Bar Rig"},
       "skinnedMesh": {"mesh": "bar", "material": "Bar", "bones": ["Bone1", "Bone1/Bone2"], )" + bounds + R"(},
       "children": [{"name": "Tag", "position": [0.6, 0.3, 0]},
                    {"name": "Bone1", "children": [{"name": "Bone2", "position": [0, 1, 0]}]}]}]},
    {"name": "Stand B", "position": [0, -0.5, 0], "children": [
      {"name": "Bar B", "script": "AnimatorEventLog",
       "animator": {"controller": "Bender", "avatar": "Bar Rig", "hasTransformHierarchy": false},
       "skinnedMesh": {"mesh": "bar", "material": "Bar", )" + bounds + R"(}}]},
    {"name": "Stand C", "position": [2.9, -0.5, 0], "children": [
      {"name": "Bar C", "script": "ClipPoser", "fields": {"clip": "Bend Pose", "time": )" + Number(kPoseTime) + R"(},
       "skinnedMesh": {"mesh": "bar", "material": "Bar", "bones": ["Bone1", "Bone1/Bone2"], )" + bounds + R"(},
       )" + bones + R"(}]}
  ]
})";
}

// The clip at time t as a dense clip plays it: each value linearly between the frames around t,
// the rotation normalised as the pose keeps it.
std::array<double, 7> ClipAt(double t)
{
    const double x = t * kRate;
    const int left = std::min(int(std::floor(x)), kClipFrames - 1), right = std::min(left + 1, kClipFrames - 1);
    const double u = x - std::floor(x);
    const std::array<double, 7> a = FrameValues(left), b = FrameValues(right);
    std::array<double, 7> v;
    for (int c = 0; c < 7; ++c)
        v[c] = a[c] + u * (b[c] - a[c]);
    return v;
}

Vec3 Transformed(const Mat4& m, const Vec3& p)
{
    const std::array<double, 4> r = m.Apply(p);
    return Vec3{r[0], r[1], r[2]};
}

// A vertex of the bar's front face (the side facing the camera) at ring r, on the left or right
// edge, skinned as the renderer skins: the blend of bone x bind pose by the vertex's weights, the
// bones placed by the clip's values under the bar, which stands at the stand's place.
Vec3 SkinnedVertex(const Vec3& stand, const std::array<double, 7>& clip, int ring, bool right)
{
    const Mat4 bone1 = Translation(stand) * Translation(Vec3{clip[0], clip[1], clip[2]});
    const Mat4 bone2 = bone1 * Translation(Vec3{0, kJoint, 0}) * QuaternionRotation(clip[3], clip[4], clip[5], clip[6]);
    const Mat4 bind2 = Translation(Vec3{0, -kJoint, 0});
    const double y = kLength * ring / kSegments;
    const Vec3 vertex{right ? kHalfWidth : -kHalfWidth, y, -kHalfWidth};
    const double w2 = std::clamp((y - kBlendStart) / (kBlendEnd - kBlendStart), 0.0, 1.0);
    const Vec3 a = Transformed(bone1, vertex), b = Transformed(bone2 * bind2, vertex);
    return Vec3{(1 - w2) * a.x + w2 * b.x, (1 - w2) * a.y + w2 * b.y, (1 - w2) * a.z + w2 * b.z};
}

// The bar's outline in the picture: up its left edge, then down its right edge (the camera looks
// along the bar's front face, so the sides and the back fall onto these edges). Its first points
// on the right edge are the tip's corners.
std::vector<Point2> BarOutline(const Mat4& worldToClip, const Vec3& stand, double t, int width, int height)
{
    const std::array<double, 7> clip = ClipAt(t);
    std::vector<Point2> outline;
    for (int ring = 0; ring <= kSegments; ++ring)
        outline.push_back(ToPixels(worldToClip, SkinnedVertex(stand, clip, ring, false), width, height));
    for (int ring = kSegments; ring >= 0; --ring)
        outline.push_back(ToPixels(worldToClip, SkinnedVertex(stand, clip, ring, true), width, height));
    return outline;
}

// Signed distance to a simple polygon (any winding): positive inside, by the even-odd rule.
double PolygonDistance(const std::vector<Point2>& polygon, const Point2& p)
{
    double nearest = 1e30;
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
    {
        const Point2& a = polygon[i];
        const Point2& b = polygon[j];
        nearest = std::fmin(nearest, SegmentDistance(p, a, b));
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside ? nearest : -nearest;
}

// Lit or in shadow, the bar is never the black of the clear colour.
bool IsBar(const unsigned char* p)
{
    return std::max({p[0], p[1], p[2]}) > 24;
}

// The clip's time in the frame written as PNG n. Every pass, the launch pass too (which draws no
// frame), advances the Animator's state by the frame's step before evaluating: pass k evaluates at
// k steps, and PNG n comes from pass n + 1. The clip loops over its second.
double ClipTimeOfFrame(int frame)
{
    const double t = (frame + 1) * kStep;
    return t - std::floor(t);
}

class AnimatorRun : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Folder = Scratch("AnimatorEndToEnd");
        const fs::path source = s_Folder / "Source";
        WriteFile(source / "Configuration.json",
                  R"({"device": {"systemVersion": "8.1", "screenWidth": 667, "screenHeight": 375, "screenScale": 1, "nativeScale": 1}})");
        WriteFile(source / "Scenes/Main.scene", SceneText());
        fs::create_directories(source / "Shaders");
        fs::copy_file(CORVA_LIT_SHADER, source / "Shaders/Ground.shader", fs::copy_options::overwrite_existing);
        s_Assembled = RunCommand(std::string(CORVA_BUNDLE_TOOL) + " " + Quoted(source) + " " + Quoted(s_Folder / "Bundle") +
                                 " " + Quoted(CORVA_SAMPLE_ENGINE_DLL) + " " + Quoted(CORVA_ANIMATION_EVENT_SCRIPTS));
        if (s_Assembled.status != 0)
            return;
        fs::create_directories(s_Folder / "frames");
        s_Run = RunCommand(ApplicationFolders(s_Folder / "Bundle", s_Folder) + CORVA_APP_BINARY + " --headless --frames " +
                           std::to_string(kFrames) + " --frame-time 0.02 --png " + Quoted(s_Folder / "frames") + " --log " +
                           Quoted(s_Folder / "app.log"));
    }
    static fs::path s_Folder;
    static CommandRun s_Assembled;
    static CommandRun s_Run;
};
fs::path AnimatorRun::s_Folder;
CommandRun AnimatorRun::s_Assembled;
CommandRun AnimatorRun::s_Run;

// A tip corner is found in the frame within one pixel: a drawn pixel's centre lies within a pixel
// (and half a pixel's diagonal) of the projected corner, and nothing is drawn two pixels beyond it,
// along the tip's edge or along the bar.
void ExpectTipCornersFound(const Picture& picture, const std::vector<Point2>& outline, const std::string& bar)
{
    const Point2 tip[2] = {outline[kSegments], outline[kSegments + 1]};
    for (int c = 0; c < 2; ++c)
    {
        const Point2 corner = tip[c], other = tip[1 - c];
        const Point2 below = c == 0 ? outline[kSegments - 1] : outline[kSegments + 2];
        double nearest = 1e30;
        for (int y = std::max(0, int(corner.y) - 3); y <= std::min(picture.height - 1, int(corner.y) + 3); ++y)
            for (int x = std::max(0, int(corner.x) - 3); x <= std::min(picture.width - 1, int(corner.x) + 3); ++x)
                if (IsBar(picture.At(x, y)))
                    nearest = std::fmin(nearest, std::hypot(x + 0.5 - corner.x, y + 0.5 - corner.y));
        EXPECT_LE(nearest, 1.0 + std::sqrt(0.5)) << "bar " << bar << ": tip corner (" << corner.x << ", " << corner.y
                                                 << ") not found";
        for (const Point2& from : {other, below})
        {
            const double dx = corner.x - from.x, dy = corner.y - from.y, length = std::hypot(dx, dy);
            const int x = int(std::floor(corner.x + 2.0 * dx / length)), y = int(std::floor(corner.y + 2.0 * dy / length));
            if (x >= 0 && y >= 0 && x < picture.width && y < picture.height)
            {
                EXPECT_FALSE(IsBar(picture.At(x, y)))
                    << "bar " << bar << ": drawn two pixels beyond tip corner (" << corner.x << ", " << corner.y << ")";
            }
        }
    }
}

TEST_F(AnimatorRun, EveryBarTakesItsSkinnedPoseInEveryCheckedFrame)
{
    ASSERT_EQ(s_Assembled.status, 0) << s_Assembled.out;
    ASSERT_EQ(s_Run.status, 0) << s_Run.out << ReadText(s_Folder / "app.log");
    const json scene = json::parse(SceneText());
    const json& camera = scene["objects"][0];
    // Frame 49's clip time is the loop's edge: left out.
    for (int frame : {4, 17, 30, 44, 58})
    {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const Picture picture = ReadPng(FramePath(s_Folder / "frames", frame));
        ASSERT_GT(picture.width, 0);
        const Mat4 worldToClip = WorldToClip(camera, double(picture.width) / picture.height);
        const double t = ClipTimeOfFrame(frame);
        struct Bar
        {
            const char* name;
            Vec3 stand;
            double time;
        };
        const Bar bars[3] = {{"A (bone transforms)", {-2.9, -0.5, 0}, t},
                             {"B (optimised)", {0, -0.5, 0}, t},
                             {"C (posed at 0.5 s)", {2.9, -0.5, 0}, kPoseTime}};
        std::vector<std::vector<Point2>> outlines;
        for (const Bar& bar : bars)
            outlines.push_back(BarOutline(worldToClip, bar.stand, bar.time, picture.width, picture.height));
        int misfits[3] = {0, 0, 0}, strays = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
            {
                const bool drawn = IsBar(picture.At(x, y));
                const Point2 centre{x + 0.5, y + 0.5};
                int deepest = 0;
                double depth = -1e30;
                for (int b = 0; b < 3; ++b)
                {
                    const double d = PolygonDistance(outlines[b], centre);
                    if (d > depth)
                        depth = d, deepest = b;
                }
                if (depth > 1.0 && !drawn)
                    ++misfits[deepest];
                if (depth < -1.0 && drawn)
                    ++strays;
            }
        for (int b = 0; b < 3; ++b)
        {
            SCOPED_TRACE("clip time " + std::to_string(bars[b].time));
            EXPECT_EQ(misfits[b], 0) << "bar " << bars[b].name << ": pixels more than a pixel inside its skinned "
                                     << "outline not drawn";
            ExpectTipCornersFound(picture, outlines[b], bars[b].name);
        }
        EXPECT_EQ(strays, 0) << "pixels drawn more than a pixel outside every bar's outline";
    }
}

TEST_F(AnimatorRun, EachAnimatorsEventCallsItsMethodOnceInTheFrameItsTimeIsPassed)
{
    ASSERT_EQ(s_Run.status, 0) << s_Run.out;
    const std::string log = ReadText(s_Folder / "app.log");
    // Pass k (Time.frameCount k) evaluates the clip at k x the step; an event fires in the pass
    // whose range of clip time, (k - 1, k] steps, holds it: once per loop. The run's last pass is
    // pass kFrames + 1.
    for (const char* bar : {"Bar A", "Bar B"})
    {
        SCOPED_TRACE(bar);
        int calls = 0;
        for (int loop = 0; (loop + kEventTime) <= (kFrames + 1) * kStep; ++loop)
        {
            const int pass = int(std::ceil((loop + kEventTime) / kStep));
            const std::string line = "AnimatorEventLog: " + std::string(bar) + " Bent quarter in frame " + std::to_string(pass);
            EXPECT_EQ(LinesWith(log, line).size(), 1u) << "\"" << line << "\" not once in\n" << log;
            ++calls;
        }
        EXPECT_EQ(calls, 2) << "the run spans two loops' events";
        EXPECT_EQ(int(LinesWith(log, "AnimatorEventLog: " + std::string(bar) + " Bent").size()), calls)
            << "one call per loop";
    }
    EXPECT_TRUE(LinesWith(log, "AnimatorEventLog: Bar C").empty()) << "the posed bar plays nothing";
    EXPECT_EQ(LinesWith(log, "ClipPoser: Bar C posed at 0.5 in frame 1").size(), 1u) << log;
}
} // namespace
