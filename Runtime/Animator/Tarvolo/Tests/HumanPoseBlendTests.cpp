// Human pose blending against the tests' double-precision reference: composing, differencing,
// weighting, mirroring, weighted sums of one to four poses and the masked layers over seeded masks,
// with the edge cases of each.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Animator/Tarvolo/Tests/HumanoidTestRig.h"

using namespace tarvolo;
using namespace tarvolo::reference;
using namespace tarvolo::testdata;

namespace
{
// The parts the blending reads and writes, in double.
struct RefPose
{
    DX x[5];  // the root, then the four goals
    // Body muscles come first, then the left hand's, then the right hand's. PartM and FloatBit
    // rely on this order.
    double m[kHumanMuscleCount + 2 * kHandMuscleCount];
};

// Gives the root and the goals one index, 0 for the root and 1 to 4 for goals 0 to 3, so that the
// checks can loop over all five transforms.
xform& PartX(HumanPose& p, int i)
{
    return i == 0 ? p.m_RootX : p.m_GoalArray[i - 1].m_X;
}
const xform& PartX(const HumanPose& p, int i)
{
    return i == 0 ? p.m_RootX : p.m_GoalArray[i - 1].m_X;
}
float& PartM(HumanPose& p, int i)
{
    return i < kHumanMuscleCount ? p.m_DoFArray[i]
           : i < kHumanMuscleCount + kHandMuscleCount ? p.m_LeftHandPose.m_DoFArray[i - kHumanMuscleCount]
                                                    : p.m_RightHandPose.m_DoFArray[i - kHumanMuscleCount - kHandMuscleCount];
}
float PartM(const HumanPose& p, int i)
{
    // The cast only reuses the overload above. The value is returned by copy, so nothing is
    // written through it.
    return PartM(const_cast<HumanPose&>(p), i);
}
constexpr int kFloats = kHumanMuscleCount + 2 * kHandMuscleCount;

RefPose ToRef(const HumanPose& p)
{
    RefPose r;
    for (int i = 0; i < 5; ++i)
        r.x[i] = FromX(PartX(p, i));
    for (int i = 0; i < kFloats; ++i)
        r.m[i] = PartM(p, i);
    return r;
}

// The mask bit of float i and of transform i.
int FloatBit(int i)
{
    // Each body muscle has its own bit from 1 upwards, while a whole hand shares one, 57 for the
    // left and 58 for the right. A mask can therefore not select single fingers.
    return i < kHumanMuscleCount ? 1 + i : (i < kHumanMuscleCount + kHandMuscleCount ? 57 : 58);
}
int XBit(int i)
{
    // The root is bit 0 and the goals, at i = 1 to 4, are bits 53 to 56, between the body muscles
    // and the hands.
    return i == 0 ? 0 : 52 + i;
}
bool Has(const HumanPoseMask& mask, int bit)
{
    // Bits 0 to 31 are in word0 and the rest in word1; bit 57, for example, is bit 25 of word1.
    return ((bit < 32 ? mask.word0 : mask.word1) >> (bit & 31)) & 1u;
}

HumanPose SeedPose(Random& random)
{
    HumanPose p;
    for (int i = 0; i < 5; ++i)
    {
        PartX(p, i) = random.Xform(2.0f);
        PartX(p, i).s = random.Scale();
    }
    for (int i = 0; i < kFloats; ++i)
        PartM(p, i) = random.Uniform(-1, 1);
    // The blending must leave these fields alone. Random values let UntouchedKept notice a write
    // that zeros would hide.
    p.m_LookAtPosition = random.Vector(-1, 1);
    p.m_LookAtWeight = random.Vector(0, 1);
    for (HumanGoal& g : p.m_GoalArray)
        g.m_WeightT = random.Uniform(0, 1), g.m_WeightR = random.Uniform(0, 1);
    p.m_LeftHandPose.m_Grab = random.Uniform(0, 1);
    return p;
}

double SignOf(double v)
{
    // Reading the sign bit means the result is never 0, and -0.0 counts as negative. A scale thus
    // keeps its sign even where its magnitude plays no part.
    return std::signbit(v) ? -1 : 1;
}

// Scales a transform's effect by w: the translation linearly, the rotation by shrinking its vector
// part and normalising, the scale as a power of its magnitude with the sign put back. A scale of
// -4 at w = 0.5 becomes -2. At w = 0 this leaves no translation, the identity rotation and scales
// of 1 or -1.
DX RefWeighted(const DX& x, double w)
{
    return {w * x.t, Normalize(D4{w * x.q.x, w * x.q.y, w * x.q.z, x.q.w}),
            {SignOf(x.s.x) * std::pow(std::fabs(x.s.x), w), SignOf(x.s.y) * std::pow(std::fabs(x.s.y), w),
             SignOf(x.s.z) * std::pow(std::fabs(x.s.z), w), SignOf(x.s.w) * std::pow(std::fabs(x.s.w), w)}};
}

::testing::AssertionResult NearPose(const HumanPose& actual, const RefPose& expected, double tolerance)
{
    for (int i = 0; i < 5; ++i)
    {
        auto r = NearX(PartX(actual, i), expected.x[i], tolerance);
        if (!r)
            return r << " in transform " << i;
    }
    // The tolerance is absolute for values up to 1 and relative above that. Writing the test as a
    // negated <= makes a NaN fail instead of slipping through.
    for (int i = 0; i < kFloats; ++i)
        if (!(std::fabs(PartM(actual, i) - expected.m[i]) <= tolerance * std::max(1.0, std::fabs(expected.m[i]))))
            return ::testing::AssertionFailure() << "float " << i << ": " << PartM(actual, i) << " vs " << expected.m[i];
    return ::testing::AssertionSuccess();
}

// The look-at, goal weights and hands' other fields are as in before.
::testing::AssertionResult UntouchedKept(const HumanPose& actual, const HumanPose& before)
{
    if (!(actual.m_LookAtPosition == before.m_LookAtPosition) || !(actual.m_LookAtWeight == before.m_LookAtWeight))
        return ::testing::AssertionFailure() << "look-at written";
    for (int g = 0; g < kHumanGoalCount; ++g)
        if (actual.m_GoalArray[g].m_WeightT != before.m_GoalArray[g].m_WeightT ||
            actual.m_GoalArray[g].m_WeightR != before.m_GoalArray[g].m_WeightR)
            return ::testing::AssertionFailure() << "goal weight " << g << " written";
    if (actual.m_LeftHandPose.m_Grab != before.m_LeftHandPose.m_Grab || !(actual.m_LeftHandPose.m_GrabX == before.m_LeftHandPose.m_GrabX))
        return ::testing::AssertionFailure() << "hand fields written";
    return ::testing::AssertionSuccess();
}
} // namespace

