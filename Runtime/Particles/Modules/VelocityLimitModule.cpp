#include "Runtime/Particles/Modules/VelocityLimitModule.h"

#include <cmath>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Particles/ModuleSpace.h"
#include "Runtime/Particles/Modules/ModuleKernels.h"
#include "Runtime/Particles/ParticleRecords.h"

namespace
{
// The magnitude limit of every form, then the clamp; limit(i) gives particle i's limit.
template <class Limit>
void ClampMagnitude(ParticleBuffer& particles, int first, int end, float dampen, Limit limit)
{
    Vector3f* velocity = particles.velocity.data();
    const Vector3f* animated = particles.animatedVelocity.data();
    for (int i = first; i < end; ++i)
    {
        const float L = limit(i);
        const Vector3f v = velocity[i] + animated[i];
        float speed = Magnitude(v);
        const Vector3f direction = speed > 1e-5f ? v / speed : Vector3f(0.0f, 0.0f, 0.0f);
        if (speed > L)
            speed = (1.0f - dampen) * speed + dampen * L;
        velocity[i] = direction * speed - animated[i];
    }
}

void ClampMagnitudeConstant(const ParticleCurve& curve, ParticleBuffer& particles, int first, int end, float dampen)
{
    const float L = curve.scalar;
    ClampMagnitude(particles, first, end, dampen, [L](int) { return L; });
}

void ClampMagnitudeCubic(const ParticleCurve& curve, ParticleBuffer& particles, int first, int end, float dampen)
{
    ClampMagnitude(particles, first, end, dampen,
                   [&](int i) { return curve.polyMax.Evaluate(NormalizedAge(particles, i)); });
}

void ClampMagnitudeTwoCubics(const ParticleCurve& curve, ParticleBuffer& particles, int first, int end, float dampen)
{
    ClampMagnitude(particles, first, end, dampen, [&](int i) {
        const float r = BlendFactor(particles.randomSeed[(size_t)i], kParticleRandomVelocityLimit);
        return EvaluateTwoCubics(curve, NormalizedAge(particles, i), r);
    });
}

void ClampMagnitudeCurves(const ParticleCurve& curve, ParticleBuffer& particles, int first, int end, float dampen)
{
    const KeyframeCurves curves(curve);
    ClampMagnitude(particles, first, end, dampen, [&](int i) {
        const float r = BlendFactor(particles.randomSeed[(size_t)i], kParticleRandomVelocityLimit);
        return curves.Evaluate(NormalizedAge(particles, i), r);
    });
}

float LimitComponent(float c, float l, float dampen)
{
    const float s = c < 0.0f ? -1.0f : 1.0f;
    float m = std::fabs(c);
    if (m > l)
        m = l * dampen + (1.0f - dampen) * m;
    return s * m;
}
} // namespace

void VelocityLimitModule::Update(const VelocityLimitModule& module, const ParticleSystemSettings& settings,
                                 const ParticleRuntimeState& runtime, ParticleBuffer& particles, int first, int end)
{
    if (first >= end)
        return;
    if (module.separateAxes)
    {
        // Limits in another space than the simulation's are applied to the total velocity as that
        // space sees it: carried there by B (simulation to module) and back by A.
        Matrix4x4f toSimulation, toModule;
        const bool transform = GetModuleSpaceMatrices(toSimulation, toModule, settings.simulateInLocalSpace ? 0 : 1,
                                                      module.inWorldSpace, runtime.emitterLocalToWorld);
        Vector3f* velocity = particles.velocity.data();
        const Vector3f* animated = particles.animatedVelocity.data();
        for (int i = first; i < end; ++i)
        {
            const float t = NormalizedAge(particles, i);
            const BlendFactors3 f = BlendFactors(particles.randomSeed[(size_t)i], kParticleRandomVelocityLimit);
            Vector3f v = velocity[i] + animated[i];
            if (transform)
                v = toModule.MultiplyVector3(v);
            Vector3f limited(LimitComponent(v.x, module.x.Evaluate(t, f.r[0]), module.dampen),
                             LimitComponent(v.y, module.y.Evaluate(t, f.r[1]), module.dampen),
                             LimitComponent(v.z, module.z.Evaluate(t, f.r[2]), module.dampen));
            if (transform)
                limited = toSimulation.MultiplyVector3(limited);
            velocity[i] = limited - animated[i];
        }
        return;
    }
    switch (GetCurveForm(module.magnitude))
    {
    case kCurveFormConstant:
        ClampMagnitudeConstant(module.magnitude, particles, first, end, module.dampen);
        break;
    case kCurveFormTwoCubics:
        ClampMagnitudeTwoCubics(module.magnitude, particles, first, end, module.dampen);
        break;
    case kCurveFormCubic:
        ClampMagnitudeCubic(module.magnitude, particles, first, end, module.dampen);
        break;
    default:
        ClampMagnitudeCurves(module.magnitude, particles, first, end, module.dampen);
        break;
    }
}
