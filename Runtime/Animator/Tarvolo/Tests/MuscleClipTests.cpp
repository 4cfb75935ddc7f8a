// The muscle clip's curve names and their hash index, the extraction of a human pose from curve
// values through the clip's channel table, and the xform product with an inverse.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <set>

#include "Runtime/Animator/Tarvolo/ClipMuscleConstant.h"
#include "Runtime/Animator/Tarvolo/PathHash.h"
#include "Runtime/Animator/Tarvolo/Tests/KernelReference.h"

using namespace tarvolo;
using namespace tarvolo::reference;

namespace
{
// zlib's CRC-32 of the characters without the terminating zero, starting from 0. It gives the
// tests a hash to compare with that is computed apart from the tarvolo tables. The result fits 32
// bits even where zlib's return type is wider, so the cast loses nothing.
UInt32 Crc(const char* text)
{
    return (UInt32)crc32(0L, reinterpret_cast<const Bytef*>(text), (uInt)std::strlen(text));
}

class TarvoloMuscleClipNames : public ::testing::Test
{
protected:
    // Runs once, before the first test of this suite, so the tables are filled before a name or
    // hash is read. The pose and xform suites below do not get this set-up.
    static void SetUpTestSuite()
    {
        InitCRC32Table();
        InitMuscleClipCurveNames();
    }
};
} // namespace

TEST_F(TarvoloMuscleClipNames, NamesByChannel)
{
    struct Entry
    {
        int channel;
        const char* name;
    };
    // The entries sit mostly at the edges of the channel blocks, so a block that is shifted or has
    // the wrong length shows up. The goals take seven channels each from 14, which puts
    // RightHandT.x at 14 + 3 * 7 = 35. The 52 body muscles fill 42 to 93, and each hand has 20
    // channels, from 94 and from 114.
    const Entry names[] = {{0, "MotionT.x"},        {6, "MotionQ.w"},
                           {7, "RootT.x"},          {13, "RootQ.w"},
                           {14, "LeftFootT.x"},     {20, "LeftFootQ.w"},
                           {21, "RightFootT.x"},    {35, "RightHandT.x"},
                           {41, "RightHandQ.w"},    {42, "Spine Front-Back"},
                           {93, "Right Hand In-Out"}, {94, "LeftHand.Thumb.1 Stretched"},
                           {99, "LeftHand.Index.Spread"}, {113, "LeftHand.Little.3 Stretched"},
                           {114, "RightHand.Thumb.1 Stretched"}, {133, "RightHand.Little.3 Stretched"}};
    for (const Entry& e : names)
    {
        EXPECT_STREQ(GetMuscleClipCurveName(e.channel), e.name) << e.channel;
    }
    size_t longest = 0;
    for (int k = 0; k < kClipMuscleIndexCount; ++k)
        longest = std::max(longest, std::strlen(GetMuscleClipCurveName(k)));
    // The length leaves out the terminator. "RightHand.Little.3 Stretched" is one name that
    // reaches 28 characters, so a buffer for any name needs 29.
    EXPECT_EQ(longest, 28u);
}

TEST_F(TarvoloMuscleClipNames, HashIndexIsSortedCompleteAndFindsEveryChannel)
{
    const MuscleClipCurveHash* pairs = GetMuscleClipCurveHashes();
    std::set<SInt32> indices;
    for (int k = 0; k < kClipMuscleIndexCount; ++k)
    {
        if (k > 0)
        {
            // Strictly greater, so two names with the same hash fail as well: a lookup by hash
            // alone could not tell them apart.
            EXPECT_GT(pairs[k].hash, pairs[k - 1].hash) << k;
        }
        // The bounds are ASSERTs because the next check uses the index to fetch a name. A bad
        // index must stop the test before that.
        ASSERT_GE(pairs[k].index, 0);
        ASSERT_LT(pairs[k].index, kClipMuscleIndexCount);
        EXPECT_EQ(pairs[k].hash, Crc(GetMuscleClipCurveName(pairs[k].index)));
        indices.insert(pairs[k].index);
    }
    // The indices are already known to be in range, so as many distinct ones as there are channels
    // means that no channel is missing or listed twice.
    EXPECT_EQ(indices.size(), (size_t)kClipMuscleIndexCount);
    for (int k = 0; k < kClipMuscleIndexCount; ++k)
    {
        EXPECT_EQ(FindMuscleClipCurveChannel(Crc(GetMuscleClipCurveName(k))), k);
    }
    EXPECT_EQ(FindMuscleClipCurveChannel(Crc("MotionT.x")), 0);
    // A translation has curves for x, y and z only, so this name belongs to no channel and the
    // lookup returns -1.
    EXPECT_EQ(FindMuscleClipCurveChannel(Crc("RootT.w")), -1);
    // The ordering compares hashes alone, as unsigned numbers.
    EXPECT_TRUE((MuscleClipCurveHash{5, 1u}) < (MuscleClipCurveHash{1, 0x80000000u}));
    // With equal hashes neither pair is less, although the indices 1 and 9 differ.
    EXPECT_FALSE((MuscleClipCurveHash{1, 7u}) < (MuscleClipCurveHash{9, 7u}));
}

