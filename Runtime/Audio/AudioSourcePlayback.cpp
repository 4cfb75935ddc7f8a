// Playing, one-shots, stopping, pausing and the per-frame channel bookkeeping of a source.
#include <string>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioFilterDSPs.h"
#include "Runtime/Audio/AudioKitLog.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Strings/StringUtilities.h"

namespace
{
bool IsEnabledAndActive(AudioSource& source)
{
    Corva::GameObject* gameObject = source.GetGameObject();
    return source.GetEnabled() && gameObject && gameObject->IsActiveInHierarchy();
}

void* OneShotUserData(AudioSource::OneShot* oneShot)
{
    // A record holds pointers, so its address is even and bit 0 is free to serve as the mark:
    // 0x1000 is stored as 0x1001, and GetSourceFromChannel masks the bit off again.
    return reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(oneShot) | 1u);
}
} // namespace

AudioSource* AudioSource::GetSourceFromChannel(AudioKit::Channel channel)
{
    void* userData = nullptr;
    if (channel.getUserData(&userData) != AudioKit::RESULT_OK || !userData)
        return nullptr;
    const uintptr_t bits = reinterpret_cast<uintptr_t>(userData);
    // The tag must be tested before any cast, since the same user data slot holds two unrelated
    // types.
    if (bits & 1u)
        return reinterpret_cast<OneShot*>(bits & ~uintptr_t(1))->audioSource;
    return static_cast<AudioSource*>(userData);
}

// Ends in one of three ways: a paused main channel resumes, a new channel starts from the clip or
// from a script filter's unit, or nothing plays. One-shots are left alone throughout.
void AudioSource::Play(double delay)
{
    AudioManager* manager = GetAudioManagerIfExists();
    if (!manager || manager->IsAudioDisabled())
        return;
    if (!IsEnabledAndActive(*this))
    {
        LogAudioWarning("Can not play a disabled audio source", GetInstanceID());
        return;
    }
    SetupGroups();
    AudioClip* clip = GetAudioClip();
    if (clip && !clip->ReloadIfNeeded())
        return;

    if (m_Channel)
    {
        m_Channel.setChannelGroup(m_DryGroup);
        bool channelPaused = false;
        if (m_Channel.getPaused(&channelPaused) == AudioKit::RESULT_OK && channelPaused)
        {
            // A paused source resumes where it was.
            ApplyAll();
            // Under a global pause the channel stays paused and the source goes into the paused
            // list, to be resumed with the others.
            const bool paused = manager->GetPause();
            m_Channel.setPaused(paused);
            if (clip)
                m_Channel.setMode(clip->Is3D() ? AudioKit::MODE_3D : AudioKit::MODE_2D);
            manager->MoveSourceToList(this, paused);
            return;
        }
        // A main channel that is still running is replaced. Without one-shots this also takes the
        // filters out of the mix, and AddFilterDSPs below puts them back.
        Stop(false);
    }

    if (clip)
        m_Channel = clip->CreateChannel(this);
    else
    {
        // Without a clip only a script filter can be played: its unit becomes the main channel.
        std::vector<AudioKit::DSP> dsps;
        AudioCustomFilter* scriptFilter = nullptr;
        // Only the first unit in component order is considered. A script filter that comes after a
        // built-in one is not played, and the warning below is logged instead.
        if (GetFilterDSPs(dsps, true) && (scriptFilter = AudioCustomFilter::FromDSP(dsps[0])) != nullptr)
        {
            scriptFilter->SetPlayingSource(this);
            m_PlayedDSP = dsps[0];
            LogAudioKitFailure(m_PlayedDSP.remove(), GetInstanceID());
            AudioKit::Channel channel;
            // The channel is started paused (the true argument), so that its group, user data and
            // settings are in place before it is heard.
            if (LogAudioKitFailure(manager->GetFMODSystem().playDSP(-1, m_PlayedDSP, true, &channel), GetInstanceID()))
            {
                m_Channel = channel;
                LogAudioKitFailure(m_Channel.setMode(AudioKit::MODE_3D), GetInstanceID());
            }
        }
        else if (!dsps.empty())
        {
            Corva::GameObject* gameObject = GetGameObject();
            LogAudioWarning(
                FormatString("Only custom filters can be played. Please add a custom filter or an audioclip to the "
                             "audiosource (%s).",
                             gameObject ? gameObject->GetName() : ""),
                GetInstanceID());
        }
    }
    if (!m_Channel)
        return;

    m_Channel.setChannelGroup(m_DryGroup);
    AddFilterDSPs();
    // Has to be set before the channel is unpaused: the rolloff callback finds its source through
    // this pointer.
    m_Channel.setUserData(this);
    ApplyAll();
    Update3D(m_Channel);
    // A reused channel starts again at the clip's first sample.
    m_Channel.setPosition(0, AudioKit::TIMEUNIT_PCM);
    // The delay is set while the start is still being prepared; unpausing first could let the
    // sound begin ahead of its scheduled time.
    manager->ScheduleSource(this, delay);
    // Cleared even under a global pause, so IsPlaying reports a source started then as playing
    // although its channel is held.
    m_PausedFlag = false;
    const bool paused = manager->GetPause();
    m_Channel.setPaused(paused);
    manager->MoveSourceToList(this, paused);
}

