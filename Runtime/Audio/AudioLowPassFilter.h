#pragma once
// The low-pass filter: one kit low-pass unit on the game object's audio path. Its distance curve
// lets a source on the same game object close the filter as it recedes: with two keys or more,
// each update sets the cutoff to curve(d ÷ MaxDistance) × −21990 + 22000.

#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Core/Math/AnimationCurve.h"

namespace Corva
{
class GameObject;
}

class AudioLowPassFilter final : public AudioFilter
{
    CORVA_KIT_FILTER_CLASS(AudioLowPassFilter, 169)
    // CheckConsistency: the clamps, then an empty curve gets the key (0, 1 − cutoff ÷ 22000).

    float GetCutoffFrequency() const { return m_CutoffFrequency; }
    void SetCutoffFrequency(float value) { m_CutoffFrequency = value; }
    float GetLowpassResonanceQ() const { return m_LowpassResonanceQ; }
    void SetLowpassResonanceQ(float value) { m_LowpassResonanceQ = value; }
    AnimationCurve& GetCustomLowpassLevelCurve() { return m_LowpassLevelCustomCurve; }

    // The source's distance step: t is the listener's distance ÷ the source's MaxDistance.
    void UpdateFromDistance(float t);
    // The first low-pass filter on the game object, or null.
    static AudioLowPassFilter* FindOn(Corva::GameObject& gameObject);

private:
    AnimationCurve m_LowpassLevelCustomCurve;
    float m_CutoffFrequency = 5000.0f;
    float m_LowpassResonanceQ = 1.0f;
};
