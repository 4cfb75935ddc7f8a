// Motion-output blending, clip time and the single-transform samplers, and the root motion of a
// clip, against the rules worked here in double precision on seeded records and clips.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Runtime/Animator/Tarvolo/Motion.h"
#include "Runtime/Animator/Tarvolo/Tests/DenseMuscleClip.h"
#include "Runtime/Animator/Tarvolo/Tests/KernelReference.h"

using namespace tarvolo;
using namespace tarvolo::reference;
using tarvolo::testdata::DenseMuscleClip;
using tarvolo::testdata::YawReference;

namespace
{
// Builds a mask from bit numbers: 0 to 31 land in word0 and 32 upwards in word1, so bit 33 becomes
// bit 1 of word1. The numbers must not be negative, since b % 32 is the shift count.
HumanPoseMask MaskOf(std::initializer_list<int> bits)
{
    HumanPoseMask mask;
    for (int b : bits)
        (b < 32 ? mask.word0 : mask.word1) |= 1u << (b % 32);
    return mask;
}
// Sets bits 0 to 58: the whole of word0 and the low 27 bits of word1. The bits above 58 stay as
// the default mask has them.
HumanPoseMask FullMask()
{
    HumanPoseMask mask;
    mask.word0 = 0xFFFFFFFFu;
    mask.word1 = (1u << 27) - 1;
    return mask;
}

// The order is shared with Selected(), whose results are matched to these members by index: 0 the
// delta, 1 to 3 the motion, 4 to 6 the previous root and feet, 7 the target. Reordering one list
// without the other would check fields against the wrong selection.
xform MotionOutput::* const kFields[] = {&MotionOutput::m_DX,          &MotionOutput::m_MotionX,
                                         &MotionOutput::m_MotionStartX, &MotionOutput::m_MotionStopX,
                                         &MotionOutput::m_PrevRootX,    &MotionOutput::m_PrevLeftFootX,
                                         &MotionOutput::m_PrevRightFootX, &MotionOutput::m_TargetX};

// Fills the fourth lanes too, so the comparisons cover all four. Scales come from Random::Scale,
// which never gives 0, because the expected values raise magnitudes to fractional powers and carry
// signs over.
MotionOutput RandomMotion(Random& random)
{
    MotionOutput m;
    for (auto field : kFields)
    {
        xform& x = m.*field;
        x.t = random.Vector(-2, 2);
        x.q = random.UnitQuaternion();
        x.s = random.Scale();
    }
    m.m_GravityWeight = random.Uniform(0, 1);
    return m;
}

// Which fields a selection touches: delta, motion (three), previous (three), target.
std::vector<bool> Selected(bool rootMotion, bool human, const HumanPoseMask& mask)
{
    auto bit = [&](int b) { return ((b < 32 ? mask.word0 : mask.word1) >> (b % 32)) & 1u; };
    bool legs = true;
    // The feet and previous root need all sixteen bits from 19 to 34, 13 of them in word0 and 3 in
    // word1. A single clear bit drops all three previous fields together.
    for (int b = 19; b <= 34; ++b)
        legs = legs && bit(b);
    // A human with mask bit 0 set selects the delta even without root motion, and it is the one
    // way to select the target.
    const bool root = human && bit(0);
    return {rootMotion || root, rootMotion, rootMotion, rootMotion, human && legs, human && legs, human && legs, root};
}

::testing::AssertionResult SameX(const xform& a, const xform& b)
{
    // Takes no tolerance, so it suits fields that must be left alone, reset or copied whole.
    // Computed values go through Near4 or NearX.
    if (a == b)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "transforms differ";
}
} // namespace

