#include "Runtime/Audio/AudioManager.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <type_traits>
#include <vector>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioKitMemory.h"
#include "Runtime/Audio/AudioMixerThread.h"
#include "Runtime/Audio/AudioScratchArrays.h"
#include "Runtime/Core/Files/CommandLine.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/PlayerSettings.h"
#include "Runtime/Core/Math/FloatConversion.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(AudioManager, false)

namespace
{
// The write for these two target platform codes leaves the speed of sound, Doppler factor,
// speaker mode and DSP buffer size out.
bool IsReducedLayoutTarget(SInt32 platform)
{
    return platform == 18 || platform == 20;
}

int DefaultSystemFactory(AudioKit::System* system)
{
    return AudioKit::System_Create(system);
}

AudioSystemFactory g_SystemFactory = &DefaultSystemFactory;
AudioMemberCalls g_MemberCalls;

constexpr int kRigidbodyClassID = 54;
constexpr int kAudioSourceClassID = 82;
constexpr int kAudioListenerClassID = 81;
constexpr int kAudioReverbZoneClassID = 167;

// "fmoddebuglevel" takes the first word after it; anything that is not a whole number is 0.
unsigned DebugLevelFromCommandLine()
{
    const std::string text = GetFirstValueForCommandLineArgument("fmoddebuglevel");
    if (text.empty())
        return 0;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || *end != '\0' || value < 0 || value > 0x7FFFFFFF)
        return 0;
    return (unsigned)value;
}

int DeviceCallback(AudioKit::System system, int type, void*, void*)
{
    if (type != AudioKit::SYSTEM_CALLBACKTYPE_DEVICELISTCHANGED)
        return AudioKit::RESULT_OK;
    int drivers = 0;
    int result = system.getNumDrivers(&drivers);
    if (result != AudioKit::RESULT_OK)
        return result;
    if (drivers == 0)
        return AudioKit::RESULT_OK;
    result = system.setDriver(0);
    if (result != AudioKit::RESULT_OK)
    {
        ErrorString(std::string("Default audio device was changed, but the audio system failed to initialize it (") +
                    FMODErrorString(result) +
                    "). This may be because the audio device that Corva was started on and the device switched to "
                    "have different sampling rates or speaker configurations. To get sound back you can either adjust "
                    "the sampling rate on the new device (on Windows using the control panel, on Mac via the Audio "
                    "MIDI Setup application), switch back to the old device or restart Corva.");
    }
    return AudioKit::RESULT_OK;
}

UInt64 ReadDSPClock(AudioKit::System system)
{
    unsigned hi = 0, lo = 0;
    system.getDSPClock(&hi, &lo);
    return ((UInt64)hi << 32) | lo;
}

template <class T, class F>
void WalkList(List<T>& list, F&& call)
{
    // A member may leave the list from inside its call: take the next node first.
    for (ListNode<T>* node = list.begin(); node != list.end();)
    {
        ListNode<T>* next = node->GetNext();
        call(*node->GetData());
        node = next;
    }
}
} // namespace

const char* FMODErrorString(int result)
{
    return (AudioKit::ErrorString)(result);
}

AudioMemberCalls& GetAudioMemberCalls()
{
    return g_MemberCalls;
}

static double g_OutputStep = 0.0;

void SetAudioOutputStep(double seconds)
{
    g_OutputStep = seconds > 0.0 && std::isfinite(seconds) ? seconds : 0.0;
}

void SetAudioSystemFactory(AudioSystemFactory factory)
{
    g_SystemFactory = factory ? factory : &DefaultSystemFactory;
}

AudioSystemFactory GetAudioSystemFactory()
{
    return g_SystemFactory;
}

AudioManager& GetAudioManager()
{
    return *static_cast<AudioManager*>(GetGlobalManager(kAudioManagerSlot));
}

AudioManager* GetAudioManagerIfExists()
{
    return static_cast<AudioManager*>(GetGlobalManagerIfExists(kAudioManagerSlot));
}

