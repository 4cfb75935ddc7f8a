/*
 * Adds a velocity read from three curves to each particle's animated velocity. Update does this
 * for one step, choosing a kernel by the form the three curves share; IntegrateOverAge instead
 * adds the whole displacement up to the particle's present age, along with the velocity at that
 * age. Both take their matrix from ModuleMatrix and their blend factors from the same seed
 * channel, so a particle follows the same curves either way. GetBounds turns the range of the
 * curves' integrals into a box.
 */
#include "Runtime/Particles/Modules/VelocityModule.h"

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Particles/ModuleSpace.h"
#include "Runtime/Particles/Modules/AgeIntegral.h"
#include "Runtime/Particles/Modules/ModuleKernels.h"
#include "Runtime/Particles/Modules/ModuleLanes.h"
#include "Runtime/Particles/ParticleRecords.h"

namespace
{
// The curve vector of particle i for each form; the transform, when needed, is applied by the loop.
struct ConstantVelocity
{
    Vector3f v;
    Vector3f operator()(const ParticleBuffer&, int) const { return v; }
};

struct CubicVelocity
{
    // A reference, so the kernel must not outlive the module; it is built where it is used, inside
    // the call.
    const VelocityModule& m;
    Vector3f operator()(const ParticleBuffer& p, int i) const
    {
        const float t = NormalizedAge(p, i);
        return Vector3f(m.x.polyMax.Evaluate(t), m.y.polyMax.Evaluate(t), m.z.polyMax.Evaluate(t));
    }
};

struct TwoCubicsVelocity
{
    const VelocityModule& m;
    Vector3f operator()(const ParticleBuffer& p, int i) const
    {
        const float t = NormalizedAge(p, i);
        // The lanes and IntegrateOverAge use this same channel. A different one here would give a
        // particle another velocity depending on which path handled it.
        const BlendFactors3 f = BlendFactors(p.randomSeed[(size_t)i], kParticleRandomVelocity);
        return Vector3f(EvaluateTwoCubics(m.x, t, f.r[0]), EvaluateTwoCubics(m.y, t, f.r[1]),
                        EvaluateTwoCubics(m.z, t, f.r[2]));
    }
};

struct CurvesVelocity
{
    // Unlike the other kernels this one prepares its curves on construction, so AddVelocityCurves
    // builds a single instance and reuses it for every range.
    explicit CurvesVelocity(const VelocityModule& m) : x(m.x), y(m.y), z(m.z) {}
    Vector3f operator()(const ParticleBuffer& p, int i) const
    {
        const float t = NormalizedAge(p, i);
        const BlendFactors3 f = BlendFactors(p.randomSeed[(size_t)i], kParticleRandomVelocity);
        return Vector3f(x.Evaluate(t, f.r[0]), y.Evaluate(t, f.r[1]), z.Evaluate(t, f.r[2]));
    }
    KeyframeCurves x, y, z;
};

template <class Kernel>
void AddVelocity(const Kernel& kernel, ParticleBuffer& particles, int first, int end, bool transform,
                 const Matrix4x4f& m)
{
    Vector3f* animated = particles.animatedVelocity.data();
    for (int i = first; i < end; ++i)
    {
        const Vector3f v = kernel(particles, i);
        // Accumulates rather than assigns, so whatever is in animatedVelocity on entry stays in
        // the sum, and running the same range twice would count the curves twice. The matrix is
        // read only when transform is set.
        animated[i] += transform ? m.MultiplyVector3(v) : v;
    }
}

// The curve vectors of eight particles at a time added to their animated velocities, in lanes;
// plain(first, end) is the per-particle kernel of the same form.
template <class Curve, class Plain>
void AddVelocityInLanes(const Curve& x, const Curve& y, const Curve& z, ParticleBuffer& particles, int first, int end,
                        bool transform, const Matrix4x4f& m, const Plain& plain)
{
    using namespace ParticleLanes;
    Vector3f* animated = particles.animatedVelocity.data();
    const auto group = [&](int i) __attribute__((target("avx2"), always_inline)) {
        Vec3 v;
        // Nothing has been added yet when a group is refused. Storing first would count the curves
        // twice if the per-particle kernel then took the same particles.
        if (!CurveVector(v, x, y, z, particles, i, kParticleRandomVelocity, transform, m))
            return false;
        Store(animated + i, Add(Load(animated + i), v));
        return true;
    };
    RunInLanes(first, end, group, plain);
}

void AddVelocityConstant(const VelocityModule& module, ParticleBuffer& particles, int first, int end, bool transform,
                         const Matrix4x4f& m)
{
    // The vector is the same for the whole range, so there is no curve to evaluate and the simple
    // loop is used without lanes.
    AddVelocity(ConstantVelocity{Vector3f(module.x.scalar, module.y.scalar, module.z.scalar)}, particles, first, end,
                transform, m);
}

void AddVelocityTwoCubics(const VelocityModule& module, ParticleBuffer& particles, int first, int end, bool transform,
                          const Matrix4x4f& m)
{
    const auto plain = [&](int a, int b) { AddVelocity(TwoCubicsVelocity{module}, particles, a, b, transform, m); };
    const TwoCubicsLanes x{&module.x.polyMax, &module.x.polyMin}, y{&module.y.polyMax, &module.y.polyMin},
        z{&module.z.polyMax, &module.z.polyMin};
    AddVelocityInLanes(x, y, z, particles, first, end, transform, m, plain);
}

void AddVelocityCubics(const VelocityModule& module, ParticleBuffer& particles, int first, int end, bool transform,
                       const Matrix4x4f& m)
{
    const auto plain = [&](int a, int b) { AddVelocity(CubicVelocity{module}, particles, a, b, transform, m); };
    const CubicLanes x{&module.x.polyMax}, y{&module.y.polyMax}, z{&module.z.polyMax};
    AddVelocityInLanes(x, y, z, particles, first, end, transform, m, plain);
}

void AddVelocityCurves(const VelocityModule& module, ParticleBuffer& particles, int first, int end, bool transform,
                       const Matrix4x4f& m)
{
    const CurvesVelocity kernel(module);
    const auto plain = [&](int a, int b) { AddVelocity(kernel, particles, a, b, transform, m); };
    CurveLanes x, y, z;
    // All three axes need lane tables; if one cannot be built, the whole range goes through the
    // per-particle kernel. The range test comes first to avoid building tables for nothing.
    if (!ParticleLanesRun(first, end) || !BuildCurveLanes(x, kernel.x) || !BuildCurveLanes(y, kernel.y) ||
        !BuildCurveLanes(z, kernel.z))
    {
        plain(first, end);
        return;
    }
    AddVelocityInLanes(x, y, z, particles, first, end, transform, m, plain);
}

// Answers whether curve vectors need turning into simulation space; m is meant to be used only
// when it does. Local simulation is passed as 0 and world as 1, matching inWorldSpace.
bool ModuleMatrix(Matrix4x4f& m, const VelocityModule& module, const ParticleSystemSettings& settings,
                  const ParticleRuntimeState& runtime)
{
    return GetModuleSpaceMatrix(m, settings.simulateInLocalSpace ? 0 : 1, module.inWorldSpace,
                                runtime.emitterLocalToWorld);
}
} // namespace

