// Linked into the serialized-file fuzzer: the audio classes take their IDs before the engine's
// table, so audio managers (11) and clips (83) read from fuzzed files are what they are. Their
// system is the kit's offline output: nothing plays, nothing waits for a device.
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioModule.h"

namespace
{
int OfflineSystem(AudioKit::System* system)
{
    const int result = AudioKit::System_Create(system);
    return result != AudioKit::RESULT_OK ? result : system->setOutput(AudioKit::OUTPUTTYPE_OFFLINE);
}

const bool g_Registered = [] {
    SetAudioSystemFactory(&OfflineSystem);
    RegisterAudioClasses();
    return true;
}();
} // namespace
