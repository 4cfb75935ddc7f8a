// Decoding 60 s of 44.1 kHz stereo through the kit's decoder against a plain libsndfile loop
// (sf_open_virtual over the same bytes in memory, sf_readf_short), same run, for WAV, FLAC, Ogg
// Vorbis and MPEG. The goal is the decoder within 1.1 × the plain loop. The decoder hands out
// floats; the same loop with sf_readf_float shows what of the difference is that conversion.
#include <benchmark/benchmark.h>

#include <sndfile.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "Platform/Audio/Decoding/SoundDecoder.h"
#include "Platform/Audio/Decoding/Tests/SoundTestBytes.h"

namespace
{
constexpr int Rate = 44100;
// Counted in frames, one sample for each channel: 60 × 44100 = 2,646,000, or 5,292,000 stereo
// samples.
constexpr int Frames = 60 * Rate;
constexpr int Block = 4096;

// Formats and Names run in step: the benchmark's argument indexes both, so an entry added or moved
// in one must be in the other too.
const int Formats[] = {SF_FORMAT_WAV | SF_FORMAT_PCM_16, SF_FORMAT_FLAC | SF_FORMAT_PCM_16,
                       SF_FORMAT_OGG | SF_FORMAT_VORBIS, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III};
const char* const Names[] = {"WAV", "FLAC", "Ogg", "MPEG"};

// Music-like material: two tones and a little noise, so that the codes have something to code.
const SoundTestBytes::Bytes& Encoded(int index)
{
    // Each format is encoded once and kept, an empty result included. Adding to a std::map leaves
    // references to its other entries valid, so one handed out earlier survives the encoding of
    // the next format.
    static std::map<int, SoundTestBytes::Bytes> files;
    auto found = files.find(index);
    if (found != files.end())
        return found->second;
    std::vector<float> samples = SoundTestBytes::Tone(Frames, 2, Rate, 220.0, 0.3);
    const std::vector<float> high = SoundTestBytes::Tone(Frames, 2, Rate, 1375.0, 0.1);
    SoundTestBytes::Numbers numbers(9);
    // For a 32-bit number the division gives 0 up to 1, so the noise stays within 0.01 either way:
    // 3221225472 gives 0.75, then 0.25 × 0.02 = 0.005.
    for (size_t sample = 0; sample < samples.size(); ++sample)
        samples[sample] += high[sample] + static_cast<float>(numbers.Next() / 4294967296.0 - 0.5) * 0.02f;
    return files[index] = SoundTestBytes::WriteFloats(Formats[index], 2, Rate, samples);
}

// The user data of the callbacks below. The bytes are borrowed, so they must outlive the SNDFILE
// reading them.
struct Memory
{
    const SoundTestBytes::Bytes* bytes;
    sf_count_t position = 0;
};

sf_count_t MemoryLength(void* user)
{
    return static_cast<sf_count_t>(static_cast<Memory*>(user)->bytes->size());
}

sf_count_t MemorySeek(sf_count_t offset, int whence, void* user)
{
    Memory& memory = *static_cast<Memory*>(user);
    // Anything but SEEK_SET and SEEK_CUR counts from the end: with 1000 bytes, offset -128 lands
    // at 872. The result is not clamped; MemoryRead copes with a position past the end.
    const sf_count_t base = whence == SEEK_SET   ? 0
                            : whence == SEEK_CUR ? memory.position
                                                 : static_cast<sf_count_t>(memory.bytes->size());
    memory.position = base + offset;
    return memory.position;
}

sf_count_t MemoryRead(void* buffer, sf_count_t count, void* user)
{
    Memory& memory = *static_cast<Memory*>(user);
    const sf_count_t left = static_cast<sf_count_t>(memory.bytes->size()) - memory.position;
    // With 1000 bytes and the position at 900, a request for 4096 gets 100 and the next gets 0. At
    // position 1200, left is -200 and the answer is 0, so nothing is copied and the position
    // stays.
    const sf_count_t got = count < left ? count : (left > 0 ? left : 0);
    if (got > 0)
        std::memcpy(buffer, memory.bytes->data() + memory.position, static_cast<size_t>(got));
    memory.position += got;
    return got;
}

sf_count_t MemoryWrite(const void*, sf_count_t, void*)
{
    return 0;
}

sf_count_t MemoryTell(void* user)
{
    return static_cast<Memory*>(user)->position;
}

// The two overloads let PlainLoop pick the libsndfile call by its buffer's sample type. Both count
// frames, not samples.
sf_count_t ReadFrames(SNDFILE* file, short* buffer, sf_count_t frames)
{
    return sf_readf_short(file, buffer, frames);
}

sf_count_t ReadFrames(SNDFILE* file, float* buffer, sf_count_t frames)
{
    return sf_readf_float(file, buffer, frames);
}

// The baseline: libsndfile straight over the bytes, 16-bit samples (or floats) out.
template <typename Sample>
void PlainLoop(benchmark::State& state)
{
    // Encoding happens here, ahead of the timed loop, so its cost stays out of the figures.
    const SoundTestBytes::Bytes& bytes = Encoded(static_cast<int>(state.range(0)));
    if (bytes.empty())
    {
        state.SkipWithError("libsndfile cannot write this format here");
        return;
    }
    // The table is filled by position, so the order must stay length, seek, read, write, tell.
    SF_VIRTUAL_IO callbacks = {MemoryLength, MemorySeek, MemoryRead, MemoryWrite, MemoryTell};
    std::vector<Sample> buffer(Block * 2);
    for (auto _ : state)
    {
        // Every iteration starts again at byte 0. Opening and closing are timed along with the
        // reading, as they are in Decoder.
        Memory memory{&bytes};
        // libsndfile wants the format zero when opening for reading, unless the data is raw.
        SF_INFO info = {};
        SNDFILE* file = sf_open_virtual(&callbacks, SFM_READ, &info, &memory);
        sf_count_t total = 0;
        // Zero frames ends the loop. For WAV that is 645 full blocks, one of 4080 frames, then the
        // empty read.
        while (const sf_count_t got = ReadFrames(file, buffer.data(), Block))
            total += got;
        sf_close(file);
        benchmark::DoNotOptimize(total);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetLabel(Names[state.range(0)]);
    state.SetItemsProcessed(state.iterations() * Frames);
}

// Mirrors PlainLoop step for step, with the same bytes, block size and item count, so that the two
// times can be compared.
void Decoder(benchmark::State& state)
{
    const SoundTestBytes::Bytes& bytes = Encoded(static_cast<int>(state.range(0)));
    if (bytes.empty())
    {
        state.SkipWithError("libsndfile cannot write this format here");
        return;
    }
    std::vector<float> buffer(Block * 2);
    for (auto _ : state)
    {
        // Declared inside the loop so that destroying the decoder is timed, as sf_close is in the
        // plain loop.
        std::unique_ptr<AudioKit::SoundDecoder> decoder;
        if (AudioKit::OpenSoundDecoder(AudioKit::MakeMemoryByteSource(bytes.data(), bytes.size()),
                                       AudioKit::DecodeRequest(), decoder) != 0)
        {
            state.SkipWithError("the decoder did not open the file");
            return;
        }
        uint64_t total = 0;
        uint64_t got = 0;
        while (decoder->Read(buffer.data(), Block, got) == 0)
            total += got;
        // The call that ends the loop may still deliver frames with its nonzero result, and the
        // loop body has not counted those.
        total += got;
        benchmark::DoNotOptimize(total);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetLabel(Names[state.range(0)]);
    // Items are frames of the source sound, not the total decoded, so the rates share one basis
    // across formats.
    state.SetItemsProcessed(state.iterations() * Frames);
}
} // namespace

// Argument: 0 WAV, 1 FLAC, 2 Ogg Vorbis, 3 MPEG layer III.
BENCHMARK_TEMPLATE(PlainLoop, short)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(PlainLoop, float)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
// DenseRange includes both ends, giving one run for each of the four formats.
BENCHMARK(Decoder)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
