// The human description's defaults and name getters, the pose mask's queries, and resetting,
// copying and mask-copying human poses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Animator/Tarvolo/Human.h"
#include "Runtime/Animator/Tarvolo/Tests/KernelReference.h"

using namespace tarvolo;
using namespace tarvolo::reference;

// Pins the default mass and name tables, then fixes the bit layout of HumanPoseMask and shows what
// the pose copies do with it. The pose tests draw a source and a destination from one seeded
// generator with SeededPose, so a value that was copied, reset or kept can be told apart. Bit
// reads the mask independently of the copy under test, and ExpectKeptParts checks afterwards that
// look-at, goal weights and sampled hand fields still hold the destination's values. Comparisons
// of poses are exact, because the values are moved or reset, not computed.
TEST(TarvoloHuman, DefaultMassesAndNames)
{
    Human human;
    EXPECT_NEAR(human.m_HumanBoneMass[0], 12.0 / 82.5, 1e-7);
    double sum = 0;
    for (int i = 0; i < kHumanBoneCount; ++i)
    {
        sum += human.m_HumanBoneMass[i];
        EXPECT_NEAR(human.m_HumanBoneMass[i], GetHumanBoneDefaultMass(i) / 82.5, 1e-7) << i;
    }
    for (int i = 21; i < 24; ++i)
        EXPECT_EQ(human.m_HumanBoneMass[i], 0.0f);
    EXPECT_NEAR(sum, 1.0, 1e-6);

    EXPECT_STREQ(GetMuscleName(51), "Right Hand In-Out");
    EXPECT_STREQ(GetMuscleName(0), "Spine Front-Back");
    EXPECT_STREQ(GetHumanBoneName(23), "Jaw");
    EXPECT_STREQ(GetHumanBoneName(0), "Hips");
    EXPECT_STREQ(GetFingerMuscleName(1), "Spread");
    EXPECT_STREQ(GetFingerName(4), "Little");
    EXPECT_STREQ(GetPhalangeName(2), "Distal");
    // The getters and the name tables of the class initialisation read one table.
    const std::vector<std::string> muscles = BuildHumanMuscleNames();
    for (int i = 0; i < kHumanMuscleCount; ++i)
        EXPECT_EQ(muscles[i], GetMuscleName(i));
    EXPECT_EQ(muscles[kHumanMuscleCount + 5], std::string("Left ") + GetFingerName(1) + " " + GetFingerMuscleName(1));
}

TEST(TarvoloHumanPoseMask, FullMaskAndLegs)
{
    HumanPoseMask full;
    SetFullHumanPoseMask(full);
    EXPECT_EQ(full.word0, 0xFFFFFFFFu);
    // The mask has 59 bits: the root at 0, muscles 0 to 51 at 1 to 52, goals at 53 to 56 and the
    // hands at 57 and 58. Word 0 takes 32 of them, which leaves 27 for word 1, hence 0x07FFFFFF.
    EXPECT_EQ(full.word1, 0x07FFFFFFu);
    EXPECT_TRUE(HumanPoseMaskHasLegs(full));
    // Bits 19 to 34 are muscles 18 to 33, eight for each leg, and they straddle the two words.
    // Clearing a single one must already make the query false; bit 33, for instance, is bit 1 of
    // word1.
    for (int bit = 19; bit <= 34; ++bit)
    {
        HumanPoseMask m = full;
        (bit < 32 ? m.word0 : m.word1) &= ~(1u << (bit & 31));
        EXPECT_FALSE(HumanPoseMaskHasLegs(m)) << bit;
    }
    // Only the leg bits matter.
    HumanPoseMask legs;
    // Bits 19 to 31 of word 0 and bits 0 to 2 of word 1, with all others clear, so the query must
    // not ask for more than the legs.
    legs.word0 = 0xFFF80000u;
    legs.word1 = 0x7u;
    EXPECT_TRUE(HumanPoseMaskHasLegs(legs));
    legs.word0 |= 0x7FFFFu;
    legs.word1 |= 0xFFFFFFF8u;
    EXPECT_TRUE(HumanPoseMaskHasLegs(legs));
}

