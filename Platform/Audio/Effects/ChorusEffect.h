#pragma once
// The chorus unit: parameter 0 the dry level, 1-3 the three taps' wet levels, 4 the delay in ms
// (0.1..100), 5 the rate in Hz (0..20), 6 the depth (0..1); the taps' equation is the kit's
// (AudioKit.h). n counts the frames the unit has processed since it was made.

#include <cstdint>

#include "Platform/Audio/Effects/EffectUnit.h"

namespace AudioKit
{
class ChorusEffect final : public EffectUnit
{
public:
    // Room for the longest tap, delay × (1 + depth) = 200 ms, and the frame after it.
    static constexpr unsigned kLineFrames = 16384;
    bool Allocate();
    void Process(const float* parameters, float* samples, unsigned frames) override;

private:
    KitFloats m_Line; // the input, per channel
    unsigned m_Write = 0;
    uint64_t m_Frame = 0;
};
} // namespace AudioKit
