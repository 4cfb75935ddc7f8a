// pose-view's humanoid end to end: the walking sample drawn without its timelines, every joint's dot
// where the test's own reference puts it (the curves, the muscle formulas, the body frame's hips
// placement and the root motion, worked in double); with the hand goal the hand's dot on the goal;
// with the head following its target the nose on the line from the eye point to it; and the
// refusals of bad humanoid descriptions.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Platform/Graphics/Tests/GLTestRequirement.h"
#include "Runtime/Animator/Tarvolo/Tests/HumanoidTestRig.h"
#include "Tools/pose-view/PoseCanvas.h"
#include "Tools/pose-view/PoseHumanoid.h"
#include "Tools/pose-view/PoseScene.h"
#include "Tools/pose-view/Tests/PoseViewTestSupport.h"

using namespace poseviewtest;
using poseview::kDotSize;
using namespace tarvolo;
using namespace tarvolo::reference;

namespace
{
const std::filesystem::path kWalk = std::filesystem::path(POSE_VIEW_SAMPLES) / "humanoid-walk.json";
constexpr int kWalkFrames = 40;
const std::string kOptions = "--frames 40 --frame-time 0.0333333333";

json ReadWalk()
{
    return json::parse(EndToEnd::ReadText(kWalk));
}

D4 Vec(const json& v, double w = 0)
{
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() > 3 ? v[3].get<float>() : w};
}

D4 Cross(D4 a, D4 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0};
}

D4 Unit3(D4 v)
{
    const double n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / n, v.y / n, v.z / n, 0};
}

// The walking figure in double: nodes, joint frames and the human bone map from the description.
struct Figure
{
    const json& scene;
    std::vector<int> parents;
    std::vector<D4> offsets;
    std::map<int, Axes> joints;
    int bones[24];
    std::vector<double> masses;

    explicit Figure(const json& s) : scene(s)
    {
        std::map<std::string, int> names;
        for (const json& n : scene["nodes"])
        {
            names[n["name"]] = (int)parents.size();
            parents.push_back(n["parent"].is_null() ? -1 : names[n["parent"]]);
            offsets.push_back(Vec(n.value("position", json::array({0, 0, 0}))));
        }
        for (const json& j : scene["human"]["joints"])
        {
            Axes a;
            a.m_PreQ = ToF(Normalize(Vec(j["preQ"])));
            a.m_PostQ = ToF(Normalize(Vec(j["postQ"])));
            a.m_Sgn = ToF(Vec(j["sign"], 1));
            a.m_Limit.m_Min = ToF(Vec(j["min"]));
            a.m_Limit.m_Max = ToF(Vec(j["max"]));
            a.m_Length = j["length"].get<float>();
            a.m_Type = j["type"].get<UInt32>();
            joints[names[j["node"]]] = a;
        }
        for (int& b : bones)
            b = -1;
        for (const json& b : scene["human"]["bones"])
            for (int k = 0; k < kHumanBoneCount; ++k)
                if (b["bone"] == GetHumanBoneName(k))
                    bones[k] = names[b["node"]];
        double sum = 0;
        for (int k = 0; k < kHumanBoneCount; ++k)
            sum += GetHumanBoneDefaultMass(k);
        for (int k = 0; k < kHumanBoneCount; ++k)
            masses.push_back(GetHumanBoneDefaultMass(k) / sum);
    }

    std::vector<DX> Globals(const std::vector<DX>& local) const
    {
        std::vector<DX> g(local.size());
        for (size_t i = 0; i < local.size(); ++i)
            g[i] = parents[i] < 0 ? local[i] : XMul(g[(size_t)parents[i]], local[i]);
        return g;
    }

    D4 P(const std::vector<DX>& g, int bone) const { return g[(size_t)bones[bone]].t; }

