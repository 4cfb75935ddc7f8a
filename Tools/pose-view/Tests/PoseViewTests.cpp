// pose-view end to end: the arm-wave sample drawn for 30 frames, every node's dot found where the
// test's own reference (the curves evaluated in double precision, the local transforms chained to
// global ones, the camera's projection) puts it, alone and blended with a second clip; and the
// refusals of bad descriptions, each naming the file, the field and the reason.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/Graphics/Tests/GLTestRequirement.h"
#include "Runtime/Animator/Tarvolo/Tests/KernelReference.h"
#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"
#include "Tools/pose-view/PoseRig.h"
#include "Tools/pose-view/PoseScene.h"
#include "Tools/pose-view/Tests/PoseViewTestSupport.h"

using EndToEnd::json;
using namespace tarvolo::reference;
using namespace poseviewtest;

namespace
{
const std::filesystem::path kSample = std::filesystem::path(POSE_VIEW_SAMPLES) / "arm-wave.json";
constexpr int kFrames = 30;
// The same step as the "--frame-time 0.0333333333" that RunPoseView passes by default; the two
// have to agree or the reference drifts away from the drawn frames.
constexpr double kFrameTime = 1.0 / 30.0;

// A curve's value at t, by the rules of its store.
double Streamed(const json& keys, double t)
{
    // Starts at the first key, so a time before it is evaluated on that key's cubic with a
    // negative d. The loop keeps the latest key at or before t, which relies on the keys being in
    // time order.
    const json* last = &keys[0];
    for (const json& key : keys)
        if (key["time"].get<double>() <= t)
            last = &key;
    const double d = t - (*last)["time"].get<double>();
    const json& c = (*last)["cubic"];
    // The coefficients run from the cubic term down to the constant, with d counted from the key
    // and not from the clip's start. A key at 0.5 with cubic [0, 0, 2, 1] gives 2 x 0.25 + 1 = 1.5
    // at t = 0.75.
    return ((c[0].get<float>() * d + c[1].get<float>()) * d + c[2].get<float>()) * d + c[3].get<float>();
}

int Component(const std::string& c)
{
    // The position in "xyzw" is the lane number: "x" gives 0 and "w" gives 3, the numbering Lane
    // expects.
    return std::string("xyzw").find(c[0]);
}

// Returns a reference into v, so ClipValues can assign one component and leave the other three as
// they were.
double& Lane(D4& v, int c)
{
    return c == 0 ? v.x : c == 1 ? v.y : c == 2 ? v.z : v.w;
}

// Per value name, its four lanes after clip `clip` at t (rest rotation where no curve writes).
std::map<std::string, D4> ClipValues(const json& scene, const json& clip, double t)
{
    // Every value gets an entry before the curves are read, so one that this clip leaves alone
    // still takes part in a blend as the identity rotation. The three stores are then applied in
    // turn; if two wrote the same component, the later one would stand.
    std::map<std::string, D4> values;
    for (const json& v : scene["values"])
        values[v["name"]] = D4{0, 0, 0, 1};
    for (const json& curve : clip.value("streamed", json::array()))
        Lane(values[curve["value"]], Component(curve["component"])) = Streamed(curve["keys"], t);
    if (clip.contains("dense"))
        for (const json& curve : clip["dense"]["curves"])
            Lane(values[curve["value"]], Component(curve["component"])) = Dense(clip["dense"], curve["samples"], t);
    for (const json& curve : clip.value("constant", json::array()))
        Lane(values[curve["value"]], Component(curve["component"])) = curve["constant"].get<float>();
    return values;
}

// Throws for an unknown name instead of returning a fallback, so a mistake in a test's own scene
// ends that test. The reference returned points into scene, which must outlive it.
const json& ClipNamed(const json& scene, const std::string& name)
{
    for (const json& clip : scene["clips"])
        if (clip["name"] == name)
            return clip;
    throw std::runtime_error("no clip " + name);
}

// The global positions of the nodes at t: the played clips blended (rotations summed in the first
// one's hemisphere, then normalised) and the local transforms chained.
std::vector<D4> ReferencePositions(const json& scene, double t)
{
    // Works in two passes: first one blended rotation per value, then the node chain that uses
    // them. The clip values are worked out again for each value and played clip, which is slow but
    // keeps the reference plain.
    std::map<std::string, D4> blended;
    const json& play = scene["play"];
    for (const json& v : scene["values"])
    {
        D4 acc;
        for (const json& played : play)
        {
            const D4 q = ClipValues(scene, ClipNamed(scene, played["clip"]), t)[v["name"]];
            const double w = played["weight"].get<float>();
            // q and -q are the same rotation, so a quaternion pointing away from the sum so far is
            // added with its sign turned; otherwise the two would partly cancel. The sum starts at
            // zero, whose dot product is 0, so the first clip always enters with its own sign and
            // sets the hemisphere.
            acc = acc + (Dot(acc, q) < 0 ? -w : w) * q;
        }
        // The weighted sum of unit quaternions is in general shorter than 1, so it is brought back
        // to unit length before it can serve as a rotation in XMul.
        blended[v["name"]] = Normalize(acc);
    }
    std::vector<DX> global;
    std::map<std::string, int> index;
    for (const json& node : scene["nodes"])
    {
        DX local;
        const json& p = node["position"];
        local.t = D4{p[0].get<float>(), p[1].get<float>(), p[2].get<float>(), 0};
        for (const json& v : scene["values"])
            if (v["node"] == node["name"])
                local.q = blended[v["name"]];
        const int i = (int)global.size();
        // The parent's global transform must already be in the list, which holds because the
        // reader accepts only parents listed earlier. Positions therefore come out in node order,
        // and the tests use the same index for scene["nodes"].
        global.push_back(node["parent"].is_null() ? local : XMul(global[(size_t)index[node["parent"]]], local));
        index[node["name"]] = i;
    }
    std::vector<D4> positions;
    for (const DX& x : global)
        positions.push_back(x.t);
    return positions;
}

// The ASSERT checks in here end only this helper, not the test that called it: the first missing
// dot stops the frame loop, and the caller still runs its remaining checks.
void ExpectDotsWhereTheReferencePutsThem(const json& scene, const std::filesystem::path& folder)
{
    for (int frame = 0; frame < kFrames; ++frame)
    {
        const EndToEnd::Picture picture = EndToEnd::ReadPng(EndToEnd::FramePath(folder, frame));
        ASSERT_EQ(picture.width, scene["image"]["width"].get<int>()) << "frame " << frame;
        ASSERT_EQ(picture.height, scene["image"]["height"].get<int>());
        // The frame time passes through float because the tool stores its option as a float; the
        // product with the frame number is then taken in double.
        const std::vector<D4> positions = ReferencePositions(scene, frame * (double)(float)kFrameTime);
        for (size_t i = 0; i < positions.size(); ++i)
        {
            double px, py, fx, fy;
            Project(scene, positions[i], px, py);
            ASSERT_TRUE(FindDot(picture, scene["nodes"][i]["color"], px, py, fx, fy))
                << "no dot of node " << scene["nodes"][i]["name"] << " near (" << px << ", " << py << ") in frame " << frame;
            // FindDot accepts pixels up to 8 away from the guess, so finding the dot is not
            // enough: its centre must also lie within one pixel of the reference on each axis.
            EXPECT_NEAR(fx, px, 1.0) << "node " << scene["nodes"][i]["name"] << " frame " << frame;
            EXPECT_NEAR(fy, py, 1.0) << "node " << scene["nodes"][i]["name"] << " frame " << frame;
        }
    }
}

json ReadSample()
{
    return json::parse(EndToEnd::ReadText(kSample));
}
} // namespace

