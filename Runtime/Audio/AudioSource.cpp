// The source's fields, serialized layout, consistency check and object slots.
#include "Runtime/Audio/AudioSource.h"

#include "Runtime/Audio/AudioClamp.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Math/AnimationCurveSerialize.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(AudioSource, false)

namespace
{
// An empty curve gets its default keys; one key alone is a constant, kept inside 0..1.
void CheckCurve(AnimationCurve& curve, const Keyframe* defaults, int defaultCount)
{
    // The two tests run in sequence on purpose: an empty curve given a single default key falls
    // into the second one as well. A lone key of 1.7 becomes 1, while curves with two or more keys
    // keep their values as they are.
    if (curve.GetKeyCount() == 0)
        for (int i = 0; i < defaultCount; ++i)
            curve.AddKey(defaults[i]);
    if (curve.GetKeyCount() == 1)
    {
        Keyframe& key = curve.GetKeys()[0];
        key.value = AudioClamp(key.value, 0.0f, 1.0f);
    }
    // The key was changed in place through a reference, so values cached from the old keys must be
    // dropped here.
    curve.InvalidateCache();
}

void OnDidAddComponentHandler(Object* receiver, int, MessageData&)
{
    // The cast holds because the handler is registered under this class's ClassID only.
    static_cast<AudioSource*>(receiver)->AddFilterDSPs();
}
} // namespace

AudioSource::AudioSource(int memoryLabel, ObjectCreationMode mode)
    : AudioBehaviour(memoryLabel, mode), m_ManagerLinks(this)
{
    // Built on the loading thread, the groups come with the load's after-load step instead.
    if (mode != kCreateDeferRegistration && GetAudioManagerIfExists())
        ApplyAll();
}

AudioSource::~AudioSource()
{
    // The channels' user data points at this source and its one-shot records: they are stopped
    // before either goes, so that the mixer's rolloff never reads freed memory.
    if (m_Channel || !m_OneShots.empty())
    {
        m_Channel.stop();
        m_Channel = AudioKit::Channel();
        for (OneShot* oneShot : m_OneShots)
            DeleteOneShot(oneShot);
        m_OneShots.clear();
    }
    // Groups go after the channels that play into them. Leaving the manager comes last and happens
    // even for a source that never played, so no list keeps a link to a destroyed source.
    ReleaseGroups();
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->RemoveSource(this);
}

void AudioSource::InitializeClass()
{
    RegisterMessageCallback(ClassID, kOnDidAddComponent, &OnDidAddComponentHandler, 0);
    // The manager reaches sources through this table of plain function pointers; the lambdas
    // capture nothing, which is what lets them convert. An entry has to be set before the manager
    // calls it.
    AudioMemberCalls& calls = GetAudioMemberCalls();
    calls.sourceLinks = [](AudioSource& source) -> AudioSourceManagerLinks& { return source.GetManagerLinks(); };
    calls.sourceUpdate = [](AudioSource& source) { source.Update(); };
    calls.sourceFixedUpdate = [](AudioSource& source) { source.FixedUpdate(); };
    calls.sourceIsPlaying = [](AudioSource& source) { return source.IsPlaying(); };
    calls.sourceIsPaused = [](AudioSource& source) { return source.GetPausedFlag(); };
    calls.sourceMainChannel = [](AudioSource& source) { return source.GetMainChannel(); };
    calls.sourceMarkScheduledStart = [](AudioSource& source) { source.SetHasScheduledStart(true); };
    calls.sourcePauseForGlobalPause = [](AudioSource& source) { source.PauseForGlobalPause(); };
    // Play finds the main channel still paused and resumes it instead of starting over, so its
    // scheduled times survive. They are then moved by the length of the pause: 48000 ticks spent
    // paused put a pending start 48000 ticks later.
    calls.sourceResumeFromGlobalPause = [](AudioSource& source, UInt64 pausedTicks) {
        source.Play(0.0);
        source.ShiftScheduledDelays(pausedTicks);
    };
    calls.sourceUnpauseOneShots = [](AudioSource& source) {
        for (OneShot* oneShot : source.GetOneShots())
            oneShot->channel.setPaused(false);
    };
    calls.sourceReleaseKitResources = [](AudioSource& source) { source.Cleanup(); };
    calls.sourceChannelEnded = [](AudioSource& source, AudioKit::Channel channel) { source.ChannelEnded(channel); };
    calls.sourceFromChannel = &AudioSource::GetSourceFromChannel;
    calls.rolloffCallback = &AudioSource::RolloffCallback;
}

template <class TransferFunction>
void AudioSource::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(3);
    // The strings are the names the data is stored under and the order is the stored layout, so
    // neither follows a renamed or moved field. Some differ from the members, such as "Loop" for
    // m_Loop.
    transfer.Transfer(m_AudioClip, "m_audioClip");
    transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake", 2048);
    // A lone bool leaves the position off a boundary; the align restores it before the float that
    // follows. The other bool runs below end the same way.
    transfer.Align();
    transfer.Transfer(m_Volume, "m_Volume");
    transfer.Transfer(m_Pitch, "m_Pitch");
    transfer.Transfer(m_Loop, "Loop");
    transfer.Transfer(m_Mute, "Mute");
    transfer.Align();
    transfer.Transfer(m_Priority, "Priority");
    transfer.Transfer(m_DopplerLevel, "DopplerLevel");
    transfer.Transfer(m_MinDistance, "MinDistance");
    transfer.Transfer(m_MaxDistance, "MaxDistance");
    transfer.Transfer(m_Pan2D, "Pan2D");
    // The value passes through a local and is stored back, so a read takes effect and a write
    // leaves the field unchanged.
    SInt32 rolloffMode = m_RolloffMode;
    transfer.Transfer(rolloffMode, "rolloffMode");
    m_RolloffMode = rolloffMode;
    transfer.Transfer(m_BypassEffects, "BypassEffects");
    transfer.Transfer(m_BypassListenerEffects, "BypassListenerEffects");
    transfer.Transfer(m_BypassReverbZones, "BypassReverbZones");
    transfer.Align();
    transfer.Transfer(m_RolloffCustomCurve, "rolloffCustomCurve");
    transfer.Transfer(m_PanLevelCustomCurve, "panLevelCustomCurve");
    transfer.Transfer(m_SpreadCustomCurve, "spreadCustomCurve");
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(AudioSource)

