#include "Runtime/Audio/AudioHighPassFilter.h"

#include "Runtime/Audio/AudioClamp.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(AudioHighPassFilter, false)

AudioHighPassFilter::AudioHighPassFilter(int memoryLabel, ObjectCreationMode mode) : AudioFilter(memoryLabel, mode)
{
    m_DSPType = AudioKit::DSP_TYPE_HIGHPASS;
}

template <class TransferFunction>
void AudioHighPassFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_CutoffFrequency, "m_CutoffFrequency");
    transfer.Transfer(m_HighpassResonanceQ, "m_HighpassResonanceQ");
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(AudioHighPassFilter)

void AudioHighPassFilter::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_CutoffFrequency = 5000.0f;
    m_HighpassResonanceQ = 1.0f;
}

void AudioHighPassFilter::CheckConsistency()
{
    Super::CheckConsistency();
    m_CutoffFrequency = AudioClamp(m_CutoffFrequency, 10.0f, 22000.0f);
    m_HighpassResonanceQ = AudioClamp(m_HighpassResonanceQ, 1.0f, 10.0f);
}

void AudioHighPassFilter::ApplyParameters(AudioKit::DSP dsp)
{
    dsp.setParameter(0, m_CutoffFrequency);
    dsp.setParameter(1, m_HighpassResonanceQ);
}