TEST(TarvoloHumanPoseBlend, AddSubWeightAgainstTheReference)
{
    Random random(61);
    for (int trial = 0; trial < 100; ++trial)
    {
        const HumanPose a = SeedPose(random), b = SeedPose(random);
        const RefPose ra = ToRef(a), rb = ToRef(b);
        // The output starts as an unrelated random pose, so a part that the operation fails to
        // write shows up as a mismatch.
        HumanPose out = SeedPose(random);
        const HumanPose before = out;
        RefPose expected;
        AddHumanPose(out, a, b);
        // Transforms are composed, b applied within a, whereas the muscles are plainly added.
        for (int i = 0; i < 5; ++i)
            expected.x[i] = XMul(ra.x[i], rb.x[i]);
        for (int i = 0; i < kFloats; ++i)
            expected.m[i] = ra.m[i] + rb.m[i];
        ASSERT_TRUE(NearPose(out, expected, 1e-5)) << trial;
        ASSERT_TRUE(UntouchedKept(out, before));

        SubHumanPose(out, a, b);
        // The difference is a expressed relative to b: the offset and the rotation are both turned
        // back by b's inverse rotation. Scale is not differenced and comes out as 1, so adding the
        // difference to b does not bring back a's scale.
        for (int i = 0; i < 5; ++i)
            expected.x[i] = {Rotate(Conj(rb.x[i].q), ra.x[i].t - rb.x[i].t), Normalize(QMul(Conj(rb.x[i].q), ra.x[i].q)),
                             {1, 1, 1, 1}};
        for (int i = 0; i < kFloats; ++i)
            expected.m[i] = ra.m[i] - rb.m[i];
        ASSERT_TRUE(NearPose(out, expected, 1e-5)) << trial;

        // The range reaches below 0 and above 1, since this operation does not clamp its weight.
        const float w = random.Uniform(-0.5f, 1.5f);
        WeightHumanPose(out, a, w);
        for (int i = 0; i < 5; ++i)
            expected.x[i] = RefWeighted(ra.x[i], w);
        for (int i = 0; i < kFloats; ++i)
            expected.m[i] = w * ra.m[i];
        ASSERT_TRUE(NearPose(out, expected, 1e-5)) << trial;
        ASSERT_TRUE(UntouchedKept(out, before));

        // In place: out is also an input.
        HumanPose inPlace = a;
        // Aliasing the output with an input must give exactly the result of a separate output, so
        // each part has to be read before it is overwritten.
        AddHumanPose(inPlace, inPlace, b);
        HumanPose separate = before;
        AddHumanPose(separate, a, b);
        for (int i = 0; i < 5; ++i)
            ASSERT_EQ(PartX(inPlace, i), PartX(separate, i));
    }
    // Edge cases: a pose less itself; weight 0.
    Random edge(62);
    const HumanPose a = SeedPose(edge);
    HumanPose out = a;
    SubHumanPose(out, a, a);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(NearX(PartX(out, i), DX{}, 1e-6)) << i;
    for (int i = 0; i < kFloats; ++i)
        EXPECT_EQ(PartM(out, i), 0.0f);
    WeightHumanPose(out, a, 0.0f);
    for (int i = 0; i < 5; ++i)
    {
        const xform& x = PartX(out, i);
        const xform& s = PartX(a, i);
        EXPECT_TRUE(Near4(x.t, D4{}, 0)) << i;
        EXPECT_TRUE(NearRotation(x.q, D4{0, 0, 0, 1}, 1e-7)) << i;
        // Raising a magnitude to the power 0 gives 1, so only the sign of each scale is left. The
        // zero tolerance here and on the translation demands exact values.
        EXPECT_TRUE(Near4(x.s, D4{SignOf(s.s.x), SignOf(s.s.y), SignOf(s.s.z), SignOf(s.s.w)}, 0)) << i;
    }
}

