// Scripts' sample access: floats to and from the clip's PCM formats, one float per sample in
// interleaved order. Writes saturate: +1.0 is the largest positive value, never a wrap to the
// most negative one, and 32-bit samples keep their sign.
#include <cstring>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/FloatConversion.h"

namespace
{
int BytesPerSample(int format)
{
    switch (format)
    {
    case AudioKit::SOUND_FORMAT_PCM8:
        return 1;
    case AudioKit::SOUND_FORMAT_PCM16:
        return 2;
    case AudioKit::SOUND_FORMAT_PCM24:
        return 3;
    case AudioKit::SOUND_FORMAT_PCM32:
    case AudioKit::SOUND_FORMAT_PCMFLOAT:
        return 4;
    default:
        return 0;
    }
}

int32_t SaturatedSample(float x, double scale, int32_t low, int32_t high)
{
    const int32_t value = DoubleToIntSaturated((double)x * scale);
    return value < low ? low : value > high ? high : value;
}

// Stored samples of one region to floats; the count of floats written.
size_t RegionToFloats(int format, const UInt8* bytes, size_t byteCount, float* out)
{
    switch (format)
    {
    case AudioKit::SOUND_FORMAT_PCM8:
        for (size_t i = 0; i < byteCount; ++i)
            out[i] = (float)(SInt8)bytes[i] * (1.0f / 128.0f);
        return byteCount;
    case AudioKit::SOUND_FORMAT_PCM16:
    {
        const size_t n = byteCount / 2;
        for (size_t i = 0; i < n; ++i)
        {
            SInt16 s;
            std::memcpy(&s, bytes + i * 2, 2);
            out[i] = (float)s * (1.0f / 32768.0f);
        }
        return n;
    }
    case AudioKit::SOUND_FORMAT_PCM24:
    {
        const size_t n = byteCount / 3;
        for (size_t i = 0; i < n; ++i)
        {
            const UInt8* b = bytes + i * 3;
            int32_t s = (int32_t)((UInt32)b[0] | ((UInt32)b[1] << 8) | ((UInt32)b[2] << 16));
            if (s & 0x800000)
                s -= 0x1000000;
            out[i] = (float)s * (1.0f / 8388608.0f);
        }
        return n;
    }
    case AudioKit::SOUND_FORMAT_PCM32:
    {
        const size_t n = byteCount / 4;
        for (size_t i = 0; i < n; ++i)
        {
            int32_t s;
            std::memcpy(&s, bytes + i * 4, 4);
            out[i] = (float)((double)s * (1.0 / 2147483648.0));
        }
        return n;
    }
    case AudioKit::SOUND_FORMAT_PCMFLOAT:
        std::memcpy(out, bytes, byteCount / 4 * 4);
        return byteCount / 4;
    default:
        return 0;
    }
}

// Floats to one region's stored samples; the count of floats taken.
size_t FloatsToRegion(int format, const float* in, UInt8* bytes, size_t byteCount)
{
    switch (format)
    {
    case AudioKit::SOUND_FORMAT_PCM8:
        for (size_t i = 0; i < byteCount; ++i)
            bytes[i] = (UInt8)(SInt8)SaturatedSample(in[i], 128.0, -128, 127);
        return byteCount;
    case AudioKit::SOUND_FORMAT_PCM16:
    {
        const size_t n = byteCount / 2;
        for (size_t i = 0; i < n; ++i)
        {
            const SInt16 s = (SInt16)SaturatedSample(in[i], 32768.0, -32768, 32767);
            std::memcpy(bytes + i * 2, &s, 2);
        }
        return n;
    }
    case AudioKit::SOUND_FORMAT_PCM24:
    {
        const size_t n = byteCount / 3;
        for (size_t i = 0; i < n; ++i)
        {
            const UInt32 s = (UInt32)SaturatedSample(in[i], 8388608.0, -8388608, 8388607);
            bytes[i * 3] = (UInt8)s;
            bytes[i * 3 + 1] = (UInt8)(s >> 8);
            bytes[i * 3 + 2] = (UInt8)(s >> 16);
        }
        return n;
    }
    case AudioKit::SOUND_FORMAT_PCM32:
    {
        const size_t n = byteCount / 4;
        for (size_t i = 0; i < n; ++i)
        {
            const int32_t s = DoubleToIntSaturated((double)in[i] * 2147483647.0);
            std::memcpy(bytes + i * 4, &s, 4);
        }
        return n;
    }
    case AudioKit::SOUND_FORMAT_PCMFLOAT:
        std::memcpy(bytes, in, byteCount / 4 * 4);
        return byteCount / 4;
    default:
        return 0;
    }
}

// Byte offsets the kit's lock takes; one that cannot be expressed is passed as the largest, which
// the lock refuses.
unsigned LockBytes(long long frames, int channels, int bytesPerSample)
{
    const long long bytes = frames * channels * bytesPerSample;
    return bytes < 0 || bytes > 0xFFFFFFFFll ? 0xFFFFFFFFu : (unsigned)bytes;
}
} // namespace

