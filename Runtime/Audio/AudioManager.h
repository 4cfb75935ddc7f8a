#pragma once
// The process-wide audio settings and the owner of the audio kit's system: it loads its settings
// from the main data file, makes and initialises the system with the engine's allocator, builds
// the four routing groups, runs the kit once a frame, keeps the lists of playing, paused and
// scheduled sources and of the listeners, implements the global audio pause on the kit's sample
// clock, and can tear the whole kit state down and build it again.
//
// Routing groups: "FX_IgnoreVol" and "NoFX_IgnoreVol" under the master, "FX_UseVol" under the
// first and "NoFX_UseVol" under the second, the two "UseVol" groups at the master volume. The
// listener's filters sit on "FX_IgnoreVol", so only the FX branch passes them.

#include <string>

#include "Platform/Audio/AudioKit.h"
#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Math/Vector3.h"

class AudioSource;
class AudioListener;
class AudioReverbZone;
class AudioScratchArrays;
namespace Corva
{
class GameObject;
}
class WWW;

// What every source carries for the manager: its node in the playing or paused list, its node in
// the scheduled list and the delay it was scheduled with (seconds; < 0 relative to now, > 0 an
// absolute time on the clock that stops during the global pause).
struct AudioSourceManagerLinks
{
    explicit AudioSourceManagerLinks(AudioSource* source) : node(source), scheduledNode(source) {}
    ListNode<AudioSource> node;
    ListNode<AudioSource> scheduledNode;
    double scheduledDelay = 0.0;
};

// The source and listener operations the manager's walks call. The source and listener classes
// fill them in when they register; an empty entry is skipped.
struct AudioMemberCalls
{
    AudioSourceManagerLinks& (*sourceLinks)(AudioSource& source) = nullptr;
    void (*sourceUpdate)(AudioSource& source) = nullptr;
    void (*sourceFixedUpdate)(AudioSource& source) = nullptr;
    bool (*sourceIsPlaying)(AudioSource& source) = nullptr;
    // The source's own paused flag.
    bool (*sourceIsPaused)(AudioSource& source) = nullptr;
    AudioKit::Channel (*sourceMainChannel)(AudioSource& source) = nullptr;
    void (*sourceMarkScheduledStart)(AudioSource& source) = nullptr;
    // The global pause: paused flag set and main channel paused, then every one-shot channel paused.
    void (*sourcePauseForGlobalPause)(AudioSource& source) = nullptr;
    // The global resume: play again with no delay (back into the playing list), then shift its
    // scheduled start and end by the ticks spent in the pause.
    void (*sourceResumeFromGlobalPause)(AudioSource& source, UInt64 pausedTicks) = nullptr;
    void (*sourceUnpauseOneShots)(AudioSource& source) = nullptr;
    // Before the kit closes: stop everything, release its filters' units and its groups.
    void (*sourceReleaseKitResources)(AudioSource& source) = nullptr;
    // A stream instance's channel that ended belonged to this source.
    void (*sourceChannelEnded)(AudioSource& source, AudioKit::Channel channel) = nullptr;
    // The source whose channel this is (from the channel's user data), or null.
    AudioSource* (*sourceFromChannel)(AudioKit::Channel channel) = nullptr;
    // The distance gain of 3D channels, installed on the system by InitFMOD.
    AudioKit::RolloffCallback rolloffCallback = nullptr;

    ListNode<AudioListener>& (*listenerNode)(AudioListener& listener) = nullptr;
    void (*listenerUpdate)(AudioListener& listener) = nullptr;
    void (*listenerFixedUpdate)(AudioListener& listener) = nullptr;
    // Before the kit closes: release the units of the filters on its game object.
    void (*listenerReleaseFilterDSPs)(AudioListener& listener) = nullptr;
    // After the kit was rebuilt: hang its filters into the FX branch again.
    void (*listenerApplyFilters)(AudioListener& listener) = nullptr;

