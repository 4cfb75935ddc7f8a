// State-machine lookups, builders and working records, and the evaluation over scripted machines:
// each scenario's memory and output after every update are worked from the evaluation's rules.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Runtime/Animator/Tarvolo/Tests/CountingAllocator.h"
#include "Runtime/Animator/Tarvolo/Tests/StateMachineTestSupport.h"

using namespace tarvolo;
using tarvolo::testdata::Arena;
using tarvolo::testdata::ClipTable;
using tarvolo::testdata::CountingAllocator;
using tarvolo::testdata::MachineRecords;
using tarvolo::testdata::Parameters;

namespace
{
// kOwnBool and kAnyBool are bases: transition k of its kind reads base + k, so own transition 3
// waits for 0x203. Keep new IDs clear of those ranges and of 0x777, which a later test uses as a
// parameter that does not exist.
constexpr UInt32 kSpeed = 0x100, kMode = 0x101, kFlag = 0x102, kJump = 0x103;
// Bools b0-b3 and a0-a1 for the interruption table.
constexpr UInt32 kOwnBool = 0x200, kAnyBool = 0x300;
} // namespace

TEST(TarvoloStateMachineConstants, LookupsAndTheStateBuilder)
{
    Arena a;
    TransitionConstant* own0 = a.Transition(1, 0, 0, {});
    TransitionConstant* own1 = a.Transition(0, 0, 0, {});
    TransitionConstant* any0 = a.Transition(1, 0, 0, {});
    BlendTreeConstant* tree = a.Tree({a.Node1D(kSpeed, {1, 2}, {0, 1}), a.Leaf(7), a.Leaf(8)});
    // Path ID 5 collides with the second state's name ID 5, so the order of the search decides
    // which state answers. The two states also leave opposite motion sets empty, which the index
    // checks further down depend on.
    StateConstant* first = a.State({tree, nullptr}, {own0, own1}, 1, 1.0f, 0.0f, false, 5);
    StateConstant* second = a.State({nullptr, tree}, {}, 5, 1.0f, 0.0f, false, 6);
    StateMachineConstant* machine = a.Machine({first, second}, {any0}, 2);

    EXPECT_EQ(FindStateIndex(*machine, 5), 0) << "the earlier state's path ID wins over a later name ID";
    EXPECT_EQ(FindStateIndex(*machine, 6), 1);
    EXPECT_EQ(FindStateIndex(*machine, 1), 0);
    EXPECT_EQ(FindStateIndex(*machine, 77), -1);
    // A transition ID carries its origin. Small numbers index the state's own list, 20000 + k is
    // any-state transition k, and 30000 is a go-to, which has no constant behind it and so gives
    // null, as does the unknown 40000.
    EXPECT_EQ(GetTransitionConstant(*machine, *first, 0), own0);
    EXPECT_EQ(GetTransitionConstant(*machine, *first, 1), own1);
    EXPECT_EQ(GetTransitionConstant(*machine, *first, 20000), any0);
    EXPECT_EQ(GetTransitionConstant(*machine, *first, 30000), nullptr);
    EXPECT_EQ(GetTransitionConstant(*machine, *first, 40000), nullptr);

    ASSERT_EQ(first->m_MotionSetCount, 2u);
    // The index array maps a motion set to a tree, with -1 for a set that has none. Empty sets
    // take up no tree slot: the second state's set 1 maps to tree 0, because the null in set 0 is
    // not counted.
    EXPECT_EQ(first->m_BlendTreeConstantIndexArray[0], 0);
    EXPECT_EQ(first->m_BlendTreeConstantIndexArray[1], -1);
    EXPECT_EQ(first->m_BlendTreeCount, 1u);
    EXPECT_EQ(GetBlendTreeConstant(*first, 0), tree);
    EXPECT_EQ(GetBlendTreeConstant(*first, 1), nullptr);
    EXPECT_EQ(GetBlendTreeConstant(*second, 1), tree);
    EXPECT_EQ(second->m_BlendTreeConstantIndexArray[1], 0) << "indices count the trees present";
    // Leaf IDs are gathered from the leaf nodes in tree order, 7 then 8; the 1D root adds none.
    // The offset into the clip table comes out of the builder as 0, so tests that need other clips
    // set it afterwards.
    ASSERT_EQ(first->m_LeafInfoArray[0].m_Count, 2u);
    EXPECT_EQ(first->m_LeafInfoArray[0].m_IDArray[0], 7u);
    EXPECT_EQ(first->m_LeafInfoArray[0].m_IDArray[1], 8u);
    EXPECT_EQ(first->m_LeafInfoArray[0].m_IndexOffset, 0u);
    EXPECT_EQ(first->m_LeafInfoArray[1].m_Count, 0u);
    EXPECT_TRUE(first->m_LeafInfoArray[1].m_IDArray.IsNull());
    EXPECT_EQ(machine->m_DefaultState, 0u);
    EXPECT_EQ(machine->m_MotionSetCount, 2u);
    EXPECT_EQ(machine->m_AnyStateTransitionConstantCount, 1u);

    // The one-clip machine of the clip preview.
    CountingAllocator allocator;
    BlendTreeConstant* single = CreateSingleClipBlendTree(42, allocator);
    StateConstant* state = CreateStateConstant(nullptr, 0, 1.0f, true, false, 0.0f, &single, 1, 42, 42, 0, true, allocator);
    StateMachineConstant* preview = CreateStateMachineConstant(&state, 1, 0, nullptr, 0, 1, allocator);
    ASSERT_TRUE(state && preview);
    EXPECT_TRUE(state->m_IKOnFeet && state->m_Loop && !state->m_Mirror);
    EXPECT_EQ(state->m_Speed, 1.0f);
    EXPECT_EQ(state->m_TransitionConstantCount, 0u);
    EXPECT_EQ(FindStateIndex(*preview, 42), 0);
    EXPECT_EQ(state->m_LeafInfoArray[0].m_IDArray[0], 42u);
    // Each object is destroyed by its own call, the machine before the state it was built from and
    // the state before its tree.
    DestroyStateMachineConstant(preview, allocator);
    DestroyStateConstant(state, allocator);
    DestroySingleClipBlendTree(single, allocator);
    // Every allocation refused in turn: null, nothing left behind.
    for (long refuse = 0; refuse < 5; ++refuse)
    {
        // A fresh allocator per round moves the refusal to another allocation. The null result
        // still goes to the destroy call, which has to accept it.
        CountingAllocator partial(refuse);
        StateConstant* s = CreateStateConstant(&own0, 1, 1.0f, true, false, 0.0f, &tree, 1, 1, 2, 0, true, partial);
        EXPECT_EQ(s, nullptr) << refuse;
        DestroyStateConstant(s, partial);
    }
}

