// The state machine and the motion-output blend against plain loops of the same work, each pair
// measured in one run:
// (a) 1,000 machines of five states, each state a one-dimensional tree of three clips with two
//     transitions, evaluated per frame, against a loop that advances 1,000 state times and writes
//     the same leaf lists;
// (b) 1,000 blends of the motion outputs of three clips against a loop of the same arithmetic.
// Run on one core: taskset -c N TarvoloStateMachineBenchmark.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "Runtime/Animator/Tarvolo/Motion.h"
#include "Runtime/Animator/Tarvolo/Tests/StateMachineTestSupport.h"

using namespace tarvolo;
using tarvolo::testdata::Arena;
using tarvolo::testdata::ClipTable;
using tarvolo::testdata::MachineRecords;
using tarvolo::testdata::Parameters;

namespace
{
constexpr int kMachines = 1000, kStates = 5;
// Parameter ids: kSpeed is the float that picks the blend in each tree, kGo the bool tested by the
// second transition of each state.
constexpr UInt32 kSpeed = 0x501, kGo = 0x502;

// Builds one state machine shared by all instances, plus parameters and records for each instance.
// Both benchmarks of the pair create their own copy from the same seed, so they see the same
// speeds.
struct Machines
{
    // The states and the machine are made through the arena. As the first member it is destroyed
    // last, after the records that were built from them.
    Arena a;
    // Fifteen lengths, three in a row per state: state s uses entries 3s to 3s + 2.
    ClipTable clips{1.0f, 1.2f, 0.9f, 1.1f, 1.3f, 0.8f, 1.0f, 1.4f, 0.7f, 1.0f, 1.2f, 0.9f, 1.1f, 1.3f, 0.8f};
    StateMachineConstant* machine = nullptr;
    std::vector<std::unique_ptr<Parameters>> parameters;
    std::vector<std::unique_ptr<MachineRecords>> records;

