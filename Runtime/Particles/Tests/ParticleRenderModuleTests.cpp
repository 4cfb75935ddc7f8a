// The modules the mesh builder runs over its per-draw copies: colour tints as exact integer
// tables, size kernels against the generic curve evaluation, and texture-sheet frame values.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Particles/BakedGradient.h"
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleModules.h"
#include "Runtime/Particles/ParticleRandom.h"

namespace
{
// Particles with ages i / (count - 1) of a 4-second life, speed along x given per particle.
void FillAges(ParticleBuffer& buffer, int count, float speedStep = 1.0f)
{
    buffer.Resize(count);
    for (int i = 0; i < count; ++i)
    {
        const size_t k = (size_t)i;
        const float age = count > 1 ? (float)i / (float)(count - 1) : 0.0f;
        buffer.startLifetime[k] = 4.0f;
        buffer.lifetime[k] = 4.0f * (1.0f - age);
        buffer.velocity[k] = Vector3f(speedStep * (float)i, 0.0f, 0.0f);
        buffer.animatedVelocity[k] = Vector3f(0.0f, 0.0f, 0.0f);
        buffer.size[k] = 1.0f + 0.25f * (float)i;
        buffer.color[k] = ColorRGBA32(255, 255, 255, 255);
        buffer.randomSeed[k] = 0x1234u + 977u * (UInt32)i;
        buffer.position[k] = Vector3f(0.0f, 0.0f, 0.0f);
        buffer.rotation[k] = 0.0f;
    }
}

Gradient TwoColourGradient(const ColorRGBAf& from, const ColorRGBAf& to)
{
    Gradient g;
    const GradientColorKey colours[] = {{from, 0.0f}, {to, 1.0f}};
    const GradientAlphaKey alphas[] = {{from.a, 0.0f}, {to.a, 1.0f}};
    g.SetKeys(colours, 2, alphas, 2);
    return g;
}

// a + floor((b - a) f / 256), in real arithmetic.
int Channel(int a, int b, int f)
{
    return a + (int)std::floor((double)(b - a) * f / 256.0);
}

// The integer lookup worked out from the table's own keys: 16-bit time, segment, factor.
ColorRGBA32 ExpectedLookup(const BakedGradient& table, double t)
{
    double x = t < 0.0 ? 0.0 : t;
    const UInt32 u0 = (UInt32)((x > 1.0 ? 65535.0 : 65535.0 * x) + 0.5);
    const UInt32 u = std::min(std::max(u0, table.times[0]), table.times[table.count - 1]);
    int k = 1;
    while (table.times[k] < u)
        ++k;
    const UInt32 span = table.times[k] - table.times[k - 1];
    const UInt64 inverse = 16777216u / span + 1u;
    const int f = (int)(((UInt64)(u - table.times[k - 1]) * inverse) >> 16);
    const ColorRGBA32 a = table.colors[k - 1], b = table.colors[k];
    return ColorRGBA32((UInt8)Channel(a.r, b.r, f), (UInt8)Channel(a.g, b.g, f), (UInt8)Channel(a.b, b.b, f),
                       (UInt8)Channel(a.a, b.a, f));
}

TEST(ParticleColorModules, TintAndBlendExamples)
{
    EXPECT_EQ(TintColor(ColorRGBA32::FromUInt32(0x80808080u), ColorRGBA32::FromUInt32(0xFFFFFFFFu)).GetUInt32(),
              0x80808080u);
    EXPECT_EQ(TintColor(ColorRGBA32::FromUInt32(0xFFFFFFFFu), ColorRGBA32::FromUInt32(0u)).GetUInt32(), 0u);
    EXPECT_EQ(BlendColor(ColorRGBA32::FromUInt32(0u), ColorRGBA32::FromUInt32(0xFFFFFFFFu), 128).GetUInt32(),
              0x7F7F7F7Fu);
    EXPECT_EQ(BlendColor(ColorRGBA32::FromUInt32(0xFFFFFFFFu), ColorRGBA32::FromUInt32(0u), 128).GetUInt32(),
              0x7F7F7F7Fu);
    // The end of a span gives a factor of 256: the later colour itself, not the earlier one.
    EXPECT_EQ(BlendColor(ColorRGBA32(10, 20, 30, 40), ColorRGBA32(200, 0, 255, 1), 256).GetUInt32(),
              ColorRGBA32(200, 0, 255, 1).GetUInt32());
    // Tint over a table of channels: (p (g + 1)) >> 8.
    for (int p : {0, 1, 77, 128, 254, 255})
        for (int g : {0, 1, 100, 127, 128, 255})
        {
            const ColorRGBA32 c = TintColor(ColorRGBA32((UInt8)p, 0, 255, (UInt8)g), ColorRGBA32((UInt8)g, 9, 0, 255));
            EXPECT_EQ(c.r, (p * (g + 1)) >> 8);
            EXPECT_EQ(c.g, 0);
            EXPECT_EQ(c.b, 0);
            EXPECT_EQ(c.a, g) << "white keeps the channel";
        }
}

TEST(ParticleColorModules, BakedLookupIsTheIntegerTable)
{
    Gradient g;
    const GradientColorKey colours[] = {{ColorRGBAf(1, 0, 0, 1), 0.0f}, {ColorRGBAf(0, 1, 0, 1), 0.4f},
                                        {ColorRGBAf(0, 0, 1, 1), 1.0f}};
    const GradientAlphaKey alphas[] = {{1.0f, 0.0f}, {0.0f, 0.7f}};
    g.SetKeys(colours, 3, alphas, 2);
    BakedGradient table;
    BakedGradient::Bake(g, table);
    ASSERT_GE(table.count, 4);
    for (double t : {-0.5, 0.0, 0.1, 0.2, 0.3999, 0.4, 0.55, 0.7, 0.71, 0.9, 0.99999, 1.0, 3.0})
        EXPECT_EQ(EvaluateBakedGradient(table, (float)t).GetUInt32(), ExpectedLookup(table, t).GetUInt32())
            << "t " << t;
    EXPECT_EQ(EvaluateBakedGradient(table, -1.0f).GetUInt32(), table.colors[0].GetUInt32());
    EXPECT_EQ(EvaluateBakedGradient(table, 2.0f).GetUInt32(), table.colors[table.count - 1].GetUInt32());

    BakedGradient empty;
    empty.count = 0;
    EXPECT_EQ(EvaluateBakedGradient(empty, 0.5f).GetUInt32(), 0xFFFFFFFFu);
}

TEST(ParticleColorModules, GradientOfOneTimeTintsWithItsColour)
{
    // All keys at one time leave a single baked key: a constant red gradient tints red.
    Gradient red;
    const GradientColorKey colours[] = {{ColorRGBAf(1, 0, 0, 1), 0.3f}, {ColorRGBAf(1, 0, 0, 1), 0.3f}};
    const GradientAlphaKey alphas[] = {{1.0f, 0.3f}, {1.0f, 0.3f}};
    red.SetKeys(colours, 2, alphas, 2);
    BakedGradient table;
    BakedGradient::Bake(red, table);
    ASSERT_EQ(table.count, 1);
    ColorOverLifetimeModule module;
    module.enabled = 1;
    module.color.mode = 1;
    module.color.gradientMax = red;
    ParticleBuffer particles;
    FillAges(particles, 5);
    std::vector<ColorRGBA32> colors(5, ColorRGBA32(200, 100, 50, 255));
    ColorOverLifetimeModule::Apply(module, particles, colors.data(), 0, 5);
    for (const ColorRGBA32& c : colors)
        EXPECT_EQ(c.GetUInt32(), ColorRGBA32(200, 0, 0, 255).GetUInt32());
}

TEST(ParticleColorModules, OverLifetimeFormsAndRange)
{
    ParticleBuffer particles;
    FillAges(particles, 9);
    const ColorRGBA32 start(180, 90, 45, 255);

    // White everywhere leaves colours; white to black fades to 0 at the end of life.
    ColorOverLifetimeModule module;
    module.color.mode = 1;
    module.color.gradientMax = TwoColourGradient(ColorRGBAf(1, 1, 1, 1), ColorRGBAf(1, 1, 1, 1));
    std::vector<ColorRGBA32> colors(9, start);
    ColorOverLifetimeModule::Apply(module, particles, colors.data(), 0, 9);
    for (const ColorRGBA32& c : colors)
        EXPECT_EQ(c.GetUInt32(), start.GetUInt32());
    module.color.gradientMax = TwoColourGradient(ColorRGBAf(1, 1, 1, 1), ColorRGBAf(0, 0, 0, 0));
    BakedGradient table;
    BakedGradient::Bake(module.color.gradientMax, table);
    colors.assign(9, start);
    ColorOverLifetimeModule::Apply(module, particles, colors.data(), 2, 9);
    EXPECT_EQ(colors[0].GetUInt32(), start.GetUInt32()) << "outside the range";
    EXPECT_EQ(colors[1].GetUInt32(), start.GetUInt32()) << "outside the range";
    EXPECT_EQ(colors[8].GetUInt32(), 0u);
    for (int i = 2; i < 9; ++i)
        EXPECT_EQ(colors[i].GetUInt32(), TintColor(start, ExpectedLookup(table, i / 8.0)).GetUInt32()) << i;

    // Mode 2 with equal colours ignores the random byte; mode 3 blends the two tables by it.
    module.color.mode = 2;
    module.color.colorMin = module.color.colorMax = ColorRGBA32(128, 255, 0, 64);
    colors.assign(9, start);
    ColorOverLifetimeModule::Apply(module, particles, colors.data(), 0, 9);
    for (const ColorRGBA32& c : colors)
        EXPECT_EQ(c.GetUInt32(), TintColor(start, ColorRGBA32(128, 255, 0, 64)).GetUInt32());

    module.color.mode = 3;
    module.color.gradientMin = TwoColourGradient(ColorRGBAf(0, 0, 1, 1), ColorRGBAf(0, 1, 0, 1));
    BakedGradient tableMin;
    BakedGradient::Bake(module.color.gradientMin, tableMin);
    colors.assign(9, start);
    ColorOverLifetimeModule::Apply(module, particles, colors.data(), 0, 9);
    for (int i = 0; i < 9; ++i)
    {
        ParticleRandom random(particles.randomSeed[(size_t)i], 0x591BC05Cu);
        const ColorRGBA32 g = BlendColor(ExpectedLookup(tableMin, i / 8.0), ExpectedLookup(table, i / 8.0),
                                         random.GetByte());
        EXPECT_EQ(colors[(size_t)i].GetUInt32(), TintColor(start, g).GetUInt32()) << i;
    }
}

TEST(ParticleColorModules, BySpeedMapsTheRange)
{
    // Speeds 0, 1, ... 12 along x; range (2, 10): speed 6 at 0.5, at or below 2 at 0, 10 and above at 1.
    ParticleBuffer particles;
    FillAges(particles, 13);
    particles.animatedVelocity[6] = Vector3f(0.0f, 0.0f, 0.0f);
    ColorBySpeedModule module;
    module.range = Vector2f(2.0f, 10.0f);
    module.color.mode = 1;
    module.color.gradientMax = TwoColourGradient(ColorRGBAf(0, 0, 0, 1), ColorRGBAf(1, 1, 1, 1));
    BakedGradient table;
    BakedGradient::Bake(module.color.gradientMax, table);
    std::vector<ColorRGBA32> colors(13, ColorRGBA32(255, 255, 255, 255));
    ColorBySpeedModule::Apply(module, particles, colors.data(), 0, 13);
    for (int i = 0; i < 13; ++i)
    {
        const double u = std::min(1.0, std::max(0.0, (i - 2.0) / 8.0));
        EXPECT_EQ(colors[(size_t)i].GetUInt32(),
                  TintColor(ColorRGBA32(255, 255, 255, 255), ExpectedLookup(table, u)).GetUInt32())
            << "speed " << i;
    }
    EXPECT_EQ(colors[6].GetUInt32(), TintColor(ColorRGBA32(255, 255, 255, 255), ExpectedLookup(table, 0.5)).GetUInt32());

    // The total velocity counts: animated velocity along y makes speed 5 of (3, 4, 0).
    particles.velocity[1] = Vector3f(3.0f, 0.0f, 0.0f);
    particles.animatedVelocity[1] = Vector3f(0.0f, 4.0f, 0.0f);
    colors.assign(13, ColorRGBA32(255, 255, 255, 255));
    ColorBySpeedModule::Apply(module, particles, colors.data(), 1, 2);
    EXPECT_EQ(colors[1].GetUInt32(),
              TintColor(ColorRGBA32(255, 255, 255, 255), ExpectedLookup(table, 3.0 / 8.0)).GetUInt32());
}

TEST(ParticleSpeedRange, MappingAndEqualEnds)
{
    const SpeedRangeMapping m = MapSpeedRange(Vector2f(2.0f, 10.0f));
    EXPECT_FLOAT_EQ(m.scale, 0.125f);
    EXPECT_FLOAT_EQ(m.offset, -0.25f);
    EXPECT_FLOAT_EQ(m.Map(6.0f), 0.5f);
    EXPECT_EQ(m.Map(1.0f), 0.0f);
    EXPECT_EQ(m.Map(11.0f), 1.0f);
    // Equal ends are a step at the shared speed.
    const SpeedRangeMapping step = MapSpeedRange(Vector2f(3.0f, 3.0f));
    EXPECT_EQ(step.Map(3.0f), 0.0f);
    EXPECT_EQ(step.Map(2.0f), 0.0f);
    EXPECT_EQ(step.Map(3.001f), 1.0f);
    EXPECT_EQ(step.Map(1e30f), 1.0f);
    EXPECT_FALSE(std::isnan(step.Map(0.0f)));
}

// A curve through random keys; polynomial forms get three keys at 0, split and 1 and their forms.
void RandomCurve(AnimationCurve& curve, std::mt19937& rng, int keys)
{
    std::uniform_real_distribution<float> value(-0.5f, 2.0f);
    curve.GetKeys() = dynamic_array<Keyframe>(kMemDynamicArray);
    for (int k = 0; k < keys; ++k)
    {
        Keyframe key((float)k / (float)(keys - 1), value(rng));
        key.inSlope = value(rng);
        key.outSlope = value(rng);
        curve.GetKeys().push_back(key);
    }
    curve.SetPreInfinity(1);
    curve.SetPostInfinity(1);
    curve.InvalidateCache();
}

struct CurveForm
{
    const char* name;
    UInt16 mode;
    bool polynomials;
};

TEST(ParticleSizeModules, KernelsMatchGenericEvaluation)
{
    const CurveForm forms[] = {{"constant", 0, false},        {"cubic", 1, true},    {"two cubics", 2, true},
                               {"two constants", 3, true},    {"curve", 1, false},   {"two curves", 2, false}};
    std::mt19937 rng(7);
    ParticleBuffer particles;
    const int count = 41;
    FillAges(particles, count, 0.5f);
    for (const CurveForm& form : forms)
        for (int trial = 0; trial < 8; ++trial)
        {
            ParticleCurve curve;
            curve.mode = form.mode;
            curve.scalar = std::uniform_real_distribution<float>(-0.5f, 3.0f)(rng);
            const int keys = form.polynomials ? 3 : 5;
            RandomCurve(curve.curveMax, rng, form.mode == 3 ? 2 : keys);
            RandomCurve(curve.curveMin, rng, form.mode == 3 ? 2 : keys);
            if (form.mode == 3)
            {
                // Two constants: flat curves at their first key values.
                TwoSegmentCubic::SetConstantCurve(curve.curveMax, curve.polyMax,
                                                  curve.scalar * ParticleCurve::FirstKeyValue(curve.curveMax));
                TwoSegmentCubic::SetConstantCurve(curve.curveMin, curve.polyMin,
                                                  curve.scalar * ParticleCurve::FirstKeyValue(curve.curveMin));
                curve.curveMax.GetKeys()[0].value /= curve.scalar;
                curve.curveMax.GetKeys()[1].value /= curve.scalar;
                curve.curveMin.GetKeys()[0].value /= curve.scalar;
                curve.curveMin.GetKeys()[1].value /= curve.scalar;
                curve.curveMax.InvalidateCache();
                curve.curveMin.InvalidateCache();
            }
            else if (form.polynomials)
            {
                ASSERT_TRUE(TwoSegmentCubic::BuildFromCurve(curve.polyMax, curve.curveMax, curve.scalar));
                ASSERT_TRUE(TwoSegmentCubic::BuildFromCurve(curve.polyMin, curve.curveMin, curve.scalar));
            }
            curve.usePolynomials = form.polynomials;

            SizeOverLifetimeModule overLife;
            overLife.curve = curve;
            SizeBySpeedModule bySpeed;
            bySpeed.curve = curve;
            bySpeed.speedRange = Vector2f(1.0f, 15.0f);
            std::vector<float> life(particles.size.begin(), particles.size.end());
            std::vector<float> speed(life);
            SizeOverLifetimeModule::Apply(overLife, particles, life.data(), 0, count);
            SizeBySpeedModule::Apply(bySpeed, particles, speed.data(), 0, count);
            for (int i = 0; i < count; ++i)
            {
                const size_t k = (size_t)i;
                const float age = (particles.startLifetime[k] - particles.lifetime[k]) / particles.startLifetime[k];
                const float x = std::min(1.0f, std::max(0.0f, (0.5f * i - 1.0f) / 14.0f));
                ParticleRandom lifeRandom(particles.randomSeed[k], 0x8D2C8431u);
                ParticleRandom speedRandom(particles.randomSeed[k], 0xF3857F6Fu);
                // Mode 1 is the max curve alone: the generic blend at factor 1.
                const float rLife = form.mode == 1 ? 1.0f : lifeRandom.GetFloat();
                const float rSpeed = form.mode == 1 ? 1.0f : speedRandom.GetFloat();
                const float expectLife = particles.size[k] * std::max(0.0f, curve.Evaluate(age, rLife));
                const float expectSpeed = particles.size[k] * std::max(0.0f, curve.Evaluate(x, rSpeed));
                EXPECT_NEAR(life[k], expectLife, 1e-5f * std::max(1.0f, std::fabs(expectLife)))
                    << form.name << " trial " << trial << " particle " << i;
                EXPECT_NEAR(speed[k], expectSpeed, 1e-5f * std::max(1.0f, std::fabs(expectSpeed)))
                    << form.name << " trial " << trial << " particle " << i;
                EXPECT_GE(life[k], 0.0f);
                EXPECT_GE(speed[k], 0.0f);
                if (!form.polynomials && form.mode != 0)
                {
                    // The keyframe forms are the curves' own Evaluate to the bit, in the blend's order
                    // (at the age; the speeds' mapping above is the test's own, not the module's).
                    const auto exact = [&](float t, float r) {
                        const float hi = curve.curveMax.Evaluate(t) * curve.scalar;
                        const float lo = curve.curveMin.Evaluate(t) * curve.scalar;
                        const float v = form.mode == 2 ? r * hi + (1.0f - r) * lo : hi;
                        return particles.size[k] * (v > 0.0f ? v : 0.0f);
                    };
                    EXPECT_EQ(life[k], exact(age, rLife)) << form.name << " trial " << trial << " particle " << i;
                }
            }
        }
}

TEST(ParticleSizeModules, ScalarsSpeedsAndOwnSizes)
{
    ParticleBuffer particles;
    FillAges(particles, 5);
    const std::vector<float> own(particles.size.begin(), particles.size.end());
    SizeOverLifetimeModule module;
    module.curve.scalar = 2.0f;
    std::vector<float> sizes = own;
    SizeOverLifetimeModule::Apply(module, particles, sizes.data(), 0, 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(sizes[(size_t)i], 2.0f * own[(size_t)i]);
    module.curve.scalar = -1.0f;
    SizeOverLifetimeModule::Apply(module, particles, sizes.data(), 1, 5);
    EXPECT_EQ(sizes[0], 2.0f * own[0]);
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(sizes[(size_t)i], 0.0f);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(particles.size[(size_t)i], own[(size_t)i]) << "the particles' own sizes";

    // Size by speed over (0, 10) with the line x: speed 5 -> 0.5, 20 -> 1, at rest -> 0, 2.5 -> 0.25.
    SizeBySpeedModule bySpeed;
    bySpeed.speedRange = Vector2f(0.0f, 10.0f);
    bySpeed.curve.mode = 1;
    bySpeed.curve.curveMax.GetKeys()[0] = Keyframe(0.0f, 0.0f);
    bySpeed.curve.curveMax.GetKeys()[0].outSlope = 1.0f;
    bySpeed.curve.curveMax.GetKeys()[1] = Keyframe(1.0f, 1.0f);
    bySpeed.curve.curveMax.GetKeys()[1].inSlope = 1.0f;
    bySpeed.curve.curveMax.InvalidateCache();
    const float speeds[] = {5.0f, 20.0f, 0.0f, 2.5f};
    const float expected[] = {0.5f, 1.0f, 0.0f, 0.25f};
    for (int i = 0; i < 4; ++i)
    {
        particles.velocity[(size_t)i] = Vector3f(0.0f, 0.0f, speeds[i]);
        particles.animatedVelocity[(size_t)i] = Vector3f(0.0f, 0.0f, 0.0f);
    }
    std::vector<float> ones(5, 1.0f);
    SizeBySpeedModule::Apply(bySpeed, particles, ones.data(), 0, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(ones[(size_t)i], expected[i], 1e-6f) << "speed " << speeds[i];
    EXPECT_EQ(ones[4], 1.0f);
}

TEST(ParticleSizeModules, RandomBlendIsPerParticleAndStable)
{
    ParticleBuffer particles;
    FillAges(particles, 2);
    particles.lifetime[0] = particles.lifetime[1] = 2.0f;
    SizeOverLifetimeModule module;
    module.curve.mode = 2;
    module.curve.curveMax.GetKeys()[0].value = module.curve.curveMax.GetKeys()[1].value = 4.0f;
    module.curve.curveMax.InvalidateCache();
    std::vector<float> a(2, 1.0f), b(2, 1.0f);
    SizeOverLifetimeModule::Apply(module, particles, a.data(), 0, 2);
    SizeOverLifetimeModule::Apply(module, particles, b.data(), 0, 2);
    EXPECT_NE(a[0], a[1]) << "different seeds blend differently";
    EXPECT_EQ(a[0], b[0]);
    EXPECT_EQ(a[1], b[1]);
}

TEST(ParticleTextureSheet, WholeSheetCycles)
{
    ParticleBuffer particles;
    const int count = 11;
    FillAges(particles, count);
    particles.lifetime[10] = 1e-4f;  // just before death
    TextureSheetModule module;
    module.enabled = 1;
    module.frameOverTime.mode = 1;
    module.frameOverTime.curveMax.GetKeys()[0] = Keyframe(0.0f, 0.0f);
    module.frameOverTime.curveMax.GetKeys()[0].outSlope = 1.0f;
    module.frameOverTime.curveMax.GetKeys()[1] = Keyframe(1.0f, 1.0f);
    module.frameOverTime.curveMax.GetKeys()[1].inSlope = 1.0f;
    module.frameOverTime.curveMax.InvalidateCache();
    std::vector<float> frames(count, -1.0f);
    TextureSheetModule::Apply(module, particles, frames.data(), 0, count);
    EXPECT_EQ(frames[0], 0.0f);
    for (int i = 1; i < 10; ++i)
        EXPECT_NEAR(frames[(size_t)i], i / 10.0f, 1e-5f);
    EXPECT_GT(frames[10], 0.999f);
    EXPECT_LT(frames[10], 1.0f);

    module.cycles = 3.0f;
    TextureSheetModule::Apply(module, particles, frames.data(), 0, count);
    for (int i = 0; i < 10; ++i)
    {
        const double x = 3.0 * i / 10.0;
        EXPECT_NEAR(frames[(size_t)i], x - std::floor(x + 1e-6), 1e-4) << i;
    }

    // A value below 0 still gives a frame in 0..1.
    module.frameOverTime.mode = 0;
    module.frameOverTime.scalar = -0.3f;
    module.cycles = 1.0f;
    TextureSheetModule::Apply(module, particles, frames.data(), 0, count);
    for (float f : frames)
        EXPECT_NEAR(f, 0.7f, 1e-6f);

    // An unknown animation type writes nothing.
    module.animationType = 5;
    std::vector<float> untouched(count, -2.0f);
    TextureSheetModule::Apply(module, particles, untouched.data(), 0, count);
    for (float f : untouched)
        EXPECT_EQ(f, -2.0f);
}

TEST(ParticleTextureSheet, SingleRowsAndTiles)
{
    ParticleBuffer particles;
    const int count = 64;
    FillAges(particles, count);
    TextureSheetModule module;
    module.enabled = 1;
    module.tilesX = 3;
    module.tilesY = 4;
    module.rowIndex = 2;
    module.animationType = kTextureSheetSingleRow;
    module.frameOverTime.mode = 2;  // random between the flat 1 and the flat 0: a random fraction
    std::vector<float> frames(count, -1.0f);
    TextureSheetModule::Apply(module, particles, frames.data(), 0, count);
    for (float f : frames)
    {
        EXPECT_GE(f, 0.5f);
        EXPECT_LT(f, 0.75f);
    }

    // A random row is the particle's for life: the same row at every age.
    module.useRandomRow = 1;
    std::vector<int> rowsSeen(4, 0);
    TextureSheetModule::Apply(module, particles, frames.data(), 0, count);
    for (int i = 0; i < count; ++i)
    {
        ParticleRandom random(particles.randomSeed[(size_t)i], 0xAF502044u);
        const int row = std::min(3, (int)std::floor(4.0f * random.GetFloat()));
        EXPECT_GE(frames[(size_t)i], row * 0.25f - 1e-6f) << i;
        EXPECT_LT(frames[(size_t)i], (row + 1) * 0.25f) << i;
        ++rowsSeen[(size_t)row];
    }
    for (int r = 0; r < 4; ++r)
        EXPECT_GT(rowsSeen[(size_t)r], 0) << "row " << r;
    std::vector<float> later(count);
    for (int i = 0; i < count; ++i)
        particles.lifetime[(size_t)i] = 0.5f * particles.lifetime[(size_t)i];
    TextureSheetModule::Apply(module, particles, later.data(), 0, count);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(std::floor(later[(size_t)i] * 4.0f), std::floor(frames[(size_t)i] * 4.0f)) << i;

    // Tile counts below 1 act as 1, so nothing divides by zero.
    module.tilesX = 0;
    module.tilesY = -3;
    int x = 0, y = 0;
    TextureSheetModule::GetTiles(module, x, y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 1);
    TextureSheetModule::Apply(module, particles, frames.data(), 0, count);
    for (float f : frames)
    {
        EXPECT_GE(f, 0.0f);
        EXPECT_LT(f, 1.0f);
    }
}
} // namespace
