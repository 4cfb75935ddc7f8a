/*
 * Turns a force given by three curves into changes of particle velocity and, for particles that
 * already have an age, of position too. The step kernels differ only in how they work out the
 * force of particle i; they hand that to one shared plain loop, and the curve forms first try the
 * same work eight particles at a time. Blend factors are redrawn from a particle's own seed on
 * every call, so nothing is stored between steps. The integrating kernels work on the whole buffer
 * instead of a range and end in one common loop, whichever form the integrals came from.
 */
#include "Runtime/Particles/Modules/ForceKernels.h"

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Particles/Modules/AgeIntegral.h"
#include "Runtime/Particles/Modules/ModuleKernels.h"
#include "Runtime/Particles/Modules/ModuleLanes.h"

namespace
{
// velocity += f(i) x deltaTime, f rotated by m's rotation part when transform is set: the plain
// kernel of every form.
template <class Force>
void ApplyForcePerParticle(const Force& force, ParticleBuffer& particles, int first, int end, bool transform,
                           const Matrix4x4f& m, float deltaTime)
{
    Vector3f* velocity = particles.velocity.data();
    for (int i = first; i < end; ++i)
    {
        const Vector3f f = force(i);
        // The rotation comes before the scaling by deltaTime, the same order as in the lanes, so
        // both ways round alike.
        velocity[i] += (transform ? m.MultiplyVector3(f) : f) * deltaTime;
    }
}

// The same eight particles at a time in lanes, plain(first, end) for what the lanes leave.
template <class Curve, class Plain>
void ApplyForceInLanes(const Curve& x, const Curve& y, const Curve& z, ParticleBuffer& particles, int first, int end,
                       bool transform, const Matrix4x4f& m, float deltaTime, const Plain& plain)
{
    using namespace ParticleLanes;
    Vector3f* velocity = particles.velocity.data();
    const auto group = [&](int i) __attribute__((target("avx2"), always_inline)) {
        Vec3 f;
        // A refusal comes before anything is stored, so the plain kernel can redo these eight from
        // unchanged velocities and no force is added twice. One age that is not finite is enough
        // to refuse the whole group.
        if (!CurveVector(f, x, y, z, particles, i, kParticleRandomForce, transform, m))
            return false;
        // Product and sum stay two separately rounded operations, as in the plain loop; a fused
        // multiply-add could change the last bit, and a particle's result would then depend on
        // which path it took.
        Store(velocity + i, Add(Load(velocity + i), Scale(f, _mm256_set1_ps(deltaTime))));
        return true;
    };
    // With first 0 and end 20, the groups start at 0 and 8 and plain gets 16 to 19. Without AVX2,
    // plain gets the whole range.
    RunInLanes(first, end, group, plain);
}
} // namespace

void ApplyForceCurves(const ParticleCurve& x, const ParticleCurve& y, const ParticleCurve& z,
                      ParticleBuffer& particles, int first, int end, bool transform, const Matrix4x4f& m,
                      float deltaTime)
{
    // The segment tables are built once here and serve both paths. They keep a reference to their
    // curve, so x, y and z must stay unchanged during the call.
    const KeyframeCurves cx(x), cy(y), cz(z);
    const auto force = [&](int i) {
        const float t = NormalizedAge(particles, i);
        const BlendFactors3 f = BlendFactors(particles.randomSeed[(size_t)i], kParticleRandomForce);
        return Vector3f(cx.Evaluate(t, f.r[0]), cy.Evaluate(t, f.r[1]), cz.Evaluate(t, f.r[2]));
    };
    const auto plain = [&](int a, int b) { ApplyForcePerParticle(force, particles, a, b, transform, m, deltaTime); };
    CurveLanes lx, ly, lz;
    // The cheap test of range and processor comes first, so a short range skips building the lane
    // tables. If even one curve cannot be laid out, all three go through the plain kernel, since
    // the lanes need x, y and z together.
    if (!ParticleLanesRun(first, end) || !BuildCurveLanes(lx, cx) || !BuildCurveLanes(ly, cy) ||
        !BuildCurveLanes(lz, cz))
    {
        plain(first, end);
        return;
    }
    ApplyForceInLanes(lx, ly, lz, particles, first, end, transform, m, deltaTime, plain);
}

