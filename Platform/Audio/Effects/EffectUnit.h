#pragma once
// The processing behind the kit's built-in unit types (createDSPByType). A unit works in place on
// one block of interleaved stereo at the mix rate and keeps its state from block to block; the
// mixer hands it the parameters it copied with the block's plan, so a setParameter reaches the
// next block whole. Units are made on the main thread with every buffer they will need, and
// process on the mixer thread without allocating.

#include "Platform/Audio/KitMemory.h"

namespace AudioKit
{
constexpr int kEffectParameterCount = 16;
constexpr double kEffectRate = 44100.0;

class EffectUnit : public KitObject
{
public:
    virtual ~EffectUnit() = default;
    // samples: frames × 2 floats, left and right interleaved; parameters: kEffectParameterCount values.
    virtual void Process(const float* parameters, float* samples, unsigned frames) = 0;
};

// The unit for a type with processing, with its parameters' starting values written to
// parameters; null for other types (such a unit passes its input). Null too when its memory could
// not be had (the caller answers 43).
EffectUnit* CreateEffectUnit(int type, float* parameters, bool& outOfMemory);
} // namespace AudioKit
