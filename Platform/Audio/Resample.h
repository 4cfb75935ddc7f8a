#pragma once
// The inner loops of the mixer: a source read by linear interpolation at a ratio of source frames
// per output frame, added into a stereo block with two gains. Stored integers are read as they are;
// their scale to -1 .. 1 is folded into the gains.

#include <cmath>
#include <cstdint>
#include <cstring>

namespace AudioKit
{
enum class SourceLayout
{
    Mono,      // one channel to both sides
    Stereo,    // left and right kept apart (balance)
    StereoSum, // left and right summed to mono (× 0.5 each), then to both sides
};

template <class T>
struct StoredReader
{
    const T* data;
    unsigned stride;
    float operator()(uint64_t frame, unsigned channel) const { return float(data[frame * stride + channel]); }
};

struct Int24Reader
{
    const unsigned char* data;
    unsigned stride;
    float operator()(uint64_t frame, unsigned channel) const
    {
        const unsigned char* p = data + (frame * stride + channel) * 3;
        return float(int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8);
    }
};

// Adds count frames into out; returns the frames made before the channel ended (ended set), or
// count. x is the position in source frames and moves by ratio per frame.
template <SourceLayout Layout, class Reader>
unsigned ResampleAdd(const Reader& read, uint64_t length, bool loop, double& x, double ratio, float gainLeft,
                     float gainRight, float* out, unsigned count, bool& ended)
{
    const double end = double(length);
    for (unsigned k = 0; k < count; ++k)
    {
        if (!(x >= 0.0 && x < end))
        {
            if (!loop || length == 0)
            {
                ended = true;
                return k;
            }
            x = std::fmod(x, end);
            if (x < 0.0)
                x += end;
            if (!(x < end))
                x = 0.0;
        }
        const uint64_t i = uint64_t(x);
        const float f = float(x - double(i));
        uint64_t j = i + 1;
        bool next = j < length;
        if (!next && loop)
        {
            j = 0;
            next = true;
        }
        if constexpr (Layout == SourceLayout::Mono)
        {
            const float a = read(i, 0);
            const float b = next ? read(j, 0) : 0.0f;
            const float s = a + f * (b - a);
            out[2 * k] += gainLeft * s;
            out[2 * k + 1] += gainRight * s;
        }
        else
        {
            const float al = read(i, 0), ar = read(i, 1);
            const float bl = next ? read(j, 0) : 0.0f;
            const float br = next ? read(j, 1) : 0.0f;
            const float l = al + f * (bl - al);
            const float r = ar + f * (br - ar);
            if constexpr (Layout == SourceLayout::Stereo)
            {
                out[2 * k] += gainLeft * l;
                out[2 * k + 1] += gainRight * r;
            }
            else
            {
                const float s = 0.5f * l + 0.5f * r;
                out[2 * k] += gainLeft * s;
                out[2 * k + 1] += gainRight * s;
            }
        }
        x += ratio;
    }
    return count;
}
} // namespace AudioKit
