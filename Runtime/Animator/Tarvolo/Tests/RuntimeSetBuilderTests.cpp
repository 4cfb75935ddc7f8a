// The evaluation record constructors and the runtime set builders on constants built here: what
// each record holds for humanoid, root-motion and plain avatars, the blend-state capacity, and
// that every graph built and destroyed (or refused part-way) leaves no block behind.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Animator/Tarvolo/BlendTree.h"
#include "Runtime/Animator/Tarvolo/EvaluationRecords.h"
#include "Runtime/Animator/Tarvolo/RuntimeSetBuilders.h"
#include "Runtime/Animator/Tarvolo/Tests/CountingAllocator.h"
#include "Runtime/Animator/Tarvolo/Tests/StateMachineTestSupport.h"
#include "Runtime/Animator/Tarvolo/Tests/TarvoloTestSupport.h"

namespace tarvolo
{
namespace
{
using testdata::CountingAllocator;

// Checks the constructors of the evaluation records and the builders of whole runtime graphs, for
// the humanoid, root-motion and plain avatars that Avatars sets up. DirtyArena hands out
// pattern-filled memory for the default checks, while CountingAllocator counts blocks and can
// refuse an allocation. OneLayerController makes small controllers for the capacity, parameter and
// clip memory tests, and Graph chains the creators and later destroys what they made. Creators
// report failure with null, and Graph depends on it: Build stops at the first null, and Destroy
// hands the remaining nulls to the destroy functions.
bool IsIdentity(const xform& x)
{
    return x.t.x == 0 && x.t.y == 0 && x.t.z == 0 && x.q.x == 0 && x.q.y == 0 && x.q.z == 0 && x.q.w == 1 &&
           x.s.x == 1 && x.s.y == 1 && x.s.z == 1;
}

// A buffer full of a byte pattern, so that a constructor that leaves a field alone shows it.
struct DirtyArena
{
    alignas(16) UInt8 bytes[8192];
    // The allocator takes the buffer's address and size here, and the constructor body fills the
    // buffer afterwards. The fill comes before the first allocation, so it cannot overwrite a
    // record.
    memory::InPlaceAllocator allocator{bytes, sizeof(bytes)};
    // An untouched 32-bit field reads 0xA5A5A5A5, which is neither 0 nor 0xFFFFFFFF, the defaults
    // that most checks below expect.
    DirtyArena() { memset(bytes, 0xA5, sizeof(bytes)); }
};

// Builds each record in the dirty arena and checks its defaults. The records share one arena of
// 8192 bytes, so a new record added to this test has to fit in what is left.
TEST(EvaluationRecordConstructors, DefaultsOverDirtyMemory)
{
    DirtyArena arena;
    AvatarInput* input = NewAvatarInput(arena.allocator, 16);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->m_GotoStateInfos, nullptr);
    EXPECT_EQ(input->m_DeltaTime, 0.0f);
    EXPECT_EQ(input->m_TargetIndex, -1);
    EXPECT_EQ(input->m_TargetTime, 1.0f);
    EXPECT_EQ(input->m_FeetPivotActive, 1.0f);
    EXPECT_FALSE(input->m_StabilizeFeet);
    EXPECT_FALSE(input->m_ForceStateTime);
    EXPECT_EQ(input->m_StateTime, 0);
    EXPECT_EQ(input->m_LayersAffectMassCenter, 0u);

    AvatarMemory* memory = NewAvatarMemory(arena.allocator, 16);
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ((uintptr_t)memory % 16, 0u);
    EXPECT_EQ(memory->m_ControllerMemory.Get(), nullptr);
    EXPECT_TRUE(IsIdentity(memory->m_AvatarX) && IsIdentity(memory->m_LeftFootX) && IsIdentity(memory->m_RightFootX));
    // One sum covers four lanes. Untouched lanes would all hold the same negative number, so they
    // could not cancel out to zero.
    EXPECT_EQ(memory->m_Pivot.x + memory->m_Pivot.y + memory->m_Pivot.z + memory->m_Pivot.w, 0.0f);
    EXPECT_EQ(memory->m_PivotWeight, 0.5f);
    EXPECT_TRUE(memory->m_FirstEval);
    EXPECT_FALSE(memory->m_SkeletonPoseOutputReady);