TEST(TarvoloHumanPoseBlend, MirrorAgainstTheReferenceAndTwiceIsTheIdentity)
{
    Random random(63);
    // The first 18 muscles have no left or right partner: 1 keeps a muscle and -1 negates it. The
    // later ones swap in pairs, 18 to 25 with 26 to 33, 34 to 42 with 43 to 51, and one hand's
    // block with the other's.
    const double signs[18] = {1, -1, -1, 1, -1, -1, 1, -1, -1, 1, -1, -1, 1, -1, 1, -1, 1, -1};
    for (int trial = 0; trial < 100; ++trial)
    {
        HumanPose pose = SeedPose(random);
        const HumanPose before = pose;
        const RefPose r = ToRef(pose);
        RefPose expected = r;
        for (int i = 0; i < 18; ++i)
            expected.m[i] = signs[i] * r.m[i];
        for (int i = 0; i < 8; ++i)
            expected.m[18 + i] = r.m[26 + i], expected.m[26 + i] = r.m[18 + i];
        for (int i = 0; i < 9; ++i)
            expected.m[34 + i] = r.m[43 + i], expected.m[43 + i] = r.m[34 + i];
        for (int i = 0; i < kHandMuscleCount; ++i)
            expected.m[52 + i] = r.m[72 + i], expected.m[72 + i] = r.m[52 + i];
        // This reflects across the plane x = 0. The translation's x changes sign, and the rotation
        // keeps x and w while y and z are negated. Scale is unchanged.
        auto mirrored = [](const DX& x) {
            DX m = x;
            m.t.x = -m.t.x;
            m.q = D4{x.q.x, -x.q.y, -x.q.z, x.q.w};
            return m;
        };
        expected.x[0] = mirrored(r.x[0]);
        // The indices count the root as 0, so goals 1 and 2 trade places, as do 3 and 4.
        const int other[4] = {2, 1, 4, 3};
        for (int g = 1; g <= 4; ++g)
        {
            DX m = mirrored(r.x[other[g - 1]]);
            // Each goal also gets a half turn in its own frame, about Y for the first pair and
            // about Z for the second. Mirroring turns that half turn into its inverse, so a second
            // mirror cancels it.
            m.q = Normalize(QMul(m.q, g <= 2 ? D4{0, 1, 0, 0} : D4{0, 0, 1, 0}));
            expected.x[g] = m;
        }
        MirrorHumanPose(pose);
        ASSERT_TRUE(NearPose(pose, expected, 1e-6)) << trial;
        ASSERT_TRUE(UntouchedKept(pose, before));
        MirrorHumanPose(pose);
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(NearX(PartX(pose, i), r.x[i], 1e-6)) << "twice, transform " << i;
        // Negating and swapping lose no precision, so two mirrors must restore the floats exactly.
        // The transforms are normalised on the way and get a tolerance.
        for (int i = 0; i < kFloats; ++i)
            ASSERT_EQ(PartM(pose, i), PartM(before, i)) << "twice, float " << i;
    }
}