    Machines()
    {
        std::vector<StateConstant*> states;
        for (UInt32 s = 0; s < kStates; ++s)
        {
            // Node 0 blends its children 1, 2 and 3 at thresholds 0, 1 and 2 of kSpeed. The leaf
            // ids run on from state to state, so state 2 has 106, 107 and 108.
            BlendTreeConstant* tree = a.Tree({a.Node1D(kSpeed, {1, 2, 3}, {0, 1, 2}), a.Leaf(100 + 3 * s),
                                              a.Leaf(101 + 3 * s), a.Leaf(102 + 3 * s)});
            // The targets wrap around: state 4 leads to states 0 and 1. No state is without a way
            // out.
            StateConstant* state = a.State(
                {tree},
                {a.Transition((s + 1) % kStates, 0.25f, 0.0f, {a.Condition(5, 0, 0, 0.9f)}),
                 a.Transition((s + 2) % kStates, 0.25f, 0.0f, {a.Condition(1, kGo)})},
                200 + s);
            // Start of this state's clips in the table, in step with the grouping of the lengths
            // above.
            state->m_LeafInfoArray[0].m_IndexOffset = 3 * s;
            states.push_back(state);
        }
        machine = a.Machine(states, {});
        std::mt19937 engine(1280);
        for (int i = 0; i < kMachines; ++i)
        {
            parameters.push_back(std::make_unique<Parameters>(
                std::initializer_list<std::pair<UInt32, UInt32>>{{kSpeed, kFloatType}, {kGo, kBoolType}}));
            // The range matches the outer thresholds, so speeds fall in both segments of the tree.
            parameters.back()->SetFloat(kSpeed, std::uniform_real_distribution<float>(0.0f, 2.0f)(engine));
            // Uses the constant of the parameters added just above, so the two vectors are filled
            // in step. Holding the objects by unique_ptr keeps their addresses fixed while the
            // vectors grow.
            records.push_back(std::make_unique<MachineRecords>(*machine, 4, parameters.back()->constant));
        }
    }
};

void BM_StateMachines(benchmark::State& state)
{
    // Built anew on each call and outside the timed loop. Within a call the machines run on from
    // iteration to iteration, one 60 Hz frame at a time.
    Machines m;
    for (auto _ : state)
        for (int i = 0; i < kMachines; ++i)
            m.records[i]->Update(1.0f / 60.0f, m.parameters[i]->values, &m.clips.table);
    state.SetItemsProcessed(state.iterations() * kMachines);
}

// The plain loop: each machine's time advanced by its duration and two leaves written from the
// one-dimensional weights, into lists of the same shape.
void BM_StateTimesPlainLoop(benchmark::State& state)
{
    Machines m;
    std::vector<float> times(kMachines, 0.0f), speeds(kMachines);
    // kSpeed is the only float parameter, so its value is at index 0.
    for (int i = 0; i < kMachines; ++i)
        speeds[i] = m.parameters[i]->values->m_FloatValues[0];
    const float thresholds[3] = {0, 1, 2};
    // The lengths of the first state's three clips, repeated here by hand; they have to follow a
    // change of the clip table.
    const float lengths[3] = {1.0f, 1.2f, 0.9f};
    for (auto _ : state)
        for (int i = 0; i < kMachines; ++i)
        {
            const float x = speeds[i] < 0 ? 0 : (speeds[i] > 2 ? 2 : speeds[i]);
            // Picks the segment, 0 to 1 or 1 to 2. At x = 2 it stays on the second one with w = 1,
            // so left + 1 does not pass the last threshold.
            const int left = x >= 1 ? 1 : 0;
            const float w = (x - thresholds[left]) / (thresholds[left + 1] - thresholds[left]);
            const float duration = (1 - w) * lengths[left] + w * lengths[left + 1];
            // Time is counted in clip lengths. At speed 1.5, left = 1, w = 0.5 and the duration is
            // 0.5 * 1.2 + 0.5 * 0.9 = 1.05, so a frame adds 0.01667 / 1.05 = 0.01587. The value
            // grows without being wrapped.
            times[i] += (1.0f / 60.0f) / duration;
            MotionSetLeafList& list = m.records[i]->output->m_CurrentState.m_MotionSetLeafLists[0];
            // The list is reused on each pass, so the count restarts at zero and slots fill from
            // the front.
            list.m_Count = 0;
            for (int k = 0; k < 2; ++k)
            {
                const float weight = k ? w : 1 - w;
                // Leaves without weight are left out, so a speed of exactly 1 writes the single
                // clip 1.
                if (weight <= 0)
                    continue;
                const UInt32 slot = list.m_Count++;
                list.m_ClipIndices[slot] = (UInt32)(left + k);
                list.m_Weights[slot] = weight;
                list.m_Reverse[slot] = false;
                list.m_Mirror[slot] = false;
                list.m_CycleOffsets[slot] = 0.0f;
            }
            m.records[i]->output->m_CurrentState.m_NormalizedTime = times[i];
        }
    benchmark::DoNotOptimize(times.data());
    state.SetItemsProcessed(state.iterations() * kMachines);
}

constexpr int kBlends = 1000;

struct MotionSet
{
    std::vector<MotionOutput> inputs, outputs;
    std::vector<float> weights;

