// The mixer against the plain loop it must stay close to, decoding into samples against a plain
// libsndfile read of the same bytes, and the latency from a play to its first frame leaving the
// ring through SDL's paced disk driver.
//
// Goals: 32 voices at most 1.5 × the plain loop and at 100 × real time or better (one second mixed
// in 10 ms); decoding within 1.1 × the plain read; latency under 25 ms at 256 × 2 and, at
// 1024 × 4, at most the ring's depth plus one block (92.9 ms).
#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "Platform/Audio/AudioKit.h"
#include "Platform/Audio/Decoding/Tests/SoundTestBytes.h"
#include "Platform/Audio/SDLAudioOutput.h"

using namespace AudioKit;

namespace
{
constexpr int kSourceRate = 22050;
constexpr int kSecond = 44100;

// One second of a distinct tone with some noise per voice, at 22,050 Hz.
std::vector<int16_t> VoiceSamples(int voice)
{
    // The tone is a whole number of hertz over exactly one second, so the sine meets itself where
    // the loop wraps. Voice 0 is at 220 Hz, voice 31 at 1367 Hz and voice 99 at 3883 Hz, all below
    // half the source rate.
    std::vector<int16_t> samples(kSourceRate);
    SoundTestBytes::Numbers numbers(uint32_t(voice + 1));
    for (int i = 0; i < kSourceRate; ++i)
        samples[size_t(i)] = int16_t(12000.0 * std::sin(2 * 3.14159265 * (220.0 + 37 * voice) * i / kSourceRate) +
                                     double(int(numbers.Next() >> 20) - 2048));
    return samples;
}

// Spreads the voices evenly from half to double speed: of 32, voice 0 gets 0.5 and voice 31 gets
// 2.0. A single voice is answered apart because voices - 1 would divide by zero.
double Pitch(int voice, int voices)
{
    return voices == 1 ? 1.0 : 0.5 + 1.5 * voice / (voices - 1);
}

// Ignores the channel and the distance, so a 3D voice is given the same rolloff wherever it is
// placed.
float HalfGain(Channel, float)
{
    return 0.5f;
}

// The timed part is only renderOffline; creating the system, the sounds and the channels comes
// before the loop. Every sound loops, so the number of voices doesn't fall as iterations add up.
void MixerVoices(benchmark::State& state)
{
    const int voices = int(state.range(0));
    System system;
    System_Create(&system);
    system.setOutput(OUTPUTTYPE_OFFLINE);
    system.init(100, INIT_NORMAL, nullptr);
    system.set3DRolloffCallback(&HalfGain);
    // Must live as long as the sounds, which are opened from pointers into it. Growing the outer
    // vector moves the inner ones but leaves their heap storage in place, so pointers handed over
    // earlier stay good.
    std::vector<std::vector<unsigned char>> bytes;
    for (int v = 0; v < voices; ++v)
    {
        std::vector<int16_t> samples = VoiceSamples(v);
        bytes.emplace_back(reinterpret_cast<unsigned char*>(samples.data()),
                           reinterpret_cast<unsigned char*>(samples.data() + samples.size()));
        // Odd voices are 3D, even ones 2D; with a single voice there is no 3D work at all.
        const bool spatial = v % 2 == 1;
        CreateSoundExInfo info;
        // Counted in bytes, not samples: 22,050 samples of 16 bits give 44,100. Raw data has no
        // header, so the format, channel count and rate have to be given as well.
        info.length = unsigned(bytes.back().size());
        info.format = SOUND_FORMAT_PCM16;
        info.numChannels = 1;
        info.defaultFrequency = kSourceRate;
        Sound sound;
        system.createSound(reinterpret_cast<const char*>(bytes.back().data()),
                           MODE_OPENMEMORY | MODE_OPENRAW | MODE_LOOP_NORMAL |
                               (spatial ? MODE_3D | MODE_3D_CUSTOMROLLOFF : 0u),
                           &info, &sound);
        Channel channel;
        // Started paused so that frequency, pan and position are all in place before the voice is
        // let go below.
        system.playSound(-1, sound, true, &channel);
        channel.setFrequency(float(kSourceRate * Pitch(v, voices)));
        channel.setPan(0.3f);
        if (spatial)
        {
            // x runs from -3 to 3 by the voice's number, for example -2 for voice 1, 0 for voice 3
            // and -3 for voice 7, so the 3D voices don't all share one direction.
            Vector position{float(v % 7) - 3.0f, 0.0f, 4.0f};
            channel.set3DAttributes(&position, nullptr);
        }
        channel.setPaused(false);
    }
    std::vector<float> out(size_t(kSecond) * 2);
    for (auto _ : state)
    {
        system.renderOffline(out.data(), kSecond);
        benchmark::DoNotOptimize(out.data());
    }
    // One iteration renders one second of sound, so iterations per second are the multiple of real
    // time: 10 ms an iteration reads as 100.
    state.counters["xRealTime"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    system.release();
}

// The same voices resampled by linear interpolation and added with two gains, nothing else.
void PlainLoop(benchmark::State& state)
{
    const int voices = int(state.range(0));
    std::vector<std::vector<int16_t>> sources;
    for (int v = 0; v < voices; ++v)
        sources.push_back(VoiceSamples(v));
    // Kept across iterations, so each voice goes on from where the last second ended, as a looping
    // channel would.
    std::vector<double> positions(size_t(voices), 0.0);
    std::vector<float> out(size_t(kSecond) * 2);
    // Dividing by 32768 brings 16-bit samples to the range -1 to 1 within the same multiplication
    // that applies the gain.
    const float gainLeft = 0.6f / 32768.0f, gainRight = 0.8f / 32768.0f;
    for (auto _ : state)
    {
        std::fill(out.begin(), out.end(), 0.0f);
        for (int v = 0; v < voices; ++v)
        {
            const int16_t* s = sources[size_t(v)].data();
            const double length = double(sources[size_t(v)].size());
            const uint64_t last = sources[size_t(v)].size() - 1;
            // Source frames per output frame: 0.25 to 1.0 over several voices, 0.5 for one alone.
            const double ratio = Pitch(v, voices) * kSourceRate / kSecond;
            double x = positions[size_t(v)];
            for (int k = 0; k < kSecond; ++k)
            {
                const uint64_t i = uint64_t(x);
                const float f = float(x - double(i));
                // The last sample is blended towards the first, which closes the loop and keeps
                // the read inside the source. x is always below length here, so i is at most last.
                const float a = s[i], b = s[i == last ? 0 : i + 1];
                const float value = a + f * (b - a);
                out[size_t(2 * k)] += gainLeft * value;
                out[size_t(2 * k + 1)] += gainRight * value;
                x += ratio;
                // One subtraction is enough because ratio is at most 1, far less than the 22,050
                // frames of the source.
                if (x >= length)
                    x -= length;
            }
            positions[size_t(v)] = x;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["xRealTime"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// 32 voices each in a channel group of its own: with effects, a low-pass unit on every group and
// one active reverb zone around the listener; without, the same groups and no units (goal: the
// effects at most 3 × the plain mix). 2 and 3 show the two parts alone.
void MixerVoicesEffects(benchmark::State& state)
{
    const int voices = 32;
    // 1 both; 2 the low-pass units alone; 3 the zone alone.
    const int which = int(state.range(0));
    // 0 leaves both off and is the plain mix the other three are measured against.
    const bool lowPasses = which == 1 || which == 2, zoneOn = which == 1 || which == 3;
    System system;
    System_Create(&system);
    system.setOutput(OUTPUTTYPE_OFFLINE);
    system.init(100, INIT_NORMAL, nullptr);
    std::vector<std::vector<unsigned char>> bytes;
    for (int v = 0; v < voices; ++v)
    {
        std::vector<int16_t> samples = VoiceSamples(v);
        bytes.emplace_back(reinterpret_cast<unsigned char*>(samples.data()),
                           reinterpret_cast<unsigned char*>(samples.data() + samples.size()));
        CreateSoundExInfo info;
        info.length = unsigned(bytes.back().size());
        info.format = SOUND_FORMAT_PCM16;
        info.numChannels = 1;
        info.defaultFrequency = kSourceRate;
        Sound sound;
        system.createSound(reinterpret_cast<const char*>(bytes.back().data()),
                           MODE_OPENMEMORY | MODE_OPENRAW | MODE_LOOP_NORMAL, &info, &sound);
        ChannelGroup group;
        system.createChannelGroup("voice", &group);
        if (lowPasses)
        {
            DSP lowPass;
            system.createDSPByType(DSP_TYPE_LOWPASS, &lowPass);
            // Runs from 1000 for voice 0 to 4100 for voice 31, so no two units have the same
            // setting.
            lowPass.setParameter(0, 1000.0f + 100.0f * float(v));
            group.addDSP(lowPass);
        }
        Channel channel;
        system.playSound(-1, sound, true, &channel);
        channel.setChannelGroup(group);
        channel.setFrequency(float(kSourceRate * Pitch(v, voices)));
        channel.setPaused(false);
    }
    if (zoneOn)
    {
        Reverb zone;
        system.createReverb(&zone);
        ReverbProperties generic;
        zone.setProperties(&generic);
        Vector at{0, 0, 0};
        zone.set3DAttributes(&at, 5.0f, 20.0f);
    }
    std::vector<float> out(size_t(kSecond) * 2);
    for (auto _ : state)
    {
        system.renderOffline(out.data(), kSecond);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["xRealTime"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    system.release();
}

// 60 s of 44.1 kHz stereo in each format.
const SoundTestBytes::Bytes& EncodedMinute(int format)
{
    static std::vector<std::pair<int, SoundTestBytes::Bytes>> made;
    for (auto& [f, bytes] : made)
        if (f == format)
            return bytes;
    std::vector<float> tone = SoundTestBytes::Tone(60 * 44100, 2, 44100, 440.0, 0.5);
    made.emplace_back(format, SoundTestBytes::WriteFloats(format, 2, 44100, tone));
    return made.back().second;
}

// Indexed by the benchmark argument together with kFormatNames, so both arrays must keep the same
// order and length, and the DenseRange(0, 3) of the two decoding benchmarks must cover them.
const int kFormats[] = {SF_FORMAT_WAV | SF_FORMAT_PCM_16, SF_FORMAT_FLAC | SF_FORMAT_PCM_16,
                        SF_FORMAT_OGG | SF_FORMAT_VORBIS, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III};
const char* const kFormatNames[] = {"WAV", "FLAC", "Ogg", "MP3"};

void DecodeIntoSample(benchmark::State& state)
{
    const SoundTestBytes::Bytes& bytes = EncodedMinute(kFormats[state.range(0)]);
    state.SetLabel(kFormatNames[state.range(0)]);
    System system;
    System_Create(&system);
    system.setOutput(OUTPUTTYPE_OFFLINE);
    system.init(100, INIT_NORMAL, nullptr);
    for (auto _ : state)
    {
        CreateSoundExInfo info;
        // Only the length is given: without MODE_OPENRAW the format comes from the encoded bytes
        // themselves.
        info.length = unsigned(bytes.size());
        Sound sound;
        if (system.createSound(reinterpret_cast<const char*>(bytes.data()), MODE_OPENMEMORY, &info, &sound) !=
            RESULT_OK)
        {
            // SkipWithError doesn't leave the loop by itself, hence the break; the system is still
            // released after it.
            state.SkipWithError("createSound failed");
            break;
        }
        // The release and the update are inside the timed loop and count towards the result.
        sound.release();
        system.update();
    }
    system.release();
}

// The read cursor handed to libsndfile as user data. It doesn't own the bytes, and a new one for
// each iteration starts again at 0.
struct MemoryFile
{
    const SoundTestBytes::Bytes* bytes;
    sf_count_t position = 0;
};

void PlainSndfileRead(benchmark::State& state)
{
    const SoundTestBytes::Bytes& bytes = EncodedMinute(kFormats[state.range(0)]);
    state.SetLabel(kFormatNames[state.range(0)]);
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void* user) { return sf_count_t(static_cast<MemoryFile*>(user)->bytes->size()); };
    io.seek = [](sf_count_t offset, int whence, void* user) {
        MemoryFile* file = static_cast<MemoryFile*>(user);
        sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file->position : sf_count_t(file->bytes->size());
        // Keeping the position between 0 and the size is what guarantees that the read below never
        // computes a negative count.
        file->position = std::clamp<sf_count_t>(base + offset, 0, sf_count_t(file->bytes->size()));
        return file->position;
    };
    io.read = [](void* out, sf_count_t count, void* user) {
        MemoryFile* file = static_cast<MemoryFile*>(user);
        // Shortens a read at the end: with 100 bytes left, a request for 4096 returns 100 and the
        // next returns 0, which libsndfile takes as the end of the file.
        sf_count_t n = std::min(count, sf_count_t(file->bytes->size()) - file->position);
        std::memcpy(out, file->bytes->data() + file->position, size_t(n));
        file->position += n;
        return n;
    };
    io.write = [](const void*, sf_count_t, void*) { return sf_count_t(0); };
    io.tell = [](void* user) { return static_cast<MemoryFile*>(user)->position; };
    // Declared outside the loop so that later iterations reuse the storage.
    std::vector<short> frames;
    for (auto _ : state)
    {
        MemoryFile file{&bytes};
        SF_INFO info{};
        SNDFILE* sndfile = sf_open_virtual(&io, SFM_READ, &info, &file);
        if (!sndfile)
        {
            state.SkipWithError("sf_open_virtual failed");
            break;
        }
        // Falls back to the known 60 seconds when the header gives no frame count.
        frames.resize(size_t(info.frames > 0 ? info.frames : 60 * 44100) * size_t(info.channels));
        sf_count_t got = 0, n;
        // Another read follows only if a whole block of 4096 frames still fits behind what has
        // been read.
        while ((n = sf_readf_short(sndfile, frames.data() + got * info.channels, 4096)) > 0 &&
               size_t(got + n + 4096) * size_t(info.channels) <= frames.size())
            got += n;
        sf_close(sndfile);
        benchmark::DoNotOptimize(frames.data());
    }
}

// From playSound on this thread to the channel's first frame leaving the ring, through SDL's disk
// driver at its real-time pace.
void PlayLatency(benchmark::State& state)
{
    const unsigned block = unsigned(state.range(0));
    const int buffers = int(state.range(1));
    RegisterSDLOutput();
    System system;
    System_Create(&system);
    system.setOutput(OUTPUTTYPE_DEVICE);
    // Set before init, which opens the output with this block size and count.
    system.setDSPBufferSize(block, buffers);
    if (system.init(100, INIT_NORMAL, nullptr) != RESULT_OK)
    {
        state.SkipWithError("no SDL device (SDL_AUDIODRIVER=disk is set by main)");
        return;
    }
    // One second of a constant value, far longer than the ring, so the channel is still playing
    // while its position is polled.
    std::vector<int16_t> samples(44100, 1000);
    CreateSoundExInfo info;
    info.length = unsigned(samples.size() * 2);
    info.format = SOUND_FORMAT_PCM16;
    info.numChannels = 1;
    info.defaultFrequency = 44100;
    Sound sound;
    system.createSound(reinterpret_cast<const char*>(samples.data()), MODE_OPENMEMORY | MODE_OPENRAW, &info, &sound);
    // Joins the two 32-bit halves into one frame count: true asks for the frames that have left
    // the ring, false for the mixer's clock.
    auto clock = [&](bool output) {
        unsigned hi = 0, lo = 0;
        output ? system.getOutputClock(&hi, &lo) : system.getDSPClock(&hi, &lo);
        return (uint64_t(hi) << 32) | lo;
    };
    std::vector<double> latencies;
    for (auto _ : state)
    {
        // The waits follow a fixed sequence from 3 to just under 12 ms: play 5 sleeps 11,885 µs
        // and play 6, past the modulo, 4,662 µs. The start time is taken after the sleep, so it
        // isn't part of the latency.
        for (int play = 0; play < 20; ++play)
        {
            // Land at a random place within a block.
            std::this_thread::sleep_for(std::chrono::microseconds(3000 + 1777 * play % 9000));
            const auto start = std::chrono::steady_clock::now();
            Channel channel;
            system.playSound(-1, sound, false, &channel);
            // Where the channel's first frame sits on the clock: the clock less the frames it played.
            uint64_t first = 0;
            for (;;)
            {
                uint64_t before = clock(false);
                unsigned position = 0;
                channel.getPosition(&position, TIMEUNIT_PCM);
                // A position above 0 shows that the channel has been mixed. The clock must read
                // the same before and after, or a block mixed in between would pair a position
                // with the wrong clock.
                if (position > 0 && clock(false) == before)
                {
                    // With the clock at 10,240 and 1,024 frames played, the first frame sits at
                    // 9,216. This needs sound and output to run at the same rate, as position
                    // counts the sound's frames.
                    first = before - position;
                    break;
                }
                std::this_thread::yield();
            }
            // Waits until the output clock is past first, not just at it, so that the frame itself
            // has left.
            while (clock(true) <= first)
                std::this_thread::yield();
            latencies.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            channel.stop();
        }
    }
    std::sort(latencies.begin(), latencies.end());
    // Of the 20 sorted values this takes index 10, the upper of the two middle ones.
    state.counters["median_ms"] = latencies[latencies.size() / 2];
    state.counters["max_ms"] = latencies.back();
    // Reported beside the results, not enforced: 1024 × 4 frames at 44,100 Hz come to 92.9 ms.
    state.counters["goal_ms"] = buffers == 2 && block == 256 ? 25.0 : 1000.0 * block * buffers / 44100.0;
    system.release();
}
} // namespace

BENCHMARK(MixerVoices)->Arg(1)->Arg(8)->Arg(32)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainLoop)->Arg(1)->Arg(8)->Arg(32)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(MixerVoicesEffects)->ArgName("effects")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeIntoSample)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainSndfileRead)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
// A single iteration, because the body already makes 20 plays and gathers its own statistics.
BENCHMARK(PlayLatency)->Args({1024, 4})->Args({256, 2})->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The latency runs through SDL's disk driver at its real-time pace, into nothing.
    setenv("SDL_AUDIODRIVER", "disk", 0);
    // The final 0 keeps a value already in the environment, so a shell can choose another driver
    // or file. Both are set before the benchmarks run, since SDL reads them when it opens its
    // audio.
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