TEST(TarvoloMotionOutput, EdgeCasesOfTheFiveKernels)
{
    Random random(1260);
    const MotionOutput base = RandomMotion(random), layer = RandomMotion(random);
    // The second mask is default-constructed, and the check below that uses it relies on its bit 0
    // being clear.
    const HumanPoseMask full = FullMask(), none;

    MotionOutput out = base;
    ResetMotionOutput(out);
    for (auto field : kFields)
        EXPECT_TRUE(SameX(out.*field, xform()));
    EXPECT_EQ(out.m_GravityWeight, 0.0f);

    // Neither root motion nor human: nothing changes but the blend's reset.
    for (int kernel = 0; kernel < 3; ++kernel)
    {
        out = base;
        if (kernel == 0)
            CopyMotionOutput(out, layer, false, false, &full);
        else if (kernel == 1)
            OverrideMotionOutputLayer(out, layer, 0.5f, false, false, &full);
        else
            AddMotionOutputLayer(out, layer, 0.5f, false, false, &full);
        for (auto field : kFields)
            EXPECT_TRUE(SameX(out.*field, base.*field)) << kernel;
        EXPECT_EQ(out.m_GravityWeight, base.m_GravityWeight);
    }
    const MotionOutput* inputs[] = {&layer, &base};
    const float halves[] = {0.5f, 0.5f};
    // With nothing selected the blend still clears what out held. The rotations are expected as
    // the zero quaternion, not the identity, so an unselected field is not a usable rotation
    // afterwards.
    BlendMotionOutputs(out, inputs, halves, 2, false, false, &full);
    for (auto field : kFields)
    {
        EXPECT_EQ((out.*field).q, float4(0, 0, 0, 0));
        EXPECT_EQ((out.*field).t, float4(0, 0, 0, 0));
        EXPECT_EQ((out.*field).s, float4(1, 1, 1, 1));
    }
    // Human with mask bit 0 clear and no root motion: neither the delta nor the target moves.
    out = base;
    OverrideMotionOutputLayer(out, layer, 0.5f, false, true, &none);
    EXPECT_TRUE(SameX(out.m_DX, base.m_DX));
    EXPECT_TRUE(SameX(out.m_TargetX, base.m_TargetX));

    // q and -q at half each: the second is turned to the first.
    MotionOutput a = base, b = base;
    // The opposite quaternions stand for one rotation. Summed as they are at half each they would
    // cancel to zero, and weights adding up to 1 leave no identity padding to rescue the
    // normalization.
    b.m_DX.q = float4(-a.m_DX.q.x, -a.m_DX.q.y, -a.m_DX.q.z, -a.m_DX.q.w);
    const MotionOutput* pair[] = {&a, &b};
    BlendMotionOutputs(out, pair, halves, 2, true, false, nullptr);
    EXPECT_TRUE(Near4(out.m_DX.q, FromF(a.m_DX.q), 1e-6));

    // One input at 0.25: translation scaled, rotation padded with the identity, gravity kept.
    const MotionOutput* one[] = {&a};
    // The missing weight, 1 - 0.25 = 0.75, goes to the identity's w before normalizing. Gravity is
    // divided by the weight sum instead, 0.25 * g / 0.25 = g, so it does not fade.
    const float quarter = 0.25f;
    BlendMotionOutputs(out, one, &quarter, 1, true, false, nullptr);
    EXPECT_TRUE(Near4(out.m_DX.t, 0.25 * FromF(a.m_DX.t), 1e-6));
    EXPECT_TRUE(Near4(out.m_DX.q, Normalize(0.25 * FromF(a.m_DX.q) + D4{0, 0, 0, 0.75}), 1e-6));
    EXPECT_NEAR(out.m_GravityWeight, a.m_GravityWeight, 1e-6);
    // With no inputs the sum is 0 and the padding is the full 1, which gives the identity. Gravity
    // must come out as 0, not as 0 / 0.
    BlendMotionOutputs(out, one, &quarter, 0, true, false, nullptr);
    EXPECT_TRUE(Near4(out.m_DX.q, D4{0, 0, 0, 1}, 1e-7));
    EXPECT_EQ(out.m_GravityWeight, 0.0f);

    // Override: weight 1 copies, scales blend geometrically and take the stronger side's sign.
    out = base;
    OverrideMotionOutputLayer(out, layer, 1.0f, true, true, &full);
    for (auto field : kFields)
        EXPECT_TRUE(SameX(out.*field, layer.*field));
    MotionOutput x = base, l = layer;
    // Lane x blends to sqrt(1 * 4) = 2 at half weight. Lane y has magnitude 2 on both sides, so at
    // 0.6 only its sign can change, and it takes the layer's minus because 0.6 is over one half.
    x.m_DX.s = float4(1, 2, 1, 2);
    l.m_DX.s = float4(4, -2, 4, -2);
    OverrideMotionOutputLayer(x, l, 0.5f, true, false, nullptr);
    EXPECT_NEAR(x.m_DX.s.x, 2.0f, 1e-6);
    // The first override wrote its result into x, so the scale is set again before the second
    // weight is tried.
    x.m_DX.s = float4(1, 2, 1, 2);
    OverrideMotionOutputLayer(x, l, 0.6f, true, false, nullptr);
    EXPECT_NEAR(x.m_DX.s.y, -2.0f, 1e-5);

    // Additive: an identity layer leaves out as it was; at weight 0 the translations stay, a
    // negative layer w still negates the rotation and a negative layer scale still flips.
    MotionOutput identity;
    ResetMotionOutput(identity);
    out = base;
    AddMotionOutputLayer(out, identity, 0.7f, true, true, &full);
    for (auto field : kFields)
        EXPECT_TRUE(NearX(out.*field, FromX(base.*field), 1e-6));
    // At weight 0 the layer's rotation keeps its w and loses x, y and z, so it normalizes to (0,
    // 0, 0, -1), and the product is the negated base. Each scale magnitude becomes |s|^0 = 1 but
    // keeps its sign, hence the factor (-1, 1, 1, 1).
    MotionOutput flip = identity;
    flip.m_DX.q = ToF(Normalize(D4{0.3, 0.1, -0.2, -0.9}));
    flip.m_DX.s = float4(-1, 2, 3, 1);
    flip.m_DX.t = float4(5, 5, 5, 0);
    out = base;
    AddMotionOutputLayer(out, flip, 0.0f, true, false, nullptr);
    EXPECT_TRUE(Near4(out.m_DX.t, FromF(base.m_DX.t), 1e-6));
    EXPECT_TRUE(Near4(out.m_DX.q, -1.0 * FromF(base.m_DX.q), 1e-6));
    EXPECT_TRUE(Near4(out.m_DX.s, Mul(FromF(base.m_DX.s), D4{-1, 1, 1, 1}), 1e-6));
}