template <class TransferFunction>
void AudioManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Volume, "m_Volume", 2048);
    transfer.Transfer(m_RolloffScale, "Rolloff Scale");
    bool reduced = false;
    if constexpr (std::is_same_v<TransferFunction, BinaryWriteTransfer>)
        reduced = IsReducedLayoutTarget(transfer.GetTargetPlatform());
    if (!reduced)
    {
        transfer.Transfer(m_SpeedOfSound, "m_SpeedOfSound");
        transfer.Transfer(m_DopplerFactor, "Doppler Factor");
        transfer.Transfer(m_DefaultSpeakerMode, "Default Speaker Mode");
        transfer.Transfer(m_DSPBufferSize, "m_DSPBufferSize");
    }
    // One byte, and nothing aligns after it.
    transfer.Transfer(m_DisableAudio, "m_DisableAudio");
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(AudioManager)

AudioManager::AudioManager(int memoryLabel, ObjectCreationMode mode) : GlobalGameManager(memoryLabel, mode) {}

AudioManager::~AudioManager()
{
    CloseFMOD();
    if (m_FMODSystem)
        m_FMODSystem.release();
    m_FMODSystem = AudioKit::System();
    m_Sources.ClearLinksOfAll();
    m_PausedSources.ClearLinksOfAll();
    m_Listeners.ClearLinksOfAll();
    m_ScheduledSources.ClearLinksOfAll();
    m_ReverbZones.ClearLinksOfAll();
    m_LastErrorString.clear();
}

void AudioManager::CheckConsistency()
{
    // Numbers from files: what is not finite never reaches the kit. NaN and -infinity take the
    // lower bound 0, +infinity the setting's default; finite values stay as they are.
    auto finiteOr = [](float& value, float fallback) {
        if (!(value >= 0.0f) && !(value < 0.0f))
            value = 0.0f;
        else if (std::isinf(value))
            value = value < 0.0f ? 0.0f : fallback;
    };
    finiteOr(m_Volume, 1.0f);
    finiteOr(m_RolloffScale, 1.0f);
    finiteOr(m_DopplerFactor, 1.0f);
    finiteOr(m_SpeedOfSound, 347.0f);
    if (m_DefaultSpeakerMode < AudioKit::SPEAKERMODE_RAW || m_DefaultSpeakerMode > AudioKit::SPEAKERMODE_MAX)
        m_DefaultSpeakerMode = AudioKit::SPEAKERMODE_STEREO;
    // The kit takes buffer lengths up to 16,384 frames; 0 keeps its default.
    if (m_DSPBufferSize < 0 || m_DSPBufferSize > 16384)
    {
        ErrorString("AudioManager: m_DSPBufferSize " + std::to_string(m_DSPBufferSize) +
                    " is outside 0 .. 16384; the kit's default buffer size is used");
        m_DSPBufferSize = 0;
    }
}

void AudioManager::SetVolume(float volume)
{
    m_Volume = volume;
    m_AppliedVolume = volume;
    if (m_ChannelGroup_FX_UseVolume)
        m_ChannelGroup_FX_UseVolume.setVolume(volume);
    if (m_ChannelGroup_NoFX_UseVolume)
        m_ChannelGroup_NoFX_UseVolume.setVolume(volume);
}

void AudioManager::SetLastError(int result)
{
    m_LastErrorString = FMODErrorString(result);
    m_LastFMODErrorResult = result;
}

bool AudioManager::CheckFMODResult(int result, const char* prefix)
{
    if (result == AudioKit::RESULT_OK)
        return true;
    SetLastError(result);
    ErrorString(std::string(prefix) + m_LastErrorString);
    return false;
}

