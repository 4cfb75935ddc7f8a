#include "Classes/EnginePlatform/GameControllers.h"

#include <cstdio>
#include <string>

#include "Classes/EnginePlatform/DeviceDescription.h"
#include "Platform/Input/GameControllerSource.h"
#include "Platform/Input/SDLGameControllerSource.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Managers/InputManager.h"

namespace
{
GameControllerSource* g_Source = nullptr;
// The source once its probe succeeded; null when there is no controller support.
GameControllerSource* g_Loaded = nullptr;
bool g_LoadedFlag = false;
// Pause presses of joysticks 1-4, consumed by the next pump.
bool g_PauseFlags[4] = {};

struct ButtonEntry
{
    int button;
    bool GameControllerState::*pressed;
};

// Buttons both profiles have.
constexpr ButtonEntry kStandardButtons[] = {
    {4, &GameControllerState::padUp},        {5, &GameControllerState::padRight},
    {6, &GameControllerState::padDown},      {7, &GameControllerState::padLeft},
    {14, &GameControllerState::buttonA},     {13, &GameControllerState::buttonB},
    {12, &GameControllerState::buttonY},     {15, &GameControllerState::buttonX},
    {8, &GameControllerState::leftShoulder}, {9, &GameControllerState::rightShoulder},
};
constexpr ButtonEntry kExtendedOnlyButtons[] = {
    {10, &GameControllerState::leftTrigger},
    {11, &GameControllerState::rightTrigger},
};
} // namespace

SDLGameControllerSource& GetPlatformGameControllers()
{
    // Made on first use, kept until exit.
    static SDLGameControllerSource* platform = NewObjectWithLabel<SDLGameControllerSource>(kMemInput);
    return *platform;
}

void SetGameControllerSource(GameControllerSource* source)
{
    g_Source = source;
}

void LoadGameControllerFramework()
{
    if (g_LoadedFlag)
        return;
    // Without a source of the shell's choosing, SDL's game-controller subsystem.
    if (!g_Source && GetDeviceDescription().hasGameControllerFramework)
        g_Source = &GetPlatformGameControllers();
    if (g_Source && GetDeviceDescription().hasGameControllerFramework && g_Source->Probe())
        g_Loaded = g_Source;
    g_LoadedFlag = true;
}

bool GameControllerFrameworkLoaded()
{
    return g_Loaded != nullptr;
}

void ResetGameControllerProbe()
{
    g_LoadedFlag = false;
    g_Loaded = nullptr;
    for (bool& flag : g_PauseFlags)
        flag = false;
}

void PumpGameControllers()
{
    GameControllerSource* source = g_Loaded;
    if (!source)
        return;
    // The count is asked again after each controller: one may go away in the middle.
    for (int i = 0; i < source->GetControllerCount(); ++i)
    {
        GameControllerState state;
        if (!source->GetControllerState(i, state))
            break;
        const int joystick = i + 1;
        if (!source->HasPauseHandler(i))
            source->SetPauseHandler(i, &OnControllerPaused);
        if (state.extended)
        {
            EngineSetJoystickAxis(joystick, 0, state.leftStickX);
            EngineSetJoystickAxis(joystick, 1, -state.leftStickY);
            EngineSetJoystickAxis(joystick, 2, state.rightStickX);
            EngineSetJoystickAxis(joystick, 3, -state.rightStickY);
        }
        else
        {
            EngineSetJoystickAxis(joystick, 0, state.padX);
            EngineSetJoystickAxis(joystick, 1, -state.padY);
        }
        for (const ButtonEntry& entry : kStandardButtons)
            SetJoystickButton(joystick, entry.button, state.*entry.pressed);
        if (state.extended)
            for (const ButtonEntry& entry : kExtendedOnlyButtons)
                SetJoystickButton(joystick, entry.button, state.*entry.pressed);
        const bool paused = i < 4 && g_PauseFlags[i];
        SetJoystickButton(joystick, 0, paused);
        if (i < 4)
            g_PauseFlags[i] = false;
    }
}

void OnControllerPaused(int controllerIndex)
{
    if (controllerIndex >= 0 && controllerIndex < 4)
        g_PauseFlags[controllerIndex] = !g_PauseFlags[controllerIndex];
}

namespace
{
// The pump sets a dozen buttons of each controller every frame: the key codes of "joystick button B"
// and "joystick J button B" are looked up in the key table by name once.
constexpr int kCachedJoysticks = 12;
constexpr int kCachedButtons = 20;

int ButtonNameKeyCode(int joystick, int button, bool anyJoystick)
{
    char name[128];
    if (anyJoystick)
        snprintf(name, sizeof(name), "joystick button %d", button);
    else
        snprintf(name, sizeof(name), "joystick %d button %d", joystick, button);
    return EngineGetKeyCode(name);
}

struct ButtonKeyCodes
{
    int anyJoystick[kCachedButtons];
    int joystick[kCachedJoysticks][kCachedButtons];
    ButtonKeyCodes()
    {
        for (int b = 0; b < kCachedButtons; ++b)
        {
            anyJoystick[b] = ButtonNameKeyCode(0, b, true);
            for (int j = 0; j < kCachedJoysticks; ++j)
                joystick[j][b] = ButtonNameKeyCode(j, b, false);
        }
    }
};

int JoystickButtonKeyCode(int joystick, int button, bool anyJoystick)
{
    static const ButtonKeyCodes codes;
    if (button < 0 || button >= kCachedButtons || (!anyJoystick && (joystick < 0 || joystick >= kCachedJoysticks)))
        return ButtonNameKeyCode(joystick, button, anyJoystick);
    return anyJoystick ? codes.anyJoystick[button] : codes.joystick[joystick][button];
}
} // namespace

void SetJoystickButton(int joystick, int button, bool pressed)
{
    EngineSetKeyState(JoystickButtonKeyCode(joystick, button, false), pressed);
    EngineSetKeyState(JoystickButtonKeyCode(joystick, button, true), pressed);
}

void EngineSetJoystickAxis(int joystick, int axis, float value)
{
    if (InputManager* input = GetInputManager())
        input->SetJoystickAxis(joystick, axis, value);
}

void EngineSetKeyState(int keyCode, bool pressed)
{
    // Code 0 is a name the key table does not know: nothing to set.
    if (InputManager* input = GetInputManager(); input && keyCode != 0)
        input->SetKeyState(keyCode, pressed);
}

int EngineGetKeyCode(const char* name)
{
    return name ? NameToKeyCode(name) : 0;
}