    LayerConstant* layer = NewLayerConstant(arena.allocator, 16);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->m_StateMachineIndex, 0u);
    EXPECT_EQ(layer->m_StateMachineMotionSetIndex, 0u);
    // The two words are combined with OR, so a bit left set in either of them fails the check.
    EXPECT_EQ(layer->m_BodyMask.word0 | layer->m_BodyMask.word1, 0u);
    EXPECT_TRUE(layer->m_SkeletonMask.IsNull());
    EXPECT_EQ(layer->m_Binding, 0u);
    EXPECT_EQ(layer->m_LayerBlendingMode, 0);
    EXPECT_EQ(layer->m_DefaultWeight, 0.0f);
    EXPECT_TRUE(layer->m_IKPass);
    EXPECT_FALSE(layer->m_SyncedLayerAffectsTiming);

    EvaluatedClip* clips = NewEvaluatedClips(arena.allocator, 3, 4);
    ASSERT_NE(clips, nullptr);
    // Each element is checked, since a constructor that set up just the first one would leave the
    // pattern in the other two.
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(clips[i].m_ClipIndex, 0xFFFFFFFFu);
        EXPECT_EQ(clips[i].m_LayerIndex, 0xFFFFFFFFu);
        // Adds the three floats as the pivot check does: untouched ones would share a sign and
        // could not sum to zero.
        EXPECT_EQ(clips[i].m_Weight + clips[i].m_PreviousTime + clips[i].m_Time, 0.0f);
        EXPECT_FALSE(clips[i].m_Reverse);
    }

    // InitMotionOutput allocates nothing: the caller supplies the block, and the function returns
    // that same address after setting the fields.
    void* block = arena.allocator.Allocate(sizeof(MotionOutput), 16);
    MotionOutput* motion = InitMotionOutput(static_cast<MotionOutput*>(block));
    ASSERT_EQ((void*)motion, block);
    for (const xform* x : {&motion->m_DX, &motion->m_MotionX, &motion->m_MotionStartX, &motion->m_MotionStopX,
                           &motion->m_PrevRootX, &motion->m_PrevLeftFootX, &motion->m_PrevRightFootX, &motion->m_TargetX})
        EXPECT_TRUE(IsIdentity(*x));
    EXPECT_EQ(motion->m_GravityWeight, 0.0f);
}

// A count of zero and a refused allocation both give null, so a caller of NewEvaluatedClips that
// must tell them apart has to look at the count it asked for.
TEST(EvaluationRecordConstructors, ZeroClipsAndRefusals)
{
    CountingAllocator counting;
    EXPECT_EQ(NewEvaluatedClips(counting, 0, 4), nullptr);
    // Zero clips must not reach the allocator at all; an empty block would be counted here and
    // would need freeing.
    EXPECT_EQ(counting.Allocations(), 0);

    // The argument is the number of allocations granted before a refusal, so 0 refuses the first.
    // Each creator gets a fresh allocator and thus meets the refusal at its own first allocation.
    CountingAllocator refusing(0);
    EXPECT_EQ(NewAvatarInput(refusing, 16), nullptr);
    CountingAllocator refusing2(0);
    EXPECT_EQ(NewAvatarMemory(refusing2, 16), nullptr);
    CountingAllocator refusing3(0);
    EXPECT_EQ(NewLayerConstant(refusing3, 16), nullptr);
    CountingAllocator refusing4(0);
    EXPECT_EQ(NewEvaluatedClips(refusing4, 2, 4), nullptr);
}

