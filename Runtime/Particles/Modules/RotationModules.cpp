/*
 * Adds the turn rate that a curve gives at a particle's age or speed to angularVelocity, or, for
 * particles created with an age, adds the turn already made to rotation. Update picks a kernel by
 * the curve's form, and the non-constant kernels share templates in which a time functor supplies
 * the curve time. Those templates pair a per-particle loop with an eight-lane version that has to
 * give the same values. Both modules accumulate into the same array, so either may run first, but
 * it must be cleared before a step's first add. IntegrateOverAge writes rotation directly and
 * covers the whole buffer.
 */
#include "Runtime/Particles/Modules/RotationModules.h"

#include "Runtime/Particles/Modules/AgeIntegral.h"
#include "Runtime/Particles/Modules/ModuleKernels.h"
#include "Runtime/Particles/Modules/ModuleLanes.h"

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
    // With a range of 2 to 6, k is 0.25 and o is -0.5, so speed 4 maps to 0.5 and speed 8 to 1.5,
    // which is clamped to 1. A reversed range gives a negative k, and the time then falls as speed
    // rises.
    float k;
    float o;
    float threshold;
    bool isStep;
    float operator()(const ParticleBuffer& p, int i) const
    {
        // The animated velocity counts towards the speed, so whatever writes it must have run
        // before this module.
        const float speed = Magnitude(p.velocity[(size_t)i] + p.animatedVelocity[(size_t)i]);
        if (isStep)
            return speed > threshold ? 1.0f : 0.0f;
        const float x = speed * k + o;
        // The comparisons are ordered so that a NaN fails both and yields 1; the lane version has
        // to keep the same result.
        return x < 0.0f ? 0.0f : (x < 1.0f ? x : 1.0f);
    }
};

// The curve times of eight particles in lanes, as AgeTime and SpeedTime give them.
PARTICLE_LANES __m256 LaneTime(const AgeTime&, const ParticleBuffer& p, int i)
{
    return ParticleLanes::Age(p, i);
}
PARTICLE_LANES __m256 LaneTime(const SpeedTime& s, const ParticleBuffer& p, int i)
{
    using namespace ParticleLanes;
    // Eight consecutive particles are read from each array, so i + 7 must still be a valid index.
    const __m256 speed = Magnitude(Add(Load(p.velocity.data() + i), Load(p.animatedVelocity.data() + i)));
    const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f);
    // The ordered greater-than is false for a NaN speed, giving 0 just as the plain comparison
    // does.
    if (s.isStep)
        return _mm256_blendv_ps(zero, one, _mm256_cmp_ps(speed, _mm256_set1_ps(s.threshold), _CMP_GT_OQ));
    const __m256 x = _mm256_add_ps(_mm256_mul_ps(speed, _mm256_set1_ps(s.k)), _mm256_set1_ps(s.o));
    // Blending from one towards x only where x < 1 sends NaN lanes to 1. Swapping the operands or
    // using min and max intrinsics could change that and split the lanes from the plain loop.
    const __m256 below = _mm256_blendv_ps(one, x, _mm256_cmp_ps(x, one, _CMP_LT_OQ));
    return _mm256_blendv_ps(below, zero, _mm256_cmp_ps(x, zero, _CMP_LT_OQ));
}

template <class Time, class Value>
void AddAngularVelocity(ParticleBuffer& particles, int first, int end, Time time, Value value)
{
    // The time is evaluated first and handed to value along with the index, so a kernel can look
    // up the particle's seed as well as its place on the curve.
    float* angular = particles.angularVelocity.data();
    for (int i = first; i < end; ++i)
        angular[i] += value(i, time(particles, i));
}

// The same eight particles at a time in lanes, the curve's lanes giving the values; plain(first,
// end) is the per-particle kernel of the same form.
template <class Curve, class Time, class Plain>
void AddAngularVelocityInLanes(const Curve& curve, UInt32 offset, ParticleBuffer& particles, int first, int end,
                               const Time& time, const Plain& plain)
{
    using namespace ParticleLanes;
    float* angular = particles.angularVelocity.data();
    const UInt32* seeds = particles.randomSeed.data();
    // The enclosing function is not compiled for AVX2, so the lambda carries the target attribute
    // itself; without it the intrinsics in its body would not compile in a baseline build.
    const auto group = [&](int i) __attribute__((target("avx2"), always_inline)) {
        const __m256 t = LaneTime(time, particles, i);
        // Returning before the store means that a group reporting false has added nothing, so
        // handling those eight particles another way cannot count them twice.
        if (!AllFinite(t))
            return false;
        const __m256 w = EvaluateOne(curve, t, seeds, i, offset);
        // Unaligned load and store, since first, and therefore i, need not be a multiple of eight.
        _mm256_storeu_ps(angular + i, _mm256_add_ps(_mm256_loadu_ps(angular + i), w));
        return true;
    };
    RunInLanes(first, end, group, plain);
}

