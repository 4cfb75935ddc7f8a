// The avatar constant's records through the engine's write, read and type-tree transfers.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Animator/Tarvolo/AvatarConstant.h"
#include "Runtime/Animator/Tarvolo/Tests/TarvoloTestSupport.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"

using namespace tarvolo;
using namespace tarvolo::testdata;

namespace
{
// The divisor of the default masses: their sum accumulated in single precision in bone order
// (which is not exactly 82.5).
float DefaultMassSum()
{
    // Float addition rounds at every step, so another order or a double sum could differ in the
    // last bit and break the exact comparisons that divide by this value.
    float sum = 0.0f;
    for (int i = 0; i < kHumanBoneCount; ++i)
        sum += GetHumanBoneDefaultMass(i);
    return sum;
}

// A failed ASSERT leaves this helper but not the test that called it. The counts are asserted
// first so that the loops do not index past the end of the shorter skeleton.
void ExpectSameSkeleton(const Skeleton* a, const Skeleton* b)
{
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(a->m_Count, b->m_Count);
    ASSERT_EQ(a->m_AxesCount, b->m_AxesCount);
    for (UInt32 i = 0; i < a->m_Count; ++i)
    {
        EXPECT_EQ(a->m_Node[i].m_ParentId, b->m_Node[i].m_ParentId);
        EXPECT_EQ(a->m_Node[i].m_AxesId, b->m_Node[i].m_AxesId);
        EXPECT_EQ(a->m_ID[i], b->m_ID[i]);
    }
    // 88 bytes is the size of an axes record in the stream, so any padding behind them in memory
    // is left out of the comparison.
    for (UInt32 i = 0; i < a->m_AxesCount; ++i)
        EXPECT_EQ(0, std::memcmp(&a->m_AxesArray[i], &b->m_AxesArray[i], 88)) << "axes " << i;
}

void ExpectSamePose(const SkeletonPose* a, const SkeletonPose* b)
{
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(a->m_Count, b->m_Count);
    for (UInt32 i = 0; i < a->m_Count; ++i)
        EXPECT_EQ(a->m_X[i], b->m_X[i]) << i;
}

// Both counts are passed because an OffsetPtr is indexed here without a length of its own. They
// must match before b is read with a's count.
template <class T>
void ExpectSameArray(UInt32 countA, const OffsetPtr<T>& a, UInt32 countB, const OffsetPtr<T>& b)
{
    ASSERT_EQ(countA, countB);
    for (UInt32 i = 0; i < countA; ++i)
        EXPECT_EQ(a[i], b[i]) << i;
}
} // namespace

