#pragma once
// The component that plays clips in the scene: one main channel, any number of one-shot channels,
// a private pair of channel groups ("Dry Group" and "Wet Group") through which the filters on its
// game object act, its 3D settings and three distance curves, and its place in the audio
// manager's playing, paused and scheduled lists.
//
// The mixer thread calls the rolloff function with a channel; the channel's user data leads back
// to the source (the main channel) or to a one-shot record (its address with bit 0 set). A record
// is freed only after its channel was stopped: the kit's stop waits for a callback in flight and
// none runs with that channel afterwards.

#include <vector>

#include "Platform/Audio/AudioKit.h"
#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Objects/PPtr.h"

class AudioClip;

class AudioSource : public AudioBehaviour
{
    CORVA_OBJECT_CLASS(AudioSource, AudioBehaviour, 82)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    enum RolloffMode
    {
        kRolloffLogarithmic = 0,
        kRolloffLinear = 1,
        kRolloffCustom = 2,
    };

    // One PlayOneShot: its channel, the clip, the volume scale and the source that owns it.
    struct OneShot
    {
        AudioKit::Channel channel;
        AudioClip* clip = nullptr;
        float volumeScale = 1.0f;
        AudioSource* audioSource = nullptr;
    };
    typedef std::vector<OneShot*> OneShots;

    AudioSource(int memoryLabel, ObjectCreationMode mode);
    ~AudioSource() override;

