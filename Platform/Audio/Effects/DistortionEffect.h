#pragma once
// The distortion unit: parameter 0 the level k (0..0.9999), y = (1 + a)·x ÷ (1 + a·|x|) with
// a = 2k ÷ (1 − k) (AudioKit.h). It keeps no state.

#include "Platform/Audio/Effects/EffectUnit.h"

namespace AudioKit
{
class DistortionEffect final : public EffectUnit
{
public:
    void Process(const float* parameters, float* samples, unsigned frames) override;
};
} // namespace AudioKit