// Just the last motion set gets a tree. The sets before it show that records are sized for the
// machine as a whole and that a set without a tree can still be evaluated.
TEST(TarvoloStateMachineRecords, CreatedAndDestroyedForZeroOneAndThreeMotionSets)
{
    for (UInt32 motionSets : {0u, 1u, 3u})
        for (bool leaves : {false, true})
        {
            Arena a;
            std::vector<BlendTreeConstant*> trees(motionSets, nullptr);
            if (motionSets)
                trees[motionSets - 1] =
                    leaves ? a.Tree({a.Node1D(kSpeed, {1, 2, 3}, {0, 1, 2}), a.Leaf(1), a.Leaf(2), a.Leaf(3)})
                           : a.Tree({a.Node1D(kSpeed, {}, {}), a.Node1D(kSpeed, {}, {})});
            StateConstant* state = a.State(trees, {}, 1);
            StateMachineConstant* machine = a.Machine({state}, {}, motionSets, 0);
            // The tree with leaves has four nodes, one 1D node and three leaves. The other has two
            // childless 1D nodes, so its node count is 2 while its leaf count is 0, which keeps
            // the two sizes apart in the checks below.
            const UInt32 maxLeaves = motionSets && leaves ? GetBlendTreeMaxLeafCount(*trees[motionSets - 1]) : 0;
            const std::string what = std::to_string(motionSets) + (leaves ? " sets with leaves" : " sets, no leaves");
            EXPECT_EQ(GetStateMachineMaxNodeCount(*machine), motionSets ? (leaves ? 4u : 2u) : 0u) << what;

            CountingAllocator allocator;
            StateMachineMemory* memory = CreateStateMachineMemory(*machine, allocator);
            StateMachineWorkspace* workspace = CreateStateMachineWorkspace(*machine, maxLeaves, allocator);
            StateMachineOutput* output = CreateStateMachineOutput(*machine, maxLeaves, allocator);
            ASSERT_TRUE(memory && workspace && output) << what;
            EXPECT_EQ(memory->m_MotionSetCount, motionSets);
            // With no motion sets this array has to be null, not merely empty. The leaf arrays
            // below follow the same rule when maxLeaves is 0.
            EXPECT_EQ(memory->m_MotionSetAutoWeightArray.IsNull(), motionSets == 0) << what;
            EXPECT_FALSE(memory->m_InTransition || memory->m_ActiveGotoState);
            EXPECT_EQ(workspace->motionSets->count, motionSets);
            EXPECT_TRUE(workspace->values == nullptr && workspace->triggerResetMask == nullptr);
            EXPECT_EQ(output->m_CurrentState.m_MotionSetLeafLists == nullptr, motionSets == 0) << what;
            for (UInt32 i = 0; i < motionSets; ++i)
            {
                EXPECT_EQ(workspace->motionSets->outputs[i]->capacity, maxLeaves);
                EXPECT_EQ(workspace->motionSets->outputs[i]->leaves == nullptr, maxLeaves == 0) << what;
                // Expected for sets whose tree is null too: with one set or more the machine's
                // largest tree has at least two nodes, and each set's workspace gets node weights.
                EXPECT_NE(workspace->motionSets->workspaces[i]->nodeWeights, nullptr) << what;
                EXPECT_EQ(workspace->motionSets->inputs[i]->valueArray, nullptr);
                const MotionSetLeafList& list = output->m_NextState.m_MotionSetLeafLists[i];
                EXPECT_EQ(list.m_Weights == nullptr, maxLeaves == 0) << what;
                EXPECT_EQ(list.m_Count, 0u);
            }
            // Without leaves the evaluation lists no clips.
            Parameters parameters{{kSpeed, kFloatType}};
            std::vector<UInt8> resets(4);
            // Creation leaves both pointers null, as checked above. The caller fills them in
            // before the first update.
            workspace->values = parameters.constant;
            workspace->triggerResetMask = resets.data();
            std::vector<float> weights(motionSets, 1.0f);
            GotoStateInfo request;
            StateMachineInput input;
            input.m_DeltaTime = 0.1f;
            input.m_Values = parameters.values;
            input.m_MotionSetWeights = weights.data();
            input.m_GotoStateInfo = &request;
            ClipTable clips{1, 1, 1};
            EvaluateStateMachine(*machine, input, *output, *memory, *workspace, &clips.table);
            for (UInt32 i = 0; i < motionSets; ++i)
            {
                // kSpeed stays at its creation default, where a single one of the three leaves is
                // expected to carry weight. The list therefore holds one entry, not three, and
                // sets without a tree hold none.
                EXPECT_EQ(output->m_CurrentState.m_MotionSetLeafLists[i].m_Count, (i + 1 == motionSets && leaves) ? 1u : 0u)
                    << what;
            }
            DestroyStateMachineOutput(output, motionSets, allocator);
            DestroyStateMachineWorkspace(workspace, allocator);
            DestroyStateMachineMemory(memory, allocator);
            // Null is a valid argument to all three destroy calls. The refusal loop below relies
            // on that, since it passes on whatever the create call returned.
            DestroyStateMachineOutput(nullptr, 0, allocator);
            DestroyStateMachineWorkspace(nullptr, allocator);
            DestroyStateMachineMemory(nullptr, allocator);

            for (long refuse = 0; refuse < 40; ++refuse)
            {
                // One allocator serves the three create calls of a round, so as refuse grows the
                // refusal can fall in a later record. No result is checked: null or a finished
                // record, it goes straight to its destroy call.
                CountingAllocator partial(refuse);
                DestroyStateMachineMemory(CreateStateMachineMemory(*machine, partial), partial);
                DestroyStateMachineWorkspace(CreateStateMachineWorkspace(*machine, maxLeaves, partial), partial);
                DestroyStateMachineOutput(CreateStateMachineOutput(*machine, maxLeaves, partial), motionSets, partial);
            }
        }
}