// Builds a humanoid avatar, writes it, reads it into a second allocator and compares the two field
// by field. The final rewrite also catches differences in fields that have no check of their own.
TEST(TarvoloAvatarConstant, HumanoidRoundTripKeepsEveryRecordAndLane)
{
    memory::ChainedAllocator source;
    AvatarConstant& built = BuildHumanoidAvatar(source);
    ASSERT_EQ(CheckAvatarConstant(built), "");
    const std::vector<UInt8> bytes = WriteRecord(built);

    memory::ChainedAllocator target;
    AvatarConstant* read = target.Construct<AvatarConstant>();
    std::string failure;
    ASSERT_TRUE(ReadRecord(*read, bytes, target, failure)) << failure;
    // The constant passed this check before writing; passing it again shows that the links and
    // indices survived the trip as a consistent whole.
    EXPECT_EQ(CheckAvatarConstant(*read), "");
    EXPECT_TRUE(IsHuman(*read));

    ExpectSameSkeleton(built.m_AvatarSkeleton.Get(), read->m_AvatarSkeleton.Get());
    ExpectSamePose(built.m_AvatarSkeletonPose.Get(), read->m_AvatarSkeletonPose.Get());
    ExpectSamePose(built.m_DefaultPose.Get(), read->m_DefaultPose.Get());
    ExpectSameArray(built.m_SkeletonNameIDCount, built.m_SkeletonNameIDArray, read->m_SkeletonNameIDCount,
                    read->m_SkeletonNameIDArray);
    ExpectSameArray(built.m_HumanSkeletonIndexCount, built.m_HumanSkeletonIndexArray, read->m_HumanSkeletonIndexCount,
                    read->m_HumanSkeletonIndexArray);
    ExpectSameArray(built.m_HumanSkeletonReverseIndexCount, built.m_HumanSkeletonReverseIndexArray,
                    read->m_HumanSkeletonReverseIndexCount, read->m_HumanSkeletonReverseIndexArray);
    ExpectSameArray(built.m_RootMotionSkeletonIndexCount, built.m_RootMotionSkeletonIndexArray,
                    read->m_RootMotionSkeletonIndexCount, read->m_RootMotionSkeletonIndexArray);
    EXPECT_EQ(read->m_RootMotionBoneIndex, built.m_RootMotionBoneIndex);
    EXPECT_EQ(read->m_RootMotionBoneX, built.m_RootMotionBoneX);
    // The lanes that carry no meaning still travel.
    EXPECT_EQ(read->m_RootMotionBoneX.t.w, 0.25f);
    EXPECT_EQ(read->m_RootMotionBoneX.s.w, 3.5f);
    ExpectSameSkeleton(built.m_RootMotionSkeleton.Get(), read->m_RootMotionSkeleton.Get());
    ExpectSamePose(built.m_RootMotionSkeletonPose.Get(), read->m_RootMotionSkeletonPose.Get());

    const Human& a = *built.m_Human;
    const Human& b = *read->m_Human;
    EXPECT_EQ(a.m_RootX, b.m_RootX);
    ExpectSameSkeleton(a.m_Skeleton.Get(), b.m_Skeleton.Get());
    ExpectSamePose(a.m_SkeletonPose.Get(), b.m_SkeletonPose.Get());
    // 60 bytes are the 15 bone indices of a hand at 4 bytes each.
    EXPECT_EQ(0, std::memcmp(&a.m_LeftHand->m_HandBoneIndex, &b.m_LeftHand->m_HandBoneIndex, 60));
    EXPECT_EQ(0, std::memcmp(&a.m_RightHand->m_HandBoneIndex, &b.m_RightHand->m_HandBoneIndex, 60));
    ASSERT_EQ(b.m_HandlesCount, 2u);
    // Handles are compared one at a time over their 56 stream bytes, so the result does not depend
    // on how they are spaced in memory.
    EXPECT_EQ(0, std::memcmp(b.m_Handles.Get(), a.m_Handles.Get(), 56));
    EXPECT_EQ(0, std::memcmp(b.m_Handles.Get() + 1, a.m_Handles.Get() + 1, 56));
    ASSERT_EQ(b.m_ColliderCount, 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(0, std::memcmp(b.m_ColliderArray.Get() + i, a.m_ColliderArray.Get() + i, 80)) << i;
    // These are fixed arrays inside Human rather than linked ones, so sizeof covers all of their
    // entries.
    EXPECT_EQ(0, std::memcmp(&a.m_HumanBoneIndex, &b.m_HumanBoneIndex, sizeof(a.m_HumanBoneIndex)));
    EXPECT_EQ(0, std::memcmp(&a.m_HumanBoneMass, &b.m_HumanBoneMass, sizeof(a.m_HumanBoneMass)));
    EXPECT_EQ(0, std::memcmp(&a.m_ColliderIndex, &b.m_ColliderIndex, sizeof(a.m_ColliderIndex)));
    EXPECT_EQ(b.m_Scale, a.m_Scale);
    EXPECT_EQ(b.m_FeetSpacing, a.m_FeetSpacing);
    EXPECT_EQ(b.m_LegStretch, a.m_LegStretch);
    // The right hand's indices were compared above although its flag is false: the hand record
    // travels whatever the flag says.
    EXPECT_TRUE(b.m_HasLeftHand);
    EXPECT_FALSE(b.m_HasRightHand);

    // Written again, the read constant gives the same bytes.
    EXPECT_EQ(WriteRecord(*read), bytes);
}

// A constant whose links are all null must still give a complete stream, with a default record in
// place of each missing one. Reading that stream then creates real but empty records.
TEST(TarvoloAvatarConstant, EmptyConstantIsWrittenAsDefaultRecordsAndReadsBackNotHuman)
{
    AvatarConstant empty;
    const std::vector<UInt8> bytes = WriteRecord(empty);
    // Nothing was allocated for the missing records.
    EXPECT_EQ(empty.m_Human.Get(), nullptr);

    // Laid out by hand: empty skeleton (3 counts), two empty poses, no name IDs, a default human,
    // three empty index arrays, bone index -1, identity xform, empty skeleton and pose, no indices.
    SerializeTesting::FixtureBytes expected;
    // The three counts are those of nodes, identifiers and axes.
    auto emptySkeleton = [&] { expected.u32(0).u32(0).u32(0); };
    // Twelve floats in the order t, q, s: a zero translation, the quaternion (0, 0, 0, 1) and a
    // scale of ones, with all four lanes of each written.
    auto identity = [&] {
        for (float f : {0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 1.f, 1.f, 1.f, 1.f, 1.f})
            expected.f32(f);
    };
    emptySkeleton();
    // The counts of the avatar skeleton's pose, the default pose and the name identifiers.
    expected.u32(0).u32(0).u32(0);
    // The default human starts here with its root transform, followed by its skeleton and the
    // count of its pose.
    identity();
    emptySkeleton();
    expected.u32(0);
    // Left hand, then right hand. A fixed array is stored behind its count like a variable one,
    // and 0xFFFFFFFF is the index -1.
    expected.u32(15);
    for (int i = 0; i < 15; ++i)
        expected.u32(0xFFFFFFFFu);
    expected.u32(15);
    for (int i = 0; i < 15; ++i)
        expected.u32(0xFFFFFFFFu);
    // No handles and no colliders.
    expected.u32(0).u32(0);
    // Bone indices, bone masses and collider indices follow, each with its own count of 24.
    expected.u32(24);
    for (int i = 0; i < 24; ++i)
        expected.u32(0xFFFFFFFFu);
    expected.u32(24);
    // The masses are stored already divided by their sum, so the expected value must go through
    // the same single precision division to match bit for bit.
    for (int i = 0; i < 24; ++i)
        expected.f32(GetHumanBoneDefaultMass(i) / DefaultMassSum());
    expected.u32(24);
    for (int i = 0; i < 24; ++i)
        expected.u32(0xFFFFFFFFu);
    // The scale, the four twists, the arm and leg stretch and the feet spacing.
    for (float f : {1.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.05f, 0.05f, 0.0f})
        expected.f32(f);
    // The two hand flags take one byte each, so the stream is aligned before the next count.
    expected.u8(0).u8(0).align();
    // Empty forward and reverse human index arrays, then the root motion bone index of -1.
    expected.u32(0).u32(0).u32(0xFFFFFFFFu);
    identity();
    emptySkeleton();
    // The count of the root motion pose, and after it the count of the root motion index array
    // that ends the record.
    expected.u32(0);
    expected.u32(0);
    EXPECT_EQ(bytes, expected.out);

    memory::ChainedAllocator allocator;
    AvatarConstant* read = allocator.Construct<AvatarConstant>();
    std::string failure;
    ASSERT_TRUE(ReadRecord(*read, bytes, allocator, failure)) << failure;
    // After reading, m_Human is not null although the avatar is not human, so a null test on the
    // link cannot replace IsHuman.
    ASSERT_NE(read->m_Human.Get(), nullptr);
    EXPECT_FALSE(IsHuman(*read));
    EXPECT_EQ(read->m_Human->m_Skeleton->m_Count, 0u);
    EXPECT_EQ(read->m_Human->m_HumanBoneMass[8], 24.0f / DefaultMassSum());
    EXPECT_EQ(read->m_RootMotionBoneIndex, -1);
    // A count of 0 leaves the array link null instead of pointing it at an empty block.
    EXPECT_EQ(read->m_AvatarSkeleton->m_Node.Get(), nullptr);
}

// Pins the stream size of each element type, which the byte offsets and memcmp lengths in the
// other tests rely on.
TEST(TarvoloAvatarConstant, RecordSizesInTheStream)
{
    // One element each after an int32 count: xform 48, axes 88, handle 56, collider 80 bytes.
    memory::ChainedAllocator allocator;
    SkeletonPose pose;
    pose.m_X.Set(allocator.ConstructArray<xform>(1));
    pose.m_Count = 1;
    EXPECT_EQ(WriteRecord(pose).size(), 4u + 48u);
    Skeleton skeleton;
    skeleton.m_AxesArray.Set(allocator.ConstructArray<Axes>(1));
    skeleton.m_AxesCount = 1;
    // The node, identifier and axes counts are written even when two of the arrays are empty.
    EXPECT_EQ(WriteRecord(skeleton).size(), 4u + 4u + 4u + 88u);
    Human human;
    human.m_Handles.Set(allocator.ConstructArray<Handle>(1));
    human.m_HandlesCount = 1;
    // A human has many other fields, so the element size is taken as the difference between two
    // writes that differ in one count.
    const size_t withHandle = WriteRecord(human).size();
    // The count alone decides what is written; the handle array stays linked but contributes no
    // bytes.
    human.m_HandlesCount = 0;
    const size_t without = WriteRecord(human).size();
    EXPECT_EQ(withHandle - without, 56u);
    human.m_ColliderArray.Set(allocator.ConstructArray<Collider>(1));
    human.m_ColliderCount = 1;
    EXPECT_EQ(WriteRecord(human).size() - without, 80u);
}

// Checks the values that constructors give before anything is read, and the order of the bone and
// muscle name tables, whose positions are the indices used by the other records.
TEST(TarvoloAvatarConstant, FreshRecordsAndNameTables)
{
    Axes axes;
    EXPECT_EQ(axes.m_PreQ, float4(0, 0, 0, 1));
    EXPECT_EQ(axes.m_PostQ, float4(0, 0, 0, 1));
    EXPECT_EQ(axes.m_Sgn, float4(1, 1, 1, 1));
    // A fresh limit has its minimum above its maximum, so it is an empty range until real values
    // are set.
    EXPECT_EQ(axes.m_Limit.m_Min, float4(1, 1, 1, 1));
    EXPECT_EQ(axes.m_Limit.m_Max, float4(-1, -1, -1, -1));
    EXPECT_EQ(axes.m_Length, 1.0f);
    EXPECT_EQ(axes.m_Type, 3u);
    Handle handle;
    EXPECT_EQ(handle.m_ParentHumanIndex, 0xFFFFFFFFu);
    EXPECT_EQ(handle.m_ID, 0xFFFFFFFFu);
    EXPECT_EQ(handle.m_X, xform());
    EXPECT_EQ(Collider().m_Type, 1u);
    Human human;
    EXPECT_EQ(human.m_Scale, 1.0f);
    for (float twist : {human.m_ArmTwist, human.m_ForeArmTwist, human.m_UpperLegTwist, human.m_LegTwist})
        EXPECT_EQ(twist, 0.5f);
    EXPECT_EQ(human.m_ArmStretch, 0.05f);
    EXPECT_EQ(human.m_LegStretch, 0.05f);
    EXPECT_EQ(human.m_FeetSpacing, 0.0f);
    EXPECT_FALSE(human.m_HasLeftHand || human.m_HasRightHand);
    EXPECT_EQ(human.m_Skeleton.Get(), nullptr);
    float sum = 0.0f;
    for (int i = 0; i < 24; ++i)
    {
        EXPECT_EQ(human.m_HumanBoneIndex[i], -1);
        EXPECT_EQ(human.m_ColliderIndex[i], -1);
        sum += human.m_HumanBoneMass[i];
    }
    // The normalised masses add up to 1 except for rounding, hence the tolerance here and the
    // exact comparison for a single mass.
    EXPECT_NEAR(sum, 1.0f, 1e-6f);
    EXPECT_EQ(human.m_HumanBoneMass[8], 24.0f / DefaultMassSum());
    for (int eyeOrJaw : {21, 22, 23})
        EXPECT_EQ(human.m_HumanBoneMass[eyeOrJaw], 0.0f);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(Hand().m_HandBoneIndex[i], -1);
    AvatarConstant constant;
    EXPECT_EQ(constant.m_RootMotionBoneIndex, -1);
    EXPECT_EQ(constant.m_RootMotionBoneX, xform());
    EXPECT_EQ(xform().q, float4(0, 0, 0, 1));

    const std::vector<std::string> bones = BuildHumanBoneNames();
    // 24 body bones are followed by 15 finger bones for each hand, three to a finger. Index 28 is
    // 24 + 3 + 1: past the left thumb's three bones, the second bone of the index finger.
    ASSERT_EQ(bones.size(), 54u);
    EXPECT_EQ(bones[0], "Hips");
    EXPECT_EQ(bones[8], "Chest");
    EXPECT_EQ(bones[23], "Jaw");
    EXPECT_EQ(bones[24], "Left Thumb Proximal");
    EXPECT_EQ(bones[28], "Left Index Intermediate");
    EXPECT_EQ(bones[53], "Right Little Distal");
    const std::vector<std::string> muscles = BuildHumanMuscleNames();
    // 52 body muscles and 20 for each hand make 92. The left hand fills 52 to 71 and the right
    // hand 72 to 91.
    ASSERT_EQ(muscles.size(), 92u);
    EXPECT_EQ(muscles[0], "Spine Front-Back");
    EXPECT_EQ(muscles[51], "Right Hand In-Out");
    EXPECT_EQ(muscles[53], "Left Thumb Spread");
    EXPECT_EQ(muscles[52 + 19], "Left Little 3 Stretched");
    EXPECT_EQ(muscles[91], "Right Little 3 Stretched");
    // The older field names are checked by loading a file that uses them (the avatar's tests).
}

// Identifiers may repeat within a skeleton, and the two map directions settle this differently:
// the forward map takes the first match, while in the reverse map the last writer stays.
TEST(TarvoloAvatarConstant, IndexMapsWithDuplicateIdentifiers)
{
    memory::ChainedAllocator allocator;
    // The first list holds the parents and the second the identifiers, so avatar nodes 1 and 2
    // share identifier 20.
    Skeleton& avatar = MakeSkeleton(allocator, {-1, 0, 1, 2}, {10, 20, 20, 30});
    Skeleton& human = MakeSkeleton(allocator, {-1, 0, 1}, {20, 20, 99});
    // One entry per human node, holding an avatar node index. Identifier 99 has no match in the
    // avatar and gives -1.
    SInt32 forward[3];
    BuildSkeletonIndexMap(forward, human, avatar);
    // Both human nodes with identifier 20 map to the first matching avatar node.
    EXPECT_EQ(forward[0], 1);
    EXPECT_EQ(forward[1], 1);
    EXPECT_EQ(forward[2], -1);
    // One entry per avatar node. Node 2 stays at -1 although its identifier occurs in the human
    // skeleton, because the forward map never points to it.
    SInt32 reverse[4];
    InvertIndexMap(reverse, forward, human, avatar);
    // The later human node wins the shared avatar node.
    EXPECT_EQ(reverse[0], -1);
    EXPECT_EQ(reverse[1], 1);
    EXPECT_EQ(reverse[2], -1);
    EXPECT_EQ(reverse[3], -1);
    EXPECT_EQ(FindIndexByID(avatar, 30), 3);
    EXPECT_EQ(FindIndexByID(avatar, 31), -1);
}

namespace
{
// The field after the array shows whether the reader stopped at the right byte: entries left
// unread would end up in it.
struct StaticHolder
{
    StaticArray<SInt32, 24> values;
    SInt32 after = 0;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferStaticArray(values, "m_HumanBoneIndex", transfer);
        transfer.Transfer(after, "after");
    }
};
} // namespace

