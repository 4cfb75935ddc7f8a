// The built-in units against their equations, worked out here in double precision, and the kit's
// reverb against its decay contract; the zone reverb's weights; every unit at its extremes.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <random>

#include "Platform/Audio/Tests/AudioKitTestSupport.h"

using namespace AudioKit;
using namespace AudioKitTest;

namespace
{
// Plays known signals through a built-in effect on an offline system and compares the rendered
// floats with a reference computed here in double precision. The usual path is to build a left and
// a right vector, let ThroughUnit pack them into a sound, hang one unit on the master group and
// render, then compare or measure the interleaved result. Filters, echo, distortion and chorus
// have closed equations and are held to small tolerances, while the reverb's wet signal is
// measured by energy and decay time. The zone test uses ZoneMix, where the reverb belongs to the
// system and not to a unit on the master. Each case renders on a fresh system, so no filter or
// delay state passes from one to the next.
constexpr double kFs = 44100.0;

// A stereo float sample from two channels' values (played once, 2D, at pan 0: balanced, so each
// side reaches the mix at gain 1).
Sound StereoFloatSound(System system, const std::vector<float>& left, const std::vector<float>& right,
                       unsigned mode = MODE_LOOP_OFF)
{
    // Interleaved frames of two floats: frame i has its left value at float 2i and its right value
    // at 2i + 1. The length comes from left, so right must hold at least as many values.
    std::vector<unsigned char> bytes(left.size() * 2 * sizeof(float));
    for (size_t i = 0; i < left.size(); ++i)
    {
        std::memcpy(&bytes[(2 * i) * sizeof(float)], &left[i], sizeof(float));
        std::memcpy(&bytes[(2 * i + 1) * sizeof(float)], &right[i], sizeof(float));
    }
    // The byte vector is gone when this returns, so the sound is made as a sample; a stream would
    // go on reading from the buffer.
    return MakeRawSound(system, bytes, SOUND_FORMAT_PCMFLOAT, 2, 44100, mode | MODE_2D | MODE_CREATESAMPLE);
}

// A fixed seed repeats the same values on each run, so a failure can be reproduced. Another
// standard library may draw other values, which does no harm because the references are computed
// from the same vector.
std::vector<float> SeededNoise(size_t count, unsigned seed, float amplitude = 0.5f)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(-amplitude, amplitude);
    std::vector<float> noise(count);
    for (float& v : noise)
        v = value(random);
    return noise;
}

// The count must be at least 1, since the first element is written without a check.
std::vector<float> Impulse(size_t count, float height = 1.0f)
{
    std::vector<float> impulse(count, 0.0f);
    impulse[0] = height;
    return impulse;
}

std::vector<float> Sine(size_t count, double frequency, double amplitude)
{
    std::vector<float> sine(count);
    // The phase comes from the index and is not accumulated, so rounding does not build up over a
    // long tone.
    for (size_t i = 0; i < count; ++i)
        sine[i] = float(amplitude * std::sin(2.0 * kPi * frequency * double(i) / kFs));
    return sine;
}

// One side of a render.
std::vector<double> Side(const std::vector<float>& rendered, int side)
{
    // Side 0 is left and side 1 is right, as the render interleaves them.
    std::vector<double> values(rendered.size() / 2);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = rendered[2 * i + side];
    return values;
}

// A unit of the type on the master with the parameters given (index, value).
DSP MasterUnit(System system, int type, const std::vector<std::pair<int, float>>& parameters)
{
    // The checks are EXPECT and not ASSERT because a googletest ASSERT returns without a value and
    // so cannot be used in a function that returns one. The parameters go in before the unit joins
    // the master, so the first block mixed already uses them.
    DSP dsp;
    EXPECT_EQ(system.createDSPByType(type, &dsp), RESULT_OK);
    for (const auto& [index, value] : parameters)
        EXPECT_EQ(dsp.setParameter(index, value), RESULT_OK);
    ChannelGroup master;
    EXPECT_EQ(system.getMasterChannelGroup(&master), RESULT_OK);
    EXPECT_EQ(master.addDSP(dsp), RESULT_OK);
    return dsp;
}

