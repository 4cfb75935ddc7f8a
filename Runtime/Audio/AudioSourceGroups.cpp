// The source's private groups and the filters in them: the dry group takes the channels, the wet
// group carries the filters; with effects bypassed the dry group hangs straight under the parent.
#include "Runtime/Audio/AudioFilterDSPs.h"
#include "Runtime/Audio/AudioKitLog.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/GameObjects/GameObject.h"

// Runs before every play, so it has to be repeatable: a group is created only when its handle is
// empty, while the parent links are set again each time and so follow the current bypass flags.
void AudioSource::SetupGroups()
{
    AudioManager* manager = GetAudioManagerIfExists();
    if (!manager || !manager->GetFMODSystem())
        return;
    AudioKit::System system = manager->GetFMODSystem();
    if (!m_DryGroup)
        LogAudioKitFailure(system.createChannelGroup("Dry Group", &m_DryGroup), GetInstanceID());
    if (!m_WetGroup)
        LogAudioKitFailure(system.createChannelGroup("Wet Group", &m_WetGroup), GetInstanceID());
    // The two flags are independent. This one picks the parent, and m_BypassEffects decides
    // whether the wet group sits between that parent and the dry group.
    AudioKit::ChannelGroup parent =
        m_BypassListenerEffects ? manager->GetChannelGroup_NoFX_UseVolume() : manager->GetChannelGroup_FX_UseVolume();
    if (m_BypassEffects)
        LogAudioKitFailure(parent.addGroup(m_DryGroup), GetInstanceID());
    else
    {
        LogAudioKitFailure(m_WetGroup.addGroup(m_DryGroup), GetInstanceID());
        LogAudioKitFailure(parent.addGroup(m_WetGroup), GetInstanceID());
    }
    if (Corva::GameObject* gameObject = GetGameObject())
        SetBuiltinFilterDSPsActive(*gameObject, !m_BypassEffects, GetInstanceID());
    ApplyReverbSend();
}

// Reverb zones reach the source through its channels' reverb send, shut off when it bypasses them.
void AudioSource::ApplyReverbSend()
{
    AudioKit::ReverbChannelProperties properties;
    properties.direct = 0;
    properties.room = m_BypassReverbZones ? -10000 : 0;
    properties.flags = 0;
    properties.connectionPoint = nullptr;
    if (m_Channel)
        m_Channel.setReverbProperties(&properties);
    // Records enter m_OneShots only once they have a channel, so these need no test like the one
    // for the main channel.
    for (OneShot* oneShot : m_OneShots)
        oneShot->channel.setReverbProperties(&properties);
}

void AudioSource::ReleaseGroups()
{
    if (m_DryGroup)
        LogAudioKitFailure(m_DryGroup.release(), GetInstanceID());
    if (m_WetGroup)
        LogAudioKitFailure(m_WetGroup.release(), GetInstanceID());
    // The handles are emptied even if a release failed, so a second call does nothing and the next
    // SetupGroups creates new groups.
    m_DryGroup = AudioKit::ChannelGroup();
    m_WetGroup = AudioKit::ChannelGroup();
}

bool AudioSource::GetFilterDSPs(std::vector<AudioKit::DSP>& dsps, bool create)
{
    // Units are added to the caller's vector, and the result looks at the whole vector, so pass an
    // empty one.
    if (Corva::GameObject* gameObject = GetGameObject())
        CollectFilterDSPs(*gameObject, create, dsps);
    return !dsps.empty();
}

void AudioSource::AddFilterDSPs()
{
    if (!m_WetGroup)
        return;
    std::vector<AudioKit::DSP> dsps;
    GetFilterDSPs(dsps, true);
    for (AudioKit::DSP& dsp : dsps)
    {
        // The played unit generates the main channel's sound; moving it into the wet group would
        // turn it from a source into an effect.
        if (dsp == m_PlayedDSP)
            continue;
        // Each unit is taken out before it is added, so repeated calls do not insert it twice.
        LogAudioKitFailure(dsp.remove(), GetInstanceID());
        LogAudioKitFailure(m_WetGroup.addDSP(dsp), GetInstanceID());
    }
}