// A stored count larger than the capacity must not overflow the array or shift what follows. The
// last 6 of the 30 entries are read past and dropped.
TEST(TarvoloAvatarConstant, StaticArrayStoredWithThirtyEntriesKeepsTwentyFourAndStaysInStep)
{
    SerializeTesting::FixtureBytes bytes;
    bytes.u32(30);
    for (int i = 0; i < 30; ++i)
        bytes.u32((UInt32)(100 + i));
    // The value for the field behind the array. Had the reader stopped after 24 entries, that
    // field would get 124 instead.
    bytes.u32(0x7E57);
    StaticHolder holder;
    ASSERT_TRUE(SerializeTesting::ReadFromBytes(holder, bytes.out));
    EXPECT_EQ(holder.values[0], 100);
    EXPECT_EQ(holder.values[23], 123);
    EXPECT_EQ(holder.after, 0x7E57);
    // Written back: the capacity and its 24 entries.
    const std::vector<UInt8> written = SerializeTesting::WriteToBytes(holder);
    // 4 bytes of count, 96 of entries and 4 for the field behind them: 104 in all.
    ASSERT_EQ(written.size(), 4u + 24u * 4u + 4u);
    UInt32 count;
    std::memcpy(&count, written.data(), 4);
    EXPECT_EQ(count, 24u);
}

