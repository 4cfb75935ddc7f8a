// The Animator's memory graph: layouts, defaults and the blob copy that moves it as one image.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Animator/Tarvolo/BlobCopy.h"
#include "Runtime/Animator/Tarvolo/RuntimeRecords.h"

using namespace tarvolo;

namespace
{
// Builds Animator memory graphs with known, varied values, copies them through CopyAvatarMemory
// and checks the copies value by value. BuildMemory assembles a graph from MakeValues, MakeMask,
// MakePose and MakeMotion, with seeds that differ between layers so that mixed-up records show.
// ExpectSameMemory walks source and copy together, comparing null states and counts before it
// follows links, and hands the value arrays to ExpectSameValues. The tests move a finished image
// to another address, copy graphs with absent parts, and offer a buffer too small for the image;
// one more pins defaults and field offsets. The allocators own graphs and copies, so they must
// outlive the references taken from them.
template <class T>
T* Array(memory::Allocator& allocator, UInt32 count)
{
    return allocator.ConstructArray<T>(count);
}

// Counts and arrays are set in pairs and must agree, because ExpectSameValues trusts the count
// when it indexes the array. The seed marks the owner: with 10 the floats are 10, 10.5, 11 and
// 11.5 and the second integer is 10, so values taken from another layer's array would differ.
ValueArray* MakeValues(memory::Allocator& allocator, float seed)
{
    ValueArray* values = allocator.Construct<ValueArray>();
    values->m_BoolCount = 3;
    bool* bools = Array<bool>(allocator, 3);
    bools[1] = true;
    values->m_BoolValues.Set(bools);
    values->m_IntCount = 2;
    SInt32* ints = Array<SInt32>(allocator, 2);
    ints[0] = -5;
    ints[1] = (SInt32)seed;
    values->m_IntValues.Set(ints);
    values->m_FloatCount = 4;
    float* floats = Array<float>(allocator, 4);
    for (int i = 0; i < 4; ++i)
        floats[i] = seed + 0.5f * i;
    values->m_FloatValues.Set(floats);
    // One loop fills the three vector arrays. The tuples must share one type for the braced list
    // to be iterable, which holds because the counts have one type and the links another. The base
    // tells the kinds apart: with seed 10, positions begin with (1, 10, -1, 0.25) and scales with
    // (3, 10, -3, 0.25).
    for (auto [count, link, base] : {std::tuple{&values->m_PositionCount, &values->m_PositionValues, 1.0f},
                                     std::tuple{&values->m_QuaternionCount, &values->m_QuaternionValues, 2.0f},
                                     std::tuple{&values->m_ScaleCount, &values->m_ScaleValues, 3.0f}})
    {
        *count = 2;
        float4* v = Array<float4>(allocator, 2);
        v[0] = float4(base, seed, -base, 0.25f);
        v[1] = float4(seed, base, seed, -0.75f);
        link->Set(v);
    }
    return values;
}

// Fills just the float and position masks. The boolean link keeps its null default, which
// ExpectSameMemory relies on when it asks for a null link in the copy.
ValueArrayMask* MakeMask(memory::Allocator& allocator)
{
    ValueArrayMask* mask = allocator.Construct<ValueArrayMask>();
    mask->m_FloatCount = 4;
    bool* floats = Array<bool>(allocator, 4);
    floats[2] = true;
    mask->m_FloatValues.Set(floats);
    mask->m_PositionCount = 2;
    bool* positions = Array<bool>(allocator, 2);
    positions[0] = true;
    mask->m_PositionValues.Set(positions);
    return mask;
}

// Gives the parts of the pose different values so that exchanged goals or hands are noticed. The
// pose comes from Construct, so fields not assigned here keep the values it gave them.
HumanPose* MakePose(memory::Allocator& allocator, float seed)
{
    HumanPose* pose = allocator.Construct<HumanPose>();
    pose->m_RootX.t = float4(seed, 1, 2, 3);
    pose->m_LookAtWeight = float4(0.5f, 0.25f, seed, 1);
    for (int g = 0; g < 4; ++g)
    {
        // The goal's index goes into the rotation and the weight: goal 3 gets q.y = 3 and a
        // translation weight of about 0.3, while goal 0 gets zeros there.
        pose->m_GoalArray[g].m_X.q = float4(0, (float)g, 0, seed);
        pose->m_GoalArray[g].m_WeightT = 0.1f * g;
        pose->m_GoalArray[g].m_WeightR = seed;
    }
    for (int i = 0; i < 20; ++i)
    {
        // The hands have opposite signs, so a copy that swapped them would fail. With seed 7 the
        // left runs from 7 to 26 and the right from -7 to -26.
        pose->m_LeftHandPose.m_DoFArray[i] = seed + i;
        pose->m_RightHandPose.m_DoFArray[i] = -seed - i;
    }
    for (HandPose* hand : {&pose->m_LeftHandPose, &pose->m_RightHandPose})
    {
        hand->m_Override = seed + 0.1f;
        hand->m_CloseOpen = seed + 0.2f;
        hand->m_InOut = seed + 0.3f;
        hand->m_Grab = seed + 0.4f;
    }
    pose->m_LeftHandPose.m_GrabX.s = float4(2, 2, 2, seed);
    for (int i = 0; i < 52; ++i)
        pose->m_DoFArray[i] = seed * 0.01f * i;
    return pose;
}

MotionOutput* MakeMotion(memory::Allocator& allocator, float seed)
{
    MotionOutput* motion = allocator.Construct<MotionOutput>();
    motion->m_DX.t = float4(seed, 0, 0, 0);
    // The fourth lane of the scale carries a 9 although a scale needs three numbers. The later
    // comparison is bytewise, so a copy that moved three lanes would be caught.
    motion->m_TargetX.s = float4(1, seed, 1, 9);
    motion->m_GravityWeight = seed;
    return motion;
}

// A humanoid Animator's memory: two state machines (two and one motion sets), two layers whose
// blending states carry values, masks, motions and poses.
AvatarMemory& BuildMemory(memory::Allocator& allocator, UInt32 layers = 2, bool humanoid = true, bool controller = true)
{
    AvatarMemory& root = *allocator.Construct<AvatarMemory>();
    root.m_AvatarX.t = float4(1, 2, 3, 4);
    root.m_LeftFootX.q = float4(0, 1, 0, 0);
    root.m_RightFootX.s = float4(5, 6, 7, 8);
    root.m_Pivot = float4(0.5f, 0, -0.5f, 1);
    root.m_PivotWeight = 0.3f;
    // Both flags are the opposite of the constructor defaults checked in DefaultsAndLayouts, so a
    // copy that merely default-constructed its root would not pass.
    root.m_FirstEval = false;
    root.m_SkeletonPoseOutputReady = true;
    // Returning here leaves m_ControllerMemory at its null default, which gives the smallest
    // graph: a root with no children.
    if (!controller)
        return root;
    ControllerMemory& c = *allocator.Construct<ControllerMemory>();
    c.m_StateMachineCount = 2;
    // The array is constructed first and its links are set in place afterwards. A link holds an
    // offset rather than an address, so it has to be set where it will stay.
    OffsetPtr<StateMachineMemory>* machines = Array<OffsetPtr<StateMachineMemory>>(allocator, 2);
    for (UInt32 m = 0; m < 2; ++m)
    {
        StateMachineMemory* s = allocator.Construct<StateMachineMemory>();
        // The machines differ in size: machine 0 has two motion sets with weights 0.25 and 1.25,
        // machine 1 has one with weight 1.25. A copier that used one machine's count for both
        // would go wrong.
        s->m_MotionSetCount = 2 - m;
        float* weights = Array<float>(allocator, s->m_MotionSetCount);
        for (UInt32 k = 0; k < s->m_MotionSetCount; ++k)
            weights[k] = 0.25f + k + m;
        s->m_MotionSetAutoWeightArray.Set(weights);
        s->m_CurrentStateIndex = m + 1;
        s->m_NextStateIndex = m + 2;
        s->m_TransitionId = 0xABC0 + m;
        s->m_TransitionTime = 0.4f;
        s->m_ExitStateDuration = 1.25f + m;
        s->m_TransitionOffset = -0.5f;
        s->m_InTransition = true;
        s->m_ActiveGotoState = m == 1;
        machines[m].Set(s);
    }
    c.m_StateMachineMemory.Set(machines);
    c.m_LayerCount = layers;
    // With zero layers neither array is built, so both links stay null beside a zero count.
    // CopiesOfTheEdgeCases depends on this.
    if (layers)
    {
        BlendingState* blending = Array<BlendingState>(allocator, layers);
        float* weights = Array<float>(allocator, layers);
        for (UInt32 l = 0; l < layers; ++l)
        {
            // Layer 0 gets values seeded with 10 and layer 1 with 20; motions use 3 and 4, poses 7
            // and 8. No two records of a kind are alike.
            blending[l].m_DynamicValuesBlending.Set(MakeValues(allocator, 10.0f * (l + 1)));
            blending[l].m_DynamicValuesBlendingMask.Set(MakeMask(allocator));
            // Without a humanoid the motion and pose links stay null, while values and masks are
            // still present in each layer.
            if (humanoid)
            {
                blending[l].m_MotionBlending.Set(MakeMotion(allocator, 3.0f + l));
                blending[l].m_HumanPoseBlending.Set(MakePose(allocator, 7.0f + l));
            }
            blending[l].m_BlendFactor = 0.5f + l;
            weights[l] = 1.0f - 0.25f * l;
        }
        c.m_InteruptedTransitionsBlendingStateArray.Set(blending);
        c.m_LayerWeights.Set(weights);
    }
    // The controller's own values use seed 99, away from the layers' 10 and 20, so a link that led
    // to a layer's values would be noticed.
    c.m_Values.Set(MakeValues(allocator, 99.0f));
    root.m_ControllerMemory.Set(&c);
    return root;
}

// Compares two value arrays kind by kind. Each count is asserted before its loop, as a mismatch
// would let the loop read past the shorter array. A failed ASSERT ends this helper alone; the
// caller carries on.
void ExpectSameValues(const ValueArray& a, const ValueArray& b)
{
    ASSERT_EQ(a.m_BoolCount, b.m_BoolCount);
    for (UInt32 i = 0; i < a.m_BoolCount; ++i)
    {
        EXPECT_EQ(a.m_BoolValues[i], b.m_BoolValues[i]);
    }
    ASSERT_EQ(a.m_IntCount, b.m_IntCount);
    for (UInt32 i = 0; i < a.m_IntCount; ++i)
    {
        EXPECT_EQ(a.m_IntValues[i], b.m_IntValues[i]);
    }
    ASSERT_EQ(a.m_FloatCount, b.m_FloatCount);
    for (UInt32 i = 0; i < a.m_FloatCount; ++i)
    {
        EXPECT_EQ(a.m_FloatValues[i], b.m_FloatValues[i]);
    }
    ASSERT_EQ(a.m_PositionCount, b.m_PositionCount);
    ASSERT_EQ(a.m_QuaternionCount, b.m_QuaternionCount);
    ASSERT_EQ(a.m_ScaleCount, b.m_ScaleCount);
    // One index serves three arrays, so the position count must not exceed the quaternion and
    // scale counts. MakeValues gives each of them 2.
    for (UInt32 i = 0; i < a.m_PositionCount; ++i)
    {
        EXPECT_EQ(a.m_PositionValues[i], b.m_PositionValues[i]);
        EXPECT_EQ(a.m_QuaternionValues[i], b.m_QuaternionValues[i]);
        EXPECT_EQ(a.m_ScaleValues[i], b.m_ScaleValues[i]);
        // Checks the second argument, the copy: its vectors must start on a 16-byte boundary
        // inside the image, not just at the image's own start.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(b.m_PositionValues.Get()) % 16, 0u);
    }
}

// Walks both graphs side by side; every value and every link's presence must agree, and every
// link of the copy must lead inside [begin, end).
void ExpectSameMemory(const AvatarMemory& a, const AvatarMemory& b, const UInt8* begin, const UInt8* end)
{
    // The range is half-open: begin itself is inside, while end, one past the last byte, is not.
    auto inside = [&](const void* p) {
        const UInt8* q = static_cast<const UInt8*>(p);
        return q >= begin && q < end;
    };
    EXPECT_EQ(a.m_AvatarX, b.m_AvatarX);
    EXPECT_EQ(a.m_LeftFootX, b.m_LeftFootX);
    EXPECT_EQ(a.m_RightFootX, b.m_RightFootX);
    EXPECT_EQ(a.m_Pivot, b.m_Pivot);
    EXPECT_EQ(a.m_PivotWeight, b.m_PivotWeight);
    EXPECT_EQ(a.m_FirstEval, b.m_FirstEval);
    EXPECT_EQ(a.m_SkeletonPoseOutputReady, b.m_SkeletonPoseOutputReady);
    // Null state is compared first because the lines below dereference both links. Two null links
    // count as equal and end the walk.
    ASSERT_EQ(a.m_ControllerMemory.IsNull(), b.m_ControllerMemory.IsNull());
    if (a.m_ControllerMemory.IsNull())
        return;
    const ControllerMemory& ca = *a.m_ControllerMemory;
    const ControllerMemory& cb = *b.m_ControllerMemory;
    EXPECT_TRUE(inside(&cb));
    ASSERT_EQ(ca.m_StateMachineCount, cb.m_StateMachineCount);
    for (UInt32 m = 0; m < ca.m_StateMachineCount; ++m)
    {
        const StateMachineMemory& sa = *ca.m_StateMachineMemory[m];
        const StateMachineMemory& sb = *cb.m_StateMachineMemory[m];
        EXPECT_TRUE(inside(&sb));
        ASSERT_EQ(sa.m_MotionSetCount, sb.m_MotionSetCount);
        for (UInt32 k = 0; k < sa.m_MotionSetCount; ++k)
        {
            EXPECT_EQ(sa.m_MotionSetAutoWeightArray[k], sb.m_MotionSetAutoWeightArray[k]);
        }
        // Compares the fields from m_CurrentStateIndex onwards as raw bytes. Starting there skips
        // the link before it, whose offset may rightly differ between source and copy, and the
        // last byte of the record is left out.
        EXPECT_EQ(0, std::memcmp(&sa.m_CurrentStateIndex, &sb.m_CurrentStateIndex,
                                 sizeof(StateMachineMemory) - offsetof(StateMachineMemory, m_CurrentStateIndex) - 1));
    }
    ASSERT_EQ(ca.m_LayerCount, cb.m_LayerCount);
    ASSERT_EQ(ca.m_LayerWeights.IsNull(), cb.m_LayerWeights.IsNull());
    // With zero layers both arrays are null on both sides, and the loop below then runs no
    // iteration, so nothing null is indexed.
    ASSERT_EQ(ca.m_InteruptedTransitionsBlendingStateArray.IsNull(), cb.m_InteruptedTransitionsBlendingStateArray.IsNull());
    for (UInt32 l = 0; l < ca.m_LayerCount; ++l)
    {
        EXPECT_EQ(ca.m_LayerWeights[l], cb.m_LayerWeights[l]);
        const BlendingState& ba = ca.m_InteruptedTransitionsBlendingStateArray[l];
        const BlendingState& bb = cb.m_InteruptedTransitionsBlendingStateArray[l];
        EXPECT_EQ(ba.m_BlendFactor, bb.m_BlendFactor);
        ExpectSameValues(*ba.m_DynamicValuesBlending, *bb.m_DynamicValuesBlending);
        const ValueArrayMask& ma = *ba.m_DynamicValuesBlendingMask;
        const ValueArrayMask& mb = *bb.m_DynamicValuesBlendingMask;
        ASSERT_EQ(ma.m_FloatCount, mb.m_FloatCount);
        // Looks at the two entries that MakeMask sets to true, float 2 and position 0.
        EXPECT_EQ(mb.m_FloatValues[2], ma.m_FloatValues[2]);
        EXPECT_EQ(mb.m_PositionValues[0], ma.m_PositionValues[0]);
        EXPECT_TRUE(mb.m_BoolValues.IsNull());
        ASSERT_EQ(ba.m_MotionBlending.IsNull(), bb.m_MotionBlending.IsNull());
        ASSERT_EQ(ba.m_HumanPoseBlending.IsNull(), bb.m_HumanPoseBlending.IsNull());
        if (!ba.m_MotionBlending.IsNull())
        {
            // The record is aligned to 16 and its size rounded up to match. Eight 48-byte
            // transforms and one float make 388 bytes, rounded to 400, so the 12 bytes of padding
            // at the end are left out.
            EXPECT_EQ(0, std::memcmp(ba.m_MotionBlending.Get(), bb.m_MotionBlending.Get(), sizeof(MotionOutput) - 12));
        }
        if (!ba.m_HumanPoseBlending.IsNull())
        {
            // Field by field: the goals' padding is not part of the values.
            const HumanPose& pa = *ba.m_HumanPoseBlending;
            const HumanPose& pb = *bb.m_HumanPoseBlending;
            EXPECT_EQ(0, std::memcmp(&pa, &pb, offsetof(HumanPose, m_GoalArray)));
            for (int g = 0; g < 4; ++g)
            {
                // Stops after m_WeightR, which sits at offset 52: 56 bytes are compared. The
                // goal's size is a multiple of 16, so at least 8 more bytes follow that hold no
                // compared value.
                EXPECT_EQ(0, std::memcmp(&pa.m_GoalArray[g], &pb.m_GoalArray[g], offsetof(HumanGoal, m_WeightR) + 4));
            }
            EXPECT_EQ(0, std::memcmp(&pa.m_LeftHandPose, &pb.m_LeftHandPose,
                                     sizeof(HumanPose) - offsetof(HumanPose, m_LeftHandPose)));
        }
    }
    ExpectSameValues(*ca.m_Values, *cb.m_Values);
}
} // namespace

