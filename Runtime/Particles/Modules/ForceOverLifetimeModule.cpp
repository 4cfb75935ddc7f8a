/*
 * Applies a force that varies with particle age, in three situations: a normal step, particles
 * added with an age already behind them, and the estimate of how far the force can push. A step
 * picks one kernel for the three curves together, or evaluates them here when the blend changes
 * every frame. Aged particles get the integrated force at once, by the first method that can
 * represent the curves: polynomials, then segments, then numerical integration. Both paths get
 * their rotation from the same helper, so the force points the same way in each.
 */
#include "Runtime/Particles/Modules/ForceOverLifetimeModule.h"

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Particles/ModuleSpace.h"
#include "Runtime/Particles/Modules/AgeIntegral.h"
#include "Runtime/Particles/Modules/ForceKernels.h"
#include "Runtime/Particles/Modules/ModuleKernels.h"
#include "Runtime/Particles/ParticleRecords.h"

namespace
{
// Fills m with the rotation from the module's space to the simulation space and answers whether it
// has to be applied. When the answer is false the callers do not read m.
bool ModuleMatrix(Matrix4x4f& m, const ForceOverLifetimeModule& module, const ParticleSystemSettings& settings,
                  const ParticleRuntimeState& runtime)
{
    return GetModuleSpaceMatrix(m, settings.simulateInLocalSpace ? 0 : 1, module.inWorldSpace,
                                runtime.emitterLocalToWorld);
}
} // namespace

void ForceOverLifetimeModule::Update(ForceOverLifetimeModule& module, const ParticleSystemSettings& settings,
                                     const ParticleRuntimeState& runtime, ParticleBuffer& particles, int first,
                                     int end, float deltaTime)
{
    if (first >= end)
        return;
    Matrix4x4f m;
    const bool transform = ModuleMatrix(m, module, settings, runtime);
    if (module.randomizePerFrame)
    {
        // The module's sequence runs on across particles and steps: three draws a particle.
        Vector3f* velocity = particles.velocity.data();
        for (int i = first; i < end; ++i)
        {
            // This path evaluates the curves directly and not through the kernels, whose draws
            // come from the particle's seed and would repeat every step.
            const float t = NormalizedAge(particles, i);
            // The draws go into named values because C++ leaves the order of evaluating arguments
            // open; drawn inside the constructor call, x, y and z could swap factors. All three
            // are taken whatever the curve modes, so the sequence moves on by the same amount for
            // each particle.
            const float r1 = module.random.GetFloat();
            const float r2 = module.random.GetFloat();
            const float r3 = module.random.GetFloat();
            Vector3f f(module.x.Evaluate(t, r1), module.y.Evaluate(t, r2), module.z.Evaluate(t, r3));
            if (transform)
                f = m.MultiplyVector3(f);
            velocity[i] += f * deltaTime;
        }
        return;
    }
    // The three curves share one form: a single curve without polynomials sends all three to the
    // keyframe kernel, unless all are constants.
    switch (GetCurveForm(module.x, module.y, module.z))
    {
    case kCurveFormConstant:
        ApplyForceConstant(module.x, module.y, module.z, particles, first, end, transform, m, deltaTime);
        break;
    case kCurveFormTwoCubics:
        ApplyForceTwoCubics(module.x, module.y, module.z, particles, first, end, transform, m, deltaTime);
        break;
    case kCurveFormCubic:
        ApplyForceCubics(module.x, module.y, module.z, particles, first, end, transform, m, deltaTime);
        break;
    default:
        ApplyForceCurves(module.x, module.y, module.z, particles, first, end, transform, m, deltaTime);
        break;
    }
}

void ForceOverLifetimeModule::OnParticlesEmitted(const ForceOverLifetimeModule& module,
                                                 const ParticleSystemSettings& settings,
                                                 const ParticleRuntimeState& runtime, ParticleBuffer& particles)
{
    Matrix4x4f m;
    const bool transform = ModuleMatrix(m, module, settings, runtime);
    const ParticleCurve* curves[3] = {&module.x, &module.y, &module.z};
    // One curve without polynomials is enough to leave this path, as the integrating kernel takes
    // x, y and z in the same form.
    if (module.x.usePolynomials && module.y.usePolynomials && module.z.usePolynomials)
    {
        TwoSegmentCubicPair doubles[3], singles[3];
        for (int k = 0; k < 3; ++k)
        {
            // Both copies start from the plain curve pair and are then integrated in place, so the
            // module's own polynomials stay as they are.
            doubles[k] = singles[k] = TwoSegmentCubicPair{curves[k]->polyMax, curves[k]->polyMin};
            DoubleIntegrateTwoSegmentCubicPair(doubles[k]);
            IntegrateTwoSegmentCubicPair(singles[k]);
        }
        IntegrateForceTwoCubics(doubles, singles, particles, m, transform);
        return;
    }
    SegmentedCubicPair doubles[3], singles[3];
    bool segmented = true;
    for (int k = 0; k < 3 && segmented; ++k)
    {
        const ParticleCurve& c = *curves[k];
        // The loop ends at the first curve that does not fit; what was built for the earlier ones
        // is then dropped and all three are integrated numerically.
        segmented = BuildSegmentedCubicPair(doubles[k], c.curveMax, c.curveMin, c.scalar, c.mode);
        if (segmented)
        {
            // The copy has to come before the next call, which integrates doubles[k] in place;
            // taken later, singles[k] would start from an already integrated curve.
            singles[k] = doubles[k];
            DoubleIntegrateSegmentedCubicPair(doubles[k]);
            IntegrateSegmentedCubicPair(singles[k]);
        }
    }
    if (segmented)
    {
        IntegrateForceSegmented(doubles, singles, particles, m, transform);
        return;
    }
    // A curve with more keys than the segmented form holds: integrated numerically.
    CurveAgeIntegral numericDoubles[3], numericSingles[3];
    for (int k = 0; k < 3; ++k)
    {
        // 2 and 1 are the orders of integration, for position and velocity as in the other two
        // paths.
        numericDoubles[k].Prepare(*curves[k], 2, false);
        numericSingles[k].Prepare(*curves[k], 1, false);
    }
    IntegrateForceOverAge(numericDoubles, numericSingles, particles, m, transform);
}

void ForceOverLifetimeModule::GetBoundsContribution(const ForceOverLifetimeModule& module, MinMaxAABB& box,
                                                    const Matrix4x4f& emitterMatrix, float lifetime)
{
    const ParticleCurve* curves[3] = {&module.x, &module.y, &module.z};
    // The ranges are over normalised age, so a displacement takes the square of the lifetime: a
    // range of -0.5 to 1 over 3 seconds becomes -4.5 to 9.
    const float l2 = lifetime * lifetime;
    for (int k = 0; k < 3; ++k)
    {
        float lo, hi;
        curves[k]->GetDoubleIntegralRange(lo, hi);
        // The box is overwritten, not extended, so what it held before is lost. At this point it
        // is in the axes the force is given in, which are the world's when inWorldSpace is set.
        box.m_Min[k] = l2 * lo;
        box.m_Max[k] = l2 * hi;
    }
    // A displacement turns with the emitter but does not move with it: the inverse's translation
    // would shift the box by the emitter's position.
    if (module.inWorldSpace)
        DisplacementBoxToEmitterSpace(box, emitterMatrix);
}