void ApplyForceConstant(const ParticleCurve& x, const ParticleCurve& y, const ParticleCurve& z,
                        ParticleBuffer& particles, int first, int end, bool transform, const Matrix4x4f& m,
                        float deltaTime)
{
    // Only the scalars are read, so no age or random draw is needed and the force is the same for
    // the whole range.
    const Vector3f f(x.scalar, y.scalar, z.scalar);
    ApplyForcePerParticle([&f](int) { return f; }, particles, first, end, transform, m, deltaTime);
}

void ApplyForceTwoCubics(const ParticleCurve& x, const ParticleCurve& y, const ParticleCurve& z,
                         ParticleBuffer& particles, int first, int end, bool transform, const Matrix4x4f& m,
                         float deltaTime)
{
    const auto force = [&](int i) {
        const float t = NormalizedAge(particles, i);
        const BlendFactors3 f = BlendFactors(particles.randomSeed[(size_t)i], kParticleRandomForce);
        // The draw weights polyMax and the rest goes to polyMin: with r 0.25, a maximum of 8 and a
        // minimum of 4 the value is 0.25 x 8 + 0.75 x 4 = 5.
        return Vector3f(EvaluateTwoCubics(x, t, f.r[0]), EvaluateTwoCubics(y, t, f.r[1]),
                        EvaluateTwoCubics(z, t, f.r[2]));
    };
    const auto plain = [&](int a, int b) { ApplyForcePerParticle(force, particles, a, b, transform, m, deltaTime); };
    const TwoCubicsLanes lx{&x.polyMax, &x.polyMin}, ly{&y.polyMax, &y.polyMin}, lz{&z.polyMax, &z.polyMin};
    ApplyForceInLanes(lx, ly, lz, particles, first, end, transform, m, deltaTime, plain);
}

void ApplyForceCubics(const ParticleCurve& x, const ParticleCurve& y, const ParticleCurve& z,
                      ParticleBuffer& particles, int first, int end, bool transform, const Matrix4x4f& m,
                      float deltaTime)
{
    // No draw is made here, and CubicLanes has kDraws false to match.
    const auto force = [&](int i) {
        const float t = NormalizedAge(particles, i);
        return Vector3f(x.polyMax.Evaluate(t), y.polyMax.Evaluate(t), z.polyMax.Evaluate(t));
    };
    const auto plain = [&](int a, int b) { ApplyForcePerParticle(force, particles, a, b, transform, m, deltaTime); };
    const CubicLanes lx{&x.polyMax}, ly{&y.polyMax}, lz{&z.polyMax};
    ApplyForceInLanes(lx, ly, lz, particles, first, end, transform, m, deltaTime, plain);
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
        // The same seed and offset as in the step kernels give the same three factors, so a
        // particle's past force and its later steps follow the same blend.
        const BlendFactors3 f = BlendFactors(particles.randomSeed[p], kParticleRandomForce);
        Vector3f dp, dv;
        for (int k = 0; k < 3; ++k)
        {
            // The integrals run over normalised age, so each integration brings one factor s to
            // get back to seconds. For a constant force 2, s = 4 and t = 0.5 the integrals are
            // 0.25 and 1, so dp = 16 x 0.25 = 4 and dv = 4 x 1 = 4, just what 2 seconds of that
            // force give.
            dp[k] = s * s * doubleIntegrals[k].Blend(t, f.r[k]);
            dv[k] = s * integrals[k].Blend(t, f.r[k]);
        }
        if (transform)
        {
            // Rotating the finished integrals equals rotating the force at every age, because m is
            // the same throughout and the rotation is linear.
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
        // The second argument is how many times the pair was integrated over age, and must agree
        // with what the caller did to it: 2 for the position term, 1 for the velocity term.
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
