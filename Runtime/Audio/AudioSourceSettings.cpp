// The source's settings: each stores its clamped value, then applies it to the main channel and
// every one-shot channel; ApplyAll applies them all in the kit's expected order.
#include <cmath>

#include "Runtime/Audio/AudioClamp.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/Logging/EngineLog.h"

namespace
{
// The frequency of a channel's current sound played at a pitch.
void ApplyPitchTo(AudioKit::Channel channel, float pitch)
{
    AudioKit::Sound sound;
    if (channel.getCurrentSound(&sound) != AudioKit::RESULT_OK)
        return;
    float frequency = 0.0f;
    if (sound.getDefaults(&frequency, nullptr, nullptr, nullptr) != AudioKit::RESULT_OK)
        return;
    // The factor applies to the sound's default frequency, not the channel's current one, so
    // repeated calls don't compound: a 44100 Hz sound at pitch 1.5 gets 66150 however often this
    // runs.
    channel.setFrequency(frequency * pitch);
}
} // namespace

// A NaN volume is stored as 0, the clamp's lower bound.
void AudioSource::SetVolume(float volume)
{
    m_Volume = AudioClamp(volume, 0.0f, 1.0f);
    if (m_Channel)
        m_Channel.setVolume(m_Volume);
    // A one-shot gets the product of both volumes: source 0.5 and scale 0.5 give 0.25. The scale
    // is not clamped here, so the product can be non-finite and passes through AudioFiniteOrZero.
    for (OneShot* oneShot : m_OneShots)
        oneShot->channel.setVolume(AudioFiniteOrZero(m_Volume * oneShot->volumeScale));
}

void AudioSource::SetPitch(float pitch)
{
    // Non-finite values are refused before the store, so m_Pitch and every channel keep the last
    // accepted pitch.
    if (std::isinf(pitch))
    {
        ErrorStringObject("Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!", GetInstanceID());
        return;
    }
    if (std::isnan(pitch))
    {
        ErrorStringObject("Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!", GetInstanceID());
        return;
    }
    // Unlike the other numeric settings, a finite pitch is not clamped: zero and negative values
    // are stored as they come.
    m_Pitch = pitch;
    // Without a clip the pitch is only stored for the main channel. One-shots play sounds of their
    // own, so they don't depend on the source's clip.
    if (m_Channel && GetAudioClip())
        ApplyPitchTo(m_Channel, m_Pitch);
    for (OneShot* oneShot : m_OneShots)
        ApplyPitchTo(oneShot->channel, m_Pitch);
}

void AudioSource::SetLoop(bool loop)
{
    m_Loop = loop;
    if (m_Channel)
        m_Channel.setMode(m_Loop ? AudioKit::MODE_LOOP_NORMAL : AudioKit::MODE_LOOP_OFF);
    // One-shots are set not to loop whatever the flag says; m_Loop concerns the main channel
    // alone.
    for (OneShot* oneShot : m_OneShots)
        oneShot->channel.setMode(AudioKit::MODE_LOOP_OFF);
}

void AudioSource::SetMute(bool mute)
{
    m_Mute = mute;
    if (m_Channel)
        m_Channel.setMute(m_Mute);
    for (OneShot* oneShot : m_OneShots)
        oneShot->channel.setMute(m_Mute);
}

void AudioSource::SetPriority(int priority)
{
    // Held in 0 to 255: -1 becomes 0 and 300 becomes 255.
    m_Priority = priority < 0 ? 0 : priority > 255 ? 255 : priority;
    if (m_Channel)
        m_Channel.setPriority(m_Priority);
    for (OneShot* oneShot : m_OneShots)
        oneShot->channel.setPriority(m_Priority);
}

void AudioSource::SetMinDistance(float distance)
{
    m_MinDistance = AudioClamp(distance, 0.0f, kMostAudioDistance);
    if (m_Channel)
        m_Channel.set3DMinMaxDistance(m_MinDistance, m_MaxDistance);
    for (OneShot* oneShot : m_OneShots)
        oneShot->channel.set3DMinMaxDistance(m_MinDistance, m_MaxDistance);
}

void AudioSource::SetMaxDistance(float distance)
{
    // The lower bound is the current minimum, so with a minimum of 10 a request for 5 stores 10.
    m_MaxDistance = AudioClamp(distance, m_MinDistance, kMostAudioDistance);
    if (m_Channel)
        m_Channel.set3DMinMaxDistance(m_MinDistance, m_MaxDistance);
    for (OneShot* oneShot : m_OneShots)
        oneShot->channel.set3DMinMaxDistance(m_MinDistance, m_MaxDistance);
}

void AudioSource::SetPan(float pan)
{
    m_Pan2D = AudioClamp(pan, -1.0f, 1.0f);
    if (m_Channel)
        m_Channel.setPan(m_Pan2D);
    for (OneShot* oneShot : m_OneShots)
        oneShot->channel.setPan(m_Pan2D);
}

void AudioSource::SetDopplerLevel(float level)
{
    m_DopplerLevel = AudioClamp(level, 0.0f, 5.0f);
    if (m_Channel)
        m_Channel.set3DDopplerLevel(m_DopplerLevel);
    for (OneShot* oneShot : m_OneShots)
        oneShot->channel.set3DDopplerLevel(m_DopplerLevel);
}

void AudioSource::SetBypassEffects(bool bypass)
{
    // The flag is stored before SetupGroups runs; no channel is touched directly here.
    m_BypassEffects = bypass;
    SetupGroups();
}

// As loaded: the groups hang under the branch the flag picks.
void AudioSource::SetBypassListenerEffects(bool bypass)
{
    m_BypassListenerEffects = bypass;
    SetupGroups();
}

// The source has no cone of its own: a full circle at full volume.
void AudioSource::ApplyConeSettings()
{
    if (m_Channel)
        m_Channel.set3DConeSettings(360.0f, 360.0f, 1.0f);
    for (OneShot* oneShot : m_OneShots)
        oneShot->channel.set3DConeSettings(360.0f, 360.0f, 1.0f);
}

// Passing each field through its own setter also brings stored values into range: a volume field
// of 3 ends up as 1. Each setter skips the main channel when there is none.
void AudioSource::ApplyAll()
{
    ApplyConeSettings();
    SetupGroups();
    SetDopplerLevel(m_DopplerLevel);
    SetPitch(m_Pitch);
    SetPriority(m_Priority);
    // The minimum has to go before the maximum, because SetMaxDistance clamps against
    // m_MinDistance.
    SetMinDistance(m_MinDistance);
    SetMaxDistance(m_MaxDistance);
    SetPan(m_Pan2D);
    SetVolume(m_Volume);
    SetLoop(m_Loop);
    SetMute(m_Mute);
    AudioClip* clip = GetAudioClip();
    // The clip decides between 3D and 2D, and only for the main channel; one-shots are left alone.
    if (clip && m_Channel)
        m_Channel.setMode(clip->Is3D() ? AudioKit::MODE_3D : AudioKit::MODE_2D);
}