    ListNode<AudioReverbZone>& (*zoneNode)(AudioReverbZone& zone) = nullptr;
    void (*zoneUpdate)(AudioReverbZone& zone) = nullptr;
    void (*zoneReleaseReverb)(AudioReverbZone& zone) = nullptr;
    void (*zoneRecreateReverb)(AudioReverbZone& zone) = nullptr;
};
AudioMemberCalls& GetAudioMemberCalls();

// The audio-session data handed to the kit's init: category 1 ambient (mixes with other audio),
// 2 solo ambient (silences it), 3 media playback, 4 play and record.
struct AudioSessionDriverData
{
    SInt32 sessionCategory = 1;
    bool forceSpeakerOutput = false;
    bool forceMixWithOthers = true;
};

// How the manager makes its kit system. The application's default makes the mixer (its output
// picked by the kit: the SDL device when one is registered, else no sound); tests install one that
// gives the recording fake's system or an offline mixer.
typedef int (*AudioSystemFactory)(AudioKit::System* system);
void SetAudioSystemFactory(AudioSystemFactory factory);
AudioSystemFactory GetAudioSystemFactory();

// A fixed frame time (the application's --frame-time), before the manager starts its system: the
// output is stepped, each Update mixing that much sound, so that the output's clock (and a capture
// of it) follows the frames rather than the wall clock. 0 turns it off.
void SetAudioOutputStep(double seconds);

class AudioManager : public GlobalGameManager
{
    CORVA_SERIALIZED_OBJECT_CLASS(AudioManager, GlobalGameManager, 11)

    // AwakeFromLoad: after the settings were loaded.
    void OnAfterLoad(int mode) override;
    void CheckConsistency() override;

    // Creates (when needed) and initialises the system and the groups; false at the first failed
    // step, which stays the last error, with what was made so far kept.
    bool InitFMOD();
    // True for 0; otherwise keeps the result's text and code as the last error and logs the
    // prefix followed by the text as an error.
    bool CheckFMODResult(int result, const char* prefix);
    void CloseFMOD();
    void ReloadFMODSounds();

    void Update();
    void FixedUpdate();
    void SetPause(bool pause);
    bool GetPause() const { return m_IsPaused; }

    // Sound creation for clips; the sound, or a null handle after keeping the failure as the last
    // error. nameOrData is a path, a clip's name or its bytes, as the mode says.
    AudioKit::Sound CreateFMODSound(const void* nameOrData, AudioKit::CreateSoundExInfo exInfo, unsigned mode,
                                    bool useHardware);
    AudioKit::Sound CreateFMODSoundFromWWW(WWW* request, bool threeD, int soundType, int format, int frequency,
                                           int channels, bool stream);
    // A channel on a free slot, paused when asked or when the global pause is on; a null handle
    // after keeping the failure as the last error (at once without a system).
    AudioKit::Channel PlaySound(AudioKit::Sound sound, bool paused);
    void UpdateListenerAttributes(const Vector3f& position, const Vector3f& velocity, const Vector3f& up,
                                  const Vector3f& forward);
    // 1 (fixed-step updates) when the game object or an ancestor has a rigid body, else 2.
    int GetVelocityUpdateMode(Corva::GameObject* gameObject);

    void AddAudioListener(AudioListener* listener);
    void RemoveAudioListener(AudioListener* listener);
    AudioListener* GetFirstListener();
    void AddReverbZone(AudioReverbZone* zone);
    void RemoveReverbZone(AudioReverbZone* zone);
    void ScheduleSource(AudioSource* source, double delay);
    void MoveSourceToList(AudioSource* source, bool paused);
    void RemoveSource(AudioSource* source);

    // The script filters' and script clips' managed arrays, made on the first call (needs a system).
    AudioScratchArrays* GetScratchArrays();

    AudioKit::System GetFMODSystem() const { return m_FMODSystem; }
    AudioKit::ChannelGroup GetMasterGroup() const { return m_MasterGroup; }
    AudioKit::ChannelGroup GetChannelGroup_FX_IgnoreVolume() const { return m_ChannelGroup_FX_IgnoreVolume; }
    AudioKit::ChannelGroup GetChannelGroup_FX_UseVolume() const { return m_ChannelGroup_FX_UseVolume; }
    AudioKit::ChannelGroup GetChannelGroup_NoFX_IgnoreVolume() const { return m_ChannelGroup_NoFX_IgnoreVolume; }
    AudioKit::ChannelGroup GetChannelGroup_NoFX_UseVolume() const { return m_ChannelGroup_NoFX_UseVolume; }

