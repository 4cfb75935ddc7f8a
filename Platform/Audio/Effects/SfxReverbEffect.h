#pragma once
// The SFX reverb unit: the dry signal at its level plus the kit's reverb (ReverbNetwork.h) of its
// input. Parameters: 0 dry level, 1 room, 2 room HF, 3 decay time, 4 decay HF ratio, 5 reflections,
// 6 reflections delay, 7 reverb, 8 reverb delay, 9 diffusion, 10 density, 11 HF reference,
// 12 room LF, 13 LF reference (levels in millibels, times in seconds).

#include "Platform/Audio/Effects/ReverbNetwork.h"

namespace AudioKit
{
class SfxReverbEffect final : public EffectUnit
{
public:
    static constexpr int kParameters = 14;
    static const float kDefaults[kParameters];
    bool Allocate() { return m_Network.Allocate(); }
    void Process(const float* parameters, float* samples, unsigned frames) override;

private:
    ReverbNetwork m_Network;
    float m_Applied[kParameters] = {};
    bool m_Configured = false;
};
} // namespace AudioKit
