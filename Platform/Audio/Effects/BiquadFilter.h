#pragma once
// Low-pass and high-pass units: one second-order section per channel with the kit's coefficients
// (AudioKit.h), computed in double precision; parameter 0 the cutoff in Hz, 1 the resonance Q.

#include "Platform/Audio/Effects/EffectUnit.h"

namespace AudioKit
{
struct BiquadCoefficients
{
    double b0, b1, b2, a1, a2; // already divided by a0
};
// The kit's section for a cutoff and Q (held to 1 Hz .. just below half the rate and Q ≥ 0.01).
BiquadCoefficients LowPassCoefficients(double cutoff, double q);
BiquadCoefficients HighPassCoefficients(double cutoff, double q);

class BiquadFilter final : public EffectUnit
{
public:
    explicit BiquadFilter(bool highPass) : m_HighPass(highPass) {}
    void Process(const float* parameters, float* samples, unsigned frames) override;

private:
    bool m_HighPass;
    double m_Cutoff = -1.0, m_Q = -1.0;
    BiquadCoefficients m_C{};
    double m_X1[2] = {}, m_X2[2] = {}, m_Y1[2] = {}, m_Y2[2] = {};
};
} // namespace AudioKit
