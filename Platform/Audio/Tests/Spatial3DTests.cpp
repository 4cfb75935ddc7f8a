// 3D channels: the rolloff callback's gain and the pan law at pan levels and spreads, the default
// distance gain, stereo sources summed to mono, and Doppler by the contract's formula.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "Platform/Audio/Tests/AudioKitTestSupport.h"

using namespace AudioKit;
using namespace AudioKitTest;

namespace
{
constexpr double kTolerance = 1e-6;

// The gain table the rolloff callback answers from, by distance.
float TableGain(float distance)
{
    // Keyed by whole distances; rounding in the lookup absorbs the small error of a computed
    // length.
    static const std::map<int, float> table = {{0, 1.0f}, {2, 0.8f}, {3, 0.6f}, {4, 0.4f}, {10, 1.0f}};
    auto it = table.find(int(std::lround(distance)));
    // A distance missing from the table gives a negative gain, which flips the sign of the output
    // and fails the comparison.
    return it == table.end() ? -1.0f : it->second;
}

// A global because the callback is a plain function. Tests reset it just before rendering.
int g_RolloffCalls = 0;
float TableRolloff(Channel channel, float distance)
{
    ++g_RolloffCalls;
    void* userData = nullptr;
    // The channel handed over is live: its user data can be read from inside the callback.
    EXPECT_EQ(channel.getUserData(&userData), RESULT_OK);
    return TableGain(distance);
}

// The listener sits at the origin looking along +z with +y up, and +x is to the right. That is why
// the x part of a source's direction serves as its pan.
void FaceForward(System system, Vector velocity = {0, 0, 0})
{
    Vector position{0, 0, 0}, forward{0, 0, 1}, up{0, 1, 0};
    ASSERT_EQ(system.set3DListenerAttributes(0, &position, &velocity, &forward, &up), RESULT_OK);
}
} // namespace

TEST(Spatial3D, RolloffGainTimesPanLawAtPanLevelsAndSpreads)
{
    struct Place
    {
        const char* name;
        Vector position;
        double p3; // x of the unit vector to the source in the listener's frame
    };
    const Place places[] = {
        {"ahead", {0, 0, 2}, 0.0}, {"right", {3, 0, 0}, 1.0}, {"behind", {0, 0, -4}, 0.0}, {"at the listener", {0, 0, 0}, 0.0}};
    // Level 0 uses the 2D pan alone, 1 the direction alone, and 0.5 mixes them equally.
    const float panLevels[] = {0.0f, 0.5f, 1.0f};
    const float spreads[] = {0.0f, 180.0f};
    // Off centre on purpose: with 0 the 2D share of the blend would not show.
    const float pan2D = -0.5f;
    for (const Place& place : places)
        for (float panLevel : panLevels)
            for (float spread : spreads)
            {
                OfflineSystem offline;
                ASSERT_EQ(offline.system.set3DRolloffCallback(&TableRolloff), RESULT_OK);
                FaceForward(offline.system);
                // A constant 16384 is 0.5 of full scale, so any frame inside the sound can be
                // checked.
                Sound sound = MakePcm16Sound(offline.system, std::vector<int16_t>(4096, 16384), 1, 44100,
                                             MODE_3D | MODE_3D_CUSTOMROLLOFF);
                Channel channel;
                // Starts paused so that the first block mixed already has the position, level,
                // spread and pan.
                ASSERT_EQ(offline.system.playSound(-1, sound, true, &channel), RESULT_OK);
                Vector still{0, 0, 0};
                ASSERT_EQ(channel.set3DAttributes(&place.position, &still), RESULT_OK);
                ASSERT_EQ(channel.set3DPanLevel(panLevel), RESULT_OK);
                ASSERT_EQ(channel.set3DSpread(spread), RESULT_OK);
                ASSERT_EQ(channel.setPan(pan2D), RESULT_OK);
                ASSERT_EQ(channel.setPaused(false), RESULT_OK);
                g_RolloffCalls = 0;
                std::vector<float> out = offline.Render(2048);
                // Two calls for 2048 frames mean blocks of 1024.
                EXPECT_EQ(g_RolloffCalls, 2) << "once per block";
                double d = std::sqrt(place.position.x * place.position.x + place.position.y * place.position.y +
                                     place.position.z * place.position.z);
                double gain = TableGain(float(d));
                // The spread pulls the direction towards the centre, and the level blends it with
                // the 2D pan. For the source on the right at level 0.5 and spread 180: 0.5 * 1 *
                // 0.5 + 0.5 * -0.5 = 0, so both sides are equal.
                double pan = panLevel * place.p3 * (1.0 - spread / 360.0) + (1.0 - panLevel) * pan2D;
                // Maps pan -1..1 to 0..pi/2: cosine gives the left gain, sine the right, and their
                // squares add up to 1.
                double theta = (pan + 1.0) * kPi / 4;
                // Indices 1000 and 1001 are the left and right side of frame 500.
                EXPECT_NEAR(out[1000], 0.5 * gain * std::cos(theta), kTolerance)
                    << place.name << " level " << panLevel << " spread " << spread;
                EXPECT_NEAR(out[1001], 0.5 * gain * std::sin(theta), kTolerance)
                    << place.name << " level " << panLevel << " spread " << spread;
            }
}

