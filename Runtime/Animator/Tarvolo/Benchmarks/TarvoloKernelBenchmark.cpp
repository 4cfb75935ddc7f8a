// The runtime's kernels against plain loops doing the same work, each pair measured in one run:
// (a) 1,000 blends of two value arrays (60 floats, 30 positions, 30 rotations, 10 scales) against a
//     scalar loop of the same arithmetic (powf per lane included);
// (b) 1,000 clip memories sampling a 200-curve streamed clip forward at 60 Hz against a loop that
//     evaluates the same cubics from decoded per-curve key arrays with a cursor per curve;
// (c) local to global for 1,000 poses of 60 nodes against a loop of 4 x 4 matrix products.
// Run on one core: taskset -c N TarvoloKernelBenchmark.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "Runtime/Animator/Tarvolo/ClipMuscleConstant.h"
#include "Runtime/Animator/Tarvolo/Memory.h"
#include "Runtime/Animator/Tarvolo/Skeleton.h"
#include "Runtime/Animator/Tarvolo/Values.h"

using namespace tarvolo;

namespace
{
constexpr int kBlends = 1000;
constexpr int kFloats = 60, kPositions = 30, kRotations = 30, kScales = 10;

// One allocator for the blend, clip and pose sets. As a function-local static it is constructed on
// first use, which is inside the constructor of whichever set is built first.
memory::TarvoloAllocator& Heap()
{
    static memory::TarvoloAllocator heap(kMemAnimation);
    return heap;
}

// Makes a fresh distribution per call, so the engine passed in is the only state that carries
// over.
float Uniform(std::mt19937& random, float lo, float hi)
{
    return std::uniform_real_distribution<float>(lo, hi)(random);
}

// ---- (a) value-array blends -------------------------------------------------------------------

struct BlendSet
{
    // Created from Heap() like the arrays and the mask, and describes the layout they all share.
    ValueArrayConstant* constant = nullptr;
    std::vector<ValueArray*> a, b, out;
    ValueArrayMask* mask = nullptr;
    // Add up to 1, so the scalar loop can leave its sums undivided.
    const float weights[2] = {0.4f, 0.6f};