namespace
{
// A machine of states each playing one clip (clip n of the table for state n), the transitions
// and parameters the scenario gives.
struct Scenario
{
    Arena a;
    Parameters parameters{{kSpeed, kFloatType}, {kMode, kInt32Type}, {kFlag, kBoolType}, {kJump, kTriggerType},
                          {kOwnBool + 0, kBoolType}, {kOwnBool + 1, kBoolType}, {kOwnBool + 2, kBoolType},
                          {kOwnBool + 3, kBoolType}, {kAnyBool + 0, kBoolType}, {kAnyBool + 1, kBoolType}};
    std::unique_ptr<ClipTable> clips;
    StateMachineConstant* machine = nullptr;
    // Declared last, so it is destroyed first. The destructor of MachineRecords still reads the
    // motion set count from the machine, which lives in the arena, and its workspace points at the
    // parameters.
    std::unique_ptr<MachineRecords> records;

    // lengths[n] is state n's clip length; transitions[n] its own transitions.
    void Build(std::initializer_list<float> lengths, std::vector<std::vector<TransitionConstant*>> transitions,
               std::vector<TransitionConstant*> any = {}, std::vector<float> speeds = {})
    {
        // The number of lengths decides the number of states. Shorter transitions or speeds lists
        // are fine: the remaining states get no transitions and speed 1.
        clips = std::make_unique<ClipTable>(lengths);
        std::vector<StateConstant*> states;
        for (size_t n = 0; n < lengths.size(); ++n)
        {
            // State n gets leaf ID 500 + n, name ID 900 + n and, through the default in State,
            // path ID 1900 + n. The ranges do not meet for the few states used here.
            BlendTreeConstant* tree = a.Tree({a.Leaf(500 + (UInt32)n)});
            StateConstant* state =
                a.State({tree}, n < transitions.size() ? transitions[n] : std::vector<TransitionConstant*>{},
                        (UInt32)(900 + n), n < speeds.size() ? speeds[n] : 1.0f);
            // A clip is found at this offset plus the leaf's position in the state's ID list. Each
            // list has one entry at position 0, so the offset alone makes state n play clip n.
            state->m_LeafInfoArray[0].m_IndexOffset = (UInt32)n;
            states.push_back(state);
        }
        machine = a.Machine(states, any);
        records = std::make_unique<MachineRecords>(*machine, 2, parameters.constant);
    }
    void Update(float dt = 0.1f) { records->Update(dt, parameters.values, &clips->table); }
    StateMachineMemory& memory() { return *records->memory; }
    StateMachineOutput& output() { return *records->output; }
    ConditionConstant* Exit(float e) { return a.Condition(5, 0, 0, e); }
    ConditionConstant* IsSet(UInt32 id) { return a.Condition(1, id); }
};
} // namespace

TEST(TarvoloStateMachineEvaluation, ExitTimesAcrossWholeNumbersAndAboveOne)
{
    // A 0.1 s update on a 1 s state covers from to from + 0.1. Exit times below one come round in
    // each loop: 0.75 is met from 0.7 and again from 1.7, and 0.0 is met from 0.95 as the time
    // passes 1. An exit time of 1.5 counts from the start instead, so it is met from 1.45 but not
    // from 0.45 or 2.45. From -0.3 the step passes -0.25, which is 0.75 a loop earlier, and that
    // does not count.
    struct Case
    {
        float exitTime, from;
        bool starts;
        float transitionTime;
    } cases[] = {
        {0.75f, 0.7f, true, (0.1f - 0.05f) / 0.25f},  {0.75f, 1.7f, true, 0.2f},  {0.75f, 0.9f, false, 0},
        {0.02f, 0.95f, true, (0.1f - 0.03f) / 0.25f}, {1.5f, 1.45f, true, 0.2f},  {1.5f, 2.45f, false, 0},
        {1.5f, 0.45f, false, 0},                      {0.0f, 0.95f, true, 0.2f},  {0.75f, -0.3f, false, 0},
    };
    for (const Case& c : cases)
    {
        Scenario s;
        s.Build({1, 2}, {{s.a.Transition(1, 0.25f, 0.1f, {s.Exit(c.exitTime)})}});
        // Writing the previous time places the state on its timeline without stepping there. The
        // value is not wrapped: 1.7 means 0.7 into the second loop.
        s.memory().m_CurrentStatePreviousTime = c.from;
        s.Update();
        EXPECT_EQ(s.memory().m_InTransition, c.starts) << "exit " << c.exitTime << " from " << c.from;
        if (c.starts)
        {
            EXPECT_NEAR(s.memory().m_TransitionTime, c.transitionTime, 1e-5) << "exit " << c.exitTime << " from " << c.from;
        }
    }
}