void AudioClip::GetData(float* data, int samples, int offsetSamples)
{
    if (!m_Sound || !data)
        return;
    if (IsStream())
    {
        ErrorStringObject("Cannot get data from streamed sample", GetInstanceID());
        return;
    }
    const unsigned total = GetSampleCount();
    if (samples < 0)
        samples = 0;
    if ((unsigned)samples > total)
    {
        LogEngineMessage("Data longer than the AudioClip: " + std::string(GetName()) + ". " + std::to_string(total) +
                             " sample(s) copied",
                         0, "", __LINE__, kLogModeWarning, GetInstanceID(), 0);
        samples = (int)total;
    }
    const int b = BytesPerSample(m_Format);
    const int c = m_Channels;
    void* p1 = nullptr;
    void* p2 = nullptr;
    unsigned l1 = 0, l2 = 0;
    const int result = m_Sound.lock(LockBytes(offsetSamples, c, b), LockBytes(samples, c, b), &p1, &p2, &l1, &l2);
    if (result != AudioKit::RESULT_OK)
        ErrorStringObject(std::string(FMODErrorString(result)), GetInstanceID());
    if (b == 0 && (p1 || p2))
        ErrorStringObject("Conversion from this format NOT supported", GetInstanceID());
    else if (b != 0)
    {
        const unsigned long long wanted = (unsigned long long)samples * (unsigned)c * (unsigned)b;
        if (p2 && wanted < (unsigned long long)l1 + l2)
        {
            LogEngineMessage("Array can not hold the number of samples (" +
                                 std::to_string((unsigned long long)l1 + l2 - wanted) + ")",
                             0, "", __LINE__, kLogModeWarning, GetInstanceID(), 0);
        }
        else
        {
            size_t written = 0;
            if (p1)
                written = RegionToFloats(m_Format, static_cast<const UInt8*>(p1), l1, data);
            if (p2)
                RegionToFloats(m_Format, static_cast<const UInt8*>(p2), l2, data + written);
        }
    }
    if (p1 || p2)
        m_Sound.unlock(p1, p2, l1, l2);
}

void AudioClip::SetData(const float* data, int samples, int offsetSamples)
{
    if (!m_Sound || !data)
        return;
    if (IsStream())
    {
        ErrorStringObject("Cannot set data on streamed sample", GetInstanceID());
        return;
    }
    const long long total = GetSampleCount();
    if (samples < 0)
        samples = 0;
    if ((long long)samples + offsetSamples > total)
    {
        LogEngineMessage("Data too long to fit the audioclip: " + std::string(GetName()) + ". " +
                             std::to_string((long long)samples + offsetSamples - total) + " sample(s) discarded",
                         0, "", __LINE__, kLogModeWarning, GetInstanceID(), 0);
        samples = (int)(total - offsetSamples);
        if (samples <= 0)
            return;
    }
    const int b = BytesPerSample(m_Format);
    const int c = m_Channels;
    void* p1 = nullptr;
    void* p2 = nullptr;
    unsigned l1 = 0, l2 = 0;
    const int result = m_Sound.lock(LockBytes(offsetSamples, c, b), LockBytes(samples, c, b), &p1, &p2, &l1, &l2);
    if (result != AudioKit::RESULT_OK)
        ErrorStringObject(std::string(FMODErrorString(result)), GetInstanceID());
    if (b != 0)
    {
        size_t taken = 0;
        if (p1)
            taken = FloatsToRegion(m_Format, data, static_cast<UInt8*>(p1), l1);
        if (p2)
            FloatsToRegion(m_Format, data + taken, static_cast<UInt8*>(p2), l2);
    }
    if (p1 || p2)
        m_Sound.unlock(p1, p2, l1, l2);
}