// The kernels of both modules; the age and speed twins differ only in the curve time.
template <class Time>
void AddAngularVelocityTwoCubicsAt(const ParticleCurve& curve, UInt32 offset, ParticleBuffer& particles, int first,
                                   int end, Time time)
{
    const UInt32* seeds = particles.randomSeed.data();
    // Takes its own sub-range, so it can serve a few leftover particles as well as the full span.
    const auto plain = [&](int a, int b) {
        // The blend between the two cubics comes from the particle's seed, so a particle keeps the
        // same blend from step to step without storing it.
        AddAngularVelocity(particles, a, b, time,
                           [&](int i, float x) { return EvaluateTwoCubics(curve, x, BlendFactor(seeds[i], offset)); });
    };
    // The lanes object only points at the curve's cubics, so the curve must stay alive and
    // unchanged for the call.
    AddAngularVelocityInLanes(TwoCubicsLanes{&curve.polyMax, &curve.polyMin}, offset, particles, first, end, time,
                              plain);
}

template <class Time>
void AddAngularVelocityCubicAt(const ParticleCurve& curve, ParticleBuffer& particles, int first, int end, Time time)
{
    const auto plain = [&](int a, int b) {
        AddAngularVelocity(particles, a, b, time, [&](int, float x) { return curve.polyMax.Evaluate(x); });
    };
    // The plain loop reads no seed for a single cubic, so the offset of 0 selects no random blend.
    AddAngularVelocityInLanes(CubicLanes{&curve.polyMax}, 0, particles, first, end, time, plain);
}

template <class Time>
void AddAngularVelocityCurvesAt(const ParticleCurve& curve, UInt32 offset, ParticleBuffer& particles, int first,
                                int end, Time time)
{
    const UInt32* seeds = particles.randomSeed.data();
    // Built once per call and shared by the plain loop and the lanes, rather than once per
    // particle.
    const KeyframeCurves curves(curve);
    const auto plain = [&](int a, int b) {
        AddAngularVelocity(particles, a, b, time,
                           [&](int i, float x) { return curves.Evaluate(x, BlendFactor(seeds[i], offset)); });
    };
    CurveLanes lanes;
    // The order matters: the lane tables are built only if the range will run in lanes. If
    // building fails, lanes holds nothing usable and the plain loop takes the whole range.
    if (!ParticleLanesRun(first, end) || !BuildCurveLanes(lanes, curves))
    {
        plain(first, end);
        return;
    }
    AddAngularVelocityInLanes(lanes, offset, particles, first, end, time, plain);
}

void AddAngularVelocityTwoCubics(const ParticleCurve& curve, ParticleBuffer& particles, int first, int end)
{
    // IntegrateRotation uses this same random offset. They must stay equal, or a particle created
    // with an age would turn along one blend and then continue along another.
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
    // An offset of its own lets the speed module draw a blend from the same seed separately from
    // the age module.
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
    // A constant needs neither curve time nor seed, so both modules share this loop.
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
    // Curves that are neither constant nor cubic are evaluated from their keyframes.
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
    // Equal ends would divide by zero below, so they become a step at range.x and k is left at 0.
    const bool isStep = !(range.y != range.x);
    const float k = isStep ? 0.0f : 1.0f / (range.y - range.x);
    // The offset puts range.x at time 0. The default range of 0 to 1 gives k = 1 and no shift, so
    // the speed itself is the time, clamped to 1.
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
        // The integral is over normalised age, so the lifetime turns it back into real time. A
        // constant rate of 2 over a lifetime of 5, at normalised age 0.4, integrates to 0.8 and
        // adds 4, which is rate 2 for 2 units of time.
        particles.rotation[p] += particles.startLifetime[p] * integral.Blend(NormalizedAge(particles, i), r);
    }
}
} // namespace

void IntegrateRotationTwoCubics(const TwoSegmentCubicPair& integrated, ParticleBuffer& particles)
{
    CurveAgeIntegral integral;
    // The pair must already be integrated; raw curve cubics would add a rate where an accumulated
    // turn is needed.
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
        // Integration happens in place, so it works on a copy and the module's own curve keeps its
        // rates for later updates.
        TwoSegmentCubicPair pair{curve.polyMax, curve.polyMin};
        IntegrateTwoSegmentCubicPair(pair);
        IntegrateRotationTwoCubics(pair, particles);
        return;
    }
    SegmentedCubicPair pair;
    // Exact piecewise integration is tried before the numeric fallback.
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