// Checks the names, types and order that the type tree reports for the constant, since these
// describe the stream's layout.
TEST(TarvoloAvatarConstant, TypeTreeNodes)
{
    TypeTree root;
    TypeTreeBuilder builder(0, root);
    AvatarConstant constant;
    // The outer field gives the constant a parent, so its own node becomes the first child of
    // root.
    builder.BeginField("Base", "Holder", nullptr, 0);
    builder.Transfer(constant, "m_Avatar");
    builder.EndField();
    const TypeTree& node = *root.m_Children[0];
    EXPECT_EQ(node.m_Type, "AvatarConstant");
    EXPECT_EQ(node.m_Version, 3);
    // The fields are listed in the order they are transferred, which is also their order in the
    // stream.
    const char* const fields[] = {"m_AvatarSkeleton",
                                  "m_AvatarSkeletonPose",
                                  "m_DefaultPose",
                                  "m_SkeletonNameIDArray",
                                  "m_Human",
                                  "m_HumanSkeletonIndexArray",
                                  "m_HumanSkeletonReverseIndexArray",
                                  "m_RootMotionBoneIndex",
                                  "m_RootMotionBoneX",
                                  "m_RootMotionSkeleton",
                                  "m_RootMotionSkeletonPose",
                                  "m_RootMotionSkeletonIndexArray"};
    ASSERT_EQ(node.m_Children.size(), 12u);
    for (size_t i = 0; i < 12; ++i)
        EXPECT_EQ(node.m_Children[i]->m_Name, fields[i]);
    // A link shows up as an OffsetPtr node with a single child named data, so every path through a
    // link needs that extra step.
    const TypeTree* link = FindTypeTreeChildByPath(node, "m_AvatarSkeleton");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->m_Type, "OffsetPtr");
    ASSERT_EQ(link->m_Children.size(), 1u);
    EXPECT_EQ(link->m_Children[0]->m_Name, "data");
    EXPECT_EQ(link->m_Children[0]->m_Type, "Skeleton");
    const TypeTree* nodes = FindTypeTreeChildByPath(node, "m_AvatarSkeleton.data.m_Node");
    ASSERT_NE(nodes, nullptr);
    EXPECT_EQ(nodes->m_Type, "vector");
    const TypeTree* parent = FindTypeTreeChildByPath(*nodes, "Array.data.m_ParentId");
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->m_Type, "int");
    // Fixed arrays carry their own type name, which sets them apart from the vector nodes of
    // linked arrays.
    const TypeTree* bones = FindTypeTreeChildByPath(node, "m_Human.data.m_HumanBoneIndex");
    ASSERT_NE(bones, nullptr);
    EXPECT_EQ(bones->m_Type, "staticvector");
    const TypeTree* x = FindTypeTreeChildByPath(node, "m_RootMotionBoneX");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->m_Type, "xform");
    const TypeTree* lane = FindTypeTreeChildByPath(*x, "s.w");
    ASSERT_NE(lane, nullptr);
    EXPECT_EQ(lane->m_Type, "float");
    EXPECT_EQ(FindTypeTreeChildByPath(*x, "s")->m_Type, "float4");
}