    MotionSet() : inputs(3 * kBlends), outputs(kBlends), weights(3 * kBlends)
    {
        std::mt19937 engine(1281);
        std::uniform_real_distribution<float> u(-1.0f, 1.0f);
        for (MotionOutput& m : inputs)
        {
            // Fills translation and rotation of the four transforms; the random rotation is scaled
            // to unit length.
            for (xform* x : {&m.m_DX, &m.m_MotionX, &m.m_MotionStartX, &m.m_MotionStopX})
            {
                x->t = float4(u(engine), u(engine), u(engine), 0);
                float4 q(u(engine), u(engine), u(engine), u(engine));
                const float n = 1.0f / std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
                x->q = float4(q.x * n, q.y * n, q.z * n, q.w * n);
            }
            // Maps the range -1 to 1 onto 0 to 1.
            m.m_GravityWeight = 0.5f * (u(engine) + 1);
        }
        for (int i = 0; i < kBlends; ++i)
        {
            // Three random shares divided by their sum, so each group of weights adds up to 1
            // within rounding: 0.4, 0.4 and 0.8 become 0.25, 0.25 and 0.5.
            const float a = 0.5f * (u(engine) + 1), b = 0.5f * (u(engine) + 1), c = 0.5f * (u(engine) + 1);
            weights[3 * i] = a / (a + b + c);
            weights[3 * i + 1] = b / (a + b + c);
            weights[3 * i + 2] = c / (a + b + c);
        }
    }
};

void BM_MotionBlends(benchmark::State& state)
{
    // Same constant seed as in the plain loop, so both blend identical inputs.
    MotionSet s;
    for (auto _ : state)
        for (int i = 0; i < kBlends; ++i)
        {
            const MotionOutput* in[3] = {&s.inputs[3 * i], &s.inputs[3 * i + 1], &s.inputs[3 * i + 2]};
            BlendMotionOutputs(s.outputs[i], in, &s.weights[3 * i], 3, true, false, nullptr);
        }
    benchmark::DoNotOptimize(s.outputs.data());
    state.SetItemsProcessed(state.iterations() * kBlends);
}

// The same arithmetic over the four root-motion transforms and the gravity weight, plain floats.
void BM_MotionBlendsPlainLoop(benchmark::State& state)
{
    MotionSet s;
    // Pointers to members let one loop body handle the four transforms.
    xform MotionOutput::* const fields[] = {&MotionOutput::m_DX, &MotionOutput::m_MotionX,
                                            &MotionOutput::m_MotionStartX, &MotionOutput::m_MotionStopX};
    for (auto _ : state)
        for (int i = 0; i < kBlends; ++i)
        {
            MotionOutput& out = s.outputs[i];
            float sum = 0, gravity = 0;
            for (auto field : fields)
            {
                float t[4] = {0, 0, 0, 0}, q[4] = {0, 0, 0, 0};
                for (int k = 0; k < 3; ++k)
                {
                    const xform& x = s.inputs[3 * i + k].*field;
                    const float w = s.weights[3 * i + k];
                    const float* xt = &x.t.x;
                    const float* xq = &x.q.x;
                    // Keeps the inputs on one side: a quaternion with a negative dot against the
                    // sum so far is added negated, as q and -q turn the same way. The sum starts
                    // at zero, so the first input keeps its sign.
                    const float d = q[0] * xq[0] + q[1] * xq[1] + q[2] * xq[2] + q[3] * xq[3];
                    const float ws = d < 0 ? -w : w;
                    for (int l = 0; l < 4; ++l)
                    {
                        t[l] += w * xt[l];
                        q[l] += ws * xq[l];
                    }
                }
                q[3] += 0.0f;
                const float n = 1.0f / std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
                xform& o = out.*field;
                o.t = float4(t[0], t[1], t[2], t[3]);
                o.q = float4(q[0] * n, q[1] * n, q[2] * n, q[3] * n);
                // Scale is written as 1 and not blended.
                o.s = float4(1, 1, 1, 1);
            }
            for (int k = 0; k < 3; ++k)
            {
                sum += s.weights[3 * i + k];
                gravity += s.weights[3 * i + k] * s.inputs[3 * i + k].m_GravityWeight;
            }
            // Gravity is a true weighted mean, divided by the weight sum, while the translations
            // above rely on weights that add up to 1.
            out.m_GravityWeight = gravity / sum;
        }
    benchmark::DoNotOptimize(s.outputs.data());
    state.SetItemsProcessed(state.iterations() * kBlends);
}
} // namespace

BENCHMARK(BM_StateMachines);
BENCHMARK(BM_StateTimesPlainLoop);
BENCHMARK(BM_MotionBlends);
BENCHMARK(BM_MotionBlendsPlainLoop);
BENCHMARK_MAIN();
