// CorvaEngine.AudioClip and CorvaEngine.AudioSource: a clip's shape, its samples and script clips;
// a source's volume, pitch, clip, playing, pausing and one-shots.
#include <cmath>

#include <mono/metadata/object.h>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioKitLog.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"

namespace
{
// The raising conversion: a null or destroyed clip ends in a script exception here, so the callers
// can use the reference without testing it.
AudioClip& Clip(MonoObject* self)
{
    return *ScriptingObjectToObjectOrRaise<AudioClip>(self);
}

// As Clip, but for sources. Where a missing source must not raise, set_pitch uses the plain
// ScriptingObjectToObject and tests the result.
AudioSource& Source(MonoObject* self)
{
    return *ScriptingObjectToObjectOrRaise<AudioSource>(self);
}

// Whole frames an array of floats holds for the clip; a clip without channels (no sound yet) has
// room for none.
int FramesInArray(AudioClip& clip, MonoArray* data)
{
    // The division drops a partial last frame: 7 floats for a stereo clip are 3 frames and the
    // last float is left alone. The test on channels also keeps a clip without sound from dividing
    // by zero.
    const int channels = clip.GetChannelCount();
    return channels > 0 ? ScriptingArrayLength(data) / channels : 0;
}

float AudioClip_get_length(MonoObject* self) { return Clip(self).GetLengthSeconds(); }
int AudioClip_get_samples(MonoObject* self) { return (int)Clip(self).GetSampleCount(); }
int AudioClip_get_channels(MonoObject* self) { return Clip(self).GetChannelCount(); }
int AudioClip_get_frequency(MonoObject* self) { return Clip(self).GetFrequency(); }
// More than a getter: for a web clip that is not loaded yet, ReloadIfNeeded tries to build the
// sound, so polling this property is what makes a finished download playable. Bools go back as one
// byte, the size of a managed bool.
unsigned char AudioClip_get_isReadyToPlay(MonoObject* self) { return Clip(self).ReloadIfNeeded() ? 1 : 0; }

// Offsets are the clip's business here: outside the sample data its lock refuses and it warns.
void AudioClip_GetData(MonoObject* self, MonoArray* data, int offsetSamples)
{
    // The clip is resolved before the array is tested, so a dead clip is reported ahead of a null
    // array.
    AudioClip& clip = Clip(self);
    if (!data)
        RaiseNullReferenceException("(null)");
    clip.GetData(ScriptingArrayElements<float>(data), FramesInArray(clip, data), offsetSamples);
}

void AudioClip_SetData(MonoObject* self, MonoArray* data, int offsetSamples)
{
    // Stricter than GetData: a bad offset or array raises instead of warning. A clip with no sound
    // has a sample count of 0, so even offset 0 is refused. The unsigned cast is reached by
    // non-negative offsets alone, as the sign is tested first.
    AudioClip& clip = Clip(self);
    if (offsetSamples < 0 || (unsigned)offsetSamples >= clip.GetSampleCount())
        RaiseArgumentException("AudioClip.SetData failed; invalid offsetSamples");
    if (!data || ScriptingArrayLength(data) == 0)
        RaiseArgumentException("AudioClip.SetData failed; invalid data");
    clip.SetData(ScriptingArrayElements<float>(data), FramesInArray(clip, data), offsetSamples);
}

// Makes an empty clip and returns its script wrapper. It has no channels, length or sound until
// AudioClip_Init_Internal is called on it.
MonoObject* AudioClip_Construct_Internal()
{
    Object* clip = Object::Produce(AudioClip::ClassID, 0, kMemAudio, kCreateAndRegister);
    return ScriptingWrapperFor(clip);
}

void AudioClip_Init_Internal(MonoObject* self, MonoString* name, int lengthSamples, int channels, int frequency,
                             int is3D, int stream)
{
    // Taking the low 16 bits as signed turns 0x10002 into 2 channels and 0xFFFF into -1;
    // CreateUserSound then refuses the negative count.
    AudioClip& clip = Clip(self);
    // Only the low 16 bits of the channel count are the count, as a signed value.
    const int channelCount = (int)(SInt16)(channels & 0xFFFF);
    // The result is dropped, so refused settings show up as a logged error and a silent clip, not
    // as a script exception. A null name becomes an empty one.
    clip.CreateUserSound(name ? ScriptingStringToStd(name) : std::string(), lengthSamples, channelCount, frequency,
                         ScriptingBoolToBool(is3D), ScriptingBoolToBool(stream));
}

float AudioSource_get_volume(MonoObject* self) { return Source(self).GetVolume(); }
void AudioSource_set_volume(MonoObject* self, float value) { Source(self).SetVolume(value); }
float AudioSource_get_pitch(MonoObject* self) { return Source(self).GetPitch(); }

void AudioSource_set_pitch(MonoObject* self, float value)
{
    // Non-finite values are caught before the source is resolved with the raising conversion. A
    // missing source therefore gets the warning with instance 0 here, while a finite value on it
    // raises below.
    if (std::isinf(value) || std::isnan(value))
    {
        AudioSource* source = ScriptingObjectToObject<AudioSource>(self);
        LogAudioWarning(std::isinf(value) ? "Attempt to set pitch to infinite value from script ignored!"
                                          : "Attempt to set pitch to NaN value from script ignored!",
                        source ? source->GetInstanceID() : 0);
        return;
    }
    Source(self).SetPitch(value);
}

MonoObject* AudioSource_get_clip(MonoObject* self) { return ScriptingWrapperFor(Source(self).GetAudioClip()); }

void AudioSource_set_clip(MonoObject* self, MonoObject* clip)
{
    // The source must exist, but the clip takes the non-raising conversion, so that a script can
    // assign null.
    Source(self).SetAudioClip(ScriptingObjectToObject<AudioClip>(clip));
}

// The delay is in samples at 44,100 Hz, relative to now.
void AudioSource_Play(MonoObject* self, UInt64 delay)
{
    AudioSource& source = Source(self);
    if (delay != 0)
        LogAudioWarning("Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!",
                        source.GetInstanceID());
    // A delay is passed as negative seconds: 22050 samples become -0.5. Without a delay the result
    // is -0.0, which compares equal to 0.
    source.Play(-((double)delay / 44100.0));
}

void AudioSource_Stop(MonoObject* self) { Source(self).Stop(true); }
void AudioSource_INTERNAL_CALL_Pause(MonoObject* self) { Source(self).Pause(); }
unsigned char AudioSource_get_isPlaying(MonoObject* self) { return Source(self).IsPlaying() ? 1 : 0; }

void AudioSource_PlayOneShot(MonoObject* self, MonoObject* clip, float volumeScale)
{
    // Resolving the source first means a dead source raises even when the clip is null; a null
    // clip on a live source is ignored without a message.
    AudioSource& source = Source(self);
    if (AudioClip* native = ScriptingObjectToObject<AudioClip>(clip))
        source.PlayOneShot(*native, volumeScale);
}

void AudioSource_set_loop(MonoObject* self, int value) { Source(self).SetLoop(ScriptingBoolToBool(value)); }
void AudioSource_set_playOnAwake(MonoObject* self, int value) { Source(self).SetPlayOnAwake(ScriptingBoolToBool(value)); }
void AudioSource_set_bypassEffects(MonoObject* self, int value)
{
    Source(self).SetBypassEffects(ScriptingBoolToBool(value));
}

// Pairs the managed method's full name with its native function. The cast to a plain pointer hides
// the signature from the compiler, so a changed parameter or return type has to be matched by hand
// on the managed side. The names must match exactly too, including the INTERNAL_CALL_ prefix on
// Pause.
const InternalCallEntry kAudioCalls[] = {
    {"CorvaEngine.AudioClip::get_length", (const void*)&AudioClip_get_length},
    {"CorvaEngine.AudioClip::get_samples", (const void*)&AudioClip_get_samples},
    {"CorvaEngine.AudioClip::get_channels", (const void*)&AudioClip_get_channels},
    {"CorvaEngine.AudioClip::get_frequency", (const void*)&AudioClip_get_frequency},
    {"CorvaEngine.AudioClip::get_isReadyToPlay", (const void*)&AudioClip_get_isReadyToPlay},
    {"CorvaEngine.AudioClip::GetData", (const void*)&AudioClip_GetData},
    {"CorvaEngine.AudioClip::SetData", (const void*)&AudioClip_SetData},
    {"CorvaEngine.AudioClip::Construct_Internal", (const void*)&AudioClip_Construct_Internal},
    {"CorvaEngine.AudioClip::Init_Internal", (const void*)&AudioClip_Init_Internal},
    {"CorvaEngine.AudioSource::get_volume", (const void*)&AudioSource_get_volume},
    {"CorvaEngine.AudioSource::set_volume", (const void*)&AudioSource_set_volume},
    {"CorvaEngine.AudioSource::get_pitch", (const void*)&AudioSource_get_pitch},
    {"CorvaEngine.AudioSource::set_pitch", (const void*)&AudioSource_set_pitch},
    {"CorvaEngine.AudioSource::get_clip", (const void*)&AudioSource_get_clip},
    {"CorvaEngine.AudioSource::set_clip", (const void*)&AudioSource_set_clip},
    {"CorvaEngine.AudioSource::Play", (const void*)&AudioSource_Play},
    {"CorvaEngine.AudioSource::Stop", (const void*)&AudioSource_Stop},
    {"CorvaEngine.AudioSource::INTERNAL_CALL_Pause", (const void*)&AudioSource_INTERNAL_CALL_Pause},
    {"CorvaEngine.AudioSource::get_isPlaying", (const void*)&AudioSource_get_isPlaying},
    {"CorvaEngine.AudioSource::PlayOneShot", (const void*)&AudioSource_PlayOneShot},
    {"CorvaEngine.AudioSource::set_loop", (const void*)&AudioSource_set_loop},
    {"CorvaEngine.AudioSource::set_playOnAwake", (const void*)&AudioSource_set_playOnAwake},
    {"CorvaEngine.AudioSource::set_bypassEffects", (const void*)&AudioSource_set_bypassEffects},
};
// Nine clip calls and fourteen source calls. Adding or removing an entry stops the build until
// this count is changed with it.
static_assert(sizeof(kAudioCalls) / sizeof(kAudioCalls[0]) == 23);
} // namespace

// Has to run before a script uses these methods, because Mono finds an internal call by its
// registered name.
void AddAudioBindings()
{
    AddInternalCallTable(MakeInternalCallTable(kAudioCalls));
}