bool AudioManager::InitFMOD()
{
    AudioKit::Debug_SetLevel(DebugLevelFromCommandLine());

    if (!m_FMODSystem)
    {
        AudioKit::Memory_Initialize(nullptr, 0, &AudioKitAlloc, &AudioKitRealloc, &AudioKitFree,
                                    AudioKit::MEMORY_ALL);
        AudioKit::System system;
        if (!CheckFMODResult(g_SystemFactory(&system), "FMOD failed to initialize ... "))
            return false;
        m_FMODSystem = system;
    }

    if (!InitNormal())
        return false;

    if (!CheckFMODResult(m_FMODSystem.setStreamBufferSize(64000, AudioKit::TIMEUNIT_RAWBYTES),
                         "FMOD failed to initialize ... "))
        return false;
    if (!CheckFMODResult(m_FMODSystem.setCallback(&DeviceCallback), "FMOD failed to setup system callbacks ... "))
        return false;
    if (!CheckFMODResult(m_FMODSystem.set3DRolloffCallback(g_MemberCalls.rolloffCallback),
                         "FMOD failed to setup channel callbacks ... "))
        return false;

    const char* groupPrefix = "FMOD failed to setup channel groups ... ";
    if (!CheckFMODResult(m_FMODSystem.getMasterChannelGroup(&m_MasterGroup), groupPrefix))
        return false;
    if (!CheckFMODResult(m_FMODSystem.createChannelGroup("FX_IgnoreVol", &m_ChannelGroup_FX_IgnoreVolume), groupPrefix))
        return false;
    if (!CheckFMODResult(m_FMODSystem.createChannelGroup("FX_UseVol", &m_ChannelGroup_FX_UseVolume), groupPrefix))
        return false;
    if (!CheckFMODResult(m_FMODSystem.createChannelGroup("NoFX_IgnoreVol", &m_ChannelGroup_NoFX_IgnoreVolume),
                         groupPrefix))
        return false;
    if (!CheckFMODResult(m_FMODSystem.createChannelGroup("NoFX_UseVol", &m_ChannelGroup_NoFX_UseVolume), groupPrefix))
        return false;
    if (!CheckFMODResult(m_MasterGroup.addGroup(m_ChannelGroup_FX_IgnoreVolume), groupPrefix))
        return false;
    if (!CheckFMODResult(m_ChannelGroup_FX_IgnoreVolume.addGroup(m_ChannelGroup_FX_UseVolume), groupPrefix))
        return false;
    if (!CheckFMODResult(m_MasterGroup.addGroup(m_ChannelGroup_NoFX_IgnoreVolume), groupPrefix))
        return false;
    if (!CheckFMODResult(m_ChannelGroup_NoFX_IgnoreVolume.addGroup(m_ChannelGroup_NoFX_UseVolume), groupPrefix))
        return false;

    m_ActiveSpeakerMode = m_DefaultSpeakerMode;
    return true;
}

