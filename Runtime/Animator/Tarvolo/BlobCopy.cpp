/*
 * Flattens an AvatarMemory and everything its links reach into one byte image, then copies that
 * image into a single allocation usable as an AvatarMemory. RecordBlobWriter opens a block for the
 * root and for each link target, while the Fields overloads name each record's members and call
 * back into the writer, so the two recurse through the whole structure. The image is read back
 * through the structs themselves, so a member added, removed or moved in a struct needs the same
 * change in its Fields overload.
 */
#include "Runtime/Animator/Tarvolo/BlobCopy.h"

#include <cstring>
#include <type_traits>

#include "Runtime/Serialize/Transfers/BlobWriteTransfer.h"

namespace tarvolo
{
namespace
{
class RecordBlobWriter
{
public:
    explicit RecordBlobWriter(BlobWriteTransfer& blob) : m_Blob(blob) {}

    template <class T>
    void Root(const T& record)
    {
        m_Blob.PushBlock(sizeof(T), &record, alignof(T));
        // The Fields overloads are declared after this class; the call finds them when the
        // template is instantiated, by argument-dependent lookup through the writer's namespace.
        Fields(*this, record);
        m_Blob.PopBlock();
    }

    template <class T>
    void Value(const T& value)
    {
        if constexpr (std::is_arithmetic_v<T>)
            m_Blob.TransferValue(value);
        else
            Inline(value);
    }

    // A record held by value: aligned like the record and padded to its size, so that what
    // follows lands where the compiler puts it.
    template <class T>
    void Inline(const T& record)
    {
        // With 20 bytes written and a record of alignment 16 and size 48, the record starts at 32
        // and the padding after its fields brings the block to 80.
        PadTo(Aligned(Written(), alignof(T)));
        const size_t start = Written();
        Fields(*this, record);
        PadTo(start + sizeof(T));
    }

    template <class T>
    void Link(const OffsetPtr<T>& link)
    {
        const T* target = link.Get();
        // The link's slot is written before the target's block is pushed, so that it lands among
        // the fields of the record that owns it. A null link stops there, with no block.
        m_Blob.TransferOffsetPtr(target != nullptr, nullptr, alignof(T));
        if (!target)
            return;
        m_Blob.PushBlock(sizeof(T), target, alignof(T));
        Fields(*this, *target);
        m_Blob.PopBlock();
    }

    // A count and the link to its elements, each element transferred in turn.
    template <class T>
    void Array(UInt32 count, const OffsetPtr<T>& link)
    {
        m_Blob.TransferValue(count);
        ElementsOf(count, link);
    }
    // Elements whose count is stored elsewhere in the record.
    template <class T>
    void ElementsOf(UInt32 count, const OffsetPtr<T>& link)
    {
        const T* elements = link.Get();
        // A count of 0 is written as an absent link even when the pointer is set.
        const bool present = elements && count > 0;
        m_Blob.TransferOffsetPtr(present, nullptr, alignof(T));
        if (!present)
            return;
        // One block holds all elements; Inline pads each record to sizeof(T), which puts element i
        // at i * sizeof(T) as array indexing expects.
        m_Blob.PushBlock(sizeof(T) * count, elements, alignof(T));
        for (UInt32 i = 0; i < count; ++i)
        {
            // Numbers are written directly, elements that are themselves links (told by their
            // value_type) each get a target block, and other records are laid out in place.
            if constexpr (std::is_arithmetic_v<T>)
                m_Blob.TransferValue(elements[i]);
            else if constexpr (requires { typename T::value_type; })
                Link(elements[i]);
            else
                Inline(elements[i]);
        }
        m_Blob.PopBlock();
    }

private:
    // Rounds up to a multiple of alignment, which must be a power of two: 20 with 16 gives 35 &
    // ~15 = 32.
    static size_t Aligned(size_t value, size_t alignment) { return (value + alignment - 1) & ~(alignment - 1); }
    size_t Written() const { return m_Blob.TopBlock().written; }
    void PadTo(size_t position)
    {
        // Writes zero bytes up to position, and nothing if that point is already reached.
        while (Written() < position)
            m_Blob.TransferValue((UInt8)0);
    }