TEST(TarvoloStateMachineEvaluation, ATransitionCarriesTheExcessIntoItsDestinationAndCompletes)
{
    Scenario s;
    s.Build({1, 2}, {{s.a.Transition(1, 0.25f, 0.1f, {s.Exit(0.75f)})}});
    s.memory().m_CurrentStatePreviousTime = 0.7f;
    s.Update();
    StateMachineMemory& m = s.memory();
    StateMachineOutput& o = s.output();
    ASSERT_TRUE(m.m_InTransition);
    EXPECT_EQ(m.m_TransitionId, 0u);
    EXPECT_EQ(m.m_NextStateIndex, 1u);
    // The step runs from 0.7 to 0.8 and ends 0.05 past the exit time of 0.75. Over the
    // transition's duration of 0.25 that makes 0.05 / 0.25 = 0.2.
    EXPECT_NEAR(m.m_TransitionTime, 0.2, 1e-5);
    EXPECT_NEAR(o.m_BlendFactor, 0.2, 1e-5);
    EXPECT_NEAR(o.m_CurrentState.m_NormalizedTime, 0.8, 1e-6);
    // The destination starts at the offset 0.1 and receives the same 0.05 s. Its clip lasts 2 s,
    // so this is 0.025 in its normalized time, giving 0.125.
    EXPECT_NEAR(o.m_NextState.m_NormalizedTime, 0.1 + 0.05 / 2, 1e-5);
    // The previous time lies one full step of 0.1 / 2 = 0.05 before 0.125. It may therefore fall
    // before the offset at which the state was entered.
    EXPECT_NEAR(o.m_NextState.m_PreviousNormalizedTime, 0.075, 1e-5);
    EXPECT_FALSE(m.m_ActiveGotoState) << "the destination's start is placed";
    // The carried time has been used up in the same update, so a later one cannot add it a second
    // time.
    EXPECT_EQ(s.records->request.carriedTime, 0.0f);
    EXPECT_EQ(m.m_NextStateDuration, 2.0f);
    ASSERT_EQ(o.m_NextState.m_MotionSetLeafLists[0].m_Count, 1u);
    EXPECT_EQ(o.m_NextState.m_MotionSetLeafLists[0].m_ClipIndices[0], 1u);

    // Second step: the transition gains 0.1 / 0.25 = 0.4 and stands at 0.6, while both states keep
    // playing. The source moves by 0.1 and the destination by 0.05, each in its own normalized
    // time.
    s.Update();
    EXPECT_NEAR(m.m_TransitionTime, 0.6, 1e-5);
    EXPECT_NEAR(o.m_NextState.m_NormalizedTime, 0.175, 1e-5);
    EXPECT_NEAR(o.m_CurrentState.m_NormalizedTime, 0.9, 1e-5);
    EXPECT_FALSE(m.m_InInterruptedTransition);

    // Third step: 0.6 + 0.4 reaches 1 and the transition completes. The destination's time, 0.175
    // + 0.05 = 0.225, and its duration move into the current-state fields of the memory.
    s.Update();
    EXPECT_FALSE(m.m_InTransition);
    EXPECT_EQ(m.m_CurrentStateIndex, 1u);
    EXPECT_EQ(m.m_NextStateIndex, 1u) << "kept";
    // The output of the completing update still describes the blend, now fully on the destination,
    // although the memory has already switched states. The next update is the first to report the
    // new state alone, with factor 0 and an empty next list.
    EXPECT_EQ(o.m_BlendFactor, 1.0f);
    EXPECT_NEAR(m.m_CurrentStatePreviousTime, 0.225, 1e-5);
    EXPECT_EQ(m.m_CurrentStateDuration, 2.0f);
    EXPECT_EQ(m.m_TransitionTime, 0.0f);

    s.Update();
    EXPECT_NEAR(o.m_CurrentState.m_NormalizedTime, 0.275, 1e-5);
    EXPECT_EQ(o.m_NextState.m_MotionSetLeafLists[0].m_Count, 0u);
    EXPECT_EQ(o.m_BlendFactor, 0.0f);
}