TEST(PoseView, WaveSampleDotsLieWhereTheCurvesPutThem)
{
    HeadlessGLContext probe(2);
    CORVA_REQUIRE_GL(probe);
    // The frames go into a subfolder so that RunPoseView's error file, written to the parent,
    // lands in the scratch folder.
    const std::filesystem::path folder = EndToEnd::Scratch("pose-view-wave") / "frames";
    const ToolRun run = RunPoseView(kSample, folder);
    ASSERT_EQ(run.status, 0) << run.errors;
    const json scene = ReadSample();
    ExpectDotsWhereTheReferencePutsThem(scene, folder);
    // Frames are numbered from 0, so 30 frames end at number 29 and a picture numbered 30 would
    // mean one too many.
    EXPECT_FALSE(std::filesystem::exists(EndToEnd::FramePath(folder, kFrames)));
    // The arm moves: the tip's dot is not where it was at frame 0.
    const std::vector<D4> start = ReferencePositions(scene, 0), later = ReferencePositions(scene, 10 * kFrameTime);
    EXPECT_GT(std::hypot(start[3].x - later[3].x, start[3].y - later[3].y), 0.3);
}

TEST(PoseView, BlendOfTwoClipsAtAQuarterLiesWhereTheBlendedReferencePutsIt)
{
    HeadlessGLContext probe(2);
    CORVA_REQUIRE_GL(probe);
    const std::filesystem::path scratch = EndToEnd::Scratch("pose-view-blend");
    json scene = ReadSample();
    // Replaces the sample's own play list. The reference reads the same list from this scene, so
    // the tool and the reference blend the same clips with the same weights.
    scene["play"] = json::array({{{"clip", "wave"}, {"weight", 0.75}}, {{"clip", "still"}, {"weight", 0.25}}});
    const std::filesystem::path path = scratch / "blend.json";
    std::ofstream(path) << scene.dump(1);
    const ToolRun run = RunPoseView(path, scratch / "frames");
    ASSERT_EQ(run.status, 0) << run.errors;
    ExpectDotsWhereTheReferencePutsThem(scene, scratch / "frames");
    // The blend differs from the wave alone by more than the tolerance.
    json alone = scene;
    alone["play"] = json::array({{{"clip", "wave"}, {"weight", 1.0}}});
    // Time 0.2 is frame 6 of the run above. A gap of more than 5 pixels there, against a tolerance
    // of 1, means that a tool which ignored the second clip would have failed the dot check.
    const std::vector<D4> a = ReferencePositions(alone, 0.2), b = ReferencePositions(scene, 0.2);
    double px, py, qx, qy;
    Project(scene, a[3], px, py);
    Project(scene, b[3], qx, qy);
    EXPECT_GT(std::hypot(px - qx, py - qy), 5.0);
}

