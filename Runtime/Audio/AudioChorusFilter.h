#pragma once
// The three modulated taps of the input added to it filter: one kit unit of type chorus on the game object's audio path.

#include "Runtime/Audio/AudioFilter.h"

class AudioChorusFilter final : public AudioFilter
{
    CORVA_KIT_FILTER_CLASS(AudioChorusFilter, 166)

    float GetDryMix() const { return m_DryMix; }
    void SetDryMix(float value) { m_DryMix = value; }
    float GetWetMix1() const { return m_WetMix1; }
    void SetWetMix1(float value) { m_WetMix1 = value; }
    float GetWetMix2() const { return m_WetMix2; }
    void SetWetMix2(float value) { m_WetMix2 = value; }
    float GetWetMix3() const { return m_WetMix3; }
    void SetWetMix3(float value) { m_WetMix3 = value; }
    float GetDelay() const { return m_Delay; }
    void SetDelay(float value) { m_Delay = value; }
    float GetRate() const { return m_Rate; }
    void SetRate(float value) { m_Rate = value; }
    float GetDepth() const { return m_Depth; }
    void SetDepth(float value) { m_Depth = value; }

private:
    float m_DryMix = 0.5f;
    float m_WetMix1 = 0.5f;
    float m_WetMix2 = 0.5f;
    float m_WetMix3 = 0.5f;
    float m_Delay = 40.0f;
    float m_Rate = 0.8f;
    float m_Depth = 0.03f;
};
