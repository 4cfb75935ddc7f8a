/*
 * Builds the processing unit for a type and writes its starting parameters. A null result has two
 * meanings, told apart by outOfMemory: set when a unit's buffers could not be had, clear when the
 * type has no processing.
 */
#include "Platform/Audio/Effects/EffectUnit.h"

#include <algorithm>
#include <memory>

#include "Platform/Audio/Effects/BiquadFilter.h"
#include "Platform/Audio/Effects/ChorusEffect.h"
#include "Platform/Audio/Effects/DistortionEffect.h"
#include "Platform/Audio/Effects/EchoEffect.h"
#include "Platform/Audio/Effects/SfxReverbEffect.h"

namespace AudioKit
{
namespace
{
// Takes over the unit and deletes it on failure, so the caller gets a ready unit or null. It works
// on T because EffectUnit itself declares no Allocate.
template <class T>
EffectUnit* Allocated(T* unit, bool& outOfMemory)
{
    if (!unit->Allocate())
    {
        delete unit;
        outOfMemory = true;
        return nullptr;
    }
    return unit;
}
} // namespace

EffectUnit* CreateEffectUnit(int type, float* parameters, bool& outOfMemory)
{
    outOfMemory = false;
    // Cleared before the switch so that slots a case leaves alone, such as the echo's 2, hold 0,
    // as do all of them for an unknown type.
    std::fill(parameters, parameters + kEffectParameterCount, 0.0f);
    switch (type)
    {
    case DSP_TYPE_LOWPASS:
    case DSP_TYPE_HIGHPASS:
        parameters[0] = 5000.0f;
        parameters[1] = 1.0f;
        return new BiquadFilter(type == DSP_TYPE_HIGHPASS);
    case DSP_TYPE_ECHO:
        parameters[0] = 500.0f;
        parameters[1] = 0.5f;
        parameters[3] = 1.0f;
        parameters[4] = 1.0f;
        return Allocated(new EchoEffect, outOfMemory);
    case DSP_TYPE_DISTORTION:
        parameters[0] = 0.5f;
        return new DistortionEffect;
    case DSP_TYPE_CHORUS:
    {
        const float defaults[7] = {0.5f, 0.5f, 0.5f, 0.5f, 40.0f, 0.8f, 0.03f};
        std::copy(defaults, defaults + 7, parameters);
        return Allocated(new ChorusEffect, outOfMemory);
    }
    case DSP_TYPE_SFXREVERB:
        std::copy(SfxReverbEffect::kDefaults, SfxReverbEffect::kDefaults + SfxReverbEffect::kParameters, parameters);
        return Allocated(new SfxReverbEffect, outOfMemory);
    default: return nullptr;
    }
}
} // namespace AudioKit