TEST(TarvoloMotionOutput, SeededBlendsOverridesAndAdditionsMatchTheReference)
{
    Random random(1261);
    for (int round = 0; round < 300; ++round)
    {
        const bool rootMotion = random.Int(0, 1), human = random.Int(0, 1);
        // The mask with bit 0 alone gives a human whose delta and target move while the previous
        // root and feet stay.
        HumanPoseMask mask = random.Int(0, 1) ? FullMask() : MaskOf({0});
        if (random.Int(0, 3) == 0)
        {
            // One of the mask's bits 27 to 34, which straddle its two words.
            const int bit = 27 + random.Int(0, 7);
            if (bit < 32)
                mask.word0 &= ~(1u << bit);
            else
                mask.word1 &= ~(1u << (bit - 32));
        }
        // Clearing bit 0 takes the target away, and the delta as well when there is no root
        // motion.
        if (random.Int(0, 3) == 0)
            mask.word0 &= ~1u;
        const std::vector<bool> selected = Selected(rootMotion, human, mask);
        const int count = random.Int(1, 3);
        std::vector<MotionOutput> inputs;
        std::vector<const MotionOutput*> pointers;
        std::vector<float> weights;
        for (int i = 0; i < count; ++i)
            inputs.push_back(RandomMotion(random));
        for (int i = 0; i < count; ++i)
        {
            pointers.push_back(&inputs[i]);
            // Up to three weights below 0.7 make sums on both sides of 1, so rounds occur with and
            // without identity padding.
            weights.push_back(random.Uniform(0.0f, 0.7f));
        }
        // Starts from random contents so that anything the blend fails to clear shows up in the
        // sums.
        MotionOutput out = RandomMotion(random);
        BlendMotionOutputs(out, pointers.data(), weights.data(), (UInt32)count, rootMotion, human, &mask);
        double sum = 0, gravity = 0;
        for (int i = 0; i < count; ++i)
        {
            sum += weights[i];
            gravity += weights[i] * inputs[i].m_GravityWeight;
        }
        for (size_t f = 0; f < 8; ++f)
        {
            if (!selected[f])
            {
                EXPECT_EQ((out.*kFields[f]).q, float4(0, 0, 0, 0)) << round;
                continue;
            }
            D4 t, q;
            for (int i = 0; i < count; ++i)
            {
                const xform& in = inputs[i].*kFields[f];
                t = t + (double)weights[i] * FromF(in.t);
                // The sign is judged against the sum so far, not against the first input, so the
                // order of inputs matters. For the first input the sum is zero, the dot product is
                // 0 and the weight keeps its sign.
                const double w = Dot(q, FromF(in.q)) < 0 ? -weights[i] : weights[i];
                q = q + w * FromF(in.q);
            }
            // Weights 0.2 and 0.3 leave 0.5 for the identity. Weights 0.7 and 0.6 pass 1, so the
            // padding is held at 0 and normalizing alone brings the rotation back to unit length.
            // Translations stay a plain weighted sum, never divided by the total.
            const double pad = std::min(1.0, std::max(0.0, 1 - sum));
            EXPECT_TRUE(Near4((out.*kFields[f]).t, t, 1e-5)) << "blend round " << round << " field " << f;
            EXPECT_TRUE(Near4((out.*kFields[f]).q, Normalize(q + D4{0, 0, 0, pad}), 2e-5)) << "blend round " << round
                                                                                           << " field " << f;
        }
        // Gravity follows the selection of the delta, field 0. The test on the sum avoids a
        // division by zero.
        EXPECT_NEAR(out.m_GravityWeight, selected[0] && sum > 0 ? gravity / sum : 0.0, 1e-5) << round;

        const MotionOutput below = RandomMotion(random), layer = inputs[0];
        const float w = random.Uniform(0.0f, 0.95f);
        MotionOutput overridden = below, added = below;
        OverrideMotionOutputLayer(overridden, layer, w, rootMotion, human, &mask);
        AddMotionOutputLayer(added, layer, w, rootMotion, human, &mask);
        for (size_t f = 0; f < 8; ++f)
        {
            const DX X = FromX(below.*kFields[f]), L = FromX(layer.*kFields[f]);
            if (!selected[f])
            {
                EXPECT_TRUE(SameX(overridden.*kFields[f], below.*kFields[f]));
                EXPECT_TRUE(SameX(added.*kFields[f], below.*kFields[f]));
                continue;
            }
            DX o;
            o.t = X.t + (double)w * (L.t - X.t);
            // The layer's quaternion is turned to the side of the one below before the linear
            // step, so the blend takes the shorter way round.
            const double k = Dot(X.q, L.q) < 0 ? -1 : 1;
            o.q = Normalize(X.q + (double)w * (k * L.q - X.q));
            const double xs[4] = {X.s.x, X.s.y, X.s.z, X.s.w}, ls[4] = {L.s.x, L.s.y, L.s.z, L.s.w};
            double os[4], as[4];
            for (int lane = 0; lane < 4; ++lane)
            {
                // Scales blend geometrically: 1 and 4 at weight 0.25 give 4^0.25, about 1.41,
                // where a linear blend would give 1.75. The sign cannot be blended and switches to
                // the layer's only past one half.
                const double m = std::pow(std::fabs(xs[lane]), 1 - w) * std::pow(std::fabs(ls[lane]), w);
                os[lane] = std::copysign(m, w > 0.5 ? ls[lane] : xs[lane]);
                // An additive scale is the layer's magnitude raised to the weight, with the
                // layer's sign at every weight, so -4 at 0.5 multiplies by -2.
                as[lane] = std::copysign(std::pow(std::fabs(ls[lane]), w), ls[lane]);
            }
            o.s = {os[0], os[1], os[2], os[3]};
            EXPECT_TRUE(NearX(overridden.*kFields[f], o, 2e-5)) << "override round " << round << " field " << f;

            // Weighting scales x, y and z and leaves w alone: (0, 0.6, 0, 0.8) at 0.5 becomes (0,
            // 0.3, 0, 0.8), normalized to about (0, 0.351, 0, 0.936). Unlike in the override, no
            // sign is turned here, so a negative w carries into the product.
            DX weighted{(double)w * L.t, Normalize(D4{w * L.q.x, w * L.q.y, w * L.q.z, L.q.w}),
                        {as[0], as[1], as[2], as[3]}};
            // The weighted layer is the right-hand factor, so its translation is scaled and
            // rotated by the transform below before it is added.
            EXPECT_TRUE(NearX(added.*kFields[f], XMul(X, weighted), 5e-5)) << "add round " << round << " field " << f;
        }
        const double g = below.m_GravityWeight, gl = layer.m_GravityWeight;
        // The override interpolates gravity, while the additive layer accumulates it without a
        // clamp: 0.9 plus half of 0.8 gives 1.3.
        EXPECT_NEAR(overridden.m_GravityWeight, selected[0] ? g + w * (gl - g) : g, 1e-6);
        EXPECT_NEAR(added.m_GravityWeight, selected[0] ? g + w * gl : g, 1e-6);
    }
}

