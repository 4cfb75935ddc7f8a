// A human pose from a muscle clip's curve values, through the clip's table of pose channels.
#include "Runtime/Animator/Tarvolo/ClipMuscleConstant.h"
#include "Runtime/Animator/Tarvolo/VectorMath.h"

namespace tarvolo
{
namespace
{
// These starts must match the order in which InitMuscleClipCurveNames composes the names: four
// goals of 7 channels fill 14 to 41, muscles 42 to 93, and 20 channels per hand end at 133.
enum
{
    kMotionChannels = 7,
    kRootTChannel = 7,
    kRootQChannel = 10,
    kGoalChannel = 14,
    kMuscleChannel = 42,
    kLeftHandChannel = 94,
    kRightHandChannel = 114,
};

// Reads channel k through the index table, or fallback when the clip has no curve for it.
template <class Source>
struct ChannelReader
{
    const SInt32* indices;
    Source source;
    float operator()(int k, float fallback) const
    {
        const SInt32 curve = indices[k];
        // Testing for -1 first keeps the source from being indexed with it.
        return curve == -1 ? fallback : source(curve);
    }
};

template <class Reader>
void FillPose(const Reader& read, HumanPose& pose)
{
    using namespace math;
    pose.m_RootX.t = float4(read(kRootTChannel, 0.0f), read(kRootTChannel + 1, 0.0f), read(kRootTChannel + 2, 0.0f), 0.0f);
    // With no rotation curves the w fallback of 1 gives the identity. Components come from
    // separate curves, so they need normalising to form a unit quaternion.
    Store(pose.m_RootX.q, Normalize4(Set(read(kRootQChannel, 0.0f), read(kRootQChannel + 1, 0.0f),
                                         read(kRootQChannel + 2, 0.0f), read(kRootQChannel + 3, 1.0f))));
    pose.m_RootX.s = float4(1.0f, 1.0f, 1.0f, 1.0f);
    for (int g = 0; g < kHumanGoalCount; ++g)
    {
        // Goal 2 starts at 14 + 7 * 2 = 28, with its rotation at 31 to 34. Its scale is not
        // written and stays as the caller's pose holds it.
        const int k = kGoalChannel + 7 * g;
        xform& x = pose.m_GoalArray[g].m_X;
        x.t = float4(read(k, 0.0f), read(k + 1, 0.0f), read(k + 2, 0.0f), 0.0f);
        Store(x.q, Normalize4(Set(read(k + 3, 0.0f), read(k + 4, 0.0f), read(k + 5, 0.0f), read(k + 6, 1.0f))));
    }
    for (int i = 0; i < kHumanMuscleCount; ++i)
        pose.m_DoFArray[i] = read(kMuscleChannel + i, 0.0f);
    // Four channels per finger: j = 6 is finger 1, muscle 2, at channel 100 on the left and 120 on
    // the right.
    for (int j = 0; j < kHandMuscleCount; ++j)
    {
        pose.m_LeftHandPose.m_DoFArray[j] = read(kLeftHandChannel + j, 0.0f);
        pose.m_RightHandPose.m_DoFArray[j] = read(kRightHandChannel + j, 0.0f);
    }
}

struct SampledValue
{
    const float* values;
    float operator()(SInt32 curve) const { return values[curve]; }
};

struct StartValue
{
    const ValueDelta* deltas;
    float operator()(SInt32 curve) const { return deltas[curve].m_Start; }
};
} // namespace

bool HasMotionCurves(const ClipMuscleConstant& constant)
{
    // One curve among the seven is enough for EvaluateMuscleClip to sample the motion instead of
    // deriving it from the root.
    for (int k = 0; k < kMotionChannels; ++k)
        if (constant.m_IndexArray[k] != -1)
            return true;
    return false;
}

void GetHumanPoseFromValues(const ClipMuscleConstant& constant, const float* values, HumanPose& pose)
{
    FillPose(ChannelReader<SampledValue>{constant.m_IndexArray, SampledValue{values}}, pose);
}

void GetHumanPoseFromDeltaStart(const ClipMuscleConstant& constant, const ValueDelta* valueDeltas, HumanPose& pose)
{
    FillPose(ChannelReader<StartValue>{constant.m_IndexArray, StartValue{valueDeltas}}, pose);
}
} // namespace tarvolo
