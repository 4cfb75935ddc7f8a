// The feet stabilisation of the body output pass on the humanoid the tests build: one table of a
// foot's stored transform, its goal's move over the frame, the foot and root speeds and the delta
// time, each expected position and turn worked out here from the speed rules.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Animator/Tarvolo/BodyOutput.h"
#include "Runtime/Animator/Tarvolo/RuntimeSetBuilders.h"
#include "Runtime/Animator/Tarvolo/Tests/HumanoidTestRig.h"
#include "Runtime/Animator/Tarvolo/Tests/KernelReference.h"
#include "Runtime/Animator/Tarvolo/Tests/TarvoloTestSupport.h"

namespace tarvolo
{
namespace
{
using namespace reference;

float4 YawQuaternion(double angle)
{
    return float4(0.0f, (float)std::sin(0.5 * angle), 0.0f, (float)std::cos(0.5 * angle));
}
} // namespace

TEST(BodyOutput, StabilizeFootFollowsTheAllowedSpeeds)
{
    struct Case
    {
        const char* name;
        bool left;
        float dt;
        float footSpeed, rootStep;  // units per second; the root's move over the frame
        float goalStep;             // the goal's distance from the stored foot, along x
        float footTurnSpeed, goalTurn;  // radians per second; the goal's yaw from the stored foot
        bool stabilize, firstEval;
        double expectedStep, expectedTurn;
    } cases[] = {
        {"slow foot and root: planted", true, 0.1f, 0.05f, 0.004f, 0.05f, 0, 0, true, false, 0.0, 0.0},
        {"at the threshold: planted", false, 0.1f, 0.1f, 0.0f, 0.05f, 0, 0, true, false, 0.0, 0.0},
        {"moderate speed: part of the way", true, 0.1f, 0.3f, 0.0f, 0.1f, 0, 0, true, false, 0.03, 0.0},
        {"foot and root speeds add", false, 0.1f, 0.2f, 0.02f, 0.1f, 0, 0, true, false, 0.04, 0.0},
        {"fast foot doubles", true, 0.1f, 3.0f, 0.0f, 1.0f, 0, 0, true, false, 0.6, 0.0},
        {"never past the goal", false, 0.1f, 3.0f, 0.0f, 0.5f, 0, 0, true, false, 0.5, 0.0},
        {"slow turn: planted", true, 0.1f, 0, 0.0f, 0, 0.17f, 0.2f, true, false, 0.0, 0.0},
        {"moderate turn: half way", false, 0.1f, 0, 0.0f, 0, 1.0f, 0.2f, true, false, 0.0, 0.1},
        {"fast turn doubles", true, 0.1f, 0, 0.0f, 0, 2.0f, 0.5f, true, false, 0.0, 0.4},
        {"delta time 0: unchanged", true, 0.0f, 3.0f, 0.0f, 0.5f, 2.0f, 0.5f, true, false, 0.0, 0.0},
        {"delta time 0, right foot", false, 0.0f, 3.0f, 0.0f, 0.5f, 2.0f, 0.5f, true, false, 0.0, 0.0},
    };
    memory::ChainedAllocator constants;
    AvatarConstant& avatar = testdata::BuildHumanoidAvatar(constants);
    const double spacing = avatar.m_Human->m_FeetSpacing * avatar.m_Human->m_Scale;
    ASSERT_GT(spacing, 0.0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AvatarMemory* memory = CreateAvatarMemory(avatar, constants);
        AvatarInput* input = CreateAvatarInput(avatar, constants);
        AvatarWorkspace* workspace = CreateAvatarWorkspace(avatar, constants);
        AvatarOutput* output = CreateAvatarOutput(avatar, true, constants);
        ASSERT_TRUE(memory && input && workspace && output && output->m_HumanPoseOutput);
        input->m_DeltaTime = c.dt;
        input->m_StabilizeFeet = c.stabilize;
        memory->m_FirstEval = c.firstEval;
        memory->m_AvatarX.s = float4(1.5f, 1.5f, 1.5f, 1.0f);
        workspace->m_AvatarX = memory->m_AvatarX;
        workspace->m_AvatarX.t = float4(0.0f, 0.0f, c.rootStep * 1.5f, 0.0f);
        (c.left ? workspace->m_LeftFootSpeedT : workspace->m_RightFootSpeedT) = c.footSpeed;
        (c.left ? workspace->m_LeftFootSpeedQ : workspace->m_RightFootSpeedQ) = c.footTurnSpeed;
        xform& stored = c.left ? memory->m_LeftFootX : memory->m_RightFootX;
        stored.t = float4(1.0f, 0.0f, 2.0f, 0.0f);
        stored.q = YawQuaternion(0.3);
        HumanGoal& goal = output->m_HumanPoseOutput->m_GoalArray[c.left ? 0 : 1];
        goal.m_X.t = float4(1.0f + c.goalStep, 0.0f, 2.0f, 0.0f);
        goal.m_X.q = YawQuaternion(0.3 + c.goalTurn);
        HumanGoal& other = output->m_HumanPoseOutput->m_GoalArray[c.left ? 1 : 0];
        const xform otherBefore = other.m_X;

        StabilizeFoot(c.left, avatar, *input, *memory, *workspace, *output);

        const double yaw = 0.3 + c.expectedTurn;
        EXPECT_TRUE(Near4(stored.t, D4{1.0 + c.expectedStep, 0, 2, 0}, 1e-5));
        EXPECT_TRUE(NearRotation(stored.q, FromF(YawQuaternion(yaw)), 1e-5));
        // The goal is the stored foot plus the spacing, turned with the foot, flat, in the root's scale.
        const double side = c.left ? -1.0 : 1.0;
        const D4 expected{1.0 + c.expectedStep + 1.5 * side * spacing * std::sin(yaw), 0,
                          2 + 1.5 * side * spacing * std::cos(yaw), 0};
        EXPECT_TRUE(Near4(goal.m_X.t, expected, 1e-5));
        EXPECT_EQ(goal.m_WeightT, 1.0f);
        EXPECT_EQ(goal.m_WeightR, 1.0f);
        EXPECT_TRUE(std::isfinite(stored.t.x) && std::isfinite(stored.q.w));
        EXPECT_EQ(other.m_X, otherBefore) << "the other foot is left alone";
    }
}

// Without stabilisation (or on the first evaluation) the stored foot stays, the goal keeps its own
// transform and only gains the spacing.
TEST(BodyOutput, StabilizeFootOffOnlySpaces)
{
    memory::ChainedAllocator constants;
    AvatarConstant& avatar = testdata::BuildHumanoidAvatar(constants);
    const double spacing = avatar.m_Human->m_FeetSpacing * avatar.m_Human->m_Scale;
    for (bool first : {false, true})
    {
        AvatarMemory* memory = CreateAvatarMemory(avatar, constants);
        AvatarInput* input = CreateAvatarInput(avatar, constants);
        AvatarWorkspace* workspace = CreateAvatarWorkspace(avatar, constants);
        AvatarOutput* output = CreateAvatarOutput(avatar, true, constants);
        input->m_DeltaTime = 0.1f;
        input->m_StabilizeFeet = first;
        memory->m_FirstEval = first;
        workspace->m_RightFootSpeedT = 3.0f;
        memory->m_RightFootX.t = float4(5, 5, 5, 0);
        HumanGoal& goal = output->m_HumanPoseOutput->m_GoalArray[1];
        goal.m_X.t = float4(1, 0.5f, 2, 0);
        StabilizeFoot(false, avatar, *input, *memory, *workspace, *output);
        EXPECT_TRUE(Near4(memory->m_RightFootX.t, D4{5, 5, 5, 0}, 0));
        EXPECT_TRUE(Near4(goal.m_X.t, D4{1, 0.5, 2 + spacing, 0}, 1e-6));
    }
}

// The generic write: node 0 is left alone, bound components come from the values, unbound ones from
// the rest pose; with a human reverse map only the nodes no human bone maps to are written.
TEST(BodyOutput, WriteGenericValuesToSkeletonSkipsHumanNodes)
{
    memory::ChainedAllocator constants;
    Skeleton& skeleton = testdata::MakeSkeleton(constants, {-1, 0, 1, 1}, {1, 2, 3, 4});
    SkeletonPose& rest = testdata::MakePose(constants, 4, 0.5f);
    const UInt32 types[] = {kPositionType, kPositionType, kQuaternionType, kScaleType};
    ValueArrayConstant* constant = CreateValueArrayConstantFromTypes(types, 4, constants);
    ValueArray* values = CreateValueArray(constant, constants);
    values->m_PositionValues[0] = float4(7, 8, 9, 0);
    values->m_PositionValues[1] = float4(-7, -8, -9, 0);
    values->m_QuaternionValues[0] = float4(0, 1, 0, 0);
    values->m_ScaleValues[0] = float4(3, 3, 3, 1);
    // Node 0 bound too (never written); node 1 position 0 and the rotation; node 2 nothing; node 3
    // position 1, the scale and an index past the values.
    const SInt32 map[12] = {1, 0, 0, 0, 0, -1, -1, -1, -1, 1, 5, 0};
    struct Case
    {
        const char* name;
        const SInt32* reverse;
        bool written[4];
    };
    const SInt32 human[4] = {0, 3, -1, -1};
    const Case cases[] = {{"generic", nullptr, {false, true, true, true}},
                          {"humanoid", human, {false, false, true, true}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SkeletonPose& output = testdata::MakePose(constants, 4, 9.0f);
        std::vector<xform> original(output.m_X.Get(), output.m_X.Get() + 4);
        WriteGenericValuesToSkeleton(skeleton, rest, *values, map, output, c.reverse, 1);
        xform expected[4] = {original[0], rest.m_X[1], rest.m_X[2], rest.m_X[3]};
        expected[1].t = values->m_PositionValues[0];
        expected[1].q = values->m_QuaternionValues[0];
        expected[3].t = values->m_PositionValues[1];
        expected[3].s = values->m_ScaleValues[0];
        for (UInt32 n = 0; n < 4; ++n)
            EXPECT_EQ(output.m_X[n], c.written[n] ? expected[n] : original[n]) << "node " << n;
    }
}

// With every IK weight 0 the solver is skipped (the body poses keep what they held but the root),
// yet the feet goals are stored; without a controller, or for a generic avatar, nothing happens.
// (The tests' small humanoid lacks the limbs the solver needs, so weighted goals, and with them the
// consuming of the weights, are not run here.)
TEST(BodyOutput, SolveHumanIKStoresTheFeetAndConsumesTheWeights)
{
    memory::ChainedAllocator constants;
    AvatarConstant& avatar = testdata::BuildHumanoidAvatar(constants);
    ControllerConstant controller;
    {
        AvatarMemory* memory = CreateAvatarMemory(avatar, constants);
        AvatarInput* input = CreateAvatarInput(avatar, constants);
        AvatarWorkspace* workspace = CreateAvatarWorkspace(avatar, constants);
        AvatarOutput* output = CreateAvatarOutput(avatar, true, constants);
        ASSERT_TRUE(memory && input && workspace && output && workspace->m_BodySkeletonPoseWsA);
        HumanPose& pose = *output->m_HumanPoseOutput;
        pose.m_RootX.t = float4(0, 1, 0, 0);
        pose.m_GoalArray[0].m_X.t = float4(-0.2f, 0.1f, 0.3f, 0);
        pose.m_GoalArray[1].m_X.t = float4(0.2f, 0.1f, -0.3f, 0);
        SkeletonPose& scratch = *workspace->m_BodySkeletonPoseWsA;
        scratch.m_X[1].t = float4(42, 42, 42, 0);

        // Without a controller constant nothing is touched.
        SolveHumanIK(avatar, *input, *output, *memory, *workspace, nullptr);
        EXPECT_EQ(memory->m_LeftFootX, xform());

        SolveHumanIK(avatar, *input, *output, *memory, *workspace, &controller);
        EXPECT_EQ(memory->m_LeftFootX, pose.m_GoalArray[0].m_X);
        EXPECT_EQ(memory->m_RightFootX, pose.m_GoalArray[1].m_X);
        EXPECT_EQ(workspace->m_BodySkeletonPoseWs->m_X[0], pose.m_RootX);
        EXPECT_EQ(scratch.m_X[1].t.x, 42.0f) << "no global pose made for the solver";
        for (const HumanGoal& goal : pose.m_GoalArray)
        {
            EXPECT_EQ(goal.m_WeightT, 0.0f);
            EXPECT_EQ(goal.m_WeightR, 0.0f);
        }
    }
    AvatarConstant plain;
    plain.m_AvatarSkeleton = avatar.m_AvatarSkeleton;
    AvatarMemory* memory = CreateAvatarMemory(plain, constants);
    AvatarInput* input = CreateAvatarInput(plain, constants);
    AvatarWorkspace* workspace = CreateAvatarWorkspace(plain, constants);
    AvatarOutput* output = CreateAvatarOutput(plain, true, constants);
    SolveHumanIK(plain, *input, *output, *memory, *workspace, &controller);
    EXPECT_EQ(memory->m_LeftFootX, xform());
}

// On the full humanoid rig a weighted goal runs the solver (its global pose is made) and every
// weight is consumed, so a script must set them again each frame.
TEST(BodyOutput, SolveHumanIKRunsForWeightedGoalsAndConsumesThem)
{
    testdata::HumanoidRig rig;
    memory::ChainedAllocator constants;
    AvatarConstant avatar;
    avatar.m_AvatarSkeleton.Set(&rig.skeleton);
    avatar.m_AvatarSkeletonPose.Set(&rig.referencePose);
    avatar.m_Human.Set(&rig.human);
    ASSERT_TRUE(AvatarIsHumanoid(avatar));
    ControllerConstant controller;
    AvatarMemory* memory = CreateAvatarMemory(avatar, constants);
    AvatarInput* input = CreateAvatarInput(avatar, constants);
    AvatarWorkspace* workspace = CreateAvatarWorkspace(avatar, constants);
    AvatarOutput* output = CreateAvatarOutput(avatar, true, constants);
    ASSERT_TRUE(memory && input && workspace && output && workspace->m_BodySkeletonPoseWsA);
    CopySkeletonPose(rig.referencePose, *workspace->m_BodySkeletonPoseWs);
    HumanPose& pose = *output->m_HumanPoseOutput;
    pose.m_GoalArray[0].m_X.t = float4(-0.1f, 0.05f, 0.1f, 0);
    pose.m_GoalArray[0].m_WeightT = 0.5f;
    pose.m_GoalArray[3].m_WeightR = 0.25f;
    pose.m_LookAtWeight = float4(0.5f, 0, 0, 0);
    SkeletonPose& global = *workspace->m_BodySkeletonPoseWsA;
    global.m_X[1].t = float4(42, 42, 42, 0);

    SolveHumanIK(avatar, *input, *output, *memory, *workspace, &controller);
    EXPECT_NE(global.m_X[1].t.x, 42.0f) << "the solver's global pose is made";
    EXPECT_EQ(memory->m_LeftFootX, pose.m_GoalArray[0].m_X);
    EXPECT_EQ(pose.m_LookAtWeight, float4(0, 0, 0, 0));
    for (const HumanGoal& goal : pose.m_GoalArray)
    {
        EXPECT_EQ(goal.m_WeightT, 0.0f);
        EXPECT_EQ(goal.m_WeightR, 0.0f);
    }
}
} // namespace tarvolo

namespace tarvolo
{
namespace
{
using namespace reference;

// The full humanoid rig under an avatar of its own: node 0 the scene root, node 1 the rig's root
// (the human root's node), the rig's other nodes after it, and a prop below the scene root that no
// human bone maps to. The index maps are the builders'.
struct RigAvatar
{
    testdata::HumanoidRig rig;
    std::vector<Node> nodes;
    std::vector<UInt32> ids;
    std::vector<xform> rest;
    Skeleton skeleton;
    SkeletonPose restPose;
    std::vector<SInt32> forward, reverse;
    AvatarConstant avatar;
    memory::ChainedAllocator allocator;
    AvatarMemory* memory = nullptr;
    AvatarInput* input = nullptr;
    AvatarWorkspace* workspace = nullptr;
    AvatarOutput* output = nullptr;