TEST(TarvoloClipTime, NormalizedTimeToClipTime)
{
    struct Case
    {
        float time, start, stop, offset;
        bool loop, reverse;
        float expected, normalized, whole;
    } cases[] = {
        {1.25f, 2, 4, 0, true, false, 2.5f, 0.25f, 1},   {1.25f, 2, 4, 0, false, false, 4, 1, 1},
        {0.25f, 2, 4, 0.5f, false, false, 2.5f, 0.25f, 0}, {0.25f, 2, 4, 0.5f, true, false, 3.5f, 0.75f, 0},
        {-0.5f, 2, 4, 0.25f, true, false, 1.5f, -0.25f, 0}, {0.2f, 2, 4, 0, false, true, 3.6f, 0.8f, 0},
        {2.2f, 2, 4, 0, true, true, 3.6f, 0.8f, 2},       {-1.0f, 2, 4, 0, false, false, 2, 0, -1},
    };
    // The offset counts only when looping: 0.25 with offset 0.5 stays 0.25 in the third row and
    // becomes 0.75 in the fourth. In the fifth, -0.5 + 0.25 = -0.25 keeps its negative fraction,
    // so the clip time is 2 + 2 * -0.25 = 1.5, before the start. The whole part comes from the
    // unclamped time, which is why the second row has 1.
    for (const Case& c : cases)
    {
        // Neither value is an expected result, so an output left unwritten fails the comparison.
        float normalized = -9, whole = -9;
        const float t = ComputeClipTime(c.time, c.start, c.stop, c.offset, c.loop, c.reverse, normalized, whole);
        EXPECT_NEAR(t, c.expected, 1e-6) << c.time << " loop " << c.loop;
        EXPECT_NEAR(normalized, c.normalized, 1e-6) << c.time;
        EXPECT_EQ(whole, c.whole) << c.time;
    }
}

namespace
{
// A muscle clip whose curves are dense frames (piecewise linear) at `rate` frames a second from 0,
// curve c feeding the channels mapped to it.
} // namespace