void AudioSource::PlayOneShot(AudioClip& clip, float volumeScale)
{
    AudioManager* manager = GetAudioManagerIfExists();
    if (!manager || manager->IsAudioDisabled())
        return;
    if (!IsEnabledAndActive(*this))
    {
        LogAudioWarning("Can not play a disabled audio source", GetInstanceID());
        return;
    }
    SetupGroups();
    // Each record is allocated on its own and the vector holds pointers, because the channel's
    // user data keeps the address: growth of m_OneShots must not move a record.
    OneShot* oneShot = NewObjectWithLabel<OneShot>(kMemAudio);
    oneShot->channel = clip.CreateChannel(this);
    AddFilterDSPs();
    oneShot->channel.setUserData(OneShotUserData(oneShot));
    oneShot->clip = &clip;
    oneShot->volumeScale = volumeScale;
    oneShot->audioSource = this;
    // A failed channel frees the record before it enters m_OneShots, so the list holds only
    // records that were given a channel.
    if (!oneShot->channel)
    {
        DeleteOneShot(oneShot);
        return;
    }
    if (m_DryGroup)
        oneShot->channel.setChannelGroup(m_DryGroup);
    Vector3f position = Vector3f::zero;
    if (Corva::GameObject* gameObject = GetGameObject())
        if (Transform* transform = gameObject->GetTransform())
            position = transform->GetPosition();
    const AudioKit::Vector kitPosition = {position.x, position.y, position.z};
    oneShot->channel.set3DAttributes(&kitPosition, nullptr);
    // The record joins the list before ApplyAll, so it is already among the source's one-shots
    // when the settings are applied.
    m_OneShots.push_back(oneShot);
    ApplyAll();
    const bool paused = manager->GetPause();
    oneShot->channel.setPaused(paused);
    // Being in the playing list is what gets the source its updates, and UpdateChannels is where
    // finished one-shots are freed.
    manager->MoveSourceToList(this, paused);
}

void AudioSource::DeleteOneShot(OneShot* oneShot)
{
    // The kit's stop waits for a rolloff call in flight with this record, and none follows: only
    // then may the record go.
    oneShot->channel.stop();
    oneShot->channel = AudioKit::Channel();
    DeleteObjectWithLabel(oneShot, kMemAudio);
}

void AudioSource::Stop(bool stopOneShots)
{
    m_HasScheduledStartDelay = false;
    m_Channel.stop();
    m_Channel = AudioKit::Channel();
    if (stopOneShots)
    {
        for (OneShot* oneShot : m_OneShots)
            DeleteOneShot(oneShot);
        // The list must be empty before RemoveFiltersWhenIdle, which checks it. With stopOneShots
        // false and one-shots still sounding, the filters stay in the mix for them.
        m_OneShots.clear();
    }
    ForgetPlayedDSP();
    RemoveFiltersWhenIdle();
}

// A played script filter's unit leaves the mix, and its filter forgets this source.
void AudioSource::ForgetPlayedDSP()
{
    if (!m_PlayedDSP)
        return;
    m_PlayedDSP.remove();
    if (AudioCustomFilter* filter = AudioCustomFilter::FromDSP(m_PlayedDSP))
        if (filter->GetPlayingSource() == this)
            filter->SetPlayingSource(nullptr);
    m_PlayedDSP = AudioKit::DSP();
}

// With neither a main channel nor one-shots the filters leave the source's wet group and the
// source leaves the manager's lists.
void AudioSource::RemoveFiltersWhenIdle()
{
    // Only the one-shots are tested here. Callers must make sure the main channel is gone: Stop
    // has just emptied it, and ChannelEnded checks it first.
    if (!m_OneShots.empty())
        return;
    std::vector<AudioKit::DSP> dsps;
    // Passing false avoids creating script filter units merely to remove them.
    GetFilterDSPs(dsps, false);
    for (AudioKit::DSP& dsp : dsps)
        LogAudioKitFailure(dsp.remove(), GetInstanceID());
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->RemoveSource(this);
}

void AudioSource::ChannelEnded(AudioKit::Channel channel)
{
    if (channel == m_Channel)
    {
        m_HasScheduledStartDelay = false;
        m_Channel.stop();
        m_Channel = AudioKit::Channel();
        ForgetPlayedDSP();
    }
    else
    {
        for (size_t i = 0; i < m_OneShots.size(); ++i)
            if (m_OneShots[i]->channel == channel)
            {
                // At most one record owns the channel. It is freed first and its entry erased
                // right after, and the break ends the loop because the erase shifts the indices.
                DeleteOneShot(m_OneShots[i]);
                m_OneShots.erase(m_OneShots.begin() + (long)i);
                break;
            }
    }
    // While the main channel lives, the filters and the place in the manager's lists are kept,
    // even when the last one-shot has just ended.
    if (!m_Channel)
        RemoveFiltersWhenIdle();
}