    BlendSet()
    {
        // One entry per value, grouped by type: 60 + 30 + 30 + 10 = 130 entries. The counts must
        // match the loops that fill and blend the arrays, since those index each type from 0.
        std::vector<UInt32> types;
        for (int i = 0; i < kFloats; ++i)
            types.push_back(kFloatType);
        for (int i = 0; i < kPositions; ++i)
            types.push_back(kPositionType);
        for (int i = 0; i < kRotations; ++i)
            types.push_back(kQuaternionType);
        for (int i = 0; i < kScales; ++i)
            types.push_back(kScaleType);
        constant = CreateValueArrayConstantFromTypes(types.data(), (UInt32)types.size(), Heap());
        mask = CreateValueArrayMask(constant, Heap());
        // Turns every value on, so the flag tests in the scalar loop are paid for but skip
        // nothing.
        SetValueArrayMask(mask, true);
        std::mt19937 random(1);
        for (int k = 0; k < kBlends; ++k)
        {
            // The output arrays are filled with random values as well, so they hold ordinary
            // numbers before the first blend.
            for (auto* list : {&a, &b, &out})
            {
                ValueArray* v = CreateValueArray(constant, Heap());
                for (int i = 0; i < kFloats; ++i)
                    v->m_FloatValues[i] = Uniform(random, -1, 1);
                for (int i = 0; i < kPositions; ++i)
                    v->m_PositionValues[i] = float4(Uniform(random, -1, 1), Uniform(random, -1, 1), Uniform(random, -1, 1), 0);
                for (int i = 0; i < kRotations; ++i)
                {
                    float4 q(Uniform(random, -1, 1), Uniform(random, -1, 1), Uniform(random, -1, 1), Uniform(random, -1, 1));
                    const float n = 1.0f / std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
                    v->m_QuaternionValues[i] = float4(q.x * n, q.y * n, q.z * n, q.w * n);
                }
                // Positive scales from 0.5 to 2, with 1 in the fourth lane, which any weighted
                // power leaves at 1.
                for (int i = 0; i < kScales; ++i)
                    v->m_ScaleValues[i] = float4(Uniform(random, 0.5f, 2), Uniform(random, 0.5f, 2), Uniform(random, 0.5f, 2), 1);
                list->push_back(v);
            }
        }
    }
};

// Both blend benchmarks share this set and its out arrays. It is fetched ahead of the timed loop,
// so building it is not measured.
BlendSet& Blends()
{
    static BlendSet set;
    return set;
}

void BM_BlendValueArraysKernel(benchmark::State& state)
{
    BlendSet& set = Blends();
    for (auto _ : state)
    {
        for (int k = 0; k < kBlends; ++k)
        {
            const ValueArray* inputs[2] = {set.a[k], set.b[k]};
            BlendValueArrays(nullptr, set.out[k], inputs, set.weights, 2, set.mask);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBlends);
}

// Tests the sign bit, so the result is 1 or -1 and never 0; negative zero gives -1.
float SignOf(float v)
{
    return std::signbit(v) ? -1.0f : 1.0f;
}

// Handles the four value types one after the other. The flags pointer moves to the mask of the
// next type before each loop, because the index i starts again from 0.
void BM_BlendScalarLoop(benchmark::State& state)
{
    BlendSet& set = Blends();
    for (auto _ : state)
    {
        for (int k = 0; k < kBlends; ++k)
        {
            const ValueArray* in[2] = {set.a[k], set.b[k]};
            ValueArray& out = *set.out[k];
            const float* w = set.weights;
            const bool* flags = set.mask->m_FloatValues.Get();
            for (int i = 0; i < kFloats; ++i)
                if (flags[i])
                    out.m_FloatValues[i] = w[0] * in[0]->m_FloatValues[i] + w[1] * in[1]->m_FloatValues[i];
            flags = set.mask->m_PositionValues.Get();
            for (int i = 0; i < kPositions; ++i)
                if (flags[i])
                {
                    const float4 &p = in[0]->m_PositionValues[i], &r = in[1]->m_PositionValues[i];
                    out.m_PositionValues[i] = float4(w[0] * p.x + w[1] * r.x, w[0] * p.y + w[1] * r.y,
                                                     w[0] * p.z + w[1] * r.z, w[0] * p.w + w[1] * r.w);
                }
            flags = set.mask->m_QuaternionValues.Get();
            for (int i = 0; i < kRotations; ++i)
                if (flags[i])
                {
                    float acc[4] = {0, 0, 0, 0};
                    for (int j = 0; j < 2; ++j)
                    {
                        const float4& q = in[j]->m_QuaternionValues[i];
                        // Compares the input with the sum so far and negates its weight when they
                        // point apart; otherwise two nearly equal rotations stored with opposite
                        // signs would cancel. The dot is 0 for the first input, which is added as
                        // it is.
                        const float dot = acc[0] * q.x + acc[1] * q.y + acc[2] * q.z + acc[3] * q.w;
                        const float s = dot < 0 ? -w[j] : w[j];
                        acc[0] += s * q.x;
                        acc[1] += s * q.y;
                        acc[2] += s * q.z;
                        acc[3] += s * q.w;
                    }
                    const float n = 1.0f / std::sqrt(acc[0] * acc[0] + acc[1] * acc[1] + acc[2] * acc[2] + acc[3] * acc[3]);
                    out.m_QuaternionValues[i] = float4(acc[0] * n, acc[1] * n, acc[2] * n, acc[3] * n);
                }
            flags = set.mask->m_ScaleValues.Get();
            for (int i = 0; i < kScales; ++i)
                if (flags[i])
                {
                    float acc[4] = {1, 1, 1, 1};
                    for (int j = 0; j < 2; ++j)
                    {
                        const float* x = &in[j]->m_ScaleValues[i].x;
                        // Multiplies up |x|^w from a start of 1, a weighted geometric mean: scales
                        // 1 and 2 at weights 0.4 and 0.6 give 1 * 2^0.6 = 1.516. The sign is
                        // replaced at each step, so it ends up as that of the last input.
                        for (int l = 0; l < 4; ++l)
                            acc[l] = SignOf(x[l]) * std::fabs(acc[l]) * std::pow(std::fabs(x[l]), w[j]);
                    }
                    out.m_ScaleValues[i] = float4(acc[0], acc[1], acc[2], acc[3]);
                }
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBlends);
}

// ---- (b) streamed clip sampling ---------------------------------------------------------------

constexpr int kMemories = 1000;
constexpr UInt32 kCurves = 200;
// Seconds. Both sampling benchmarks advance 1/60 s per iteration, so their 3,000 iterations use 50
// s of this in one run.
constexpr float kClipLength = 600.0f;

struct StreamSet
{
    // Decoded form: per curve its key times and coefficients.
    std::vector<std::vector<float>> times;
    // Four numbers per key, cubic term first, so key k of a curve starts at 4k.
    std::vector<std::vector<float>> coefficients;
    // The encoded clip. clip holds a pointer into this vector, so it must stay alive and unchanged
    // as long as the clip is sampled.
    std::vector<UInt32> words;
    Clip clip;
    std::vector<ClipMemory*> memories;
    ClipOutput* output = nullptr;
    // The plain loop's cursor per memory and curve.
    std::vector<UInt32> cursors;
    std::vector<float> plainOutput;
    float time = 0.0f;
    float plainTime = 0.0f;

    // Writes the same random keys twice, once as the packed stream for the kernel and once as
    // per-curve arrays for the plain loop, so both evaluate the same cubics.
    StreamSet() : times(kCurves), coefficients(kCurves)
    {
        std::mt19937 random(2);
        // Frames every 1/30 s; each curve keyed on about one frame in four.
        struct Key
        {
            UInt32 curve;
            float c[4];
        };
        // Runs one second past the clip length, so frames still lie ahead of the last time the
        // kernel may reach.
        for (float t = 0.0f; t < kClipLength + 1.0f; t += 1.0f / 30.0f)
        {
            std::vector<Key> keys;
            // The first frame keys all 200 curves. The plain loop depends on it: each curve then
            // has a key at time 0, so its cursor starts on a valid key and the local time is not
            // negative.
            for (UInt32 c = 0; c < kCurves; ++c)
                if (t == 0.0f || random() % 4 == 0)
                    keys.push_back({c, {Uniform(random, -1, 1), Uniform(random, -1, 1), Uniform(random, -1, 1),
                                        Uniform(random, -1, 1)}});
            // Keeps a frame from having zero keys, by adding a zero cubic on curve 0.
            if (keys.empty())
                keys.push_back({0, {0, 0, 0, 0}});
            UInt32 w;
            // Copies the bits of the float into a word without changing them. A frame is its time,
            // its key count and then five words per key, the curve and four coefficients: the
            // first frame takes 2 + 200 * 5 = 1,002 words.
            std::memcpy(&w, &t, 4);
            words.push_back(w);
            words.push_back((UInt32)keys.size());
            for (const Key& k : keys)
            {
                words.push_back(k.curve);
                for (float f : k.c)
                {
                    std::memcpy(&w, &f, 4);
                    words.push_back(w);
                }
                times[k.curve].push_back(t);
                coefficients[k.curve].insert(coefficients[k.curve].end(), k.c, k.c + 4);
            }
        }
        // Done after the last push_back, since growing the vector could move the data the clip is
        // pointed at.
        clip.m_StreamedClip.curveCount = kCurves;
        clip.m_StreamedClip.m_DataCount = (UInt32)words.size();
        clip.m_StreamedClip.m_Data.Set(words.data());
        for (int m = 0; m < kMemories; ++m)
            memories.push_back(CreateClipMemory(&clip, kCurves, Heap()));
        // One output for all memories; each sample overwrites the one before.
        output = CreateClipOutput(kCurves, Heap());
        cursors.assign((size_t)kMemories * kCurves, 0);
        plainOutput.assign(kCurves, 0.0f);
    }
};

StreamSet& Streams()
{
    static StreamSet set;
    return set;
}

void BM_SampleStreamedClipKernel(benchmark::State& state)
{
    StreamSet& set = Streams();
    for (auto _ : state)
    {
        for (int m = 0; m < kMemories; ++m)
            SampleClip(set.clip, ClipInput{set.time}, *set.memories[(size_t)m], *set.output);
        benchmark::ClobberMemory();
        // The time moves on after all 1,000 memories have sampled it. It lives in the static set,
        // so a further run in the same process continues where the last one stopped.
        set.time += 1.0f / 60.0f;
        // Ends the benchmark with an error once the time reaches the clip length, so that no
        // figure is reported for sampling past the end.
        if (set.time >= kClipLength)
            state.SkipWithError("the clip ran out: lengthen it");
    }
    state.SetItemsProcessed(state.iterations() * kMemories);
}

void BM_SampleDecodedCubicsLoop(benchmark::State& state)
{
    StreamSet& set = Streams();
    for (auto _ : state)
    {
        const float t = set.plainTime;
        for (int m = 0; m < kMemories; ++m)
        {
            UInt32* cursor = &set.cursors[(size_t)m * kCurves];
            for (UInt32 c = 0; c < kCurves; ++c)
            {
                // The cursor moves forward only, so time must not go back between iterations. It
                // stops on the last key at or before t: with keys at 0, 0.1 and 0.2 and t = 0.15
                // it rests on key 1 and d is 0.05. The size test comes first and keeps the
                // look-ahead inside the array.
                const std::vector<float>& keyTimes = set.times[c];
                UInt32 k = cursor[c];
                while (k + 1 < keyTimes.size() && keyTimes[k + 1] <= t)
                    ++k;
                cursor[c] = k;
                const float* co = &set.coefficients[c][(size_t)k * 4];
                const float d = t - keyTimes[k];
                // The cubic in Horner form, with d measured from the key and not from the start of
                // the clip.
                set.plainOutput[c] = ((co[0] * d + co[1]) * d + co[2]) * d + co[3];
            }
        }
        benchmark::ClobberMemory();
        // A clock of its own, so this loop starts at time 0 whether or not the kernel ran before
        // it.
        set.plainTime += 1.0f / 60.0f;
    }
    state.SetItemsProcessed(state.iterations() * kMemories);
}

// ---- (c) local to global ----------------------------------------------------------------------

constexpr int kPoses = 1000;
constexpr UInt32 kNodes = 60;

struct PoseSet
{
    // nodes and ids are the storage the skeleton is pointed at; they keep their size after
    // construction.
    std::vector<Node> nodes;
    std::vector<UInt32> ids;
    Skeleton skeleton;
    std::vector<SkeletonPose*> local, global;
    // The plain loop's column-major 4 x 4 matrices.
    std::vector<float> localMatrices, globalMatrices;

    PoseSet() : nodes(kNodes), ids(kNodes)
    {
        std::mt19937 random(3);
        for (UInt32 i = 0; i < kNodes; ++i)
        {
            // Each parent has a smaller index than its child, so one forward pass finds every
            // parent's global already computed. Node 1 can only hang from node 0, the single root.
            nodes[i].m_ParentId = i == 0 ? -1 : (SInt32)(random() % i);
            ids[i] = i;
        }
        skeleton.m_Count = kNodes;
        skeleton.m_Node.Set(nodes.data());
        skeleton.m_ID.Set(ids.data());
        localMatrices.resize((size_t)kPoses * kNodes * 16);
        globalMatrices.resize(localMatrices.size());
        for (int p = 0; p < kPoses; ++p)
        {
            SkeletonPose* l = CreateSkeletonPose(skeleton, Heap());
            for (UInt32 i = 0; i < kNodes; ++i)
            {
                xform& x = l->m_X[i];
                x.t = float4(Uniform(random, -1, 1), Uniform(random, -1, 1), Uniform(random, -1, 1), 0);
                float4 q(Uniform(random, -1, 1), Uniform(random, -1, 1), Uniform(random, -1, 1), Uniform(random, -1, 1));
                const float n = 1.0f / std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
                x.q = float4(q.x * n, q.y * n, q.z * n, q.w * n);
                x.s = float4(1, 1, 1, 1);
                // The matrices get random entries of their own and are not made from the
                // transforms above. The two benchmarks match in the number of products, not in
                // their results.
                float* m = &localMatrices[((size_t)p * kNodes + i) * 16];
                for (int e = 0; e < 16; ++e)
                    m[e] = Uniform(random, -1, 1);
            }
            local.push_back(l);
            global.push_back(CreateSkeletonPose(skeleton, Heap()));
        }
    }
};

PoseSet& Poses()
{
    static PoseSet set;
    return set;
}

void BM_LocalToGlobalKernel(benchmark::State& state)
{
    PoseSet& set = Poses();
    for (auto _ : state)
    {
        for (int p = 0; p < kPoses; ++p)
            SkeletonPoseLocalToGlobal(set.skeleton, *set.local[(size_t)p], *set.global[(size_t)p]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPoses);
}

// Column-major products of parent global and child local, 59 per pose, over the same hierarchy the
// kernel walks.
void BM_MatrixProductLoop(benchmark::State& state)
{
    PoseSet& set = Poses();
    for (auto _ : state)
    {
        for (int p = 0; p < kPoses; ++p)
        {
            const float* L = &set.localMatrices[(size_t)p * kNodes * 16];
            float* G = &set.globalMatrices[(size_t)p * kNodes * 16];
            // Node 0 has no parent, so its global is a plain copy. The loop can then start at 1,
            // where m_ParentId is not negative.
            std::memcpy(G, L, 16 * sizeof(float));
            for (UInt32 i = 1; i < kNodes; ++i)
            {
                // Points into G, not L: the parent's global was finished earlier in this same
                // loop.
                const float* a = G + set.nodes[i].m_ParentId * 16;
                const float* b = L + i * 16;
                float* out = G + i * 16;
                // Column c of the result is the parent's four columns weighted by column c of the
                // child. Element 5, for example, is c = 1, r = 1: a[1] * b[4] + a[5] * b[5] + a[9]
                // * b[6] + a[13] * b[7].
                for (int c = 0; c < 4; ++c)
                    for (int r = 0; r < 4; ++r)
                        out[c * 4 + r] = a[r] * b[c * 4] + a[4 + r] * b[c * 4 + 1] + a[8 + r] * b[c * 4 + 2] +
                                         a[12 + r] * b[c * 4 + 3];
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPoses);
}
} // namespace

BENCHMARK(BM_BlendValueArraysKernel);
BENCHMARK(BM_BlendScalarLoop);
// A fixed count for both sampling benchmarks makes them cover the same stretch of time. Left to
// choose its own count, the library could run the kernel past the end of the clip.
BENCHMARK(BM_SampleStreamedClipKernel)->Iterations(3000);
BENCHMARK(BM_SampleDecodedCubicsLoop)->Iterations(3000);
BENCHMARK(BM_LocalToGlobalKernel);
BENCHMARK(BM_MatrixProductLoop);
BENCHMARK_MAIN();
