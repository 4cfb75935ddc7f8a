/*
 * Forwards the shell's two audio calls to the audio manager, which is looked up at each call, so
 * the bridge can be installed before the manager exists.
 */
#include "Classes/EnginePlatform/ShellAudioBridgeImpl.h"

#include "Classes/EnginePlatform/ShellCollaborators.h"
#include "Platform/Audio/SDLAudioOutput.h"
#include "Runtime/Audio/AudioManager.h"

namespace
{
class AudioManagerBridge final : public ShellAudioBridge
{
public:
    void ReloadFMODSounds() override
    {
        if (AudioManager* manager = GetAudioManagerIfExists())
            manager->ReloadFMODSounds();
    }
    void CloseFMOD() override
    {
        if (AudioManager* manager = GetAudioManagerIfExists())
            manager->CloseFMOD();
    }
};

// Static, because SetShellAudioBridge keeps only the pointer.
AudioManagerBridge g_Bridge;
} // namespace

void InstallShellAudioBridge()
{
    AudioKit::RegisterSDLOutput();
    SetShellAudioBridge(&g_Bridge);
}
