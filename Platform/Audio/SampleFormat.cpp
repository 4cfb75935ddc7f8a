#include "Platform/Audio/SampleFormat.h"

#include <cmath>
#include <cstring>

#include "Platform/Audio/AudioKit.h"

namespace AudioKit
{
namespace
{
int32_t Saturate(double value, double low, double high)
{
    if (!(value == value))
        return 0;
    value = std::nearbyint(value);
    return int32_t(value < low ? low : (value > high ? high : value));
}
} // namespace

unsigned BytesPerSample(int format)
{
    switch (format)
    {
    case SOUND_FORMAT_PCM8: return 1;
    case SOUND_FORMAT_PCM16: return 2;
    case SOUND_FORMAT_PCM24: return 3;
    case SOUND_FORMAT_PCM32:
    case SOUND_FORMAT_PCMFLOAT: return 4;
    default: return 0;
    }
}

float SampleScale(int format)
{
    switch (format)
    {
    case SOUND_FORMAT_PCM8: return 1.0f / 128.0f;
    case SOUND_FORMAT_PCM16: return 1.0f / 32768.0f;
    case SOUND_FORMAT_PCM24: return 1.0f / 8388608.0f;
    case SOUND_FORMAT_PCM32: return 1.0f / 2147483648.0f;
    default: return 1.0f;
    }
}

void SamplesToFloat(const void* source, int format, size_t values, float* destination)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(source);
    const float scale = SampleScale(format);
    for (size_t i = 0; i < values; ++i)
    {
        switch (format)
        {
        case SOUND_FORMAT_PCM8: destination[i] = float(int8_t(bytes[i])) * scale; break;
        case SOUND_FORMAT_PCM16:
        {
            int16_t v;
            std::memcpy(&v, bytes + 2 * i, 2);
            destination[i] = float(v) * scale;
            break;
        }
        case SOUND_FORMAT_PCM24:
        {
            const unsigned char* p = bytes + 3 * i;
            int32_t v = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
            destination[i] = float(v) * scale;
            break;
        }
        case SOUND_FORMAT_PCM32:
        {
            int32_t v;
            std::memcpy(&v, bytes + 4 * i, 4);
            destination[i] = float(double(v) * (1.0 / 2147483648.0));
            break;
        }
        default:
        {
            float v;
            std::memcpy(&v, bytes + 4 * i, 4);
            destination[i] = v;
        }
        }
    }
}

void FloatToSamples(const float* source, size_t values, int format, void* destination)
{
    unsigned char* bytes = static_cast<unsigned char*>(destination);
    for (size_t i = 0; i < values; ++i)
    {
        double x = source[i];
        switch (format)
        {
        case SOUND_FORMAT_PCM8: bytes[i] = uint8_t(int8_t(Saturate(x * 128.0, -128, 127))); break;
        case SOUND_FORMAT_PCM16:
        {
            int16_t v = int16_t(Saturate(x * 32768.0, -32768, 32767));
            std::memcpy(bytes + 2 * i, &v, 2);
            break;
        }
        case SOUND_FORMAT_PCM24:
        {
            int32_t v = Saturate(x * 8388608.0, -8388608, 8388607);
            bytes[3 * i] = uint8_t(v);
            bytes[3 * i + 1] = uint8_t(v >> 8);
            bytes[3 * i + 2] = uint8_t(v >> 16);
            break;
        }
        case SOUND_FORMAT_PCM32:
        {
            int32_t v = Saturate(x * 2147483648.0, -2147483648.0, 2147483647.0);
            std::memcpy(bytes + 4 * i, &v, 4);
            break;
        }
        default: std::memcpy(bytes + 4 * i, &source[i], 4);
        }
    }
}
} // namespace AudioKit