// Covers two stages of refusal. An index out of range still reads and is caught by
// CheckAvatarConstant, whereas a bad count or a short stream makes ReadRecord itself fail.
TEST(TarvoloAvatarConstant, BadConstantsAreRefusedNamingTheField)
{
    memory::ChainedAllocator source;
    const std::vector<UInt8> good = WriteRecord(BuildHumanoidAvatar(source));
    struct Case
    {
        const char* name;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        void (*spoil)(AvatarConstant&);
        const char* field;
    };
    // The avatar skeleton has 20 nodes, so 20 is the first index past its end in the forward map
    // and root bone cases. The reverse map case uses -7 because -1 is the regular entry for an
    // unmapped node. A parent must also come before its child, which is why parent 5 is refused
    // for node 2.
    const Case cases[] = {
        {"parent after child", [](AvatarConstant& c) { c.m_AvatarSkeleton->m_Node[2].m_ParentId = 5; }, "m_ParentId"},
        {"parent beyond", [](AvatarConstant& c) { c.m_AvatarSkeleton->m_Node[2].m_ParentId = 40; }, "m_ParentId"},
        {"axes beyond", [](AvatarConstant& c) { c.m_AvatarSkeleton->m_Node[3].m_AxesId = 20; }, "m_AxesId"},
        {"axes negative", [](AvatarConstant& c) { c.m_AvatarSkeleton->m_Node[3].m_AxesId = -2; }, "m_AxesId"},
        {"human bone", [](AvatarConstant& c) { c.m_Human->m_HumanBoneIndex[5] = 12; }, "m_HumanBoneIndex"},
        {"hand bone", [](AvatarConstant& c) { c.m_Human->m_LeftHand->m_HandBoneIndex[2] = 99; }, "m_HandBoneIndex"},
        {"collider", [](AvatarConstant& c) { c.m_Human->m_ColliderIndex[1] = 3; }, "m_ColliderIndex"},
        {"forward map", [](AvatarConstant& c) { c.m_HumanSkeletonIndexArray[0] = 20; }, "m_HumanSkeletonIndexArray"},
        {"reverse map", [](AvatarConstant& c) { c.m_HumanSkeletonReverseIndexArray[4] = -7; },
         "m_HumanSkeletonReverseIndexArray"},
        {"root map", [](AvatarConstant& c) { c.m_RootMotionSkeletonIndexArray[0] = 21; }, "m_RootMotionSkeletonIndexArray"},
        {"root bone", [](AvatarConstant& c) { c.m_RootMotionBoneIndex = 20; }, "m_RootMotionBoneIndex"},
    };
    // Every case spoils a newly built avatar, so the fault found can only come from its own
    // change.
    for (const Case& c : cases)
    {
        memory::ChainedAllocator allocator;
        AvatarConstant& spoilt = BuildHumanoidAvatar(allocator);
        c.spoil(spoilt);
        memory::ChainedAllocator target;
        AvatarConstant* read = target.Construct<AvatarConstant>();
        std::string failure;
        // The bytes read fine; the check refuses them, naming the field.
        ASSERT_TRUE(ReadRecord(*read, WriteRecord(spoilt), target, failure)) << c.name << failure;
        const std::string fault = CheckAvatarConstant(*read);
        EXPECT_NE(fault.find(c.field), std::string::npos) << c.name << ": " << fault;
    }

    // Counts: a node count differing between m_Node and m_ID, and counts beyond the stream.
    {
        memory::ChainedAllocator allocator;
        AvatarConstant& spoilt = BuildHumanoidAvatar(allocator);
        // m_Count governs both arrays, so a mismatch cannot be written directly. The stream is
        // written with 19 of each and then edited.
        spoilt.m_AvatarSkeleton->m_Count = 19;  // m_Node written with 19, m_ID below with 20
        std::vector<UInt8> bytes = WriteRecord(spoilt);
        // Patch the m_ID count back to 20 and insert the identifier that went missing.
        const size_t idCount = 4 + 19 * 8;
        UInt32 stored;
        std::memcpy(&stored, bytes.data() + idCount, 4);
        // Makes sure the offset really lands on the count before it is overwritten.
        ASSERT_EQ(stored, 19u);
        stored = 20;
        std::memcpy(bytes.data() + idCount, &stored, 4);
        const UInt32 extra = 0xABCD;
        // The new identifier goes behind the 19 stored ones, at byte 156 + 4 + 76 = 236. This
        // keeps the rest of the stream in step, leaving the differing counts as the one fault.
        bytes.insert(bytes.begin() + idCount + 4 + 19 * 4, (const UInt8*)&extra, (const UInt8*)&extra + 4);
        memory::ChainedAllocator target;
        AvatarConstant* read = target.Construct<AvatarConstant>();
        std::string failure;
        EXPECT_FALSE(ReadRecord(*read, bytes, target, failure));
        EXPECT_NE(failure.find("m_ID"), std::string::npos) << failure;
        // The refused skeleton promises no nodes.
        EXPECT_EQ(read->m_AvatarSkeleton->m_Count, 0u);
        EXPECT_EQ(read->m_AvatarSkeleton->m_Node.Get(), nullptr);
    }
    // The cut of 3 bytes ends inside the very first count, the others after many complete fields.
    for (size_t cut : {good.size() / 2, good.size() - 5, (size_t)3})
    {
        std::vector<UInt8> truncated(good.begin(), good.begin() + cut);
        memory::ChainedAllocator target;
        AvatarConstant* read = target.Construct<AvatarConstant>();
        std::string failure;
        EXPECT_FALSE(ReadRecord(*read, truncated, target, failure)) << cut;
    }
    {
        std::vector<UInt8> huge = good;
        // With 8 bytes per node this count promises about 17 GB, so the reader has to compare it
        // with the bytes left before it reserves memory.
        const UInt32 count = 0x7FFFFFFF;
        std::memcpy(huge.data(), &count, 4);  // m_Node's count
        memory::ChainedAllocator target;
        AvatarConstant* read = target.Construct<AvatarConstant>();
        std::string failure;
        EXPECT_FALSE(ReadRecord(*read, huge, target, failure));
        EXPECT_NE(failure.find("m_Node"), std::string::npos) << failure;
        // Nothing of the promised size was reserved: one default block.
        EXPECT_EQ(target.GetFirstBlock()->next, nullptr);
    }
}

