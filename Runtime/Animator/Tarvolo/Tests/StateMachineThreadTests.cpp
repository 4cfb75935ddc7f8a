// A thousand machines sharing one constant, evaluated frame after frame by the job scheduler's
// workers, end in the memories and outputs of a serial run: the evaluation only reads the shared
// constant (ThreadSanitizer builds run this test as well).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

#include "Runtime/Animator/Tarvolo/Tests/StateMachineTestSupport.h"
#include "Runtime/Core/Threads/JobScheduler.h"

using namespace tarvolo;
using tarvolo::testdata::Arena;
using tarvolo::testdata::ClipTable;
using tarvolo::testdata::MachineRecords;
using tarvolo::testdata::Parameters;

namespace
{
// These two ids tie three places together: the parameter list in Instances(), the conditions and
// blend nodes of SharedMachine, and the setters in Step. A mismatch in one place would leave a
// condition without its parameter.
constexpr UInt32 kSpeed = 0x401, kJump = 0x402;
// kJobs has to divide kMachines: 1000 / 50 gives chunks of 20 instances, and a remainder would be
// stepped in the serial run but not in the parallel one.
constexpr int kMachines = 1000, kFrames = 40, kJobs = 50;

struct Instance
{
    std::unique_ptr<Parameters> parameters;
    std::unique_ptr<MachineRecords> records;
    float speed = 0;
};

// The arguments of one job, passed to it as a void pointer. The pointers do not own anything, so
// the instances and the table have to stay in place until the group has been waited for.
struct Chunk
{
    Instance* first;
    int count;
    int frame;
    const ControllerClipTable* table;
};

void Step(Instance& instance, int frame, const ControllerClipTable* table)
{
    // Each machine sees its own speed ramp and a trigger on its own frame.
    instance.parameters->SetFloat(kSpeed, instance.speed * (float)(frame % 17) / 8.0f);
    // The trigger frame comes from the speed: 0.5 gives 5, so it is set on frames 5, 18 and 31. On
    // other frames this writes false, so a trigger that was not consumed does not linger into the
    // next frame.
    instance.parameters->SetBool(kJump, frame % 13 == (int)(instance.speed * 10) % 13);
    instance.records->Update(1.0f / 30.0f, instance.parameters->values, table);
    // The caller's protocol: consumed triggers are cleared after the evaluation.
    for (size_t i = 0; i < instance.records->resets.size(); ++i)
        if (instance.records->resets[i])
        {
            // The reset flags share their index with the bool values, because triggers are stored
            // as bools.
            instance.parameters->values->m_BoolValues[i] = false;
            instance.records->resets[i] = 0;
        }
}

// Writes to the instances of its own range only. Ranges of different jobs do not overlap, so no
// lock is needed around Step.
void* RunChunk(void* data)
{
    Chunk& chunk = *static_cast<Chunk*>(data);
    for (int i = 0; i < chunk.count; ++i)
        Step(chunk.first[i], chunk.frame, chunk.table);
    return nullptr;
}

struct SharedMachine
{
    Arena a;
    ClipTable clips{1.0f, 1.5f, 0.8f, 2.0f, 1.2f, 0.6f, 1.1f, 0.9f, 1.3f};
    StateMachineConstant* machine = nullptr;

    SharedMachine()
    {
        std::vector<StateConstant*> states;
        for (UInt32 s = 0; s < 3; ++s)
        {
            // The root takes the nodes at positions 1 to 3 as children, so the leaves have to
            // follow it in this order. The speed parameter can climb to about 4 (2 * 16 / 8), well
            // past the last threshold of 2.
            BlendTreeConstant* tree = a.Tree({a.Node1D(kSpeed, {1, 2, 3}, {0, 1, 2}), a.Leaf(700 + 3 * s),
                                              a.Leaf(701 + 3 * s, -1.0f), a.Leaf(702 + 3 * s, 1.5f)});
            std::vector<TransitionConstant*> transitions{
                a.Transition((s + 1) % 3, 0.3f, 0.1f, {a.Condition(5, 0, 0, 0.8f), a.Condition(3, kSpeed, 1.0f)}),
                a.Transition((s + 2) % 3, 0.2f, 0.0f, {a.Condition(1, kJump)})};
            StateConstant* state = a.State({tree}, transitions, 800 + s, s == 1 ? -1.0f : 1.0f);
            // Leaf k of state s uses clip table entry 3 * s + k. State 2 starts at 6 and ends at
            // 8, the last of the nine entries in clips.
            state->m_LeafInfoArray[0].m_IndexOffset = 3 * s;
            states.push_back(state);
        }
        machine = a.Machine(states, {a.Transition(0, 0.4f, 0.0f, {a.Condition(4, kSpeed, 0.1f), a.Condition(5, 0, 0, 2.5f)})});
    }

