#pragma once
// The game controllers connected to the device, in the platform's list order: each one's profile
// and its sticks, pad and buttons, and a handler the platform calls when a pause button is pressed.

struct GameControllerState
{
    // Both sticks and both triggers: the extended profile; else the standard one, whose axes are
    // the pad's.
    bool extended = false;
    float leftStickX = 0.0f, leftStickY = 0.0f;
    float rightStickX = 0.0f, rightStickY = 0.0f;
    float padX = 0.0f, padY = 0.0f;
    bool padUp = false, padRight = false, padDown = false, padLeft = false;
    bool buttonA = false, buttonB = false, buttonX = false, buttonY = false;
    bool leftShoulder = false, rightShoulder = false;
    bool leftTrigger = false, rightTrigger = false;
};

class GameControllerSource
{
public:
    using PauseHandler = void (*)(int controllerIndex);

    virtual ~GameControllerSource() = default;
    // Whether the platform's controller support is there at all (probed once by the caller).
    virtual bool Probe() = 0;
    virtual int GetControllerCount() = 0;
    // False when there is no controller at the index (any more).
    virtual bool GetControllerState(int index, GameControllerState& state) = 0;
    virtual bool HasPauseHandler(int index) = 0;
    virtual void SetPauseHandler(int index, PauseHandler handler) = 0;
};