TEST(PoseView, BadDescriptionsAreRefusedNamingFileFieldAndReason)
{
    // One way to spoil a valid description. The text in what also names the case's files, so it
    // must be unique and fit for a file name. The lambdas capture nothing, which lets them convert
    // to the plain function pointer in change.
    struct Case
    {
        const char* what;
        void (*change)(json&);
        const char* message;
    };
    const Case cases[] = {
        {"wrong type", [](json& s) { s["nodes"][1]["position"] = "up"; }, "'nodes[1].position' is not an array of 3 numbers"},
        {"missing field", [](json& s) { s.erase("camera"); }, "'camera' is missing"},
        {"missing name", [](json& s) { s["values"][1].erase("name"); }, "'values[1].name' is missing"},
        {"unknown node", [](json& s) { s["values"][0]["node"] = "elbo"; }, "'values[0].node' 'elbo' is not a node"},
        {"unknown parent", [](json& s) { s["nodes"][2]["parent"] = "nobody"; },
         "'nodes[2].parent' 'nobody' is not a node listed before it"},
        {"curve of no value", [](json& s) { s["clips"][0]["constant"][0]["value"] = "wrist.scale"; },
         "'clips[0].constant[0].value' 'wrist.scale' is not a value"},
        {"component", [](json& s) { s["clips"][0]["streamed"][1]["component"] = "q"; },
         "'clips[0].streamed[1].component' 'q' is not one of x, y, z, w"},
        {"keys out of order",
         [](json& s) {
             // Only the times change places, so key 2 now carries the later time. The first key
             // found not to come after its predecessor is therefore number 3, the one the message
             // names.
             json& keys = s["clips"][0]["streamed"][0]["keys"];
             std::swap(keys[2]["time"], keys[3]["time"]);
         },
         "'clips[0].streamed[0].keys[3].time' is not after the previous key's time (keys out of time order)"},
        {"non-finite", [](json& s) { s["clips"][0]["dense"]["curves"][1]["samples"][4] = "__INF__"; },
         "'clips[0].dense.curves[1].samples[4]' is not a finite number (or beyond single precision)"},
        {"unknown clip", [](json& s) { s["play"][0]["clip"] = "jump"; }, "'play[0].clip' 'jump' is not a clip"},
        {"dense lengths", [](json& s) { s["clips"][0]["dense"]["curves"][1]["samples"].erase(0); },
         "'clips[0].dense.curves[1].samples' has 63 samples, the first curve 64"},
        {"image size", [](json& s) { s["image"]["width"] = 100000; }, "'image.width' is 100000, not in 1..4096"},
        {"not an object", [](json& s) { s["nodes"][0] = 3; }, "'nodes[0]' is not an object"},
        {"channel name", [](json& s) { s["values"][2]["name"] = "RootQ.w"; },
         "'values[2].name' 'RootQ.w' is the name of a muscle clip channel"},
    };
    const std::filesystem::path scratch = EndToEnd::Scratch("pose-view-refusals");
    for (const Case& c : cases)
    {
        json scene = ReadSample();
        c.change(scene);
        std::string text = scene.dump(1);
        // JSON has no way to write infinity, so a case leaves a marker string that is replaced in
        // the dumped text. The 9 characters include both quotes, which turns the string into the
        // bare number 1e300: finite as a double, but beyond a float's range of about 3.4e38.
        const size_t at = text.find("\"__INF__\"");
        if (at != std::string::npos)
            text.replace(at, 9, "1e300");
        const std::filesystem::path path = scratch / (std::string(c.what) + ".json");
        std::ofstream(path) << text;
        const std::filesystem::path folder = scratch / (std::string(c.what) + "-frames");
        const ToolRun run = RunPoseView(path, folder);
        EXPECT_EQ(run.status, 1) << c.what << ": " << run.errors;
        EXPECT_NE(run.errors.find(path.string() + ": " + c.message), std::string::npos)
            << c.what << ": " << run.errors;
        // The tool makes the output folder only after the description has been accepted, so a
        // folder that exists here would mean the refusal came too late.
        EXPECT_FALSE(std::filesystem::exists(folder)) << c.what << ": nothing is written for a refused description";
    }
    // Not JSON at all, and options out of range.
    const std::filesystem::path broken = scratch / "broken.json";
    std::ofstream(broken) << "{\"nodes\": [";
    ToolRun run = RunPoseView(broken, scratch / "broken-frames");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find(broken.string() + ": not JSON"), std::string::npos) << run.errors;
    // A number beyond a double: the parser refuses it.
    json overflow = ReadSample();
    overflow["camera"]["height"] = "__HUGE__";
    std::string text = overflow.dump(1);
    // 1e999 is beyond a double, whose limit is about 1.8e308, so unlike the 1e300 above it fails
    // during parsing. The message is therefore the "not JSON" one, without a field name. The 10
    // characters replaced again include the quotes.
    text.replace(text.find("\"__HUGE__\""), 10, "1e999");
    const std::filesystem::path huge = scratch / "huge.json";
    std::ofstream(huge) << text;
    run = RunPoseView(huge, scratch / "huge-frames");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find(huge.string() + ": not JSON"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("1e999"), std::string::npos) << run.errors;
    // Options are checked before the scene is opened, so a good sample still gives status 2, the
    // code for bad usage, and not 1.
    run = RunPoseView(kSample, scratch / "options", "--frames 0");
    EXPECT_EQ(run.status, 2) << run.errors;
    // strtod reads "nan" as a number and consumes the whole text, so it is the tool's finiteness
    // check that has to turn it down.
    run = RunPoseView(kSample, scratch / "options", "--frames 2 --frame-time nan");
    EXPECT_EQ(run.status, 2) << run.errors;
}