TEST(TarvoloClipTime, TransformSamplersReadOnlyTheirChannels)
{
    // Curves: 0 a constant -2 for the motion rotation's w; 1-7 the root; 8-14 the left foot.
    std::vector<float> frames;
    // Three frames at one a second. Curve c is 0.1 * c + 0.05 * c * t, a different line for each
    // curve, so a channel read from the wrong curve gives a wrong value.
    for (int f = 0; f < 3; ++f)
    {
        frames.push_back(-2.0f);
        for (int c = 1; c < 15; ++c)
            frames.push_back(0.1f * c + f * 0.05f * c);
    }
    DenseMuscleClip m(15, frames, 1.0f);
    // Only the w channel of the motion rotation has a curve. The others take their defaults, so
    // the sampled quaternion is (0, 0, 0, -2), and normalizing it must keep the sign.
    m.constant->m_IndexArray[6] = 0;
    for (int c = 0; c < 7; ++c)
    {
        m.constant->m_IndexArray[7 + c] = 1 + c;
        m.constant->m_IndexArray[14 + c] = 8 + c;
    }
    xform x;
    SampleMotionX(x, *m.constant, m.memory, 1.3f);
    EXPECT_EQ(x.t, float4(0, 0, 0, 0));
    EXPECT_TRUE(Near4(x.q, D4{0, 0, 0, -1}, 1e-6));
    EXPECT_EQ(x.s, float4(1, 1, 1, 1));

    // No channel is mapped to the one curve, so the result must be the identity at any time, even
    // at 3.0, past the last frame.
    DenseMuscleClip bare(1, {0.0f, 0.0f}, 1.0f);
    for (float t : {0.0f, 0.5f, 3.0f})
    {
        SampleMotionX(x, *bare.constant, bare.memory, t);
        EXPECT_TRUE(SameX(x, xform())) << t;
    }

    // The previous update's root and feet, at the clip time of previousTime (looping, reversed).
    m.constant->m_StartTime = 0.5f;
    m.constant->m_StopTime = 1.5f;
    m.constant->m_LoopTime = true;
    m.constant->m_CycleOffset = 0.1f;
    ClipMuscleInput input;
    input.previousTime = 1.3f;
    input.time = 1.9f;
    input.reverse = true;
    input.cycleOffset = 0.2f;
    MotionOutput out;
    // The delta and target must still hold this value after the call, whereas the right foot,
    // which has no curves, must be overwritten with the defaults.
    const xform sentinel{{9, 9, 9, 9}, {0, 0, 0, 1}, {2, 2, 2, 2}};
    out.m_DX = out.m_TargetX = out.m_PrevRightFootX = sentinel;
    SamplePreviousRootAndFeet(*m.constant, input, out, m.memory);
    // Both offsets add up to 0.3: 1.3 + 0.3 = 1.6 wraps to 0.6, reversal makes it 0.4, and the
    // one-second range from 0.5 gives clip time 0.9. Sampling at input.time instead would land at
    // 1.3, so mixing up the two times would show.
    const double n = 1 - std::fmod(1.3 + 0.3, 1.0), t = 0.5 + n;
    auto expect = [&](const xform& got, UInt32 first) {
        const D4 position{m.At(first, t), m.At(first + 1, t), m.At(first + 2, t), 0};
        const D4 rotation{m.At(first + 3, t), m.At(first + 4, t), m.At(first + 5, t), m.At(first + 6, t)};
        EXPECT_TRUE(Near4(got.t, position, 1e-5));
        EXPECT_TRUE(Near4(got.q, Normalize(rotation), 1e-5));
    };
    expect(out.m_PrevRootX, 1);
    expect(out.m_PrevLeftFootX, 8);
    EXPECT_TRUE(SameX(out.m_PrevRightFootX, xform())) << "no right-foot curves: the defaults";
    EXPECT_TRUE(SameX(out.m_DX, sentinel));
    EXPECT_TRUE(SameX(out.m_TargetX, sentinel));
}