    // The bone centres' mass-weighted mean (every bone the walk needs is present).
    D4 CenterOfMass(const std::vector<DX>& g) const
    {
        D4 sum;
        double mass = 0;
        for (int b = 0; b < kHumanBoneCount; ++b)
        {
            if (bones[b] < 0)
                continue;
            D4 c;
            switch (b)
            {
            case 0: c = (1.0 / 3) * (P(g, 1) + P(g, 2) + P(g, 7)); break;
            case 1: case 2: case 3: case 4: case 11: case 12: case 13: case 14: case 15: case 16:
                c = 0.5 * (P(g, b) + P(g, b + 2));
                break;
            case 7: c = 0.5 * (P(g, 7) + P(g, 8)); break;
            case 8: c = 0.25 * (P(g, 8) + P(g, 9) + P(g, 11) + P(g, 12)); break;
            case 9: c = 0.5 * (P(g, 9) + P(g, 10)); break;
            default: c = P(g, b); break;
            }
            sum = sum + masses[(size_t)b] * c;
            mass += masses[(size_t)b];
        }
        return (1.0 / mass) * sum;
    }

    // The frame of hips and upper arms as a rotation, by the matrix cases.
    D4 BodyFrame(const std::vector<DX>& g) const
    {
        const D4 side = (P(g, 2) - P(g, 1)) + (P(g, 14) - P(g, 13));
        const D4 up = 0.5 * (P(g, 13) + P(g, 14)) - 0.5 * (P(g, 1) + P(g, 2));
        const D4 y = Unit3(up), z = Cross(Unit3(side), y), x = Cross(y, z);
        const double m00 = x.x, m10 = x.y, m20 = x.z, m01 = y.x, m11 = y.y, m21 = y.z, m02 = z.x, m12 = z.y, m22 = z.z;
        D4 q;
        if (m00 >= 0)
            q = m11 + m22 >= 0 ? D4{m21 - m12, m02 - m20, m10 - m01, 1 + m00 + m11 + m22}
                               : D4{1 + m00 - m11 - m22, m01 + m10, m02 + m20, m21 - m12};
        else
            q = m11 - m22 >= 0 ? D4{m01 + m10, 1 - m00 + m11 - m22, m12 + m21, m02 - m20}
                               : D4{m02 + m20, m12 + m21, 1 - m00 - m11 + m22, m10 - m01};
        return Normalize(q);
    }

    std::vector<DX> Reference() const
    {
        std::vector<DX> l(offsets.size());
        for (size_t i = 0; i < l.size(); ++i)
            l[i].t = offsets[i];
        return l;
    }

    // The drawn positions at a frame: muscles from the curves, the hips placed on the body frame,
    // the root on the accumulated root motion.
    std::vector<D4> Positions(int frame, double frameTime) const
    {
        const json& clip = scene["clips"][0];
        const double t = frame * (double)(float)frameTime;
        double whole;
        const double n = std::modf((double)(float)t, &whole);
        std::map<std::string, double> curve;
        for (const json& c : clip["dense"]["curves"])
            curve[c["channel"]] = Dense(clip["dense"], c["samples"], n);
        const std::vector<DX> reference = Reference();
        const D4 referenceFrame = BodyFrame(Globals(reference));
        std::vector<DX> l = reference;
        for (int b = 1; b < kHumanBoneCount; ++b)
        {
            if (bones[b] < 0 || !joints.count(bones[b]))
                continue;
            double m[3];
            for (int k = 0; k < 3; ++k)
            {
                const int muscle = testdata::kBoneMuscleLanes[b][k];
                m[k] = muscle < 0 || !curve.count(GetMuscleName(muscle)) ? 0 : curve[GetMuscleName(muscle)];
            }
            l[(size_t)bones[b]].q = testdata::RefSetDoF(&joints.at(bones[b]), m);
        }
        const std::vector<DX> g = Globals(l);
        const D4 c = CenterOfMass(g), r = Normalize(QMul(BodyFrame(g), Conj(referenceFrame)));
        const int hips = bones[0];
        l[(size_t)hips].t = Rotate(Conj(r), g[(size_t)hips].t - c);
        l[(size_t)hips].q = Normalize(QMul(Conj(r), g[(size_t)hips].q));
        // The root: the figure's transform moved forward by the root curve's 1.2 per second (the loop
        // carries the motion on), the pose root the curve's height above it (its height is taken out
        // of the motion: the clip keeps its original height).
        DX figure;
        figure.q = Normalize(Vec(scene["humanoid"]["transform"]["q"]));
        DX motion;
        motion.t = {0, 0, 1.2 * t, 0};
        DX poseRoot;
        poseRoot.t = {0, curve["RootT.y"], 0, 0};
        l[0] = XMul(XMul(figure, motion), poseRoot);
        std::vector<D4> positions;
        for (const DX& x : Globals(l))
            positions.push_back(x.t);
        return positions;
    }
};