void AudioSource::Pause()
{
    // One-shots keep sounding after a user pause; PauseForGlobalPause is the variant that holds
    // them too.
    m_PausedFlag = true;
    m_Channel.setPaused(true);
}

void AudioSource::PauseForGlobalPause()
{
    Pause();
    for (OneShot* oneShot : m_OneShots)
        oneShot->channel.setPaused(true);
}

bool AudioSource::IsPlaying() const
{
    if (!m_Channel)
        return false;
    AudioKit::Channel channel = m_Channel;
    bool playing = false;
    channel.isPlaying(&playing);
    bool paused = false;
    if (channel.getPaused(&paused) != AudioKit::RESULT_OK)
        return false;
    // With the flag clear, a valid channel counts as playing even while it is held by a global
    // pause. With the flag set, the channel itself must be playing and not paused. A handle that
    // can no longer be queried has already returned false.
    return !m_PausedFlag || (playing && !paused);
}

void AudioSource::Update()
{
    // The mode is decided once, on the first update with both a manager and a game object; until
    // then it stays 0 and is tried again. Since Update acts on 2 and FixedUpdate on 1, the
    // channels are moved by just one of them.
    if (m_VelocityUpdateMode == 0)
        if (AudioManager* manager = GetAudioManagerIfExists(); manager && GetGameObject())
            m_VelocityUpdateMode = manager->GetVelocityUpdateMode(GetGameObject());
    if (m_VelocityUpdateMode == 2)
        UpdateChannels();
}

void AudioSource::FixedUpdate()
{
    if (m_VelocityUpdateMode == 0)
        if (AudioManager* manager = GetAudioManagerIfExists(); manager && GetGameObject())
            m_VelocityUpdateMode = manager->GetVelocityUpdateMode(GetGameObject());
    if (m_VelocityUpdateMode == 1)
        UpdateChannels();
}

void AudioSource::UpdateChannels()
{
    if (!IsEnabledAndActive(*this))
        return;
    // The index advances only past a record that is kept, because an erase moves the next one into
    // its slot. If the second of three has ended, i stays 1 and meets the former third record
    // next.
    for (size_t i = 0; i < m_OneShots.size();)
    {
        OneShot* oneShot = m_OneShots[i];
        bool playing = true;
        // A failed query does not count as an end; Update3D then decides whether the record stays.
        if (oneShot->channel.isPlaying(&playing) != AudioKit::RESULT_OK)
            playing = true;
        if (playing && Update3D(oneShot->channel))
        {
            ++i;
            continue;
        }
        DeleteOneShot(oneShot);
        m_OneShots.erase(m_OneShots.begin() + (long)i);
    }
    if (m_Channel)
    {
        bool paused = false;
        // An invalid handle is the sign that the sound is over. Other failures leave paused false
        // and take the normal 3D update, while a paused channel is skipped.
        if (m_Channel.getPaused(&paused) == AudioKit::RESULT_INVALID_HANDLE)
        {
            // The sound has ended.
            m_HasScheduledStartDelay = false;
            m_HasScheduledEndDelay = false;
            m_Channel = AudioKit::Channel();
        }
        else if (!paused)
            Update3D(m_Channel);
    }
}

void AudioSource::ShiftScheduledDelays(UInt64 ticks)
{
    if (!m_Channel)
        return;
    const int types[] = {AudioKit::DELAYTYPE_DSPCLOCK_START, AudioKit::DELAYTYPE_DSPCLOCK_END};
    const bool scheduled[] = {m_HasScheduledStartDelay, m_HasScheduledEndDelay};
    for (int i = 0; i < 2; ++i)
    {
        // Only delays that were really scheduled are moved; shifting an unset one would turn it
        // into a time.
        if (!scheduled[i])
            continue;
        unsigned hi = 0, lo = 0;
        m_Channel.getDelay(types[i], &hi, &lo);
        // The halves are joined before adding so that a carry reaches the upper one: hi 0, lo
        // 0xFFFFFFFF plus 1 tick becomes hi 1, lo 0.
        const UInt64 clock = (((UInt64)hi << 32) | lo) + ticks;
        m_Channel.setDelay(types[i], (unsigned)(clock >> 32), (unsigned)clock);
    }
}

void AudioSource::Cleanup()
{
    // Order matters: the channels stop and the filters leave the mix first, then the units are
    // released, and last the groups that held them.
    Stop(true);
    if (Corva::GameObject* gameObject = GetGameObject())
    {
        ReleaseFilterDSPs(*gameObject);
        ReleaseScriptFilterDSPs(*gameObject);
    }
    ReleaseGroups();
}
