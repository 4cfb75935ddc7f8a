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

template <class Time>
void UpdateAngularVelocity(const ParticleCurve& curve, UInt32 offset, ParticleBuffer& particles, int first, int end,
                           Time time)
{
    if (!particles.usesAngularVelocity || first >= end)
        return;
    const UInt32* seeds = particles.randomSeed.data();
    switch (GetCurveForm(curve))
    {
    case kCurveFormConstant:
    {
        const float w = curve.scalar;
        AddAngularVelocity(particles, first, end, time, [w](int, float) { return w; });
        break;
    }
    case kCurveFormTwoCubics:
        AddAngularVelocity(particles, first, end, time, [&](int i, float x) {
            return EvaluateTwoCubics(curve, x, BlendFactor(seeds[i], offset));
        });
        break;
    case kCurveFormCubic:
        AddAngularVelocity(particles, first, end, time, [&](int, float x) { return curve.polyMax.Evaluate(x); });
        break;
    default:
        AddAngularVelocity(particles, first, end, time, [&](int i, float x) {
            return EvaluateKeyframes(curve, x, BlendFactor(seeds[i], offset));
        });
        break;
    }
}
} // namespace

void RotationModule::Update(const RotationModule& module, ParticleBuffer& particles, int first, int end)
{
    UpdateAngularVelocity(module.angularVelocity, kParticleRandomRotation, particles, first, end, AgeTime());
}

void RotationBySpeedModule::Update(const RotationBySpeedModule& module, ParticleBuffer& particles, int first, int end)
{
    const Vector2f& range = module.speedRange;
    const bool isStep = !(range.y != range.x);
    const float k = isStep ? 0.0f : 1.0f / (range.y - range.x);
    UpdateAngularVelocity(module.angularVelocity, kParticleRandomRotationBySpeed, particles, first, end,
                          SpeedTime{k, -range.x * k, range.x, isStep});
}

void RotationModule::IntegrateOverAge(const RotationModule& module, ParticleBuffer& particles)
{
    const ParticleCurve& curve = module.angularVelocity;
    CurveAgeIntegral integral;
    integral.Prepare(curve, 1, curve.usePolynomials);
    const int count = particles.GetCount();
    for (int i = 0; i < count; ++i)
    {
        const size_t p = (size_t)i;
        const float r = BlendFactor(particles.randomSeed[p], kParticleRandomRotation);
        particles.rotation[p] += particles.startLifetime[p] * integral.Blend(NormalizedAge(particles, i), r);
    }
}
