/*
 * Gives the tests a system that mixes only when asked, sounds built from known samples, and an
 * independent model of what a channel should read. Tests make a sound, render stereo frames, and
 * compare them with ContractRead over the samples that ToUnit scaled. The helpers use EXPECT, so a
 * failed step is recorded but the helper still returns.
 */
#include "Platform/Audio/Tests/AudioKitTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace AudioKit;

namespace AudioKitTest
{
OfflineSystem::OfflineSystem(unsigned blockFrames, int buffers, int channels)
{
    EXPECT_EQ(System_Create(&system), RESULT_OK);
    EXPECT_EQ(system.setOutput(OUTPUTTYPE_OFFLINE), RESULT_OK);
    EXPECT_EQ(system.setDSPBufferSize(blockFrames, buffers), RESULT_OK);
    EXPECT_EQ(system.init(channels, INIT_NORMAL, nullptr), RESULT_OK);
}

OfflineSystem::~OfflineSystem()
{
    system.release();
}

std::vector<float> OfflineSystem::Render(unsigned frames)
{
    // The fill of -99 lies far outside the mix's normal range, so a sample that rendering never
    // wrote stands out.
    std::vector<float> out(size_t(frames) * 2, -99.0f);
    EXPECT_EQ(system.renderOffline(out.data(), frames), RESULT_OK);
    return out;
}

uint64_t OfflineSystem::Clock()
{
    unsigned hi = 0, lo = 0;
    EXPECT_EQ(system.getDSPClock(&hi, &lo), RESULT_OK);
    return (uint64_t(hi) << 32) | lo;
}

Sound MakeRawSound(System system, const std::vector<unsigned char>& bytes, int format, int channels, int rate,
                   unsigned mode)
{
    CreateSoundExInfo info;
    info.length = unsigned(bytes.size());
    info.format = format;
    info.numChannels = channels;
    info.defaultFrequency = rate;
    Sound sound;
    EXPECT_EQ(system.createSound(reinterpret_cast<const char*>(bytes.data()),
                                 mode | MODE_OPENMEMORY | MODE_OPENRAW, &info, &sound),
              RESULT_OK);
    return sound;
}

std::vector<unsigned char> Pcm16Bytes(const std::vector<int16_t>& samples)
{
    std::vector<unsigned char> bytes;
    for (int16_t s : samples)
    {
        // Low byte first: -2 is 0xFFFE and becomes FE, FF.
        bytes.push_back(uint8_t(uint16_t(s) & 0xFF));
        bytes.push_back(uint8_t(uint16_t(s) >> 8));
    }
    return bytes;
}

Sound MakePcm16Sound(System system, const std::vector<int16_t>& samples, int channels, int rate, unsigned mode,
                     std::vector<unsigned char>* keepBytes)
{
    std::vector<unsigned char> bytes = Pcm16Bytes(samples);
    Sound sound = MakeRawSound(system, bytes, SOUND_FORMAT_PCM16, channels, rate, mode);
    // Moving hands over the vector's storage without relocating it, so the address given to
    // createSound stays good for a stream.
    if (keepBytes)
        *keepBytes = std::move(bytes);
    return sound;
}

// x must lie in [0, size). For {0, 1} at 1.5 the result is 0.5, both when looping back to 0 and
// when fading to the 0 past the end.
double ContractValue(const std::vector<double>& s, double x, bool loop)
{
    double i = std::floor(x);
    size_t index = size_t(i);
    double a = s[index];
    double b = index + 1 < s.size() ? s[index + 1] : (loop ? s[0] : 0.0);
    return a + (x - i) * (b - a);
}

std::vector<double> ContractRead(const std::vector<double>& s, double x0, double ratio, bool loop, unsigned frames)
{
    std::vector<double> out(frames, 0.0);
    const double length = double(s.size());
    double x = x0;
    for (unsigned k = 0; k < frames; ++k)
    {
        if (x < 0.0 || x >= length)
        {
            if (!loop)
                break;
            // fmod keeps the sign: -0.5 in a length of 4 stays -0.5, and adding the length gives
            // 3.5.
            x = std::fmod(x, length);
            if (x < 0.0)
                x += length;
        }
        out[k] = ContractValue(s, x, loop);
        x += ratio;
    }
    return out;
}

std::vector<double> ToUnit(const std::vector<int16_t>& samples)
{
    std::vector<double> out;
    // Dividing by 32768 maps -32768 to exactly -1 and 16384 to 0.5.
    for (int16_t v : samples)
        out.push_back(v / 32768.0);
    return out;
}
} // namespace AudioKitTest