namespace
{
// The expected delta, current motion, and start and stop transforms of one clip update.
struct MotionReference
{
    DX dx, motion, start, stop;
};

// The root-motion steps in double.
MotionReference ReferenceMotion(const DenseMuscleClip& m, const ClipMuscleInput& input)
{
    // Reads curves 0 to 6 directly as translation and rotation, so the clip must map motion
    // channel c to curve c, as LinearClip and the seeded test do.
    const ClipMuscleConstant& c = *m.constant;
    const double offset = (double)c.m_CycleOffset + input.cycleOffset;
    auto normalized = [&](double t) {
        double n;
        if (c.m_LoopTime)
        {
            double whole;
            // The sum is rounded to float before it is split, so a value a hair under a whole
            // number wraps as single precision does: 0.99999999 becomes 1, with fraction 0. The
            // fraction of a negative time stays negative.
            n = std::modf((double)(float)(t + offset), &whole);
        }
        else
            n = std::min(1.0, std::max(0.0, t));
        return input.reverse ? 1 - n : n;
    };
    const double nPrev = normalized(input.previousTime), nCur = normalized(input.time);
    auto sample = [&](double n) {
        const double t = c.m_StartTime + ((double)c.m_StopTime - c.m_StartTime) * n;
        DX x;
        x.t = {m.At(0, t), m.At(1, t), m.At(2, t), 0};
        x.q = Normalize(D4{m.At(3, t), m.At(4, t), m.At(5, t), m.At(6, t)});
        return x;
    };
    DX prev = sample(nPrev), cur = sample(nCur), start = FromX(c.m_MotionStartX), stop = FromX(c.m_MotionStopX);
    // Half the offset angle in radians, hence 360 and not 180: 90 degrees gives 0.785. The clamp
    // stops just under a quarter turn, which limits the offset to about 180 degrees either way.
    const double h = std::min(1.5707954, std::max(-1.5707954, c.m_OrientationOffsetY * 3.14159265358979 / 360));
    D4 offsetQ{0, std::sin(h), 0, std::cos(h)};
    // Cancels the start's own yaw, so the start ends up with the offset alone. This must be worked
    // out before the loop below rewrites start.
    if (c.m_KeepOriginalOrientation)
        offsetQ = Normalize(QMul(Conj(YawReference(start.q)), offsetQ));
    D4 o{0, c.m_Level, 0, 0};
    // Lifts by whatever brings the start to exactly the level height. The flag for x and z
    // likewise moves the start to 0 on those axes.
    if (c.m_KeepOriginalPositionY)
        o.y = c.m_Level - start.t.y;
    if (c.m_KeepOriginalPositionXZ)
    {
        o.x = -start.t.x;
        o.z = -start.t.z;
    }
    // The same translation and turn go to all four transforms, so their relative placement
    // survives. Pitch and roll are dropped here, since only the yaw is kept.
    for (DX* x : {&prev, &cur, &start, &stop})
    {
        x->t = x->t + o;
        x->q = Normalize(QMul(YawReference(x->q), offsetQ));
    }
    // A component with its loop-blend flag set is pinned to the start's value. It has to follow
    // the offsets above, because the start's final values are the ones copied.
    for (DX* x : {&prev, &cur, &stop})
    {
        if (c.m_LoopBlendOrientation)
            x->q = start.q;
        if (c.m_LoopBlendPositionY)
            x->t.y = start.t.y;
        if (c.m_LoopBlendPositionXZ)
        {
            x->t.x = start.t.x;
            x->t.z = start.t.z;
        }
    }
    MotionReference r{DX{}, cur, start, stop};
    r.motion.s = {1, 1, 1, 1};
    int kind;
    // 0 is no movement, 1 a plain step, 2 a wrap past the end and 3 a wrap back past the
    // beginning. When looping, a jump of more than half the cycle counts as a wrap, so 0.9 to 0.1
    // is kind 2. Without looping the raw times decide, before any clamping.
    if (c.m_LoopTime)
        kind = std::fabs(nCur - nPrev) <= 0.5 ? (nCur == nPrev ? 0 : 1) : (nCur < nPrev ? 2 : 3);
    else
        kind = input.time == input.previousTime ? 0 : 1;
    DX target = cur;
    if (kind >= 2)
    {
        // Moves the current transform from one end of the clip to the other so the step is
        // continuous. On a clip going from 0 to 1, a step from 0.9 to 0.1 lies 0.1 past the start,
        // becomes 1.1 past the stop, and yields a delta of 0.2.
        const DX& from = kind == 2 ? start : stop;
        const DX& to = kind == 2 ? stop : start;
        const D4 v = Rotate(Conj(from.q), cur.t - from.t);
        target.t = to.t + Rotate(to.q, Mul(to.s, v));
        target.q = Normalize(QMul(to.q, Normalize(QMul(Conj(from.q), cur.q))));
    }
    // The delta is expressed in the previous transform's frame. For kind 0 it stays the identity
    // it was built with.
    if (kind != 0)
    {
        r.dx.t = Rotate(Conj(prev.q), target.t - prev.t);
        r.dx.q = Normalize(QMul(Conj(prev.q), target.q));
    }
    // The ratio y / w is the tangent of half the yaw, and the small substitute avoids dividing by
    // zero at a half turn. Rebuilding from it drops pitch and roll and leaves w positive: a ratio
    // of 1 gives (0, 0.707, 0, 0.707).
    double g = r.dx.q.y / (r.dx.q.w == 0 ? 0.000001 : r.dx.q.w);
    if (c.m_LoopBlendPositionY)
        r.dx.t.y = 0;
    if (c.m_LoopBlendPositionXZ)
        r.dx.t.x = r.dx.t.z = 0;
    if (c.m_LoopBlendOrientation)
        g = 0;
    const double k = 1 / std::sqrt(1 + g * g);
    r.dx.q = {0, g * k, 0, k};
    r.dx.t.w = 0;
    return r;
}

// A one-second looping clip moving from `from` to `to` with rotation q throughout.
DenseMuscleClip LinearClip(D4 from, D4 to, D4 q = {0, 0, 0, 1})
{
    std::vector<float> frames;
    for (const D4& p : {from, to})
        for (double v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w})
            frames.push_back((float)v);
    DenseMuscleClip m(7, frames, 1.0f);
    for (int c = 0; c < 7; ++c)
        m.constant->m_IndexArray[c] = c;
    m.constant->m_StartTime = 0;
    m.constant->m_StopTime = 1;
    m.constant->m_LoopTime = true;
    // The stored end transforms match the first and last frames, so a wrap joins up without a
    // jump.
    m.constant->m_MotionStartX.t = ToF(from);
    m.constant->m_MotionStartX.q = ToF(q);
    m.constant->m_MotionStopX.t = ToF(to);
    m.constant->m_MotionStopX.q = ToF(q);
    return m;
}