TEST(EvaluationRecordConstructors, SkeletonPoseToValuesFollowsTheMap)
{
    memory::ChainedAllocator allocator;
    Skeleton& skeleton = testdata::MakeSkeleton(allocator, {-1, 0, 1}, {0, 11, 12});
    SkeletonPose& pose = testdata::MakePose(allocator, 3, 1.0f);
    // Slots are numbered within their kind: these four types give position slots 0 and 1,
    // quaternion slot 0 and scale slot 0.
    const UInt32 types[] = {kPositionType, kPositionType, kQuaternionType, kScaleType};
    ValueArrayConstant* constant = CreateValueArrayConstantFromTypes(types, 4, allocator);
    ValueArray* values = CreateValueArray(constant, allocator);

    // The map has three entries for each of the three nodes, for position, rotation and scale in
    // that order. An entry of -1 means that part is not written, so the values must still hold
    // their defaults: zero position, identity rotation and unit scale.
    const SInt32 none[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    SkeletonPoseToValues(skeleton, pose, none, *values);
    EXPECT_EQ(values->m_PositionValues[0].x, 0.0f);
    EXPECT_EQ(values->m_PositionValues[1].x, 0.0f);
    EXPECT_EQ(values->m_QuaternionValues[0].w, 1.0f);
    EXPECT_EQ(values->m_ScaleValues[0].x, 1.0f);

    // Node 2's position into slot 0, node 1's position into slot 1 and its rotation and scale.
    const SInt32 map[9] = {-1, -1, -1, 1, 0, 0, 0, -1, -1};
    // Entry 3 * node + part picks the slot. Node 1 starts at entry 3 with 1, 0, 0, so its position
    // goes to slot 1 and its rotation and scale to slot 0. Node 2's position, at entry 6, goes to
    // slot 0.
    SkeletonPoseToValues(skeleton, pose, map, *values);
    // Node i of the pose holds DistinctX(1 + i), so node 1 is rebuilt from 2 and node 2 from 3 for
    // the comparison.
    const xform one = testdata::DistinctX(2.0f), two = testdata::DistinctX(3.0f);
    EXPECT_EQ(values->m_PositionValues[0].x, two.t.x);
    EXPECT_EQ(values->m_PositionValues[1].y, one.t.y);
    EXPECT_EQ(values->m_QuaternionValues[0].x, one.q.x);
    EXPECT_EQ(values->m_ScaleValues[0].x, one.s.x);
}

// Avatars of the three kinds over the test humanoid's records.
struct Avatars
{
    // Owns the humanoid and the skeleton records that the other two avatars link to, so the three
    // are valid only as long as this object lives.
    memory::ChainedAllocator constants;
    AvatarConstant* humanoid;
    AvatarConstant rootMotion;
    AvatarConstant plain;

    Avatars()
    {
        humanoid = &testdata::BuildHumanoidAvatar(constants);
        // The assignment has to make the new link lead to the same skeleton from its own address.
        // Carrying the stored distance over unchanged would lead somewhere else.
        rootMotion.m_AvatarSkeleton = humanoid->m_AvatarSkeleton;
        rootMotion.m_AvatarSkeletonPose = humanoid->m_AvatarSkeletonPose;
        rootMotion.m_RootMotionBoneIndex = 5;
        rootMotion.m_RootMotionSkeleton = humanoid->m_RootMotionSkeleton;
        // The plain avatar receives neither a human nor a root-motion skeleton, and that absence
        // is what makes it the third kind.
        plain.m_AvatarSkeleton = humanoid->m_AvatarSkeleton;
        plain.m_AvatarSkeletonPose = humanoid->m_AvatarSkeletonPose;
    }
};

// Builds one avatar constant with a human, one with just a root-motion skeleton and one from
// nulls, and checks which index maps each receives.
TEST(RuntimeSetBuilders, AvatarConstantIndexMaps)
{
    Avatars avatars;
    CountingAllocator allocator;
    const AvatarConstant& source = *avatars.humanoid;
    AvatarConstant* human = CreateAvatarConstant(source.m_AvatarSkeleton.Get(), source.m_AvatarSkeletonPose.Get(),
                                                 source.m_DefaultPose.Get(), source.m_Human.Get(),
                                                 source.m_RootMotionSkeleton.Get(), 5, source.m_RootMotionBoneX,
                                                 allocator);
    ASSERT_NE(human, nullptr);
    EXPECT_EQ((uintptr_t)human % 16, 0u);
    // Human node i has the avatar node of its ID; the last human ID (1777) is not in the avatar.
    const SInt32 forward[12] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 12, -1};
    ASSERT_EQ(human->m_HumanSkeletonIndexCount, 12u);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(human->m_HumanSkeletonIndexArray[i], forward[i]) << i;
    // The reverse map has one entry per avatar node, 20 here, against 12 human nodes. Human node 7
    // maps to avatar node 8, so entry 8 holds 7. No human node maps to avatar node 7, so entry 7
    // holds -1.
    ASSERT_EQ(human->m_HumanSkeletonReverseIndexCount, 20u);
    EXPECT_EQ(human->m_HumanSkeletonReverseIndexArray[8], 7);
    EXPECT_EQ(human->m_HumanSkeletonReverseIndexArray[7], -1);
    EXPECT_EQ(human->m_RootMotionSkeletonIndexCount, 0u) << "a human takes precedence over the root-motion map";
    EXPECT_EQ(human->m_RootMotionBoneIndex, 5);

    AvatarConstant* generic = CreateAvatarConstant(source.m_AvatarSkeleton.Get(), nullptr, nullptr, nullptr,
                                                   source.m_RootMotionSkeleton.Get(), 5, xform(), allocator);
    // Without a human the root-motion map is built: one entry for each of the three root-motion
    // nodes, the last leading to avatar node 5, the same index as the bone passed in.
    ASSERT_EQ(generic->m_RootMotionSkeletonIndexCount, 3u);
    EXPECT_EQ(generic->m_RootMotionSkeletonIndexArray[0], 0);
    EXPECT_EQ(generic->m_RootMotionSkeletonIndexArray[2], 5);
    EXPECT_TRUE(generic->m_HumanSkeletonIndexArray.IsNull());

    // Null for each part is accepted and gives a valid record with null links, not a failure.
    AvatarConstant* empty = CreateAvatarConstant(nullptr, nullptr, nullptr, nullptr, nullptr, -1, xform(), allocator);
    EXPECT_TRUE(empty->m_AvatarSkeleton.IsNull() && empty->m_Human.IsNull());
    EXPECT_EQ(empty->m_RootMotionBoneIndex, -1);
    EXPECT_TRUE(IsIdentity(empty->m_RootMotionBoneX));
    EXPECT_FALSE(AvatarIsHumanoid(*empty));

    DestroyAvatarConstant(human, allocator);
    DestroyAvatarConstant(generic, allocator);
    DestroyAvatarConstant(empty, allocator);
    // Destroying null must be harmless, because clean-up after a partly failed build passes null
    // for what was never made.
    DestroyAvatarConstant(nullptr, allocator);
}

