#pragma once
// Sound files for the music library's tests, written with libsndfile: 16-bit WAVE tones of a
// frequency (0: a constant level) and length, with the tags the test gives (written as the file's own tags).

#include <string>
#include <vector>

namespace MusicTest
{
struct Tone
{
    std::string relativePath;
    double frequency = 440.0;
    double seconds = 0.5;
    int sampleRate = 44100;
    int channels = 2;
    double amplitude = 0.5;
    std::string title;
    std::string artist;
    std::string album;
    std::string genre;
};

// Writes the tone under folder (folders made as needed); fails the test when it cannot.
void WriteTone(const std::string& folder, const Tone& tone);

// The interleaved float frames of a sound file, with its rate and channel count; empty when it
// cannot be read.
std::vector<float> ReadFrames(const std::string& path, int& sampleRate, int& channels, int* format = nullptr);

// The main frequency of a run of samples (one channel), from its upward zero crossings.
double ZeroCrossingFrequency(const std::vector<float>& samples, int sampleRate);

// A fresh folder for the test under the test's scratch folder.
std::string ScratchFolder(const std::string& name);
} // namespace MusicTest
