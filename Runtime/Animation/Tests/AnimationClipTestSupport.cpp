/*
 * Builds small legacy clips and Animation components for tests. NewPositionClip sets up the needed
 * classes itself; AddAnimation does not, so EnsureAnimationClasses or NewPositionClip has to run
 * before it. The clips are filled through their curve lists directly and then sent through
 * OnAfterLoad.
 */
#include "Runtime/Animation/Tests/AnimationTestSupport.h"

#include "Runtime/Animation/AnimationModuleRegistration.h"
#include "Runtime/Animation/LegacyAnimationManager.h"
#include "Runtime/Core/GameObjects/GameObject.h"

namespace AnimationTesting
{
void EnsureAnimationClasses()
{
    RegisterAnimationClasses();
    // The lookups let tests call this again without registering a class twice.
    if (!Object::FindClassRecord(Animation::ClassID))
        Animation::RegisterClass();
    if (!Object::FindClassRecord(AnimationClip::ClassID))
        AnimationClip::RegisterClass();
    if (!GetLegacyAnimationManager())
        Animation::InitializeClass();
}

AnimationClip& NewPositionClip(const char* name, float length, int wrapMode, const Vector3f& a, const Vector3f& b,
                               const char* path)
{
    EnsureAnimationClasses();
    auto* clip =
        static_cast<AnimationClip*>(Object::Produce(AnimationClip::ClassID, 0, kMemAnimation, kCreateAndRegister));
    clip->SetName(name);
    clip->SetAnimationType(AnimationClip::kLegacy);
    clip->SetWrapMode(wrapMode);
    Vector3Curve curve;
    curve.path = path;
    // The chord's slope at both keys gives a straight line: from 0 to 4 in 2 seconds it is 2 per
    // second. The length must not be 0, as it is the divisor.
    const Vector3f slope = (b - a) / length;
    KeyframeTpl<Vector3f> first(0.0f, a), last(length, b);
    first.inSlope = first.outSlope = last.inSlope = last.outSlope = slope;
    curve.curve.GetKeys().push_back(first);
    curve.curve.GetKeys().push_back(last);
    curve.curve.InvalidateCache();
    clip->GetPositionCurves().push_back(curve);
    clip->OnAfterLoad(0);
    return *clip;
}

void AddRotationCurve(AnimationClip& clip, const char* path, const Quaternionf& q, float length)
{
    QuaternionCurve curve;
    curve.path = path;
    // Both keys hold q, so the rotation stays constant over the length.
    KeyframeTpl<Quaternionf> first(0.0f, q), last(length, q);
    curve.curve.GetKeys().push_back(first);
    curve.curve.GetKeys().push_back(last);
    curve.curve.InvalidateCache();
    clip.GetRotationCurves().push_back(curve);
    clip.OnAfterLoad(0);
}

Animation& AddAnimation(Corva::GameObject& gameObject, const std::vector<AnimationClip*>& clips)
{
    auto* animation = static_cast<Animation*>(Object::Produce(Animation::ClassID, 0, kMemAnimation, kCreateAndRegister));
    // Set, like the clips, before OnAfterLoad, so the component is complete when it loads.
    animation->SetPlayAutomatically(false);
    for (AnimationClip* clip : clips)
        animation->GetClips().push_back(PPtr<AnimationClip>(clip));
    gameObject.AddComponentInternal(*animation);
    animation->OnAfterLoad(0);
    return *animation;
}

} // namespace AnimationTesting
