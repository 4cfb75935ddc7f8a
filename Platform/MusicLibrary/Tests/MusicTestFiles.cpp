/*
 * Creates and measures sound files for tests. WriteTone synthesizes samples in memory and stores
 * them through libsndfile, ReadFrames loads a file back as floats, and ZeroCrossingFrequency
 * estimates the pitch of one channel taken from such data. ScratchFolder supplies an emptied
 * directory to write into, so it has to be called before the files are written, not between them.
 */
#include "Platform/MusicLibrary/Tests/MusicTestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <sndfile.h>

namespace fs = std::filesystem;

namespace MusicTest
{
void WriteTone(const std::string& folder, const Tone& tone)
{
    const fs::path path = fs::path(folder) / tone.relativePath;
    fs::create_directories(path.parent_path());
    SF_INFO info{};
    info.samplerate = tone.sampleRate;
    info.channels = tone.channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    // ASSERT_NE returns from this function only, which is why it has to return void; the calling
    // test runs on with a failure recorded.
    ASSERT_NE(file, nullptr) << path << ": " << sf_strerror(nullptr);
    // Tags go before the samples so that they land in the file's header.
    if (!tone.title.empty())
        sf_set_string(file, SF_STR_TITLE, tone.title.c_str());
    if (!tone.artist.empty())
        sf_set_string(file, SF_STR_ARTIST, tone.artist.c_str());
    if (!tone.album.empty())
        sf_set_string(file, SF_STR_ALBUM, tone.album.c_str());
    if (!tone.genre.empty())
        sf_set_string(file, SF_STR_GENRE, tone.genre.c_str());
    // Rounded, not truncated, so that a product such as 0.1 × 44,100 landing just below a whole
    // number does not lose a frame.
    const sf_count_t frames = sf_count_t(std::lround(tone.seconds * tone.sampleRate));
    std::vector<float> samples(size_t(frames) * size_t(tone.channels));
    constexpr double kPi = 3.14159265358979323846;
    for (sf_count_t f = 0; f < frames; ++f)
    {
        // A sine of frequency 0 would be silence, so 0 is taken as a request for the plain
        // amplitude in every sample.
        const float value = tone.frequency == 0.0
                                ? float(tone.amplitude)
                                : float(tone.amplitude * std::sin(2.0 * kPi * tone.frequency * double(f) / tone.sampleRate));
        for (int c = 0; c < tone.channels; ++c)
            samples[size_t(f) * size_t(tone.channels) + size_t(c)] = value;
    }
    // The count is in frames, not single samples. EXPECT lets the function go on to close the file
    // after a short write.
    EXPECT_EQ(sf_writef_float(file, samples.data(), frames), frames);
    sf_close(file);
}

// On failure the rate and channel count are 0 and format, if given, keeps its old value.
std::vector<float> ReadFrames(const std::string& path, int& sampleRate, int& channels, int* format)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    sampleRate = channels = 0;
    if (!file)
        return {};
    sampleRate = info.samplerate;
    channels = info.channels;
    if (format)
        *format = info.format;
    std::vector<float> frames(size_t(info.frames) * size_t(info.channels));
    sf_readf_float(file, frames.data(), info.frames);
    sf_close(file);
    return frames;
}

// Counts whole periods between the first and last upward crossing, so partial waves at either end
// do not matter. Crossings at samples 10, 110 and 210 at 44,100 Hz give 2 × 44,100 / 200 = 441 Hz.
double ZeroCrossingFrequency(const std::vector<float>& samples, int sampleRate)
{
    int crossings = 0;
    size_t first = 0, last = 0;
    for (size_t i = 1; i < samples.size(); ++i)
    {
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f)
        {
            if (crossings == 0)
                first = i;
            last = i;
            ++crossings;
        }
    }
    // One crossing bounds no period, and last - first would be 0 in the division below. Silence
    // and constant levels end here.
    if (crossings < 2)
        return 0.0;
    return double(crossings - 1) * sampleRate / double(last - first);
}

std::string ScratchFolder(const std::string& name)
{
    const char* scratch = std::getenv("CORVA_TEST_SCRATCH");
    // Without the environment variable the system's temporary directory is the base. Whatever an
    // earlier call with the same name left there is deleted.
    const fs::path folder = fs::path(scratch ? scratch : fs::temp_directory_path().string()) / name;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder);
    return folder.string();
}
} // namespace MusicTest
