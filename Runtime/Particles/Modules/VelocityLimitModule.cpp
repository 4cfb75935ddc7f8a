/*
 * Limits a particle's total velocity and stores the result less the animated part, so that adding
 * animatedVelocity again gives the limited total. Update either limits each axis in the module's
 * space, one particle at a time, or chooses a magnitude kernel by the form of the curve. Each
 * magnitude kernel pairs a per-particle loop with an eight-lane version of the same arithmetic.
 * Either may handle a given particle, so a change to one belongs in the other too.
 */
#include "Runtime/Particles/Modules/VelocityLimitModule.h"

#include <cmath>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Particles/ModuleSpace.h"
#include "Runtime/Particles/Modules/ModuleKernels.h"
#include "Runtime/Particles/Modules/ModuleLanes.h"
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
        // At or below 1e-5 the division would be by zero or nearly so. The zero direction makes
        // the total exactly zero, which leaves velocity as minus the animated part.
        const Vector3f direction = speed > 1e-5f ? v / speed : Vector3f(0.0f, 0.0f, 0.0f);
        // With dampen 0.25, speed 10 and limit 4 this gives 7.5 + 1 = 8.5, and the next step
        // 7.375. For a dampen between 0 and 1 the speed approaches the limit without crossing it.
        if (speed > L)
            speed = (1.0f - dampen) * speed + dampen * L;
        velocity[i] = direction * speed - animated[i];
    }
}

// The same eight particles at a time in lanes, curve giving the limits; plain(first, end) is the
// per-particle kernel of the same form.
template <class Curve, class Plain>
void ClampMagnitudeInLanes(const Curve& curve, ParticleBuffer& particles, int first, int end, float dampen,
                           const Plain& plain)
{
    using namespace ParticleLanes;
    Vector3f* velocity = particles.velocity.data();
    const Vector3f* animated = particles.animatedVelocity.data();
    const UInt32* seeds = particles.randomSeed.data();
    const auto group = [&](int i) __attribute__((target("avx2"), always_inline)) {
        const __m256 t = Age(particles, i);
        // The group is refused before anything is stored, so its velocities are still the
        // originals for whoever handles them next.
        if (!AllFinite(t))
            return false;
        const __m256 L = EvaluateOne(curve, t, seeds, i, kParticleRandomVelocityLimit);
        const Vec3 a = Load(animated + i);
        const Vec3 v = Add(Load(velocity + i), a);
        __m256 speed = Magnitude(v);
        // The divisions below run in all eight lanes, so a particle at rest computes 0/0. This
        // mask swaps such quotients for zero, as the branch in ClampMagnitude does.
        const __m256 moving = _mm256_cmp_ps(speed, _mm256_set1_ps(1e-5f), _CMP_GT_OQ);
        const __m256 zero = _mm256_setzero_ps();
        const Vec3 direction{_mm256_blendv_ps(zero, _mm256_div_ps(v.x, speed), moving),
                             _mm256_blendv_ps(zero, _mm256_div_ps(v.y, speed), moving),
                             _mm256_blendv_ps(zero, _mm256_div_ps(v.z, speed), moving)};
        const __m256 d = _mm256_set1_ps(dampen);
        const __m256 damped = _mm256_add_ps(_mm256_mul_ps(_mm256_set1_ps(1.0f - dampen), speed), _mm256_mul_ps(d, L));
        // Lanes at or under their limit keep their speed. The ordered comparison is false for NaN,
        // like the scalar one.
        speed = _mm256_blendv_ps(speed, damped, _mm256_cmp_ps(speed, L, _CMP_GT_OQ));
        const Vec3 scaled = Scale(direction, speed);
        Store(velocity + i, Vec3{_mm256_sub_ps(scaled.x, a.x), _mm256_sub_ps(scaled.y, a.y),
                                 _mm256_sub_ps(scaled.z, a.z)});
        return true;
    };
    RunInLanes(first, end, group, plain);
}

void ClampMagnitudeConstant(const ParticleCurve& curve, ParticleBuffer& particles, int first, int end, float dampen)
{
    const float L = curve.scalar;
    const auto plain = [&](int a, int b) { ClampMagnitude(particles, a, b, dampen, [L](int) { return L; }); };
    ClampMagnitudeInLanes(ConstantLanes{L}, particles, first, end, dampen, plain);
}

