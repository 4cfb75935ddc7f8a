// Human pose blending: composing, differencing, weighting and mirroring poses, the weighted sum of a
// state's clip poses and the masked override and additive layers. Only the root, the goal
// transforms and the body and hand muscles are read and written.
#include <cmath>

#include "Runtime/Animator/Tarvolo/Human.h"
#include "Runtime/Animator/Tarvolo/VectorMath.h"

namespace tarvolo
{
using namespace math;

namespace
{
// Mask layout: bit 0 is the root, bits 1-52 the body muscles, 53-56 the four goals, and 57 and 58
// one whole hand each. HumanPoseOps.cpp holds its own copy of these constants and of HasBit, so a
// change of layout must be made in both places.
constexpr int kRootBit = 0;
constexpr int kFirstMuscleBit = 1;
constexpr int kFirstGoalBit = 53;
constexpr int kLeftHandBit = 57;
constexpr int kRightHandBit = 58;

// bit must lie in 0-63. Bits from 32 up are found in word1: goal 0 has bit 53, and 53 & 31 = 21
// picks bit 21 of that word.
inline bool HasBit(const HumanPoseMask& mask, int bit)
{
    const UInt32 word = bit < 32 ? mask.word0 : mask.word1;
    return ((word >> (bit & 31)) & 1u) != 0;
}

// Callers pass magnitudes and put the sign back afterwards, because powf of a negative base with a
// fractional exponent is NaN.
inline v4 PowLanes(v4 base, v4 exponent)
{
    // _mm_store_ps requires 16-byte alignment.
    alignas(16) float b[4], e[4];
    _mm_store_ps(b, base);
    _mm_store_ps(e, exponent);
    // 1 to any power is 1: unit scales, the common case, skip the library call.
    auto power = [](float x, float y) { return x == 1.0f ? 1.0f : powf(x, y); };
    return Set(power(b[0], e[0]), power(b[1], e[1]), power(b[2], e[2]), power(b[3], e[3]));
}

// t w; q normalize(w q.xyz, q.w); s with each lane's own sign times |s|^w.
inline X Weighted(const X& x, float w)
{
    const v4 ws = Splat(w);
    // Scaling q.xyz alone multiplies the tangent of the half angle by w, so the angle does not
    // scale linearly: 90 degrees at w = 0.5 becomes 2 atan(0.5), about 53 degrees. A scale lane of
    // -4 at w = 0.5 becomes -2.
    return {_mm_mul_ps(x.t, ws), Normalize4(WithW(_mm_mul_ps(x.q, ws), x.q)), CopySign(PowLanes(Abs(x.s), ws), x.s)};
}

// b \ a without scale terms: t = rotate(conj(b.q), a.t - b.t), q = normalize(conj(b.q) (x) a.q), s = 1.
inline X Relative(const X& a, const X& b)
{
    // The conjugate equals the inverse for unit quaternions, so b.q has to be normalized.
    const v4 inverse = Conjugate(b.q);
    return {Rotate(inverse, _mm_sub_ps(a.t, b.t)), Normalize4(QuatMul(inverse, a.q)), Splat(1.0f)};
}

// out + w (in - out), the rotation along the shorter arc, the scale's magnitudes geometrically with
// the sign of whichever side weighs more.
inline X Blend(const X& out, const X& in, float w)
{
    const v4 ws = Splat(w);
    X r;
    r.t = _mm_add_ps(out.t, _mm_mul_ps(ws, _mm_sub_ps(in.t, out.t)));
    r.q = Normalize4(QuatLerpShorter(out.q, in.q, ws));
    // Magnitudes 1 and 4 at w = 0.5 give 1 * 2 = 2, where a linear mix would give 2.5.
    const v4 magnitude = _mm_mul_ps(PowLanes(Abs(out.s), Splat(1.0f - w)), PowLanes(Abs(in.s), ws));
    // The sign switches instead of fading, which would take the scale through zero. At exactly w =
    // 0.5 out's sign stays.
    r.s = CopySign(magnitude, w > 0.5f ? in.s : out.s);
    return r;
}

// Both operands are loaded before the result is stored, and each element depends on the same
// element of a and b, so out may be the same pose as either.
template <class Op>
void ForEachTransform(HumanPose& out, const HumanPose& a, const HumanPose& b, Op op)
{
    StoreX(out.m_RootX, op(LoadX(a.m_RootX), LoadX(b.m_RootX)));
    for (int g = 0; g < kHumanGoalCount; ++g)
        StoreX(out.m_GoalArray[g].m_X, op(LoadX(a.m_GoalArray[g].m_X), LoadX(b.m_GoalArray[g].m_X)));
}

// Works element by element like ForEachTransform, so here too out may be a or b.
template <class Op>
void ForEachMuscle(HumanPose& out, const HumanPose& a, const HumanPose& b, Op op)
{
    for (int i = 0; i < kHumanMuscleCount; ++i)
        out.m_DoFArray[i] = op(a.m_DoFArray[i], b.m_DoFArray[i]);
    for (int i = 0; i < kHandMuscleCount; ++i)
    {
        out.m_LeftHandPose.m_DoFArray[i] = op(a.m_LeftHandPose.m_DoFArray[i], b.m_LeftHandPose.m_DoFArray[i]);
        out.m_RightHandPose.m_DoFArray[i] = op(a.m_RightHandPose.m_DoFArray[i], b.m_RightHandPose.m_DoFArray[i]);
    }
}

// The parts the mask selects: transforms through transformOp, muscle floats through floatOp.
template <class TransformOp, class FloatOp>
void ForEachMasked(HumanPose& out, const HumanPose& in, const HumanPoseMask& mask, TransformOp transformOp,
                   FloatOp floatOp)
{
    // out is both the left operand and the destination. Parts whose bit is clear keep their old
    // contents, unlike in CopyHumanPoseMasked, which resets them.
    for (int i = 0; i < kHumanMuscleCount; ++i)
        if (HasBit(mask, kFirstMuscleBit + i))
            out.m_DoFArray[i] = floatOp(out.m_DoFArray[i], in.m_DoFArray[i]);
    for (int side = 0; side < 2; ++side)
    {
        // One bit switches all muscles of a hand; single fingers cannot be masked.
        if (!HasBit(mask, side == 0 ? kLeftHandBit : kRightHandBit))
            continue;
        float* o = side == 0 ? out.m_LeftHandPose.m_DoFArray : out.m_RightHandPose.m_DoFArray;
        const float* n = side == 0 ? in.m_LeftHandPose.m_DoFArray : in.m_RightHandPose.m_DoFArray;
        for (int i = 0; i < kHandMuscleCount; ++i)
            o[i] = floatOp(o[i], n[i]);
    }
    for (int g = 0; g < kHumanGoalCount; ++g)
        if (HasBit(mask, kFirstGoalBit + g))
            StoreX(out.m_GoalArray[g].m_X, transformOp(LoadX(out.m_GoalArray[g].m_X), LoadX(in.m_GoalArray[g].m_X)));
    if (HasBit(mask, kRootBit))
        StoreX(out.m_RootX, transformOp(LoadX(out.m_RootX), LoadX(in.m_RootX)));
}

// t.x negated and q's y and z; the goals are then turned into the other side's frame.
inline X MirrorX(const X& x)
{
    // -0.0f has just the sign bit set, so the xor flips the chosen lanes and leaves the others as
    // they are. The result is a reflection in the plane x = 0.
    return {_mm_xor_ps(x.t, Set(-0.0f, 0.0f, 0.0f, 0.0f)), _mm_xor_ps(x.q, Set(0.0f, -0.0f, -0.0f, 0.0f)), x.s};
}

// Signs for muscles 0-17, which have no partner on the other side: -1 marks a muscle whose
// direction reverses in the mirror.
const float kMirrorSigns[18] = {1, -1, -1, 1, -1, -1, 1, -1, -1, 1, -1, -1, 1, -1, 1, -1, 1, -1};
} // namespace

void AddHumanPose(HumanPose& out, const HumanPose& a, const HumanPose& b)
{
    // Composition does not commute: b is applied within a's frame, so swapping the arguments
    // changes the result for the transforms though not for the muscles.
    ForEachTransform(out, a, b, [](const X& x, const X& y) { return Mul(x, y); });
    ForEachMuscle(out, a, b, [](float x, float y) { return x + y; });
}

void SubHumanPose(HumanPose& out, const HumanPose& a, const HumanPose& b)
{
    ForEachTransform(out, a, b, [](const X& x, const X& y) { return Relative(x, y); });
    ForEachMuscle(out, a, b, [](float x, float y) { return x - y; });
}

void WeightHumanPose(HumanPose& out, const HumanPose& in, float w)
{
    // The operation needs one input, so in is passed twice and the second operand is ignored.
    ForEachTransform(out, in, in, [w](const X& x, const X&) { return Weighted(x, w); });
    ForEachMuscle(out, in, in, [w](float x, float) { return x * w; });
}

void MirrorHumanPose(HumanPose& pose)
{
    float* m = pose.m_DoFArray;
    for (int i = 0; i < 18; ++i)
        m[i] *= kMirrorSigns[i];
    // Paired muscles trade places without a sign change: 18-25 with 26-33 (the legs), then 34-42
    // with 43-51.
    for (int i = 0; i < 8; ++i)
        std::swap(m[18 + i], m[26 + i]);
    for (int i = 0; i < 9; ++i)
        std::swap(m[34 + i], m[43 + i]);
    std::swap(pose.m_GoalArray[0].m_X, pose.m_GoalArray[1].m_X);
    std::swap(pose.m_GoalArray[2].m_X, pose.m_GoalArray[3].m_X);
    for (int g = 0; g < kHumanGoalCount; ++g)
    {
        X x = MirrorX(LoadX(pose.m_GoalArray[g].m_X));
        // A half turn, about Y for goals 0 and 1 and about Z for goals 2 and 3. Multiplied on the
        // right, it acts in the goal's own frame. Both goals of a swapped pair get the same turn.
        const v4 turn = g < 2 ? Set(0.0f, 1.0f, 0.0f, 0.0f) : Set(0.0f, 0.0f, 1.0f, 0.0f);
        x.q = Normalize4(QuatMul(x.q, turn));
        StoreX(pose.m_GoalArray[g].m_X, x);
    }
    StoreX(pose.m_RootX, MirrorX(LoadX(pose.m_RootX)));
    for (int i = 0; i < kHandMuscleCount; ++i)
        std::swap(pose.m_LeftHandPose.m_DoFArray[i], pose.m_RightHandPose.m_DoFArray[i]);
}

// Results gather in locals and out is written after the last pose is read, so out may also be one
// of the poses. With count 0 it receives zero translations and muscles, identity rotations and
// unit scales.
void BlendHumanPoses(HumanPose& out, const HumanPose* const* poses, const float* weights, UInt32 count)
{
    X sums[1 + kHumanGoalCount];
    // Rotations are summed and start at zero; scales are multiplied and start at one.
    for (X& s : sums)
        s = {_mm_setzero_ps(), _mm_setzero_ps(), Splat(1.0f)};
    float muscles[kHumanMuscleCount] = {};
    float left[kHandMuscleCount] = {}, right[kHandMuscleCount] = {};
    float total = 0.0f;
    for (UInt32 k = 0; k < count; ++k)
    {
        const HumanPose& pose = *poses[k];
        const float w = weights[k];
        total += w;
        for (int i = 0; i < kHumanMuscleCount; ++i)
            muscles[i] += w * pose.m_DoFArray[i];
        for (int i = 0; i < kHandMuscleCount; ++i)
        {
            left[i] += w * pose.m_LeftHandPose.m_DoFArray[i];
            right[i] += w * pose.m_RightHandPose.m_DoFArray[i];
        }
        // The four goals, then the root; each rotation joins the running sum on its side.
        for (int j = 0; j <= kHumanGoalCount; ++j)
        {
            const X x = LoadX(j < kHumanGoalCount ? pose.m_GoalArray[j].m_X : pose.m_RootX);
            X& s = sums[j];
            const v4 ws = Splat(w);
            s.t = _mm_add_ps(s.t, _mm_mul_ps(ws, x.t));
            // q and -q are the same rotation, so a quaternion pointing away from the running sum
            // is added with w's sign flipped; otherwise the two would cancel. For the first pose
            // the dot product with zero is 0 and nothing flips.
            s.q = _mm_add_ps(s.q, _mm_mul_ps(_mm_xor_ps(ws, _mm_and_ps(_mm_cmplt_ps(Dot4(s.q, x.q), _mm_setzero_ps()),
                                                                       Splat(-0.0f))),
                                             x.q));
            s.s = _mm_mul_ps(s.s, CopySign(PowLanes(Abs(x.s), ws), x.s));
        }
    }
    // Weight short of 1 is filled with the identity rotation: weights 0.3 and 0.5 leave rest =
    // 0.2. Translations and muscles need no such term, as the missing share adds zero. A total
    // above 1 gives rest 0.
    float rest = 1.0f - total;
    rest = rest < 0.0f ? 0.0f : (rest > 1.0f ? 1.0f : rest);
    for (int j = 0; j <= kHumanGoalCount; ++j)
    {
        X& s = sums[j];
        s.q = Normalize4(_mm_add_ps(s.q, Set(0.0f, 0.0f, 0.0f, rest)));
        StoreX(j < kHumanGoalCount ? out.m_GoalArray[j].m_X : out.m_RootX, s);
    }
    for (int i = 0; i < kHumanMuscleCount; ++i)
        out.m_DoFArray[i] = muscles[i];
    for (int i = 0; i < kHandMuscleCount; ++i)
    {
        out.m_LeftHandPose.m_DoFArray[i] = left[i];
        out.m_RightHandPose.m_DoFArray[i] = right[i];
    }
}

void OverrideHumanPoseLayer(HumanPose& out, const HumanPose& in, float w, const HumanPoseMask& mask)
{
    if (w <= 0.0f)
        return;
    // At full weight the values are taken over exactly, without the rounding and the powf calls of
    // Blend.
    if (w >= 1.0f)
    {
        ForEachMasked(out, in, mask, [](const X&, const X& n) { return n; }, [](float, float n) { return n; });
        return;
    }
    ForEachMasked(out, in, mask, [w](const X& o, const X& n) { return Blend(o, n, w); },
                  [w](float o, float n) { return (1.0f - w) * o + w * n; });
}

void AddHumanPoseLayer(HumanPose& out, const HumanPose& in, float w, const HumanPoseMask& mask)
{
    if (w <= 0.0f)
        return;
    // w has no upper limit here: w = 2 adds a muscle twice. The weighted layer is the right
    // operand, so its translation and rotation act in the frame of the pose below.
    ForEachMasked(out, in, mask, [w](const X& o, const X& n) { return Mul(o, Weighted(n, w)); },
                  [w](float o, float n) { return o + w * n; });
}
} // namespace tarvolo