    std::vector<Instance> Instances() const
    {
        std::vector<Instance> instances(kMachines);
        // The fixed seed and an engine local to the call make two calls return equal speeds in
        // equal order. Comparing serial[i] with parallel[i] depends on that.
        std::mt19937 engine(1270);
        for (Instance& instance : instances)
        {
            instance.parameters = std::make_unique<Parameters>(
                std::initializer_list<std::pair<UInt32, UInt32>>{{kSpeed, kFloatType}, {kJump, kTriggerType}});
            // Reads the constant of the parameters created just above, so the two allocations
            // cannot be swapped.
            instance.records =
                std::make_unique<MachineRecords>(*machine, GetStateMachineMaxNodeCount(*machine), instance.parameters->constant);
            instance.speed = std::uniform_real_distribution<float>(0.0f, 2.0f)(engine);
        }
        return instances;
    }
};

void ExpectSame(const Instance& a, const Instance& b, int machine)
{
    const StateMachineMemory& ma = *a.records->memory;
    const StateMachineMemory& mb = *b.records->memory;
    // Every field after the auto-weight link, and the weights it points to.
    const size_t begin = offsetof(StateMachineMemory, m_CurrentStateIndex);
    // Raw bytes are stricter than float equality: 0.0 and -0.0 would differ. A new field placed
    // after m_CurrentStateIndex is covered without further work, but one holding an address would
    // have to go before it.
    ASSERT_EQ(0, std::memcmp((const char*)&ma + begin, (const char*)&mb + begin, sizeof(ma) - begin)) << machine;
    ASSERT_EQ(ma.m_MotionSetAutoWeightArray[0], mb.m_MotionSetAutoWeightArray[0]) << machine;
    const StateMachineOutput& oa = *a.records->output;
    const StateMachineOutput& ob = *b.records->output;
    ASSERT_EQ(oa.m_BlendFactor, ob.m_BlendFactor) << machine;
    for (const StateOutput* sa : {&oa.m_CurrentState, &oa.m_NextState})
    {
        const StateOutput* sb = sa == &oa.m_CurrentState ? &ob.m_CurrentState : &ob.m_NextState;
        ASSERT_EQ(sa->m_NormalizedTime, sb->m_NormalizedTime) << machine;
        ASSERT_EQ(sa->m_PreviousNormalizedTime, sb->m_PreviousNormalizedTime) << machine;
        const MotionSetLeafList& la = sa->m_MotionSetLeafLists[0];
        const MotionSetLeafList& lb = sb->m_MotionSetLeafLists[0];
        // A failed ASSERT returns from this function, so the loop below runs only with equal
        // counts and k stays within both lists.
        ASSERT_EQ(la.m_Count, lb.m_Count) << machine;
        for (UInt32 k = 0; k < la.m_Count; ++k)
        {
            ASSERT_EQ(la.m_ClipIndices[k], lb.m_ClipIndices[k]) << machine;
            ASSERT_EQ(la.m_Weights[k], lb.m_Weights[k]) << machine;
            ASSERT_EQ(la.m_Reverse[k], lb.m_Reverse[k]) << machine;
        }
    }
}
} // namespace

TEST(TarvoloStateMachineThreads, WorkersSharingOneConstantMatchASerialRun)
{
    SharedMachine shared;
    std::vector<Instance> serial = shared.Instances();
    std::vector<Instance> parallel = shared.Instances();
    JobScheduler scheduler(4);
    std::vector<Chunk> chunks(kJobs);
    int transitions = 0;
    for (int frame = 0; frame < kFrames; ++frame)
    {
        for (Instance& instance : serial)
            Step(instance, frame, &shared.clips.table);
        const int group = scheduler.BeginGroup(kJobs);
        ASSERT_GE(group, 0);
        for (int j = 0; j < kJobs; ++j)
        {
            // Job 3 gets instances 60 to 79. The workers hold pointers into chunks, so an element
            // may be overwritten only after its group has finished.
            chunks[j] = {&parallel[j * (kMachines / kJobs)], kMachines / kJobs, frame, &shared.clips.table};
            ASSERT_TRUE(scheduler.SubmitJob(group, RunChunk, &chunks[j], nullptr));
        }
        // Without this barrier the comparison would read instances that workers are still writing,
        // and the next frame would overwrite chunks in use.
        scheduler.WaitForGroup(group);
        for (int i = 0; i < kMachines; ++i)
        {
            ExpectSame(serial[i], parallel[i], i);
            transitions += serial[i].records->memory->m_InTransition;
        }
    }
    // The scenario exercises transitions, not only a playing state.
    EXPECT_GT(transitions, kMachines);
}
