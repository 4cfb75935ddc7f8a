#include "Runtime/Audio/AudioDistortionFilter.h"

#include "Runtime/Audio/AudioClamp.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(AudioDistortionFilter, false)

AudioDistortionFilter::AudioDistortionFilter(int memoryLabel, ObjectCreationMode mode) : AudioFilter(memoryLabel, mode)
{
    m_DSPType = AudioKit::DSP_TYPE_DISTORTION;
}

template <class TransferFunction>
void AudioDistortionFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DistortionLevel, "m_DistortionLevel");
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(AudioDistortionFilter)

void AudioDistortionFilter::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_DistortionLevel = 0.5f;
}

void AudioDistortionFilter::CheckConsistency()
{
    Super::CheckConsistency();
    m_DistortionLevel = AudioClamp(m_DistortionLevel, 0.0f, 1.0f);
}

void AudioDistortionFilter::ApplyParameters(AudioKit::DSP dsp)
{
    dsp.setParameter(0, m_DistortionLevel);
}
