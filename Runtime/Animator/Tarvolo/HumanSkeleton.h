#pragma once
// The humanoid solvers over an avatar's human skeleton: muscles to bone rotations and the body frame
// of a pose (bone centres, mass centre, body rotation), the twist distribution of the limbs, the
// limb goal solvers, the look-at and goal IK pass, and the retargeting of a human pose onto the
// skeleton. Plain functions over the records; nothing allocates, nothing is reported.

#include "Runtime/Animator/Tarvolo/Human.h"

namespace tarvolo
{
// The muscles of a missing neck, chest or shoulder moved into the parent's, in place.
void FoldMissingBoneMuscles(const Human& human, HumanPose& pose);
// The local rotation of one human bone (1-23) from the pose's muscles; nothing for a missing bone.
void BoneMusclesToSkeletonPose(const Human& human, const HumanPose& pose, SkeletonPose& skeletonPose, int bone);
// Bones 1 to 23, then the fingers of each hand the human has.
void HumanMusclesToSkeletonPose(const Human& human, const HumanPose& pose, SkeletonPose& skeletonPose);
void FingerMusclesToSkeletonPose(const Hand& hand, const Skeleton& skeleton, const HandPose& handPose,
                                 SkeletonPose& skeletonPose);
// Measures of a global pose: one bone's centre, the mass centre, and the rotation of the frame
// spanned by hips and upper arms relative to the human's reference rotation.
void ComputeBoneCenter(float4& out, const Human& human, const SkeletonPose& pose, int bone);
void ComputeCenterOfMass(float4& out, const Human& human, const SkeletonPose& pose);
void ComputeBodyRotation(float4& out, const Human& human, const SkeletonPose& pose);
// normalize(rotation (x) m_PostQ) of the node's joint frame, and normalize(rotation (x) conj(m_PostQ));
// a node without a joint frame counts as having an identity post-rotation.
void MultiplyPostRotation(float4& out, const Human& human, SInt32 node, const float4& rotation);
void MultiplyInversePostRotation(float4& out, const Human& human, SInt32 node, const float4& rotation);
// Entry 0-3 of the animator's constant rotations.
void GetConstantRotation(float4& out, int index);

// The bone's twist scaled by factor.x with its child's orientation kept (T is scratch).
void ScaleBoneTwist(const Human& human, SkeletonPose& local, SkeletonPose& scratch, int bone, int child,
                    const float4& factor);
// The middle bone takes the twist the end bone's orientation implies; the end keeps its orientation.
void TransferEndTwist(const Human& human, SkeletonPose& local, SkeletonPose& scratch, int middle, int end);
// ScaleBoneTwist over the forearms, upper arms, lower legs and upper legs, lower bones first.
void HumanTwistPass(const Human& human, SkeletonPose& local, SkeletonPose& scratch);

// Goal g's bones: end, upper, middle, end.
const SInt32* GetGoalLimbBones(int goal);
// Lengthens the middle and end bones when target is nearly out of reach; the first argument is not
// read. G is not updated.
void StretchLimb(const void* unused, SInt32 upper, SInt32 middle, SInt32 end, const float4& target,
                 const float4& stretch, SkeletonPose& local, const SkeletonPose& global);
// Bends the middle joint and aims the upper bone so that the end reaches goal.t, blended by weight.
void SolveLimbIK(const Skeleton& skeleton, SInt32 upper, SInt32 middle, SInt32 end, const xform& goal, float weight,
                 SkeletonPose& local, SkeletonPose& global);
// Sets goal g's end bone's global rotation to rotation and lets its middle bone take the twist.
void ApplyGoalRotation(const Human& human, const float4& rotation, int goal, SkeletonPose& local,
                       SkeletonPose& global, SkeletonPose& scratch);

// The rotation about pivot that turns the facing (axis in the frame's space) seen from eye toward
// target, scaled by weight.z.
void ComputeLookAtRotation(float4& out, const float4& pivot, const float4& eye, const float4& frame,
                           const float4& axis, const float4& target, const float4& weight);
// Look-at (clamp, body, head, eyes) and the four goals (positions, then rotations) on L and G.
void HumanIKPass(const Human& human, const HumanPose& pose, SkeletonPose& local, SkeletonPose& global,
                 SkeletonPose& scratch);

// Pose a (and b's goals and bone muscles when b is given) retargeted onto the human skeleton under x;
// out receives the transformed root and goals and the muscles used.
void HumanPoseToSkeletonPose(const Human& human, const HumanPose& a, const HumanPose* b, const xform& x,
                             HumanPose& out, SkeletonPose& local, SkeletonPose& global);
} // namespace tarvolo
