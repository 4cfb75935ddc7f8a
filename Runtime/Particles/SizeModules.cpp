// The size-over-lifetime and size-by-speed modules: each scales the per-draw size copies by its
// curve at the particle's normalised age or limited normalised speed, never below 0.

#include <cmath>

#include "Runtime/Particles/Modules/ModuleKernels.h"
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleModules.h"
#include "Runtime/Particles/ParticleRandom.h"

namespace
{
// A factor that is not greater than 0, NaN included, makes the size 0.
void Scale(float& size, float factor)
{
    size *= factor > 0.0f ? factor : 0.0f;
}

// The factor is the same for the whole range, so it is clamped once and the input function is
// never called.
template <class Input>
void ScaleSizesConstant(const ParticleCurve& curve, float* sizes, int first, int end, Input)
{
    const float factor = curve.scalar > 0.0f ? curve.scalar : 0.0f;
    for (int i = first; i < end; ++i)
        sizes[i] *= factor;
}

template <class Input>
void ScaleSizesCubic(const ParticleCurve& curve, float* sizes, int first, int end, Input input)
{
    for (int i = first; i < end; ++i)
        Scale(sizes[i], curve.polyMax.Evaluate(input(i)));
}

// The blend factor comes from the particle's seed and the module's offset, so nothing has to be
// stored per particle. A factor of 1 gives polyMax, 0 gives polyMin. The clamp acts on the blended
// value: with 2 and -1 at r = 0.25 the blend is 0.5 - 0.75 = -0.25, and the size becomes 0.
template <class Input>
void ScaleSizesTwoCubics(const ParticleCurve& curve, const ParticleBuffer& particles, UInt32 offset, float* sizes,
                         int first, int end, Input input)
{
    for (int i = first; i < end; ++i)
    {
        const float x = input(i);
        const float r = BlendFactor(particles.randomSeed[i], offset);
        Scale(sizes[i], r * curve.polyMax.Evaluate(x) + (1.0f - r) * curve.polyMin.Evaluate(x));
    }
}

// The keyframe curves as segment tables made once for the range: the particles' ages and speeds
// fall on the curves at random, which would refill a curve's one-segment cache at nearly each.
template <class Input>
void ScaleSizesCurves(const ParticleCurve& curve, const ParticleBuffer& particles, UInt32 offset, float* sizes,
                      int first, int end, Input input)
{
    const KeyframeCurves curves(curve);
    if (curve.mode == kParticleCurveRandomCurves)
    {
        for (int i = first; i < end; ++i)
        {
            const float x = input(i);
            Scale(sizes[i], curves.Evaluate(x, BlendFactor(particles.randomSeed[i], offset)));
        }
        return;
    }
    for (int i = first; i < end; ++i)
        Scale(sizes[i], curves.Evaluate(input(i), 0.0f));
}

// Picks one loop for the whole range, so the curve's mode is not tested per particle. The constant
// case is tested first because it needs only the scalar, whatever usePolynomials says. Sizes are
// multiplied in place: each call scales what earlier calls left in the array.
template <class Input>
void ScaleSizes(const ParticleCurve& curve, const ParticleBuffer& particles, UInt32 offset, float* sizes, int first,
                int end, Input input)
{
    // Returning here also spares an empty range the building of the segment tables.
    if (first >= end)
        return;
    if (curve.mode == kParticleCurveConstant)
        ScaleSizesConstant(curve, sizes, first, end, input);
    else if (!curve.usePolynomials)
        ScaleSizesCurves(curve, particles, offset, sizes, first, end, input);
    else if (curve.mode == kParticleCurveRandomCurves || curve.mode == kParticleCurveRandomConstants)
        ScaleSizesTwoCubics(curve, particles, offset, sizes, first, end, input);
    else
        ScaleSizesCubic(curve, sizes, first, end, input);
}
} // namespace

// The lifetime array counts down from startLifetime, so the age is the part already used up: 2
// left of 5 gives (5 - 2) / 5 = 0.6. The sizes share the particles' indices, so sizes[first]
// belongs to particle first.
void SizeOverLifetimeModule::Apply(const SizeOverLifetimeModule& module, const ParticleBuffer& particles, float* sizes,
                                   int first, int end)
{
    ScaleSizes(module.curve, particles, kParticleRandomSizeOverLifetime, sizes, first, end, [&particles](int i) {
        return (particles.startLifetime[i] - particles.lifetime[i]) / particles.startLifetime[i];
    });
}

// The speed is the length of velocity plus animated velocity, so (3, 0, 4) in total gives 5 before
// the mapping. The mapping is made once from the module's range and used for the whole loop.
void SizeBySpeedModule::Apply(const SizeBySpeedModule& module, const ParticleBuffer& particles, float* sizes,
                              int first, int end)
{
    const SpeedRangeMapping mapping = MapSpeedRange(module.speedRange);
    ScaleSizes(module.curve, particles, kParticleRandomSizeBySpeed, sizes, first, end,
               [&particles, &mapping](int i) {
                   const Vector3f v = particles.velocity[i] + particles.animatedVelocity[i];
                   return mapping.Map(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z));
               });
}
