#pragma once
// The a resonant high-pass section filter: one kit unit of type highpass on the game object's audio path.

#include "Runtime/Audio/AudioFilter.h"

class AudioHighPassFilter final : public AudioFilter
{
    CORVA_KIT_FILTER_CLASS(AudioHighPassFilter, 165)

    float GetCutoffFrequency() const { return m_CutoffFrequency; }
    void SetCutoffFrequency(float value) { m_CutoffFrequency = value; }
    float GetHighpassResonanceQ() const { return m_HighpassResonanceQ; }
    void SetHighpassResonanceQ(float value) { m_HighpassResonanceQ = value; }

private:
    float m_CutoffFrequency = 5000.0f;
    float m_HighpassResonanceQ = 1.0f;
};