// Plays left and right once through a unit on the master and renders frames.
std::vector<float> ThroughUnit(int type, const std::vector<std::pair<int, float>>& parameters,
                               const std::vector<float>& left, const std::vector<float>& right, unsigned frames)
{
    // The unit is in place before the sound starts, so output frame 0 answers input frame 0. When
    // more frames are asked for than the input holds, the rest of the render is what the unit
    // gives out on silence: a filter's ringing, echoes or a reverb tail.
    OfflineSystem offline;
    MasterUnit(offline.system, type, parameters);
    Sound sound = StereoFloatSound(offline.system, left, right);
    Channel channel;
    EXPECT_EQ(offline.system.playSound(-1, sound, false, &channel), RESULT_OK);
    return offline.Render(frames);
}

// The second-order section of the kit's contract, in double precision from its definition.
std::vector<double> BiquadReference(const std::vector<float>& x, size_t frames, bool highPass, double f0, double q)
{
    // Here q is a plain ratio, not decibels. The numerators make the low-pass pass 0 Hz at gain 1,
    // as 2(1 − c) ÷ (2 − 2c), and the high-pass do the same at half the sample rate.
    const double w0 = 2.0 * kPi * f0 / kFs, alpha = std::sin(w0) / (2.0 * q), c = std::cos(w0);
    const double a0 = 1.0 + alpha, a1 = -2.0 * c, a2 = 1.0 - alpha;
    const double b0 = highPass ? (1.0 + c) / 2.0 : (1.0 - c) / 2.0, b1 = highPass ? -(1.0 + c) : 1.0 - c, b2 = b0;
    std::vector<double> y(frames, 0.0);
    for (size_t n = 0; n < frames; ++n)
    {
        // Terms before frame 0 count as zero, so the section starts at rest. Input past the end of
        // x is zero too, which lets a short x ring out over a longer frame count.
        auto at = [&](const std::vector<double>& v, size_t k) { return n >= k ? v[n - k] : 0.0; };
        auto xin = [&](size_t k) { return n >= k && n - k < x.size() ? double(x[n - k]) : 0.0; };
        // The outputs at n − 1 and n − 2 are already stored when frame n is worked out, so the
        // loop must run forwards. Dividing by a0 here stands in for scaling all the coefficients
        // beforehand.
        y[n] = (b0 * xin(0) + b1 * xin(1) + b2 * xin(2) - a1 * at(y, 1) - a2 * at(y, 2)) / a0;
    }
    return y;
}

// The magnitude of the same section as BiquadReference, found by putting z⁻¹ = e^(−jω) into its
// transfer function; b0 serves twice because b2 equals it. At f = f0 the result is q itself, so q
// 4 lifts a tone at the cutoff by about 12 dB.
double AnalyticMagnitude(bool highPass, double f0, double q, double f)
{
    const double w0 = 2.0 * kPi * f0 / kFs, alpha = std::sin(w0) / (2.0 * q), c = std::cos(w0);
    const double b0 = highPass ? (1.0 + c) / 2.0 : (1.0 - c) / 2.0, b1 = highPass ? -(1.0 + c) : 1.0 - c;
    const std::complex<double> z1 = std::polar(1.0, -2.0 * kPi * f / kFs), z2 = z1 * z1;
    const std::complex<double> h = (b0 + b1 * z1 + b0 * z2) / (1.0 + alpha - 2.0 * c * z1 + (1.0 - alpha) * z2);
    return std::abs(h);
}

