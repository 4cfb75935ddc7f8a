/*
 * Carries a humanoid's human pose through to the avatar's output skeleton pose, with a separate
 * path for nodes driven by generic values. RetargetHumanPose fills workspace pose 0 and, with IK
 * on the feet, adjusts the feet goals; SolveHumanIK then works on that same pose 0, and
 * WriteHumanSkeletonToAvatar reads it last. Workspace pose A is scratch that the later steps
 * refill before use, so keep nothing in it between them. The feet stored in AvatarMemory carry
 * over: SolveHumanIK saves them and the next StabilizeFoot moves on from there. Missing records
 * make a step return early instead of failing.
 */
#include "Runtime/Animator/Tarvolo/BodyOutput.h"

#include "Runtime/Animator/Tarvolo/HumanSkeleton.h"
#include "Runtime/Animator/Tarvolo/RotationVector.h"
#include "Runtime/Animator/Tarvolo/RuntimeSetBuilders.h"
#include "Runtime/Animator/Tarvolo/VectorMath.h"

namespace tarvolo
{
namespace
{
constexpr float kMinLinearSpeed = 0.1f;
constexpr float kDoubleLinearSpeed = 1.0f;
constexpr float kMinAngularSpeed = 0.17453292f;
constexpr float kDoubleAngularSpeed = 1.7453293f;

// The lower bound is inclusive and the doubling bound exclusive, and speeds between them pass
// unchanged. With the linear limits 0.1 and 1.0, a speed of 0.1 gives 0, 0.5 gives 0.5, 1.0 gives
// 1.0 and 1.5 gives 3.0. The result is then capped at needed, so the caller's ratio allowed /
// needed does not exceed 1 and the foot cannot overshoot.
float AllowedSpeed(float speed, float minimum, float doubling, float needed)
{
    float allowed = speed <= minimum ? 0.0f : (speed > doubling ? 2.0f * speed : speed);
    return allowed < needed ? allowed : needed;
}

// The foot's stored transform towards target at the allowed linear and angular speeds: the foot's
// own plus the root's over the frame (avatarX to the predicted root), none below the thresholds,
// doubled above them, never more than reaches the target.
void MoveFootTowards(const xform& target, xform& foot, float footT, float footQ, const xform& avatarX,
                     const xform& predictedX, float dt)
{
    using namespace math;
    // Root motion is the predicted root seen from the current one. Adding its speed lets a foot
    // with no speed of its own still follow: foot 0 and root 0.5 allow 0.5. dt must not be 0 here;
    // StabilizeFoot checks that before calling.
    xform root;
    StoreX(root, InvMul(LoadX(avatarX), LoadX(predictedX)));
    const float rootT = std::sqrt(root.t.x * root.t.x + root.t.y * root.t.y + root.t.z * root.t.z) / dt;
    const float rootQ = RotationVectorLength(QuaternionToRotationVector(root.q)) / dt;

    const v4 toGoal = _mm_sub_ps(Load(target.t), Load(foot.t));
    const float d = GetX(Length3(toGoal));
    if (d > 0.0f)
    {
        // v is the speed that would reach the target in this frame, and the d > 0 test keeps it
        // from being a zero divisor. With d = 0.1 and dt = 0.02, v is 5; an allowed speed of 3
        // scales the step by 0.6, so the foot moves 0.06, which is 3 x 0.02.
        const float v = d / dt;
        const float allowed = AllowedSpeed(footT + rootT, kMinLinearSpeed, kDoubleLinearSpeed, v);
        Store(foot.t, _mm_add_ps(Load(foot.t), _mm_mul_ps(toGoal, Splat(allowed / v))));
    }
    float4 turn;
    // The remaining turn is expressed in the foot's own frame, which is why the partial turn below
    // is multiplied on the right of foot.q.
    Store(turn, Normalize4(QuatMul(Conjugate(Load(foot.q)), Load(target.q))));
    const float4 r = QuaternionToRotationVector(turn);
    const float a = RotationVectorLength(r);
    if (a > 0.0f)
    {
        const float v = a / dt;
        const float k = AllowedSpeed(footQ + rootQ, kMinAngularSpeed, kDoubleAngularSpeed, v) / v;
        // Scaling the rotation vector shortens the angle and keeps the axis. The product is
        // normalised because foot.q is stored and built upon frame after frame.
        const float4 part = RotationVectorToQuaternion(float4(r.x * k, r.y * k, r.z * k, 0.0f));
        Store(foot.q, Normalize4(QuatMul(Load(foot.q), Load(part))));
    }
}
// The workspace's human skeleton poses and the output's human poses a humanoid step needs.
bool HasHumanRecords(const AvatarConstant& avatar, const AvatarOutput& output, const AvatarWorkspace& workspace)
{
    return AvatarIsHumanoid(avatar) && output.m_HumanPoseOutput && output.m_HumanPoseBaseOutput &&
           workspace.m_BodySkeletonPoseWs && workspace.m_BodySkeletonPoseWsA && workspace.m_BodySkeletonPoseWsB;
}

// The human skeleton's poses must hold every node the kernels walk.
bool PosesCover(const Skeleton& skeleton, const AvatarWorkspace& workspace)
{
    // The poses are dereferenced without a null test, so callers check the three pointers first.
    // An empty skeleton is refused too, because the callers go on to use node 0.
    for (const SkeletonPose* pose :
         {workspace.m_BodySkeletonPoseWs, workspace.m_BodySkeletonPoseWsA, workspace.m_BodySkeletonPoseWsB})
        if (pose->m_Count < skeleton.m_Count || pose->m_X.IsNull())
            return false;
    return skeleton.m_Count > 0;
}
} // namespace

void RetargetHumanPose(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                       AvatarMemory& memory, AvatarWorkspace& workspace, const ControllerConstant* controller)
{
    if (!controller || !HasHumanRecords(avatar, output, workspace))
        return;
    const Human& human = *avatar.m_Human;
    if (!PosesCover(*human.m_Skeleton, workspace) || human.m_SkeletonPose.IsNull() ||
        human.m_SkeletonPose->m_Count < human.m_Skeleton->m_Count)
        return;
    const xform x = memory.m_AvatarX;
    // Declared at function scope because layeredPose may point to it until the retarget call below
    // has returned.
    HumanPose layered;
    const HumanPose* layeredPose = nullptr;
    // There are three cases. If layers affect the mass centre, the output pose replaces the base
    // pose and no layered pose is passed. Otherwise two or more layers pass a separate copy of the
    // output pose, since the same call also takes the output pose itself. With a single layer the
    // base pose is used as it stands. CopyHumanPose takes its destination first, unlike
    // CopySkeletonPose.
    if (input.m_LayersAffectMassCenter)
        CopyHumanPose(*output.m_HumanPoseBaseOutput, *output.m_HumanPoseOutput, false);
    else if (controller->m_LayerCount >= 2)
    {
        CopyHumanPose(layered, *output.m_HumanPoseOutput, false);
        layeredPose = &layered;
    }
    HumanPoseToSkeletonPose(human, *output.m_HumanPoseBaseOutput, layeredPose, x, *output.m_HumanPoseOutput,
                            *workspace.m_BodySkeletonPoseWs, *workspace.m_BodySkeletonPoseWsA);
    if (workspace.m_IKOnFeet)
    {
        StabilizeFoot(true, avatar, input, memory, workspace, output);
        StabilizeFoot(false, avatar, input, memory, workspace, output);
    }
}

void WriteHumanSkeletonToAvatar(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                                AvatarMemory& memory, AvatarWorkspace& workspace, const ControllerConstant* controller)
{
    (void)input;
    (void)controller;
    if (!AvatarIsHumanoid(avatar) || !workspace.m_BodySkeletonPoseWs || !workspace.m_BodySkeletonPoseWsA ||
        !workspace.m_BodySkeletonPoseWsB || !output.m_SkeletonPoseOutput || avatar.m_AvatarSkeleton.IsNull() ||
        avatar.m_AvatarSkeletonPose.IsNull() || avatar.m_HumanSkeletonIndexArray.IsNull())
        return;
    const Human& human = *avatar.m_Human;
    const Skeleton& humanSkeleton = *human.m_Skeleton;
    const Skeleton& avatarSkeleton = *avatar.m_AvatarSkeleton;
    SkeletonPose& out = *output.m_SkeletonPoseOutput;
    if (!PosesCover(humanSkeleton, workspace) || out.m_X.IsNull() || out.m_Count < avatarSkeleton.m_Count ||
        avatarSkeleton.m_Count == 0)
        return;
    // Twisting works on a copy in pose A, so the solved pose 0 stays as SolveHumanIK left it.
    SkeletonPose& twisted = *workspace.m_BodySkeletonPoseWsA;
    CopySkeletonPose(*workspace.m_BodySkeletonPoseWs, twisted);
    HumanTwistPass(human, twisted, *workspace.m_BodySkeletonPoseWsB);

    // This resets the whole output pose, so generic values must be written after this method or
    // they are lost. It also comes before the map tests, so an avatar whose root mapping is
    // unusable still gets its rest pose at m_AvatarX.
    CopySkeletonPose(*avatar.m_AvatarSkeletonPose, out);
    out.m_X[0] = memory.m_AvatarX;
    // A map that names no avatar node (or one past the pose) has nothing to write into.
    const UInt32 mapped = avatar.m_HumanSkeletonIndexCount < humanSkeleton.m_Count ? avatar.m_HumanSkeletonIndexCount
                                                                                     : humanSkeleton.m_Count;
    const SInt32* map = avatar.m_HumanSkeletonIndexArray.Get();
    auto inAvatar = [&](SInt32 node) { return node >= 0 && (UInt32)node < avatarSkeleton.m_Count; };
    if (mapped == 0 || !inAvatar(map[0]))
        return;
    const SInt32 h = map[0];
    // The hips (human node 1) keep their place in the world while their parent becomes the avatar
    // node that carries the human root: both into globals, then back into locals under that node.
    const bool hips = humanSkeleton.m_Count > 1;
    SkeletonPoseComputeGlobal(avatarSkeleton, out, out, h, 0);
    if (hips)
        SkeletonPoseComputeGlobal(humanSkeleton, twisted, twisted, 1, 0);
    // Both chains are in globals at this point. The swap must follow the hips' global, which was
    // computed under the old human root, and precede the conversion back, which turns out.m_X[h]
    // into a local again.
    twisted.m_X[0] = out.m_X[h];
    SkeletonPoseComputeLocal(avatarSkeleton, out, out, h, 0);
    if (hips)
        SkeletonPoseComputeLocal(humanSkeleton, twisted, twisted, 1, 0);
    // Node 0 still stands for the global parent used above. Taking h's local transform here means
    // the loop's first write puts back the value node h already has, rather than a global one.
    twisted.m_X[0] = out.m_X[h];
    // Unmapped human nodes are skipped, and avatar nodes that no entry names keep their rest
    // transform. If two entries name the same avatar node, the later one wins.
    for (UInt32 i = 0; i < mapped; ++i)
        if (inAvatar(map[i]))
            out.m_X[map[i]] = twisted.m_X[i];
}

void StabilizeFoot(bool left, const AvatarConstant& avatar, const AvatarInput& input, AvatarMemory& memory,
                   AvatarWorkspace& workspace, AvatarOutput& output)
{
    using namespace math;
    if (!AvatarIsHumanoid(avatar) || !output.m_HumanPoseOutput)
        return;
    const Human& human = *avatar.m_Human;
    HumanGoal& goal = output.m_HumanPoseOutput->m_GoalArray[left ? 0 : 1];
    // A reference into AvatarMemory, so the movement made below persists to the next frame.
    xform& foot = left ? memory.m_LeftFootX : memory.m_RightFootX;
    const float footT = left ? workspace.m_LeftFootSpeedT : workspace.m_RightFootSpeedT;
    const float footQ = left ? workspace.m_LeftFootSpeedQ : workspace.m_RightFootSpeedQ;
    const float dt = input.m_DeltaTime;

    // Full weights make SolveHumanIK run its pass for this foot, even when the stabilising below
    // is skipped.
    goal.m_WeightT = 1.0f;
    goal.m_WeightR = 1.0f;
    if (input.m_StabilizeFeet && !memory.m_FirstEval)
    {
        // Speeds are per second: without elapsed time the foot moves by nothing (dividing would give
        // NaN) and the goal takes the stored foot.
        if (dt != 0.0f)
            MoveFootTowards(goal.m_X, foot, footT, footQ, memory.m_AvatarX, workspace.m_AvatarX, dt);
        goal.m_X = foot;
    }

    // The spacing across the foot's direction, flat on the ground, in the root's scale.
    const float side = left ? -1.0f : 1.0f;
    float4 spacing;
    // The offset lies along the goal's local z, negative for the left foot. With spacing 0.1,
    // scale 1 and no rotation, the left goal shifts by -0.1 and the right by +0.1. It is added
    // after the goal was copied from the stored foot, so this method leaves the offset out of the
    // stored transform.
    Store(spacing, Rotate(Load(goal.m_X.q), Set(0.0f, 0.0f, side * human.m_FeetSpacing * human.m_Scale, 0.0f)));
    spacing.y = 0.0f;
    Store(goal.m_X.t, _mm_add_ps(Load(goal.m_X.t), _mm_mul_ps(Load(spacing), Load(memory.m_AvatarX.s))));
}

void WriteGenericValuesToSkeleton(const Skeleton& skeleton, const SkeletonPose& restPose, const ValueArray& values,
                                  const SInt32* skeletonValueMap, SkeletonPose& output, const SInt32* humanReverseMap,
                                  UInt32 firstNode)
{
    // The smallest of the three counts bounds the loop, so a shorter rest or output pose cuts it
    // short, and a firstNode at or past it writes nothing. The maps carry no length: the value map
    // needs three entries per visited node and the reverse map one.
    UInt32 count = skeleton.m_Count;
    count = restPose.m_Count < count ? restPose.m_Count : count;
    count = output.m_Count < count ? output.m_Count : count;
    if (!skeletonValueMap || restPose.m_X.IsNull() || output.m_X.IsNull())
        return;
    for (UInt32 n = firstNode; n < count; ++n)
    {
        if (humanReverseMap && humanReverseMap[n] != -1)
            continue;
        const xform& rest = restPose.m_X[n];
        xform& out = output.m_X[n];
        // Node 4 reads entries 12, 13 and 14. Each channel falls back on its own, so a node with
        // only a bound rotation keeps its rest position and scale.
        const SInt32 p = skeletonValueMap[3 * n], q = skeletonValueMap[3 * n + 1], s = skeletonValueMap[3 * n + 2];
        out.t = p >= 0 && (UInt32)p < values.m_PositionCount ? values.m_PositionValues[p] : rest.t;
        out.q = q >= 0 && (UInt32)q < values.m_QuaternionCount ? values.m_QuaternionValues[q] : rest.q;
        out.s = s >= 0 && (UInt32)s < values.m_ScaleCount ? values.m_ScaleValues[s] : rest.s;
    }
}

void SolveHumanIK(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output, AvatarMemory& memory,
                  AvatarWorkspace& workspace, const ControllerConstant* controller)
{
    (void)input;
    if (!controller || !AvatarIsHumanoid(avatar) || !output.m_HumanPoseOutput || !workspace.m_BodySkeletonPoseWs ||
        !workspace.m_BodySkeletonPoseWsA || !workspace.m_BodySkeletonPoseWsB)
        return;
    const Human& human = *avatar.m_Human;
    HumanPose& pose = *output.m_HumanPoseOutput;
    const float4& look = pose.m_LookAtWeight;
    bool needed = look.x > 0.0f || look.y > 0.0f || look.z > 0.0f || look.w > 0.0f;
    for (const HumanGoal& goal : pose.m_GoalArray)
        needed = needed || goal.m_WeightT > 0.0f || goal.m_WeightR > 0.0f;
    SkeletonPose& local = *workspace.m_BodySkeletonPoseWs;
    // The root is copied even when no IK is needed, so a root changed in the human pose still
    // reaches the avatar. It must precede the global pass below, which builds on it.
    if (local.m_Count > 0 && !local.m_X.IsNull())
        local.m_X[0] = pose.m_RootX;
    if (needed)
    {
        SkeletonPoseLocalToGlobal(*human.m_Skeleton, local, *workspace.m_BodySkeletonPoseWsA);
        HumanIKPass(human, pose, local, *workspace.m_BodySkeletonPoseWsA, *workspace.m_BodySkeletonPoseWsB);
    }
    // Saved after the solve and regardless of weights; these are the transforms the next
    // StabilizeFoot starts from.
    memory.m_LeftFootX = pose.m_GoalArray[0].m_X;
    memory.m_RightFootX = pose.m_GoalArray[1].m_X;
    // Cleared last, because look refers to this same field and the weights drive the pass above. A
    // goal left weighted would trigger IK again next frame.
    pose.m_LookAtWeight = float4(0.0f, 0.0f, 0.0f, 0.0f);
    for (HumanGoal& goal : pose.m_GoalArray)
        goal.m_WeightT = goal.m_WeightR = 0.0f;
}
} // namespace tarvolo