TEST(TarvoloRuntimeRecords, DefaultsAndLayouts)
{
    AvatarMemory memory;
    EXPECT_TRUE(memory.m_ControllerMemory.IsNull());
    EXPECT_EQ(memory.m_AvatarX, xform());
    EXPECT_EQ(memory.m_Pivot, float4(0, 0, 0, 0));
    EXPECT_EQ(memory.m_PivotWeight, 0.5f);
    EXPECT_TRUE(memory.m_FirstEval);
    EXPECT_FALSE(memory.m_SkeletonPoseOutputReady);
    MotionOutput motion;
    EXPECT_EQ(motion.m_TargetX, xform());
    EXPECT_EQ(motion.m_GravityWeight, 0.0f);
    EvaluatedClip empty;
    EXPECT_EQ(empty.m_ClipIndex, 0xFFFFFFFFu);
    EXPECT_EQ(empty.m_LayerIndex, 0xFFFFFFFFu);
    AvatarInput input;
    EXPECT_EQ(input.m_TargetIndex, -1);
    EXPECT_EQ(input.m_TargetTime, 1.0f);
    EXPECT_EQ(input.m_FeetPivotActive, 1.0f);
    // One expectation covers three flags: any of them being true makes the whole expression true
    // and fails it.
    EXPECT_FALSE(input.m_StabilizeFeet || input.m_ForceStateTime || input.m_LayersAffectMassCenter);

    // Records with vector lanes are 16-byte aligned and padded to 16; links align like pointers.
    struct Layout
    {
        const char* name;
        size_t size, alignment;
    };
    const Layout layouts[] = {
        {"AvatarMemory", sizeof(AvatarMemory), alignof(AvatarMemory)},
        {"MotionOutput", sizeof(MotionOutput), alignof(MotionOutput)},
        {"HumanPose", sizeof(HumanPose), alignof(HumanPose)},
        {"HandPose", sizeof(HandPose), alignof(HandPose)},
        {"HumanGoal", sizeof(HumanGoal), alignof(HumanGoal)},
        {"xform", sizeof(xform), alignof(xform)},
    };
    for (const Layout& l : layouts)
    {
        EXPECT_EQ(l.alignment, 16u) << l.name;
        EXPECT_EQ(l.size % 16, 0u) << l.name;
    }
    EXPECT_EQ(alignof(ControllerMemory), alignof(void*));
    EXPECT_EQ(alignof(StateMachineMemory), alignof(void*));
    EXPECT_EQ(offsetof(HumanPose, m_LookAtPosition), 48u);
    EXPECT_EQ(offsetof(HumanPose, m_LookAtWeight), 64u);
    // A hand pose starts with a 48-byte transform and 20 floats, 48 + 80 = 128. Four floats
    // follow, which puts m_Grab at 128 + 12 = 140.
    EXPECT_EQ(offsetof(HandPose, m_Override), 128u);
    EXPECT_EQ(offsetof(HandPose, m_Grab), 140u);
    EXPECT_EQ(offsetof(HumanGoal, m_WeightR), 52u);
    // The controller link padded to 16, three 48-byte transforms, the 16-byte pivot and the 4-byte
    // weight add up to 16 + 144 + 16 + 4 = 180.
    EXPECT_EQ(offsetof(AvatarMemory, m_FirstEval), 180u);
    EXPECT_EQ(offsetof(StateMachineMemory, m_InInterruptedTransition), 68u);
}