// Amplitude of the tone at f in values[from, from + count) by projection on sine and cosine.
double ToneAmplitude(const std::vector<double>& values, size_t from, size_t count, double f)
{
    // Over whole periods a tone of amplitude A gives sums whose root of squares is A × count ÷ 2,
    // whatever its phase, hence the factor 2 ÷ count. A window that cuts a period short would leak
    // into the result.
    double s = 0, c = 0;
    for (size_t i = from; i < from + count; ++i)
    {
        s += values[i] * std::sin(2.0 * kPi * f * double(i) / kFs);
        c += values[i] * std::cos(2.0 * kPi * f * double(i) / kFs);
    }
    return 2.0 * std::sqrt(s * s + c * c) / double(count);
}
} // namespace

TEST(EffectUnits, LowAndHighPassEqualTheirEquationOnNoiseAndAnImpulse)
{
    // Different signals on the two sides show up a filter that shares its history between
    // channels. Both end at frame 6000, so the remaining 2192 frames compare the ringing after the
    // input stops.
    const std::vector<float> noise = SeededNoise(6000, 120);
    const std::vector<float> impulse = Impulse(6000);
    struct Case
    {
        int type;
        // The cutoffs run from 10 Hz to 22000 Hz, just under half the sample rate of 22050 Hz,
        // where the coefficients are the most extreme.
        double cutoff, q;
    } cases[] = {{DSP_TYPE_LOWPASS, 1000, 1}, {DSP_TYPE_LOWPASS, 5000, 10}, {DSP_TYPE_LOWPASS, 22000, 1},
                 {DSP_TYPE_HIGHPASS, 300, 1}, {DSP_TYPE_HIGHPASS, 8000, 4},  {DSP_TYPE_LOWPASS, 10, 1}};
    for (const Case& c : cases)
    {
        const bool high = c.type == DSP_TYPE_HIGHPASS;
        // 8192 frames: the state carries across eight blocks.
        std::vector<float> out =
            ThroughUnit(c.type, {{0, float(c.cutoff)}, {1, float(c.q)}}, noise, impulse, 8192);
        const std::vector<double> left = BiquadReference(noise, 8192, high, c.cutoff, c.q);
        const std::vector<double> right = BiquadReference(impulse, 8192, high, c.cutoff, c.q);
        // The largest error over both sides is kept and checked once, so a wrong filter reports
        // one line per case and not thousands.
        double worst = 0;
        for (size_t n = 0; n < 8192; ++n)
            worst = std::max({worst, std::fabs(out[2 * n] - left[n]), std::fabs(out[2 * n + 1] - right[n])});
        EXPECT_LT(worst, 1e-5) << c.type << " " << c.cutoff << " " << c.q;
    }
}

TEST(EffectUnits, TonesPassAtTheSectionsMagnitude)
{
    const double f0 = 1000.0;
    for (int type : {DSP_TYPE_LOWPASS, DSP_TYPE_HIGHPASS})
        for (double q : {1.0, 4.0})
            for (double f : {f0 / 2, f0, 2 * f0})
            {
                // With q 4 at the cutoff the 0.5 tone comes out at amplitude 2, so the comparison
                // holds only if the mix leaves floats above 1 unclipped.
                const std::vector<float> tone = Sine(44100, f, 0.5);
                std::vector<float> out = ThroughUnit(type, {{0, float(f0)}, {1, float(q)}}, tone, tone, 44100);
                // After 0.25 s the section has settled; 0.5 s holds whole periods of every tone.
                const double measured = ToneAmplitude(Side(out, 0), 11025, 22050, f) / 0.5;
                const double expected = AnalyticMagnitude(type == DSP_TYPE_HIGHPASS, f0, q, f);
                // The gains are compared in decibels, so the tolerance is relative: 0.1 dB is
                // about 1.2 percent whether the tone is boosted or cut.
                EXPECT_NEAR(20 * std::log10(measured), 20 * std::log10(expected), 0.1)
                    << type << " q " << q << " at " << f;
            }
}