// Seeded damage to the sample, one value at a time: the reader refuses it with a message naming the
// file, or accepts it and the rig builds and evaluates it at any time without reading outside its
// records (the sanitized builds see inside).
TEST(PoseView, DamagedDescriptionsAreRefusedOrEvaluatedSafely)
{
    // Comes before the first read, in the same order as the tool's main.
    poseview::InitPoseSceneNames();
    const json sample = ReadSample();
    // Flattening yields one JSON pointer per leaf, such as /nodes/1/position/0, which gives the
    // random choice below a list of all the places to damage.
    const json flat = sample.flatten();
    std::vector<std::string> pointers;
    for (auto it = flat.begin(); it != flat.end(); ++it)
        pointers.push_back(it.key());
    // Mixes wrong types, empty containers, extreme numbers and names that the sample itself uses,
    // so that some damage gives a well-formed description with a changed meaning. 2147483648 is
    // one more than a 32-bit signed integer can hold.
    const json replacements[] = {"x", -1, 0, 1, 7, 1e30, -1e-30, nullptr, json::array(), json::object(), true,
                                 2147483648LL, "shoulder", "wave", "w", 0.5};
    const std::filesystem::path scratch = EndToEnd::Scratch("pose-view-damage");
    // A fixed seed with a plain remainder, in place of a library distribution, repeats the same
    // choices on every run, so a failing round can be reproduced.
    std::mt19937 random(12);
    int accepted = 0, refused = 0;
    for (int round = 0; round < 400; ++round)
    {
        json scene = sample;
        // The number of damages cycles through 1, 2 and 3 with the round, and later ones apply to
        // what earlier ones left.
        for (int k = 0; k < 1 + round % 3; ++k)
        {
            const std::string& pointer = pointers[random() % pointers.size()];
            // Damage the value itself, or the array or object holding it.
            json::json_pointer at(pointer);
            // About one time in four the pointer moves up a level, which replaces a whole array or
            // object and everything below it.
            if (random() % 4 == 0 && !at.empty())
                at = at.parent_pointer();
            // An earlier damage may have taken the path away.
            if (scene.contains(at))
                scene[at] = replacements[random() % std::size(replacements)];
        }
        const std::filesystem::path path = scratch / "damaged.json";
        std::ofstream(path) << scene.dump();
        poseview::PoseScene read;
        std::string error;
        if (!poseview::ReadPoseScene(path.string(), read, error))
        {
            ++refused;
            // rfind with position 0 can match only at the very start, so this checks that the
            // message begins with the path and does not merely contain it.
            EXPECT_EQ(error.rfind(path.string() + ": ", 0), 0u) << error;
            continue;
        }
        ++accepted;
        poseview::PoseRig rig;
        ASSERT_TRUE(rig.Build(read));
        // The times are deliberately out of order: 0.4 to 0.1 steps backward, -1 lies before the
        // clips, and 3 and 1e6 reach far out, so curve lookup is tried beyond its ends and after a
        // jump back.
        for (float t : {0.0f, 0.4f, 0.1f, 3.0f, -1.0f, 1e6f})
            rig.Evaluate(t);
        EXPECT_EQ(rig.Global().m_Count, read.nodes.size());
    }
    // Keeps the test from passing without testing anything: if nearly all of the 400 rounds went
    // one way, either the refusals or the evaluation would hardly be exercised.
    EXPECT_GT(refused, 100);
    EXPECT_GT(accepted, 10);
}

