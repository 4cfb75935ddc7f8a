// The colour-over-lifetime and colour-by-speed modules: each tints the per-draw colour copies by a
// particle colour at the particle's normalised age or mapped speed.

#include <cmath>

#include "Runtime/Particles/BakedGradient.h"
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleModules.h"
#include "Runtime/Particles/ParticleRandom.h"

// Derives the line that takes range.x to 0 and range.y to 1. For the range (2, 6) the scale is
// 0.25 and the offset -0.5, so a speed of 4 gives 4 * 0.25 - 0.5 = 0.5.
SpeedRangeMapping MapSpeedRange(const Vector2f& range)
{
    SpeedRangeMapping mapping;
    mapping.threshold = range.x;
    // Equal ends have no slope and would divide by zero, so they are flagged as a step at the
    // threshold instead.
    mapping.isStep = !(range.y != range.x);
    const float span = range.y - range.x;
    mapping.scale = mapping.isStep ? 0.0f : 1.0f / span;
    mapping.offset = mapping.isStep ? 0.0f : -range.x / span;
    return mapping;
}

namespace
{
// Builds a new generator from the particle's seed on every call, so a particle keeps the same byte
// from frame to frame and its colour does not flicker.
UInt8 BlendByte(UInt32 seed, UInt32 offset)
{
    ParticleRandom random(seed, offset);
    return random.GetByte();
}

// The lifetime field counts down: 5 seconds at the start with 2 left gives (5 - 2) / 5 = 0.6. The
// start lifetime must not be zero.
float Age(const ParticleBuffer& particles, int i)
{
    return (particles.startLifetime[i] - particles.lifetime[i]) / particles.startLifetime[i];
}

float Speed(const ParticleBuffer& particles, int i)
{
    const Vector3f v = particles.velocity[i] + particles.animatedVelocity[i];
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// One loop per colour form; input gives the particle's 0..1 value.
template <class Input>
void TintColors(const ParticleColor& color, UInt32 offset, const ParticleBuffer& particles, ColorRGBA32* colors,
                int first, int end, Input input)
{
    // Leaves before any gradient is baked for an empty range.
    if (first >= end)
        return;
    BakedGradient tableMax, tableMin;
    switch (color.mode)
    {
        case 1:
            // Baked once per call, so that each particle costs only a table lookup.
            BakedGradient::Bake(color.gradientMax, tableMax);
            for (int i = first; i < end; ++i)
                colors[i] = TintColor(colors[i], EvaluateBakedGradient(tableMax, input(i)));
            return;
        case 3:
            color.Bake(tableMax, tableMin);
            for (int i = first; i < end; ++i)
            {
                // Both gradients are read at the same converted time; the particle's byte then
                // picks its place between the two colours.
                const UInt32 u = BakedGradientTime(input(i));
                const ColorRGBA32 g = BlendColor(EvaluateBakedGradientAt(tableMin, u),
                                                 EvaluateBakedGradientAt(tableMax, u),
                                                 BlendByte(particles.randomSeed[i], offset));
                colors[i] = TintColor(colors[i], g);
            }
            return;
        case 2:
            // Here the colour depends on the particle's byte alone. The time passed is a fixed 0
            // and input is not called, so the speed module computes no square roots in this mode.
            for (int i = first; i < end; ++i)
                colors[i] = TintColor(colors[i], color.Evaluate(0.0f, BlendByte(particles.randomSeed[i], offset)));
            return;
        default:
            for (int i = first; i < end; ++i)
                colors[i] = TintColor(colors[i], color.colorMax);
            return;
    }
}
} // namespace

// Colours are indexed by particle number, not from first, so the array must reach up to end. Each
// entry is tinted in place, on top of whatever tint it already has.
void ColorOverLifetimeModule::Apply(const ColorOverLifetimeModule& module, const ParticleBuffer& particles,
                                    ColorRGBA32* colors, int first, int end)
{
    TintColors(module.color, kParticleRandomColorOverLifetime, particles, colors, first, end,
               [&particles](int i) { return Age(particles, i); });
}

void ColorBySpeedModule::Apply(const ColorBySpeedModule& module, const ParticleBuffer& particles, ColorRGBA32* colors,
                               int first, int end)
{
    const SpeedRangeMapping mapping = MapSpeedRange(module.range);
    TintColors(module.color, kParticleRandomColorBySpeed, particles, colors, first, end,
               [&particles, &mapping](int i) { return mapping.Map(Speed(particles, i)); });
}