TEST(EffectUnits, AnEchoRepeatsAnImpulseAtItsDelayScaledByWetAndDecay)
{
    const double delayMs = 100.0, decay = 0.5, dry = 0.75, wet = 0.6;
    // 100 ms is 4410 frames. The render of 5 × 4410 + 10 frames therefore reaches just past the
    // fifth echo, at frame 22050.
    const size_t n = size_t(std::lround(delayMs * kFs / 1000.0));
    std::vector<float> out = ThroughUnit(DSP_TYPE_ECHO, {{0, float(delayMs)}, {1, float(decay)}, {3, float(dry)}, {4, float(wet)}},
                                         Impulse(8), Impulse(8, 0.5f), 5 * 4410 + 10);
    for (size_t frame = 0; frame < 5 * n + 10; ++frame)
    {
        // e[kN] = g^(k−1) for the first echo at k = 1.
        double expected = frame == 0 ? dry : 0.0;
        // With decay 0.5 and wet 0.6 the echoes are 0.6, 0.3, 0.15, 0.075 and 0.0375. Wet scales
        // each of them once, and the decay first applies to the second echo. Frames between
        // multiples of n must be silent.
        if (frame > 0 && frame % n == 0)
            expected = wet * std::pow(decay, double(frame / n) - 1.0);
        ASSERT_NEAR(out[2 * frame], expected, 1e-6) << frame;
        ASSERT_NEAR(out[2 * frame + 1], 0.5 * expected, 1e-6) << frame;
    }
}

TEST(EffectUnits, DistortionFollowsItsCurve)
{
    const std::vector<float> noise = SeededNoise(3000, 7, 1.0f);
    for (double k : {0.0, 0.5, 0.9, 0.9999})
    {
        std::vector<float> out = ThroughUnit(DSP_TYPE_DISTORTION, {{0, float(k)}}, noise, noise, 3000);
        // The unit receives k as a float, so the reference rounds it the same way. This matters
        // near 1: at 0.9999 the divisor is only 0.0001, and a tiny difference in k moves a, about
        // 19998, noticeably.
        const double a = 2 * double(float(k)) / (1 - double(float(k)));
        for (size_t i = 0; i < 3000; ++i)
        {
            const double x = noise[i];
            // For k 0 the factor a is 0 and the signal passes unchanged. For k 0.5 it is 2, so an
            // input of 0.5 becomes 3 × 0.5 ÷ 2 = 0.75. Inputs of ±1 stay at ±1 for each k.
            ASSERT_NEAR(out[2 * i], (1 + a) * x / (1 + a * std::fabs(x)), 1e-5) << k << " at " << i;
        }
    }
    // A level of 1 would divide by zero: it is held at 0.9999.
    std::vector<float> held = ThroughUnit(DSP_TYPE_DISTORTION, {{0, 1.0f}}, noise, noise, 3000);
    const double a = 2 * double(0.9999f) / (1 - double(0.9999f));
    // Sample 20 is the left side of frame 10, hence noise[10].
    EXPECT_NEAR(held[20], (1 + a) * noise[10] / (1 + a * std::fabs(noise[10])), 1e-4);
}

TEST(EffectUnits, ChorusTapsReadTheModulatedDelays)
{
    const std::vector<float> noise = SeededNoise(12000, 12);
    const double dry = 0.4, wet[3] = {0.3, 0.2, 0.1}, delay = 20.0, rate = 3.0, depth = 0.5;
    std::vector<float> out = ThroughUnit(DSP_TYPE_CHORUS,
                                         {{0, float(dry)}, {1, float(wet[0])}, {2, float(wet[1])}, {3, float(wet[2])},
                                          {4, float(delay)}, {5, float(rate)}, {6, float(depth)}},
                                         noise, noise, 12000);
    // Reads before the first frame give zero, as a delay line that starts empty would.
    auto x = [&](long long i) { return i >= 0 ? double(noise[size_t(i)]) : 0.0; };
    double worst = 0;
    for (long long n = 0; n < 12000; ++n)
    {
        double y = dry * x(n);
        for (int i = 0; i < 3; ++i)
        {
            // 20 ms is 882 frames, and depth 0.5 swings each tap between 441 and 1323 frames. The
            // three taps follow the same sine a third of a period apart.
            const double d =
                double(float(delay)) / 1000.0 * kFs *
                (1.0 + double(float(depth)) * std::sin(2 * kPi * double(float(rate)) * double(n) / kFs + i * 2 * kPi / 3));
            const double whole = std::floor(d), f = d - whole;
            // A fractional delay mixes its two neighbouring frames: 882.25 takes 0.75 of the frame
            // 882 back and 0.25 of the one 883 back.
            y += double(float(wet[i])) * (x(n - (long long)whole) * (1 - f) + x(n - (long long)whole - 1) * f);
        }
        worst = std::max(worst, std::fabs(out[2 * n] - y));
    }
    EXPECT_LT(worst, 1e-5);
}

