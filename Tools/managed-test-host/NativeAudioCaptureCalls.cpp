// The mix measured by tests: the audio manager's system made again on the kit's offline output, so
// that nothing is mixed until a test asks for frames, and the frames it asks for handed back; the
// application's own output is put back when the test is done.
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Tools/managed-test-host/NativeTestCalls.h"

namespace
{
// The system is closed, its output changed (the application's is the kit's own choice), and opened
// again; clips keep their sounds: the manager makes them again, as after a device loss.
bool UseOfflineAudio(bool on)
{
    AudioManager* manager = GetAudioManagerIfExists();
    if (!manager || !manager->GetFMODSystem())
        return false;
    manager->CloseFMOD();
    if (manager->GetFMODSystem().setOutput(on ? AudioKit::OUTPUTTYPE_OFFLINE : AudioKit::OUTPUTTYPE_AUTODETECT) !=
        AudioKit::RESULT_OK)
        return false;
    manager->ReloadFMODSounds();
    int output = -1;
    manager->GetFMODSystem().getOutput(&output);
    return output == (on ? AudioKit::OUTPUTTYPE_OFFLINE : AudioKit::OUTPUTTYPE_AUTODETECT);
}

int AudioOutputRate()
{
    AudioManager* manager = GetAudioManagerIfExists();
    int rate = 0;
    if (manager && manager->GetFMODSystem())
        manager->GetFMODSystem().getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    return rate;
}

// The frames the mixer mixes at a time: renders of whole blocks start and end on block edges.
int AudioBlockFrames()
{
    AudioManager* manager = GetAudioManagerIfExists();
    unsigned frames = 0;
    if (manager && manager->GetFMODSystem())
        manager->GetFMODSystem().getDSPBufferSize(&frames, nullptr);
    return int(frames);
}

// Interleaved stereo floats; empty without an offline system or for a count out of range.
MonoArray* RenderAudio(int frames)
{
    AudioManager* manager = GetAudioManagerIfExists();
    if (!manager || !manager->GetFMODSystem() || frames <= 0 || frames > (1 << 20))
        return ScriptingArrayNew(mono_get_single_class(), 0);
    MonoArray* values = ScriptingArrayNew(mono_get_single_class(), frames * 2);
    if (manager->GetFMODSystem().renderOffline(ScriptingArrayElements<float>(values), unsigned(frames)) !=
        AudioKit::RESULT_OK)
        return ScriptingArrayNew(mono_get_single_class(), 0);
    return values;
}

const InternalCallEntry kNativeAudioCaptureCalls[] = {
    {"CorvaTests.Native::UseOfflineAudio", (const void*)&UseOfflineAudio},
    {"CorvaTests.Native::AudioOutputRate", (const void*)&AudioOutputRate},
    {"CorvaTests.Native::AudioBlockFrames", (const void*)&AudioBlockFrames},
    {"CorvaTests.Native::RenderAudio", (const void*)&RenderAudio},
};
} // namespace

void AddNativeAudioCaptureCalls()
{
    AddInternalCallTable(MakeInternalCallTable(kNativeAudioCaptureCalls));
}