TEST(RuntimeSetBuilders, AvatarRecordsByKind)
{
    Avatars avatars;
    CountingAllocator allocator;
    // Each row names the parts expected for one avatar. The output pose is expected for a humanoid
    // in both modes and for the others just when there is no hierarchy. The motion output depends
    // on the kind of avatar alone.
    struct Case
    {
        const char* name;
        const AvatarConstant* avatar;
        bool hierarchy;
        bool pose, motion, human, bodyPoses, rootPoses;
    } cases[] = {
        {"humanoid with hierarchy", avatars.humanoid, true, true, true, true, true, false},
        {"humanoid without hierarchy", avatars.humanoid, false, true, true, true, true, false},
        {"root motion with hierarchy", &avatars.rootMotion, true, false, true, false, false, true},
        {"root motion without hierarchy", &avatars.rootMotion, false, true, true, false, false, true},
        {"plain with hierarchy", &avatars.plain, true, false, false, false, false, false},
        {"plain without hierarchy", &avatars.plain, false, true, false, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AvatarOutput* output = CreateAvatarOutput(*c.avatar, c.hierarchy, allocator);
        ASSERT_NE(output, nullptr);
        EXPECT_EQ(output->m_SkeletonPoseOutput != nullptr, c.pose);
        if (output->m_SkeletonPoseOutput)
        {
            // The counts tell the three skeletons apart: 20 nodes for the avatar here, 12 for the
            // human in the body poses and 3 for the root-motion poses below.
            EXPECT_EQ(output->m_SkeletonPoseOutput->m_Count, 20u);
        }
        EXPECT_EQ(output->m_MotionOutput != nullptr, c.motion);
        if (output->m_MotionOutput)
        {
            EXPECT_TRUE(IsIdentity(output->m_MotionOutput->m_DX));
        }
        EXPECT_EQ(output->m_HumanPoseOutput != nullptr, c.human);
        EXPECT_EQ(output->m_HumanPoseBaseOutput != nullptr, c.human);
        EXPECT_EQ(output->m_DynamicValuesOutput, nullptr);

        // The workspace creator is not told about the hierarchy, so both rows of a kind must give
        // the same workspace.
        AvatarWorkspace* workspace = CreateAvatarWorkspace(*c.avatar, allocator);
        ASSERT_NE(workspace, nullptr);
        EXPECT_EQ(workspace->m_BodySkeletonPoseWsA != nullptr, c.bodyPoses);
        if (c.bodyPoses)
        {
            EXPECT_EQ(workspace->m_BodySkeletonPoseWsB->m_Count, 12u);
        }
        EXPECT_EQ(workspace->m_HumanPoseWs != nullptr, c.bodyPoses);
        EXPECT_EQ(workspace->m_RootMotionSkeletonPoseWsA != nullptr, c.rootPoses);
        if (c.rootPoses)
        {
            EXPECT_EQ(workspace->m_RootMotionSkeletonPoseWsB->m_Count, 3u);
        }
        EXPECT_EQ(workspace->m_ControllerWorkspace, nullptr);
        EXPECT_TRUE(IsIdentity(workspace->m_AvatarX));
        EXPECT_FALSE(workspace->m_IKOnFeet);

        DestroyAvatarWorkspace(workspace, allocator);
        DestroyAvatarOutput(output, allocator);
    }
    // Checked once after the loop: a block left by any of the six cases keeps the count above
    // zero.
    EXPECT_EQ(allocator.Live(), 0u);
}

// A controller of one layer over one machine whose states play the given trees.
ControllerConstant* OneLayerController(testdata::Arena& arena, std::vector<std::vector<BlendTreeConstant*>> states,
                                       ValueArrayConstant* values = nullptr, ValueArray* defaults = nullptr)
{
    // States get the numbers 10, 11 and so on, one for each entry of the list. An empty entry
    // makes a state without blend trees.
    std::vector<StateConstant*> built;
    for (size_t i = 0; i < states.size(); ++i)
        built.push_back(arena.State(states[i], {}, (UInt32)(10 + i)));
    StateMachineConstant* machine = arena.Machine(built, {});
    LayerConstant* layer = CreateLayerConstant(0, 0, arena.allocator);
    layer->m_DefaultWeight = 0.75f;
    // The second layer refers to no machine. It still counts as a layer, so the set built from
    // this controller reports 2 layers, and the builders must not look up a machine for it.
    LayerConstant* unused = CreateLayerConstant(kNoIndex, 0, arena.allocator);
    // Both pointer arrays are locals, so the returned controller must keep links to the records
    // themselves and not to these arrays. The records live in the arena.
    LayerConstant* layers[2] = {layer, unused};
    StateMachineConstant* machines[1] = {machine};
    return CreateControllerConstant(2, layers, 1, machines, values, defaults, arena.allocator);
}

// The capacity is twice the largest leaf count of any state's tree, because during a transition
// the current and the next state evaluate together. A state without a tree counts as one leaf.
TEST(RuntimeSetBuilders, BlendStateCapacity)
{
    testdata::Arena arena;
    // States without blend trees: room for a current and a next state's single leaf.
    EXPECT_EQ(ComputeBlendStateCapacity(*OneLayerController(arena, {{}, {}})), 2u);

    // A 1D node over four children, the third a 2D node of two leaves: the adjacent pairs hold
    // 1+1, 1+2 and 2+1 leaves, so at most 3 evaluate at once.
    BlendTreeConstant* tree = arena.Tree({arena.Node1D(1, {1, 2, 3, 6}, {0, 1, 2, 3}), arena.Leaf(100),
                                          arena.Leaf(101), arena.Inner(2, 1, 2, {4, 5}), arena.Leaf(102),
                                          arena.Leaf(103), arena.Leaf(104)});
    // Checks the tree alone first, so that a wrong leaf count is not mistaken for a wrong
    // capacity. The assertion stops the test, as the numbers after it rest on the 3.
    ASSERT_EQ(GetBlendTreeMaxLeafCount(*tree), 3u);
    BlendTreeConstant* single = arena.Tree({arena.Leaf(7)});
    ControllerConstant* controller = OneLayerController(arena, {{single}, {tree}});
    // The states' trees need 1 and 3 leaves, and the larger decides: 2 * 3 = 6.
    EXPECT_EQ(ComputeBlendStateCapacity(*controller), 6u);

    CountingAllocator allocator;
    AnimationSet* set = CreateAnimationSet(*controller, 3, allocator);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->m_MaxBlendState, 6u);
    EXPECT_EQ(set->m_LayerCount, 2u);
    ASSERT_EQ(set->m_ClipCount, 3u);
    // The clip slots exist before any clip is bound, so each must be recognisable as empty: null
    // pointers and an index of -1, as 0 would be a valid index.
    for (UInt32 i = 0; i < 3; ++i)
    {
        EXPECT_EQ(set->m_ClipConstant[i].m_Clip, nullptr);
        EXPECT_EQ(set->m_ClipConstant[i].m_ClipIndex, -1);
        EXPECT_EQ(set->m_ClipConstant[i].m_FloatIndices, nullptr);
    }
    EXPECT_EQ(set->m_AdditionalCount, 0u);
    EXPECT_EQ(set->m_DynamicValuesMaskArray[0], nullptr);
    EXPECT_EQ(set->m_GravityWeightIndex, -1);
    EXPECT_EQ(set->m_ClipPPtrElementSize, -1);
    DestroyAnimationSet(set, allocator);
    DestroyAnimationSet(nullptr, allocator);
}

