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