namespace
{
// Fills the goals, hands, look-at and muscles with random values. Two calls on the same generator
// continue its sequence, so the order of the calls decides which pose a seed yields.
HumanPose SeededPose(Random& random)
{
    HumanPose pose;
    pose.m_RootX = random.Xform(3);
    pose.m_LookAtPosition = random.Vector(-1, 1);
    pose.m_LookAtWeight = random.Vector(0, 1);
    for (HumanGoal& g : pose.m_GoalArray)
    {
        g.m_X = random.Xform(2);
        g.m_WeightT = random.Uniform(0, 1);
        g.m_WeightR = random.Uniform(0, 1);
    }
    for (HandPose* hand : {&pose.m_LeftHandPose, &pose.m_RightHandPose})
    {
        hand->m_GrabX = random.Xform(1);
        for (float& m : hand->m_DoFArray)
            m = random.Uniform(-1, 1);
        hand->m_Override = random.Uniform(0, 1);
        hand->m_Grab = random.Uniform(0, 1);
    }
    for (float& m : pose.m_DoFArray)
        m = random.Uniform(-1, 1);
    return pose;
}

// Masking with 31 gives the position inside the chosen word: bit 57 is read as bit 25 of word1.
bool Bit(const HumanPoseMask& mask, int bit)
{
    return (((bit < 32 ? mask.word0 : mask.word1) >> (bit & 31)) & 1u) != 0;
}

// The parts the copies never write keep the destination's values.
void ExpectKeptParts(const HumanPose& out, const HumanPose& destination)
{
    EXPECT_EQ(out.m_LookAtPosition, destination.m_LookAtPosition);
    EXPECT_EQ(out.m_LookAtWeight, destination.m_LookAtWeight);
    for (int g = 0; g < 4; ++g)
    {
        EXPECT_EQ(out.m_GoalArray[g].m_WeightT, destination.m_GoalArray[g].m_WeightT);
        EXPECT_EQ(out.m_GoalArray[g].m_WeightR, destination.m_GoalArray[g].m_WeightR);
    }
    // The hands are sampled with one field each, the grab transform on the left and the override
    // on the right.
    EXPECT_EQ(out.m_LeftHandPose.m_GrabX, destination.m_LeftHandPose.m_GrabX);
    EXPECT_EQ(out.m_RightHandPose.m_Override, destination.m_RightHandPose.m_Override);
}
} // namespace

TEST(TarvoloHumanPose, MaskedCopyOverSeededMasks)
{
    Random random(21);
    // The fixed masks are nothing, everything, and muscle 0 (bit 1) with the left hand (bit 32 +
    // 25 = 57).
    std::vector<HumanPoseMask> masks = {{0, 0}, {0xFFFFFFFFu, 0x07FFFFFFu}, {0x2u, 1u << 25}};
    // Random words also set bits above 58, which stand for no part of the pose, so the copy must
    // give the same result whatever they hold.
    for (int i = 0; i < 200; ++i)
        masks.push_back({(UInt32)random.engine(), (UInt32)random.engine()});
    for (const HumanPoseMask& mask : masks)
    {
        const HumanPose source = SeededPose(random);
        const HumanPose destination = SeededPose(random);
        HumanPose out = destination;
        CopyHumanPoseMasked(out, source, mask);
        // A clear bit does not keep the destination's value: the part goes back to its neutral
        // value, identity for transforms and 0 for muscles.
        EXPECT_EQ(out.m_RootX, Bit(mask, 0) ? source.m_RootX : xform());
        for (int m = 0; m < 52; ++m)
            EXPECT_EQ(out.m_DoFArray[m], Bit(mask, 1 + m) ? source.m_DoFArray[m] : 0.0f) << m;
        for (int g = 0; g < 4; ++g)
            EXPECT_EQ(out.m_GoalArray[g].m_X, Bit(mask, 53 + g) ? source.m_GoalArray[g].m_X : xform()) << g;
        // One bit switches all 20 muscles of a hand together.
        for (int j = 0; j < 20; ++j)
        {
            EXPECT_EQ(out.m_LeftHandPose.m_DoFArray[j], Bit(mask, 57) ? source.m_LeftHandPose.m_DoFArray[j] : 0.0f);
            EXPECT_EQ(out.m_RightHandPose.m_DoFArray[j], Bit(mask, 58) ? source.m_RightHandPose.m_DoFArray[j] : 0.0f);
        }
        ExpectKeptParts(out, destination);
    }
}