TEST(TarvoloStateMachineEvaluation, ZeroDurationTransitionsAndGoToRequests)
{
    {
        Scenario s;
        s.Build({1, 2}, {{s.a.Transition(1, 0.0f, 0.3f, {s.IsSet(kFlag)})}});
        s.parameters.SetBool(kFlag, true);
        // Duration 0 starts and completes within one update. The destination stands exactly at its
        // offset of 0.3, as a bool condition carries no excess time into it, and its previous time
        // is 0.3 - 0.1 / 2 = 0.25.
        s.Update();
        EXPECT_FALSE(s.memory().m_InTransition);
        EXPECT_EQ(s.memory().m_CurrentStateIndex, 1u);
        EXPECT_EQ(s.output().m_BlendFactor, 1.0f);
        EXPECT_NEAR(s.output().m_NextState.m_NormalizedTime, 0.3, 1e-6);
        EXPECT_NEAR(s.output().m_NextState.m_PreviousNormalizedTime, 0.25, 1e-6);
        EXPECT_NEAR(s.memory().m_CurrentStatePreviousTime, 0.3, 1e-6);
    }
    {
        Scenario s;
        // An any-state transition that would start every update: nothing interrupts a go-to.
        s.Build({1, 2, 1}, {}, {s.a.Transition(2, 0.5f, 0.0f, {s.IsSet(kFlag)})});
        s.parameters.SetBool(kFlag, true);
        s.memory().m_CurrentStatePreviousTime = 0.2f;
        // The request names state 1 by its name ID 901, with a fade of 0.5 that begins at progress
        // 0.1. The source is 1 s long, so each update adds 0.1 / 0.5 = 0.2 to the fade.
        s.records->RequestGoto(901, 0.3f, 0.5f, 0.1f);
        s.Update();
        StateMachineMemory& m = s.memory();
        EXPECT_EQ(m.m_TransitionId, 30000u);
        EXPECT_EQ(m.m_NextStateIndex, 1u);
        EXPECT_FALSE(m.m_ActiveGotoState);
        // 0.1 of progress plus the first step of 0.2. The destination's previous and current times
        // differ by 0.1 / 2 = 0.05, since its clip lasts 2 s.
        EXPECT_NEAR(m.m_TransitionTime, 0.3, 1e-5);
        EXPECT_NEAR(s.output().m_NextState.m_PreviousNormalizedTime, 0.4, 1e-5);
        EXPECT_NEAR(s.output().m_NextState.m_NormalizedTime, 0.45, 1e-5);
        EXPECT_NEAR(s.output().m_CurrentState.m_NormalizedTime, 0.3, 1e-5);
        s.Update();
        EXPECT_EQ(m.m_TransitionId, 30000u);
        EXPECT_NEAR(m.m_TransitionTime, 0.5, 1e-5);
        // These two updates bring the fade to 0.7 and 0.9. kFlag has been set throughout, so the
        // any-state transition would show up in the ID if it could break in.
        s.Update();
        s.Update();
        EXPECT_EQ(m.m_TransitionId, 30000u);
        s.Update();
        // Completed (0.3 + 4 x 0.2 > 1) without marking anything; the any-state transition takes over later.
        EXPECT_EQ(m.m_CurrentStateIndex, 1u);
        EXPECT_FALSE(m.m_InTransition);
        // With no go-to running any more, the flag that is still set starts any-state transition 0
        // from state 1.
        s.Update();
        EXPECT_EQ(m.m_TransitionId, 20000u);
    }
    {
        Scenario s;
        s.Build({1, 2}, {});
        // No state has 12345 as name or path ID. The request is neither carried out nor dropped,
        // and state 0 plays on undisturbed: two updates of 0.1 on a 1 s clip give 0.2.
        s.records->RequestGoto(12345, 0.3f, 0.5f, 0.1f);
        s.Update();
        s.Update();
        EXPECT_TRUE(s.memory().m_ActiveGotoState) << "an unknown state stays pending";
        EXPECT_FALSE(s.memory().m_InTransition);
        EXPECT_NEAR(s.output().m_CurrentState.m_NormalizedTime, 0.2, 1e-6);
    }
    {
        // A go-to replaces an atomic transition that runs.
        Scenario s;
        // The duration of 5 keeps the transition running when the request arrives: one update
        // takes it to just 0.1 / 5 = 0.02.
        s.Build({1, 2, 1}, {{s.a.Transition(2, 5.0f, 0.0f, {s.IsSet(kFlag)}, true)}});
        s.parameters.SetBool(kFlag, true);
        s.Update();
        ASSERT_EQ(s.memory().m_NextStateIndex, 2u);
        // 1901 is the path ID that State derives from name ID 901.
        s.records->RequestGoto(1901, 0.0f, 0.5f, 0.0f);
        s.Update();
        EXPECT_EQ(s.memory().m_TransitionId, 30000u) << "found by the path ID";
        EXPECT_EQ(s.memory().m_NextStateIndex, 1u);
        EXPECT_TRUE(s.memory().m_InInterruptedTransition);
    }
}

