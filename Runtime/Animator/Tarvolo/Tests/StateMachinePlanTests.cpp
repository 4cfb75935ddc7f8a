// The planned evaluation against the node walk it stands for: a table of machines (exit times,
// conditions of each kind, one- and two-dimensional trees, nested trees, interruptions, go-to
// requests, speeds, mirrors, several motion sets, and trees the plan must leave to the walk), each
// run twice on the same scripted parameters, once with its plan and once without, and compared
// field for field, bit for bit, after every update.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "Runtime/Animator/Tarvolo/StateMachinePlan.h"
#include "Runtime/Animator/Tarvolo/Tests/StateMachineTestSupport.h"

using namespace tarvolo;
using tarvolo::testdata::Arena;
using tarvolo::testdata::ClipTable;
using tarvolo::testdata::MachineRecords;
using tarvolo::testdata::Parameters;

namespace
{
// Parameter IDs shared by the machines of the table and the script that drives them. Their types
// are given where the test builds its Parameters, so a new ID needs an entry there as well.
constexpr UInt32 kX = 0x700, kY = 0x701, kCount = 0x702, kGate = 0x703, kFire = 0x704, kLevel = 0x705;

bool SameBits(float a, float b)
{
    // Comparing bytes is stricter than == in one way and looser in another: 0 and -0 count as
    // different, while two NaNs with the same bits count as equal.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Everything the evaluation writes that a caller reads: the output, the memory, the request and
// the trigger marks.
void ExpectSame(const MachineRecords& planned, const MachineRecords& walked, UInt32 sets, const std::string& what)
{
    const StateMachineOutput& p = *planned.output;
    const StateMachineOutput& w = *walked.output;
    EXPECT_TRUE(SameBits(p.m_BlendFactor, w.m_BlendFactor)) << what << " blend " << p.m_BlendFactor;
    for (int s = 0; s < 2; ++s)
    {
        // Both states are compared on every update, whether or not a transition is running, so
        // stale values left in the next state must agree too.
        const StateOutput& a = s ? p.m_NextState : p.m_CurrentState;
        const StateOutput& b = s ? w.m_NextState : w.m_CurrentState;
        const std::string which = what + (s ? " next" : " current");
        EXPECT_TRUE(SameBits(a.m_NormalizedTime, b.m_NormalizedTime)) << which << " time " << a.m_NormalizedTime;
        EXPECT_TRUE(SameBits(a.m_PreviousNormalizedTime, b.m_PreviousNormalizedTime)) << which;
        EXPECT_EQ(a.m_IKOnFeet, b.m_IKOnFeet) << which;
        for (UInt32 m = 0; m < sets; ++m)
        {
            const MotionSetLeafList& x = a.m_MotionSetLeafLists[m];
            const MotionSetLeafList& y = b.m_MotionSetLeafLists[m];
            // This has to stop the function, because the loop below indexes both lists by x's
            // count. It leaves only this helper, so the caller checks for failures itself.
            ASSERT_EQ(x.m_Count, y.m_Count) << which << " set " << m;
            for (UInt32 l = 0; l < x.m_Count; ++l)
            {
                const std::string leaf = which + " set " + std::to_string(m) + " leaf " + std::to_string(l);
                EXPECT_EQ(x.m_ClipIndices[l], y.m_ClipIndices[l]) << leaf;
                EXPECT_TRUE(SameBits(x.m_Weights[l], y.m_Weights[l])) << leaf << " weight " << x.m_Weights[l]
                                                                       << " against " << y.m_Weights[l];
                EXPECT_EQ(x.m_Reverse[l], y.m_Reverse[l]) << leaf;
                EXPECT_EQ(x.m_Mirror[l], y.m_Mirror[l]) << leaf;
                EXPECT_TRUE(SameBits(x.m_CycleOffsets[l], y.m_CycleOffsets[l])) << leaf;
            }
        }
    }
    const StateMachineMemory& a = *planned.memory;
    const StateMachineMemory& b = *walked.memory;
    EXPECT_EQ(a.m_CurrentStateIndex, b.m_CurrentStateIndex) << what;
    EXPECT_EQ(a.m_NextStateIndex, b.m_NextStateIndex) << what;
    EXPECT_EQ(a.m_TransitionId, b.m_TransitionId) << what;
    EXPECT_EQ(a.m_InTransition, b.m_InTransition) << what;
    EXPECT_EQ(a.m_InInterruptedTransition, b.m_InInterruptedTransition) << what;
    EXPECT_EQ(a.m_ActiveGotoState, b.m_ActiveGotoState) << what;
    // A failure names its row by number, counted from 0: field 5 is m_TransitionTime, and fields 8
    // and 9 come from the request rather than the memory. Adding rows at the end keeps the numbers
    // stable.
    const float fields[][2] = {{a.m_CurrentStatePreviousTime, b.m_CurrentStatePreviousTime},
                               {a.m_NextStatePreviousTime, b.m_NextStatePreviousTime},
                               {a.m_CurrentStateDuration, b.m_CurrentStateDuration},
                               {a.m_NextStateDuration, b.m_NextStateDuration},
                               {a.m_ExitStateDuration, b.m_ExitStateDuration},
                               {a.m_TransitionTime, b.m_TransitionTime},
                               {a.m_TransitionDuration, b.m_TransitionDuration},
                               {a.m_TransitionOffset, b.m_TransitionOffset},
                               {planned.request.timeOffset, walked.request.timeOffset},
                               {planned.request.carriedTime, walked.request.carriedTime}};
    for (size_t f = 0; f < sizeof fields / sizeof fields[0]; ++f)
        EXPECT_TRUE(SameBits(fields[f][0], fields[f][1])) << what << " memory field " << f << ": " << fields[f][0]
                                                          << " against " << fields[f][1];
    for (UInt32 m = 0; m < sets; ++m)
        EXPECT_TRUE(SameBits(a.m_MotionSetAutoWeightArray[m], b.m_MotionSetAutoWeightArray[m])) << what;
    EXPECT_EQ(planned.request.stateID, walked.request.stateID) << what;
    EXPECT_EQ(planned.resets, walked.resets) << what;
}

// Four positions around the origin and the origin, with every other child a neighbour.
Blend2dDataConstant* Cross(Arena& a)
{
    const std::vector<Vector2f> positions{{0, 0}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    std::vector<float> magnitudes, scales;
    std::vector<Vector2f> pairs;
    std::vector<std::vector<UInt32>> neighbours(positions.size());
    for (const Vector2f& p : positions)
        magnitudes.push_back(std::sqrt(p.x * p.x + p.y * p.y));
    // The order of the loops fixes the layout: entry j * 5 + i holds position j minus position i.
    // For j = 1 and i = 3, entry 8 is (1, 0) - (-1, 0) = (2, 0), with a squared length of 4 and a
    // scale of 0.25.
    for (size_t j = 0; j < positions.size(); ++j)
        for (size_t i = 0; i < positions.size(); ++i)
        {
            const Vector2f d(positions[j].x - positions[i].x, positions[j].y - positions[i].y);
            const float l = d.x * d.x + d.y * d.y;
            pairs.push_back(d);
            // The entries of a position with itself have length 0 and store 0 instead of dividing
            // by it.
            scales.push_back(l > 0 ? 1.0f / l : 0.0f);
            // Each child lists the other four in ascending order, so no pair is left out as too
            // far apart.
            if (i != j)
                neighbours[i].push_back((UInt32)j);
        }
    return a.Data2D(positions, magnitudes, pairs, scales, neighbours);
}

// A builder runs once per test with a fresh arena. The machine it returns is built in that arena,
// which must outlive every use of the machine.
struct Case
{
    const char* name;
    // Builds the machine in the arena; the motion-set count comes back through sets.
    std::function<StateMachineConstant*(Arena&, UInt32& sets)> build;
};

// Each state's leaf list starts at its own clip of the table, as a controller lays out its clips
// (within the table's 15 for trees of up to 8 leaves).
void Offsets(const std::vector<StateConstant*>& states, UInt32 sets)
{
    for (size_t s = 0; s < states.size(); ++s)
        for (UInt32 m = 0; m < sets; ++m)
            states[s]->m_LeafInfoArray[m].m_IndexOffset = (UInt32)((3 * s + m) % 7);
}

// The shape test pairs its expected rows with these cases by position, so a case that is added,
// removed or moved needs the same change there.
const Case kCases[] = {
    {"exit times over 1D trees",
     [](Arena& a, UInt32& sets) {
         sets = 1;
         std::vector<StateConstant*> states;
         for (UInt32 s = 0; s < 4; ++s)
         {
             // The node lists its children by their position in this tree: 0 is the node itself,
             // and 1 to 3 are the leaves after it. The thresholds rise strictly, which lets the
             // plan use its direct 1D form.
             BlendTreeConstant* tree = a.Tree({a.Node1D(kX, {1, 2, 3}, {-0.5f, 0.25f, 1.5f}), a.Leaf(10 + 3 * s),
                                               a.Leaf(11 + 3 * s, -1.0f, 0.25f), a.Leaf(12 + 3 * s, 2.0f, 0, true)});
             states.push_back(a.State({tree},
                                      {a.Transition((s + 1) % 4, 0.3f, 0.1f, {a.Condition(5, 0, 0, 0.75f)}, false),
                                       a.Transition((s + 3) % 4, 0.0f, 0.0f, {a.Condition(5, 0, 0, 2.5f)})},
                                      100 + s, s == 2 ? -1.5f : 1.0f, 0.125f * s, s == 1));
         }
         Offsets(states, sets);
         return a.Machine(states, {});
     }},
    {"conditions of each kind, any-state and self transitions",
     [](Arena& a, UInt32& sets) {
         sets = 1;
         std::vector<StateConstant*> states;
         for (UInt32 s = 0; s < 3; ++s)
             states.push_back(a.State(
                 {a.Tree({a.Leaf(20 + s)})},
                 {a.Transition((s + 1) % 3, 0.2f, 0.0f, {a.Condition(3, kX, 0.8f), a.Condition(4, kLevel, 2.5f)}),
                  a.Transition((s + 2) % 3, 0.1f, 0.3f, {a.Condition(6, kCount, 2.0f), a.Condition(2, kGate)}),
                  a.Transition(s, 0.15f, 0.0f, {a.Condition(7, kCount, 1.0f), a.Condition(5, 0, 0, 0.5f)}, true,
                               true)},
                 200 + s, s == 1 ? 0.0f : 1.0f));
         Offsets(states, sets);
         return a.Machine(states, {a.Transition(0, 0.25f, 0.0f, {a.Condition(1, kFire)}, false),
                                   a.Transition(2, 0.0f, 0.5f, {a.Condition(1, kGate), a.Condition(3, kCount, 2.0f)})});
     }},
    {"2D trees of each kind and nested trees",
     [](Arena& a, UInt32& sets) {
         sets = 1;
         std::vector<StateConstant*> states;
         // These three states end up at indices 1 to 3, because another state is inserted in front
         // of them later. The targets already count on that: type 1 leads to 2, type 2 to 3 and
         // type 3 to 4.
         for (UInt32 type = 1; type <= 3; ++type)
         {
             // Five children, one for each position that Cross lays out.
             BlendTreeNodeConstant* root = a.Inner(type, kX, kY, {1, 2, 3, 4, 5});
             root->m_Blend2dData.Set(Cross(a));
             states.push_back(a.State({a.Tree({root, a.Leaf(30), a.Leaf(31, 0.5f), a.Leaf(32), a.Leaf(33, -1),
                                               a.Leaf(34)})},
                                      {a.Transition((type + 1) % 6, 0.2f, 0.0f, {a.Condition(5, 0, 0, 0.6f)})},
                                      300 + type));
         }
         // 1D nodes whose thresholds fall or repeat take the walk's own blend.
         states.push_back(a.State({a.Tree({a.Node1D(kX, {1, 2, 3}, {2, 0, 1}), a.Leaf(35), a.Leaf(36), a.Leaf(37)})},
                                  {a.Transition(5, 0.2f, 0.0f, {a.Condition(5, 0, 0, 0.6f)})}, 304));
         // The target 0 is the state inserted at the front below, which closes the ring of six
         // states.
         states.push_back(a.State({a.Tree({a.Node1D(kX, {1, 2, 3}, {0, 1, 1}), a.Leaf(38), a.Leaf(39), a.Leaf(48)})},
                                  {a.Transition(0, 0.2f, 0.0f, {a.Condition(5, 0, 0, 0.6f)})}, 305));
         // A 1D root over a leaf, a 2D node and a 1D node, the inner nodes' children further on.
         BlendTreeNodeConstant* inner2D = a.Inner(1, kY, kX, {5, 6, 7, 8, 9});
         inner2D->m_Blend2dData.Set(Cross(a));
         // Inserted first rather than appended, which moves the five earlier states up by one.
         // After that, the IDs 300 to 305 follow the state indices.
         states.insert(states.begin(),
                       a.State({a.Tree({a.Node1D(kX, {1, 2, 3}, {0, 1, 2}), a.Leaf(40), inner2D,
                                        a.Node1D(kY, {4, 10}, {-1, 1}), a.Leaf(41), a.Leaf(42), a.Leaf(43), a.Leaf(44),
                                        a.Leaf(45), a.Leaf(46), a.Leaf(47)})},
                               {a.Transition(1, 0.4f, 0.0f, {a.Condition(5, 0, 0, 0.9f)})}, 300));
         Offsets(states, sets);
         return a.Machine(states, {});
     }},
    {"interruptions of own and any-state transitions, go-to requests",
     [](Arena& a, UInt32& sets) {
         sets = 1;
         std::vector<StateConstant*> states;
         for (UInt32 s = 0; s < 4; ++s)
             states.push_back(a.State(
                 {a.Tree({a.Node1D(kY, {1, 2}, {0, 1}), a.Leaf(50 + 2 * s), a.Leaf(51 + 2 * s)})},
                 {a.Transition((s + 1) % 4, 0.6f, 0.0f, {a.Condition(3, kX, 0.5f)}, false),
                  a.Transition((s + 2) % 4, 0.5f, 0.2f, {a.Condition(3, kX, 1.2f)}, false),
                  a.Transition((s + 3) % 4, 0.4f, 0.0f, {a.Condition(5, 0, 0, 0.8f)}, s == 3)},
                 400 + s));
         Offsets(states, sets);
         // These aim at fixed states, so they can also come up while state 1 or 3 is itself the
         // current one. The script holds kGate and kFire for roughly one frame in 40 each,
         // independently of kX.
         return a.Machine(states, {a.Transition(1, 0.5f, 0.0f, {a.Condition(1, kGate)}, false),
                                   a.Transition(3, 0.3f, 0.1f, {a.Condition(1, kFire)}, false)});
     }},
    {"three motion sets, one of them without trees",
     [](Arena& a, UInt32& sets) {
         sets = 3;
         std::vector<StateConstant*> states;
         for (UInt32 s = 0; s < 2; ++s)
             states.push_back(a.State({a.Tree({a.Node1D(kX, {1, 2}, {0, 2}), a.Leaf(60 + s), a.Leaf(62 + s)}),
                                       nullptr, a.Tree({a.Leaf(64 + s, 1.5f)})},
                                      {a.Transition(1 - s, 0.3f, 0.0f, {a.Condition(5, 0, 0, 0.7f)})}, 500 + s,
                                      1.0f + s));
         Offsets(states, sets);
         // The set count has to reach the machine as well as the caller; the one-set cases leave
         // this argument out.
         return a.Machine(states, {}, sets);
     }},
    {"trees the plan leaves to the walk",
     [](Arena& a, UInt32& sets) {
         sets = 2;
         std::vector<StateConstant*> states;
         // Falling and repeated thresholds, a blend type that writes no weights, a 1D node with fewer
         // thresholds than children.
         BlendTreeNodeConstant* unknown = a.Inner(7, kX, kY, {3, 4});
         // Three children but only two thresholds. It sits at position 8 of the tree below, where
         // the root lists it as its third child, and its children 5 to 7 are leaves 73 to 75.
         BlendTreeNodeConstant* short1D = a.Node1D(kY, {5, 6, 7}, {0, 1});
         states.push_back(a.State({a.Tree({a.Node1D(kX, {1, 2, 8}, {1, 1, 0}), a.Leaf(70), unknown, a.Leaf(71),
                                           a.Leaf(72), a.Leaf(73), a.Leaf(74), a.Leaf(75), short1D}),
                                   a.Tree({a.Node1D(kY, {1, 2, 3}, {2, 0, 1}), a.Leaf(76), a.Leaf(77), a.Leaf(78)})},
                                  {a.Transition(1, 0.3f, 0.0f, {a.Condition(5, 0, 0, 0.6f)})}, 600));
         // A node no parent reaches and a leaf whose ID repeats an earlier leaf's.
         states.push_back(a.State({a.Tree({a.Node1D(kX, {1, 2}, {0, 1}), a.Leaf(80), a.Leaf(81), a.Leaf(82)}),
                                   a.Tree({a.Node1D(kX, {1, 2, 3}, {0, 1, 2}), a.Leaf(83), a.Leaf(84), a.Leaf(83)})},
                                  {a.Transition(0, 0.3f, 0.0f, {a.Condition(5, 0, 0, 0.6f)})}, 601));
         Offsets(states, sets);
         // A leaf list that misses a leaf's ID.
         states[1]->m_LeafInfoArray[0].m_IDArray[1] = 99;
         return a.Machine(states, {}, sets);
     }},
};

TEST(TarvoloStateMachinePlan, ThePlannedEvaluationMatchesTheNodeWalkFieldForField)
{
    for (const Case& c : kCases)
    {
        // Declared inside the loop so that each case starts with an empty arena and the previous
        // machine goes away with its own.
        Arena a;
        UInt32 sets = 0;
        const StateMachineConstant* machine = c.build(a, sets);
        ClipTable clips{1.0f, 1.25f, 0.5f, 2.0f, 0.75f, 1.5f, 1.0f, 0.9f, 1.1f, 1.3f, 0.6f, 1.7f, 0.8f, 1.2f, 0.4f};
        Parameters parameters{{kX, kFloatType}, {kY, kFloatType}, {kCount, kInt32Type},
                              {kGate, kBoolType}, {kFire, kTriggerType}, {kLevel, kInt32Type}};
        // The largest leaf count over all states and sets sizes both records. Sets without a tree
        // are skipped, as the lookup gives null for them.
        UInt32 maxLeaves = 0;
        for (UInt32 s = 0; s < machine->m_StateConstantCount; ++s)
            for (UInt32 m = 0; m < sets; ++m)
                if (const BlendTreeConstant* tree = GetBlendTreeConstant(*machine->m_StateConstantArray[s], m))
                    maxLeaves = std::max(maxLeaves, GetBlendTreeMaxLeafCount(*tree));
        MachineRecords planned(*machine, maxLeaves, parameters.constant);
        MachineRecords walked(*machine, maxLeaves, parameters.constant);
        // Without this check, a plan that failed to build would let the test compare the walk with
        // itself and pass.
        ASSERT_NE(planned.workspace->plan, nullptr) << c.name;
        // Both records are built the same way, and then one loses its plan, which makes its
        // evaluation take the node walk. The pointer must be cleared afterwards, or the record
        // would go on using the destroyed plan.
        DestroyStateMachinePlan(walked.workspace->plan, walked.allocator);
        walked.workspace->plan = nullptr;
        // Both records get the same weights, falling from set to set: 1, 0.7 and 0.4 for three
        // sets.
        for (size_t m = 0; m < planned.motionSetWeights.size(); ++m)
            planned.motionSetWeights[m] = walked.motionSetWeights[m] = 1.0f - 0.3f * (float)m;

        // Seeded anew for each case, so the script of one case does not depend on the cases before
        // it. Every draw is made once and shared, so both records see the same values whatever the
        // standard library's distributions return.
        std::mt19937 engine(1540);
        std::uniform_real_distribution<float> u(-2.0f, 2.0f);
        // The die has 40 faces: below 8 comes up one time in five, and a single face one time in
        // 40.
        std::uniform_int_distribution<int> die(0, 39);
        // The step of 0 checks an update without any progress, and 0.35 a jump past several points
        // in one go. One round of six adds up to about 0.433 seconds, so 600 frames cover roughly
        // 43 seconds.
        const float steps[] = {1.0f / 60, 1.0f / 30, 0.0f, 0.35f, 1.0f / 60, 1.0f / 60};
        for (int frame = 0; frame < 600; ++frame)
        {
            // Parameters move smoothly with jumps, on and past thresholds and 2D positions.
            if (frame % 7 == 0)
            {
                // Several of these values are thresholds or 2D coordinates used in the table,
                // where a blend changes from one pair of children to another and the two ways of
                // computing it could easily part.
                const float snaps[] = {0.0f, 1.0f, 0.25f, -0.5f, 1.5f, 2.0f};
                parameters.SetFloat(kX, die(engine) < 8 ? snaps[die(engine) % 6] : u(engine));
                parameters.SetFloat(kY, die(engine) < 8 ? snaps[die(engine) % 6] : u(engine));
                parameters.SetInt(kCount, die(engine) % 4);
                parameters.SetInt(kLevel, die(engine) % 5);
            }
            // Set on every frame, unlike the values above that hold for seven, so a true value
            // lasts a single frame unless the next draw repeats it.
            parameters.SetBool(kGate, die(engine) == 0);
            parameters.SetBool(kFire, die(engine) == 1);
            if (die(engine) == 2)
            {
                // The frame number picks the target and varies the request. In a machine of four
                // states, frame 9 asks for state 1 by its name ID with 0 as the third argument;
                // frame 10 asks for state 2 by its path ID with 0.25.
                const StateConstant& target = *machine->m_StateConstantArray[(UInt32)frame % machine->m_StateConstantCount];
                // Each record keeps its own request, so both must receive the same one before
                // either is updated.
                for (MachineRecords* r : {&planned, &walked})
                    r->RequestGoto(frame % 2 ? target.m_NameID : target.m_PathID, 0.1f, frame % 3 ? 0.25f : 0.0f, 0.05f);
            }
            const float dt = steps[(size_t)frame % 6];
            planned.Update(dt, parameters.values, &clips.table);
            walked.Update(dt, parameters.values, &clips.table);
            ExpectSame(planned, walked, sets, std::string(c.name) + ", frame " + std::to_string(frame));
            // Each update continues from the memory of the one before, so after a first difference
            // the later frames would mostly repeat it. Returning here ends the whole test,
            // including the remaining cases.
            if (::testing::Test::HasFailure())
                return;
        }
    }
}

// The shapes the plan takes for each case's trees: the walk exactly where a tree's weights or clip
// indices could come out otherwise, and for the other trees of its motion set.
TEST(TarvoloStateMachinePlan, TreesKeepTheWalkWhereThePlanCouldDiffer)
{
    const PlanShape walk = kPlanWalk, steps = kPlanSteps, leaf = kPlanOneLeaf, leaves1D = kPlanLeaves1D;
    // One row per case, listing state by state and, within a state, set by set. In the last row
    // even the tree with thresholds 2, 0, 1 walks, though the same thresholds give steps in the
    // third row: the other state's tree in that motion set repeats a leaf ID.
    const std::vector<std::vector<PlanShape>> expected = {
        {leaves1D, leaves1D, leaves1D, leaves1D},
        {leaf, leaf, leaf},
        {steps, steps, steps, steps, steps, steps},
        {leaves1D, leaves1D, leaves1D, leaves1D},
        {leaves1D, walk, leaf, leaves1D, walk, leaf},
        {walk, walk, walk, walk},
    };
    for (size_t k = 0; k < sizeof kCases / sizeof kCases[0]; ++k)
    {
        Arena a;
        UInt32 sets = 0;
        const StateMachineConstant* machine = kCases[k].build(a, sets);
        memory::TarvoloAllocator allocator{kMemAnimation};
        // The 8 matches the largest tree in the table, the nested one with leaves 40 to 47. A case
        // with more leaves would need a higher number.
        StateMachinePlan* plan = CreateStateMachinePlan(*machine, sets, 8, allocator);
        ASSERT_NE(plan, nullptr);
        std::vector<PlanShape> shapes;
        for (UInt32 s = 0; s < plan->stateCount; ++s)
            for (UInt32 m = 0; m < plan->states[s].setCount; ++m)
                shapes.push_back(plan->sets[plan->states[s].firstSet + m].shape);
        EXPECT_EQ(shapes, expected[k]) << kCases[k].name;
        DestroyStateMachinePlan(plan, allocator);
    }
}
} // namespace
