/*
 * Creates evaluation records in allocator memory with their starting values, and writes a skeleton
 * pose into a value array. The creating functions hand the block to the caller, and nothing here
 * frees one. Several defaults matter to the first evaluation, which has no earlier result to build
 * on.
 */
#include "Runtime/Animator/Tarvolo/EvaluationRecords.h"

#include <cstring>
#include <new>

#include "Runtime/Animator/Tarvolo/Memory.h"
#include "Runtime/Animator/Tarvolo/Motion.h"

namespace tarvolo
{
namespace
{
// Raises the requested alignment to what T needs, so asking for 4 with a type that needs 16
// allocates at 16. T is constructed in the block only if the allocation succeeded.
template <class T>
T* AllocateAligned(memory::Allocator& allocator, size_t alignment)
{
    void* block = allocator.Allocate(sizeof(T), alignment < alignof(T) ? alignof(T) : alignment);
    return block ? new (block) T() : nullptr;
}
} // namespace

AvatarInput* NewAvatarInput(memory::Allocator& allocator, size_t alignment)
{
    AvatarInput* input = AllocateAligned<AvatarInput>(allocator, alignment);
    if (!input)
        return nullptr;
    input->m_GotoStateInfos = nullptr;
    input->m_DeltaTime = 0.0f;
    input->m_TargetIndex = -1;
    input->m_TargetTime = 1.0f;
    // Full strength: EvaluateLayers multiplies the feet pivot offset by this, so 0 would switch
    // the correction off.
    input->m_FeetPivotActive = 1.0f;
    input->m_StabilizeFeet = false;
    input->m_ForceStateTime = false;
    input->m_StateTime = 0;
    input->m_LayersAffectMassCenter = 0;
    return input;
}

AvatarMemory* NewAvatarMemory(memory::Allocator& allocator, size_t alignment)
{
    AvatarMemory* memory = AllocateAligned<AvatarMemory>(allocator, alignment);
    if (!memory)
        return nullptr;
    memory->m_ControllerMemory.Set(nullptr);
    memory->m_AvatarX = xform();
    memory->m_LeftFootX = xform();
    memory->m_RightFootX = xform();
    memory->m_Pivot = float4(0.0f, 0.0f, 0.0f, 0.0f);
    memory->m_PivotWeight = 0.5f;
    // Makes EvaluateLayers skip the pivot correction once, so the zero m_Pivot above is not taken
    // for a real foot position.
    memory->m_FirstEval = true;
    memory->m_SkeletonPoseOutputReady = false;
    return memory;
}

LayerConstant* NewLayerConstant(memory::Allocator& allocator, size_t alignment)
{
    LayerConstant* layer = AllocateAligned<LayerConstant>(allocator, alignment);
    if (!layer)
        return nullptr;
    layer->m_StateMachineIndex = 0;
    layer->m_StateMachineMotionSetIndex = 0;
    layer->m_BodyMask = HumanPoseMask();
    layer->m_SkeletonMask.Set(nullptr);
    layer->m_Binding = 0;
    layer->m_LayerBlendingMode = 0;
    layer->m_DefaultWeight = 0.0f;
    layer->m_IKPass = true;
    layer->m_SyncedLayerAffectsTiming = false;
    return layer;
}

EvaluatedClip* NewEvaluatedClips(memory::Allocator& allocator, UInt32 count, size_t alignment)
{
    // Dividing the largest size_t avoids the overflow that multiplying count by the record size
    // could cause.
    if (count == 0 || count > (size_t)-1 / sizeof(EvaluatedClip))
        return nullptr;
    void* block = allocator.Allocate(sizeof(EvaluatedClip) * count,
                                     alignment < alignof(EvaluatedClip) ? alignof(EvaluatedClip) : alignment);
    if (!block)
        return nullptr;
    EvaluatedClip* clips = static_cast<EvaluatedClip*>(block);
    for (UInt32 i = 0; i < count; ++i)
    {
        EvaluatedClip* clip = new (clips + i) EvaluatedClip();
        // All bits set, so a fresh record does not appear to name clip 0 or layer 0.
        clip->m_ClipIndex = 0xFFFFFFFFu;
        clip->m_LayerIndex = 0xFFFFFFFFu;
        clip->m_Weight = 0.0f;
        clip->m_PreviousTime = 0.0f;
        clip->m_Time = 0.0f;
        clip->m_Reverse = false;
    }
    return clips;
}

MotionOutput* InitMotionOutput(MotionOutput* output)
{
    // Null is passed through, so the result of an allocation can be handed in unchecked.
    if (output)
        ResetMotionOutput(*output);
    return output;
}

void SkeletonPoseToValues(const Skeleton& skeleton, const SkeletonPose& pose, const SInt32* skeletonValueMap,
                          ValueArray& values)
{
    if (!skeletonValueMap || pose.m_X.IsNull())
        return;
    // Nodes beyond the shorter of the two counts are left out.
    const UInt32 count = skeleton.m_Count < pose.m_Count ? skeleton.m_Count : pose.m_Count;
    for (UInt32 i = 0; i < count; ++i)
    {
        const xform& x = pose.m_X[i];
        // Node 2 reads map entries 6, 7 and 8. Each component is checked against its own array, so
        // a node may write its rotation while its position and scale are skipped.
        const SInt32 position = skeletonValueMap[3 * i + 0];
        const SInt32 rotation = skeletonValueMap[3 * i + 1];
        const SInt32 scale = skeletonValueMap[3 * i + 2];
        if (position >= 0 && (UInt32)position < values.m_PositionCount)
            values.m_PositionValues[(UInt32)position] = x.t;
        if (rotation >= 0 && (UInt32)rotation < values.m_QuaternionCount)
            values.m_QuaternionValues[(UInt32)rotation] = x.q;
        if (scale >= 0 && (UInt32)scale < values.m_ScaleCount)
            values.m_ScaleValues[(UInt32)scale] = x.s;
    }
}
} // namespace tarvolo