ClipMuscleInput Times(float previous, float now)
{
    ClipMuscleInput input;
    input.previousTime = previous;
    input.time = now;
    return input;
}
} // namespace

TEST(TarvoloRootMotion, EdgeCasesOfAClipsMotion)
{
    MotionOutput out;
    {
        DenseMuscleClip m = LinearClip({0, 0, 0}, {1, 0, 0});
        struct Case
        {
            float previous, now, dx;
        } cases[] = {{0.9f, 0.1f, 0.2f}, {0.1f, 0.9f, -0.2f}, {0.2f, 0.4f, 0.2f}, {0.4f, 0.4f, 0.0f}};
        // Going from 0.1 to 0.9 is a jump of 0.8 and is taken as a backward wrap: 0.9 lies 0.1
        // before the stop, so the target is -0.1 and the delta -0.2, not 0.8.
        for (const Case& c : cases)
        {
            ComputeClipMotion(*m.constant, Times(c.previous, c.now), out, m.memory);
            EXPECT_TRUE(Near4(out.m_DX.t, D4{c.dx, 0, 0, 0}, 1e-5)) << c.previous << " -> " << c.now;
            EXPECT_TRUE(Near4(out.m_DX.q, D4{0, 0, 0, 1}, 1e-6));
            EXPECT_TRUE(Near4(out.m_MotionX.t, D4{c.now, 0, 0, 0}, 1e-5));
        }
        m.constant->m_LoopTime = false;
        ComputeClipMotion(*m.constant, Times(0.3f, 0.3f), out, m.memory);
        EXPECT_TRUE(SameX(out.m_DX, xform())) << "no loop, no time passed";

        // The height level raises the motion, start and stop, not the delta.
        m.constant->m_LoopTime = true;
        m.constant->m_Level = 0.5f;
        ComputeClipMotion(*m.constant, Times(0.2f, 0.4f), out, m.memory);
        EXPECT_TRUE(Near4(out.m_MotionX.t, D4{0.4, 0.5, 0, 0}, 1e-5));
        EXPECT_TRUE(Near4(out.m_MotionStartX.t, D4{0, 0.5, 0, 0}, 1e-6));
        EXPECT_TRUE(Near4(out.m_MotionStopX.t, D4{1, 0.5, 0, 0}, 1e-6));
        EXPECT_TRUE(Near4(out.m_DX.t, D4{0.2, 0, 0, 0}, 1e-5));

        // A quarter turn of orientation offset turns the motion, not the delta's rotation.
        m.constant->m_Level = 0;
        m.constant->m_OrientationOffsetY = 90;
        ComputeClipMotion(*m.constant, Times(0.2f, 0.4f), out, m.memory);
        EXPECT_TRUE(Near4(out.m_MotionX.q, D4{0, 0.7071068, 0, 0.7071068}, 1e-6));
        EXPECT_TRUE(Near4(out.m_DX.q, D4{0, 0, 0, 1}, 1e-6));
    }
    {
        // A clip with motion channels but no translation x curve: no motion; start and stop untouched.
        DenseMuscleClip m = LinearClip({0, 0, 0}, {1, 1, 1});
        // Index -1 unmaps the channel. The missing x curve alone switches the motion off, although
        // the other six channels still have curves.
        m.constant->m_IndexArray[0] = -1;
        const xform sentinel{{7, 7, 7, 7}, {0, 1, 0, 0}, {3, 3, 3, 3}};
        out.m_MotionStartX = out.m_MotionStopX = sentinel;
        // These two are expected to be reset to the identity, so they start out different from it.
        out.m_DX = out.m_MotionX = sentinel;
        ComputeClipMotion(*m.constant, Times(0.1f, 0.5f), out, m.memory);
        EXPECT_TRUE(SameX(out.m_DX, xform()));
        EXPECT_TRUE(SameX(out.m_MotionX, xform()));
        EXPECT_TRUE(SameX(out.m_MotionStartX, sentinel));
        EXPECT_TRUE(SameX(out.m_MotionStopX, sentinel));
    }
    {
        // 30 degrees about X has no yaw; neither has an up axis turned upside down.
        for (const D4& q : {D4{std::sin(0.2617994), 0, 0, std::cos(0.2617994)}, D4{1, 0, 0, 0}})
        {
            // Only labels failures, in radians: about 0.52 for the first rotation and 3.14 for the
            // half turn.
            const double angle = 2 * std::acos(q.w);
            DenseMuscleClip m = LinearClip({0, 0, 0}, {1, 0, 0}, q);
            ComputeClipMotion(*m.constant, Times(0.2f, 0.6f), out, m.memory);
            EXPECT_TRUE(Near4(out.m_MotionX.q, D4{0, 0, 0, 1}, 1e-6)) << angle;
            EXPECT_TRUE(Near4(out.m_DX.q, D4{0, 0, 0, 1}, 1e-6)) << angle;
            EXPECT_TRUE(std::isfinite(out.m_DX.t.x)) << angle;
        }
    }
    {
        DenseMuscleClip m = LinearClip({0.3f, 0.2f, 0.4f}, {1, 1, 1});
        m.constant->m_LoopBlendPositionY = true;
        ComputeClipMotion(*m.constant, Times(0.2f, 0.6f), out, m.memory);
        // Exact comparisons hold because the pinned height is copied from the start and the
        // delta's is set to 0, with no arithmetic left to round.
        EXPECT_EQ(out.m_DX.t.y, 0.0f);
        EXPECT_EQ(out.m_MotionX.t.y, out.m_MotionStartX.t.y);
        EXPECT_EQ(out.m_MotionStopX.t.y, out.m_MotionStartX.t.y);
        m.constant->m_LoopBlendPositionY = false;
        m.constant->m_KeepOriginalPositionXZ = true;
        ComputeClipMotion(*m.constant, Times(0.2f, 0.6f), out, m.memory);
        EXPECT_EQ(out.m_MotionStartX.t.x, 0.0f);
        EXPECT_EQ(out.m_MotionStartX.t.z, 0.0f);
    }
}

