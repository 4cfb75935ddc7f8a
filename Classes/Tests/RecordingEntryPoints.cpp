/*
 * Stands in for the engine with functions that do no work of their own: most append their name to
 * one shared list, so a test can compare which calls the shell made and in what order. Arguments
 * are dropped, except the pause flag, which becomes part of the recorded name. The frame rate and
 * the requested orientation are answered from variables a test may set, and the other answers are
 * fixed. Nothing here empties the list, so a test that wants only its own calls has to clear it
 * first.
 */
#include "Classes/Tests/RecordingEntryPoints.h"

#include "Classes/EnginePlatform/EngineEntryPoints.h"
#include "Classes/EnginePlatform/ShellCollaborators.h"

namespace RecordingEntryPoints
{
int targetFrameRate = 30;
int requestedOrientation = 5;

std::vector<std::string>& Calls()
{
    // A local static is built on first use, so the list exists even for a call made while other
    // globals are still being set up.
    static std::vector<std::string> calls;
    return calls;
}
} // namespace RecordingEntryPoints

namespace
{
void Record(const std::string& name)
{
    RecordingEntryPoints::Calls().push_back(name);
}
} // namespace

void EngineInitNoGraphics(const char*)
{
    Record("EngineInitNoGraphics");
}
void EngineInitGraphics()
{
    Record("EngineInitGraphics");
}
void EngineLoadFirstScene()
{
    Record("EngineLoadFirstScene");
}
void EngineShutdown()
{
    Record("EngineShutdown");
}
void EngineRunFrame()
{
    Record("EngineRunFrame");
}
void EngineRunFrameOnResign()
{
    Record("EngineRunFrameOnResign");
}
void EngineProcessInput()
{
    Record("EngineProcessInput");
}
void SetEnginePaused(bool paused)
{
    // The flag goes into the name so that a pause and a resume stay distinct in the list.
    Record(paused ? "SetEnginePaused(true)" : "SetEnginePaused(false)");
}
int EngineTargetFrameRate()
{
    Record("EngineTargetFrameRate");
    return RecordingEntryPoints::targetFrameRate;
}
int EngineRequestedOrientation()
{
    Record("EngineRequestedOrientation");
    return RecordingEntryPoints::requestedOrientation;
}
void EngineOnLocalNotification(const ShellLocalNotification*)
{
    Record("EngineOnLocalNotification");
}
void EngineOnRemoteNotification(const ShellRemotePayload*)
{
    Record("EngineOnRemoteNotification");
}
void EngineOnPushToken(const ShellDeviceToken*)
{
    Record("EngineOnPushToken");
}
void EngineOnPushRegistrationFailed(const ShellError*)
{
    Record("EngineOnPushRegistrationFailed");
}
void StopMotionSensors()
{
    Record("StopMotionSensors");
}
// The game view and the controllers' answers, reached through the movie's presented controller.
// The device never turns here: the lifecycle's calls are those of a device held still (not recorded,
// as a repaint asks every frame).
bool DeviceHasTurned()
{
    return false;
}

int GetDeviceOrientation()
{
    // Like DeviceHasTurned, this answers without leaving an entry in the list.
    return 0;
}

bool EngineOrientationEnabled(int)
{
    Record("EngineOrientationEnabled");
    return true;
}
bool EngineUseOSAutorotation()
{
    Record("EngineUseOSAutorotation");
    return false;
}
void EngineUpdateSurfaceSize(unsigned, unsigned, int)
{
    Record("EngineUpdateSurfaceSize");
}
