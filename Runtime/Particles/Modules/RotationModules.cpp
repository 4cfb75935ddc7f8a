#include "Runtime/Particles/Modules/RotationModules.h"

#include "Runtime/Particles/Modules/AgeIntegral.h"
#include "Runtime/Particles/Modules/ModuleKernels.h"

namespace
{
// The curve time of a particle: its normalised age, or its speed mapped through the range.
struct AgeTime
{
    float operator()(const ParticleBuffer& p, int i) const { return NormalizedAge(p, i); }
};

// k = 1 / (max - min), o = -min k; a range with equal ends is a step at its speed (1 above it, 0
// at or below), as the render-time speed modules map it.
struct SpeedTime
{
    float k;
    float o;
    float threshold;
    bool isStep;
    float operator()(const ParticleBuffer& p, int i) const
    {
        const float speed = Magnitude(p.velocity[(size_t)i] + p.animatedVelocity[(size_t)i]);
        if (isStep)
            return speed > threshold ? 1.0f : 0.0f;
        const float x = speed * k + o;
        return x < 0.0f ? 0.0f : (x < 1.0f ? x : 1.0f);
    }
};

template <class Time, class Value>
void AddAngularVelocity(ParticleBuffer& particles, int first, int end, Time time, Value value)
{
    float* angular = particles.angularVelocity.data();
    for (int i = first; i < end; ++i)
        angular[i] += value(i, time(particles, i));
}

// The kernels of both modules; the age and speed twins differ only in the curve time.
template <class Time>
void AddAngularVelocityTwoCubicsAt(const ParticleCurve& curve, UInt32 offset, ParticleBuffer& particles, int first,
                                   int end, Time time)
{
    const UInt32* seeds = particles.randomSeed.data();
    AddAngularVelocity(particles, first, end, time,
                       [&](int i, float x) { return EvaluateTwoCubics(curve, x, BlendFactor(seeds[i], offset)); });
}

template <class Time>
void AddAngularVelocityCubicAt(const ParticleCurve& curve, ParticleBuffer& particles, int first, int end, Time time)
{
    AddAngularVelocity(particles, first, end, time, [&](int, float x) { return curve.polyMax.Evaluate(x); });
}

template <class Time>
void AddAngularVelocityCurvesAt(const ParticleCurve& curve, UInt32 offset, ParticleBuffer& particles, int first,
                                int end, Time time)
{
    const UInt32* seeds = particles.randomSeed.data();
    const KeyframeCurves curves(curve);
    AddAngularVelocity(particles, first, end, time,
                       [&](int i, float x) { return curves.Evaluate(x, BlendFactor(seeds[i], offset)); });
}

void AddAngularVelocityTwoCubics(const ParticleCurve& curve, ParticleBuffer& particles, int first, int end)
{
    AddAngularVelocityTwoCubicsAt(curve, kParticleRandomRotation, particles, first, end, AgeTime());
}
void AddAngularVelocityCubic(const ParticleCurve& curve, ParticleBuffer& particles, int first, int end)
{
    AddAngularVelocityCubicAt(curve, particles, first, end, AgeTime());
}
void AddAngularVelocityCurves(const ParticleCurve& curve, ParticleBuffer& particles, int first, int end)
{
    AddAngularVelocityCurvesAt(curve, kParticleRandomRotation, particles, first, end, AgeTime());
}
void AddAngularVelocityBySpeedTwoCubics(const ParticleCurve& curve, ParticleBuffer& particles, int first, int end,
                                        const SpeedTime& speed)
{
    AddAngularVelocityTwoCubicsAt(curve, kParticleRandomRotationBySpeed, particles, first, end, speed);
}
void AddAngularVelocityBySpeedCubic(const ParticleCurve& curve, ParticleBuffer& particles, int first, int end,
                                    const SpeedTime& speed)
{
    AddAngularVelocityCubicAt(curve, particles, first, end, speed);
}
void AddAngularVelocityBySpeedCurves(const ParticleCurve& curve, ParticleBuffer& particles, int first, int end,
                                     const SpeedTime& speed)
{
    AddAngularVelocityCurvesAt(curve, kParticleRandomRotationBySpeed, particles, first, end, speed);
}

void AddConstantAngularVelocity(float w, ParticleBuffer& particles, int first, int end)
{
    float* angular = particles.angularVelocity.data();
    for (int i = first; i < end; ++i)
        angular[i] += w;
}
} // namespace