namespace
{
// The SFX reverb's parameters: dry, room, room HF, decay, HF ratio, reflections, reflections
// delay, reverb, reverb delay, diffusion, density, HF reference, room LF, LF reference.
std::vector<std::pair<int, float>> ReverbParameters(float dry, float room, float decay, float ratio)
{
    // The position in this array is the parameter index handed to the unit, so the order must not
    // change. Levels are in hundredths of a decibel, and the four arguments fill indices 0, 1, 3
    // and 4.
    const float values[14] = {dry, room, 0, decay, ratio, -10000, 0.0f, 0, 0.01f, 100, 100, 5000, 0, 250};
    std::vector<std::pair<int, float>> parameters;
    for (int i = 0; i < 14; ++i)
        parameters.push_back({i, values[i]});
    return parameters;
}

// The time the backward-integrated energy of h takes to fall 60 dB, from its fall between −5 and
// −35 dB.
double DecayTime(const std::vector<double>& h)
{
    // The extra last element stays zero, so the sum can start from the end without a special case.
    // Summing backwards gives the energy still to come at each frame, a curve that never rises,
    // unlike the noisy response itself.
    std::vector<double> energy(h.size() + 1, 0.0);
    for (size_t i = h.size(); i-- > 0;)
        energy[i] = energy[i + 1] + h[i] * h[i];
    double t5 = -1, t35 = -1;
    for (size_t i = 0; i < h.size(); ++i)
    {
        const double db = 10 * std::log10(energy[i] / energy[0]);
        // The −5 dB test stands before the −35 dB one, so t5 is set by the time the loop breaks,
        // even if one frame passes both.
        if (t5 < 0 && db <= -5)
            t5 = double(i) / kFs;
        if (t35 < 0 && db <= -35)
        {
            t35 = double(i) / kFs;
            break;
        }
    }
    // The 30 dB between the two marks is doubled to give 60. A 1.5 s decay passes −5 dB at 0.125 s
    // and −35 dB at 0.875 s: 2 × 0.75 = 1.5. A response that never reaches −35 dB, or is all
    // silence, gives −1.
    return t35 > 0 ? 2 * (t35 - t5) : -1;
}

std::vector<double> Filtered(std::vector<double> h, bool highPass, double f0)
{
    // Two sections: the band edge is steep enough to tell the bands' decays apart.
    for (int pass = 0; pass < 2; ++pass)
    {
        // BiquadReference takes floats, so each pass narrows the previous result first. With q
        // 0.7071 a section has no peak at its edge that would favour one band.
        std::vector<float> x(h.begin(), h.end());
        h = BiquadReference(x, x.size(), highPass, f0, 0.7071);
    }
    return h;
}
} // namespace