void VelocityModule::Update(const VelocityModule& module, const ParticleSystemSettings& settings,
                            const ParticleRuntimeState& runtime, ParticleBuffer& particles, int first, int end)
{
    if (first >= end)
        return;
    Matrix4x4f m;
    const bool transform = ModuleMatrix(m, module, settings, runtime);
    // One form is chosen for the three axes together, so the kernels can read the same fields of
    // x, y and z without checking each curve.
    switch (GetCurveForm(module.x, module.y, module.z))
    {
    case kCurveFormConstant:
        AddVelocityConstant(module, particles, first, end, transform, m);
        break;
    case kCurveFormTwoCubics:
        AddVelocityTwoCubics(module, particles, first, end, transform, m);
        break;
    case kCurveFormCubic:
        AddVelocityCubics(module, particles, first, end, transform, m);
        break;
    default:
        AddVelocityCurves(module, particles, first, end, transform, m);
        break;
    }
}

void VelocityModule::IntegrateOverAge(const VelocityModule& module, const ParticleSystemSettings& settings,
                                      const ParticleRuntimeState& runtime, ParticleBuffer& particles)
{
    Matrix4x4f m;
    const bool transform = ModuleMatrix(m, module, settings, runtime);
    // The polynomial form is used only if all three curves have it; a single keyframed axis
    // switches the others too.
    const bool polynomial = module.x.usePolynomials && module.y.usePolynomials && module.z.usePolynomials;
    CurveAgeIntegral integrals[3];
    const ParticleCurve* curves[3] = {&module.x, &module.y, &module.z};
    // Prepared once per call, because the integrals depend on the curves and not on the particle;
    // the loop below only evaluates them.
    for (int k = 0; k < 3; ++k)
        integrals[k].Prepare(*curves[k], 1, polynomial);
    const int count = particles.GetCount();
    for (int i = 0; i < count; ++i)
    {
        const size_t p = (size_t)i;
        const float t = NormalizedAge(particles, i);
        const BlendFactors3 f = BlendFactors(particles.randomSeed[p], kParticleRandomVelocity);
        const float L = particles.startLifetime[p];
        Vector3f displacement, velocity;
        for (int k = 0; k < 3; ++k)
        {
            // The integral runs over normalised age, so the start lifetime scales it to real time.
            // A constant curve of 2 with L = 4 at t = 0.5 integrates to 1 and gives a displacement
            // of 4, the same as speed 2 for 2 seconds.
            displacement[k] = L * integrals[k].Blend(t, f.r[k]);
            velocity[k] = curves[k]->Evaluate(t, f.r[k]);
        }
        if (transform)
        {
            // A single matrix turns the whole displacement, so the emitter's present transform is
            // applied to all of the particle's past travel.
            displacement = m.MultiplyVector3(displacement);
            velocity = m.MultiplyVector3(velocity);
        }
        // Both results are added to what is there, so this is meant to run once for a particle at
        // a given age; a second call would move it again.
        particles.position[p] += displacement;
        particles.animatedVelocity[p] += velocity;
    }
}

// The box is overwritten, not grown. An integral range of -1 to 3 with timeScale 2 gives -2 to 6
// on that axis; timeScale must not be negative, or minimum and maximum would change places.
void VelocityModule::GetBounds(const VelocityModule& module, MinMaxAABB& box, const Matrix4x4f& matrix,
                               float timeScale)
{
    const ParticleCurve* curves[3] = {&module.x, &module.y, &module.z};
    for (int k = 0; k < 3; ++k)
    {
        float lo, hi;
        curves[k]->GetIntegralRange(lo, hi);
        box.m_Min[k] = lo * timeScale;
        box.m_Max[k] = hi * timeScale;
    }
    // World-space curves give a box along the world's axes, so it is converted with the matrix;
    // otherwise the box is already in the emitter's space.
    if (module.inWorldSpace == 1)
        DisplacementBoxToEmitterSpace(box, matrix);
}