    void ResetToDefaults() override;
    void CheckConsistency() override;
    void OnAfterLoad(int mode) override;
    void Deactivate(int operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    // Called by the audio manager for the sources in its playing list.
    void Update() override;
    void FixedUpdate() override;

    // Settings: each stores the (clamped) value and applies it to the main channel and every
    // one-shot channel.
    float GetVolume() const { return m_Volume; }
    void SetVolume(float volume);
    float GetPitch() const { return m_Pitch; }
    void SetPitch(float pitch);
    bool GetLoop() const { return m_Loop; }
    void SetLoop(bool loop);
    bool GetMute() const { return m_Mute; }
    void SetMute(bool mute);
    int GetPriority() const { return m_Priority; }
    void SetPriority(int priority);
    float GetMinDistance() const { return m_MinDistance; }
    void SetMinDistance(float distance);
    float GetMaxDistance() const { return m_MaxDistance; }
    void SetMaxDistance(float distance);
    float GetPan() const { return m_Pan2D; }
    void SetPan(float pan);
    float GetDopplerLevel() const { return m_DopplerLevel; }
    void SetDopplerLevel(float level);
    bool GetBypassEffects() const { return m_BypassEffects; }
    void SetBypassEffects(bool bypass);
    bool GetBypassListenerEffects() const { return m_BypassListenerEffects; }
    void SetBypassListenerEffects(bool bypass);
    bool GetBypassReverbZones() const { return m_BypassReverbZones; }
    int GetRolloffMode() const { return m_RolloffMode; }
    void SetRolloffMode(int mode) { m_RolloffMode = mode; }
    bool GetPlayOnAwake() const { return m_PlayOnAwake; }
    void SetPlayOnAwake(bool playOnAwake) { m_PlayOnAwake = playOnAwake; }
    AnimationCurve& GetCustomRolloffCurve() { return m_RolloffCustomCurve; }
    AnimationCurve& GetCustomPanLevelCurve() { return m_PanLevelCustomCurve; }
    AnimationCurve& GetCustomSpreadCurve() { return m_SpreadCustomCurve; }

    AudioClip* GetAudioClip() const;
    int GetAudioClipInstanceID() const { return m_AudioClip.GetInstanceID(); }
    void SetAudioClip(AudioClip* clip);

    // Delay in seconds: 0 now, below 0 relative to now, above 0 on the pause-free clock.
    void Play(double delay = 0.0);
    void PlayOneShot(AudioClip& clip, float volumeScale = 1.0f);
    void Stop(bool stopOneShots);
    void Pause();
    // The global pause: the paused flag set and the main channel and every one-shot paused.
    void PauseForGlobalPause();
    bool IsPlaying() const;

    void ApplyAll();
    void SetupGroups();
    void ReleaseGroups();
    // The units of the filters on the game object in component order (the script filters' only
    // when they exist, unless create is set); true when there is one.
    bool GetFilterDSPs(std::vector<AudioKit::DSP>& dsps, bool create);
    // Moves every filter unit but the played one into the wet group; also the handler of
    // "OnDidAddComponent".
    void AddFilterDSPs();
    bool Update3D(AudioKit::Channel channel);
    void UpdateChannels();
    void ShiftScheduledDelays(UInt64 ticks);
    // A clip reuses the stream instance of a channel of this source that has ended.
    void ChannelEnded(AudioKit::Channel channel);
    // The audio system is closing: stop everything and release units and groups.
    void Cleanup();

    // What the manager's scheduling and pause read and set.
    AudioKit::Channel GetMainChannel() const { return m_Channel; }
    const OneShots& GetOneShots() const { return m_OneShots; }
    bool GetPausedFlag() const { return m_PausedFlag; }
    void SetPausedFlag(bool paused) { m_PausedFlag = paused; }
    bool HasScheduledStart() const { return m_HasScheduledStartDelay; }
    void SetHasScheduledStart(bool scheduled) { m_HasScheduledStartDelay = scheduled; }
    bool HasScheduledEnd() const { return m_HasScheduledEndDelay; }
    AudioSourceManagerLinks& GetManagerLinks() { return m_ManagerLinks; }
    AudioKit::ChannelGroup GetDryGroup() const { return m_DryGroup; }
    AudioKit::ChannelGroup GetWetGroup() const { return m_WetGroup; }

    // The source a channel's user data names: the source itself, or a one-shot record's owner
    // (bit 0 set); null for no user data.
    static AudioSource* GetSourceFromChannel(AudioKit::Channel channel);
    // The distance gain of a 3D channel, on the mixer thread.
    static float RolloffCallback(AudioKit::Channel channel, float distance);
    // The gain of this source's settings at a distance, clamped into 0..1 (a rolloff scale of
    // the manager's applies to logarithmic rolloff).
    float CalculateRolloff(float distance, float rolloffScale) const;

    // The class's start-up callback: the "OnDidAddComponent" handler and the manager's calls.
    static void InitializeClass();

private:
    void ApplyConeSettings();
    void ApplyReverbSend();
    void UpdatePausedState();
    void DeleteOneShot(OneShot* oneShot);
    void RemoveFiltersWhenIdle();
    void ForgetPlayedDSP();
    Vector3f CurrentVelocity(const Vector3f& position);

    AnimationCurve m_PanLevelCustomCurve;
    AnimationCurve m_SpreadCustomCurve;
    AnimationCurve m_RolloffCustomCurve;
    SInt32 m_Priority = 128;
    float m_DopplerLevel = 1.0f;
    float m_MinDistance = 1.0f;
    float m_MaxDistance = 500.0f;
    float m_Pan2D = 0.0f;
    float m_Pitch = 1.0f;
    float m_Volume = 1.0f;
    SInt32 m_RolloffMode = kRolloffLogarithmic;
    bool m_Loop = false;
    bool m_Mute = false;
    bool m_BypassEffects = false;
    bool m_BypassListenerEffects = false;
    bool m_BypassReverbZones = false;
    OneShots m_OneShots;
    PPtr<AudioClip> m_AudioClip;
    // The manager's playing or paused list, its scheduled list and the delay scheduled with.
    AudioSourceManagerLinks m_ManagerLinks;
    AudioKit::Channel m_Channel;
    AudioKit::ChannelGroup m_DryGroup;
    AudioKit::ChannelGroup m_WetGroup;
    bool m_PlayOnAwake = true;
    bool m_HasScheduledStartDelay = false;
    bool m_HasScheduledEndDelay = false;
    // 0 undecided, 1 fixed step, 2 per frame.
    int m_VelocityUpdateMode = 0;
    Vector3f m_LastPosition = Vector3f::zero;
    // Paused by the user, or not started yet.
    bool m_PausedFlag = true;
    AudioKit::DSP m_PlayedDSP;
};