TEST(TarvoloHumanPose, ResetAndCopies)
{
    Random random(8);
    const HumanPose source = SeededPose(random);
    const HumanPose destination = SeededPose(random);

    HumanPose reset = destination;
    ResetHumanPose(reset);
    EXPECT_EQ(reset.m_RootX, xform());
    for (int g = 0; g < 4; ++g)
        EXPECT_EQ(reset.m_GoalArray[g].m_X, xform());
    for (int j = 0; j < 20; ++j)
        EXPECT_EQ(reset.m_RightHandPose.m_DoFArray[j], 0.0f);
    // Index 51 is the last body muscle, so a reset that stops short shows up here.
    EXPECT_EQ(reset.m_DoFArray[51], 0.0f);
    ExpectKeptParts(reset, destination);

    HumanPose muscles = destination;
    // With true only the muscles of body and hands are copied, so root and goal transforms stay
    // the destination's.
    CopyHumanPose(muscles, source, true);
    EXPECT_EQ(muscles.m_RootX, destination.m_RootX);
    EXPECT_EQ(muscles.m_GoalArray[2].m_X, destination.m_GoalArray[2].m_X);
    EXPECT_EQ(muscles.m_DoFArray[17], source.m_DoFArray[17]);
    EXPECT_EQ(muscles.m_LeftHandPose.m_DoFArray[19], source.m_LeftHandPose.m_DoFArray[19]);
    ExpectKeptParts(muscles, destination);

    HumanPose all = destination;
    // With false the root and goal transforms come along too, but the goal weights and look-at
    // still stay behind.
    CopyHumanPose(all, source, false);
    EXPECT_EQ(all.m_RootX, source.m_RootX);
    EXPECT_EQ(all.m_GoalArray[3].m_X, source.m_GoalArray[3].m_X);
    ExpectKeptParts(all, destination);

    HandPose hand = destination.m_LeftHandPose;
    // The source comes first here, unlike in CopyHumanPose, where the destination does. Muscles
    // may go from a right hand to a left one, and the grab value is left alone.
    CopyHandPoseMuscles(source.m_RightHandPose, hand);
    EXPECT_EQ(hand.m_DoFArray[7], source.m_RightHandPose.m_DoFArray[7]);
    EXPECT_EQ(hand.m_Grab, destination.m_LeftHandPose.m_Grab);

    // An empty mask resets root, goals and muscles and keeps look-at and goal weights.
    HumanPose empty = destination;
    CopyHumanPoseMasked(empty, source, HumanPoseMask{});
    EXPECT_EQ(empty.m_RootX, xform());
    EXPECT_EQ(empty.m_DoFArray[0], 0.0f);
    ExpectKeptParts(empty, destination);
    // Muscle 0 and the left hand only.
    HumanPose some = destination;
    CopyHumanPoseMasked(some, source, HumanPoseMask{0x2u, 1u << 25});
    EXPECT_EQ(some.m_DoFArray[0], source.m_DoFArray[0]);
    // Muscle 1 sits at bit 2, which 0x2 leaves clear, so it is reset although its neighbour is
    // copied.
    EXPECT_EQ(some.m_DoFArray[1], 0.0f);
    EXPECT_EQ(some.m_LeftHandPose.m_DoFArray[3], source.m_LeftHandPose.m_DoFArray[3]);
    EXPECT_EQ(some.m_RightHandPose.m_DoFArray[3], 0.0f);
    EXPECT_EQ(some.m_GoalArray[0].m_X, xform());
}