// The centre of a whole dot of the colour near (px, py): a square of kDotSize pixels all of it, the
// one nearest the guess (lines of the colour, one pixel wide, hold no such square).
bool FindSquare(const EndToEnd::Picture& picture, const json& color, double px, double py, double& fx, double& fy)
{
    auto is = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= picture.width || y >= picture.height)
            return false;
        const unsigned char* p = picture.At(x, y);
        return p[0] == color[0].get<int>() && p[1] == color[1].get<int>() && p[2] == color[2].get<int>();
    };
    double best = 1e9;
    for (int y0 = (int)py - 10; y0 <= (int)py + 6; ++y0)
        for (int x0 = (int)px - 10; x0 <= (int)px + 6; ++x0)
        {
            bool whole = true;
            for (int y = y0; whole && y < y0 + poseview::kDotSize; ++y)
                for (int x = x0; whole && x < x0 + poseview::kDotSize; ++x)
                    whole = is(x, y);
            const double cx = x0 + poseview::kDotSize / 2.0, cy = y0 + poseview::kDotSize / 2.0;
            if (whole && std::hypot(cx - px, cy - py) < best)
            {
                best = std::hypot(cx - px, cy - py);
                fx = cx;
                fy = cy;
            }
        }
    return best < 1e9;
}

std::filesystem::path Write(const std::filesystem::path& folder, const std::string& name, const json& scene)
{
    const std::filesystem::path path = folder / name;
    std::ofstream(path) << scene.dump(1);
    return path;
}
} // namespace

TEST(PoseViewHumanoid, WalkingJointsLieWhereTheCurvesAndTheBodyFramePutThem)
{
    HeadlessGLContext probe(2);
    CORVA_REQUIRE_GL(probe);
    const std::filesystem::path scratch = EndToEnd::Scratch("pose-view-humanoid");
    json scene = ReadWalk();
    scene.erase("lookAt");
    scene.erase("goals");
    const ToolRun run = RunPoseView(Write(scratch, "walk.json", scene), scratch / "frames", kOptions);
    ASSERT_EQ(run.status, 0) << run.errors;
    const Figure figure(scene);
    double travelled = 0;
    for (int frame = 0; frame < kWalkFrames; ++frame)
    {
        const EndToEnd::Picture picture = EndToEnd::ReadPng(EndToEnd::FramePath(scratch / "frames", frame));
        const std::vector<D4> positions = figure.Positions(frame, 1.0 / 30);
        std::vector<double> pxs, pys;
        for (const D4& p : positions)
        {
            double px, py;
            Project(scene, p, px, py);
            pxs.push_back(px);
            pys.push_back(py);
        }
        int checked = 0;
        for (size_t i = 0; i < positions.size(); ++i)
        {
            // Dots are drawn in node order: one that a later dot covers is not looked for.
            bool covered = false;
            for (size_t j = i + 1; j < positions.size(); ++j)
                covered = covered || (std::fabs(pxs[j] - pxs[i]) < kDotSize + 1 && std::fabs(pys[j] - pys[i]) < kDotSize + 1);
            if (covered)
                continue;
            ++checked;
            double fx, fy;
            const double px = pxs[i], py = pys[i];
            ASSERT_TRUE(FindDot(picture, scene["nodes"][i]["color"], px, py, fx, fy))
                << "no dot of " << scene["nodes"][i]["name"] << " near (" << px << ", " << py << ") in frame " << frame;
            ASSERT_NEAR(fx, px, 1.0) << scene["nodes"][i]["name"] << " frame " << frame;
            ASSERT_NEAR(fy, py, 1.0) << scene["nodes"][i]["name"] << " frame " << frame;
        }
        ASSERT_GE(checked, 14) << "frame " << frame;
        travelled = positions[1].x - figure.Positions(0, 1.0 / 30)[1].x;
    }
    EXPECT_GT(travelled, 1.0) << "root motion moves the figure";
}

