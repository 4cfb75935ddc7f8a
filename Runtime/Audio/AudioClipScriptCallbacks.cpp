// Script clips: the kit pulls their samples through the managed object's PCM reader, on the mixer
// thread, in the first scratch array; the set-position callback tells the script where playback
// jumped to.
#include <cstring>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioScratchArrays.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingThreads.h"

namespace
{
AudioClip* ClipOfSound(AudioKit::Sound sound)
{
    void* userData = nullptr;
    sound.getUserData(&userData);
    return static_cast<AudioClip*>(userData);
}

// The mixer thread attaches itself for life; a kit thread that did not (the offline renderer is
// the caller's own thread) takes a counted attachment around the call.
class CallbackAttachment
{
public:
    CallbackAttachment()
    {
        if (!IsScriptingThreadAttached())
            AttachScriptingThreadIfNotMain(m_Attachment);
    }
    ~CallbackAttachment()
    {
        if (m_Attachment)
            DetachScriptingThread();
    }
    bool Attached() const { return IsScriptingThreadAttached(); }

private:
    MonoThread* m_Attachment = nullptr;
};
} // namespace

void AudioClip::LookUpScriptClipMethods()
{
    m_PCMReaderMethod = nullptr;
    m_PCMSetPositionMethod = nullptr;
    ScriptingManager* scripting = GetScriptingManager();
    if (!scripting || !GetCachedScriptingObject())
        return;
    m_PCMReaderMethod = scripting->GetMethodOrLog("CorvaEngine.dll", "CorvaEngine", "AudioClip",
                                                  "InvokePCMReaderCallback_Internal");
    m_PCMSetPositionMethod = scripting->GetMethodOrLog("CorvaEngine.dll", "CorvaEngine", "AudioClip",
                                                       "InvokePCMSetPositionCallback_Internal");
}

int AudioClip::PCMReadCallback(AudioKit::Sound sound, void* data, unsigned dataLength)
{
    AudioClip* clip = ClipOfSound(sound);
    // Silence unless the reader fills the request: a reader that throws leaves no stale bytes.
    std::memset(data, 0, dataLength);
    if (!clip || !clip->m_PCMReaderMethod || !clip->GetCachedScriptingObject())
        return AudioKit::RESULT_OK;
    AudioManager* manager = GetAudioManagerIfExists();
    AudioScratchArrays* arrays = manager ? manager->GetScratchArrays() : nullptr;
    if (!arrays)
        return AudioKit::RESULT_OK;
    CallbackAttachment attachment;
    if (!attachment.Attached())
        return AudioKit::RESULT_OK;
    const int count = (int)(dataLength / 4);
    MonoArray* array = arrays->GetArray(AudioScratchArrays::kScriptClipArray, count);
    if (!array)
        return AudioKit::RESULT_OK;
    ScriptingInvocation invocation(clip->m_PCMReaderMethod);
    invocation.object = ToMonoObject(clip->GetCachedScriptingObject());
    invocation.contextInstanceID = clip->GetInstanceID();
    invocation.arguments.AddArray(array);
    MonoObject* exception = nullptr;
    invocation.InvokeWithException(&exception);
    if (!exception)
        std::memcpy(data, ScriptingArrayElements<float>(array), (size_t)count * 4);
    return AudioKit::RESULT_OK;
}

int AudioClip::PCMSetPositionCallback(AudioKit::Sound sound, int, unsigned position, unsigned)
{
    AudioClip* clip = ClipOfSound(sound);
    if (!clip || !clip->m_PCMSetPositionMethod || !clip->GetCachedScriptingObject())
        return AudioKit::RESULT_OK;
    CallbackAttachment attachment;
    if (!attachment.Attached())
        return AudioKit::RESULT_OK;
    ScriptingInvocation invocation(clip->m_PCMSetPositionMethod);
    invocation.object = ToMonoObject(clip->GetCachedScriptingObject());
    invocation.contextInstanceID = clip->GetInstanceID();
    invocation.arguments.AddInt((int)position);
    MonoObject* exception = nullptr;
    invocation.InvokeWithException(&exception);
    return AudioKit::RESULT_OK;
}
