#pragma once
// A generic avatar whose root-motion bone is its node 1 ("Hips") and a looping dense clip whose
// motion curves stride along z at kStrideSpeed units a second without turning: the update-pass
// tests move objects by its root motion, with and without the physics components that take it.

#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/AnimatorAssetBuilders.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/Tarvolo/ClipMuscleConstant.h"
#include "Runtime/Animator/Tarvolo/PathHash.h"
#include "Runtime/Animator/Tarvolo/RuntimeSetBuilders.h"
#include "Runtime/Animator/Tarvolo/Tests/TarvoloTestSupport.h"

namespace RootMotionRig
{
constexpr UInt32 kFrames = 11;
constexpr float kRate = 10.0f;
// The motion curves' z over the one-second clip: 0.2 a frame.
constexpr double kStrideSpeed = 2.0;

// The root node and Hips (its path hash), with the root alone as the root-motion chain.
inline Avatar& MakeAvatar()
{
    auto* avatar = static_cast<Avatar*>(Object::Produce(Avatar::ClassID, 0, kMemAnimation, kCreateAndRegister));
    tarvolo::memory::ChainedAllocator& constants = avatar->GetConstantAllocator();
    tarvolo::Skeleton& skeleton =
        tarvolo::testdata::MakeSkeleton(constants, {-1, 0}, {0, tarvolo::CRC32String("Hips")});
    tarvolo::SkeletonPose* pose = constants.Construct<tarvolo::SkeletonPose>();
    pose->m_Count = 2;
    pose->m_X.Set(constants.ConstructArray<tarvolo::xform>(2));
    tarvolo::Skeleton& chain = tarvolo::testdata::MakeSkeleton(constants, {-1}, {0});
    tarvolo::SkeletonPose* chainPose = constants.Construct<tarvolo::SkeletonPose>();
    chainPose->m_Count = 1;
    chainPose->m_X.Set(constants.ConstructArray<tarvolo::xform>(1));
    tarvolo::AvatarConstant* constant = tarvolo::CreateAvatarConstant(&skeleton, pose, pose, nullptr, &chain, 1,
                                                                      tarvolo::xform(), constants);
    constant->m_RootMotionSkeletonPose.Set(chainPose);
    avatar->SetAsset(constant);
    return *avatar;
}

// Hips held at (0, 1, 0); the motion's position (3 curves) and rotation (4) after it, pointed at by
// the muscle constant's index array, ending 2 units along z with no turn.
inline AnimationClip& MakeStrideClip()
{
    auto* clip = static_cast<AnimationClip*>(Object::Produce(AnimationClip::ClassID, 0, kMemAnimation, kCreateAndRegister));
    clip->SetName("Stride");
    std::vector<float> frames;
    for (UInt32 f = 0; f < kFrames; ++f)
        for (float v : {0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.2f * (float)f, 0.0f, 0.0f, 0.0f, 1.0f})
            frames.push_back(v);
    AnimatorAssetBuilders::SetDenseGenericCurves(*clip, {AnimatorAssetBuilders::TransformBinding("Hips", 1)}, frames,
                                                 kFrames, kRate, false, 7);
    tarvolo::ClipMuscleConstant& muscle = *clip->GetMuscleClip();
    for (int c = 0; c < 7; ++c)
        muscle.m_IndexArray[c] = 3 + c;
    muscle.m_MotionStopX.t = tarvolo::float4(0, 0, (float)kStrideSpeed, 0);
    return *clip;
}
} // namespace RootMotionRig
