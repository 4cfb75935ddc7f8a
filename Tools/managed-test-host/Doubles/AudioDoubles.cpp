// Doubles of the clip and source calls the audio module will register, written from what it will
// do: each records its call and answers what a clip of the test's length would. Until that module
// registers its AudioSource class, AudioSource also has a stand-in native class here, a behaviour
// that does nothing, so that AddComponent(typeof(AudioSource)) gives scripts a source to call.
// The module removes the stand-in when it registers the real class.
#include "Tools/managed-test-host/Doubles/AudioDoubles.h"

#include <cstdio>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/GameObjects/Behaviour.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Tools/managed-test-host/ScriptedDoubles.h"

namespace
{
std::string g_Calls;
float g_ClipLength = 1.0f;

void Record(const char* call, const std::string& arguments = std::string())
{
    g_Calls += call;
    if (!arguments.empty())
        g_Calls += " " + arguments;
    g_Calls += "\n";
}

std::string Number(double value)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%.9g", value);
    return text;
}

constexpr int kAudioSourceClassID = 82;
constexpr int kAudioBehaviourClassID = 180;

class AudioSourceStandIn : public Behaviour
{
public:
    AudioSourceStandIn(int label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    int GetDynamicClassID() const override { return kAudioSourceClassID; }
    void AddToManager() override {}
    void RemoveFromManager() override {}
};

Object* ProduceAudioSourceStandIn(int label, ObjectCreationMode mode)
{
    return CorvaProduceObject<AudioSourceStandIn, false>(label, mode);
}

// Class IDs register in ascending order, so the abstract audio behaviour base is not there yet.
void RegisterAudioSourceStandIn()
{
    if (!Object::FindClassRecord(kAudioBehaviourClassID))
        Object::RegisterClass(kAudioBehaviourClassID, Behaviour::ClassID, "AudioBehaviour", 0, nullptr, true);
    Object::RegisterClass(kAudioSourceClassID, kAudioBehaviourClassID, "AudioSource", (int)sizeof(AudioSourceStandIn),
                          &ProduceAudioSourceStandIn, false);
}

// A clip made as the module makes one: a managed AudioClip; this double has no native clip.
MonoObject* AudioClip_Construct_Internal()
{
    Record("AudioClip::Construct_Internal");
    MonoManager* manager = GetMonoManagerIfExists();
    MonoClass* klass = manager ? manager->FindEngineClass("AudioClip", false) : nullptr;
    if (!klass)
        return nullptr;
    MonoObject* clip = mono_object_new(mono_domain_get(), klass);
    mono_runtime_object_init(clip);
    return clip;
}

void AudioClip_Init_Internal(MonoObject*, MonoString* name, int lengthSamples, int channels, int frequency,
                             int is3D, int stream)
{
    Record("AudioClip::Init_Internal", ScriptingStringToStd(name) + " " + std::to_string(lengthSamples) + " " +
                                           std::to_string(channels) + " " + std::to_string(frequency) + " " +
                                           std::to_string((is3D & 0xFFFF) != 0) + " " +
                                           std::to_string((stream & 0xFFFF) != 0));
}

float AudioClip_get_length(MonoObject*)
{
    Record("AudioClip::get_length");
    return g_ClipLength;
}

void AudioSource_set_clip(MonoObject*, MonoObject* clip)
{
    Record("AudioSource::set_clip", clip ? "clip" : "null");
}

void AudioSource_set_volume(MonoObject*, float volume)
{
    Record("AudioSource::set_volume", Number(volume));
}

void AudioSource_Play(MonoObject*, uint64_t delay)
{
    Record("AudioSource::Play", std::to_string(delay));
}

const InternalCallEntry kAudioDoubles[] = {
    {"CorvaEngine.AudioClip::Construct_Internal", (const void*)&AudioClip_Construct_Internal},
    {"CorvaEngine.AudioClip::Init_Internal", (const void*)&AudioClip_Init_Internal},
    {"CorvaEngine.AudioClip::get_length", (const void*)&AudioClip_get_length},
    {"CorvaEngine.AudioSource::set_clip", (const void*)&AudioSource_set_clip},
    {"CorvaEngine.AudioSource::set_volume", (const void*)&AudioSource_set_volume},
    {"CorvaEngine.AudioSource::Play", (const void*)&AudioSource_Play},
};

struct AddAudioDoubles
{
    AddAudioDoubles() { AddScriptedDoubleTable(MakeInternalCallTable(kAudioDoubles)); }
} g_AddAudioDoubles;
} // namespace

const std::string& AudioDoubleCalls()
{
    return g_Calls;
}

void ClearAudioDoubleCalls()
{
    g_Calls.clear();
}

void SetAudioDoubleClipLength(float seconds)
{
    g_ClipLength = seconds;
}

void AddAudioSourceStandInClass()
{
    if (!Object::HasClassCallbacks(kAudioSourceClassID))
        Object::RegisterClassCallbacks(kAudioSourceClassID, &RegisterAudioSourceStandIn, nullptr, nullptr, nullptr);
}