TEST(PoseViewHumanoid, TheHandReachesItsGoalAndTheHeadFollowsItsTarget)
{
    HeadlessGLContext probe(2);
    CORVA_REQUIRE_GL(probe);
    const std::filesystem::path scratch = EndToEnd::Scratch("pose-view-humanoid-ik");
    const json scene = ReadWalk();
    const ToolRun run = RunPoseView(kWalk, scratch / "frames", kOptions);
    ASSERT_EQ(run.status, 0) << run.errors;
    std::map<std::string, size_t> nodes;
    for (size_t i = 0; i < scene["nodes"].size(); ++i)
        nodes[scene["nodes"][i]["name"]] = i;
    auto dot = [&](const EndToEnd::Picture& picture, const char* name, double px, double py, double& fx, double& fy) {
        return FindSquare(picture, scene["nodes"][nodes[name]]["color"], px, py, fx, fy);
    };
    int lookedAt = 0;
    for (int frame = 0; frame < kWalkFrames; ++frame)
    {
        const EndToEnd::Picture picture = EndToEnd::ReadPng(EndToEnd::FramePath(scratch / "frames", frame));
        // The hand's goal at weight 1, in reach: the hand's dot on the goal.
        const json& goal = scene["goals"][(size_t)frame];
        ASSERT_EQ(goal["frame"], frame);
        double gx, gy, hx, hy;
        Project(scene, Vec(goal["position"]), gx, gy);
        ASSERT_TRUE(dot(picture, "RightHand", gx, gy, hx, hy)) << "frame " << frame;
        ASSERT_NEAR(hx, gx, 1.0) << "frame " << frame;
        ASSERT_NEAR(hy, gy, 1.0) << "frame " << frame;
        // The head weight 1: the nose ahead of the eye point lies on the line from it to the target.
        const json& look = scene["lookAt"][(size_t)frame];
        ASSERT_EQ(look["weight"][2].get<double>(), 1.0);
        double tx, ty, ax, ay, bx, by, nx, ny;
        Project(scene, Vec(look["position"]), tx, ty);
        // The eyes and nose lie near the head's top: find them around the hips' column.
        const D4 ahead = Rotate(Normalize(Vec(scene["humanoid"]["transform"]["q"])), D4{0, 0, 1.2 * frame / 30.0, 0});
        double cx, cy;
        Project(scene, D4{ahead.x, 1.6, 0, 0}, cx, cy);
        auto search = [&](const char* name, double& x, double& y) {
            for (int dy = -40; dy <= 40; dy += 8)
                for (int dx = -40; dx <= 40; dx += 8)
                    if (dot(picture, name, cx + dx, cy + dy, x, y))
                        return true;
            return false;
        };
        // A frame where one of the three is partly covered (the head turned so that two dots meet)
        // has no whole dot to measure.
        if (!search("LeftEye", ax, ay) || !search("RightEye", bx, by) || !search("Nose", nx, ny))
            continue;
        // A dot drawn later over part of the nose's moves its found centre: such frames are left out.
        bool covered = false;
        for (size_t j = nodes["Nose"] + 1; j < scene["nodes"].size(); ++j)
        {
            double ox, oy;
            covered = covered || (FindSquare(picture, scene["nodes"][j]["color"], nx, ny, ox, oy) &&
                                  std::fabs(ox - nx) < kDotSize + 1 && std::fabs(oy - ny) < kDotSize + 1);
        }
        if (covered)
            continue;
        ++lookedAt;
        const double ex = (ax + bx) / 2, ey = (ay + by) / 2;
        const double dx = tx - ex, dy = ty - ey, length = std::hypot(dx, dy);
        const double off = std::fabs((nx - ex) * dy - (ny - ey) * dx) / length;
        ASSERT_LE(off, 1.0) << "frame " << frame << ": the nose lies " << off << " pixels off the line";
        ASSERT_GT((nx - ex) * dx + (ny - ey) * dy, 0.0) << "the nose is ahead of the eyes, toward the target";
    }
    EXPECT_GE(lookedAt, kWalkFrames / 4) << "frames with all three dots whole";
}

