// The test calls of the audio topic: the clock's time scale, what the audio doubles recorded, and
// the clip callbacks invoked by name from a thread of its own attached to the runtime, as the
// audio engine's mixing thread will invoke them.
#include <thread>

#include <mono/metadata/object.h>
#include <mono/metadata/threads.h>

#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Tools/managed-test-host/Doubles/AudioDoubles.h"
#include "Tools/managed-test-host/NativeTestCalls.h"

namespace
{
void SetTimeScale(float scale)
{
    if (TimeManager* time = GetTimeManager())
        time->SetTimeScale(scale);
}

MonoString* RecordedAudioCalls()
{
    return CreateScriptingStringFromStd(AudioDoubleCalls());
}

void ClearRecordedAudioCalls()
{
    ClearAudioDoubleCalls();
}

void SetDoubledClipLength(float seconds)
{
    SetAudioDoubleClipLength(seconds);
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
    {"CorvaTests.Native::RecordedAudioCalls", (const void*)&RecordedAudioCalls},
    {"CorvaTests.Native::ClearRecordedAudioCalls", (const void*)&ClearRecordedAudioCalls},
    {"CorvaTests.Native::SetDoubledClipLength", (const void*)&SetDoubledClipLength},
    {"CorvaTests.Native::InvokeClipReader", (const void*)&InvokeClipReader},
    {"CorvaTests.Native::InvokeClipSetPosition", (const void*)&InvokeClipSetPosition},
};
} // namespace

void AddNativeAudioCalls()
{
    AddInternalCallTable(MakeInternalCallTable(kNativeAudioCalls));
    AddAudioSourceStandInClass();
}