TEST(EffectUnits, TheReverbsDryPathIsExactAndARoomOfMinus10000AddsNothing)
{
    const std::vector<float> noise = SeededNoise(5000, 3);
    for (float dry : {0.0f, -1000.0f, -10000.0f})
    {
        std::vector<float> out = ThroughUnit(DSP_TYPE_SFXREVERB, ReverbParameters(dry, -10000, 1.49f, 0.83f), noise,
                                             noise, 5000);
        // The scale is 2000 per factor of ten, so −1000 gives about 0.316. By the formula −10000
        // would still leave 0.00001, but the contract makes it full silence, so it is a case of
        // its own.
        const double gain = dry <= -10000 ? 0.0 : std::pow(10.0, dry / 2000.0);
        for (size_t i = 0; i < 5000; ++i)
            ASSERT_EQ(out[2 * i], float(gain * noise[i])) << dry << " at " << i;
    }
    // With a room the wet signal is there.
    std::vector<float> wet = ThroughUnit(DSP_TYPE_SFXREVERB, ReverbParameters(-10000, 0, 1.49f, 0.83f), Impulse(8),
                                         Impulse(8), 8192);
    // The dry level is −10000 here, so whatever energy is found comes from the reverb.
    double energy = 0;
    for (float v : wet)
        energy += double(v) * v;
    EXPECT_GT(energy, 1e-3);
}

TEST(EffectUnits, TheReverbsEnergyFalls60DecibelsInItsDecayTime)
{
    for (float decay : {0.5f, 1.49f, 5.0f})
    {
        // One and a half decay times cover a fall of 90 dB, plus 0.3 s for the onset. A render cut
        // off too early would make the backward sum drop too fast near −35 dB and the decay read
        // short.
        const unsigned frames = unsigned((decay * 1.5 + 0.3) * kFs);
        std::vector<float> out =
            ThroughUnit(DSP_TYPE_SFXREVERB, ReverbParameters(-10000, 0, decay, 1.0f), Impulse(8), Impulse(8), frames);
        for (int side : {0, 1})
        {
            const double measured = DecayTime(Side(out, side));
            // The band is 15 percent either way, so 0.5 s may measure 0.425 to 0.575 s. The −1 of
            // a response that never fell far enough lies outside it for each decay used.
            EXPECT_NEAR(measured, decay, 0.15 * decay) << "decay " << decay << " side " << side;
        }
    }
}

TEST(EffectUnits, ADecayHFRatioBelowOneShortensTheBandAboveTheHFReference)
{
    struct Times
    {
        double low, high;
    };
    auto measure = [](float ratio) {
        std::vector<float> out = ThroughUnit(DSP_TYPE_SFXREVERB, ReverbParameters(-10000, 0, 2.0f, ratio), Impulse(8),
                                             Impulse(8), unsigned(3.5 * kFs));
        const std::vector<double> h = Side(out, 0);
        // The bands lie well to either side of the 5000 Hz HF reference set in ReverbParameters:
        // below 1500 Hz and above 12000 Hz.
        return Times{DecayTime(Filtered(h, false, 1500)), DecayTime(Filtered(h, true, 12000))};
    };
    const Times flat = measure(1.0f), shortened = measure(0.5f);
    // This is the control: with equal decays the two filters must measure alike, so the difference
    // below comes from the ratio and not from the measuring.
    EXPECT_NEAR(flat.high, flat.low, 0.15 * flat.low) << "a ratio of 1 decays alike";
    EXPECT_LT(shortened.high, 0.75 * shortened.low);
    // The low band must keep the full 2 s, so shortening the whole reverb does not pass.
    EXPECT_NEAR(shortened.low, 2.0, 0.3);
}

TEST(EffectUnits, NewUnitsStartWithTheirDefaults)
{
    OfflineSystem offline;
    struct Case
    {
        int type, index;
        float value;
    } cases[] = {{DSP_TYPE_LOWPASS, 0, 5000}, {DSP_TYPE_HIGHPASS, 1, 1},  {DSP_TYPE_ECHO, 0, 500},
                 {DSP_TYPE_ECHO, 4, 1},       {DSP_TYPE_DISTORTION, 0, 0.5f}, {DSP_TYPE_CHORUS, 4, 40},
                 {DSP_TYPE_CHORUS, 6, 0.03f}, {DSP_TYPE_SFXREVERB, 5, -10000}, {DSP_TYPE_SFXREVERB, 13, 250}};
    for (const Case& c : cases)
    {
        DSP dsp;
        ASSERT_EQ(offline.system.createDSPByType(c.type, &dsp), RESULT_OK);
        // No case expects −1, so a call that leaves the value untouched fails.
        float value = -1;
        ASSERT_EQ(dsp.getParameter(c.index, &value), RESULT_OK);
        EXPECT_EQ(value, c.value) << c.type << " " << c.index;
    }
}

