#pragma once
// The a soft clipping curve filter: one kit unit of type distortion on the game object's audio path.

#include "Runtime/Audio/AudioFilter.h"

class AudioDistortionFilter final : public AudioFilter
{
    CORVA_KIT_FILTER_CLASS(AudioDistortionFilter, 170)

    float GetDistortionLevel() const { return m_DistortionLevel; }
    void SetDistortionLevel(float value) { m_DistortionLevel = value; }

private:
    float m_DistortionLevel = 0.5f;
};