TEST(TarvoloRuntimeRecords, AHumanoidMemoryGraphCopiedAsOneImageWorksWhereverItIsMoved)
{
    memory::ChainedAllocator allocator;
    const AvatarMemory& source = BuildMemory(allocator);
    memory::ChainedAllocator owner;
    size_t size = 0;
    AvatarMemory* copy = CopyAvatarMemory(source, owner, &size);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(copy) % 16, 0u);
    // The root lies at the start of the image, so its address and the reported size bound the
    // whole copy.
    const UInt8* begin = reinterpret_cast<const UInt8*>(copy);
    ExpectSameMemory(source, *copy, begin, begin + size);

    // Moved byte for byte to another address, it reads the same values there.
    std::vector<float4> moved((size + 15) / 16 + 1);
    // Nothing is patched after the move. The links must therefore hold distances within the image,
    // since stored addresses would still lead into the first copy and fail the range check. The
    // float4 elements of the buffer give it room in 16-byte steps.
    std::memcpy(static_cast<void*>(moved.data()), copy, size);
    const AvatarMemory& there = *reinterpret_cast<const AvatarMemory*>(moved.data());
    const UInt8* movedBegin = reinterpret_cast<const UInt8*>(moved.data());
    ExpectSameMemory(source, there, movedBegin, movedBegin + size);

    // The copy of a copy is the same image.
    dynamic_array<UInt8> first, second;
    // One blob is written from the scattered source graph and the other from the moved image.
    // Equal results mean that the layout follows from the graph's contents and not from where its
    // records lie.
    WriteAvatarMemoryBlob(source, first);
    WriteAvatarMemoryBlob(there, second);
    // The comparison covers length and every byte, padding included, so the writer must produce
    // the same padding bytes on each run.
    EXPECT_EQ(std::vector<UInt8>(first.begin(), first.end()), std::vector<UInt8>(second.begin(), second.end()));
}

