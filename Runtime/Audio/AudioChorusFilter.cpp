/*
 * Stores the seven chorus settings and passes them to a kit unit. The constructor picks the unit
 * type, Transfer reads and writes the settings, CheckConsistency brings them into range and
 * ApplyParameters copies them to the unit by index.
 */
#include "Runtime/Audio/AudioChorusFilter.h"

#include "Runtime/Audio/AudioClamp.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(AudioChorusFilter, false)

AudioChorusFilter::AudioChorusFilter(int memoryLabel, ObjectCreationMode mode) : AudioFilter(memoryLabel, mode)
{
    m_DSPType = AudioKit::DSP_TYPE_CHORUS;
}

// The order of these calls is the order of the fields in binary data, so it cannot change without
// breaking existing files.
template <class TransferFunction>
void AudioChorusFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DryMix, "m_DryMix");
    transfer.Transfer(m_WetMix1, "m_WetMix1");
    transfer.Transfer(m_WetMix2, "m_WetMix2");
    transfer.Transfer(m_WetMix3, "m_WetMix3");
    transfer.Transfer(m_Delay, "m_Delay");
    transfer.Transfer(m_Rate, "m_Rate");
    transfer.Transfer(m_Depth, "m_Depth");
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(AudioChorusFilter)

void AudioChorusFilter::ResetToDefaults()
{
    // These values repeat the member initialisers in the header; change both together.
    Super::ResetToDefaults();
    m_DryMix = 0.5f;
    m_WetMix1 = 0.5f;
    m_WetMix2 = 0.5f;
    m_WetMix3 = 0.5f;
    m_Delay = 40.0f;
    m_Rate = 0.8f;
    m_Depth = 0.03f;
}

void AudioChorusFilter::CheckConsistency()
{
    Super::CheckConsistency();
    m_DryMix = AudioClamp(m_DryMix, 0.0f, 1.0f);
    m_WetMix1 = AudioClamp(m_WetMix1, 0.0f, 1.0f);
    m_WetMix2 = AudioClamp(m_WetMix2, 0.0f, 1.0f);
    m_WetMix3 = AudioClamp(m_WetMix3, 0.0f, 1.0f);
    // A delay of 0 becomes 0.1, 250 becomes 100, and NaN becomes 0.1.
    m_Delay = AudioClamp(m_Delay, 0.1f, 100.0f);
    m_Rate = AudioClamp(m_Rate, 0.0f, 20.0f);
    m_Depth = AudioClamp(m_Depth, 0.0f, 1.0f);
}

void AudioChorusFilter::ApplyParameters(AudioKit::DSP dsp)
{
    // The indices are the chorus unit's own parameter positions.
    dsp.setParameter(0, m_DryMix);
    dsp.setParameter(1, m_WetMix1);
    dsp.setParameter(2, m_WetMix2);
    dsp.setParameter(3, m_WetMix3);
    dsp.setParameter(4, m_Delay);
    dsp.setParameter(5, m_Rate);
    dsp.setParameter(6, m_Depth);
}