// Nearly every field gets a value of its own, so that swapped or skipped fields change the result.
TEST(TarvoloHumanPose, RoundTripAndStaticVectorNodes)
{
    HumanPose pose;
    pose.m_RootX.t = float4(1, 2, 3, 4);
    pose.m_LookAtPosition = float4(5, 6, 7, 8);
    pose.m_LookAtWeight = float4(0.1f, 0.2f, 0.3f, 0.4f);
    // The two weights run in opposite directions: goal 3 has 0.75 and 0.25. Quarters are exact in
    // binary, so the later comparison can be exact.
    for (int g = 0; g < 4; ++g)
    {
        pose.m_GoalArray[g].m_X.q = float4(0, 0, (float)g, 1);
        pose.m_GoalArray[g].m_WeightT = 0.25f * g;
        pose.m_GoalArray[g].m_WeightR = 1.0f - 0.25f * g;
    }
    // The hands get opposite signs, which would reveal a left and right mix-up.
    for (int i = 0; i < 20; ++i)
    {
        pose.m_LeftHandPose.m_DoFArray[i] = (float)i;
        pose.m_RightHandPose.m_DoFArray[i] = -(float)i;
    }
    pose.m_RightHandPose.m_Grab = 0.5f;
    pose.m_LeftHandPose.m_Override = 0.75f;
    for (int i = 0; i < 52; ++i)
        pose.m_DoFArray[i] = 0.01f * i;
    // The expected size adds up to 48 + 32 + 228 + 296 + 212 = 816 bytes.
    const std::vector<UInt8> bytes = WriteRecord(pose);
    // root, two float4, 4 goals of 56 bytes behind a count, two hands of 48 + (4 + 80) + 16, 52
    // muscles behind a count.
    EXPECT_EQ(bytes.size(), 48u + 32u + (4u + 4u * 56u) + 2u * (48u + 84u + 16u) + (4u + 52u * 4u));
    memory::ChainedAllocator allocator;
    HumanPose read;
    std::string failure;
    ASSERT_TRUE(ReadRecord(read, bytes, allocator, failure)) << failure;
    // Comparing the rewritten bytes covers all transferred fields at once; the single values below
    // confirm that they also landed in the right members.
    EXPECT_EQ(WriteRecord(read), bytes);
    EXPECT_EQ(read.m_GoalArray[3].m_WeightR, 0.25f);
    EXPECT_EQ(read.m_RightHandPose.m_DoFArray[19], -19.0f);
    EXPECT_EQ(read.m_DoFArray[51], 0.51f);

    // The same wrapping as for the avatar constant: the pose becomes the first child of root.
    TypeTree root;
    TypeTreeBuilder builder(0, root);
    builder.BeginField("Base", "Holder", nullptr, 0);
    builder.Transfer(pose, "m_DeltaPose");
    builder.EndField();
    const TypeTree& node = *root.m_Children[0];
    EXPECT_EQ(node.m_Type, "HumanPose");
    EXPECT_EQ(FindTypeTreeChildByPath(node, "m_GoalArray")->m_Type, "staticvector");
    // The element type sits two levels below the array field, under its Array node and that node's
    // data child.
    EXPECT_EQ(FindTypeTreeChildByPath(node, "m_GoalArray.Array.data")->m_Type, "HumanGoal");
    EXPECT_EQ(FindTypeTreeChildByPath(node, "m_LeftHandPose")->m_Type, "HandPose");
    EXPECT_EQ(FindTypeTreeChildByPath(node, "m_LeftHandPose.m_DoFArray")->m_Type, "staticvector");
    EXPECT_EQ(FindTypeTreeChildByPath(node, "m_DoFArray.Array.data")->m_Type, "float");
}
