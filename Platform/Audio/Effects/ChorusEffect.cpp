/*
 * Mixes the dry input with three delayed copies of itself whose delays swing slowly, a third of a
 * cycle apart. Allocate must succeed before Process, which uses the line unchecked. Each frame is
 * stored in a circular stereo line and then read back at the three moving points, while the write
 * position and frame count carry over from block to block.
 */
#include "Platform/Audio/Effects/ChorusEffect.h"

#include <cmath>
#include <cstring>

#include "Platform/Audio/Spatial.h"

namespace AudioKit
{
namespace
{
constexpr double kTwoPi = 6.283185307179586476925;
constexpr unsigned kMask = ChorusEffect::kLineFrames - 1;
} // namespace

bool ChorusEffect::Allocate()
{
    if (!m_Line.Allocate(size_t(kLineFrames) * 2, MEMORY_DSP_BUFFER))
        return false;
    std::memset(m_Line.data(), 0, m_Line.size() * sizeof(float));
    return true;
}

void ChorusEffect::Process(const float* parameters, float* samples, unsigned frames)
{
    const float dry = Clamped(parameters[0], 0.0f, 1.0f);
    const float wet[3] = {Clamped(parameters[1], 0.0f, 1.0f), Clamped(parameters[2], 0.0f, 1.0f),
                          Clamped(parameters[3], 0.0f, 1.0f)};
    const double base = Clamped(parameters[4], 0.1f, 100.0f) / 1000.0 * kEffectRate;
    const double rate = Clamped(parameters[5], 0.0f, 20.0f);
    const double depth = Clamped(parameters[6], 0.0f, 1.0f);
    float* line = m_Line.data();
    for (unsigned f = 0; f < frames; ++f)
    {
        line[2 * m_Write] = samples[2 * f];
        line[2 * m_Write + 1] = samples[2 * f + 1];
        const double phase = kTwoPi * rate * double(m_Frame) / kEffectRate;
        double taps[2] = {0.0, 0.0};
        for (int i = 0; i < 3; ++i)
        {
            // The delay swings about base: 40 ms at depth 0.03 gives 1764 frames, give or take 53.
            // Depth stops at 1, so d cannot go negative, and d = 0 reads the frame stored just
            // above.
            const double d = base * (1.0 + depth * std::sin(phase + i * kTwoPi / 3.0));
            const double whole = std::floor(d);
            const double fraction = d - whole;
            // The subtraction may wrap; the mask folds it back because the length is a power of
            // two. For d = 10.25, a lies 10 frames back with weight 0.75 and b 11 back with 0.25.
            const unsigned a = (m_Write - unsigned(whole)) & kMask, b = (a - 1) & kMask;
            for (int ch = 0; ch < 2; ++ch)
                taps[ch] += wet[i] * (line[2 * a + ch] * (1.0 - fraction) + line[2 * b + ch] * fraction);
        }
        samples[2 * f] = float(dry * samples[2 * f] + taps[0]);
        samples[2 * f + 1] = float(dry * samples[2 * f + 1] + taps[1]);
        m_Write = (m_Write + 1) & kMask;
        ++m_Frame;
    }
}
} // namespace AudioKit
