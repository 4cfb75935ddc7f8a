/*
 * Holds the settings of a reverb unit, keeps them in range and sends them to the kit. Transfer
 * reads or writes the fields, CheckConsistency clamps them, and ApplyParameters sends them, first
 * replacing most of them if a preset is chosen. That replacement is written into the fields
 * themselves, so going back to the user preset later keeps the last preset's values rather than
 * the earlier custom ones.
 */
#include "Runtime/Audio/AudioReverbFilter.h"

#include "Runtime/Audio/AudioClamp.h"
#include "Runtime/Audio/AudioReverbPresets.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(AudioReverbFilter, false)

AudioReverbFilter::AudioReverbFilter(int memoryLabel, ObjectCreationMode mode) : AudioFilter(memoryLabel, mode)
{
    // The parameter indexes used in ApplyParameters hold for this unit type only.
    m_DSPType = AudioKit::DSP_TYPE_SFXREVERB;
}

template <class TransferFunction>
void AudioReverbFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DryLevel, "m_DryLevel");
    transfer.Transfer(m_Room, "m_Room");
    transfer.Transfer(m_RoomHF, "m_RoomHF");
    transfer.Transfer(m_RoomRolloff, "m_RoomRolloff");
    transfer.Transfer(m_DecayTime, "m_DecayTime");
    transfer.Transfer(m_DecayHFRatio, "m_DecayHFRatio");
    transfer.Transfer(m_ReflectionsLevel, "m_ReflectionsLevel");
    transfer.Transfer(m_ReverbLevel, "m_ReverbLevel");
    transfer.Transfer(m_ReverbDelay, "m_ReverbDelay");
    transfer.Transfer(m_Diffusion, "m_Diffusion");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_HFReference, "m_HFReference");
    transfer.Transfer(m_RoomLF, "m_RoomLF");
    transfer.Transfer(m_LFReference, "m_LFReference");
    transfer.Transfer(m_ReflectionsDelay, "m_ReflectionsDelay");
    // The preset goes through a local of fixed width and is copied back afterwards; when the
    // fields are being written out, the copy back changes nothing.
    SInt32 preset = m_ReverbPreset;
    transfer.Transfer(preset, "m_ReverbPreset");
    m_ReverbPreset = preset;
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(AudioReverbFilter)

void AudioReverbFilter::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_DryLevel = 0.0f;
    m_Room = 0.0f;
    m_RoomHF = 0.0f;
    m_RoomRolloff = 10.0f;
    m_DecayTime = 1.0f;
    m_DecayHFRatio = 0.5f;
    m_ReflectionsLevel = -10000.0f;
    m_ReflectionsDelay = 0.0f;
    m_ReverbLevel = 0.0f;
    m_ReverbDelay = 0.04f;
    m_Diffusion = 100.0f;
    m_Density = 100.0f;
    m_HFReference = 5000.0f;
    m_RoomLF = 0.0f;
    m_LFReference = 250.0f;
    // 27 is outside the preset range, so ApplyParameters leaves the defaults above as they are.
    m_ReverbPreset = kUserReverbPreset;
}

void AudioReverbFilter::CheckConsistency()
{
    Super::CheckConsistency();
    // Levels are in hundredths of a decibel, so -10000 is -100 dB. The preset number is not
    // clamped: a value outside 0..26 simply means the fields are used as they stand.
    m_DryLevel = AudioClamp(m_DryLevel, -10000.0f, 0.0f);
    m_Room = AudioClamp(m_Room, -10000.0f, 0.0f);
    m_RoomHF = AudioClamp(m_RoomHF, -10000.0f, 0.0f);
    m_RoomRolloff = AudioClamp(m_RoomRolloff, 0.0f, 10.0f);
    m_DecayTime = AudioClamp(m_DecayTime, 0.1f, 20.0f);
    m_DecayHFRatio = AudioClamp(m_DecayHFRatio, 0.1f, 2.0f);
    m_ReflectionsLevel = AudioClamp(m_ReflectionsLevel, -10000.0f, 1000.0f);
    m_ReverbLevel = AudioClamp(m_ReverbLevel, -10000.0f, 2000.0f);
    m_ReverbDelay = AudioClamp(m_ReverbDelay, 0.0f, 0.1f);
    m_Diffusion = AudioClamp(m_Diffusion, 0.0f, 100.0f);
    m_Density = AudioClamp(m_Density, 0.0f, 100.0f);
    m_HFReference = AudioClamp(m_HFReference, 20.0f, 20000.0f);
    m_RoomLF = AudioClamp(m_RoomLF, -10000.0f, 0.0f);
    m_LFReference = AudioClamp(m_LFReference, 20.0f, 10000.0f);
    // The reflections delay has no range of its own; the unit holds it to 0..0.3 s.
}

void AudioReverbFilter::ApplyParameters(AudioKit::DSP dsp)
{
    // Example: preset 4 sets room to -1000, room HF to -1200, decay time to 1.49, reflections to
    // -370 and reverb to 1030. These values come after the clamping in CheckConsistency, not
    // before it.
    if (IsReverbPreset(m_ReverbPreset))
    {
        const AudioKit::ReverbProperties p = GetReverbPreset(m_ReverbPreset);
        m_Room = float(p.room);
        m_RoomHF = float(p.roomHF);
        m_RoomLF = float(p.roomLF);
        m_DecayTime = p.decayTime;
        m_DecayHFRatio = p.decayHFRatio;
        m_ReflectionsLevel = float(p.reflections);
        m_ReverbLevel = float(p.reverb);
        m_ReverbDelay = p.reverbDelay;
        m_HFReference = p.hfReference;
        m_LFReference = p.lfReference;
        m_Diffusion = p.diffusion;
        m_Density = p.density;
    }
    // A value's position in this array is its parameter index, from 0 for the dry level to 13 for
    // the LF reference, so the order must not change. The room rolloff is not sent; putting it in
    // after the room HF would push the decay time from index 3 to 4 and shift everything behind
    // it.
    const float values[] = {m_DryLevel,     m_Room,        m_RoomHF,      m_DecayTime,  m_DecayHFRatio,
                            m_ReflectionsLevel, m_ReflectionsDelay, m_ReverbLevel, m_ReverbDelay, m_Diffusion,
                            m_Density,      m_HFReference, m_RoomLF,      m_LFReference};
    for (int index = 0; index < int(sizeof(values) / sizeof(values[0])); ++index)
        dsp.setParameter(index, values[index]);
}
