#pragma once
// What the session end-to-end tests share about sound captured through SDL's disk driver: its
// samples and sounding stretches, a WAV file's length, a clip as the audio kit's offline output
// mixes it and how a captured stretch differs from it; and the ticket rounding.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Audio/AudioKit.h"
#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"

namespace EndToEnd
{
namespace fs = std::filesystem;

// The sounding stretches of a disk capture (float stereo at 44,100 Hz): samples above a whisper,
// gaps under a tenth of a second joined. Each: first and last sample frame. The session's clips are
// mono and sound alike in both channels; the bundle's achievement sound has its channels in opposite
// phase: the middle (L + R) holds the clips alone, the side (L - R) the achievement sound alone.
enum class CapturePart
{
    Middle,
    Side
};

// Above this the middle or side of a frame sounds.
constexpr float kWhisper = 1e-4f;

// The capture's samples, interleaved left and right.
inline std::vector<float> CaptureSamples(const fs::path& capture)
{
    const std::string bytes = ReadText(capture);
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

inline std::vector<std::pair<long, long>> SoundingRegions(const fs::path& capture, CapturePart part = CapturePart::Middle)
{
    const std::vector<float> samples = CaptureSamples(capture);
    std::vector<std::pair<long, long>> regions;
    long start = -1, last = -1;
    for (long i = 0; i < long(samples.size() / 2); ++i)
    {
        const float left = samples[2 * i], right = samples[2 * i + 1];
        if (std::fabs(part == CapturePart::Middle ? left + right : left - right) <= kWhisper)
            continue;
        if (start < 0 || i - last > 4410)
        {
            if (start >= 0)
                regions.push_back({start, last});
            start = i;
        }
        last = i;
    }
    if (start >= 0)
        regions.push_back({start, last});
    return regions;
}

// A WAV file's length in seconds, from its header (16-bit PCM as the spoken set is written).
inline double WavSeconds(const fs::path& path)
{
    const std::string bytes = ReadText(path);
    if (bytes.size() < 44)
        return 0;
    uint32_t rate = 0, dataBytes = 0;
    uint16_t channels = 0;
    std::memcpy(&channels, bytes.data() + 22, 2);
    std::memcpy(&rate, bytes.data() + 24, 4);
    std::memcpy(&dataBytes, bytes.data() + 40, 4);
    return rate && channels ? double(dataBytes) / (2.0 * channels * rate) : 0;
}

// A spoken clip as the session plays it, mixed by the audio kit's offline output: the WAV file
// streamed as a 2D sound (as the engine makes a clip read from a file), on a channel given the
// settings SoundBank leaves its sources at (volume 1, pan 0, pitch 1, no loop) while paused, then
// started, as AudioSource.Play does. Interleaved stereo from the clip's first frame to one mixer
// buffer past its end. Empty, with what failed, when the kit refuses a step.
inline std::vector<float> OfflineClip(const fs::path& wav, float volume, std::string& problem)
{
    using namespace AudioKit;
    constexpr unsigned kBuffer = 1024;
    std::vector<float> mix;
    System system;
    if (System_Create(&system) != RESULT_OK)
    {
        problem = "the audio kit made no system";
        return mix;
    }
    Sound sound;
    Channel channel;
    float frequency = 0;
    bool playing = true;
    if (system.setOutput(OUTPUTTYPE_OFFLINE) != RESULT_OK || system.setDSPBufferSize(kBuffer, 4) != RESULT_OK ||
        system.init(100, INIT_NORMAL, nullptr) != RESULT_OK)
        problem = "the offline output did not start";
    else if (system.createSound(wav.c_str(), MODE_LOOP_NORMAL | MODE_SOFTWARE | MODE_2D | MODE_CREATESTREAM, nullptr,
                                &sound) != RESULT_OK)
        problem = "the kit did not open " + wav.string();
    else if (system.playSound(-1, sound, true, &channel) != RESULT_OK ||
             sound.getDefaults(&frequency, nullptr, nullptr, nullptr) != RESULT_OK ||
             channel.setFrequency(frequency * 1.0f) != RESULT_OK || channel.setPan(0.0f) != RESULT_OK ||
             channel.setVolume(volume) != RESULT_OK || channel.setMode(MODE_LOOP_OFF) != RESULT_OK ||
             channel.setMode(MODE_2D) != RESULT_OK || channel.setPaused(false) != RESULT_OK)
        problem = "the kit did not play " + wav.string();
    else
    {
        // Spoken clips last up to 1.2 s; ten seconds would be a clip that never ends.
        for (unsigned rendered = 0; playing && rendered < 10 * 44100; rendered += kBuffer)
        {
            mix.resize(mix.size() + 2 * kBuffer);
            if (system.renderOffline(mix.data() + mix.size() - 2 * kBuffer, kBuffer) != RESULT_OK ||
                channel.isPlaying(&playing) != RESULT_OK)
                playing = false;
        }
        if (playing)
            problem = wav.string() + " still plays after ten seconds";
    }
    system.release();
    if (!problem.empty())
        mix.clear();
    return mix;
}

// How a captured region differs from its clip mixed offline: the middles (L + R) / 2 compared
// sample by sample over the whole clip, the clip's onset (its first frame above the whisper, as the
// region's is found) on the region's first frame. The largest difference and the clip's frame it is at.
struct ClipDifference
{
    double largest = 0;
    long at = -1;
    long onset = -1;
};

inline ClipDifference DifferenceFromClip(const std::vector<float>& capture, long regionStart, const std::vector<float>& clip)
{
    ClipDifference difference;
    const long frames = long(clip.size() / 2);
    for (long k = 0; k < frames && difference.onset < 0; ++k)
        if (std::fabs(clip[2 * k] + clip[2 * k + 1]) > kWhisper)
            difference.onset = k;
    if (difference.onset < 0)
    {
        difference.largest = 1e30;
        return difference;
    }
    for (long k = 0; k < frames; ++k)
    {
        const long c = regionStart - difference.onset + k;
        const double captured =
            c >= 0 && 2 * c + 1 < long(capture.size()) ? (double(capture[2 * c]) + capture[2 * c + 1]) / 2 : 1e30;
        const double wanted = (double(clip[2 * k]) + clip[2 * k + 1]) / 2;
        if (std::fabs(captured - wanted) > difference.largest)
        {
            difference.largest = std::fabs(captured - wanted);
            difference.at = k;
        }
    }
    return difference;
}

inline long RoundUpTo25(long tickets)
{
    return tickets % 25 == 0 ? tickets : tickets + 25 - tickets % 25;
}
} // namespace EndToEnd
