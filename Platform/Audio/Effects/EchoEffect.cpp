/*
 * Adds a repeating echo by feeding a circular stereo line with the input plus its own decayed
 * output. Allocate must succeed first; Process then reads the old frame, stores the new one and
 * keeps the write position for the next block.
 */
#include "Platform/Audio/Effects/EchoEffect.h"

#include <cmath>
#include <cstring>

#include "Platform/Audio/Spatial.h"

namespace AudioKit
{
namespace
{
constexpr unsigned kLineFrames = EchoEffect::kMaxDelayFrames + 1;
}

bool EchoEffect::Allocate()
{
    if (!m_Line.Allocate(size_t(kLineFrames) * 2, MEMORY_DSP_BUFFER))
        return false;
    std::memset(m_Line.data(), 0, m_Line.size() * sizeof(float));
    return true;
}

void EchoEffect::Process(const float* parameters, float* samples, unsigned frames)
{
    const double delay = Clamped(parameters[0], 1.0f, 5000.0f);
    const float decay = Clamped(parameters[1], 0.0f, 1.0f);
    const float dry = Clamped(parameters[3], 0.0f, 1.0f), wet = Clamped(parameters[4], 0.0f, 1.0f);
    unsigned n = unsigned(std::lround(delay * kEffectRate / 1000.0));
    n = n < 1 ? 1 : (n > kMaxDelayFrames ? kMaxDelayFrames : n);
    float* line = m_Line.data();
    unsigned write = m_Write;
    for (unsigned f = 0; f < frames; ++f)
    {
        // The length is no power of two, so the wrap is explicit: write = 100 with n = 22050 reads
        // 198551. As n stays between 1 and the length less one, read never equals write.
        const unsigned read = write >= n ? write - n : write + kLineFrames - n;
        for (int ch = 0; ch < 2; ++ch)
        {
            const float x = samples[2 * f + ch];
            const float e = line[2 * read + ch];
            line[2 * write + ch] = x + decay * e;
            samples[2 * f + ch] = dry * x + wet * e;
        }
        write = write + 1 == kLineFrames ? 0 : write + 1;
    }
    m_Write = write;
}
} // namespace AudioKit