TEST(Spatial3D, WithoutCustomRolloffTheGainIsMinOverDistance)
{
    OfflineSystem offline;
    ASSERT_EQ(offline.system.set3DRolloffCallback(&TableRolloff), RESULT_OK);
    FaceForward(offline.system);
    // No custom rolloff in the mode: the callback is not asked.
    Sound sound = MakePcm16Sound(offline.system, std::vector<int16_t>(4096, 16384), 1, 44100, MODE_3D);
    const float distances[] = {0.5f, 2.0f, 8.0f};
    for (float d : distances)
    {
        Channel channel;
        ASSERT_EQ(offline.system.playSound(-1, sound, false, &channel), RESULT_OK);
        Vector position{0, 0, d};
        ASSERT_EQ(channel.set3DAttributes(&position, nullptr), RESULT_OK);
        ASSERT_EQ(channel.set3DMinMaxDistance(1.0f, 100.0f), RESULT_OK);
        g_RolloffCalls = 0;
        std::vector<float> out = offline.Render(1024);
        EXPECT_EQ(g_RolloffCalls, 0);
        // Inside the minimum distance the gain stays at 1, so 0.5 gives 1, 2 gives 0.5 and 8 gives
        // 0.125.
        double gain = 1.0 / std::max(double(d), 1.0);
        EXPECT_NEAR(out[500], 0.5 * gain * std::cos(kPi / 4), kTolerance) << d;
        // Without the stop this channel would still sound in the next distance's mix.
        ASSERT_EQ(channel.stop(), RESULT_OK);
    }
}

TEST(Spatial3D, AStereoSourceIsSummedToMonoFirst)
{
    OfflineSystem offline;
    FaceForward(offline.system);
    std::vector<int16_t> frames;
    for (int i = 0; i < 4096; ++i)
    {
        // The sides differ in size and sign, so taking one of them (0.5 or -0.25) or adding
        // without halving (0.25) would miss the expected 0.125.
        frames.push_back(16384);
        frames.push_back(-8192);
    }
    Sound sound = MakePcm16Sound(offline.system, frames, 2, 44100, MODE_3D);
    Channel channel;
    ASSERT_EQ(offline.system.playSound(-1, sound, false, &channel), RESULT_OK);
    Vector right{1, 0, 0};
    ASSERT_EQ(channel.set3DAttributes(&right, nullptr), RESULT_OK);
    std::vector<float> out = offline.Render(1024);
    // (0.5 - 0.25) / 2 at pan 1 (to the right, within min distance).
    EXPECT_NEAR(out[500], 0.0, kTolerance);
    EXPECT_NEAR(out[501], 0.125, kTolerance);
}

TEST(Spatial3D, DopplerFollowsTheFormula)
{
    struct Case
    {
        const char* name;
        Vector listenerVelocity, sourceVelocity;
        float dopplerScale, level;
        // Expected source frames read per output frame, used as the read step below.
        double ratio;
    };
    // The source is ahead on +z, so a velocity of -z brings it closer. With sound at 340 m/s an
    // approach at 34 gives 340 / (340 - 34). Scale and level multiply the speed: doubled it is 68,
    // giving 340 / 272, and halved 17, giving 340 / 323. At 400 the divisor would turn negative,
    // which is where the bound of 8 applies.
    const Case cases[] = {
        {"source approaching at 34 m/s", {0, 0, 0}, {0, 0, -34}, 1.0f, 1.0f, 340.0 / 306.0},
        {"listener receding at 34 m/s", {0, 0, -34}, {0, 0, 0}, 1.0f, 1.0f, 306.0 / 340.0},
        {"doubled by the scale", {0, 0, 0}, {0, 0, -34}, 2.0f, 1.0f, 340.0 / 272.0},
        {"halved by the level", {0, 0, 0}, {0, 0, -34}, 1.0f, 0.5f, 340.0 / 323.0},
        {"faster than sound: bounded to 8", {0, 0, 0}, {0, 0, -400}, 1.0f, 1.0f, 8.0},
        {"sideways: no shift", {0, 0, 0}, {34, 0, 0}, 1.0f, 1.0f, 1.0},
    };
    std::vector<int16_t> ramp;
    // Long enough for the highest ratio: 2048 outputs at 8 frames each read 16384 of the 20000.
    for (int i = 0; i < 20000; ++i)
        ramp.push_back(int16_t(-30000 + i * 3));
    for (const Case& c : cases)
    {
        OfflineSystem offline;
        // A constant gain of 1 keeps distance out of the result, leaving the read speed as the
        // thing measured.
        ASSERT_EQ(offline.system.set3DRolloffCallback([](Channel, float) { return 1.0f; }), RESULT_OK);
        ASSERT_EQ(offline.system.set3DSettings(c.dopplerScale, 1.0f, 1.0f), RESULT_OK);
        FaceForward(offline.system, c.listenerVelocity);
        Sound sound = MakePcm16Sound(offline.system, ramp, 1, 44100, MODE_3D | MODE_3D_CUSTOMROLLOFF);
        Channel channel;
        ASSERT_EQ(offline.system.playSound(-1, sound, true, &channel), RESULT_OK);
        Vector ahead{0, 0, 10};
        ASSERT_EQ(channel.set3DAttributes(&ahead, &c.sourceVelocity), RESULT_OK);
        ASSERT_EQ(channel.set3DDopplerLevel(c.level), RESULT_OK);
        ASSERT_EQ(channel.setPaused(false), RESULT_OK);
        std::vector<float> out = offline.Render(2048);
        std::vector<double> expected = ContractRead(ToUnit(ramp), 0.0, c.ratio, false, 2048);
        // The ramp climbs about 6.5e-5 per frame after panning, so 1e-5 allows the read position
        // to drift by roughly 0.15 of a frame.
        for (unsigned k = 0; k < 2048; k += 97)
            ASSERT_NEAR(out[2 * k], expected[k] * std::cos(kPi / 4), 1e-5) << c.name << " frame " << k;
    }
}
