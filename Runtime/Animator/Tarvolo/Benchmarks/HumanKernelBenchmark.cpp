// The humanoid kernels against plain loops doing the same work, each pair measured in one run:
// (a) HumanPoseToSkeletonPose for 1,000 humanoids of 55 nodes against a scalar loop that turns 55
//     muscle triples into rotations with the same tangent formula and multiplies local to global;
// (b) the whole humanoid pass (retarget, look-at and four goals, twist) for 1,000 humanoids, whose
//     goal is an absolute time (12 ms on one core);
// (c) 1,000 EvaluateMuscleClip calls with loop blend and a goal target against a scalar loop of the
//     same transform products, inverses and weighted transforms;
// (d) BlendHumanPoses of three poses against a scalar loop of the same arithmetic.
// Run on one core: taskset -c N TarvoloHumanKernelBenchmark.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Runtime/Animator/Tarvolo/Motion.h"
#include "Runtime/Animator/Tarvolo/Tests/DenseMuscleClip.h"
#include "Runtime/Animator/Tarvolo/Tests/HumanoidTestRig.h"

using namespace tarvolo;
using namespace tarvolo::testdata;

namespace
{
// Number of items in one pass of every benchmark in (a) to (d); the clip and blend sets use it
// too, so the items-per-second figures of a pair divide by the same count.
constexpr int kHumanoids = 1000;

// ---- scalar transforms of the plain loops ------------------------------------------------------

struct Q
{
    float x, y, z, w;
};
struct V
{
    float x, y, z;
};
struct T
{
    V t;
    Q q;
    V s;
};

// Hamilton product with w as the scalar part. Rotating by Mul(a, b) applies b first and then a,
// which is why a global rotation is written parent times local.
inline Q Mul(const Q& a, const Q& b)
{
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
// Needs a non-zero quaternion, since the length is divided by. The callers that build one from
// three numbers put 1 in w, so there the length is at least 1.
inline Q Norm(const Q& q)
{
    const float k = 1.0f / std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return {q.x * k, q.y * k, q.z * k, q.w * k};
}
// This is the inverse only for a unit quaternion; nothing here divides by the squared length.
inline Q Conj(const Q& q)
{
    return {-q.x, -q.y, -q.z, q.w};
}
inline V Rot(const Q& q, const V& v)
{
    // Expanded form of q v q* for a unit q: 2(u.v)u + (2w^2 - 1)v + 2w(u x v), with u the vector
    // part. For 90 degrees about z, q = (0, 0, 0.7071, 0.7071) and v = (1, 0, 0): d = 0, w2 = 0,
    // and the cross term leaves (0, 1, 0).
    const float d = 2 * (q.x * v.x + q.y * v.y + q.z * v.z), w2 = 2 * q.w * q.w - 1;
    return {d * q.x + w2 * v.x + 2 * q.w * (q.y * v.z - q.z * v.y), d * q.y + w2 * v.y + 2 * q.w * (q.z * v.x - q.x * v.z),
            d * q.z + w2 * v.z + 2 * q.w * (q.x * v.y - q.y * v.x)};
}
// Puts b into the space of a: b's translation is scaled by a, rotated by a and then offset by a.
// Scales multiply per component, so no shear is kept. The product is renormalized because Rot
// relies on unit length and rounding would build up along a chain of parents.
inline T XMul(const T& a, const T& b)
{
    const V r = Rot(a.q, {a.s.x * b.t.x, a.s.y * b.t.y, a.s.z * b.t.z});
    return {{a.t.x + r.x, a.t.y + r.y, a.t.z + r.z}, Norm(Mul(a.q, b.q)), {a.s.x * b.s.x, a.s.y * b.s.y, a.s.z * b.s.z}};
}
// Ignores the scale of a and returns scale 1, so it is the true inverse only for unit scale. The
// transforms of the muscle-clip loop meet that: they start at scale 1, and products and weighted
// powers of 1 stay 1.
inline T XInv(const T& a)
{
    const Q c = Conj(a.q);
    const V r = Rot(c, a.t);
    return {{-r.x, -r.y, -r.z}, c, {1, 1, 1}};
}
// Takes a fraction w of a transform. Scaling x, y, z while keeping q.w scales the tangent of the
// half angle: 90 degrees at w = 0.5 goes from tan 45 = 1 to 0.5, or about 53.1 degrees. Scale is
// raised to the power w, so weight 0 gives 1; the absolute value keeps pow from returning NaN for
// a negative base.
inline T XWeight(const T& a, float w)
{
    return {{a.t.x * w, a.t.y * w, a.t.z * w}, Norm({a.q.x * w, a.q.y * w, a.q.z * w, a.q.w}),
            {std::pow(std::fabs(a.s.x), w), std::pow(std::fabs(a.s.y), w), std::pow(std::fabs(a.s.z), w)}};
}
// Rational approximation of tan(angle / 2). For angle 0.5, h = 0.25 and h2 = 0.0625, which gives
// 0.24850 / 0.97322 = 0.25534, the value of tan 0.25 to five digits.
inline float Tangent(float angle)
{
    float h = angle * 0.5f;
    // Holds h at about plus or minus pi/2, just short of the point where the denominator below
    // crosses zero. A larger angle then gives a large finite value instead of one with the
    // opposite sign.
    h = h < -1.5707954f ? -1.5707954f : (h > 1.5707973f ? 1.5707973f : h);
    const float h2 = h * h;
    return h * (1 - 0.09578230232f * h2) / (1 + h2 * (-0.4291161895f + 0.009709936567f * h2));
}

// ---- the humanoids -------------------------------------------------------------------------------

struct Humanoids
{
    // Has to stay the first member: the constructor copies rig.reference into local, and members
    // are initialized in the order of their declaration. The same holds for local, which global
    // and scratch are copied from.
    HumanoidRig rig{kWithFingers, 5};
    std::vector<HumanPose> poses, retargeted;
    // Storage behind l, g and s. The poses are given raw pointers to the inner vectors' data, so
    // these must not be resized once the constructor is done.
    std::vector<std::vector<xform>> local, global, scratch;
    std::vector<SkeletonPose> l, g, s;
    // The plain loop's data: per humanoid and node, three muscle angles, and its transforms.
    std::vector<float> angles;
    // Flat arrays, with node k of humanoid i at i * n + k.
    std::vector<T> plainLocal, plainGlobal;
    // One rotation per node, shared by all humanoids.
    std::vector<Q> pre, post;

    Humanoids()
        : poses(kHumanoids), retargeted(kHumanoids), local(kHumanoids, rig.reference), global(local), scratch(local),
          l(kHumanoids), g(kHumanoids), s(kHumanoids)
    {
        reference::Random random(91);
        const size_t n = rig.reference.size();
        for (int i = 0; i < kHumanoids; ++i)
        {
            HumanPose& p = poses[(size_t)i];
            p.m_RootX.t = float4(random.Uniform(-1, 1), 1.0f, random.Uniform(-1, 1), 0);
            for (float& m : p.m_DoFArray)
                m = random.Uniform(-0.5f, 0.5f);
            // Both hands get the same random value for a muscle.
            for (int k = 0; k < kHandMuscleCount; ++k)
                p.m_LeftHandPose.m_DoFArray[k] = p.m_RightHandPose.m_DoFArray[k] = random.Uniform(-0.5f, 0.5f);
            // Two goals low and two high, on alternating sides: goal 0 is at (-0.3, 0.2, 0.3) and
            // goal 3 at (0.3, 1.1, 0.3).
            for (int k = 0; k < 4; ++k)
                p.m_GoalArray[k].m_X.t = float4(k % 2 ? 0.3f : -0.3f, k < 2 ? 0.2f : 1.1f, 0.3f, 0);
            // Pairs each pose with the vector that backs it, so that count and pointer are set the
            // same way for local, global and scratch.
            for (auto [pose, xs] : {std::pair{&l[(size_t)i], &local[(size_t)i]}, {&g[(size_t)i], &global[(size_t)i]},
                                    {&s[(size_t)i], &scratch[(size_t)i]}})
            {
                pose->m_Count = (UInt32)n;
                pose->m_X.Set(xs->data());
            }
        }
        angles.resize((size_t)kHumanoids * n * 3);
        for (float& a : angles)
            a = random.Uniform(-0.5f, 0.5f);
        plainLocal.resize((size_t)kHumanoids * n);
        plainGlobal.resize(plainLocal.size());
        // i % n is the node within a humanoid. Only the translation and the unit scale matter
        // here, because the plain loop writes the rotation anew on each pass.
        for (size_t i = 0; i < plainLocal.size(); ++i)
        {
            const xform& r = rig.reference[i % n];
            plainLocal[i] = {{r.t.x, r.t.y, r.t.z}, {0, 0, 0, 1}, {1, 1, 1}};
        }
        for (size_t i = 0; i < n; ++i)
        {
            const Axes* axes = GetNodeAxes(rig.skeleton, (SInt32)i);
            // A node without axes gets identity on both sides. The timed loop can then multiply by
            // pre and post for every node without a branch.
            const float4 p = axes ? axes->m_PreQ : float4(0, 0, 0, 1), q = axes ? axes->m_PostQ : float4(0, 0, 0, 1);
            pre.push_back({p.x, p.y, p.z, p.w});
            post.push_back({q.x, q.y, q.z, q.w});
        }
    }
};

// Built on the first call. The benchmarks call it ahead of their timed loop, so construction is
// not measured. They share the one object, including the output arrays they write.
Humanoids& Set()
{
    static Humanoids set;
    return set;
}

void BM_HumanPoseToSkeletonPoseKernel(benchmark::State& state)
{
    Humanoids& h = Set();
    for (auto _ : state)
    {
        for (int i = 0; i < kHumanoids; ++i)
            HumanPoseToSkeletonPose(h.rig.human, h.poses[(size_t)i], nullptr, xform(), h.retargeted[(size_t)i],
                                    h.l[(size_t)i], h.g[(size_t)i]);
        // Makes the compiler treat memory as read and written here, so the results stored above
        // count as used and the work cannot be dropped or moved out of the loop.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kHumanoids);
}

// For each node, turns three angles into a local rotation and multiplies it onto the parent's
// global transform in the same sweep. Translations stay those of the reference pose.
void BM_TriplesToGlobalLoop(benchmark::State& state)
{
    Humanoids& h = Set();
    const size_t n = h.rig.reference.size();
    for (auto _ : state)
    {
        for (int i = 0; i < kHumanoids; ++i)
        {
            const float* a = &h.angles[(size_t)i * n * 3];
            T* local = &h.plainLocal[(size_t)i * n];
            T* global = &h.plainGlobal[(size_t)i * n];
            for (size_t k = 0; k < n; ++k)
            {
                // The three tangents are the vector part over w = 1. Angles (0.5, 0, 0) give
                // (0.2553, 0, 0, 1) before normalizing, a turn of 0.5 radians about x.
                const Q q = Norm({Tangent(a[3 * k]), Tangent(a[3 * k + 1]), Tangent(a[3 * k + 2]), 1});
                local[k].q = Norm(Mul(Mul(h.pre[k], q), Conj(h.post[k])));
                const SInt32 parent = h.rig.nodes[k].m_ParentId;
                // Reads the parent's global from this same sweep, so a parent has to come before
                // its children in the node array. A negative parent marks a root, whose global is
                // its local.
                global[k] = parent < 0 ? local[k] : XMul(global[parent], local[k]);
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kHumanoids);
}

// Runs the stages in sequence on the same l, g and s: retarget, globals, IK, twist. Each stage
// takes the poses the one before it left, so the order of the calls matters.
void BM_WholeHumanoidPass(benchmark::State& state)
{
    Humanoids& h = Set();
    for (auto _ : state)
    {
        for (int i = 0; i < kHumanoids; ++i)
        {
            HumanPose& d = h.retargeted[(size_t)i];
            HumanPoseToSkeletonPose(h.rig.human, h.poses[(size_t)i], nullptr, xform(), d, h.l[(size_t)i], h.g[(size_t)i]);
            // Look-at and goal weights are set after the retarget call, so the IK pass reads these
            // values whatever that call leaves in d.
            d.m_LookAtPosition = float4(0.5f, 2.0f, 3.0f, 0);
            d.m_LookAtWeight = float4(0.5f, 0.5f, 1, 1);
            for (HumanGoal& goal : d.m_GoalArray)
                goal.m_WeightT = goal.m_WeightR = 1.0f;
            // Brings g in line with l before the IK pass, which is handed both.
            SkeletonPoseLocalToGlobal(h.rig.skeleton, h.l[(size_t)i], h.g[(size_t)i]);
            HumanIKPass(h.rig.human, d, h.l[(size_t)i], h.g[(size_t)i], h.s[(size_t)i]);
            HumanTwistPass(h.rig.human, h.l[(size_t)i], h.s[(size_t)i]);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kHumanoids);
}

// ---- (c) muscle clips -----------------------------------------------------------------------------

constexpr UInt32 kClipCurves = 7 + 28 + 52;

struct Clips
{
    // Frames() can be called from this initializer because it is static and needs no constructed
    // object.
    DenseMuscleClip clip{kClipCurves, Frames(), 4.0f};
    std::vector<float> values;
    std::vector<MotionOutput> outputs;
    std::vector<HumanPose> poses;
    std::vector<ClipMemory> memories;
    std::vector<T> plain;
    Clips() : values(kClipCurves), outputs(kHumanoids), poses(kHumanoids), memories(kHumanoids), plain(40)
    {
        ClipMuscleConstant& c = *clip.constant;
        // Maps entries 7 to 41 to curves 0 to 34; entries 0 to 6 are not touched here. The next
        // loop maps entries 42 to 93 to curves 35 to 86. Together they use each of the 87 curves
        // once, so kClipCurves and both loops have to change together.
        for (int k = 0; k < 35; ++k)
            c.m_IndexArray[7 + k] = k;
        for (int k = 0; k < 52; ++k)
            c.m_IndexArray[42 + k] = 35 + k;
        c.m_LoopTime = c.m_LoopBlend = true;
        c.m_DeltaPose.m_RootX.t = float4(0.1f, 0, 1, 0);
        // One set of curve values is handed to all evaluations; what differs between them is the
        // time and the memory.
        for (UInt32 k = 0; k < kClipCurves; ++k)
            values[k] = clip.samples[k];
        reference::Random random(92);
        // Raw w = 1 keeps the length away from zero, and scale 1 is what XInv needs.
        for (T& t : plain)
            t = {{random.Uniform(-1, 1), random.Uniform(-1, 1), random.Uniform(-1, 1)},
                 Norm({random.Uniform(-1, 1), random.Uniform(-1, 1), random.Uniform(-1, 1), 1}), {1, 1, 1}};
    }
    // Five frames of 87 values, stored frame after frame. Curves 6, 13, 20, 27 and 34, the last of
    // each group of seven among the first 35, are held at 1; the rest are random within 0.5 of
    // zero.
    static std::vector<float> Frames()
    {
        reference::Random random(93);
        std::vector<float> frames;
        for (int f = 0; f < 5; ++f)
            for (UInt32 k = 0; k < kClipCurves; ++k)
                frames.push_back(k < 35 && k % 7 == 6 ? 1.0f : random.Uniform(-0.5f, 0.5f));
        return frames;
    }
};

Clips& ClipSet()
{
    static Clips set;
    return set;
}

void BM_EvaluateMuscleClipKernel(benchmark::State& state)
{
    Clips& c = ClipSet();
    for (auto _ : state)
    {
        for (int i = 0; i < kHumanoids; ++i)
        {
            ClipMuscleInput in;
            // Spreads the evaluations over about a second: for i = 500 the step runs from 0.5 to
            // 0.52 and the target time is 1.02. The inputs repeat on each pass, while the clip
            // memory of each i carries over.
            in.previousTime = 0.001f * (float)i;
            in.time = in.previousTime + 0.02f;
            in.targetIndex = 4;
            in.targetTime = in.time + 0.5f;
            EvaluateMuscleClip(*c.clip.constant, in, c.values.data(), c.outputs[(size_t)i], c.poses[(size_t)i],
                               c.memories[(size_t)i]);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kHumanoids);
}

// The evaluation's transform work: the stop root (a full product with an inverse), the four motion
// transforms' offsets (four products), the delta (one product with an inverse), the loop correction
// (three products, three inverses), the pose's weighted delta added (five weighted transforms, five
// products), its root (two products, one inverse, one weighted), four goals (four products), two
// previous feet (eight products, four weighted), the target (four products, two weighted, one inverse)
// and the target relative to the motion (one product, one inverse).
void BM_MuscleClipTransformLoop(benchmark::State& state)
{
    Clips& c = ClipSet();
    // Sixteen slots per evaluation, of which 0 to 13 are written. The results go to the heap so
    // that ClobberMemory covers them.
    std::vector<T> out(kHumanoids * 16);
    for (auto _ : state)
    {
        for (int i = 0; i < kHumanoids; ++i)
        {
            const T* p = c.plain.data();
            T* o = &out[(size_t)i * 16];
            // Weight from 0 to 0.999, different for each i, so the pow calls and normalizations
            // take changing input.
            const float w = 0.001f * (float)i;
            o[0] = XMul(p[0], XInv(p[1]));
            for (int k = 0; k < 4; ++k)
                o[1 + k] = XMul(p[2 + k], p[6]);
            o[5] = XMul(XInv(o[1]), o[2]);
            // Needs o[0], o[3] and o[4] from above. Its result is weighted again for o[8], o[10],
            // o[11] and o[12], so it has to be computed before them.
            o[6] = XMul(XMul(XMul(XInv(o[0]), o[4]), XInv(o[3])), p[7]);
            for (int k = 0; k < 5; ++k)
                o[7] = XMul(p[8 + k], XWeight(p[13 + k], w));
            // Root of the pose; the four products below build on it.
            o[8] = XMul(XMul(XInv(o[2]), p[18]), XWeight(o[6], w));
            for (int k = 0; k < 4; ++k)
                o[9] = XMul(o[8], p[19 + k]);
            for (int k = 0; k < 2; ++k)
                o[10 + k] = XMul(XMul(XMul(XMul(XInv(o[1]), p[23]), XWeight(o[6], w)), p[24 + k]), XWeight(p[26 + k], w));
            o[12] = XMul(XMul(XMul(p[28], XWeight(o[6], w)), p[29]), XWeight(p[30], w));
            o[13] = XMul(XInv(o[2]), o[12]);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kHumanoids);
}

// ---- (d) blending three poses -------------------------------------------------------------------

struct Blends
{
    // Humanoid i blends poses 3i, 3i + 1 and 3i + 2 into out[i].
    std::vector<HumanPose> poses, out;
    // The weights add up to 1, so the scalar loop does not divide its sums by the total weight.
    float weights[3] = {0.2f, 0.3f, 0.5f};
    Blends() : poses(3 * kHumanoids), out(kHumanoids)
    {
        reference::Random random(94);
        for (HumanPose& p : poses)
        {
            p.m_RootX = random.Xform(1.0f);
            for (HumanGoal& g : p.m_GoalArray)
                g.m_X = random.Xform(1.0f);
            for (float& m : p.m_DoFArray)
                m = random.Uniform(-1, 1);
            for (int k = 0; k < kHandMuscleCount; ++k)
                p.m_LeftHandPose.m_DoFArray[k] = p.m_RightHandPose.m_DoFArray[k] = random.Uniform(-1, 1);
        }
    }
};

Blends& BlendSet()
{
    static Blends set;
    return set;
}

void BM_BlendHumanPosesKernel(benchmark::State& state)
{
    Blends& b = BlendSet();
    for (auto _ : state)
    {
        for (int i = 0; i < kHumanoids; ++i)
        {
            const HumanPose* three[3] = {&b.poses[(size_t)i * 3], &b.poses[(size_t)i * 3 + 1], &b.poses[(size_t)i * 3 + 2]};
            BlendHumanPoses(b.out[(size_t)i], three, b.weights, 3);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kHumanoids);
}

// Gathers all three poses in local arrays and writes the result once at the end. It shares its
// inputs and the out poses with the kernel benchmark.
void BM_BlendPosesScalarLoop(benchmark::State& state)
{
    Blends& b = BlendSet();
    for (auto _ : state)
    {
        for (int i = 0; i < kHumanoids; ++i)
        {
            HumanPose& out = b.out[(size_t)i];
            float muscles[kHumanMuscleCount] = {}, left[kHandMuscleCount] = {}, right[kHandMuscleCount] = {};
            // One row per transform, rows 0 to 3 for the goals and row 4 for the root. Lanes 0 to
            // 3 hold translation, 4 to 7 rotation and 8 to 11 scale.
            float x[5][12] = {};
            // Scale is gathered as a product, so its lanes start at 1; at 0 they would stay 0.
            for (auto& lanes : x)
                for (int k = 8; k < 12; ++k)
                    lanes[k] = 1;
            for (int p = 0; p < 3; ++p)
            {
                const HumanPose& in = b.poses[(size_t)i * 3 + (size_t)p];
                const float w = b.weights[p];
                for (int k = 0; k < kHumanMuscleCount; ++k)
                    muscles[k] += w * in.m_DoFArray[k];
                for (int k = 0; k < kHandMuscleCount; ++k)
                    left[k] += w * in.m_LeftHandPose.m_DoFArray[k], right[k] += w * in.m_RightHandPose.m_DoFArray[k];
                for (int j = 0; j < 5; ++j)
                {
                    const xform& t = j < 4 ? in.m_GoalArray[j].m_X : in.m_RootX;
                    const float* tv = &t.t.x;
                    const float* qv = &t.q.x;
                    const float* sv = &t.s.x;
                    // q and -q are the same rotation, so an input pointing away from the sum so
                    // far is added negated. Take w = 1 at weight 0.2, then w = -1 at 0.3: the dot
                    // is -0.2, the weight becomes -0.3 and the sum grows to 0.5 instead of
                    // cancelling to -0.1. For the first pose the dot is 0 and nothing flips.
                    const float dot = x[j][4] * qv[0] + x[j][5] * qv[1] + x[j][6] * qv[2] + x[j][7] * qv[3];
                    const float ws = dot < 0 ? -w : w;
                    for (int k = 0; k < 4; ++k)
                    {
                        x[j][k] += w * tv[k];
                        x[j][4 + k] += ws * qv[k];
                        // Weighted geometric mean: a scale of 32 at weight 0.2 contributes a
                        // factor of 2. pow takes the absolute value, since a negative base with a
                        // fractional exponent gives NaN, and copysign puts the sign back.
                        x[j][8 + k] *= std::copysign(std::pow(std::fabs(sv[k]), w), sv[k]);
                    }
                }
            }
            for (int j = 0; j < 5; ++j)
            {
                xform& t = j < 4 ? out.m_GoalArray[j].m_X : out.m_RootX;
                // The weighted rotation sum is shorter than 1 unless the inputs agree, so it is
                // brought back to unit length.
                const float k = 1.0f / std::sqrt(x[j][4] * x[j][4] + x[j][5] * x[j][5] + x[j][6] * x[j][6] + x[j][7] * x[j][7]);
                t.t = float4(x[j][0], x[j][1], x[j][2], x[j][3]);
                t.q = float4(x[j][4] * k, x[j][5] * k, x[j][6] * k, x[j][7] * k);
                t.s = float4(x[j][8], x[j][9], x[j][10], x[j][11]);
            }
            for (int k = 0; k < kHumanMuscleCount; ++k)
                out.m_DoFArray[k] = muscles[k];
            for (int k = 0; k < kHandMuscleCount; ++k)
                out.m_LeftHandPose.m_DoFArray[k] = left[k], out.m_RightHandPose.m_DoFArray[k] = right[k];
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kHumanoids);
}
} // namespace

BENCHMARK(BM_HumanPoseToSkeletonPoseKernel);
BENCHMARK(BM_TriplesToGlobalLoop);
// One iteration covers all 1,000 humanoids, so the time printed in milliseconds can be read
// directly against the goal.
BENCHMARK(BM_WholeHumanoidPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvaluateMuscleClipKernel);
BENCHMARK(BM_MuscleClipTransformLoop);
BENCHMARK(BM_BlendHumanPosesKernel);
BENCHMARK(BM_BlendPosesScalarLoop);
BENCHMARK_MAIN();
