#include "Runtime/Animation/Tests/AnimationTestSupport.h"

#include "Runtime/Animation/AnimationBinder.h"
#include "Runtime/Animation/AnimationModuleRegistration.h"
#include "Runtime/Animation/LegacyAnimationManager.h"
#include "Runtime/Camera/Renderers/Tests/MeshRendererTestSupport.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Modules/AnimationBindingRegistry.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"

namespace AnimationTesting
{
void EnsureAnimationEngine()
{
    static const bool done = [] {
        RegisterAnimationClasses();
        if (!GetAnimationBindingRegistry())
            CreateAnimationBindingRegistry();
        if (!AnimationBinder::GetTypeTreeCache())
            AnimationBinder::CreateTypeTreeCache();
        MeshRendererTesting::EnsureEngineInitialized();
        return true;
    }();
    (void)done;
}

AnimationClip& NewPositionClip(const char* name, float length, int wrapMode, const Vector3f& a, const Vector3f& b,
                               const char* path)
{
    EnsureAnimationEngine();
    auto* clip =
        static_cast<AnimationClip*>(Object::Produce(AnimationClip::ClassID, 0, kMemAnimation, kCreateAndRegister));
    clip->SetName(name);
    clip->SetAnimationType(AnimationClip::kLegacy);
    clip->SetWrapMode(wrapMode);
    Vector3Curve curve;
    curve.path = path;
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
    animation->SetPlayAutomatically(false);
    for (AnimationClip* clip : clips)
        animation->GetClips().push_back(PPtr<AnimationClip>(clip));
    gameObject.AddComponentInternal(*animation);
    animation->OnAfterLoad(0);
    return *animation;
}

void AnimationWorld::SetUp()
{
    EnsureAnimationEngine();
    time = static_cast<TimeManager*>(CreateGameManagerFromCode(TimeManager::ClassID));
    SetGlobalManager(kTimeManagerSlot, time);
    time->SetTime(0.0);
}

void AnimationWorld::TearDown()
{
    // Roots only: a child goes with its parent.
    std::vector<int> ids;
    for (Corva::GameObject* gameObject : objects)
        if (!gameObject->GetTransform()->GetParent())
            ids.push_back(gameObject->GetInstanceID());
    for (int id : ids)
        if (Object* object = FindInstanceID(id))
            GameObjectTesting::DestroyHierarchy(*static_cast<Corva::GameObject*>(object));
    objects.clear();
    SetGlobalManager(kTimeManagerSlot, nullptr);
    DestroySingleObject(time);
}

void AnimationWorld::Advance(double now, bool fixedStep)
{
    time->SetTime(now);
    GetLegacyAnimationManager()->Update(now, fixedStep);
}

Corva::GameObject& AnimationWorld::NewObject(const char* name)
{
    Corva::GameObject& gameObject = GameObjectTesting::MakeGameObject(name);
    objects.push_back(&gameObject);
    return gameObject;
}

Vector3f AnimationWorld::RootPosition(Corva::GameObject& gameObject)
{
    return gameObject.GetTransform()->GetLocalPosition();
}
} // namespace AnimationTesting