namespace
{
const std::filesystem::path kWalkRun = std::filesystem::path(POSE_VIEW_SAMPLES) / "walk-run.json";
constexpr int kWalkRunFrames = 50;

// What the reference expects of one frame. The positions follow the sample's node order. blend is
// the transition's progress: 0 outside a transition, and 1 only in the frame that completes it.
// jumping is true from the first frame in which the jump has weight.
struct WalkRunFrame
{
    std::vector<D4> positions;
    double blend = 0;
    bool jumping = false;
};

// The walk-run sample worked frame by frame from its description: the locomotion state's time
// advances by the frame over the one-dimensional blend of its clips' lengths, the jump trigger of
// frame 30 starts a transition that progresses by the source's advance over its duration, and the
// root moves by each played clip's motion across the frame, weighted as its values are.
std::vector<WalkRunFrame> WalkRunReference(const json& scene)
{
    const json& walk = ClipNamed(scene, "walk");
    const json& run = ClipNamed(scene, "run");
    const json& jumpClip = ClipNamed(scene, "jump");
    // n is the normalised time, mapped onto the clip's own start and stop before the curve is
    // sampled. Components 0 and 1 pick the foot's x and y curves.
    auto foot = [&](const json& clip, double n, int component) {
        const double t = clip["start"].get<double>() + (clip["stop"].get<double>() - clip["start"].get<double>()) * n;
        return Dense(clip["dense"], clip["dense"]["curves"][component]["samples"], t);
    };
    // Curve 2 carries the forward motion, and its last sample is taken as the distance covered
    // over the whole clip. Scaling it by a share of normalised time assumes that the motion is
    // even.
    auto length = [](const json& clip) { return clip["dense"]["curves"][2]["samples"].back().get<double>(); };
    // The step between two fractional times of a loop, taken the short way round. From 0.95 to
    // 0.02 the plain difference is -0.93, which becomes 0.07; without this the root would jump
    // back at each loop. It holds only for steps of at most half a cycle.
    auto wrap = [](double now, double before) {
        const double d = now - before;
        return std::fabs(d) <= 0.5 ? d : (now < before ? d + 1 : d - 1);
    };
    auto frac = [](double t) { return t - std::trunc(t); };
    auto clamp01 = [](double t) { return std::min(1.0, std::max(0.0, t)); };

    std::vector<WalkRunFrame> frames;
    // This state carries over from frame to frame, so the frames must be worked in order from 0.
    // tL and tJ are the normalised times of locomotion and jump, prevL and prevJ their values one
    // frame earlier.
    double speed = 0, tL = 0, prevL = 0, tJ = 0, prevJ = 0, progress = 0, rootX = 0;
    bool trigger = false, inTransition = false, jumpCurrent = false;
    const double frameTime = (float)0.0333333333;
    for (int f = 0; f < kWalkRunFrames; ++f)
    {
        // Frame 0 shows the starting pose, so no time passes before it.
        const double dt = f ? frameTime : 0;
        speed = f >= 20 ? 1.0 : f >= 10 ? 0.5 : speed;
        trigger = trigger || f == 30;
        // The walk lasts 1.0 s and the run 0.6 s, and the cycle length is blended like the pose.
        // At speed 0.5 it is 0.8 s, so a frame of 1/30 s advances both clips by about 0.042 of a
        // cycle and their feet stay in step.
        const double s = clamp01(speed), durationL = (1 - s) * 1.0 + s * 0.6;
        WalkRunFrame out;
        double locomotion = 0, jump = 0;
        if (!jumpCurrent)
        {
            prevL = tL;
            tL += dt / durationL;
            locomotion = 1;
            // The trigger stays set until the transition completes, so the inTransition test is
            // what keeps it from starting again on each frame in between.
            const bool starts = !inTransition && trigger;
            if (starts)
            {
                inTransition = true;
                progress = 0;
            }
            if (inTransition)
            {
                // The duration 0.2 is a share of the source's cycle, not seconds. At full speed a
                // frame adds 0.0333 / 0.6 / 0.2, about 0.278, so frames 30 to 32 lie inside the
                // transition and frame 33 completes it.
                progress += dt / durationL / 0.2;
                if (starts)
                {
                    tJ = 0;
                    // The jump is at time 0 in the frame that starts it. The negative previous
                    // time is clamped to 0 further down, so the jump adds no root motion in this
                    // frame.
                    prevJ = -dt;
                }
                else
                {
                    prevJ = tJ;
                    tJ += dt;
                }
                out.blend = std::min(progress, 1.0);
                // In this frame the jump already has the full weight, but the locomotion branch
                // still produced it; the next frame takes the other branch, where blend stays at
                // 0. The trigger is used up here.
                if (progress >= 1)
                {
                    inTransition = false;
                    jumpCurrent = true;
                    trigger = false;
                    out.blend = 1;
                }
                locomotion = 1 - out.blend;
                jump = out.blend;
            }
        }
        else
        {
            prevJ = tJ;
            tJ += dt;
            jump = 1;
        }
        out.jumping = jump > 0;
        double footX = 0, footY = 0;
        // Locomotion loops, so its time keeps only the fraction, while the jump plays once and
        // holds its end from time 1 on.
        const double nL = frac(tL), nJ = clamp01(tJ);
        // The two locomotion weights and the jump weight add up to 1 in each frame, so the sums
        // below need no normalising.
        const double wWalk = locomotion * (1 - s), wRun = locomotion * s;
        for (const auto& [clip, w, n] : {std::tuple<const json*, double, double>{&walk, wWalk, nL},
                                         {&run, wRun, nL}, {&jumpClip, jump, nJ}})
        {
            footX += w * foot(*clip, n, 0);
            footY += w * foot(*clip, n, 1);
        }
        // The step is added before the positions are taken, so a frame shows the root where its
        // own motion has brought it. At full speed the run adds about 0.056 of its length per
        // frame. The jump's times are clamped, so its share stops once the clip has ended.
        rootX += (wWalk * length(walk) + wRun * length(run)) * wrap(nL, frac(prevL)) +
                 jump * length(jumpClip) * (nJ - clamp01(prevJ));
        const D4 hips{rootX, 1, 0, 0};
        out.positions = {hips, hips + D4{0, 0.6, 0, 0}, hips + D4{footX, footY, 0, 0}};
        frames.push_back(out);
    }
    return frames;
}
} // namespace

