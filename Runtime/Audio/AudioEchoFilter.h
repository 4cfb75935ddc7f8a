#pragma once
// The echo filter: one kit echo unit on the game object's audio path. Its delay is a whole number
// of milliseconds; the dry mix is declared before the wet mix but written after it.

#include "Runtime/Audio/AudioFilter.h"

class AudioEchoFilter final : public AudioFilter
{
    CORVA_KIT_FILTER_CLASS(AudioEchoFilter, 168)

    UInt32 GetDelay() const { return m_Delay; }
    void SetDelay(UInt32 value) { m_Delay = value; }
    float GetDecayRatio() const { return m_DecayRatio; }
    void SetDecayRatio(float value) { m_DecayRatio = value; }
    float GetDryMix() const { return m_DryMix; }
    void SetDryMix(float value) { m_DryMix = value; }
    float GetWetMix() const { return m_WetMix; }
    void SetWetMix(float value) { m_WetMix = value; }

private:
    UInt32 m_Delay = 500;
    float m_DecayRatio = 0.5f;
    float m_DryMix = 1.0f;
    float m_WetMix = 1.0f;
};
