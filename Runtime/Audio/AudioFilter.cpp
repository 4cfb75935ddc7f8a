#include "Runtime/Audio/AudioFilter.h"

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(AudioFilter, true)

template <class TransferFunction>
void AudioFilter::Transfer(TransferFunction& transfer)
{
    // Only the behaviour's fields: each filter adds its own.
    Super::Transfer(transfer);
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(AudioFilter)

AudioFilter::AudioFilter(int memoryLabel, ObjectCreationMode mode) : Behaviour(memoryLabel, mode) {}

AudioFilter::~AudioFilter()
{
    if (m_DSP)
        m_DSP.release();
    m_DSP = AudioKit::DSP();
}

AudioKit::DSP AudioFilter::GetDSP()
{
    if (!m_DSP)
        CreateDSP();
    return m_DSP;
}

void AudioFilter::CreateDSP()
{
    if (m_DSP || m_DSPType == kNoDSPType)
        return;
    AudioManager* manager = GetAudioManagerIfExists();
    if (!manager || !manager->GetFMODSystem())
        return;
    AudioKit::DSP dsp;
    if (!manager->CheckFMODResult(manager->GetFMODSystem().createDSPByType(m_DSPType, &dsp),
                                  "Audio filter could not create its DSP unit ... "))
        return;
    m_DSP = dsp;
    m_DSP.setBypass(!GetEnabled());
}

void AudioFilter::ReleaseDSP()
{
    if (m_DSP)
        m_DSP.release();
    m_DSP = AudioKit::DSP();
}

void AudioFilter::AddToManager()
{
    if (!m_DSP)
        CreateDSP();
    Update();
    if (m_DSP)
        m_DSP.setBypass(false);
}

void AudioFilter::RemoveFromManager()
{
    if (m_DSP)
        m_DSP.setBypass(true);
}

void AudioFilter::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    Update();
}

void AudioFilter::Update()
{
    if (m_DSP)
        ApplyParameters(m_DSP);
}
