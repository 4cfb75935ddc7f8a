/*
 * Fills a clip and a controller directly in memory, building their constants in the allocators
 * that the assets themselves own, so the data lives as long as its asset's allocator keeps it.
 * TransformBinding makes the bindings that SetDenseGenericCurves turns into a sample layout, and
 * SetOneLayerController then takes finished clips and ties states, clip references and names
 * together by position. The constants are handed over through the assets' setters after they have
 * been allocated and filled.
 */
#include "Runtime/Animator/AnimatorAssetBuilders.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/Tarvolo/ClipMuscleConstant.h"
#include "Runtime/Animator/Tarvolo/OneLayerController.h"
#include "Runtime/Animator/Tarvolo/PathHash.h"

namespace AnimatorAssetBuilders
{
namespace
{
constexpr UInt16 kTransformClassID = 4;

// Gives the number of float curves one binding takes up in a frame. A transform rotation is a
// quaternion and takes 4, the other transform channels 3, and a binding of another class a single
// value.
UInt32 ComponentCount(const GenericBinding& binding)
{
    if (binding.classID != kTransformClassID)
        return 1;
    return binding.attribute == 2 ? 4 : 3;
}
} // namespace

GenericBinding TransformBinding(const char* path, UInt32 channel)
{
    GenericBinding binding;
    // The root's empty path is given hash 0 directly, and a deeper path its CRC-32. The path is
    // dereferenced at once, so it must not be null.
    binding.path = *path ? tarvolo::CRC32String(path) : 0;
    binding.attribute = channel;
    binding.classID = kTransformClassID;
    return binding;
}

void SetDenseGenericCurves(AnimationClip& clip, const std::vector<GenericBinding>& bindings,
                           const std::vector<float>& frames, UInt32 frameCount, float sampleRate, bool loop,
                           UInt32 extraCurves)
{
    UInt32 curves = extraCurves;
    for (const GenericBinding& binding : bindings)
        curves += ComponentCount(binding);
    tarvolo::memory::ChainedAllocator& allocator = clip.GetMuscleClipAllocator();
    auto* muscle = allocator.Construct<tarvolo::ClipMuscleConstant>();
    auto* data = allocator.Construct<tarvolo::Clip>();
    // Samples are stored frame after frame. A position and a rotation binding with 1 extra curve
    // give 3 + 4 + 1 = 8 curves, so 3 frames need 24 floats and curve c of the last frame sits at
    // 16 + c.
    const UInt32 count = curves * frameCount;
    float* samples = count ? allocator.ConstructArray<float>(count) : nullptr;
    auto* deltas = curves ? allocator.ConstructArray<tarvolo::ValueDelta>(curves) : nullptr;
    // Null is a failure only where something was asked for, since zero curves or frames leave
    // their arrays null on purpose. Returning here comes before any setter is called on the clip.
    if (!muscle || !data || (count && !samples) || (curves && !deltas))
        return;
    for (UInt32 i = 0; i < count && i < frames.size(); ++i)
        samples[i] = frames[i];
    data->m_DenseClip.m_CurveCount = curves;
    data->m_DenseClip.m_FrameCount = (SInt32)frameCount;
    data->m_DenseClip.m_SampleRate = sampleRate;
    data->m_DenseClip.m_BeginTime = 0.0f;
    data->m_DenseClip.m_SampleArraySize = count;
    data->m_DenseClip.m_SampleArray.Set(samples);
    muscle->m_Clip.Set(data);
    // -1 marks an index as naming no curve. A caller with motion curves overwrites the entries it
    // needs afterwards.
    for (int i = 0; i < tarvolo::kClipMuscleIndexCount; ++i)
        muscle->m_IndexArray[i] = -1;
    // The start and stop values of every curve (additive layers and loop blending read them).
    for (UInt32 c = 0; c < curves && frameCount; ++c)
        deltas[c] = {samples[c], samples[(frameCount - 1) * curves + c]};
    muscle->m_ValueArrayDeltaCount = curves;
    muscle->m_ValueArrayDelta.Set(deltas);
    muscle->m_StartTime = 0.0f;
    // The length counts the steps between frames, not the frames: 31 frames at 30 per second last
    // 30 / 30 = 1 second. A single frame or a rate of zero gives length 0 and avoids the division.
    muscle->m_StopTime = frameCount > 1 && sampleRate > 0.0f ? (float)(frameCount - 1) / sampleRate : 0.0f;
    muscle->m_LoopTime = loop;
    clip.SetAnimationType(AnimationClip::kGeneric);
    clip.SetSampleRate(sampleRate);
    clip.GetBindingConstant().genericBindings.assign(bindings.data(), bindings.data() + bindings.size());
    clip.SetMuscleClip(muscle, (UInt32)(sizeof(tarvolo::ClipMuscleConstant) + sizeof(tarvolo::Clip) + 4 * count));
}

void SetOneLayerController(AnimatorController& controller, const std::vector<AnimationClip*>& clips)
{
    std::vector<UInt32> ids;
    // ids[i] belongs to clips[i] through the whole function, and each clip is dereferenced, so
    // none may be null.
    for (AnimationClip* clip : clips)
        ids.push_back(tarvolo::CRC32String(clip->GetName()));
    tarvolo::memory::ChainedAllocator& allocator = controller.GetConstantAllocator();
    tarvolo::ControllerConstant* constant =
        tarvolo::CreateOneLayerController(ids.data(), (UInt32)ids.size(), nullptr, nullptr, allocator);
    controller.SetControllerConstant(constant, constant ? (UInt32)sizeof(*constant) : 0);
    controller.GetClipReferences().clear();
    // The references keep the order of the ids, because state i finds its clip by position. Old
    // references are cleared first, or they would shift the new ones.
    for (AnimationClip* clip : clips)
        controller.GetClipReferences().push_back(PPtr<AnimationClip>(clip));
    // Clips that share a name share a hash, so they end up with one entry in the table.
    for (size_t i = 0; i < ids.size(); ++i)
        controller.GetTOS()[ids[i]] = clips[i]->GetName();
}
} // namespace AnimatorAssetBuilders
