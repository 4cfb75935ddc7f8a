#pragma once
// A muscle clip of dense curves for the tests, its curves read back in double, and the yaw of a
// rotation worked in double.

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "Runtime/Animator/Tarvolo/ClipMuscleConstant.h"
#include "Runtime/Animator/Tarvolo/Tests/KernelReference.h"

namespace tarvolo
{
namespace testdata
{
using namespace reference;

// curveCount curves sampled at frameRate from time 0, frames one after another.
struct DenseMuscleClip
{
    Clip clip;
    std::vector<float> samples;
    std::unique_ptr<ClipMuscleConstant> constant = std::make_unique<ClipMuscleConstant>();
    ClipMemory memory;
    UInt32 curves;
    float rate;

    DenseMuscleClip(UInt32 curveCount, std::vector<float> frames, float frameRate)
        : samples(std::move(frames)), curves(curveCount), rate(frameRate)
    {
        clip.m_DenseClip.m_CurveCount = curves;
        clip.m_DenseClip.m_FrameCount = (SInt32)(samples.size() / curves);
        clip.m_DenseClip.m_SampleRate = rate;
        clip.m_DenseClip.m_SampleArraySize = (UInt32)samples.size();
        clip.m_DenseClip.m_SampleArray.Set(samples.data());
        constant->m_Clip.Set(&clip);
        constant->m_KeepOriginalPositionY = false;
    }
    // Curve c at time t, in double.
    double At(UInt32 c, double t) const
    {
        const SInt32 frames = clip.m_DenseClip.m_FrameCount;
        const double x = t * rate;
        double whole = std::trunc(x);
        const double f = x - whole;
        const SInt64 n = (SInt64)whole;
        const SInt64 left = std::min<SInt64>(std::max<SInt64>(n, 0), frames - 1);
        const SInt64 right = std::min<SInt64>(std::max<SInt64>(n + 1, 0), frames - 1);
        const double l = samples[left * curves + c], r = samples[right * curves + c];
        return l + f * (r - l);
    }
};

inline D4 YawReference(D4 q)
{
    const double vx = 2 * (q.x * q.y - q.z * q.w), vy = 2 * (q.y * q.y + q.w * q.w - 0.5),
                 vz = 2 * (q.y * q.z + q.x * q.w);
    const double m = std::sqrt(vx * vx + vy * vy + vz * vz);
    const D4 p = QMul(D4{-vz, 0, vx, vy + m}, q);
    const D4 planar{0, p.y, 0, p.w};
    if (Dot(planar, planar) == 0)
        return {0, 0, 0, 1};
    return Normalize(planar);
}

} // namespace testdata
} // namespace tarvolo