namespace
{
// The reference extraction: channel k's value or its default.
struct ExpectedPose
{
    // One entry per channel: a position in values, or -1 for a channel without a curve. Both
    // pointers are borrowed and must outlive this object.
    const SInt32* indices;
    const float* values;
    // Only -1 counts as missing; any other entry is used as a subscript unchecked. If indices[13]
    // is -1, Channel(13, 1) gives 1.
    double Channel(int k, double fallback) const { return indices[k] == -1 ? fallback : values[indices[k]]; }
};

// Checks every field the extraction writes against the channels, and a set of fields it must leave
// alone against before, the pose as it was going in.
void ExpectPose(const HumanPose& pose, const ExpectedPose& e, const HumanPose& before, unsigned seed)
{
    EXPECT_TRUE(Near4(pose.m_RootX.t, {e.Channel(7, 0), e.Channel(8, 0), e.Channel(9, 0), 0}, 1e-6)) << seed;
    // The w channel defaults to 1 and the others to 0, so a rotation with no curves is the
    // identity and normalising never meets a zero quaternion on that account.
    EXPECT_TRUE(Near4(pose.m_RootX.q, Normalize({e.Channel(10, 0), e.Channel(11, 0), e.Channel(12, 0), e.Channel(13, 1)}),
                      2e-6))
        << seed;
    // The root's scale is reset to ones, unlike the goals' scales, which keep their earlier value.
    EXPECT_EQ(pose.m_RootX.s, float4(1, 1, 1, 1));
    for (int g = 0; g < 4; ++g)
    {
        // Each goal uses three translation channels and then four rotation channels: goal 3 starts
        // at 35 and ends at 41.
        const int k = 14 + 7 * g;
        const HumanGoal& goal = pose.m_GoalArray[g];
        EXPECT_TRUE(Near4(goal.m_X.t, {e.Channel(k, 0), e.Channel(k + 1, 0), e.Channel(k + 2, 0), 0}, 1e-6)) << g;
        EXPECT_TRUE(Near4(goal.m_X.q,
                          Normalize({e.Channel(k + 3, 0), e.Channel(k + 4, 0), e.Channel(k + 5, 0), e.Channel(k + 6, 1)}),
                          2e-6))
            << g;
        EXPECT_EQ(goal.m_X.s, before.m_GoalArray[g].m_X.s);
        EXPECT_EQ(goal.m_WeightT, before.m_GoalArray[g].m_WeightT);
        EXPECT_EQ(goal.m_WeightR, before.m_GoalArray[g].m_WeightR);
    }
    for (int i = 0; i < 52; ++i)
    {
        // Compared exactly: the value is copied without arithmetic, and a float survives the trip
        // through double unchanged.
        EXPECT_EQ(pose.m_DoFArray[i], (float)e.Channel(42 + i, 0)) << i;
    }
    for (int j = 0; j < 20; ++j)
    {
        EXPECT_EQ(pose.m_LeftHandPose.m_DoFArray[j], (float)e.Channel(94 + j, 0)) << j;
        EXPECT_EQ(pose.m_RightHandPose.m_DoFArray[j], (float)e.Channel(114 + j, 0)) << j;
    }
    EXPECT_EQ(pose.m_LookAtPosition, before.m_LookAtPosition);
    EXPECT_EQ(pose.m_LookAtWeight, before.m_LookAtWeight);
    EXPECT_EQ(pose.m_LeftHandPose.m_Grab, before.m_LeftHandPose.m_Grab);
    EXPECT_EQ(pose.m_RightHandPose.m_GrabX, before.m_RightHandPose.m_GrabX);
}

// Builds a starting pose whose untouched fields hold recognisable values, so that an extraction
// that overwrites them is caught. It draws from random and so advances the caller's sequence.
HumanPose MarkedPose(Random& random)
{
    HumanPose pose;
    pose.m_LookAtPosition = random.Vector(-1, 1);
    pose.m_LookAtWeight = random.Vector(0, 1);
    for (HumanGoal& goal : pose.m_GoalArray)
    {
        goal.m_X.s = random.Vector(0.5f, 2.0f);
        goal.m_WeightT = random.Uniform(0, 1);
        goal.m_WeightR = random.Uniform(0, 1);
    }
    pose.m_LeftHandPose.m_Grab = 0.75f;
    pose.m_RightHandPose.m_GrabX.t = float4(1, 2, 3, 4);
    for (float& m : pose.m_DoFArray)
        m = 99.0f;
    return pose;
}
} // namespace