void AudioSource::ResetToDefaults()
{
    AudioBehaviour::ResetToDefaults();
    m_Priority = 128;
    m_DopplerLevel = 1.0f;
    m_MinDistance = 1.0f;
    m_MaxDistance = 500.0f;
    m_Pan2D = 0.0f;
    m_Pitch = 1.0f;
    m_Volume = 1.0f;
    m_RolloffMode = kRolloffLogarithmic;
    m_Loop = false;
    m_Mute = false;
    m_BypassEffects = false;
    m_BypassListenerEffects = false;
    m_BypassReverbZones = false;
    m_PlayOnAwake = true;
    // Emptied curves are not left empty: CheckConsistency at the end refills each with its default
    // keys.
    m_RolloffCustomCurve.GetKeys().clear();
    m_PanLevelCustomCurve.GetKeys().clear();
    m_SpreadCustomCurve.GetKeys().clear();
    CheckConsistency();
}

void AudioSource::CheckConsistency()
{
    AudioBehaviour::CheckConsistency();
    m_Volume = AudioClamp(m_Volume, 0.0f, 1.0f);
    m_Priority = m_Priority < 0 ? 0 : m_Priority > 255 ? 255 : m_Priority;
    m_Pitch = AudioClamp(m_Pitch, -3.0f, 3.0f);
    m_DopplerLevel = AudioClamp(m_DopplerLevel, 0.0f, 5.0f);
    // The minimum is settled first because the maximum's lower bound is built on it. With a
    // minimum of 1 and a maximum of 0.5, the maximum becomes about 1.000001, which keeps the range
    // from being empty.
    m_MinDistance = AudioClamp(m_MinDistance, 0.0f, kMostAudioDistance);
    m_MaxDistance = AudioClamp(m_MaxDistance, m_MinDistance + 0.000001f, kMostAudioDistance);
    // The defaults fall from full gain at 0 to silence at 1 for rolloff, and are a constant 1 for
    // pan level and a constant 0 for spread. They are used only for curves without keys.
    const Keyframe rolloff[] = {Keyframe(0.0f, 1.0f), Keyframe(1.0f, 0.0f)};
    const Keyframe panLevel[] = {Keyframe(0.0f, 1.0f)};
    const Keyframe spread[] = {Keyframe(0.0f, 0.0f)};
    CheckCurve(m_RolloffCustomCurve, rolloff, 2);
    CheckCurve(m_PanLevelCustomCurve, panLevel, 1);
    CheckCurve(m_SpreadCustomCurve, spread, 1);
}

void AudioSource::OnAfterLoad(int mode)
{
    Corva::GameObject* gameObject = GetGameObject();
    const bool active = gameObject && gameObject->IsActiveInHierarchy();
    // An inactive object gets no groups here; Play and PlayOneShot set them up when they are first
    // needed.
    if (active)
        SetupGroups();
    ApplyAll();
    // Loaded from a file, instantiated or made by a script: the velocity estimate starts here.
    if (active && (mode & (0x1 | 0x4 | 0x8)))
        if (Transform* transform = gameObject->GetTransform())
            m_LastPosition = transform->GetPosition();
    AudioBehaviour::OnAfterLoad(mode);
}

void AudioSource::Deactivate(int operation)
{
    // During this toggle the source keeps its groups and whatever is playing, so nothing below may
    // run.
    if (operation == kDeprecatedDeactivateToggleForLevelLoad)
        return;
    AudioBehaviour::Deactivate(operation);
    ReleaseGroups();
}

void AudioSource::AddToManager()
{
    Corva::GameObject* gameObject = GetGameObject();
    // The active and enabled tests repeat those in Play, which would log a warning for a source
    // that fails them. The IsPlaying test keeps a sound already under way from being restarted.
    if (m_PlayOnAwake && Object::IsWorldPlaying() && !IsPlaying() && gameObject && gameObject->IsActiveInHierarchy() &&
        GetEnabled())
        Play(0.0);
}

void AudioSource::RemoveFromManager()
{
    // Stopping the one-shots too leaves the source idle, and Stop then also takes it out of the
    // manager's lists.
    Stop(true);
}

AudioClip* AudioSource::GetAudioClip() const
{
    return m_AudioClip;
}

void AudioSource::SetAudioClip(AudioClip* clip)
{
    // Clips are compared by instance ID, with 0 for none, so assigning the same clip again does
    // not interrupt playback. A real change stops the one-shots as well, although each record has
    // its own clip.
    if (m_AudioClip.GetInstanceID() == (clip ? clip->GetInstanceID() : 0))
        return;
    Stop(true);
    m_AudioClip = PPtr<AudioClip>(clip);
}
