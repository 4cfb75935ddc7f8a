/*
 * Plays the scene's humanoid clips on its skeleton and leaves the resulting pose in m_Local and
 * m_Global. Build converts the scene once into runtime records: skeleton, human, reference pose
 * and clip data. Step then samples the played clips for a frame, blends them, moves the figure,
 * retargets the pose to the skeleton and applies the look-at, goal and twist passes. The root
 * motion adds up from call to call, so Step has to be called for frames 0, 1, 2 and so on, each
 * once.
 */
#include "Tools/pose-view/PoseHumanoid.h"

#include <cmath>

#include "Runtime/Animator/Tarvolo/ClipMuscleConstant.h"
#include "Runtime/Animator/Tarvolo/Motion.h"
#include "Runtime/Animator/Tarvolo/PathHash.h"
#include "Runtime/Animator/Tarvolo/VectorMath.h"
#include "Tools/pose-view/PoseRig.h"

namespace poseview
{
using namespace tarvolo;

// A humanoid clip in the runtime's form.
struct PoseHumanoid::ClipRecords
{
    // The clip below refers to the storage of these three vectors, so they must not grow or be
    // replaced once Build has set its pointers.
    std::vector<UInt32> stream;
    std::vector<float> samples;
    std::vector<float> constants;
    Clip clip;
    ClipMuscleConstant muscle;
    // Created from m_Allocator and destroyed by ~PoseHumanoid. A clip without curves may have no
    // output, which Step allows for.
    ClipMemory* memory = nullptr;
    ClipOutput* output = nullptr;
    MotionOutput motion;
    HumanPose pose;
};

namespace
{
// Divides by the length, which therefore must not be zero; the humanoid scene readers refuse such
// joint, transform and goal rotations beforehand.
float4 Unit(const float* q)
{
    const float n = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    return float4(q[0] / n, q[1] / n, q[2] / n, q[3] / n);
}

xform ToXform(const SceneXform& x)
{
    xform out;
    out.t = float4(x.t[0], x.t[1], x.t[2], 0);
    out.q = Unit(x.q);
    out.s = float4(x.s[0], x.s[1], x.s[2], 1);
    return out;
}

void FillMuscleConstant(const SceneClip& described, ClipMuscleConstant& c)
{
    const SceneMuscleClip& m = described.muscle;
    c.m_StartTime = described.start;
    c.m_StopTime = described.stop;
    c.m_LoopTime = described.loop;
    c.m_Mirror = m.mirror;
    c.m_LoopBlend = m.loopBlend;
    c.m_LoopBlendOrientation = m.loopBlendOrientation;
    c.m_LoopBlendPositionY = m.loopBlendPositionY;
    c.m_LoopBlendPositionXZ = m.loopBlendPositionXZ;
    c.m_KeepOriginalOrientation = m.keepOriginalOrientation;
    c.m_KeepOriginalPositionY = m.keepOriginalPositionY;
    c.m_KeepOriginalPositionXZ = m.keepOriginalPositionXZ;
    c.m_HeightFromFeet = m.heightFromFeet;
    c.m_OrientationOffsetY = m.orientationOffsetY;
    c.m_Level = m.level;
    c.m_CycleOffset = m.cycleOffset;
    c.m_StartX = ToXform(m.startX);
    c.m_LeftFootStartX = ToXform(m.leftFootStartX);
    c.m_RightFootStartX = ToXform(m.rightFootStartX);
    c.m_MotionStartX = ToXform(m.motionStartX);
    c.m_MotionStopX = ToXform(m.motionStopX);
    c.m_DeltaPose.m_RootX = ToXform(m.deltaRoot);
    for (int g = 0; g < kHumanGoalCount; ++g)
        c.m_DeltaPose.m_GoalArray[g].m_X = ToXform(m.deltaGoals[g]);
    for (int i = 0; i < kHumanMuscleCount; ++i)
        c.m_DeltaPose.m_DoFArray[i] = m.deltaMuscles[i];
    // deltaMuscles is one flat list: body muscles, then the left hand, then the right. Entry 3 of
    // the right hand is therefore at kHumanMuscleCount + kHandMuscleCount + 3.
    for (int i = 0; i < kHandMuscleCount; ++i)
    {
        c.m_DeltaPose.m_LeftHandPose.m_DoFArray[i] = m.deltaMuscles[kHumanMuscleCount + i];
        c.m_DeltaPose.m_RightHandPose.m_DoFArray[i] = m.deltaMuscles[kHumanMuscleCount + kHandMuscleCount + i];
    }
}
} // namespace

PoseHumanoid::PoseHumanoid() : m_Allocator(kMemAnimation) {}

PoseHumanoid::~PoseHumanoid()
{
    for (auto& clip : m_Clips)
    {
        DestroyClipOutput(clip->output, m_Allocator);
        DestroyClipMemory(clip->memory, m_Allocator);
    }
    DestroySkeletonPose(m_Scratch, m_Allocator);
    DestroySkeletonPose(m_Global, m_Allocator);
    DestroySkeletonPose(m_Local, m_Allocator);
    DestroySkeletonPose(m_Reference, m_Allocator);
}

// Call it once per object, before Step: axes and clip records are appended and the poses are
// created anew. On false the object is not ready for Step, but the destructor still releases what
// was made.
bool PoseHumanoid::Build(const PoseScene& scene)
{
    // Only the address is kept. Step reads the played clips and timelines through it, so the scene
    // has to outlive this object.
    m_Scene = &scene;
    const UInt32 count = (UInt32)scene.nodes.size();
    ReadSkeletonNodes(scene, m_Nodes, m_IDs);
    for (const SceneJoint& joint : scene.human.joints)
    {
        Axes a;
        a.m_PreQ = Unit(joint.preQ);
        a.m_PostQ = Unit(joint.postQ);
        a.m_Sgn = float4(joint.sign[0], joint.sign[1], joint.sign[2], 1);
        a.m_Limit.m_Min = float4(joint.min[0], joint.min[1], joint.min[2], 0);
        a.m_Limit.m_Max = float4(joint.max[0], joint.max[1], joint.max[2], 0);
        a.m_Length = joint.length;
        a.m_Type = (UInt32)joint.type;
        // The size before the push is the index the new axes will get: the first joint frame gets
        // 0.
        m_Nodes[(size_t)joint.node].m_AxesId = (SInt32)m_Axes.size();
        m_Axes.push_back(a);
    }
    // The pointers are set only now because push_back may move the storage of m_Axes. The poses
    // below are created from this skeleton, so it has to be complete first.
    m_Skeleton.m_Count = count;
    m_Skeleton.m_Node.Set(m_Nodes.data());
    m_Skeleton.m_ID.Set(m_IDs.data());
    m_Skeleton.m_AxesCount = (UInt32)m_Axes.size();
    m_Skeleton.m_AxesArray.Set(m_Axes.empty() ? nullptr : m_Axes.data());
    m_Reference = CreateSkeletonPose(m_Skeleton, m_Allocator);
    m_Local = CreateSkeletonPose(m_Skeleton, m_Allocator);
    m_Global = CreateSkeletonPose(m_Skeleton, m_Allocator);
    m_Scratch = CreateSkeletonPose(m_Skeleton, m_Allocator);
    for (SkeletonPose* pose : {m_Reference, m_Local, m_Global, m_Scratch})
        if (!pose || pose->m_X.IsNull())
            return false;
    for (UInt32 i = 0; i < count; ++i)
    {
        const SceneNode& node = scene.nodes[i];
        xform& x = m_Reference->m_X[i];
        x.t = float4(node.position[0], node.position[1], node.position[2], 0.0f);
        x.q = Unit(node.rotation);
        x.s = float4(node.scale[0], node.scale[1], node.scale[2], 1.0f);
    }

    const SceneHuman& h = scene.human;
    for (int b = 0; b < kHumanBoneCount; ++b)
        m_Human.m_HumanBoneIndex[b] = h.bones[b];
    for (int side = 0; side < 2; ++side)
        for (int k = 0; k < kHandBoneCount; ++k)
            m_Hands[side].m_HandBoneIndex[k] = h.hands[side][k];
    m_Human.m_HasLeftHand = h.hasHand[0];
    m_Human.m_HasRightHand = h.hasHand[1];
    // m_Human refers to members of this object, here the hands and below the skeleton, so the
    // object must stay in place after Build.
    m_Human.m_LeftHand.Set(&m_Hands[0]);
    m_Human.m_RightHand.Set(&m_Hands[1]);
    m_Human.m_ArmTwist = h.armTwist;
    m_Human.m_ForeArmTwist = h.foreArmTwist;
    m_Human.m_UpperLegTwist = h.upperLegTwist;
    m_Human.m_LegTwist = h.legTwist;
    m_Human.m_ArmStretch = h.armStretch;
    m_Human.m_LegStretch = h.legStretch;
    m_Human.m_Scale = h.scale;
    m_Human.m_Skeleton.Set(&m_Skeleton);
    m_Human.m_SkeletonPose.Set(m_Reference);
    // The reference root is the body frame of the reference pose, measured from an identity root.
    SkeletonPoseLocalToGlobal(m_Skeleton, *m_Reference, *m_Global);
    xform root;
    ComputeCenterOfMass(root.t, m_Human, *m_Global);
    root.t.w = 0.0f;
    ComputeBodyRotation(root.q, m_Human, *m_Global);
    m_Human.m_RootX = root;
    m_RootMotion = ToXform(scene.humanoidTransform);

    for (const SceneClip& described : scene.clips)
    {
        auto records = std::make_unique<ClipRecords>();
        ClipRecords& c = *records;
        // Clips without muscle fields get an empty record too, which keeps m_Clips parallel to
        // scene.clips: if only clip 1 is humanoid, played.clip is 1 and still finds its record.
        // Storing the record before it is filled also lets the destructor find its memory if Build
        // stops early.
        m_Clips.push_back(std::move(records));
        if (!described.muscle.present)
            continue;
        // Curves in the runtime's order: streamed, dense, constant; each feeds its pose channel.
        std::vector<CurveTarget> targets;
        c.stream = BuildKeyStream(described.streamed);
        for (const StreamedCurve& curve : described.streamed)
            targets.push_back(curve.target);
        const size_t frames = described.dense.empty() ? 0 : described.dense[0].samples.size();
        // Samples are stored frame by frame, not curve by curve: curves A and B with three frames
        // give A0 B0 A1 B1 A2 B2. The first curve sets the frame count, so the others need as many
        // samples.
        for (size_t f = 0; f < frames; ++f)
            for (const DenseCurve& curve : described.dense)
                c.samples.push_back(curve.samples[f]);
        for (const DenseCurve& curve : described.dense)
            targets.push_back(curve.target);
        for (const ConstantCurve& curve : described.constants)
        {
            c.constants.push_back(curve.constant);
            targets.push_back(curve.target);
        }
        c.clip.m_StreamedClip.curveCount = (UInt32)described.streamed.size();
        c.clip.m_StreamedClip.m_DataCount = (UInt32)c.stream.size();
        c.clip.m_StreamedClip.m_Data.Set(c.stream.empty() ? nullptr : c.stream.data());
        c.clip.m_DenseClip.m_FrameCount = (SInt32)frames;
        c.clip.m_DenseClip.m_CurveCount = (UInt32)described.dense.size();
        c.clip.m_DenseClip.m_SampleRate = described.sampleRate;
        c.clip.m_DenseClip.m_BeginTime = described.beginTime;
        c.clip.m_DenseClip.m_SampleArraySize = (UInt32)c.samples.size();
        c.clip.m_DenseClip.m_SampleArray.Set(c.samples.empty() ? nullptr : c.samples.data());
        c.clip.m_ConstantClip.m_DataCount = (UInt32)c.constants.size();
        c.clip.m_ConstantClip.m_Data.Set(c.constants.empty() ? nullptr : c.constants.data());
        c.muscle.m_Clip.Set(&c.clip);
        FillMuscleConstant(described, c.muscle);
        // A curve's position in targets is its position in the sampled output. With two streamed,
        // one dense and one constant curve, the dense one is 2 and the constant one 3. Curves
        // without a channel keep their position but are not linked, and of two curves for one
        // channel the later wins.
        for (size_t curve = 0; curve < targets.size(); ++curve)
            if (targets[curve].channel >= 0)
                c.muscle.m_IndexArray[targets[curve].channel] = (SInt32)curve;
        const UInt32 curves = GetClipCurveCount(c.muscle);
        c.memory = CreateClipMemory(&c.clip, curves, m_Allocator);
        c.output = CreateClipOutput(curves, m_Allocator);
        if (!c.memory || (curves > 0 && !c.output))
            return false;
    }
    return true;
}

void PoseHumanoid::Step(int frame, float frameTime)
{
    const float time = (float)frame * frameTime;
    // Frame 0 has no predecessor, so both times are equal and the interval is empty.
    const float previous = frame == 0 ? time : (float)(frame - 1) * frameTime;
    std::vector<const HumanPose*> poses;
    std::vector<const MotionOutput*> motions;
    std::vector<float> weights;
    for (const PlayedClip& played : m_Scene->humanoidPlay)
    {
        ClipRecords& c = *m_Clips[(size_t)played.clip];
        // Both times are divided by this, so the stop time must lie after the start. For a clip
        // from 1 to 3 seconds, frame 3 at 0.02 seconds per frame gives 0.06 / 2 = 0.03, and 0.04 /
        // 2 = 0.02 for the previous frame.
        const float duration = c.muscle.m_StopTime - c.muscle.m_StartTime;
        // The state's normalized time: the clip plays once per its length.
        ClipMuscleInput in;
        in.time = time / duration;
        in.previousTime = previous / duration;
        in.targetTime = in.time;
        float normalized, whole;
        const float clipTime = ComputeClipTime(in.time, c.muscle.m_StartTime, c.muscle.m_StopTime, c.muscle.m_CycleOffset,
                                               c.muscle.m_LoopTime, false, normalized, whole);
        if (c.output)
            SampleClip(c.clip, ClipInput{clipTime}, *c.memory, *c.output);
        // This comes before EvaluateMuscleClip, which is handed the same motion record and needs
        // the previous root and feet in it.
        SamplePreviousRootAndFeet(c.muscle, in, c.motion, *c.memory);
        EvaluateMuscleClip(c.muscle, in, c.output ? c.output->values : nullptr, c.motion, c.pose, *c.memory);
        poses.push_back(&c.pose);
        motions.push_back(&c.motion);
        weights.push_back(played.weight);
    }
    BlendHumanPoses(m_Blended, poses.data(), weights.data(), (UInt32)poses.size());
    HumanPoseMask full;
    SetFullHumanPoseMask(full);
    BlendMotionOutputs(m_Motion, motions.data(), weights.data(), (UInt32)motions.size(), false, true, &full);
    // The figure moves by the delta, expressed in its motion frame of the previous frame.
    using namespace math;
    // The delta is the right-hand factor, so it acts in the figure's own frame: a turned figure
    // walks where it faces. The product replaces m_RootMotion, so a repeated Step would move the
    // figure twice.
    StoreX(m_RootMotion, Mul(LoadX(m_RootMotion), LoadX(m_Motion.m_DX)));

    HumanPoseToSkeletonPose(m_Human, m_Blended, nullptr, m_RootMotion, m_Retargeted, *m_Local, *m_Global);
    // The timelines' entries in force, as a script's look-at and goal calls would set them.
    for (const SceneLookAt& entry : m_Scene->lookAt)
        if (entry.frame <= frame)
        {
            m_Retargeted.m_LookAtPosition = float4(entry.position[0], entry.position[1], entry.position[2], 0);
            m_Retargeted.m_LookAtWeight = float4(entry.weight[0], entry.weight[1], entry.weight[2], entry.weight[3]);
        }
    // Later entries overwrite earlier ones, so the last one that has started holds, without
    // interpolation. With LeftFoot entries at 0 and 10, frame 9 uses the first and frame 10 the
    // second.
    for (const SceneGoal& entry : m_Scene->goals)
        if (entry.frame <= frame)
        {
            HumanGoal& goal = m_Retargeted.m_GoalArray[entry.goal];
            goal.m_X.t = float4(entry.position[0], entry.position[1], entry.position[2], 0);
            goal.m_X.q = Unit(entry.rotation);
            goal.m_WeightT = entry.weightT;
            goal.m_WeightR = entry.weightR;
        }
    bool weighted = false;
    const float4& look = m_Retargeted.m_LookAtWeight;
    for (float w : {look.x, look.y, look.z, look.w})
        weighted = weighted || w > 0.0f;
    // Goals without a timeline entry are tested as well, since weights may already be in
    // m_Retargeted. With no weight above zero the IK pass is skipped.
    for (const HumanGoal& goal : m_Retargeted.m_GoalArray)
        weighted = weighted || goal.m_WeightT > 0.0f || goal.m_WeightR > 0.0f;
    if (weighted)
    {
        SkeletonPoseLocalToGlobal(m_Skeleton, *m_Local, *m_Global);
        HumanIKPass(m_Human, m_Retargeted, *m_Local, *m_Global, *m_Scratch);
    }
    HumanTwistPass(m_Human, *m_Local, *m_Scratch);
    // The global pose is derived last, because the IK and twist passes work on the local one.
    SkeletonPoseLocalToGlobal(m_Skeleton, *m_Local, *m_Global);
}
} // namespace poseview