bool AudioManager::InitNormal()
{
    int drivers = 0;
    if (!CheckFMODResult(m_FMODSystem.getNumDrivers(&drivers), "FMOD failed to get number of drivers ... "))
        return false;
    if (drivers == 0)
    {
        if (!CheckFMODResult(m_FMODSystem.setOutput(AudioKit::OUTPUTTYPE_NOSOUND),
                             "FMOD failed to initialize nosound device ... "))
            return false;
    }

    int driver = 0;
    m_FMODSystem.getDriver(&driver);
    if (!CheckFMODResult(m_FMODSystem.getDriverCaps(driver, &m_DriverCaps, nullptr, &m_DriverSpeakerMode),
                         "FMOD failed to get driver capabilities ... "))
        return false;

    // A default outside the kit's modes (0 .. 8) is not asked for: it takes the stereo fallback.
    const int wanted = m_DefaultSpeakerMode;
    const bool known = wanted >= AudioKit::SPEAKERMODE_RAW && wanted <= AudioKit::SPEAKERMODE_MAX;
    const int mode = (m_DriverSpeakerMode >= wanted || wanted == 7) ? wanted : m_DriverSpeakerMode;
    m_ActiveSpeakerMode = mode;
    int result = known ? m_FMODSystem.setSpeakerMode(mode) : AudioKit::RESULT_INVALID_PARAM;
    if (result != AudioKit::RESULT_OK)
    {
        ErrorString("FMOD could not set speaker mode to the one specified in the project settings. Falling back to "
                    "stereo.");
        result = m_FMODSystem.setSpeakerMode(AudioKit::SPEAKERMODE_STEREO);
        m_ActiveSpeakerMode = AudioKit::SPEAKERMODE_STEREO;
    }
    if (!CheckFMODResult(result, "FMOD failed to set speaker mode ... "))
        return false;

    const unsigned flags = HasCommandLineArgument("fmodprofiler") ? unsigned(AudioKit::INIT_ENABLE_PROFILE) : 0u;

    AudioSessionDriverData driverData;
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    const bool overrideIPodMusic = settings && settings->overrideIPodMusic;
    const bool prepareForRecording = settings && settings->prepareIOSForRecording;
    driverData.sessionCategory = prepareForRecording ? 4 : overrideIPodMusic ? 2 : 1;
    driverData.forceSpeakerOutput = false;
    driverData.forceMixWithOthers = !overrideIPodMusic;

    if (m_DSPBufferSize != 0)
    {
        if (!CheckFMODResult(m_FMODSystem.setDSPBufferSize((unsigned)m_DSPBufferSize, 4),
                             "FMOD failed to set DSP Buffer size ... "))
            return false;
    }

    // The mixer thread runs managed code (script clips and filters): it attaches itself for life
    // as it starts and detaches as it ends.
    m_FMODSystem.setThreadHooks(&AudioMixerThreadStarted, &AudioMixerThreadEnding, nullptr);
    // On a fixed frame time a capture's mixer mixes what each update grants (the offline output
    // needs no step).
    int output = AudioKit::OUTPUTTYPE_AUTODETECT;
    if (g_OutputStep > 0.0 && m_FMODSystem.getOutput(&output) == AudioKit::RESULT_OK &&
        output != AudioKit::OUTPUTTYPE_OFFLINE &&
        !CheckFMODResult(m_FMODSystem.setSteppedOutput(true), "FMOD failed to initialize ... "))
        return false;
    m_OutputSteps = m_OutputStepFrames = 0;

    return CheckFMODResult(m_FMODSystem.init(100, flags, &driverData), "FMOD failed to initialize ... ");
}

void AudioManager::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    // The settings come from a file: their checks run before anything reaches the kit.
    CheckConsistency();
    if (!m_FMODSystem)
    {
        InitFMOD();
        m_IsPaused = false;
        if (!m_FMODSystem)
            return;
    }
    if (m_DefaultSpeakerMode != m_ActiveSpeakerMode)
    {
        ReloadFMODSounds();
        if (!m_FMODSystem)
            return;
    }
    m_AppliedVolume = m_Volume;
    if (m_ChannelGroup_FX_UseVolume)
        m_ChannelGroup_FX_UseVolume.setVolume(m_Volume);
    if (m_ChannelGroup_NoFX_UseVolume)
        m_ChannelGroup_NoFX_UseVolume.setVolume(m_Volume);
    m_FMODSystem.set3DSettings(m_DopplerFactor, 1.0f, m_RolloffScale);
}