// Every record of an Animator's graph for one avatar and controller, built in the Animator's order.
struct Graph
{
    // The null defaults matter: when Build stops early, the members it did not reach are still
    // null and Destroy can be called without knowing how far it got.
    AvatarMemory* memory = nullptr;
    AvatarInput* input = nullptr;
    AvatarWorkspace* workspace = nullptr;
    AvatarOutput* output = nullptr;
    AnimationSet* set = nullptr;
    ValueArrayConstant* values = nullptr;
    ControllerMemory* controllerMemory = nullptr;
    AnimationSetMemory* setMemory = nullptr;
    ControllerWorkspace* controllerWorkspace = nullptr;

    bool Build(const AvatarConstant& avatar, const ControllerConstant& controller, bool hierarchy,
               memory::Allocator& allocator)
    {
        // Two floats and one each of position, quaternion and scale. ControllerRecordsByAvatarKind
        // checks these counts in the blending states and leaf buffers.
        const UInt32 types[] = {kFloatType, kPositionType, kQuaternionType, kScaleType, kFloatType};
        // The && chain stops at the first creator that returns null, and each result is stored
        // before it is tested. The order counts: the set and the values must exist before the
        // controller memory and workspace, which take them as arguments.
        return (memory = CreateAvatarMemory(avatar, allocator)) && (input = CreateAvatarInput(avatar, allocator)) &&
               (workspace = CreateAvatarWorkspace(avatar, allocator)) &&
               (output = CreateAvatarOutput(avatar, hierarchy, allocator)) &&
               (set = CreateAnimationSet(controller, 2, allocator)) &&
               (values = CreateValueArrayConstantFromTypes(types, 5, allocator)) &&
               (controllerMemory = CreateControllerMemory(controller, avatar, *set, values, allocator)) &&
               (setMemory = CreateAnimationSetMemory(*set, 1, allocator)) &&
               (controllerWorkspace = CreateControllerWorkspace(controller, avatar, *set, values, allocator));
    }
    void Destroy(memory::Allocator& allocator)
    {
        // Takes the same allocator that Build used. The values and the set go last, after the
        // records that were built from them. Resetting the members at the end keeps a second call
        // from releasing anything twice.
        DestroyAnimationSetMemory(setMemory, allocator);
        DestroyControllerWorkspace(controllerWorkspace, allocator);
        DestroyAvatarOutput(output, allocator);
        DestroyAvatarInput(input, allocator);
        DestroyControllerMemory(controllerMemory, allocator);
        DestroyAvatarMemory(memory, allocator);
        DestroyAvatarWorkspace(workspace, allocator);
        DestroyValueArrayConstant(values, allocator);
        DestroyAnimationSet(set, allocator);
        *this = Graph();
    }
};

