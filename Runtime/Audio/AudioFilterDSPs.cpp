#include "Runtime/Audio/AudioFilterDSPs.h"

#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioKitLog.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Mono/MonoBehaviour.h"

void CollectFilterDSPs(Corva::GameObject& gameObject, bool createScriptFilters, std::vector<AudioKit::DSP>& dsps)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        const int classID = gameObject.GetComponentClassIDAtIndex(i);
        Corva::Component* component = gameObject.GetComponentPtrAtIndex(i);
        if (!component)
            continue;
        if (Object::IsDerivedFrom(classID, AudioFilter::ClassID))
        {
            if (AudioKit::DSP dsp = static_cast<AudioFilter*>(component)->GetDSP())
                dsps.push_back(dsp);
        }
        else if (classID == MonoBehaviour::ClassID)
        {
            // The module hands a script filter's unit out as the address of the handle it keeps.
            void* unit = createScriptFilters ? static_cast<MonoBehaviour*>(component)->GetOrCreateAudioFilter()
                                             : MonoBehaviour::GetAudioFilterForComponent(*component);
            if (unit)
                dsps.push_back(*static_cast<AudioKit::DSP*>(unit));
        }
    }
}

void ReleaseFilterDSPs(Corva::GameObject& gameObject)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (Object::IsDerivedFrom(gameObject.GetComponentClassIDAtIndex(i), AudioFilter::ClassID))
            if (Corva::Component* component = gameObject.GetComponentPtrAtIndex(i))
                static_cast<AudioFilter*>(component)->ReleaseDSP();
}

void ReleaseScriptFilterDSPs(Corva::GameObject& gameObject)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (gameObject.GetComponentClassIDAtIndex(i) == MonoBehaviour::ClassID)
            if (Corva::Component* component = gameObject.GetComponentPtrAtIndex(i))
                if (void* unit = MonoBehaviour::GetAudioFilterForComponent(*component))
                    if (AudioCustomFilter* filter = AudioCustomFilter::FromDSP(*static_cast<AudioKit::DSP*>(unit)))
                        filter->ReleaseDSP();
}

void SetBuiltinFilterDSPsActive(Corva::GameObject& gameObject, bool active, int contextInstanceID)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (Object::IsDerivedFrom(gameObject.GetComponentClassIDAtIndex(i), AudioFilter::ClassID))
            if (Corva::Component* component = gameObject.GetComponentPtrAtIndex(i))
                if (AudioKit::DSP dsp = static_cast<AudioFilter*>(component)->GetDSP())
                    LogAudioKitFailure(dsp.setActive(active), contextInstanceID);
}
