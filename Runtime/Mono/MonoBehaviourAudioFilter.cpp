// The custom audio filter through which the audio module feeds a script's OnAudioFilterRead.
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScriptCache.h"

// The filter is made on first need, and only for a script that has OnAudioFilterRead on an active
// game object. Once m_AudioFilter is set, neither condition is checked again. The result is the
// DSP that the audio module gives for the filter, not the filter itself.
void* MonoBehaviour::GetOrCreateAudioFilter()
{
    IAudio* audio = GetIAudio();
    if (!audio)
        return nullptr;
    if (!m_AudioFilter)
    {
        if (!GetMethod(kScriptOnAudioFilterRead) || !IsGameObjectActive())
            return nullptr;
        m_AudioFilter = audio->CreateScriptFilter(*this);
        if (!m_AudioFilter)
            return nullptr;
    }
    return audio->GetOrCreateFilterDSP(m_AudioFilter);
}

// Looks up without creating, so a script whose filter was not made yet gives null. The class ID
// has to be tested before the cast, since any component can be passed in.
void* MonoBehaviour::GetAudioFilterForComponent(Corva::Component& component)
{
    IAudio* audio = GetIAudio();
    if (!audio || component.GetClassID() != MonoBehaviour::ClassID)
        return nullptr;
    void* filter = static_cast<MonoBehaviour&>(component).m_AudioFilter;
    return filter ? audio->GetFilterDSP(filter) : nullptr;
}

void MonoBehaviour::SetAudioFilterBypass(bool bypass)
{
    IAudio* audio = GetIAudio();
    if (!audio)
        return;
    if (void* dsp = GetOrCreateAudioFilter())
        audio->SetFilterDSPBypass(dsp, bypass);
}

void MonoBehaviour::DestroyAudioFilter()
{
    if (m_AudioFilter)
    {
        if (IAudio* audio = GetIAudio())
            audio->DestroyScriptFilter(m_AudioFilter);
    }
    m_AudioFilter = nullptr;
}
