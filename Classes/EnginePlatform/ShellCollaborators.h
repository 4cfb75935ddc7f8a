#pragma once
// Operations of the shell's other parts that the entry points and the screen manager call. The
// view, surface and notification bodies here are empty until the window and services work fills
// them.

class ShellLocalNotification;
class ShellRemotePayload;
class ShellDeviceToken;
class ShellError;
struct CorvaFrameStats;

// Views and orientation (window work).
void ShellAttemptRotationToDeviceOrientation();
// Sensors and touches (MotionSensors.cpp, TouchInput.cpp).
void StartMotionSensors();
void StopMotionSensors();
void PumpMotionSensors();
void InitTouchInput();
void AdvanceTouchFrame();
// Notifications received by the application (platform services work).
void AddReceivedLocalNotification(const ShellLocalNotification* notification);
void AddReceivedRemoteNotification(const ShellRemotePayload* payload);
void SetRemoteNotificationDeviceToken(const ShellDeviceToken* token);
void SetRemoteNotificationRegistrationError(const ShellError* error);
// The screen's dots per inch from the device description.
float GetScreenDPI();

// What the application delegate hears from the engine: the graphics device exists (it builds the
// main surfaces then) and the script's target frame rate changed. The shell installs them once
// before the engine starts; unset calls do nothing.
struct ShellCallbacks
{
    void (*gfxInited)() = nullptr;
    void (*framerateChanged)(int framesPerSecond) = nullptr;
    // A frame was presented by the graphics device (ShellNotifyPresent).
    void (*present)(const CorvaFrameStats& stats) = nullptr;
    // The shell's trap for an unhandled managed exception; does not return.
    void (*unhandledException)() = nullptr;
    // The first scene is about to load: the name the build settings give it (empty when they name
    // none).
    void (*firstSceneLoading)(const char* scene) = nullptr;
};
void SetShellCallbacks(const ShellCallbacks& callbacks);
const ShellCallbacks* GetShellCallbacks();
void ShellNotifyGfxInited();
void ShellNotifyFramerateChange(int framesPerSecond);
void ShellNotifyUnhandledException();
void ShellNotifyFirstSceneLoading(const char* scene);

// The shell's zero-copy texture cache (its display functions), which camera textures that are not
// readable draw from. The application installs them once before the engine starts; unset, there is
// no cache.
struct ShellTextureCacheCalls
{
    bool (*supported)() = nullptr;
    void* (*create)() = nullptr;
    void (*flush)(void* cache) = nullptr;
    void* (*createTextureFromImage)(void* cache, void* image, int width, int height, unsigned format,
                                    unsigned internalFormat, unsigned type) = nullptr;
    unsigned (*textureName)(void* texture) = nullptr;
};
void SetShellTextureCacheCalls(const ShellTextureCacheCalls& calls);
const ShellTextureCacheCalls& GetShellTextureCacheCalls();

// The audio manager's hand-over of the audio device to another player and back; installed by the
// audio system, not owned.
class ShellAudioBridge
{
public:
    virtual void ReloadFMODSounds() = 0;
    virtual void CloseFMOD() = 0;

protected:
    ~ShellAudioBridge() = default;
};
void SetShellAudioBridge(ShellAudioBridge* bridge);
ShellAudioBridge* GetShellAudioBridge();

// The managed modules compiled ahead of time and their native entry points; there are none on
// this platform (everything is compiled on load), so the Mono host's registration has nothing to do.
void RegisterAotModules();
