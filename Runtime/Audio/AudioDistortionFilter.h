#pragma once
// The a soft clipping curve filter: one kit unit of type distortion on the game object's audio path.

#include "Runtime/Audio/AudioFilter.h"

class AudioDistortionFilter final : public AudioFilter
{
    CORVA_OBJECT_CLASS(AudioDistortionFilter, AudioFilter, 170)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    AudioDistortionFilter(int memoryLabel, ObjectCreationMode mode);

    void ResetToDefaults() override;
    void CheckConsistency() override;

    float GetDistortionLevel() const { return m_DistortionLevel; }
    void SetDistortionLevel(float value) { m_DistortionLevel = value; }

protected:
    void ApplyParameters(AudioKit::DSP dsp) override;

private:
    float m_DistortionLevel = 0.5f;
};
