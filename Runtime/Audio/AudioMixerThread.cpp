#include "Runtime/Audio/AudioMixerThread.h"

#include <mono/metadata/appdomain.h>

#include "Runtime/Mono/ScriptingThreads.h"

void AudioMixerThreadStarted(void*)
{
    // Without a runtime (engine tests without scripts) there is nothing to attach to.
    if (mono_get_root_domain())
        AttachScriptingThreadForLife(nullptr);
}

void AudioMixerThreadEnding(void*)
{
    DetachScriptingThreadForLife();
}