    BlobWriteTransfer& m_Blob;
};

// The fields of each record in memory order.
void Fields(RecordBlobWriter& w, const float4& v)
{
    w.Value(v.x);
    w.Value(v.y);
    w.Value(v.z);
    w.Value(v.w);
}
void Fields(RecordBlobWriter& w, const xform& x)
{
    w.Value(x.t);
    w.Value(x.q);
    w.Value(x.s);
}
template <class B, class I, class F, class V>
void Fields(RecordBlobWriter& w, const ValueArrayTpl<B, I, F, V>& values)
{
    w.Array(values.m_BoolCount, values.m_BoolValues);
    w.Array(values.m_IntCount, values.m_IntValues);
    w.Array(values.m_FloatCount, values.m_FloatValues);
    w.Array(values.m_PositionCount, values.m_PositionValues);
    w.Array(values.m_QuaternionCount, values.m_QuaternionValues);
    w.Array(values.m_ScaleCount, values.m_ScaleValues);
}
void Fields(RecordBlobWriter& w, const ValueArray& values)
{
    // The cast selects the template overload above; without it the call would match this function
    // exactly and recurse without end.
    Fields(w, static_cast<const ValueArrayTpl<bool, SInt32, float, float4>&>(values));
}
void Fields(RecordBlobWriter& w, const ValueArrayMask& mask)
{
    Fields(w, static_cast<const ValueArrayTpl<bool, bool, bool, bool>&>(mask));
}
void Fields(RecordBlobWriter& w, const HumanGoal& goal)
{
    w.Value(goal.m_X);
    w.Value(goal.m_WeightT);
    w.Value(goal.m_WeightR);
}
void Fields(RecordBlobWriter& w, const HandPose& hand)
{
    w.Value(hand.m_GrabX);
    // Fixed arrays lie inside the record, so they are written with neither count nor link.
    for (float dof : hand.m_DoFArray)
        w.Value(dof);
    w.Value(hand.m_Override);
    w.Value(hand.m_CloseOpen);
    w.Value(hand.m_InOut);
    w.Value(hand.m_Grab);
}
void Fields(RecordBlobWriter& w, const HumanPose& pose)
{
    w.Value(pose.m_RootX);
    w.Value(pose.m_LookAtPosition);
    w.Value(pose.m_LookAtWeight);
    for (const HumanGoal& goal : pose.m_GoalArray)
        w.Value(goal);
    w.Value(pose.m_LeftHandPose);
    w.Value(pose.m_RightHandPose);
    for (float dof : pose.m_DoFArray)
        w.Value(dof);
}
void Fields(RecordBlobWriter& w, const MotionOutput& motion)
{
    // The order of this list is the order in the image, so a new transform has to be inserted at
    // its place in the struct.
    for (const xform* x : {&motion.m_DX, &motion.m_MotionX, &motion.m_MotionStartX, &motion.m_MotionStopX,
                           &motion.m_PrevRootX, &motion.m_PrevLeftFootX, &motion.m_PrevRightFootX, &motion.m_TargetX})
        w.Value(*x);
    w.Value(motion.m_GravityWeight);
}
void Fields(RecordBlobWriter& w, const BlendingState& state)
{
    w.Link(state.m_DynamicValuesBlending);
    w.Link(state.m_DynamicValuesBlendingMask);
    w.Link(state.m_MotionBlending);
    w.Link(state.m_HumanPoseBlending);
    w.Value(state.m_BlendFactor);
}
void Fields(RecordBlobWriter& w, const StateMachineMemory& m)
{
    w.Array(m.m_MotionSetCount, m.m_MotionSetAutoWeightArray);
    w.Value(m.m_CurrentStateIndex);
    w.Value(m.m_NextStateIndex);
    w.Value(m.m_TransitionId);
    // These are copied by value into the list, again in struct order; swapping two would compile
    // and silently exchange their values in the copy.
    for (float f : {m.m_CurrentStatePreviousTime, m.m_NextStatePreviousTime, m.m_CurrentStateDuration,
                    m.m_NextStateDuration, m.m_ExitStateDuration, m.m_TransitionTime, m.m_TransitionDuration,
                    m.m_TransitionOffset})
        w.Value(f);
    w.Value(m.m_InInterruptedTransition);
    w.Value(m.m_InTransition);
    w.Value(m.m_ActiveGotoState);
}
void Fields(RecordBlobWriter& w, const ControllerMemory& c)
{
    w.Array(c.m_StateMachineCount, c.m_StateMachineMemory);
    // One count serves both layer arrays, so it is written once here and the arrays go through
    // ElementsOf. Using Array would write it again and shift every field behind it.
    w.Value(c.m_LayerCount);
    w.ElementsOf(c.m_LayerCount, c.m_InteruptedTransitionsBlendingStateArray);
    w.ElementsOf(c.m_LayerCount, c.m_LayerWeights);
    w.Link(c.m_Values);
}
void Fields(RecordBlobWriter& w, const AvatarMemory& m)
{
    // This link brings in the controller's state machines, blending states and values, so the copy
    // shares none of them with the source.
    w.Link(m.m_ControllerMemory);
    w.Value(m.m_AvatarX);
    w.Value(m.m_LeftFootX);
    w.Value(m.m_RightFootX);
    w.Value(m.m_Pivot);
    w.Value(m.m_PivotWeight);
    w.Value(m.m_FirstEval);
    w.Value(m.m_SkeletonPoseOutputReady);
}
} // namespace

void WriteAvatarMemoryBlob(const AvatarMemory& memory, dynamic_array<UInt8>& image)
{
    // Anything the caller had in image is discarded; the blob starts at offset 0.
    image.clear();
    BlobWriteTransfer blob(image, 0, BlobWriteTransfer::kRunningPlatform);
    RecordBlobWriter writer(blob);
    writer.Root(memory);
}

AvatarMemory* CopyAvatarMemory(const AvatarMemory& memory, memory::Allocator& allocator, size_t* size)
{
    dynamic_array<UInt8> image(kMemDynamicArray);
    WriteAvatarMemoryBlob(memory, image);
    void* copy = allocator.Allocate(image.size(), 16);
    // The size is reported even when the allocation fails, so a null result can come with a
    // nonzero size.
    if (size)
        *size = image.size();
    if (!copy)
        return nullptr;
    // The bytes move from the temporary image to their final block with no fixing up afterwards,
    // which works only while links are stored as offsets and not as addresses. The result is a
    // single block, with no separate allocations behind its links.
    std::memcpy(copy, image.data(), image.size());
    return static_cast<AvatarMemory*>(copy);
}
} // namespace tarvolo