TEST(EffectUnits, EveryUnitAtItsExtremesStaysFiniteAndBoundedOnAFullScaleSquare)
{
    // 100-frame periods of ±1, looping, for ten seconds.
    std::vector<float> square(4400);
    // The 4400 frames are 44 whole periods, so the loop joins without a broken half-wave.
    for (size_t i = 0; i < square.size(); ++i)
        square[i] = (i / 50) % 2 ? -1.0f : 1.0f;
    const float nan = std::nanf(""), inf = INFINITY;
    struct Case
    {
        const char* name;
        int type;
        std::vector<std::pair<int, float>> parameters;
    } cases[] = {
        {"low-pass 10 Hz Q 10", DSP_TYPE_LOWPASS, {{0, 10}, {1, 10}}},
        {"low-pass 22000 Hz Q 10", DSP_TYPE_LOWPASS, {{0, 22000}, {1, 10}}},
        {"high-pass 10 Hz Q 10", DSP_TYPE_HIGHPASS, {{0, 10}, {1, 10}}},
        {"high-pass 22000 Hz Q 10", DSP_TYPE_HIGHPASS, {{0, 22000}, {1, 10}}},
        {"low-pass far outside", DSP_TYPE_LOWPASS, {{0, 1e9f}, {1, -5}}},
        {"echo 5000 ms ratio 1", DSP_TYPE_ECHO, {{0, 5000}, {1, 1}}},
        {"echo 10 ms ratio 1", DSP_TYPE_ECHO, {{0, 10}, {1, 1}}},
        {"echo non-finite", DSP_TYPE_ECHO, {{0, nan}, {1, inf}, {3, nan}}},
        {"distortion 1", DSP_TYPE_DISTORTION, {{0, 1}}},
        {"distortion far outside", DSP_TYPE_DISTORTION, {{0, 50}}},
        {"chorus deepest", DSP_TYPE_CHORUS, {{1, 1}, {2, 1}, {3, 1}, {4, 100}, {5, 20}, {6, 1}}},
        {"reverb 20 s", DSP_TYPE_SFXREVERB, {{1, 0}, {3, 20}, {4, 2}, {5, 1000}, {7, 2000}}},
        {"reverb non-finite", DSP_TYPE_SFXREVERB, {{1, inf}, {3, nan}, {4, -inf}, {6, 1e9f}, {10, nan}}},
    };
    for (const Case& c : cases)
    {
        OfflineSystem offline;
        DSP dsp;
        ASSERT_EQ(offline.system.createDSPByType(c.type, &dsp), RESULT_OK);
        for (const auto& [index, value] : c.parameters)
            ASSERT_EQ(dsp.setParameter(index, value), RESULT_OK);
        ChannelGroup master;
        ASSERT_EQ(offline.system.getMasterChannelGroup(&master), RESULT_OK);
        ASSERT_EQ(master.addDSP(dsp), RESULT_OK);
        Sound sound = StereoFloatSound(offline.system, square, square, MODE_LOOP_NORMAL);
        Channel channel;
        ASSERT_EQ(offline.system.playSound(-1, sound, false, &channel), RESULT_OK);
        double largest = 0;
        // The length matters for the echoes: a 5000 ms delay is first heard after five seconds,
        // and a 10 ms one repeats about 1000 times in ten.
        for (int second = 0; second < 10; ++second)
            for (float v : offline.Render(44100))
            {
                ASSERT_TRUE(std::isfinite(v)) << c.name;
                largest = std::max(largest, double(std::fabs(v)));
            }
        // Q 10 rings at 10 × the input; the echo at ratio 1 piles up its repeats; the loudest
        // reverb is +20 dB.
        EXPECT_LT(largest, 2000.0) << c.name;
    }
}