void AudioManager::Update()
{
    if (!m_FMODSystem)
        return;
    ProcessScheduledSources();
    if (g_MemberCalls.listenerUpdate)
        WalkList(m_Listeners, [](AudioListener& listener) { g_MemberCalls.listenerUpdate(listener); });
    if (g_MemberCalls.sourceUpdate)
        WalkList(m_Sources, [](AudioSource& source) { g_MemberCalls.sourceUpdate(source); });
    if (g_MemberCalls.zoneUpdate)
        WalkList(m_ReverbZones, [](AudioReverbZone& zone) { g_MemberCalls.zoneUpdate(zone); });
    m_FMODSystem.update();
    int output = AudioKit::OUTPUTTYPE_AUTODETECT;
    if (g_OutputStep > 0.0 && m_FMODSystem.getOutput(&output) == AudioKit::RESULT_OK &&
        output != AudioKit::OUTPUTTYPE_OFFLINE)
    {
        // Rounded on the running total: the steps' fractions of a frame never add up to a drift.
        int rate = 44100;
        m_FMODSystem.getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
        ++m_OutputSteps;
        const UInt64 target = (UInt64)std::llround(double(m_OutputSteps) * g_OutputStep * double(rate));
        if (target > m_OutputStepFrames)
            m_FMODSystem.stepOutput(unsigned(target - m_OutputStepFrames));
        m_OutputStepFrames = target;
    }
}

void AudioManager::FixedUpdate()
{
    if (!m_FMODSystem)
        return;
    if (g_MemberCalls.listenerFixedUpdate)
        WalkList(m_Listeners, [](AudioListener& listener) { g_MemberCalls.listenerFixedUpdate(listener); });
    if (g_MemberCalls.sourceFixedUpdate)
        WalkList(m_Sources, [](AudioSource& source) { g_MemberCalls.sourceFixedUpdate(source); });
}

void AudioManager::ProcessScheduledSources()
{
    if (m_ScheduledSources.empty())
        return;
    const UInt64 now = ReadDSPClock(m_FMODSystem);
    WalkList(m_ScheduledSources, [&](AudioSource& source) {
        AudioSourceManagerLinks& links = g_MemberCalls.sourceLinks(source);
        const double delay = links.scheduledDelay;
        AudioKit::Channel channel =
            g_MemberCalls.sourceMainChannel ? g_MemberCalls.sourceMainChannel(source) : AudioKit::Channel();
        if (delay != 0.0)
        {
            int rate = 0;
            m_FMODSystem.getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
            UInt64 start;
            if (delay > 0.0)
                start = DoubleToUInt64Saturated(delay * rate) + m_AccumulatedPauseTicks;
            else
                start = now + DoubleToUInt64Saturated(-delay * rate);
            channel.setDelay(AudioKit::DELAYTYPE_DSPCLOCK_START, (unsigned)(start >> 32), (unsigned)start);
            if (g_MemberCalls.sourceMarkScheduledStart)
                g_MemberCalls.sourceMarkScheduledStart(source);
        }
        const bool paused =
            (g_MemberCalls.sourceIsPaused && g_MemberCalls.sourceIsPaused(source)) || m_IsPaused;
        channel.setPaused(paused);
        links.scheduledNode.RemoveFromList();
        MoveSourceToList(&source, paused);
    });
    m_ScheduledSources.ClearLinksOfAll();
}

void AudioManager::SetPause(bool pause)
{
    if (pause == m_IsPaused)
        return;
    m_IsPaused = pause;
    if (!m_FMODSystem)
        return;
    const UInt64 now = ReadDSPClock(m_FMODSystem);
    if (pause)
    {
        m_PauseStartTicks = now;
        WalkList(m_Sources, [&](AudioSource& source) {
            if (g_MemberCalls.sourceIsPlaying && g_MemberCalls.sourceIsPlaying(source))
            {
                if (g_MemberCalls.sourcePauseForGlobalPause)
                    g_MemberCalls.sourcePauseForGlobalPause(source);
                MoveSourceToList(&source, true);
            }
        });
        return;
    }
    const UInt64 pausedTicks = now - m_PauseStartTicks;
    m_AccumulatedPauseTicks += pausedTicks;
    WalkList(m_PausedSources, [&](AudioSource& source) {
        if (g_MemberCalls.sourceResumeFromGlobalPause)
            g_MemberCalls.sourceResumeFromGlobalPause(source, pausedTicks);
        else
            MoveSourceToList(&source, false);
    });
    if (g_MemberCalls.sourceUnpauseOneShots)
        WalkList(m_Sources, [](AudioSource& source) { g_MemberCalls.sourceUnpauseOneShots(source); });
}

