#pragma once
// Shared pieces of the kit's tests: an offline system, sounds made from samples the test writes,
// and the contract's reading of a source, computed in double precision from first principles.

#include <cstdint>
#include <vector>

#include "Platform/Audio/AudioKit.h"

namespace AudioKitTest
{
// An initialised system on the offline output; released at the end of the test.
struct OfflineSystem
{
    explicit OfflineSystem(unsigned blockFrames = 1024, int buffers = 4, int channels = 100);
    ~OfflineSystem();
    // Renders frames stereo frames (interleaved).
    std::vector<float> Render(unsigned frames);
    uint64_t Clock();
    AudioKit::System system;
};

// A raw PCM sound from memory; the bytes must outlive a stream (a sample copies them).
AudioKit::Sound MakeRawSound(AudioKit::System system, const std::vector<unsigned char>& bytes, int format, int channels,
                             int rate, unsigned mode);
std::vector<unsigned char> Pcm16Bytes(const std::vector<int16_t>& samples);
AudioKit::Sound MakePcm16Sound(AudioKit::System system, const std::vector<int16_t>& samples, int channels, int rate,
                               unsigned mode, std::vector<unsigned char>* keepBytes = nullptr);

// The value a channel reads at position x: linear interpolation, s past the end s[0] when
// looping, else 0.
double ContractValue(const std::vector<double>& s, double x, bool loop);
// The frames a channel makes from x0 at ratio per frame: values until x leaves [0, length) (then
// 0 for the rest) for a channel that does not loop.
std::vector<double> ContractRead(const std::vector<double>& s, double x0, double ratio, bool loop, unsigned frames);
std::vector<double> ToUnit(const std::vector<int16_t>& samples);

constexpr double kPi = 3.14159265358979323846;
} // namespace AudioKitTest