TEST(TarvoloStateMachineEvaluation, InterruptionTableForOwnAndAnyStateTransitions)
{
    // State 0 has own transitions 0-3 to states 1-4 and the machine any-state transitions 0 and 1 to
    // states 5 and 6, each on its own bool; (running, candidate) -> whether the candidate interrupts.
    struct Case
    {
        // An any-state transition interrupts any own one. Within one kind, a lower index
        // interrupts a higher one: 0 and 1 break into 2, but 3 does not. An own transition never
        // breaks into an any-state one, and a transition does not restart itself. With atomic set,
        // no row interrupts.
        UInt32 running, candidate;
        bool interrupts;
    } cases[] = {
        {2, 0, true},      {2, 1, true},      {2, 3, false},     {2, 20000, true}, {2, 20001, true},
        {20001, 20000, true}, {20001, 0, false}, {20001, 3, false}, {20000, 20001, false}, {0, 1, false},
        {2, 2, false},     {20001, 20001, false},
    };
    // Turns a transition ID into the bool that drives it: 20001 gives kAnyBool + 1 and 3 gives
    // kOwnBool + 3.
    auto bool_of = [](UInt32 id) { return id >= 20000 ? kAnyBool + (id - 20000) : kOwnBool + id; };
    for (bool atomic : {false, true})
        for (const Case& c : cases)
        {
            Scenario s;
            std::vector<TransitionConstant*> own, any;
            // Duration 10 on a 1 s state advances a transition by 0.1 / 10 = 0.01 per update, so
            // the running one cannot complete before the candidate is tried.
            for (UInt32 k = 0; k < 4; ++k)
                own.push_back(s.a.Transition(1 + k, 10.0f, 0.0f, {s.IsSet(kOwnBool + k)}, atomic));
            for (UInt32 k = 0; k < 2; ++k)
                any.push_back(s.a.Transition(5 + k, 10.0f, 0.0f, {s.IsSet(kAnyBool + k)}, atomic));
            s.Build({1, 1, 1, 1, 1, 1, 1}, {own}, any);
            s.parameters.SetBool(bool_of(c.running), true);
            s.Update();
            ASSERT_EQ(s.memory().m_TransitionId, c.running);
            // Clearing comes before setting for the rows where candidate and running are the same:
            // their bool has to end up true, or the row would not test a restart.
            s.parameters.SetBool(bool_of(c.running), false);
            s.parameters.SetBool(bool_of(c.candidate), true);
            s.Update();
            // When both IDs are equal, the ID alone cannot tell a running transition from a
            // restarted one. Such rows count as not interrupted, and the transition time below
            // shows that no restart took place.
            const bool interrupted = s.memory().m_TransitionId == c.candidate && c.candidate != c.running;
            EXPECT_EQ(interrupted, c.interrupts && !atomic)
                << "running " << c.running << " candidate " << c.candidate << (atomic ? " atomic" : "");
            EXPECT_EQ(s.memory().m_CurrentStateIndex, 0u) << "the source stays";
            if (!interrupted || c.candidate == c.running)
            {
                // Two steps of 0.01 without a restart. An interruption begins a new transition
                // instead, which after its first step stands at 0.01.
                EXPECT_NEAR(s.memory().m_TransitionTime, 0.02f, 1e-6) << "running " << c.running << " goes on";
            }
            else
            {
                EXPECT_TRUE(s.memory().m_InInterruptedTransition);
                EXPECT_EQ(s.memory().m_TransitionTime, 0.1f / 10.0f);
            }
        }
}

TEST(TarvoloStateMachineEvaluation, ConditionsSelfTransitionsAndTriggerMarks)
{
    struct Case
    {
        const char* what;
        UInt32 mode, eventID;
        float threshold;
        bool holds;
    } conditions[] = {
        {"bool set", 1, kFlag, 0, true},        {"bool clear", 2, kFlag, 0, false},
        {"float greater", 3, kSpeed, 0.5f, true}, {"float less", 4, kSpeed, 0.5f, false},
        {"int greater", 3, kMode, 2.5f, true},  {"int less", 4, kMode, 3.5f, true},
        {"int equal", 6, kMode, 3.0f, true},    {"int not equal", 7, kMode, 3.0f, false},
        {"bool greater", 3, kFlag, -1.0f, false}, {"never", 0, kFlag, 0, false},
        {"unknown mode", 8, kFlag, 0, false},   {"missing parameter", 1, 0x777, 0, false},
        {"trigger set", 1, kJump, 0, true},
    };
    // The parameters are the same for each row: kFlag and kJump set, kSpeed 0.75, kMode 3. The
    // integer is compared with the fractional threshold as it is: 3 < 3.5 holds, which it would
    // not if 3.5 were cut to 3. Greater on a bool fails even against -1, so ordering modes do not
    // apply to bools.
    for (const Case& c : conditions)
    {
        Scenario s;
        // The first condition holds in each row, so the second decides. The rows expected to fail
        // would start the transition if one true condition out of two were enough.
        s.Build({1, 1}, {{s.a.Transition(1, 1.0f, 0.0f, {s.IsSet(kOwnBool), s.a.Condition(c.mode, c.eventID, c.threshold)})}});
        s.parameters.SetBool(kOwnBool, true);
        s.parameters.SetBool(kFlag, true);
        s.parameters.SetBool(kJump, true);
        s.parameters.SetFloat(kSpeed, 0.75f);
        s.parameters.SetInt(kMode, 3);
        s.Update();
        EXPECT_EQ(s.memory().m_InTransition, c.holds) << c.what;
    }
    {
        Scenario s;
        // An empty condition list does not count as fulfilled; such a transition does not start by
        // itself.
        s.Build({1, 1}, {{s.a.Transition(1, 1.0f, 0.0f, {})}});
        s.Update();
        EXPECT_FALSE(s.memory().m_InTransition) << "no conditions: never";
    }
    for (bool toSelf : {false, true})
    {
        // Both any-state transitions are ready and the first leads to state 0, which is the
        // current one. Without toSelf it is passed over and the second starts; with toSelf the
        // lower index wins.
        Scenario s;
        s.Build({1, 1}, {}, {s.a.Transition(0, 1.0f, 0.0f, {s.IsSet(kFlag)}, false, toSelf),
                             s.a.Transition(1, 1.0f, 0.0f, {s.IsSet(kFlag)})});
        s.parameters.SetBool(kFlag, true);
        s.Update();
        EXPECT_EQ(s.memory().m_TransitionId, toSelf ? 20000u : 20001u);
    }
    // A completed transition marks the triggers of its mode 1 conditions only.
    Scenario s;
    // Duration 0 lets the transition complete, and so place its marks, within a single update. The
    // three conditions cover a trigger in mode 1, a plain bool in mode 1 and a clear bool in mode
    // 2, and all of them hold.
    s.Build({1, 1}, {{s.a.Transition(1, 0.0f, 0.0f, {s.IsSet(kJump), s.IsSet(kFlag), s.a.Condition(2, kOwnBool)})}});
    s.parameters.SetBool(kJump, true);
    s.parameters.SetBool(kFlag, true);
    s.Update();
    EXPECT_EQ(s.memory().m_CurrentStateIndex, 1u);
    const UInt32 jump = s.parameters.Entry(kJump).m_Index, flag = s.parameters.Entry(kFlag).m_Index,
                 own = s.parameters.Entry(kOwnBool).m_Index;
    // The marks use the same index as the bool values. kFlag stays unmarked although its condition
    // is mode 1, because it is a bool and not a trigger.
    EXPECT_EQ(s.records->resets[jump], 1);
    EXPECT_EQ(s.records->resets[flag], 0);
    EXPECT_EQ(s.records->resets[own], 0);
    EXPECT_TRUE(s.parameters.values->m_BoolValues[jump]) << "the caller clears it";
}