// Builds the full graph for each avatar kind over one controller. What depends on the avatar is
// compared with the table's flags; layer weights, parameters and capacity must be the same for the
// three kinds.
TEST(RuntimeSetBuilders, ControllerRecordsByAvatarKind)
{
    Avatars avatars;
    memory::ChainedAllocator constants;
    const ControllerConstant& controller = testdata::BuildController(constants);
    CountingAllocator allocator;

    struct Case
    {
        const char* name;
        const AvatarConstant* avatar;
        bool motion, human;
    } cases[] = {{"humanoid", avatars.humanoid, true, true},
                 {"root motion", &avatars.rootMotion, true, false},
                 {"plain", &avatars.plain, false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Graph graph;
        ASSERT_TRUE(graph.Build(*c.avatar, controller, true, allocator));
        const ControllerMemory& memory = *graph.controllerMemory;
        ASSERT_EQ(memory.m_LayerCount, 3u);
        ASSERT_EQ(memory.m_StateMachineCount, 1u);
        // The expected index is 1 and not 0, so a machine memory that was merely zeroed would
        // fail.
        EXPECT_EQ(memory.m_StateMachineMemory[0]->m_CurrentStateIndex, 1u) << "the machine's default state";
        const float weights[3] = {0.0f, 1.0f, 0.5f};
        for (UInt32 l = 0; l < 3; ++l)
        {
            EXPECT_EQ(memory.m_LayerWeights[l], weights[l]);
            const BlendingState& blending = memory.m_InteruptedTransitionsBlendingStateArray[l];
            // Values and masks are expected for each layer whatever the avatar; motion and pose
            // follow its kind.
            ASSERT_FALSE(blending.m_DynamicValuesBlending.IsNull());
            EXPECT_EQ(blending.m_DynamicValuesBlending->m_FloatCount, 2u);
            EXPECT_EQ(blending.m_DynamicValuesBlendingMask->m_PositionCount, 1u);
            EXPECT_EQ(!blending.m_MotionBlending.IsNull(), c.motion);
            EXPECT_EQ(!blending.m_HumanPoseBlending.IsNull(), c.human);
        }
        // The parameters start at the controller's defaults.
        EXPECT_EQ(memory.m_Values->m_FloatValues[0], 0.5f);
        EXPECT_EQ(memory.m_Values->m_IntValues[0], 7);
        EXPECT_TRUE(memory.m_Values->m_BoolValues[0]);

        const ControllerWorkspace& workspace = *graph.controllerWorkspace;
        // The test controller's largest tree is a 2D node over three leaves.
        const UInt32 capacity = 6;
        // Twice three leaves, for the current and the next state, gives 6. The value is written
        // out rather than computed, so that a change in the builder's rule is noticed.
        EXPECT_EQ(graph.set->m_MaxBlendState, capacity);
        ASSERT_EQ(workspace.m_LeafBuffers->m_Capacity, capacity);
        EXPECT_EQ(workspace.m_LeafBuffers->m_Motions != nullptr, c.motion);
        EXPECT_EQ(workspace.m_LeafBuffers->m_HumanPoses != nullptr, c.human);
        for (UInt32 i = 0; i < capacity; ++i)
        {
            EXPECT_EQ(workspace.m_LeafBuffers->m_ValueArrays[i]->m_ScaleCount, 1u);
            EXPECT_EQ(workspace.m_LeafBuffers->m_Weights[i], 0.0f);
        }
        EXPECT_EQ(workspace.m_StateMachineCount, 1u);
        EXPECT_NE(workspace.m_MotionSetWeights, nullptr);
        EXPECT_EQ(workspace.m_LayerMotion.IsNull(), !c.motion);
        EXPECT_EQ(workspace.m_LayerHumanPose.IsNull(), !c.human);
        // Each of the 3 layers can evaluate a full set of 6 leaves, which makes 18 clip records.
        // The next check reads the last, index 17, to see that initialisation reached the end.
        ASSERT_EQ(workspace.m_EvaluatedClipCount, 3 * capacity);
        EXPECT_EQ(workspace.m_EvaluatedClips[3 * capacity - 1].m_ClipIndex, 0xFFFFFFFFu);
        EXPECT_NE(workspace.m_TriggerResets, nullptr) << "a bool and a trigger parameter";
        EXPECT_NE(workspace.m_UnwrittenMask, nullptr);
        // Clips without muscle data get no clip memory and no output floats.
        EXPECT_EQ(graph.setMemory->m_ClipCount, 2u);
        EXPECT_EQ(graph.setMemory->m_ClipMemory[0], nullptr);
        EXPECT_EQ(graph.setMemory->m_ClipOutput, nullptr);
        graph.Destroy(allocator);
    }
    // Graphs of the three kinds have been destroyed by now, so a block that any creator took
    // without its destroyer returning it shows here.
    EXPECT_EQ(allocator.Live(), 0u);
}

// The parameters are a float and an integer, so there is nothing to reset and no buffer is made.
// The controller has no default values either, yet its memory still holds the integer parameter.
TEST(RuntimeSetBuilders, NoBoolOrTriggerParameterMeansNoResetBytes)
{
    testdata::Arena arena;
    const UInt32 types[] = {kFloatType, kInt32Type};
    ValueArrayConstant* parameters = CreateValueArrayConstantFromTypes(types, 2, arena.allocator);
    ControllerConstant* controller = OneLayerController(arena, {{}}, parameters, nullptr);
    Avatars avatars;
    CountingAllocator allocator;
    Graph graph;
    ASSERT_TRUE(graph.Build(avatars.plain, *controller, true, allocator));
    EXPECT_EQ(graph.controllerWorkspace->m_TriggerResets, nullptr);
    EXPECT_EQ(graph.controllerMemory->m_Values->m_IntCount, 1u);
    graph.Destroy(allocator);
}

TEST(RuntimeSetBuilders, AnimationSetMemorySizesByMode)
{
    testdata::Arena arena;
    ControllerConstant* controller = OneLayerController(arena, {{}});
    // A clip of 3 streamed-free dense curves and 2 constants, of which the set needs 4.
    ClipMuscleConstant muscle;
    Clip clip;
    clip.m_DenseClip.m_CurveCount = 3;
    clip.m_ConstantClip.m_DataCount = 2;
    muscle.m_Clip.Set(&clip);
    // 3 dense curves and 2 constants make 5, the total from which both modes below are worked out.
    ASSERT_EQ(GetClipCurveCount(muscle), 5u);

    CountingAllocator allocator;
    AnimationSet* set = CreateAnimationSet(*controller, 2, allocator);
    // Only slot 1 gets a clip. Slot 0 stays null and must produce no clip memory, which shows that
    // null slots are skipped without shifting the others.
    set->m_ClipConstant[1].m_Clip = &muscle;
    set->m_ClipConstant[1].m_TotalUsedOptimizedCurveCount = 4;
    // Mode 1 sizes the memory by the 4 curves in use: the 3 dense ones come first, leaving 4 - 3 =
    // 1 constant. Mode 0 below ignores that number and keeps both constants.
    AnimationSetMemory* optimized = CreateAnimationSetMemory(*set, 1, allocator);
    ASSERT_NE(optimized, nullptr);
    EXPECT_EQ(optimized->m_ClipMemory[0], nullptr);
    ASSERT_NE(optimized->m_ClipMemory[1], nullptr);
    EXPECT_EQ(optimized->m_ClipMemory[1]->constantCount, 1u) << "4 curves: the dense 3 and one constant";
    AnimationSetMemory* whole = CreateAnimationSetMemory(*set, 0, allocator);
    EXPECT_EQ(whole->m_ClipMemory[1]->constantCount, 2u);
    DestroyAnimationSetMemory(optimized, allocator);
    DestroyAnimationSetMemory(whole, allocator);
    DestroyAnimationSet(set, allocator);
}

// A thousand graphs of each kind built and destroyed, then every allocation refused in turn: each
// creator that fails takes back what it took, so nothing is left.
TEST(RuntimeSetBuilders, GraphsLeaveNothingBehind)
{
    Avatars avatars;
    memory::ChainedAllocator constants;
    const ControllerConstant& controller = testdata::BuildController(constants);
    for (const AvatarConstant* avatar : {(const AvatarConstant*)avatars.humanoid, (const AvatarConstant*)&avatars.rootMotion,
                                         (const AvatarConstant*)&avatars.plain})
    {
        // A new allocator for each avatar kind keeps the allocation total separate, as the kinds
        // build different numbers of records.
        CountingAllocator allocator;
        for (int i = 0; i < 1000; ++i)
        {
            Graph graph;
            ASSERT_TRUE(graph.Build(*avatar, controller, i % 2 == 0, allocator));
            graph.Destroy(allocator);
            // Checked after each graph rather than at the end, so the first build that leaves a
            // block stops the test.
            ASSERT_EQ(allocator.Live(), 0u);
        }
        // Half the builds have a hierarchy, and for avatars without a human those make no output
        // pose. The average is therefore no higher than what a build without hierarchy takes, so
        // each refused index falls inside the build below.
        const long total = allocator.Allocations() / 1000;
        for (long refuse = 0; refuse < total; ++refuse)
        {
            CountingAllocator refusing(refuse);
            Graph graph;
            // A plain expectation, not an assertion, so that Destroy still runs if the build
            // unexpectedly succeeds. The hierarchy is off to match the reasoning for the total
            // above.
            EXPECT_FALSE(graph.Build(*avatar, controller, false, refusing)) << refuse;
            // Destroy releases the records finished before the refusal. Blocks taken by the
            // creator that failed are not reachable from the graph, so that creator must have
            // returned them itself for the count to reach zero.
            graph.Destroy(refusing);
            ASSERT_EQ(refusing.Live(), 0u) << "refusing allocation " << refuse;
        }
    }
}
} // namespace
} // namespace tarvolo
