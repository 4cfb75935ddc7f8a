#include "Runtime/Audio/AudioEchoFilter.h"

#include "Runtime/Audio/AudioClamp.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(AudioEchoFilter, false)

AudioEchoFilter::AudioEchoFilter(int memoryLabel, ObjectCreationMode mode) : AudioFilter(memoryLabel, mode)
{
    m_DSPType = AudioKit::DSP_TYPE_ECHO;
}

template <class TransferFunction>
void AudioEchoFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Delay, "m_Delay");
    transfer.Transfer(m_DecayRatio, "m_DecayRatio");
    transfer.Transfer(m_WetMix, "m_WetMix");
    transfer.Transfer(m_DryMix, "m_DryMix");
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(AudioEchoFilter)

void AudioEchoFilter::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_Delay = 500;
    m_DecayRatio = 0.5f;
    m_DryMix = 1.0f;
    m_WetMix = 1.0f;
}

void AudioEchoFilter::CheckConsistency()
{
    Super::CheckConsistency();
    // Whole milliseconds, clamped as a whole number.
    m_Delay = m_Delay < 10 ? 10 : (m_Delay < 5000 ? m_Delay : 5000);
    m_DecayRatio = AudioClamp(m_DecayRatio, 0.0f, 1.0f);
    m_DryMix = AudioClamp(m_DryMix, 0.0f, 1.0f);
    m_WetMix = AudioClamp(m_WetMix, 0.0f, 1.0f);
}

void AudioEchoFilter::ApplyParameters(AudioKit::DSP dsp)
{
    dsp.setParameter(0, float(m_Delay));
    dsp.setParameter(1, m_DecayRatio);
    dsp.setParameter(3, m_DryMix);
    dsp.setParameter(4, m_WetMix);
}