TEST(TarvoloMuscleClipPose, EveryChannelFromValuesAndFromStartDeltas)
{
    for (unsigned seed = 1; seed <= 30; ++seed)
    {
        Random random(seed);
        ClipMuscleConstant constant;
        const int curves = 160;
        std::vector<float> values(curves);
        std::vector<ValueDelta> deltas(curves);
        for (int c = 0; c < curves; ++c)
        {
            values[c] = random.Uniform(-2, 2);
            deltas[c].m_Start = random.Uniform(-2, 2);
            // Far outside the range of the start values, so reading m_Stop in place of m_Start
            // fails the comparison.
            deltas[c].m_Stop = 1000.0f;
        }
        // Channels are drawn independently, so some have no curve and several may share one.
        for (SInt32& index : constant.m_IndexArray)
            index = random.Int(0, 3) == 0 ? -1 : random.Int(0, curves - 1);
        const HumanPose before = MarkedPose(random);
        HumanPose pose = before;
        GetHumanPoseFromValues(constant, values.data(), pose);
        ExpectPose(pose, ExpectedPose{constant.m_IndexArray, values.data()}, before, seed);

        // The start values are copied into a plain array so that the same reference can check the
        // delta version.
        std::vector<float> starts(curves);
        for (int c = 0; c < curves; ++c)
            starts[c] = deltas[c].m_Start;
        // Starts from before again, not from the first result, so that fields left over from the
        // first extraction cannot hide a missing write.
        HumanPose fromStart = before;
        GetHumanPoseFromDeltaStart(constant, deltas.data(), fromStart);
        ExpectPose(fromStart, ExpectedPose{constant.m_IndexArray, starts.data()}, before, seed);
    }
}

TEST(TarvoloMuscleClipPose, MissingChannelsTakeTheirDefaults)
{
    Random random(3);
    ClipMuscleConstant none;
    const HumanPose before = MarkedPose(random);
    HumanPose pose = before;
    // No channel names this value, so a 5 in the pose would mean that a missing index was
    // followed.
    const float values[1] = {5.0f};
    GetHumanPoseFromValues(none, values, pose);
    EXPECT_EQ(pose.m_RootX, xform());
    for (int g = 0; g < 4; ++g)
    {
        EXPECT_EQ(pose.m_GoalArray[g].m_X.t, float4(0, 0, 0, 0));
        EXPECT_EQ(pose.m_GoalArray[g].m_X.q, float4(0, 0, 0, 1));
        EXPECT_EQ(pose.m_GoalArray[g].m_X.s, before.m_GoalArray[g].m_X.s);
    }
    for (float m : pose.m_DoFArray)
    {
        EXPECT_EQ(m, 0.0f);
    }
    EXPECT_FALSE(HasMotionCurves(none));

    // Rotation curves for x and w only: y and z are 0 before normalising.
    ClipMuscleConstant partial;
    // Channels 10 and 13 are the root rotation's x and w. The quaternion (0.6, 0, 0, 0.2) has
    // length about 0.632 and normalises to about (0.949, 0, 0, 0.316).
    partial.m_IndexArray[10] = 0;
    partial.m_IndexArray[13] = 1;
    const float xw[2] = {0.6f, 0.2f};
    GetHumanPoseFromValues(partial, xw, pose);
    EXPECT_TRUE(Near4(pose.m_RootX.q, Normalize({0.6, 0, 0, 0.2}), 2e-6));

    // Motion curves only count in the first seven channels.
    struct Case
    {
        int channel;
        bool motion;
    };
    const Case cases[] = {{0, true}, {3, true}, {6, true}, {7, false}, {13, false}, {14, false}, {42, false}, {133, false}};
    for (const Case& c : cases)
    {
        ClipMuscleConstant one;
        // Any index other than -1 would do here, since the query receives no values to read.
        one.m_IndexArray[c.channel] = 4;
        EXPECT_EQ(HasMotionCurves(one), c.motion) << c.channel;
    }
}

