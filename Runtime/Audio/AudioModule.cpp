/*
 * Forwards the engine's audio calls to the audio manager, the clips and the script filters, and
 * registers the audio classes. Calls that need the manager look it up each time and do nothing
 * while there is none. The two clip creators share one pattern: produce a clip, fill it from the
 * request, and destroy it again if filling fails. Script filters and their units cross the
 * interface as void pointers and are cast back here unchecked, so callers must hand back exactly
 * what they were given. At start-up the classes are registered before the single module instance
 * is installed.
 */
#include "Runtime/Audio/AudioModule.h"

#include <string>

#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioChorusFilter.h"
#include "Runtime/Audio/AudioDistortionFilter.h"
#include "Runtime/Audio/AudioEchoFilter.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioHighPassFilter.h"
#include "Runtime/Audio/AudioLowPassFilter.h"
#include "Runtime/Audio/AudioReverbFilter.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/Video/BaseVideoTexture.h"
#include "Runtime/Audio/Video/WebCamTexture.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Modules/RuntimeInitRegistry.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Core/Objects/ObjectMemory.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Player/WebRequest/WWW.h"

namespace
{
// The clip is registered as an object as soon as it is produced, so a caller that cannot fill it
// has to destroy it. The reset gives it default settings before the caller adds its own.
AudioClip* NewRuntimeClip()
{
    // Produced without an instance ID, the clip gets a runtime one.
    AudioClip* clip = static_cast<AudioClip*>(Object::Produce(AudioClip::ClassID, 0, kMemAudio, kCreateAndRegister));
    if (!clip)
        return nullptr;
    clip->ResetToDefaults();
    return clip;
}

std::string LastPathComponent(const std::string& url)
{
    // The query or fragment is cut off first, since a slash inside it would otherwise count as the
    // last one. find returns npos, the largest size_t, for a missing mark, so min picks whichever
    // mark exists, or the whole string. Example: "music/a.ogg?x=1/2" is cut at 11 to "music/a.ogg"
    // and gives "a.ogg". A path ending in a slash gives an empty name.
    const std::string path = url.substr(0, std::min(url.find('?'), url.find('#')));
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
} // namespace

void AudioModule::SetPause(bool paused)
{
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->SetPause(paused);
}

void AudioModule::FixedUpdate()
{
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->FixedUpdate();
}

void AudioModule::Update()
{
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->Update();
}

void AudioModule::StopVideoTextures()
{
    ::StopVideoTextures();
}

void AudioModule::UpdateVideoTextures()
{
    ::UpdateVideoTextures();
}

void AudioModule::PauseVideoTextures()
{
    ::PauseVideoTextures();
}

Object* AudioModule::CreateAudioClipFromWWW(WWW& request, bool threeD, bool stream, int soundType)
{
    AudioClip* clip = NewRuntimeClip();
    if (!clip)
        return nullptr;
    // Set ahead of InitStream so that the clip already has its 3D setting while the stream is set
    // up.
    clip->Set3D(threeD);
    if (clip->InitStream(&request, stream, soundType))
        return clip;
    // Dropping the pointer would not be enough: the registered clip would live on with no sound in
    // it.
    DestroySingleObject(clip);
    return nullptr;
}

Object* AudioModule::CreateOggAudioClipFromWWWData(WWW& request)
{
    AudioClip* clip = NewRuntimeClip();
    if (!clip)
        return nullptr;
    clip->SetName(LastPathComponent(request.GetUrl() ? request.GetUrl() : "").c_str());
    const uint8_t* data = request.GetData();
    // Null data counts as size 0, and size 0 skips InitFromMemory, so an empty download ends in
    // the destroy path and returns null.
    const size_t size = data ? request.GetSize() : 0;
    if (size > 0 && clip->InitFromMemory(data, size, false, false, AudioClip::kCompressedInMemory, false,
                                         AudioKit::SOUND_TYPE_OGGVORBIS, AudioKit::SOUND_FORMAT_PCM16))
        return clip;
    DestroySingleObject(clip);
    return nullptr;
}

bool AudioModule::IsFormatSupported(const char* path)
{
    // A null path is looked up as an empty one. Ogg Vorbis is a known type but still answers false
    // here; CreateOggAudioClipFromWWWData is the separate way in for such data.
    const int type = AudioClip::SoundTypeFromExtension(path ? path : "");
    return type != AudioKit::SOUND_TYPE_UNKNOWN && type != AudioKit::SOUND_TYPE_OGGVORBIS;
}

void AudioModule::AudioManagerAwakeFromLoad(int loadMode)
{
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->OnAfterLoad(loadMode);
}

void* AudioModule::GetOrCreateFilterDSP(void* filter)
{
    // Creates the unit on first need, whereas GetFilterDSP only reports one that exists. Both
    // answer null for a null filter.
    return filter ? static_cast<AudioCustomFilter*>(filter)->GetOrCreateDSP() : nullptr;
}

void* AudioModule::CreateScriptFilter(Object& behaviour)
{
    // The cast is unchecked, so behaviour must really be a MonoBehaviour. The caller owns the
    // filter and gives it back through DestroyScriptFilter, which frees it under the same memory
    // label.
    return NewObjectWithLabel<AudioCustomFilter>(kMemAudio, static_cast<MonoBehaviour*>(&behaviour));
}

void* AudioModule::GetFilterDSP(void* filter)
{
    return filter ? static_cast<AudioCustomFilter*>(filter)->GetDSPIfExists() : nullptr;
}

void AudioModule::SetFilterDSPBypass(void* dsp, bool bypass)
{
    if (!dsp)
        return;
    // dsp is the address of a kit handle, not the handle itself, so that handle must still exist
    // at the time of the call.
    AudioKit::DSP& unit = *static_cast<AudioKit::DSP*>(dsp);
    // A unit that belongs to a script filter also passes the state on to it, inverted: bypass true
    // means owner enabled false. Other units only get the kit's bypass.
    if (AudioCustomFilter* filter = AudioCustomFilter::FromDSP(unit))
        filter->SetOwnerEnabled(!bypass);
    unit.setBypass(bypass);
}

void AudioModule::DestroyScriptFilter(void* filter)
{
    DeleteObjectWithLabel(static_cast<AudioCustomFilter*>(filter), kMemAudio);
}

namespace
{
// The start-up callback runs once the classes are registered (message handlers among them).
void RegisterClassOnce(int classID, ClassCallback registerClass, ClassCallback initialize = nullptr)
{
    // Makes repeated registration harmless: a base already registered through a derived class is
    // skipped, and so is a whole second run of RegisterAudioClasses.
    if (!Object::HasClassCallbacks(classID))
        Object::RegisterClassCallbacks(classID, registerClass, initialize, nullptr, nullptr);
}

AudioModule g_AudioModule;
} // namespace

void RegisterAudioClasses()
{
    // Each class registers its base first when that is not registered yet.
    RegisterClassOnce(AudioManager::ClassID, &AudioManager::RegisterClass);
    RegisterClassOnce(AudioListener::ClassID, &AudioListener::RegisterClass, &AudioListener::InitializeClass);
    RegisterClassOnce(AudioSource::ClassID, &AudioSource::RegisterClass, &AudioSource::InitializeClass);
    RegisterClassOnce(AudioClip::ClassID, &AudioClip::RegisterClass);
    RegisterClassOnce(AudioBehaviour::ClassID, &AudioBehaviour::RegisterClass);
    RegisterClassOnce(AudioReverbFilter::ClassID, &AudioReverbFilter::RegisterClass);
    RegisterClassOnce(AudioHighPassFilter::ClassID, &AudioHighPassFilter::RegisterClass);
    RegisterClassOnce(AudioChorusFilter::ClassID, &AudioChorusFilter::RegisterClass);
    // Like the listener and the source, the zone has a start-up callback; it fills in the zone
    // entries of the member call table.
    RegisterClassOnce(AudioReverbZone::ClassID, &AudioReverbZone::RegisterClass, &AudioReverbZone::InitializeClass);
    RegisterClassOnce(AudioEchoFilter::ClassID, &AudioEchoFilter::RegisterClass);
    RegisterClassOnce(AudioLowPassFilter::ClassID, &AudioLowPassFilter::RegisterClass);
    RegisterClassOnce(AudioDistortionFilter::ClassID, &AudioDistortionFilter::RegisterClass);
    RegisterClassOnce(AudioFilter::ClassID, &AudioFilter::RegisterClass);
    RegisterClassOnce(WebCamTexture::ClassID, &WebCamTexture::RegisterClass);
}

void RegisterAudioModule()
{
    // The classes are registered right away as well as through the registry entry below; whichever
    // run comes second finds them present.
    RegisterAudioClasses();
    // Its cleanup has nothing to do.
    RuntimeInitCleanupRegistry::Add({&RegisterAudioClasses, nullptr});
    // Installed last, so that whoever reaches audio through the interface can already produce
    // clips.
    SetIAudio(&g_AudioModule);
}