TEST(TarvoloStateMachineEvaluation, SpeedsDurationsMotionSetWeightsAndAutoWeights)
{
    {
        // Speed 2 halves the duration; speed 0 keeps the time and reports the clips' duration; a
        // transition out of it advances by whole seconds.
        Scenario s;
        s.Build({2, 4, 1}, {{}, {s.a.Transition(2, 0.5f, 0.0f, {s.IsSet(kFlag)})}}, {}, {2.0f, 0.0f, 1.0f});
        s.Update();
        // A 2 s clip at speed 2 lasts 1 s, so the 0.1 s update moves the normalized time by 0.1.
        EXPECT_EQ(s.memory().m_CurrentStateDuration, 1.0f);
        EXPECT_NEAR(s.output().m_CurrentState.m_NormalizedTime, 0.1, 1e-6);
        // Moves the machine into the speed 0 state by writing its memory, as state 0 has no
        // transition that leads there.
        s.memory().m_CurrentStateIndex = 1;
        s.memory().m_CurrentStatePreviousTime = 0.4f;
        s.Update();
        EXPECT_EQ(s.memory().m_CurrentStateDuration, 4.0f);
        // Previous and current time are equal, so the state covers no time in this update. The
        // comparison is exact because the value has to be kept, not computed again.
        EXPECT_EQ(s.output().m_CurrentState.m_NormalizedTime, 0.4f);
        EXPECT_EQ(s.output().m_CurrentState.m_PreviousNormalizedTime, 0.4f);
        s.parameters.SetBool(kFlag, true);
        s.Update();
        // The transition advances although its source stands still: the source's reported duration
        // of 4 s gives 0.1 / 4 / 0.5 = 0.05.
        EXPECT_NEAR(s.memory().m_TransitionTime, 0.1 / 4 / 0.5, 1e-6);
        // A speed of 0 that found its way into a division would show up here as infinity or NaN.
        EXPECT_TRUE(std::isfinite(s.output().m_NextState.m_NormalizedTime));
    }
    {
        // Two motion sets: state 0 plays only set 0 (2 s), state 1 both (2 s and 4 s).
        Scenario s;
        // Set up by hand because Build makes machines with a single motion set. The offsets below
        // give the second state clip 1 (2 s) in set 0 and clip 2 (4 s) in set 1.
        s.clips = std::make_unique<ClipTable>(std::initializer_list<float>{2, 2, 4});
        BlendTreeConstant* t0 = s.a.Tree({s.a.Leaf(600)});
        BlendTreeConstant* t1 = s.a.Tree({s.a.Leaf(601)});
        BlendTreeConstant* t2 = s.a.Tree({s.a.Leaf(602)});
        StateConstant* first = s.a.State({t0, nullptr}, {s.a.Transition(1, 0.5f, 0.0f, {s.IsSet(kFlag)})}, 1);
        StateConstant* second = s.a.State({t1, t2}, {}, 2);
        second->m_LeafInfoArray[0].m_IndexOffset = 1;
        second->m_LeafInfoArray[1].m_IndexOffset = 2;
        s.machine = s.a.Machine({first, second}, {}, 2);
        s.records = std::make_unique<MachineRecords>(*s.machine, 1, s.parameters.constant);
        // One weight per motion set, so the new list keeps two entries.
        s.records->motionSetWeights = {1.0f, 0.5f};
        s.Update();
        // Points into the machine's memory, so the checks after the second update read the new
        // weights through the same pointer.
        float* auto_ = s.memory().m_MotionSetAutoWeightArray.Get();
        EXPECT_EQ(auto_[0], 1.0f);
        EXPECT_EQ(auto_[1], 0.0f);
        s.parameters.SetBool(kFlag, true);
        s.Update();
        // Set 0 is overridden by half by set 1: (1 - 0.5) x 1 x 2 + 0.5 x 4 = 3 s.
        EXPECT_NEAR(s.memory().m_NextStateDuration, 3.0, 1e-6);
        const float blend = s.output().m_BlendFactor;
        // The source state sets the pace here: it lasts 2 s, so the factor is 0.1 / 2 / 0.5 = 0.1.
        // The 3 s of the destination do not enter into it.
        EXPECT_NEAR(blend, 0.1 / 2 / 0.5, 1e-6);
        // Set 0 is played by both states and keeps its full weight through the blend. Set 1 fades
        // in with the factor, 0.1 at this point.
        EXPECT_EQ(auto_[0], 1.0f);
        EXPECT_EQ(auto_[1], blend) << "only the next state plays set 1";
        EXPECT_EQ(s.output().m_NextState.m_MotionSetLeafLists[1].m_ClipIndices[0], 2u);
    }
    {
        Arena a;
        StateMachineConstant* empty = a.Machine({}, {}, 2);
        MachineRecords records(*empty, 1, nullptr);
        // Leftovers from an imagined earlier update. A machine without states must still overwrite
        // them with zero instead of returning with old weights and an old clip count in place.
        records.memory->m_MotionSetAutoWeightArray[0] = 7;
        records.memory->m_MotionSetAutoWeightArray[1] = 7;
        records.output->m_CurrentState.m_MotionSetLeafLists[0].m_Count = 3;
        // With no state to evaluate, neither parameter values nor a clip table are needed, so both
        // may be null.
        records.Update(0.1f, nullptr, nullptr);
        EXPECT_EQ(records.memory->m_MotionSetAutoWeightArray[0], 0.0f);
        EXPECT_EQ(records.memory->m_MotionSetAutoWeightArray[1], 0.0f);
        EXPECT_EQ(records.output->m_CurrentState.m_MotionSetLeafLists[0].m_Count, 0u);
    }
}