    explicit RigAvatar(unsigned seed) : rig(0, seed)
    {
        Random random(seed + 17);
        nodes.push_back(Node());
        ids.push_back(1);
        for (UInt32 i = 0; i < rig.skeleton.m_Count; ++i)
        {
            Node node;
            node.m_ParentId = rig.nodes[i].m_ParentId + 1;
            nodes.push_back(node);
            ids.push_back(rig.ids[i]);
        }
        Node prop;
        prop.m_ParentId = 0;
        nodes.push_back(prop);
        ids.push_back(7);
        for (size_t i = 0; i < nodes.size(); ++i)
        {
            xform x;
            x.t = random.Vector(-1.0f, 1.0f);
            x.t.w = 0.0f;
            x.q = random.UnitQuaternion();
            const float s = random.Uniform(0.5f, 2.0f);
            x.s = float4(s, s, s, 1.0f);
            rest.push_back(x);
        }
        skeleton.m_Count = (UInt32)nodes.size();
        skeleton.m_Node.Set(nodes.data());
        skeleton.m_ID.Set(ids.data());
        restPose.m_Count = skeleton.m_Count;
        restPose.m_X.Set(rest.data());
        forward.assign(rig.skeleton.m_Count, -1);
        reverse.assign(skeleton.m_Count, -1);
        BuildSkeletonIndexMap(forward.data(), rig.skeleton, skeleton);
        InvertIndexMap(reverse.data(), forward.data(), rig.skeleton, skeleton);
        avatar.m_AvatarSkeleton.Set(&skeleton);
        avatar.m_AvatarSkeletonPose.Set(&restPose);
        avatar.m_DefaultPose.Set(&restPose);
        avatar.m_Human.Set(&rig.human);
        avatar.m_HumanSkeletonIndexCount = (UInt32)forward.size();
        avatar.m_HumanSkeletonIndexArray.Set(forward.data());
        avatar.m_HumanSkeletonReverseIndexCount = (UInt32)reverse.size();
        avatar.m_HumanSkeletonReverseIndexArray.Set(reverse.data());
        memory = CreateAvatarMemory(avatar, allocator);
        input = CreateAvatarInput(avatar, allocator);
        workspace = CreateAvatarWorkspace(avatar, allocator);
        output = CreateAvatarOutput(avatar, true, allocator);
    }
};

xform RandomLocal(Random& random)
{
    xform x;
    x.t = random.Vector(-0.3f, 0.3f);
    x.t.w = 0.0f;
    x.q = random.UnitQuaternion();
    return x;
}
} // namespace

// The twisted human skeleton lands in the avatar's output: node 0 at m_AvatarX, the human root's
// node keeping its rest local, the hips re-expressed under it so their global stays where the human
// skeleton put them, every other mapped node the twist pose's local, and the prop its rest.
TEST(BodyOutput, WriteHumanSkeletonToAvatarPlacesTheTwistedPose)
{
    RigAvatar a(3);
    ASSERT_TRUE(a.memory && a.input && a.workspace && a.output && a.output->m_SkeletonPoseOutput);
    ASSERT_EQ(a.forward[0], 1);
    ASSERT_EQ(a.forward[1], 2);
    Random random(99);
    SkeletonPose& pose0 = *a.workspace->m_BodySkeletonPoseWs;
    for (UInt32 i = 0; i < pose0.m_Count; ++i)
        pose0.m_X[i] = RandomLocal(random);
    pose0.m_X[0].t = float4(0.5f, 1.0f, -0.25f, 0.0f);
    a.memory->m_AvatarX.t = float4(3.0f, 0.0f, -2.0f, 0.0f);
    a.memory->m_AvatarX.q = random.UnitQuaternion();
    a.memory->m_AvatarX.s = float4(1.5f, 1.5f, 1.5f, 1.0f);

    // The twist pose, by the twist kernel over a copy of pose 0.
    std::vector<xform> twistX(pose0.m_X.Get(), pose0.m_X.Get() + pose0.m_Count), scratchX(twistX);
    SkeletonPose twist, scratch;
    twist.m_Count = scratch.m_Count = pose0.m_Count;
    twist.m_X.Set(twistX.data());
    scratch.m_X.Set(scratchX.data());
    HumanTwistPass(a.rig.human, twist, scratch);
    bool twisted = false;
    for (UInt32 i = 0; i < pose0.m_Count; ++i)
        twisted = twisted || !(twistX[i] == pose0.m_X[i]);
    ASSERT_TRUE(twisted) << "the pose must carry twist for the test to see it distributed";

    WriteHumanSkeletonToAvatar(a.avatar, *a.input, *a.output, *a.memory, *a.workspace, nullptr);

    const SkeletonPose& out = *a.output->m_SkeletonPoseOutput;
    EXPECT_TRUE(NearX(out.m_X[0], FromX(a.memory->m_AvatarX), 0));
    EXPECT_TRUE(NearX(out.m_X[1], FromX(a.rest[1]), 1e-5)) << "the human root's node keeps its rest local";
    const DX rootGlobal = XMul(FromX(a.memory->m_AvatarX), FromX(a.rest[1]));
    const DX hipsGlobal = XMul(FromX(twistX[0]), FromX(twistX[1]));
    EXPECT_TRUE(NearX(out.m_X[2], XInvMul(rootGlobal, hipsGlobal), 1e-4)) << "the hips";
    for (UInt32 i = 2; i < pose0.m_Count; ++i)
        EXPECT_TRUE(NearX(out.m_X[(UInt32)a.forward[i]], FromX(twistX[i]), 1e-6)) << "human node " << i;
    EXPECT_TRUE(NearX(out.m_X[a.skeleton.m_Count - 1], FromX(a.rest.back()), 0)) << "the prop";

    // A generic avatar writes nothing.
    AvatarConstant plain;
    plain.m_AvatarSkeleton = a.avatar.m_AvatarSkeleton;
    plain.m_AvatarSkeletonPose = a.avatar.m_AvatarSkeletonPose;
    SkeletonPose& written = *a.output->m_SkeletonPoseOutput;
    const xform before = written.m_X[3];
    written.m_X[3].t.x += 1.0f;
    WriteHumanSkeletonToAvatar(plain, *a.input, *a.output, *a.memory, *a.workspace, nullptr);
    EXPECT_EQ(written.m_X[3].t.x, before.t.x + 1.0f);
}

// Index maps from a file that name nodes past the avatar skeleton (or a human root past it) are
// skipped: nothing outside the output pose is written, and the other nodes still are.
TEST(BodyOutput, WriteHumanSkeletonToAvatarSkipsMapEntriesOutsideTheAvatar)
{
    RigAvatar a(4);
    ASSERT_TRUE(a.output && a.output->m_SkeletonPoseOutput);
    const UInt32 count = a.skeleton.m_Count;
    // The output pose with one guard transform past its end.
    std::vector<xform> guarded(count + 1);
    guarded[count].t = float4(42, 42, 42, 42);
    SkeletonPose& out = *a.output->m_SkeletonPoseOutput;
    out.m_X.Set(guarded.data());
    a.forward[5] = (SInt32)count;
    a.forward[6] = -7;
    WriteHumanSkeletonToAvatar(a.avatar, *a.input, *a.output, *a.memory, *a.workspace, nullptr);
    EXPECT_EQ(guarded[count].t, float4(42, 42, 42, 42));
    EXPECT_TRUE(NearX(out.m_X[(UInt32)a.forward[7]], FromX(a.workspace->m_BodySkeletonPoseWsA->m_X[7]), 0));

    a.forward[0] = (SInt32)count + 3;
    for (UInt32 i = 0; i < count; ++i)
        guarded[i] = xform();
    WriteHumanSkeletonToAvatar(a.avatar, *a.input, *a.output, *a.memory, *a.workspace, nullptr);
    EXPECT_EQ(guarded[count].t, float4(42, 42, 42, 42));
    EXPECT_TRUE(NearX(out.m_X[0], FromX(a.memory->m_AvatarX), 0)) << "the rest and the root are still written";
    EXPECT_TRUE(NearX(out.m_X[count - 1], FromX(a.rest.back()), 0));
}

// The retarget passes the layered pose only with two or more layers, and with the all-layers flag
// retargets the whole output pose as the base; feet IK then stabilises both feet. Expected: the
// retarget kernel called with the arguments each case names.
TEST(BodyOutput, RetargetHumanPoseChoosesBaseAndLayeredPoses)
{
    struct Case
    {
        const char* name;
        UInt32 layers;
        bool allLayers, feetIK;
    } cases[] = {{"one layer", 1, false, false},
                 {"two layers", 2, false, false},
                 {"all layers drive the body", 2, true, false},
                 {"feet IK", 1, false, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RigAvatar a(5);
        ASSERT_TRUE(a.output && a.output->m_HumanPoseOutput && a.output->m_HumanPoseBaseOutput);
        Random random(11);
        HumanPose& base = *a.output->m_HumanPoseBaseOutput;
        HumanPose& full = *a.output->m_HumanPoseOutput;
        for (int m = 0; m < kHumanMuscleCount; ++m)
        {
            base.m_DoFArray[m] = random.Uniform(-0.5f, 0.5f);
            full.m_DoFArray[m] = random.Uniform(-0.5f, 0.5f);
        }
        base.m_RootX.t = float4(0, 1, 0, 0);
        full.m_RootX.t = float4(0.2f, 0.9f, 0.1f, 0);
        for (int g = 0; g < kHumanGoalCount; ++g)
        {
            base.m_GoalArray[g].m_X = RandomLocal(random);
            full.m_GoalArray[g].m_X = RandomLocal(random);
        }
        a.memory->m_AvatarX.t = float4(1, 0, 2, 0);
        a.memory->m_AvatarX.q = random.UnitQuaternion();
        a.input->m_LayersAffectMassCenter = c.allLayers ? 1 : 0;
        a.workspace->m_IKOnFeet = c.feetIK;
        ControllerConstant controller;
        controller.m_LayerCount = c.layers;

        // The expected pose 0 and output pose from the kernel with this case's arguments.
        const HumanPose fullBefore = full;
        HumanPose expectedBase = c.allLayers ? fullBefore : base, expectedOut;
        std::vector<xform> localX(a.rig.skeleton.m_Count), globalX(a.rig.skeleton.m_Count);
        SkeletonPose local, global;
        local.m_Count = global.m_Count = a.rig.skeleton.m_Count;
        local.m_X.Set(localX.data());
        global.m_X.Set(globalX.data());
        HumanPoseToSkeletonPose(a.rig.human, expectedBase, c.layers >= 2 && !c.allLayers ? &fullBefore : nullptr,
                                a.memory->m_AvatarX, expectedOut, local, global);

        // Nothing without a controller constant.
        RetargetHumanPose(a.avatar, *a.input, *a.output, *a.memory, *a.workspace, nullptr);
        EXPECT_EQ(a.workspace->m_BodySkeletonPoseWs->m_X[1], xform());

        RetargetHumanPose(a.avatar, *a.input, *a.output, *a.memory, *a.workspace, &controller);
        for (UInt32 i = 0; i < local.m_Count; ++i)
            EXPECT_EQ(a.workspace->m_BodySkeletonPoseWs->m_X[i], localX[i]) << "node " << i;
        EXPECT_EQ(full.m_RootX, expectedOut.m_RootX);
        if (c.allLayers)
        {
            EXPECT_EQ(base.m_DoFArray[3], fullBefore.m_DoFArray[3]) << "the base pose became the output pose";
        }
        // Stabilising sets both feet goals' weights (the output pose's goals start unweighted).
        EXPECT_EQ(full.m_GoalArray[0].m_WeightT, c.feetIK ? 1.0f : 0.0f);
        EXPECT_EQ(full.m_GoalArray[1].m_WeightR, c.feetIK ? 1.0f : 0.0f);
    }

    // A generic avatar is left alone.
    RigAvatar a(6);
    AvatarConstant plain;
    plain.m_AvatarSkeleton = a.avatar.m_AvatarSkeleton;
    ControllerConstant controller;
    controller.m_LayerCount = 1;
    a.output->m_HumanPoseOutput->m_RootX.t.x = 5.0f;
    RetargetHumanPose(plain, *a.input, *a.output, *a.memory, *a.workspace, &controller);
    EXPECT_EQ(a.output->m_HumanPoseOutput->m_RootX.t.x, 5.0f);
}
} // namespace tarvolo
