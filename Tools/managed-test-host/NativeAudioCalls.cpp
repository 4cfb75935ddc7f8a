// The test calls of the audio topic: the clock's time scale, how many clips are alive, and the clip
// callbacks invoked by name from a thread of its own attached to the runtime, as the audio
// engine's mixing thread invokes them.
#include <thread>

#include <mono/metadata/object.h>
#include <mono/metadata/threads.h>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"
#include "Tools/managed-test-host/NativeTestCalls.h"

namespace
{
void SetTimeScale(float scale)
{
    if (TimeManager* time = GetTimeManager())
        time->SetTimeScale(scale);
}

int LiveAudioClipCount()
{
    return FindAllDerivedObjects(AudioClip::ClassID, nullptr, 0);
}

// How many one-shots the source is playing now; -1 for none or a destroyed source.
int AudioSourceOneShotCount(MonoObject* source)
{
    AudioSource* native = ScriptingObjectToObject<AudioSource>(source);
    return native ? (int)native->GetOneShots().size() : -1;
}

// The method of the clip's class by this name, invoked with one argument on an attached thread;
// false when there is no such method or it raised.
bool InvokeOnMixingThread(MonoObject* clip, const char* name, void* argument)
{
    if (!clip)
        return false;
    MonoMethod* method = mono_class_get_method_from_name(mono_object_get_class(clip), name, 1);
    if (!method)
        return false;
    // Held by a pinning handle while the other thread uses it: the collector may run meanwhile.
    const uint32_t handle = mono_gchandle_new(clip, true);
    bool ok = false;
    std::thread mixer([&] {
        MonoThread* thread = mono_thread_attach(mono_get_root_domain());
        void* arguments[] = {argument};
        MonoObject* exception = nullptr;
        mono_runtime_invoke(method, mono_gchandle_get_target(handle), arguments, &exception);
        ok = exception == nullptr;
        mono_thread_detach(thread);
    });
    mixer.join();
    mono_gchandle_free(handle);
    return ok;
}

bool InvokeClipReader(MonoObject* clip, MonoArray* data)
{
    return InvokeOnMixingThread(clip, "InvokePCMReaderCallback_Internal", data);
}

bool InvokeClipSetPosition(MonoObject* clip, int position)
{
    return InvokeOnMixingThread(clip, "InvokePCMSetPositionCallback_Internal", &position);
}

const InternalCallEntry kNativeAudioCalls[] = {
    {"CorvaTests.Native::SetTimeScale", (const void*)&SetTimeScale},
    {"CorvaTests.Native::LiveAudioClipCount", (const void*)&LiveAudioClipCount},
    {"CorvaTests.Native::AudioSourceOneShotCount", (const void*)&AudioSourceOneShotCount},
    {"CorvaTests.Native::InvokeClipReader", (const void*)&InvokeClipReader},
    {"CorvaTests.Native::InvokeClipSetPosition", (const void*)&InvokeClipSetPosition},
};
} // namespace

void AddNativeAudioCalls()
{
    AddInternalCallTable(MakeInternalCallTable(kNativeAudioCalls));
}
