/*
 * Runs the reverb network in place on a block, translating the unit's flat parameter array into
 * ReverbSettings. Allocate must succeed before the first Process.
 */
#include "Platform/Audio/Effects/SfxReverbEffect.h"

#include <cstring>

#include "Platform/Audio/Spatial.h"

namespace AudioKit
{
// Reflections start at the floor, so a new unit gives the dry signal and the late tail only.
const float SfxReverbEffect::kDefaults[kParameters] = {0,   0,   0,   1.0f, 0.5f, -10000, 0.0f,
                                                       0,   0.04f, 100, 100,  5000, 0,      250};

void SfxReverbEffect::Process(const float* parameters, float* samples, unsigned frames)
{
    // Configure computes many powers, so it runs only on a change. The flag covers the first
    // block, where all-zero parameters would match the zeroed m_Applied.
    if (!m_Configured || std::memcmp(parameters, m_Applied, sizeof(m_Applied)) != 0)
    {
        std::memcpy(m_Applied, parameters, sizeof(m_Applied));
        m_Configured = true;
        ReverbSettings s;
        s.room = parameters[1];
        s.roomHF = parameters[2];
        s.decayTime = parameters[3];
        s.decayHFRatio = parameters[4];
        s.reflections = parameters[5];
        s.reflectionsDelay = parameters[6];
        s.reverb = parameters[7];
        s.reverbDelay = parameters[8];
        s.diffusion = parameters[9];
        s.density = parameters[10];
        s.hfReference = parameters[11];
        s.roomLF = parameters[12];
        s.lfReference = parameters[13];
        m_Network.Configure(s);
    }
    // The dry level is no part of ReverbSettings and is worked out per block; 0 gives gain 1.
    const double dry = MillibelGain(Clamped(parameters[0], -10000.0f, 0.0f));
    m_Network.Process(samples, samples, frames, dry, 1.0, false);
}
} // namespace AudioKit
