#include "Runtime/Particles/Modules/ForceKernels.h"

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Particles/Modules/AgeIntegral.h"
#include "Runtime/Particles/Modules/ModuleKernels.h"

void ApplyForceCurves(const ParticleCurve& x, const ParticleCurve& y, const ParticleCurve& z,
                      ParticleBuffer& particles, int first, int end, bool transform, const Matrix4x4f& m,
                      float deltaTime)
{
    Vector3f* velocity = particles.velocity.data();
    const KeyframeCurves cx(x), cy(y), cz(z);
    for (int i = first; i < end; ++i)
    {
        const float t = NormalizedAge(particles, i);
        const BlendFactors3 f = BlendFactors(particles.randomSeed[(size_t)i], kParticleRandomForce);
        Vector3f force(cx.Evaluate(t, f.r[0]), cy.Evaluate(t, f.r[1]), cz.Evaluate(t, f.r[2]));
        if (transform)
            force = m.MultiplyVector3(force);
        velocity[i] += force * deltaTime;
    }
}

// One kernel for both closed forms of the Part (two cubics, segmented): the forms behind the
// integrals differ, the per-particle arithmetic does not.
void IntegrateForceOverAge(const CurveAgeIntegral doubleIntegrals[3], const CurveAgeIntegral integrals[3],
                           ParticleBuffer& particles, const Matrix4x4f& m, bool transform)
{
    const int count = particles.GetCount();
    for (int i = 0; i < count; ++i)
    {
        const size_t p = (size_t)i;
        const float t = NormalizedAge(particles, i);
        const float s = particles.startLifetime[p];
        const BlendFactors3 f = BlendFactors(particles.randomSeed[p], kParticleRandomForce);
        Vector3f dp, dv;
        for (int k = 0; k < 3; ++k)
        {
            dp[k] = s * s * doubleIntegrals[k].Blend(t, f.r[k]);
            dv[k] = s * integrals[k].Blend(t, f.r[k]);
        }
        if (transform)
        {
            dp = m.MultiplyVector3(dp);
            dv = m.MultiplyVector3(dv);
        }
        particles.position[p] += dp;
        particles.velocity[p] += dv;
    }
}

void IntegrateForceTwoCubics(const TwoSegmentCubicPair doubleIntegrated[3], const TwoSegmentCubicPair integrated[3],
                             ParticleBuffer& particles, const Matrix4x4f& m, bool transform)
{
    CurveAgeIntegral doubles[3], singles[3];
    for (int k = 0; k < 3; ++k)
    {
        doubles[k].SetPolynomial(doubleIntegrated[k], 2);
        singles[k].SetPolynomial(integrated[k], 1);
    }
    IntegrateForceOverAge(doubles, singles, particles, m, transform);
}

void IntegrateForceSegmented(const SegmentedCubicPair doubleIntegrated[3], const SegmentedCubicPair integrated[3],
                             ParticleBuffer& particles, const Matrix4x4f& m, bool transform)
{
    CurveAgeIntegral doubles[3], singles[3];
    for (int k = 0; k < 3; ++k)
    {
        doubles[k].SetSegmented(doubleIntegrated[k], 2);
        singles[k].SetSegmented(integrated[k], 1);
    }
    IntegrateForceOverAge(doubles, singles, particles, m, transform);
}