void RotationModule::Update(const RotationModule& module, ParticleBuffer& particles, int first, int end)
{
    if (!particles.usesAngularVelocity || first >= end)
        return;
    const ParticleCurve& curve = module.angularVelocity;
    switch (GetCurveForm(curve))
    {
    case kCurveFormConstant:
        AddConstantAngularVelocity(curve.scalar, particles, first, end);
        break;
    case kCurveFormTwoCubics:
        AddAngularVelocityTwoCubics(curve, particles, first, end);
        break;
    case kCurveFormCubic:
        AddAngularVelocityCubic(curve, particles, first, end);
        break;
    default:
        AddAngularVelocityCurves(curve, particles, first, end);
        break;
    }
}

void RotationBySpeedModule::Update(const RotationBySpeedModule& module, ParticleBuffer& particles, int first, int end)
{
    if (!particles.usesAngularVelocity || first >= end)
        return;
    const Vector2f& range = module.speedRange;
    const bool isStep = !(range.y != range.x);
    const float k = isStep ? 0.0f : 1.0f / (range.y - range.x);
    const SpeedTime speed{k, -range.x * k, range.x, isStep};
    const ParticleCurve& curve = module.angularVelocity;
    switch (GetCurveForm(curve))
    {
    case kCurveFormConstant:
        AddConstantAngularVelocity(curve.scalar, particles, first, end);
        break;
    case kCurveFormTwoCubics:
        AddAngularVelocityBySpeedTwoCubics(curve, particles, first, end, speed);
        break;
    case kCurveFormCubic:
        AddAngularVelocityBySpeedCubic(curve, particles, first, end, speed);
        break;
    default:
        AddAngularVelocityBySpeedCurves(curve, particles, first, end, speed);
        break;
    }
}

namespace
{
void IntegrateRotation(const CurveAgeIntegral& integral, ParticleBuffer& particles)
{
    const int count = particles.GetCount();
    for (int i = 0; i < count; ++i)
    {
        const size_t p = (size_t)i;
        const float r = BlendFactor(particles.randomSeed[p], kParticleRandomRotation);
        particles.rotation[p] += particles.startLifetime[p] * integral.Blend(NormalizedAge(particles, i), r);
    }
}
} // namespace

void IntegrateRotationTwoCubics(const TwoSegmentCubicPair& integrated, ParticleBuffer& particles)
{
    CurveAgeIntegral integral;
    integral.SetPolynomial(integrated, 1);
    IntegrateRotation(integral, particles);
}

void IntegrateRotationSegmented(const SegmentedCubicPair& integrated, ParticleBuffer& particles)
{
    CurveAgeIntegral integral;
    integral.SetSegmented(integrated, 1);
    IntegrateRotation(integral, particles);
}

void RotationModule::IntegrateOverAge(const RotationModule& module, ParticleBuffer& particles)
{
    const ParticleCurve& curve = module.angularVelocity;
    if (curve.usePolynomials)
    {
        TwoSegmentCubicPair pair{curve.polyMax, curve.polyMin};
        IntegrateTwoSegmentCubicPair(pair);
        IntegrateRotationTwoCubics(pair, particles);
        return;
    }
    SegmentedCubicPair pair;
    if (BuildSegmentedCubicPair(pair, curve.curveMax, curve.curveMin, curve.scalar, curve.mode))
    {
        IntegrateSegmentedCubicPair(pair);
        IntegrateRotationSegmented(pair, particles);
        return;
    }
    // More keys than the segmented form holds: integrated numerically.
    CurveAgeIntegral integral;
    integral.Prepare(curve, 1, false);
    IntegrateRotation(integral, particles);
}
