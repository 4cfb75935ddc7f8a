/*
 * Converts between stored PCM samples and floats, scaling integer formats by powers of two.
 * Reading multiplies by SampleScale (32-bit samples use the same factor in double); writing scales
 * up, turns NaN into 0, bounds and rounds. Both directions count single values, not frames, so a
 * stereo frame counts as two.
 */
#include "Platform/Audio/SampleFormat.h"

#include <cmath>
#include <cstring>

#include <emmintrin.h>

#include "Platform/Audio/AudioKit.h"

namespace AudioKit
{
namespace
{
// Works in double because a float cannot hold 2147483647: it would round up to 2147483648, which
// does not fit an int32_t.
int32_t Saturate(double value, double low, double high)
{
    // Only NaN differs from itself. It would pass both comparisons below and reach an undefined
    // integer cast.
    if (!(value == value))
        return 0;
    value = std::nearbyint(value);
    return int32_t(value < low ? low : (value > high ? high : value));
}
// Rounds to nearest (the processor's mode) within the bounds; NaN gives 0.
inline int32_t RoundSaturated(float value, float low, float high)
{
    if (!(value == value))
        return 0;
    // Bounded before converting, since the instruction returns the lowest int32 for anything out
    // of range, which would turn a loud positive peak negative.
    value = value < low ? low : (value > high ? high : value);
    return _mm_cvt_ss2si(_mm_set_ss(value));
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
    // Full scale is the negative limit: 16-bit -32768 becomes exactly -1, while 32767 stays just
    // under 1.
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
        // The byte is read as signed: 0x80 is -128 and gives -1.0.
        case SOUND_FORMAT_PCM8: destination[i] = float(int8_t(bytes[i])) * scale; break;
        case SOUND_FORMAT_PCM16:
        {
            int16_t v;
            // memcpy lets a sample start at an unaligned address.
            std::memcpy(&v, bytes + 2 * i, 2);
            destination[i] = float(v) * scale;
            break;
        }
        case SOUND_FORMAT_PCM24:
        {
            const unsigned char* p = bytes + 3 * i;
            // The three bytes fill the top of the word, so the shift back down extends the sign:
            // FF FF FF becomes 0xFFFFFF00, then -1.
            int32_t v = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
            destination[i] = float(v) * scale;
            break;
        }
        case SOUND_FORMAT_PCM32:
        {
            int32_t v;
            std::memcpy(&v, bytes + 4 * i, 4);
            // A float keeps 24 significant bits, so 2147483647 comes out as exactly 1.0.
            destination[i] = float(double(v) * (1.0 / 2147483648.0));
            break;
        }
        // Any format not listed above is also read as 4-byte floats.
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
    // One loop per format: this runs over every sample a sound decodes into.
    switch (format)
    {
    case SOUND_FORMAT_PCM8:
        // 1.0 scales to 128 and is held at 127; -1.0 reaches -128 exactly.
        for (size_t i = 0; i < values; ++i)
            bytes[i] = uint8_t(int8_t(RoundSaturated(source[i] * 128.0f, -128.0f, 127.0f)));
        break;
    case SOUND_FORMAT_PCM16:
    {
        // Eight at a time: NaN masked to 0, bounded, rounded, packed with saturation.
        int16_t* out = reinterpret_cast<int16_t*>(bytes);
        const __m128 scale = _mm_set1_ps(32768.0f), low = _mm_set1_ps(-32768.0f), high = _mm_set1_ps(32767.0f);
        auto convert = [&](const float* p) {
            __m128 v = _mm_mul_ps(_mm_loadu_ps(p), scale);
            // The mask must come before the bounds: _mm_max_ps returns its second operand for NaN,
            // which would make it -32768 instead of silence.
            v = _mm_and_ps(v, _mm_cmpord_ps(v, v));
            return _mm_cvtps_epi32(_mm_min_ps(_mm_max_ps(v, low), high));
        };
        // With 19 values, two passes convert 16 and the scalar loop takes the last 3 with the same
        // bounds and rounding.
        size_t i = 0;
        for (; i + 8 <= values; i += 8)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packs_epi32(convert(source + i), convert(source + i + 4)));
        for (; i < values; ++i)
            out[i] = int16_t(RoundSaturated(source[i] * 32768.0f, -32768.0f, 32767.0f));
        break;
    }
    case SOUND_FORMAT_PCM24:
        for (size_t i = 0; i < values; ++i)
        {
            int32_t v = RoundSaturated(source[i] * 8388608.0f, -8388608.0f, 8388607.0f);
            // The casts keep the low 8 bits of each shift, lowest byte first: -2 is stored as FE
            // FF FF.
            bytes[3 * i] = uint8_t(v);
            bytes[3 * i + 1] = uint8_t(v >> 8);
            bytes[3 * i + 2] = uint8_t(v >> 16);
        }
        break;
    case SOUND_FORMAT_PCM32:
        for (size_t i = 0; i < values; ++i)
        {
            int32_t v = Saturate(double(source[i]) * 2147483648.0, -2147483648.0, 2147483647.0);
            std::memcpy(bytes + 4 * i, &v, 4);
        }
        break;
    // Floats are copied unchanged, so values beyond -1 .. 1 and NaN survive.
    default: std::memcpy(bytes, source, values * sizeof(float));
    }
}
} // namespace AudioKit