void ClampMagnitudeCubic(const ParticleCurve& curve, ParticleBuffer& particles, int first, int end, float dampen)
{
    const auto plain = [&](int a, int b) {
        ClampMagnitude(particles, a, b, dampen,
                       [&](int i) { return curve.polyMax.Evaluate(NormalizedAge(particles, i)); });
    };
    ClampMagnitudeInLanes(CubicLanes{&curve.polyMax}, particles, first, end, dampen, plain);
}

void ClampMagnitudeTwoCubics(const ParticleCurve& curve, ParticleBuffer& particles, int first, int end, float dampen)
{
    const auto plain = [&](int a, int b) {
        ClampMagnitude(particles, a, b, dampen, [&](int i) {
            // The factor is computed from the particle's seed and a fixed channel, not drawn from
            // a running generator, so it stays the same from step to step while the seed does.
            const float r = BlendFactor(particles.randomSeed[(size_t)i], kParticleRandomVelocityLimit);
            return EvaluateTwoCubics(curve, NormalizedAge(particles, i), r);
        });
    };
    ClampMagnitudeInLanes(TwoCubicsLanes{&curve.polyMax, &curve.polyMin}, particles, first, end, dampen, plain);
}

void ClampMagnitudeCurves(const ParticleCurve& curve, ParticleBuffer& particles, int first, int end, float dampen)
{
    // Built once and shared by the per-particle lambda and the lane tables, so both evaluate the
    // same curves.
    const KeyframeCurves curves(curve);
    const auto plain = [&](int a, int b) {
        ClampMagnitude(particles, a, b, dampen, [&](int i) {
            const float r = BlendFactor(particles.randomSeed[(size_t)i], kParticleRandomVelocityLimit);
            return curves.Evaluate(NormalizedAge(particles, i), r);
        });
    };
    CurveLanes lanes;
    // The range is tested first, so no tables are built for one that will not run in lanes. Curves
    // that cannot be turned into tables also take the per-particle loop.
    if (!ParticleLanesRun(first, end) || !BuildCurveLanes(lanes, curves))
    {
        plain(first, end);
        return;
    }
    ClampMagnitudeInLanes(lanes, particles, first, end, dampen, plain);
}

// Works on the absolute value and puts the sign back, so one limit serves both directions. With c
// = -10, l = 4 and dampen 0.5, m becomes 2 + 5 = 7 and the result is -7.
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
        // Simulation space is passed as 0 for local and 1 for world, the same coding as
        // inWorldSpace. The matrices are used only when the call answers true.
        const bool transform = GetModuleSpaceMatrices(toSimulation, toModule, settings.simulateInLocalSpace ? 0 : 1,
                                                      module.inWorldSpace, runtime.emitterLocalToWorld);
        Vector3f* velocity = particles.velocity.data();
        const Vector3f* animated = particles.animatedVelocity.data();
        for (int i = first; i < end; ++i)
        {
            const float t = NormalizedAge(particles, i);
            // One seed gives three factors, one per axis, so x, y and z can each sit at a
            // different place between their curves.
            const BlendFactors3 f = BlendFactors(particles.randomSeed[(size_t)i], kParticleRandomVelocityLimit);
            Vector3f v = velocity[i] + animated[i];
            if (transform)
                v = toModule.MultiplyVector3(v);
            Vector3f limited(LimitComponent(v.x, module.x.Evaluate(t, f.r[0]), module.dampen),
                             LimitComponent(v.y, module.y.Evaluate(t, f.r[1]), module.dampen),
                             LimitComponent(v.z, module.z.Evaluate(t, f.r[2]), module.dampen));
            if (transform)
                limited = toSimulation.MultiplyVector3(limited);
            // The animated velocity is in simulation space, so it may only be taken off after the
            // limited vector has been carried back there.
            velocity[i] = limited - animated[i];
        }
        return;
    }
    // This path never reads inWorldSpace: the length is measured in simulation space. Forms
    // without a kernel of their own go through the keyframe curves.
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
