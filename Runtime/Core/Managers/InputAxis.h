/*
 * Holds the settings of one virtual axis together with its current value. The Make functions fill
 * in typical settings, and InputManager owns the axes, updates them each time it processes input
 * and looks them up by name, which several axes may share.
 */
#pragma once
// One named virtual axis: keys, mouse movement or a joystick axis turned into a value in [-1, 1].

#include <string>

#include "Runtime/Core/BaseTypes.h"

class InputManager;

enum InputAxisType
{
    kAxisKeyOrMouseButton = 0,
    kAxisMouseMovement = 1,
    kAxisJoystick = 2,
};

class InputAxis
{
public:
    InputAxis() = default;
    explicit InputAxis(const std::string& name) : m_Name(name) {}
    virtual ~InputAxis() = default;

    // One frame's step with the frame's delta time.
    virtual void Update(const InputManager& input, float deltaTime);

    static InputAxis MakeKeyAxis(const char* name, int positive, int negative, int altPositive, int altNegative);
    static InputAxis MakeButton(const char* name, int positive, int altPositive);
    static InputAxis MakeMouseAxis(const char* name, int axis);
    static InputAxis MakeJoystickAxis(const char* name, int axis);

    void ApplyGravity(float deltaTime);

    static const char* GetTypeString() { return "InputAxis"; }
    // Defined in InputManager.cpp beside the key name conversion it needs, and instantiated there.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    std::string m_Name;
    std::string descriptiveName;
    std::string descriptiveNegativeName;
    // Key codes; 0 means no key and never reads as pressed.
    int positiveKey = 0;
    int negativeKey = 0;
    int altPositiveKey = 0;
    int altNegativeKey = 0;
    int joyNum = 0;
    int type = kAxisKeyOrMouseButton;
    // Run-time state, left out of Transfer. For an inverted axis it already has the flipped sign.
    float value = 0.0f;
    int axis = 0;
    float gravity = 0.0f;
    float dead = 0.001f;
    float sensitivity = 0.1f;
    bool snap = false;
    bool invert = false;
};
