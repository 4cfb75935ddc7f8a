#include "Runtime/Audio/AudioLowPassFilter.h"

#include "Runtime/Audio/AudioClamp.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Math/AnimationCurveSerialize.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(AudioLowPassFilter, false)

AudioLowPassFilter::AudioLowPassFilter(int memoryLabel, ObjectCreationMode mode) : AudioFilter(memoryLabel, mode)
{
    m_DSPType = AudioKit::DSP_TYPE_LOWPASS;
}

template <class TransferFunction>
void AudioLowPassFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(3);
    transfer.Transfer(m_CutoffFrequency, "m_CutoffFrequency");
    transfer.Transfer(m_LowpassResonanceQ, "m_LowpassResonanceQ");
    transfer.Transfer(m_LowpassLevelCustomCurve, "lowpassLevelCustomCurve");
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(AudioLowPassFilter)

void AudioLowPassFilter::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_CutoffFrequency = 5000.0f;
    m_LowpassResonanceQ = 1.0f;
    m_LowpassLevelCustomCurve.GetKeys().clear();
    CheckConsistency();
}

void AudioLowPassFilter::CheckConsistency()
{
    Super::CheckConsistency();
    m_CutoffFrequency = AudioClamp(m_CutoffFrequency, 10.0f, 22000.0f);
    m_LowpassResonanceQ = AudioClamp(m_LowpassResonanceQ, 1.0f, 10.0f);
    if (m_LowpassLevelCustomCurve.GetKeyCount() == 0)
        m_LowpassLevelCustomCurve.AddKey(Keyframe(0.0f, 1.0f - m_CutoffFrequency / 22000.0f));
    m_LowpassLevelCustomCurve.InvalidateCache();
}

void AudioLowPassFilter::UpdateFromDistance(float t)
{
    if (m_LowpassLevelCustomCurve.GetKeyCount() < 2)
        return;
    float first = 0.0f, last = 0.0f;
    m_LowpassLevelCustomCurve.GetTimeRange(first, last);
    const float level = m_LowpassLevelCustomCurve.Evaluate(AudioClamp(t, first, last));
    // A curve from a file may reach past 0..1: the cutoff stays inside the filter's range.
    m_CutoffFrequency = AudioClamp(level * -21990.0f + 22000.0f, 10.0f, 22000.0f);
    Update();
}

AudioLowPassFilter* AudioLowPassFilter::FindOn(Corva::GameObject& gameObject)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (gameObject.GetComponentClassIDAtIndex(i) == ClassID)
            return static_cast<AudioLowPassFilter*>(gameObject.GetComponentPtrAtIndex(i));
    return nullptr;
}

void AudioLowPassFilter::ApplyParameters(AudioKit::DSP dsp)
{
    dsp.setParameter(0, m_CutoffFrequency);
    dsp.setParameter(1, m_LowpassResonanceQ);
}
