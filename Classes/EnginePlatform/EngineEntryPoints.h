#pragma once
// The flat functions through which the shell starts, drives, pauses and stops the engine and asks
// it for settings. Main thread only.

#include <cstdint>

class ScreenManager;
class ShellLocalNotification;
class ShellRemotePayload;
class ShellDeviceToken;
class ShellError;

// Start and stop.
int EngineInitRuntime(int argc, const char* const* argv);
// Ends the process with status 1 when scripting or the engine cannot start.
void EngineInitNoGraphics(const char* bundlePath);
// Ends the process with status 1 when the graphics device or the graphics start fails.
void EngineInitGraphics();
// Loads the first scene, then the start scene when one is set and is another; a start scene the
// bundle does not have ends the process with status 1.
void EngineLoadFirstScene();
// The scene to start in, by its build-settings name; empty: the first scene.
void SetEngineStartScene(const char* name);
void EngineShutdown();

// Per frame and pause.
// Ends the process with status 0 after a frame in which a script asked to quit.
void EngineRunFrame();
void EngineRunFrameOnResign();
void EngineProcessInput();
void SetEnginePaused(bool paused);
int EngineTargetFrameRate();
void EngineFinishRendering();

// Graphics and screen queries.
bool EngineSupportsRenderingApi(int api);
bool EngineIsGLExtensionSupported(const char* extension);
void EngineRequestResolution(unsigned width, unsigned height);
void EngineRenderingSize(unsigned* width, unsigned* height);
void EngineSystemSize(unsigned* width, unsigned* height);
void EngineUpdateSurfaceSize(unsigned width, unsigned height, int orientation);
void EngineSetRenderingSize(unsigned width, unsigned height);
// Bit 1, 2, 4 or 8.
bool EngineOrientationEnabled(int orientationBit);
int EngineRequestedOrientation();
int EngineAntiAliasingSamples();

// Player settings.
bool EngineUse32BitColor();
bool EngineUse24BitDepth();
bool EngineUseOSAutorotation();
int EngineTargetResolutionSetting();
int EngineAccelerometerFrequency();

// Platform events.
void EngineOnLocalNotification(const ShellLocalNotification* notification);
void EngineOnRemoteNotification(const ShellRemotePayload* payload);
void EngineOnPushToken(const ShellDeviceToken* token);
void EngineOnPushRegistrationFailed(const ShellError* error);
void EngineOnBannerClicked();
void EngineOnBannerLoaded();
void EngineOnInterstitialLoaded();
// 1 takes the audio device back; any other value gives it up.
void EngineShareAudio(int takeBack);

// The first requested orientation from "defaultScreenOrientation"; part of EngineInitNoGraphics.
void RequestInitialOrientation(ScreenManager& screen);

// Points the player's shell interface and loop services at the screen manager, the deferred
// notifications, the preferences and the scripting host (the loader thread's attachment, the
// runtime's shutdown at quit, and the preload manager finished before assemblies load);
// EngineInitRuntime calls it first.
void InstallEnginePlatformHooks();