TEST(TarvoloXform, MulInvMatchesTheReference)
{
    for (unsigned seed = 1; seed <= 200; ++seed)
    {
        Random random(seed);
        xform a, b;
        a.t = random.Vector(-5, 5);
        a.q = random.UnitQuaternion();
        a.s = random.Scale();
        b.t = random.Vector(-5, 5);
        b.q = random.UnitQuaternion();
        b.s = random.Scale();
        xform out;
        XformMulInv(out, a, b);
        const DX da = FromX(a), db = FromX(b);
        const D4 inverseScale = Reciprocal(db.s);
        const D4 inverseQ = Conj(db.q);
        // The inverse must bring db.t back to the origin, so its translation is -db.t with the
        // rotation undone first and the scale second. Without rotation, a translation of 4 and a
        // scale of 2 give -2.
        const DX inverse{-1.0 * Mul(inverseScale, Rotate(inverseQ, db.t)), inverseQ, inverseScale};
        DX expected = XMul(da, inverse);
        // The fourth components carry no part of the transform. The reference is set to the fixed
        // 0 and 1 that the exact checks below demand of the result.
        expected.t.w = 0;
        expected.s.w = 1;
        EXPECT_TRUE(NearX(out, expected, 2e-5)) << "seed " << seed;
        EXPECT_EQ(out.t.w, 0.0f);
        EXPECT_EQ(out.s.w, 1.0f);
    }
    // A uniform scale: a * inverse(a) is the identity.
    xform a;
    a.t = float4(1, -2, 3, 0);
    a.q = Random(4).UnitQuaternion();
    a.s = float4(2, 2, 2, 1);
    xform out;
    XformMulInv(out, a, a);
    EXPECT_TRUE(NearX(out, DX{}, 1e-5));
}

// The extraction trusts the channel table, so the constant's check refuses entries that name no
// curve of the clip, or no start value of the clip's deltas.
TEST(TarvoloMuscleClipPose, ChannelTableNamesOnlyTheClipsCurves)
{
    float samples[2 * 3] = {};
    float constants[2] = {};
    Clip clip;
    clip.m_DenseClip.m_FrameCount = 2;
    clip.m_DenseClip.m_CurveCount = 3;
    clip.m_DenseClip.m_SampleRate = 30;
    clip.m_DenseClip.m_SampleArraySize = 6;
    clip.m_DenseClip.m_SampleArray.Set(samples);
    // Three dense curves and two constant ones make five curves, so the valid indices are 0 to 4.
    clip.m_ConstantClip.m_DataCount = 2;
    clip.m_ConstantClip.m_Data.Set(constants);
    struct Case
    {
        int channel;
        SInt32 index;
        bool refused;
    };
    // 4 is the last curve and 5 the first index past it. -2 shows that -1 is the only negative
    // entry allowed.
    const Case cases[] = {{0, 4, false}, {133, 0, false}, {42, 5, true}, {7, -2, true}, {13, 0x7FFFFFFF, true}};
    ValueDelta deltas[5] = {};
    for (const Case& c : cases)
    {
        ClipMuscleConstant constant;
        constant.m_Clip.Set(&clip);
        // As many deltas as curves, so only the curve limit can refuse an entry in these cases.
        constant.m_ValueArrayDeltaCount = 5;
        constant.m_ValueArrayDelta.Set(deltas);
        constant.m_IndexArray[c.channel] = c.index;
        const std::string fault = CheckClipMuscleConstant(constant);
        EXPECT_EQ(!fault.empty(), c.refused) << c.channel << " " << c.index << ": " << fault;
        if (c.refused)
        {
            EXPECT_EQ(fault, "'m_IndexArray' entry " + std::to_string(c.channel) + " is " + std::to_string(c.index) +
                                 ", not -1 or one of the clip's 5 curves");
        }
    }
    // A curve of the clip whose start value the deltas do not hold: the additive start pose would
    // read past them.
    const struct
    {
        UInt32 deltaCount;
        SInt32 index;
        bool refused;
    } startCases[] = {{0, 0, true}, {4, 4, true}, {5, 4, false}, {4, 3, false}};
    // All the indices name a curve of the clip, so only the delta count decides. Having fewer
    // deltas than curves is accepted while no entry reaches past them: index 3 passes with 4
    // deltas, index 4 does not.
    for (const auto& c : startCases)
    {
        ClipMuscleConstant constant;
        constant.m_Clip.Set(&clip);
        constant.m_ValueArrayDeltaCount = c.deltaCount;
        constant.m_ValueArrayDelta.Set(c.deltaCount ? deltas : nullptr);
        constant.m_IndexArray[50] = c.index;
        const std::string fault = CheckClipMuscleConstant(constant);
        EXPECT_EQ(!fault.empty(), c.refused) << c.deltaCount << " deltas, index " << c.index << ": " << fault;
        if (c.refused)
        {
            EXPECT_EQ(fault, "'m_IndexArray' entry 50 is " + std::to_string(c.index) + ", past the " +
                                 std::to_string(c.deltaCount) + " entries of 'm_ValueArrayDelta'");
        }
    }
    // Without a clip a table of -1 entries is valid, but even index 0 is then out of range.
    ClipMuscleConstant none;
    EXPECT_TRUE(CheckClipMuscleConstant(none).empty());
    none.m_IndexArray[3] = 0;
    EXPECT_FALSE(CheckClipMuscleConstant(none).empty()) << "no clip, no curves";
}