TEST(PoseView, WalkRunSampleFollowsTheBlendTheTransitionAndTheRootMotion)
{
    HeadlessGLContext probe(2);
    CORVA_REQUIRE_GL(probe);
    const std::filesystem::path folder = EndToEnd::Scratch("pose-view-walk-run") / "frames";
    const ToolRun run = RunPoseView(kWalkRun, folder, "--frames 50 --frame-time 0.0333333333");
    ASSERT_EQ(run.status, 0) << run.errors;
    const json scene = json::parse(EndToEnd::ReadText(kWalkRun));
    const std::vector<WalkRunFrame> reference = WalkRunReference(scene);

    // The machine in process: its transition progress is the reference's.
    poseview::InitPoseSceneNames();
    poseview::PoseScene read;
    std::string error;
    ASSERT_TRUE(poseview::ReadPoseScene(kWalkRun.string(), read, error)) << error;
    poseview::PoseRig rig;
    ASSERT_TRUE(rig.Build(read));
    int blending = 0, transition = 0, after = 0;
    for (int frame = 0; frame < kWalkRunFrames; ++frame)
    {
        // The rig keeps its state between calls, so it needs each frame once and in order, with
        // the frame time rounded to float as in the tool.
        rig.Step(frame, (float)0.0333333333);
        EXPECT_NEAR(rig.Machine()->Output().m_BlendFactor, reference[frame].blend, 1e-5) << "frame " << frame;
        blending += frame >= 10 && frame < 20;
        // Counts only frames strictly between the two ends. By the reference's numbers these are
        // 30, 31 and 32, which just meets the limit of 3 below.
        transition += reference[frame].blend > 0 && reference[frame].blend < 1;
        // The completing frame has blend 1 and is not counted, which leaves frames 34 to 49, 16 in
        // all, with the jump playing alone.
        after += reference[frame].jumping && reference[frame].blend == 0;

        const EndToEnd::Picture picture = EndToEnd::ReadPng(EndToEnd::FramePath(folder, frame));
        for (size_t i = 0; i < 3; ++i)
        {
            double px, py, fx, fy;
            Project(scene, reference[frame].positions[i], px, py);
            ASSERT_TRUE(FindDot(picture, scene["nodes"][i]["color"], px, py, fx, fy))
                << "no dot of node " << scene["nodes"][i]["name"] << " near (" << px << ", " << py << ") in frame " << frame;
            EXPECT_NEAR(fx, px, 1.0) << "node " << scene["nodes"][i]["name"] << " frame " << frame;
            EXPECT_NEAR(fy, py, 1.0) << "node " << scene["nodes"][i]["name"] << " frame " << frame;
        }
    }
    EXPECT_EQ(blending, 10);
    EXPECT_GE(transition, 3) << "frames inside the transition";
    EXPECT_GE(after, 10) << "frames after it";
    // Forward: the hips travelled more than a metre, as the motion curves carry them.
    EXPECT_GT(reference.back().positions[0].x, 1.0);
    // Compares the sum over all 50 steps to a ten-thousandth, far finer than a pixel, so a small
    // error repeated in each frame would show here.
    EXPECT_NEAR(rig.RootMotion().t.x, reference.back().positions[0].x, 1e-4);
}

