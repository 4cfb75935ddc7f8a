#pragma once
// The a resonant high-pass section filter: one kit unit of type highpass on the game object's audio path.

#include "Runtime/Audio/AudioFilter.h"

class AudioHighPassFilter final : public AudioFilter
{
    CORVA_OBJECT_CLASS(AudioHighPassFilter, AudioFilter, 165)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    AudioHighPassFilter(int memoryLabel, ObjectCreationMode mode);

    void ResetToDefaults() override;
    void CheckConsistency() override;

    float GetCutoffFrequency() const { return m_CutoffFrequency; }
    void SetCutoffFrequency(float value) { m_CutoffFrequency = value; }
    float GetHighpassResonanceQ() const { return m_HighpassResonanceQ; }
    void SetHighpassResonanceQ(float value) { m_HighpassResonanceQ = value; }

protected:
    void ApplyParameters(AudioKit::DSP dsp) override;

private:
    float m_CutoffFrequency = 5000.0f;
    float m_HighpassResonanceQ = 1.0f;
};