void AudioManager::ReleaseGroups()
{
    AudioKit::ChannelGroup* groups[] = {&m_ChannelGroup_FX_IgnoreVolume, &m_ChannelGroup_NoFX_IgnoreVolume,
                                        &m_ChannelGroup_FX_UseVolume, &m_ChannelGroup_NoFX_UseVolume};
    for (AudioKit::ChannelGroup* group : groups)
    {
        if (*group)
            group->release();
        *group = AudioKit::ChannelGroup();
    }
    m_MasterGroup = AudioKit::ChannelGroup();
}

void AudioManager::CloseFMOD()
{
    if (m_FMODSystem)
    {
        std::vector<Object*> objects;
        if (g_MemberCalls.sourceReleaseKitResources)
        {
            FindAllDerivedObjects(kAudioSourceClassID, &objects, 0);
            for (Object* object : objects)
                g_MemberCalls.sourceReleaseKitResources(*reinterpret_cast<AudioSource*>(object));
        }
        if (g_MemberCalls.listenerReleaseFilterDSPs)
        {
            objects.clear();
            FindAllDerivedObjects(kAudioListenerClassID, &objects, 0);
            for (Object* object : objects)
                g_MemberCalls.listenerReleaseFilterDSPs(*reinterpret_cast<AudioListener*>(object));
        }
        if (g_MemberCalls.zoneReleaseReverb)
        {
            objects.clear();
            FindAllDerivedObjects(kAudioReverbZoneClassID, &objects, 0);
            for (Object* object : objects)
                g_MemberCalls.zoneReleaseReverb(*reinterpret_cast<AudioReverbZone*>(object));
        }
        ReleaseGroups();
        objects.clear();
        FindAllDerivedObjects(AudioClip::ClassID, &objects, 0);
        for (Object* object : objects)
            static_cast<AudioClip*>(object)->ReleaseSounds();
        m_FMODSystem.close();
    }
    DeleteObjectWithLabel(m_ScratchArrays, kMemAudio);
    m_ScratchArrays = nullptr;
}

void AudioManager::ReloadFMODSounds()
{
    CloseFMOD();
    InitFMOD();

    std::vector<Object*> objects;
    FindAllDerivedObjects(AudioClip::ClassID, &objects, 0);
    for (Object* object : objects)
    {
        AudioClip* clip = static_cast<AudioClip*>(object);
        // Script and downloaded clips have no file to come back from: they are made again from what
        // they hold, as clips with their bytes in memory are.
        if (clip->CanRecreateSoundFromMemory())
            clip->RecreateSoundFromMemory();
        else if (PersistentManager* persistent = GetPersistentManager())
            persistent->ReloadFromDisk(*clip);
    }

    objects.clear();
    FindAllDerivedObjects(kMonoBehaviourClassID, &objects, 0);
    if (IAudio* audio = GetIAudio())
    {
        for (Object* object : objects)
        {
            MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(object);
            if (void* dsp = behaviour->GetOrCreateAudioFilter())
                audio->SetFilterDSPBypass(dsp, !behaviour->GetEnabled());
        }
    }

    objects.clear();
    FindAllDerivedObjects(kAudioSourceClassID, &objects, 0);
    for (Object* object : objects)
        object->OnAfterLoad(0);

    if (g_MemberCalls.listenerApplyFilters)
        WalkList(m_Listeners, [](AudioListener& listener) { g_MemberCalls.listenerApplyFilters(listener); });
    if (g_MemberCalls.zoneRecreateReverb)
        WalkList(m_ReverbZones, [](AudioReverbZone& zone) { g_MemberCalls.zoneRecreateReverb(zone); });
}

