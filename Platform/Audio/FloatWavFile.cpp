/*
 * Writes float samples to a WAV file and rewrites the header after each append. Open must succeed
 * before Append, which returns false on a closed file.
 */
#include "Platform/Audio/FloatWavFile.h"

#include <cstring>

namespace AudioKit
{
namespace
{
// Shifts out the lowest byte first, the order WAV needs, whatever the machine's own.
void Put32(unsigned char* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void Put16(unsigned char* p, uint16_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
} // namespace

bool FloatWavFile::Open(const char* path, int channels, int rate)
{
    // Releases a file still open from an earlier Open, whose handle would otherwise be lost.
    Close();
    m_File = std::fopen(path, "wb");
    if (!m_File)
        return false;
    m_Channels = channels;
    m_Rate = rate;
    m_Frames = 0;
    // The file starts as a valid WAV with no samples.
    if (!WriteHeader())
    {
        Close();
        return false;
    }
    return true;
}

bool FloatWavFile::WriteHeader()
{
    // RIFF, a 16-byte fmt chunk of format 3 (IEEE float, 32 bits) and the data chunk's header.
    unsigned char h[44];
    uint32_t dataBytes = static_cast<uint32_t>(m_Frames * m_Channels * 4);
    std::memcpy(h, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, hence 44 − 8 = 36: 100 stereo frames give
    // 800 data bytes and 836 here.
    Put32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);
    Put16(h + 20, 3);
    Put16(h + 22, static_cast<uint16_t>(m_Channels));
    Put32(h + 24, static_cast<uint32_t>(m_Rate));
    Put32(h + 28, static_cast<uint32_t>(m_Rate * m_Channels * 4));
    Put16(h + 32, static_cast<uint16_t>(m_Channels * 4));
    Put16(h + 34, 32);
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, dataBytes);
    if (std::fseek(m_File, 0, SEEK_SET) != 0 || std::fwrite(h, 1, sizeof h, m_File) != sizeof h)
        return false;
    // Back to the end, or the next Append would overwrite the samples from byte 44 on.
    return std::fseek(m_File, 0, SEEK_END) == 0;
}

bool FloatWavFile::Append(const float* frames, unsigned count)
{
    if (!m_File)
        return false;
    // Little-endian floats, as the machine holds them (x86-64).
    size_t values = size_t(count) * m_Channels;
    if (std::fwrite(frames, sizeof(float), values, m_File) != values)
        return false;
    // Counted only after a full write, so the header does not claim frames from a failed one.
    m_Frames += count;
    return WriteHeader() && std::fflush(m_File) == 0;
}

void FloatWavFile::Close()
{
    if (m_File)
        std::fclose(m_File);
    m_File = nullptr;
}
} // namespace AudioKit