TEST(TarvoloRootMotion, SeededClipsThroughEveryOptionFlag)
{
    Random random(1262);
    int checked = 0;
    for (int round = 0; round < 400; ++round)
    {
        // Five frames over two seconds of random translation and turning.
        std::vector<float> frames;
        for (int f = 0; f < 5; ++f)
        {
            const float4 q = random.UnitQuaternion();
            for (float v : {random.Uniform(-2, 2), random.Uniform(-1, 1), random.Uniform(-2, 2), q.x, q.y, q.z, q.w})
                frames.push_back(v);
        }
        DenseMuscleClip m(7, frames, 2.0f);
        ClipMuscleConstant& c = *m.constant;
        for (int ch = 0; ch < 7; ++ch)
            c.m_IndexArray[ch] = ch;
        // The stop is at most 0.5 + 1.4 = 1.9 seconds, inside the two seconds the frames cover.
        c.m_StartTime = random.Uniform(0.0f, 0.5f);
        c.m_StopTime = c.m_StartTime + random.Uniform(0.8f, 1.4f);
        // Both ends are drawn independently of the curves, so using the start where the stop
        // belongs, or a sampled frame for either, changes the result.
        c.m_MotionStartX = random.Xform(2);
        c.m_MotionStopX = random.Xform(2);
        c.m_OrientationOffsetY = random.Int(0, 1) ? random.Uniform(-170, 170) : 0.0f;
        c.m_Level = random.Uniform(-0.5f, 0.5f);
        c.m_CycleOffset = random.Uniform(-0.3f, 0.3f);
        // The low seven bits of the round pick the flags, so 400 rounds go through all 128
        // combinations at least three times, less the rounds skipped below.
        const int flags = round % 128;
        c.m_LoopTime = flags & 1;
        c.m_LoopBlendOrientation = flags & 2;
        c.m_LoopBlendPositionY = flags & 4;
        c.m_LoopBlendPositionXZ = flags & 8;
        c.m_KeepOriginalOrientation = flags & 16;
        c.m_KeepOriginalPositionY = flags & 32;
        c.m_KeepOriginalPositionXZ = flags & 64;
        ClipMuscleInput input = Times(random.Uniform(-0.5f, 2.5f), 0);
        // About one round in eight lets no time pass, which must give an identity delta.
        input.time = random.Int(0, 7) == 0 ? input.previousTime : input.previousTime + random.Uniform(-0.9f, 0.9f);
        input.reverse = random.Int(0, 1);
        input.cycleOffset = random.Uniform(-0.2f, 0.2f);
        // Keep away from the wrap test's edge, where float and double may decide differently.
        float whole;
        // Reversal maps each fraction n to 1 - n and leaves the size of the difference as it is,
        // so this test need not look at it.
        const float a = modff(input.previousTime + c.m_CycleOffset + input.cycleOffset, &whole);
        const float b = modff(input.time + c.m_CycleOffset + input.cycleOffset, &whole);
        if (std::fabs(std::fabs(a - b) - 0.5f) < 0.01f)
            continue;
        MotionOutput out;
        ComputeClipMotion(c, input, out, m.memory);
        const MotionReference r = ReferenceMotion(m, input);
        EXPECT_TRUE(NearX(out.m_MotionX, r.motion, 2e-4)) << "round " << round << " flags " << flags;
        EXPECT_TRUE(NearX(out.m_MotionStartX, r.start, 2e-4)) << "round " << round << " flags " << flags;
        EXPECT_TRUE(NearX(out.m_MotionStopX, r.stop, 2e-4)) << "round " << round << " flags " << flags;
        EXPECT_TRUE(Near4(out.m_DX.t, r.dx.t, 5e-4)) << "round " << round << " flags " << flags;
        EXPECT_TRUE(NearRotation(out.m_DX.q, r.dx.q, 5e-4)) << "round " << round << " flags " << flags;
        EXPECT_GE(out.m_DX.q.w, 0.0f);
        ++checked;
    }
    // Guards the skip above: if too many rounds fell out, the test would pass while comparing
    // little.
    EXPECT_GT(checked, 350);
}