TEST(TarvoloHumanPoseBlend, BlendsOfOneToFourPoses)
{
    Random random(64);
    for (UInt32 count = 1; count <= 4; ++count)
        for (int trial = 0; trial < 50; ++trial)
        {
            std::vector<HumanPose> poses;
            std::vector<const HumanPose*> links;
            std::vector<float> weights;
            for (UInt32 k = 0; k < count; ++k)
            {
                poses.push_back(SeedPose(random));
                // Up to four weights of at most 0.6 give totals on both sides of 1, so the
                // identity's share below is tested both when it is needed and when it is 0.
                weights.push_back(random.Uniform(0.0f, 0.6f));
            }
            // The pointers are taken once all poses are stored, because push_back may move the
            // earlier elements and leave them dangling.
            for (const HumanPose& p : poses)
                links.push_back(&p);
            RefPose expected;
            D4 q[5], s[5];
            // Sums start at 0 and the scale, a product, at 1. The zero quaternion makes the first
            // dot product 0, so the first pose keeps its sign and sets the hemisphere for the
            // others.
            for (int i = 0; i < 5; ++i)
                expected.x[i].t = D4{}, q[i] = D4{}, s[i] = D4{1, 1, 1, 1};
            for (int i = 0; i < kFloats; ++i)
                expected.m[i] = 0;
            double total = 0;
            for (UInt32 k = 0; k < count; ++k)
            {
                const RefPose r = ToRef(poses[k]);
                const double w = weights[k];
                total += w;
                for (int i = 0; i < kFloats; ++i)
                    expected.m[i] += w * r.m[i];
                for (int i = 0; i < 5; ++i)
                {
                    expected.x[i].t = expected.x[i].t + w * r.x[i].t;
                    // A quaternion pointing away from the running sum is subtracted. Otherwise two
                    // forms of the same rotation would cancel each other out.
                    q[i] = q[i] + (Dot(q[i], r.x[i].q) < 0 ? -w : w) * r.x[i].q;
                    s[i] = Mul(s[i], RefWeighted(r.x[i], w).s);
                }
            }
            // What the weights lack to reach 1 goes to the identity rotation: a total of 0.7 adds
            // 0.3 to w. Totals above 1 add nothing, and normalising takes care of the excess.
            const double rest = std::min(1.0, std::max(0.0, 1 - total));
            for (int i = 0; i < 5; ++i)
            {
                expected.x[i].q = Normalize(q[i] + D4{0, 0, 0, rest});
                expected.x[i].s = s[i];
            }
            HumanPose out = SeedPose(random);
            const HumanPose before = out;
            BlendHumanPoses(out, links.data(), weights.data(), count);
            ASSERT_TRUE(NearPose(out, expected, 1e-5)) << count << " poses, trial " << trial;
            ASSERT_TRUE(UntouchedKept(out, before));
        }
    // One pose at 0.5: half the translation, the square roots of the scales, the rotation halfway
    // to the identity; q and -q at 0.5 each give q.
    Random edge(65);
    HumanPose p = SeedPose(edge);
    for (int i = 0; i < 5; ++i)
        PartX(p, i).s = float4(4, 9, 0.25f, 1);
    const HumanPose* one[1] = {&p};
    const float half[2] = {0.5f, 0.5f};
    HumanPose out;
    BlendHumanPoses(out, one, half, 1);
    const D4 r = FromF(p.m_RootX.q);
    EXPECT_TRUE(Near4(out.m_RootX.q, Normalize(0.5 * r + D4{0, 0, 0, 0.5}), 1e-6));
    EXPECT_TRUE(Near4(out.m_RootX.t, 0.5 * FromF(p.m_RootX.t), 1e-6));
    EXPECT_TRUE(Near4(out.m_RootX.s, D4{2, 3, 0.5, 1}, 1e-6));
    HumanPose n = p;
    // The negated quaternion is the same rotation, so the blend must yield r, not the zero that a
    // plain sum would give.
    n.m_RootX.q = ToF(-1.0 * r);
    const HumanPose* both[2] = {&p, &n};
    BlendHumanPoses(out, both, half, 2);
    EXPECT_TRUE(Near4(out.m_RootX.q, r, 1e-6));
}