TEST(TarvoloRuntimeRecords, CopiesOfTheEdgeCases)
{
    memory::ChainedAllocator allocator;
    memory::ChainedAllocator owner;
    // No controller: the root alone.
    size_t size = 0;
    // The image is exactly one root record, as there is no link to follow.
    AvatarMemory* alone = CopyAvatarMemory(BuildMemory(allocator, 2, true, false), owner, &size);
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(size, sizeof(AvatarMemory));
    EXPECT_TRUE(alone->m_ControllerMemory.IsNull());
    EXPECT_EQ(alone->m_PivotWeight, 0.3f);

    // No layers: null blending and weight arrays, zero counts, and the copy still valid.
    const AvatarMemory& noLayers = BuildMemory(allocator, 0);
    AvatarMemory* copied = CopyAvatarMemory(noLayers, owner, &size);
    ASSERT_NE(copied, nullptr);
    const UInt8* begin = reinterpret_cast<const UInt8*>(copied);
    ExpectSameMemory(noLayers, *copied, begin, begin + size);
    EXPECT_EQ(copied->m_ControllerMemory->m_LayerCount, 0u);
    // A null link is stored as offset 0, so the raw offset is checked here besides the null state.
    EXPECT_EQ(copied->m_ControllerMemory->m_LayerWeights.GetOffset(), 0);
    EXPECT_EQ(copied->m_ControllerMemory->m_InteruptedTransitionsBlendingStateArray.GetOffset(), 0);

    // A generic avatar without a root-motion bone: null motion and pose links stored as offset 0
    // (the whole 8-byte slot) in the copy.
    const AvatarMemory& generic = BuildMemory(allocator, 2, false);
    AvatarMemory* genericCopy = CopyAvatarMemory(generic, owner, &size);
    ASSERT_NE(genericCopy, nullptr);
    for (UInt32 l = 0; l < 2; ++l)
    {
        const BlendingState& state = genericCopy->m_ControllerMemory->m_InteruptedTransitionsBlendingStateArray[l];
        SInt64 slot;
        // Reads the slot as raw bytes, so that leftovers in any part of its 8 bytes show, which a
        // question to the link itself might not reveal.
        std::memcpy(&slot, &state.m_MotionBlending, 8);
        EXPECT_EQ(slot, 0);
        std::memcpy(&slot, &state.m_HumanPoseBlending, 8);
        EXPECT_EQ(slot, 0);
        EXPECT_FALSE(state.m_DynamicValuesBlending.IsNull());
    }
    begin = reinterpret_cast<const UInt8*>(genericCopy);
    ExpectSameMemory(generic, *genericCopy, begin, begin + size);

    // An allocator that cannot hold the image refuses the copy.
    alignas(16) UInt8 small[64];
    // The root record alone is larger than 64 bytes, since m_FirstEval already sits at offset 180.
    // The copy must report this with null.
    memory::InPlaceAllocator tiny(small, sizeof(small));
    EXPECT_EQ(CopyAvatarMemory(generic, tiny), nullptr);
}