AudioKit::Channel AudioManager::PlaySound(AudioKit::Sound sound, bool paused)
{
    if (!m_FMODSystem)
        return AudioKit::Channel();
    AudioKit::Channel channel;
    const int result = m_FMODSystem.playSound(-1, sound, paused || m_IsPaused, &channel);
    if (result != AudioKit::RESULT_OK)
    {
        SetLastError(result);
        return AudioKit::Channel();
    }
    return channel;
}

void AudioManager::UpdateListenerAttributes(const Vector3f& position, const Vector3f& velocity, const Vector3f& up,
                                            const Vector3f& forward)
{
    if (!m_FMODSystem)
        return;
    const AudioKit::Vector p{position.x, position.y, position.z};
    const AudioKit::Vector v{velocity.x, velocity.y, velocity.z};
    const AudioKit::Vector f{forward.x, forward.y, forward.z};
    const AudioKit::Vector u{up.x, up.y, up.z};
    m_FMODSystem.set3DListenerAttributes(0, &p, &v, &f, &u);
}

int AudioManager::GetVelocityUpdateMode(Corva::GameObject* gameObject)
{
    for (Corva::GameObject* current = gameObject; current;)
    {
        for (int i = 0; i < current->GetComponentCount(); ++i)
        {
            if (Object::IsDerivedFrom(current->GetComponentClassIDAtIndex(i), kRigidbodyClassID))
                return 1;
        }
        Transform* transform = current->GetTransform();
        Transform* parent = transform ? transform->GetParent() : nullptr;
        current = parent ? parent->GetGameObject() : nullptr;
    }
    return 2;
}

void AudioManager::AddAudioListener(AudioListener* listener)
{
    if (listener && g_MemberCalls.listenerNode)
        m_Listeners.push_back(g_MemberCalls.listenerNode(*listener));
}

void AudioManager::RemoveAudioListener(AudioListener* listener)
{
    if (listener && g_MemberCalls.listenerNode)
        g_MemberCalls.listenerNode(*listener).RemoveFromList();
}

AudioListener* AudioManager::GetFirstListener()
{
    ListNode<AudioListener>* first = m_Listeners.first();
    return first ? first->GetData() : nullptr;
}

void AudioManager::AddReverbZone(AudioReverbZone* zone)
{
    if (zone && g_MemberCalls.zoneNode)
        m_ReverbZones.push_back(g_MemberCalls.zoneNode(*zone));
}

void AudioManager::RemoveReverbZone(AudioReverbZone* zone)
{
    if (zone && g_MemberCalls.zoneNode)
        g_MemberCalls.zoneNode(*zone).RemoveFromList();
}

void AudioManager::ScheduleSource(AudioSource* source, double delay)
{
    if (!source || !g_MemberCalls.sourceLinks)
        return;
    AudioSourceManagerLinks& links = g_MemberCalls.sourceLinks(*source);
    links.scheduledNode.RemoveFromList();
    links.scheduledDelay = delay;
    m_ScheduledSources.push_back(links.scheduledNode);
}

void AudioManager::MoveSourceToList(AudioSource* source, bool paused)
{
    if (!source || !g_MemberCalls.sourceLinks)
        return;
    AudioSourceManagerLinks& links = g_MemberCalls.sourceLinks(*source);
    (paused ? m_PausedSources : m_Sources).push_back(links.node);
}

void AudioManager::RemoveSource(AudioSource* source)
{
    if (!source || !g_MemberCalls.sourceLinks)
        return;
    AudioSourceManagerLinks& links = g_MemberCalls.sourceLinks(*source);
    links.scheduledNode.RemoveFromList();
    links.node.RemoveFromList();
}

AudioScratchArrays* AudioManager::GetScratchArrays()
{
    if (!m_ScratchArrays && m_FMODSystem)
        m_ScratchArrays = NewObjectWithLabel<AudioScratchArrays>(kMemAudio, m_FMODSystem);
    return m_ScratchArrays;
}