TEST(PoseViewHumanoid, BadHumanoidDescriptionsAreRefusedNamingTheField)
{
    struct Case
    {
        const char* what;
        void (*change)(json&);
        const char* message;
    };
    const Case cases[] = {
        {"unknown bone", [](json& s) { s["human"]["bones"][3]["bone"] = "LeftKnee"; },
         "'human.bones[3].bone' 'LeftKnee' is not a human bone name"},
        {"bone twice",
         [](json& s) {
             json extra = s["human"]["bones"][1];
             extra["node"] = "Nose";
             s["human"]["bones"].push_back(extra);
         },
         "'human.bones[23].bone' 'LeftUpperLeg' is mapped to a second node"},
        {"unknown curve", [](json& s) { s["clips"][0]["dense"]["curves"][2]["channel"] = "RootT.q"; },
         "'clips[0].dense.curves[2].channel' 'RootT.q' is not a muscle clip curve name"},
        {"unknown hand bone", [](json& s) { s["human"]["leftHand"] = json::array({{{"bone", "Index Tip"}, {"node", "LeftHand"}}}); },
         "'human.leftHand[0].bone' 'Index Tip' is not a human bone name"},
        {"non-finite limit", [](json& s) { s["human"]["joints"][4]["max"][1] = "__INF__"; },
         "'human.joints[4].max[1]' is not a finite number (or beyond single precision)"},
        {"limit not a number", [](json& s) { s["human"]["joints"][2]["min"][0] = "low"; },
         "'human.joints[2].min[0]' is not a number"},
        {"weight not a number", [](json& s) { s["goals"][5]["weightT"] = "full"; }, "'goals[5].weightT' is not a number"},
        {"look-at weight", [](json& s) { s["lookAt"][1]["weight"][2] = true; }, "'lookAt[1].weight[2]' is not a number"},
        {"play weight", [](json& s) { s["humanoid"]["play"][0]["weight"] = "1"; }, "'humanoid.play[0].weight' is not a number"},
        {"unknown goal", [](json& s) { s["goals"][0]["goal"] = "Head"; },
         "'goals[0].goal' 'Head' is not LeftFoot, RightFoot, LeftHand or RightHand"},
        {"missing hips", [](json& s) { s["human"]["bones"].erase(0); }, "'human.bones' maps no node to 'Hips'"},
        {"bone on the root", [](json& s) { s["human"]["bones"][17]["node"] = "Root"; },
         "'human.bones' maps 'LeftLowerArm' to 'Root', a node without a parent (the first node carries the body frame)"},
        {"bone on a second root",
         [](json& s) {
             s["nodes"][24]["parent"] = nullptr;
         },
         "'human.bones' maps 'RightHand' to 'RightHand', a node without a parent (the first node carries the body frame)"},
        {"unknown muscle", [](json& s) { s["clips"][0]["muscle"]["deltaPose"]["muscles"] = {{"Tail Wag", 1}}; },
         "'clips[0].muscle.deltaPose.muscles' 'Tail Wag' is not a muscle name"},
        {"channel without human", [](json& s) { s.erase("human"); },
         "'clips[0].muscle' makes a humanoid clip, which needs a human"},
        {"flag", [](json& s) { s["clips"][0]["muscle"]["loopBlend"] = 1; }, "'clips[0].muscle.loopBlend' is not true or false"},
    };
    const std::filesystem::path scratch = EndToEnd::Scratch("pose-view-humanoid-refusals");
    for (const Case& c : cases)
    {
        json scene = ReadWalk();
        c.change(scene);
        std::string text = scene.dump(1);
        const size_t at = text.find("\"__INF__\"");
        if (at != std::string::npos)
            text.replace(at, 9, "1e300");
        const std::filesystem::path path = scratch / (std::string(c.what) + ".json");
        std::ofstream(path) << text;
        const std::filesystem::path folder = scratch / (std::string(c.what) + "-frames");
        const ToolRun run = RunPoseView(path, folder, "--frames 2");
        EXPECT_EQ(run.status, 1) << c.what << ": " << run.errors;
        EXPECT_NE(run.errors.find(path.string() + ": " + c.message), std::string::npos) << c.what << ": " << run.errors;
        EXPECT_FALSE(std::filesystem::exists(folder)) << c.what;
    }
}