TEST(TarvoloStateMachineEvaluation, LeavesMapToClipsInOrderAndStopAtTheFirstMiss)
{
    struct Case
    {
        const char* what;
        // The IDs stored in the state's leaf list, which may differ from those in the tree. Leaves
        // 11, 12 and 13 are looked up in one forward pass. With {12, 11, 13}, leaf 11 is found at
        // position 1 and gives clip 5 + 1 = 6; leaf 12 lies before that point, counts as a miss
        // and ends the list. With {11, 99, 13}, leaf 12 is missing, so 13 is not reached although
        // it is present.
        std::vector<UInt32> ids;
        // (clip index, leaf) per listed slot.
        std::vector<std::pair<UInt32, size_t>> expected;
    } cases[] = {
        {"all found", {11, 12, 13}, {{5, 0}, {6, 1}, {7, 2}}},
        {"a miss stops the list", {11, 99, 13}, {{5, 0}}},
        {"out of order", {12, 11, 13}, {{6, 0}}},
        {"first missing", {99, 12, 13}, {}},
    };
    for (float speed : {1.0f, -1.0f})
        for (const Case& c : cases)
        {
            Scenario s;
            s.clips = std::make_unique<ClipTable>(std::initializer_list<float>{1, 1, 1, 1, 1, 2, 2, 2});
            // A 2D sector node weighting all three leaves; the second leaf plays backwards and mirrored.
            BlendTreeNodeConstant* root = s.a.Inner(1, kSpeed, kSpeed, {1, 2, 3});
            root->m_Blend2dData.Set(s.a.Data2D({{1, 0}, {0, 1}, {0, 0}}, {}, {}, {}, {}));
            BlendTreeConstant* tree =
                s.a.Tree({root, s.a.Leaf(11, 1.0f, 0.1f), s.a.Leaf(12, -1.0f, 0.2f, true), s.a.Leaf(13)});
            StateConstant* state = s.a.State({tree}, {}, 1, speed, 0.5f, true);
            LeafInfoConstant& info = state->m_LeafInfoArray[0];
            info.m_IndexOffset = 5;
            // Replaces the IDs the builder collected from the tree, while the leaf nodes keep 11,
            // 12 and 13. This is how a mismatch between the two comes about.
            for (size_t k = 0; k < 3; ++k)
                info.m_IDArray[k] = c.ids[k];
            s.machine = s.a.Machine({state}, {});
            s.records = std::make_unique<MachineRecords>(*s.machine, 3, s.parameters.constant);
            s.parameters.SetFloat(kSpeed, 0.25f);
            s.Update();
            const MotionSetLeafList& list = s.output().m_CurrentState.m_MotionSetLeafLists[0];
            ASSERT_EQ(list.m_Count, c.expected.size()) << c.what;
            // Sector at (0.25, 0.25): 0.25 on each sample, 0.5 on the centre.
            const float weights[] = {0.25f, 0.25f, 0.5f};
            for (size_t k = 0; k < list.m_Count; ++k)
            {
                EXPECT_EQ(list.m_ClipIndices[k], c.expected[k].first) << c.what;
                const size_t leaf = c.expected[k].second;
                EXPECT_NEAR(list.m_Weights[k], weights[leaf], 1e-6) << c.what;
                // Each negative sign flips the direction, and two cancel out. Leaf 1 has duration
                // -1, so it runs in reverse at speed 1 and forward at speed -1; the other two
                // leaves do the opposite.
                EXPECT_EQ(list.m_Reverse[k], (leaf == 1) != (speed < 0)) << c.what;
                EXPECT_EQ(list.m_Mirror[k], leaf != 1) << c.what << ": the state mirrors, the leaf flips it back";
                // The offsets of state and leaf add up: 0.5 + 0.1 for leaf 0, 0.5 + 0.2 for leaf
                // 1, and 0.5 alone for leaf 2, which has none.
                EXPECT_NEAR(list.m_CycleOffsets[k], 0.5f + (leaf == 0 ? 0.1f : leaf == 1 ? 0.2f : 0.0f), 1e-6);
            }
            EXPECT_EQ(s.output().m_CurrentState.m_IKOnFeet, true);
        }
}
