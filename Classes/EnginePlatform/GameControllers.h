#pragma once
// Connected game controllers written into the input manager once a frame: sticks as joystick
// axes, buttons as the keys "joystick N button B" and "joystick button B", the pause button as
// button 0 for one frame per press.

class GameControllerSource;
class SDLGameControllerSource;

// SDL's game controllers, the platform's source (the input pump hands it its button events).
SDLGameControllerSource& GetPlatformGameControllers();
// The source LoadGameControllerFramework probes; installed by the shell (or a test). Not owned.
void SetGameControllerSource(GameControllerSource* source);
// Probes the source once; the answer is kept for the life of the process (ResetGameControllerProbe
// lets a test probe again).
void LoadGameControllerFramework();
bool GameControllerFrameworkLoaded();
void ResetGameControllerProbe();

void PumpGameControllers();
void OnControllerPaused(int controllerIndex);
void SetJoystickButton(int joystick, int button, bool pressed);

void EngineSetJoystickAxis(int joystick, int axis, float value);
void EngineSetKeyState(int keyCode, bool pressed);
int EngineGetKeyCode(const char* name);