TEST(TarvoloHumanPoseBlend, MaskedLayersOverSeededMasks)
{
    Random random(66);
    for (int trial = 0; trial < 200; ++trial)
    {
        HumanPoseMask mask;
        mask.word0 = (UInt32)random.engine();
        // This keeps bits 32 to 58, the last one that FloatBit uses.
        mask.word1 = (UInt32)random.engine() & 0x07FFFFFFu;
        if (trial == 0)
            SetFullHumanPoseMask(mask);
        // The first ten trials hit the exact-copy case at w = 1. The others also draw weights at
        // or below 0, where a layer must change nothing, and above 1.
        const float w = trial < 10 ? 1.0f : random.Uniform(-0.2f, 1.3f);
        const HumanPose in = SeedPose(random), start = SeedPose(random);
        const RefPose ri = ToRef(in), ro = ToRef(start);
        for (bool additive : {false, true})
        {
            HumanPose out = start;
            RefPose expected = ro;
            if (w > 0)
            {
                // An additive layer uses a weight above 1 as given, so 1.3 adds 1.3 times the
                // input. An override stops at the input itself.
                for (int i = 0; i < kFloats; ++i)
                    if (Has(mask, FloatBit(i)))
                        expected.m[i] = additive ? ro.m[i] + w * ri.m[i] : (w >= 1 ? ri.m[i] : (1 - w) * ro.m[i] + w * ri.m[i]);
                for (int i = 0; i < 5; ++i)
                {
                    if (!Has(mask, XBit(i)))
                        continue;
                    const DX& o = ro.x[i];
                    const DX& n = ri.x[i];
                    if (additive)
                        expected.x[i] = XMul(o, RefWeighted(n, w));
                    else if (w >= 1)
                        expected.x[i] = n;
                    else
                    {
                        // The input's quaternion is brought to the output's side first, so the
                        // linear blend takes the shorter way round.
                        const D4 nq = std::signbit(Dot(o.q, n.q)) ? -1.0 * n.q : n.q;
                        // Magnitudes blend smoothly but a sign cannot, so it comes from the
                        // heavier side; at exactly 0.5 the output's own sign wins.
                        const D4 sign = w > 0.5 ? n.s : o.s;
                        auto lane = [&](double os, double ns, double sg) {
                            // This is a geometric blend: magnitudes 4 and 9 at w = 0.5 give 2 * 3
                            // = 6, not 6.5.
                            return SignOf(sg) * std::pow(std::fabs(os), 1 - w) * std::pow(std::fabs(ns), w);
                        };
                        expected.x[i] = {o.t + w * (n.t - o.t), Normalize(o.q + w * (nq - o.q)),
                                         {lane(o.s.x, n.s.x, sign.x), lane(o.s.y, n.s.y, sign.y), lane(o.s.z, n.s.z, sign.z),
                                          lane(o.s.w, n.s.w, sign.w)}};
                    }
                }
            }
            if (additive)
                AddHumanPoseLayer(out, in, w, mask);
            else
                OverrideHumanPoseLayer(out, in, w, mask);
            ASSERT_TRUE(NearPose(out, expected, 1e-5)) << (additive ? "add" : "override") << " trial " << trial << " w " << w;
            ASSERT_TRUE(UntouchedKept(out, start));
        }
    }
    // A mask of bit 1 alone changes muscle 0 only; override at 1 with a full mask copies exactly.
    Random edge(67);
    const HumanPose in = SeedPose(edge), start = SeedPose(edge);
    HumanPoseMask bit1;
    bit1.word0 = 2;
    HumanPose out = start;
    OverrideHumanPoseLayer(out, in, 0.5f, bit1);
    EXPECT_EQ(out.m_DoFArray[0], 0.5f * start.m_DoFArray[0] + 0.5f * in.m_DoFArray[0]);
    // Putting muscle 0 back and comparing the bytes of the whole pose catches a write to any other
    // field, including those that NearPose does not look at.
    HumanPose check = out;
    check.m_DoFArray[0] = start.m_DoFArray[0];
    EXPECT_EQ(std::memcmp(&check, &start, sizeof(HumanPose)), 0);
    HumanPoseMask full;
    SetFullHumanPoseMask(full);
    out = start;
    OverrideHumanPoseLayer(out, in, 1.0f, full);
    // At weight 1 the values must be exactly equal, which an interpolation with its rounding and
    // normalising could miss.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(PartX(out, i), PartX(in, i));
    for (int i = 0; i < kFloats; ++i)
        EXPECT_EQ(PartM(out, i), PartM(in, i));
    // Even the full mask has no bits for the look-at, the goal weights or the grab fields, so they
    // keep their starting values.
    EXPECT_TRUE(UntouchedKept(out, start));
}
