#pragma once
// The kit's reverb: early reflections from a tapped delay, then a late tail from eight delay lines
// fed back through an orthogonal (Householder) matrix, each line's loop gain set from the decay
// time so that the tail's energy falls 60 dB in it, with a first-order shelf at the HF reference
// that gives the band above it the decay time × the decay HF ratio. Levels are in millibels
// (gain 10^(mB ÷ 2000); −10000 and below is silence), as in the kit's reverb record. The SFX
// unit and the zone reverb of the mixer both run one; it produces the wet signal only.

#include "Platform/Audio/Effects/EffectUnit.h"

namespace AudioKit
{
struct ReverbProperties;

struct ReverbSettings
{
    float room = -1000, roomHF = -100, roomLF = 0;
    float decayTime = 1.49f, decayHFRatio = 0.83f;
    float reflections = -2602, reflectionsDelay = 0.007f;
    float reverb = 200, reverbDelay = 0.011f;
    float hfReference = 5000, lfReference = 250;
    float diffusion = 100, density = 100;
};
ReverbSettings SettingsFromProperties(const ReverbProperties& properties);
// A level in millibels as a gain: 0 at −10000 and below.
double MillibelGain(double millibels);

class ReverbNetwork
{
public:
    static constexpr int kLines = 8;
    bool Allocate();
    // Takes new settings (held to the record's ranges); the lines keep what they hold.
    void Configure(const ReverbSettings& settings);
    // output := (accumulate ? output : 0) + dry × input + wetScale × the wet signal of the input
    // (both frames × 2 floats; output may be the input: each frame is read before it is written).
    void Process(const float* input, float* output, unsigned frames, double dry, double wetScale, bool accumulate);
    void Clear();
    // Gives the buffers back (Allocate makes them again).
    void Free();

private:
    KitFloats m_PreDelay; // the mono input
    unsigned m_PreWrite = 0;
    KitFloats m_Lines[kLines];
    unsigned m_LineLength[kLines] = {};
    unsigned m_LineWrite[kLines] = {};
    double m_LineState[kLines] = {};
    static constexpr int kDiffusers = 4;
    KitFloats m_Diffusers[kDiffusers];
    unsigned m_DiffuserWrite[kDiffusers] = {};
    double m_InputLow = 0.0, m_InputHigh = 0.0; // the room shelves' one-pole states

    // Configured
    bool m_Silent = true;
    double m_RoomGain = 0, m_RoomHFGain = 1, m_RoomLFGain = 1;
    double m_ReflectionsGain = 0, m_ReverbGain = 0;
    unsigned m_ReflectionsDelay = 0, m_LateDelay = 0;
    double m_LowGain[kLines] = {}, m_HighGain[kLines] = {};
    double m_HFPole = 0, m_LFPole = 0, m_InputHFPole = 0;
    double m_Diffusion = 0;
    double m_OutputScale = 0;
};
} // namespace AudioKit