namespace
{
// A system with one reverb zone at x = 10, full within 2 units and gone at 6, and one sound
// already playing. Nothing is mixed until Render, so the listener, the zone's active flag and the
// channel's send can still be set after construction and hold from frame 0.
struct ZoneMix
{
    OfflineSystem offline;
    Reverb zone;
    Channel channel;
    explicit ZoneMix(const std::vector<float>& input)
    {
        EXPECT_EQ(offline.system.createReverb(&zone), RESULT_OK);
        ReverbProperties properties; // the generic room
        properties.room = 0;
        EXPECT_EQ(zone.setProperties(&properties), RESULT_OK);
        Vector at{10, 0, 0};
        EXPECT_EQ(zone.set3DAttributes(&at, 2.0f, 6.0f), RESULT_OK);
        Sound sound = StereoFloatSound(offline.system, input, input);
        EXPECT_EQ(offline.system.playSound(-1, sound, false, &channel), RESULT_OK);
    }
    void ListenAt(float x)
    {
        // The listener moves along the x axis only, so its distance to the zone is |x − 10|.
        Vector position{x, 0, 0}, velocity{0, 0, 0}, forward{0, 0, 1}, up{0, 1, 0};
        EXPECT_EQ(offline.system.set3DListenerAttributes(0, &position, &velocity, &forward, &up), RESULT_OK);
    }
};
} // namespace

TEST(EffectUnits, AZoneAddsItsWetSignalByTheListenersWeight)
{
    const std::vector<float> noise = SeededNoise(4000, 5);
    const unsigned frames = 16384;
    // Each call builds its own mix, so renders differ only in these three arguments and can be
    // subtracted from one another frame by frame.
    auto render = [&](float listenerX, bool active, int send) {
        ZoneMix mix(noise);
        mix.ListenAt(listenerX);
        EXPECT_EQ(mix.zone.setActive(active), RESULT_OK);
        ReverbChannelProperties channelSend;
        channelSend.room = send;
        EXPECT_EQ(mix.channel.setReverbProperties(&channelSend), RESULT_OK);
        return mix.offline.Render(frames);
    };
    const std::vector<float> inside = render(11.0f, true, 0); // d 1 ≤ 2: weight 1
    const std::vector<float> dry = render(20.0f, true, 0);    // d 10 ≥ 6: weight 0
    const std::vector<float> between = render(14.0f, true, 0); // d 4: weight (6 − 4) ÷ 4
    for (size_t i = 0; i < 4000 * 2; ++i)
        ASSERT_EQ(dry[i], noise[i / 2]) << "outside the zone the mix is the input alone, at " << i;
    double wetEnergy = 0, worst = 0;
    for (size_t i = 0; i < inside.size(); ++i)
    {
        // Subtracting the dry render leaves the zone's part alone. At distance 4 the weight is
        // 0.5, so that render must hold exactly half of it, within rounding.
        const double wet = double(inside[i]) - dry[i];
        wetEnergy += wet * wet;
        worst = std::max(worst, std::fabs((double(between[i]) - dry[i]) - 0.5 * wet));
    }
    // A silent reverb would pass the comparison of weights with zero on both sides; this check
    // rules that out.
    EXPECT_GT(wetEnergy, 1.0);
    EXPECT_LT(worst, 1e-5);
    EXPECT_EQ(render(11.0f, false, 0), dry) << "an inactive zone adds nothing";
    EXPECT_EQ(render(11.0f, true, -10000), dry) << "a send of −10000 adds nothing";
    // A send of −2000 mB feeds the reverb at a tenth.
    const std::vector<float> quiet = render(11.0f, true, -2000);
    double worstQuiet = 0;
    for (size_t i = 0; i < inside.size(); ++i)
        worstQuiet = std::max(worstQuiet, std::fabs((double(quiet[i]) - dry[i]) - 0.1 * (double(inside[i]) - dry[i])));
    EXPECT_LT(worstQuiet, 1e-5);
}