TEST(PoseView, BadControllersAreRefusedNamingTheField)
{
    struct Case
    {
        const char* what;
        void (*change)(json&);
        const char* message;
    };
    // Each case starts from the valid walk-run sample and makes one kind of change, so the message
    // must point to that change. Cases that remove the controller or add a play list test fields
    // that are valid alone but not in that combination.
    const Case cases[] = {
        {"unknown destination", [](json& s) { s["controller"]["states"][0]["transitions"][0]["to"] = "fly"; },
         "'controller.states[0].transitions[0].to' 'fly' is not a state"},
        {"unknown condition parameter",
         [](json& s) { s["controller"]["states"][0]["transitions"][0]["conditions"][0]["parameter"] = "hop"; },
         "'controller.states[0].transitions[0].conditions[0].parameter' 'hop' is not a parameter"},
        {"unknown mode", [](json& s) { s["controller"]["states"][1]["transitions"][0]["conditions"][0]["mode"] = "soon"; },
         "'controller.states[1].transitions[0].conditions[0].mode' 'soon' is not a condition mode"},
        {"unknown tree clip", [](json& s) { s["controller"]["states"][0]["tree"]["children"][1]["clip"] = "sprint"; },
         "'controller.states[0].tree.children[1].clip' 'sprint' is not a clip"},
        {"unknown tree parameter", [](json& s) { s["controller"]["states"][0]["tree"]["parameter"] = "pace"; },
         "'controller.states[0].tree.parameter' 'pace' is not a parameter"},
        {"tree on a trigger", [](json& s) { s["controller"]["states"][0]["tree"]["parameter"] = "jump"; },
         "'controller.states[0].tree.parameter' is not a float parameter"},
        {"thresholds out of order",
         [](json& s) { s["controller"]["states"][0]["tree"]["children"][1]["threshold"] = -1; },
         "'controller.states[0].tree.children[1].threshold' is not above the previous child's threshold"},
        {"unknown timeline parameter", [](json& s) { s["controller"]["timeline"][0]["set"] = {{"pace", 1}}; },
         "'controller.timeline[0].set.pace' 'pace' is not a parameter"},
        {"trigger set to a number", [](json& s) { s["controller"]["timeline"][2]["set"]["jump"] = 1; },
         "'controller.timeline[2].set.jump' is not true or false"},
        {"parameter type", [](json& s) { s["controller"]["parameters"][0]["type"] = "double"; },
         "'controller.parameters[0].type' 'double' is not float, int, bool or trigger"},
        {"exit time missing",
         [](json& s) { s["controller"]["states"][1]["transitions"][0]["conditions"][0].erase("exitTime"); },
         "'controller.states[1].transitions[0].conditions[0].exitTime' is missing"},
        {"unknown go-to state", [](json& s) { s["controller"]["goto"] = {{{"frame", 3}, {"state", "swim"}}}; },
         "'controller.goto[0].state' 'swim' is not a state"},
        {"unknown motion channel", [](json& s) { s["clips"][0]["dense"]["curves"][2]["motion"] = "rx"; },
         "'clips[0].dense.curves[2].motion' 'rx' is not one of tx, ty, tz, qx, qy, qz, qw"},
        {"motion without a controller", [](json& s) { s.erase("controller"); s.erase("rootMotion"); },
         "'clips[0].dense.curves[2].motion' drives root motion, which needs a controller"},
        {"play with a controller", [](json& s) { s["play"] = {{{"clip", "walk"}, {"weight", 1}}}; },
         "'play' cannot be given with a controller, whose states choose the clips"},
        {"unknown root-motion node", [](json& s) { s["rootMotion"]["node"] = "tail"; },
         "'rootMotion.node' 'tail' is not a node"},
        {"clip timing", [](json& s) { s["clips"][1]["stop"] = 0; }, "'clips[1].stop' is not after the clip's start"},
    };
    const std::filesystem::path scratch = EndToEnd::Scratch("pose-view-controller-refusals");
    for (const Case& c : cases)
    {
        // Read afresh for each case, so one case's change cannot carry over into the next.
        json scene = json::parse(EndToEnd::ReadText(kWalkRun));
        c.change(scene);
        const std::filesystem::path path = scratch / (std::string(c.what) + ".json");
        std::ofstream(path) << scene.dump(1);
        const std::filesystem::path folder = scratch / (std::string(c.what) + "-frames");
        const ToolRun run = RunPoseView(path, folder, "--frames 2 --frame-time 0.1");
        EXPECT_EQ(run.status, 1) << c.what << ": " << run.errors;
        // The path, a colon and the message must appear as one piece, which ties the reason to
        // this file and to the exact field.
        EXPECT_NE(run.errors.find(path.string() + ": " + c.message), std::string::npos) << c.what << ": " << run.errors;
        EXPECT_FALSE(std::filesystem::exists(folder)) << c.what;
    }
}
