// The shell's audio hand-over (EngineShareAudio) reaches the audio manager once the engine has
// started: giving the device away closes the kit, taking it back rebuilds it.
#include <gtest/gtest.h>

#include "Classes/EnginePlatform/EngineEntryPoints.h"
#include "Classes/EnginePlatform/ShellAudioBridgeImpl.h"
#include "Classes/EnginePlatform/ShellCollaborators.h"
#include "Platform/Audio/RecordingAudioKit.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Memory/MemoryLabels.h"

TEST(ShellAudioBridge, SharingTheAudioClosesAndRebuildsTheManagersKit)
{
    InstallShellAudioBridge();
    ASSERT_NE(GetShellAudioBridge(), nullptr);
    // Without a manager there is nothing to hand over.
    EngineShareAudio(0);
    EngineShareAudio(1);

    AudioKit::RecordingAudioKit kit;
    kit.Install();
    kit.On<AudioKit::System, int*>("System::getNumDrivers", [](AudioKit::System, int* count) {
        *count = 1;
        return 0;
    });
    {
        AudioManager manager(kMemManager, kCreateDeferRegistration);
        SetGlobalManager(kAudioManagerSlot, &manager);
        ASSERT_TRUE(manager.InitFMOD());
        EngineShareAudio(0);
        EXPECT_EQ(kit.Count("System::close"), 1);
        EXPECT_FALSE(manager.GetChannelGroup_FX_UseVolume());
        EngineShareAudio(1);
        EXPECT_EQ(kit.Count("System::close"), 2) << "a rebuild closes first";
        EXPECT_EQ(kit.Count("System::init"), 2);
        EXPECT_TRUE(manager.GetChannelGroup_FX_UseVolume());
        SetGlobalManager(kAudioManagerSlot, nullptr);
    }
}
