/*
 * Keeps what the shell installs, namely its callbacks, texture cache calls and audio bridge, in
 * process-wide variables that the engine reads or calls through. The notify functions skip a
 * callback that is not set. Nothing here locks, so the setters belong before the engine's start.
 */
#include "Classes/EnginePlatform/ShellCollaborators.h"

#include "Classes/EnginePlatform/DeviceDescription.h"
#include "Classes/EnginePlatform/DeviceTables.h"

namespace
{
ShellCallbacks g_Callbacks;
ShellAudioBridge* g_AudioBridge = nullptr;
} // namespace

// Filled by the window work.
void ShellAttemptRotationToDeviceOrientation() {}

// The notification entries are in ReceivedNotifications.cpp.

float GetScreenDPI()
{
    return ScreenDPIForGeneration(DeviceGenerationForModel(GetDeviceDescription().hardwareModel));
}

namespace
{
ShellTextureCacheCalls g_TextureCacheCalls;
}

void SetShellTextureCacheCalls(const ShellTextureCacheCalls& calls)
{
    g_TextureCacheCalls = calls;
}

const ShellTextureCacheCalls& GetShellTextureCacheCalls()
{
    return g_TextureCacheCalls;
}

void SetShellCallbacks(const ShellCallbacks& callbacks)
{
    g_Callbacks = callbacks;
}

const ShellCallbacks* GetShellCallbacks()
{
    // Never null, but each callback in it may be; a later SetShellCallbacks shows through the same
    // pointer.
    return &g_Callbacks;
}

void ShellNotifyGfxInited()
{
    if (g_Callbacks.gfxInited)
        g_Callbacks.gfxInited();
}

void ShellNotifyFirstSceneLoading(const char* scene)
{
    // A null name becomes an empty text, so the callback need not test for null.
    if (g_Callbacks.firstSceneLoading)
        g_Callbacks.firstSceneLoading(scene ? scene : "");
}

void ShellNotifyFramerateChange(int framesPerSecond)
{
    if (g_Callbacks.framerateChanged)
        g_Callbacks.framerateChanged(framesPerSecond);
}

void ShellNotifyUnhandledException()
{
    if (g_Callbacks.unhandledException)
        g_Callbacks.unhandledException();
}

void SetShellAudioBridge(ShellAudioBridge* bridge)
{
    // Only the pointer is kept: the bridge must outlive its use here.
    g_AudioBridge = bridge;
}

ShellAudioBridge* GetShellAudioBridge()
{
    return g_AudioBridge;
}

void RegisterAotModules() {}
