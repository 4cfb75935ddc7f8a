#pragma once
// The sounds of a scene description: a sine written as a 16-bit PCM WAV, and whether a file's
// bytes open as a sound the engine can play.

#include <string>
#include <vector>

#include "Runtime/Core/BaseTypes.h"

struct ToneDescription
{
    double frequency = 0.0;
    double seconds = 0.0;
    int rate = 0;
    int channels = 0;
    double amplitude = 0.0;
};

// round(seconds × rate) frames of amplitude × sin(2π · frequency · n / rate) on every channel,
// 16-bit PCM in a WAV container; empty when libsndfile refuses the format.
std::vector<UInt8> ToneWavBytes(const ToneDescription& tone);

// True when the engine's decoder opens the bytes as a sound (of the suggested type, 0 for any);
// otherwise false with what the decoder said.
bool OpensAsSound(const std::vector<UInt8>& bytes, int suggestedType, std::string& why);
