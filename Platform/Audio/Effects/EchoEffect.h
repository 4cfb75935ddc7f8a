#pragma once
// The echo unit: parameter 0 the delay in ms (1..5000), 1 the decay (0..1), 3 the dry and 4 the wet
// level (0..1); the equation is the kit's (AudioKit.h). Its line holds the longest delay from the
// start, so a change of delay never allocates.

#include "Platform/Audio/Effects/EffectUnit.h"

namespace AudioKit
{
class EchoEffect final : public EffectUnit
{
public:
    static constexpr unsigned kMaxDelayFrames = 220500; // 5000 ms
    bool Allocate();
    void Process(const float* parameters, float* samples, unsigned frames) override;

private:
    // What e reads N frames later: x + g·e, per channel.
    KitFloats m_Line;
    unsigned m_Write = 0;
};
} // namespace AudioKit
