#pragma once
// The offline output's copy: a float stereo 44,100 Hz WAV file whose header is brought up to date
// after every write, so the file is complete whenever a render returns.

#include <cstdint>
#include <cstdio>

namespace AudioKit
{
class FloatWavFile
{
public:
    FloatWavFile() = default;
    FloatWavFile(const FloatWavFile&) = delete;
    FloatWavFile& operator=(const FloatWavFile&) = delete;
    ~FloatWavFile() { Close(); }
    bool Open(const char* path, int channels, int rate);
    bool IsOpen() const { return m_File != nullptr; }
    bool Append(const float* frames, unsigned count);
    void Close();

private:
    bool WriteHeader();
    std::FILE* m_File = nullptr;
    int m_Channels = 2;
    int m_Rate = 44100;
    uint64_t m_Frames = 0;
};
} // namespace AudioKit