// Seeded damage to the humanoid sample, one to three values at a time: the reader refuses it naming
// the file, or the humanoid builds and steps through frames without reading outside its records (the
// sanitized builds see inside).
TEST(PoseViewHumanoid, DamagedHumanoidsAreRefusedOrEvaluatedSafely)
{
    poseview::InitPoseSceneNames();
    json sample = ReadWalk();
    // A few timeline entries are enough; the rest only repeat them.
    sample["lookAt"] = json::array({sample["lookAt"][0], sample["lookAt"][5]});
    sample["goals"] = json::array({sample["goals"][0], sample["goals"][7]});
    const json flat = sample.flatten();
    std::vector<std::string> pointers;
    for (auto it = flat.begin(); it != flat.end(); ++it)
        pointers.push_back(it.key());
    const json replacements[] = {"x", -1, 0, 1, 3, 7, 1e30, -1e-30, nullptr, json::array(), json::object(), true,
                                 "Hips", "Nose", "Root", "RightHand", "LeftFoot", "RootT.y", "Spine Front-Back", 0.5, -2.5};
    const std::filesystem::path scratch = EndToEnd::Scratch("pose-view-humanoid-damage");
    std::mt19937 random(21);
    int accepted = 0, refused = 0;
    for (int round = 0; round < 300; ++round)
    {
        json scene = sample;
        for (int k = 0; k < 1 + round % 3; ++k)
        {
            json::json_pointer at(pointers[random() % pointers.size()]);
            if (random() % 4 == 0 && !at.empty())
                at = at.parent_pointer();
            if (!scene.contains(at))
                continue;
            // Numbers mostly become other numbers, so that damaged humanoids also get evaluated.
            const double numbers[] = {0, 1, -1, 3, 0.5, -2.5, 1e30, -1e-30, 40, 0.999};
            if (scene[at].is_number() && random() % 4 != 0)
                scene[at] = numbers[random() % std::size(numbers)];
            else
                scene[at] = replacements[random() % std::size(replacements)];
        }
        const std::filesystem::path path = scratch / "damaged.json";
        std::ofstream(path) << scene.dump();
        poseview::PoseScene read;
        std::string error;
        if (!poseview::ReadPoseScene(path.string(), read, error))
        {
            ++refused;
            EXPECT_EQ(error.rfind(path.string() + ": ", 0), 0u) << error;
            continue;
        }
        ++accepted;
        poseview::PoseHumanoid humanoid;
        ASSERT_TRUE(humanoid.Build(read));
        for (int frame = 0; frame < 8; ++frame)
            humanoid.Step(frame * 7, 0.05f);
        EXPECT_EQ(humanoid.Global().m_Count, read.nodes.size());
    }
    EXPECT_GT(refused, 50);
    EXPECT_GT(accepted, 50);
}
