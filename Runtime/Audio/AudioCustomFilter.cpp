#include "Runtime/Audio/AudioCustomFilter.h"

#include <algorithm>
#include <cstring>

#include <mono/metadata/appdomain.h>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioScratchArrays.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/AudioKitLog.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingThreads.h"

namespace
{
// The mixer thread is attached for life; the offline renderer is the main thread; any other kit
// thread takes a counted attachment in the filter's domain around the call.
class FilterAttachment
{
public:
    explicit FilterAttachment(MonoDomain* domain)
    {
        if (!IsScriptingThreadAttached() && domain)
            m_Attached = AttachScriptingThread(domain) != nullptr;
    }
    ~FilterAttachment()
    {
        if (m_Attached)
            DetachScriptingThread();
    }
    bool Attached() const { return IsScriptingThreadAttached(); }

private:
    bool m_Attached = false;
};

void PassThrough(const float* in, float* out, unsigned length, int inChannels, int outChannels)
{
    // The kit gives equal counts; were they to differ the copy still stays inside the output.
    const size_t count = size_t(length) * size_t(std::min(inChannels, outChannels));
    if (in != out)
        std::memmove(out, in, count * sizeof(float));
}
} // namespace

AudioCustomFilter::AudioCustomFilter(MonoBehaviour* owner) : m_Owner(owner)
{
    GetOrCreateDSP();
}

AudioCustomFilter::~AudioCustomFilter()
{
    ReleaseDSP();
    m_Magic = 0;
}

AudioKit::DSP* AudioCustomFilter::GetOrCreateDSP()
{
    // A kit closed under the filter took its unit with it: the handle answers 36.
    bool bypass = false;
    if (m_DSP && m_DSP.getBypass(&bypass) == AudioKit::RESULT_INVALID_HANDLE)
        m_DSP = AudioKit::DSP();
    if (!m_DSP)
    {
        AudioManager* manager = GetAudioManagerIfExists();
        if (!manager || !manager->GetFMODSystem())
            return nullptr;
        AudioKit::DSPDescription description;
        description.read = &AudioCustomFilter::ReadCallback;
        description.userData = this;
        AudioKit::DSP dsp;
        if (!LogAudioKitFailure(manager->GetFMODSystem().createDSP(&description, &dsp),
                                m_Owner ? m_Owner->GetInstanceID() : 0))
            return nullptr;
        m_DSP = dsp;
        m_DSP.setBypass(true);
    }
    m_Domain = mono_domain_get();
    return &m_DSP;
}

void AudioCustomFilter::ReleaseDSP()
{
    if (!m_DSP)
        return;
    if (AudioSource* source = m_PlayingSource)
    {
        m_PlayingSource = nullptr;
        source->Stop(true);
    }
    LogAudioKitFailure(m_DSP.release(), m_Owner ? m_Owner->GetInstanceID() : 0);
    m_DSP = AudioKit::DSP();
}

AudioCustomFilter* AudioCustomFilter::FromDSP(AudioKit::DSP dsp)
{
    void* userData = nullptr;
    if (dsp.getUserData(&userData) != AudioKit::RESULT_OK || !userData)
        return nullptr;
    AudioCustomFilter* filter = static_cast<AudioCustomFilter*>(userData);
    return filter->m_Magic == kMagic ? filter : nullptr;
}

int AudioCustomFilter::ReadCallback(AudioKit::DSPState* state, float* in, float* out, unsigned length,
                                    int inChannels, int outChannels)
{
    void* userData = nullptr;
    if (state && state->instance)
        state->instance->getUserData(&userData);
    if (AudioCustomFilter* filter = static_cast<AudioCustomFilter*>(userData))
        filter->Read(in, out, length, inChannels, outChannels);
    else
        PassThrough(in, out, length, inChannels, outChannels);
    return 0;
}

void AudioCustomFilter::Read(const float* in, float* out, unsigned length, int inChannels, int outChannels)
{
    // A disabled script, or one that fails, lets the block through as it came: never an old one.
    PassThrough(in, out, length, inChannels, outChannels);
    MonoBehaviour* owner = m_Owner;
    if (!owner || !m_OwnerEnabled.load() || inChannels <= 0)
        return;
    m_InCallback.store(true);
    {
        FilterAttachment attachment(m_Domain);
        AudioManager* manager = GetAudioManagerIfExists();
        AudioScratchArrays* arrays = manager ? manager->GetScratchArrays() : nullptr;
        ScriptingMethod* method = owner->GetMethod(kScriptOnAudioFilterRead);
        MonoObject* instance = attachment.Attached() ? owner->GetInstance() : nullptr;
        const size_t count = size_t(length) * size_t(inChannels);
        MonoArray* array = (arrays && method && instance && count <= 0x7FFFFFFF)
                               ? arrays->GetArray(AudioScratchArrays::kScriptFilterArray, int(count))
                               : nullptr;
        if (array)
        {
            float* elements = ScriptingArrayElements<float>(array);
            std::memcpy(elements, in, count * sizeof(float));
            ScriptingInvocation invocation(method);
            invocation.object = instance;
            invocation.contextInstanceID = owner->GetInstanceID();
            invocation.arguments.AddArray(array);
            invocation.arguments.AddInt(inChannels);
            MonoObject* exception = nullptr;
            invocation.InvokeWithException(&exception);
            if (!exception)
            {
                // What the script hands back is outside input: nothing non-finite goes on.
                const size_t kept = std::min(count, size_t(length) * size_t(outChannels));
                for (size_t i = 0; i < kept; ++i)
                {
                    const float v = elements[i];
                    out[i] = (v - v == 0.0f) ? v : 0.0f;
                }
            }
        }
    }
    m_InCallback.store(false);
}