    float GetVolume() const { return m_Volume; }
    void SetVolume(float volume);
    float GetRolloffScale() const { return m_RolloffScale; }
    float GetDopplerFactor() const { return m_DopplerFactor; }
    float GetSpeedOfSound() const { return m_SpeedOfSound; }
    int GetDefaultSpeakerMode() const { return m_DefaultSpeakerMode; }
    void SetDefaultSpeakerMode(int mode) { m_DefaultSpeakerMode = mode; }
    int GetActiveSpeakerMode() const { return m_ActiveSpeakerMode; }
    int GetDSPBufferSize() const { return m_DSPBufferSize; }
    bool IsAudioDisabled() const { return m_DisableAudio; }
    void SetDisableAudio(bool disable) { m_DisableAudio = disable; }
    unsigned GetDriverCaps() const { return m_DriverCaps; }

    const std::string& GetLastError() const { return m_LastErrorString; }
    int GetLastErrorCode() const { return m_LastFMODErrorResult; }
    // Sound and channel creation keep their failures here without logging.
    void SetLastError(int result);

    // DSP-clock ticks spent in the global pause so far.
    UInt64 GetAccumulatedPauseTicks() const { return m_AccumulatedPauseTicks; }

    // Test access to the membership lists.
    List<AudioSource>& GetPlayingSources() { return m_Sources; }
    List<AudioSource>& GetPausedSources() { return m_PausedSources; }
    List<AudioSource>& GetScheduledSources() { return m_ScheduledSources; }
    List<AudioListener>& GetListeners() { return m_Listeners; }

private:
    bool InitNormal();
    void ProcessScheduledSources();
    void ReleaseGroups();

    float m_Volume = 1.0f;
    float m_AppliedVolume = 1.0f;
    float m_RolloffScale = 1.0f;
    bool m_IsPaused = false;
    List<AudioSource> m_Sources;
    List<AudioSource> m_PausedSources;
    List<AudioListener> m_Listeners;
    List<AudioSource> m_ScheduledSources;
    float m_SpeedOfSound = 347.0f;
    float m_DopplerFactor = 1.0f;
    List<AudioReverbZone> m_ReverbZones;
    AudioKit::System m_FMODSystem;
    AudioKit::ChannelGroup m_MasterGroup;
    AudioKit::ChannelGroup m_ChannelGroup_FX_IgnoreVolume;
    AudioKit::ChannelGroup m_ChannelGroup_FX_UseVolume;
    AudioKit::ChannelGroup m_ChannelGroup_NoFX_IgnoreVolume;
    AudioKit::ChannelGroup m_ChannelGroup_NoFX_UseVolume;
    int m_DefaultSpeakerMode = AudioKit::SPEAKERMODE_STEREO;
    int m_ActiveSpeakerMode = AudioKit::SPEAKERMODE_STEREO;
    unsigned m_DriverCaps = 0;
    int m_DriverSpeakerMode = AudioKit::SPEAKERMODE_STEREO;
    int m_DSPBufferSize = 0;
    std::string m_LastErrorString;
    int m_LastFMODErrorResult = 0;
    AudioScratchArrays* m_ScratchArrays = nullptr;
    UInt64 m_AccumulatedPauseTicks = 0;
    // Stepped output: the updates stepped and the frames granted since the system started.
    UInt64 m_OutputSteps = 0;
    UInt64 m_OutputStepFrames = 0;
    UInt64 m_PauseStartTicks = 0;
    bool m_DisableAudio = false;
};

AudioManager& GetAudioManager();
AudioManager* GetAudioManagerIfExists();

// The kit's result text: the kit's 96 entries, "Unknown error." from 96 up.
const char* FMODErrorString(int result);
