/*
 * Builds the stock kinds of axis and advances an axis by one frame. Update reads keys, mouse delta
 * or joystick position from the InputManager according to the axis type and leaves the result in
 * value, which carries over between frames for key axes. InputManager::ProcessInput drives it once
 * its joystick rows are merged.
 */
#include "Runtime/Core/Managers/InputAxis.h"

#include <algorithm>

#include "Runtime/Core/Managers/InputManager.h"

InputAxis InputAxis::MakeKeyAxis(const char* name, int positive, int negative, int altPositive, int altNegative)
{
    InputAxis result(name);
    result.positiveKey = positive;
    result.negativeKey = negative;
    result.altPositiveKey = altPositive;
    result.altNegativeKey = altNegative;
    result.type = kAxisKeyOrMouseButton;
    // With equal gravity and sensitivity the axis rises and falls at the same speed: 3 per second,
    // so a full press takes a third of a second.
    result.gravity = 3.0f;
    result.sensitivity = 3.0f;
    result.snap = true;
    return result;
}

InputAxis InputAxis::MakeButton(const char* name, int positive, int altPositive)
{
    InputAxis result(name);
    result.positiveKey = positive;
    result.altPositiveKey = altPositive;
    result.type = kAxisKeyOrMouseButton;
    // So steep that the value is practically on or off: a 0.02 s frame adds 20, which is clamped
    // to 1.
    result.gravity = 1000.0f;
    result.sensitivity = 1000.0f;
    result.snap = false;
    return result;
}

InputAxis InputAxis::MakeMouseAxis(const char* name, int axis)
{
    InputAxis result(name);
    result.type = kAxisMouseMovement;
    result.axis = axis;
    result.dead = 0.0f;
    result.sensitivity = 0.1f;
    return result;
}

InputAxis InputAxis::MakeJoystickAxis(const char* name, int axis)
{
    InputAxis result(name);
    result.type = kAxisJoystick;
    result.axis = axis;
    result.gravity = 0.0f;
    result.dead = 0.19f;
    result.sensitivity = 1.0f;
    result.snap = false;
    return result;
}

void InputAxis::ApplyGravity(float deltaTime)
{
    // Zero gravity means the value stays where it is after release.
    if (gravity == 0.0f)
        return;
    // Clamping at 0 prevents overshoot: 0.05 with gravity 3 and a 0.02 s frame would give -0.01
    // and becomes 0.
    if (value > 0.0f)
        value = std::max(value - deltaTime * gravity, 0.0f);
    else if (value < 0.0f)
        value = std::min(value + deltaTime * gravity, 0.0f);
}

void InputAxis::Update(const InputManager& input, float deltaTime)
{
    // The stored value of an inverted axis is held negated.
    if (invert)
        value = -value;
    switch (type)
    {
    case kAxisJoystick:
    {
        const float v = input.GetJoystickAxis(joyNum, axis) * sensitivity;
        // Outside the dead zone the rest is stretched to start from 0, so there is no jump at its
        // edge. With dead 0.19, an input of 0.595 gives 0.405 / 0.81 = 0.5.
        if (v > 1.0f)
            value = 1.0f;
        else if (v < -1.0f)
            value = -1.0f;
        else if (v > -dead && v < dead)
            value = 0.0f;
        else if (v > 0.0f)
            value = (v - dead) / (1.0f - dead);
        else
            value = -((-v - dead) / (1.0f - dead));
        break;
    }
    case kAxisMouseMovement:
    {
        const float* delta = input.GetMouseDelta();
        const float raw = axis == 0 ? delta[0] : axis == 1 ? delta[1] : delta[2];
        // Already a per-frame movement, so it is neither scaled by delta time nor clamped.
        value = raw * sensitivity;
        break;
    }
    case kAxisKeyOrMouseButton:
    {
        const bool positive = input.GetKey(positiveKey) || input.GetKey(altPositiveKey);
        const bool negative = input.GetKey(negativeKey) || input.GetKey(altNegativeKey);
        // Opposite keys cancel out by freezing the value, without gravity.
        if (positive && negative)
            break;
        if (positive)
        {
            // Snapping uses up this frame: the value goes to 0 now and starts to rise on the next
            // one.
            if (snap && value < 0.0f)
                value = 0.0f;
            else
            {
                value += deltaTime * sensitivity;
                // While still on the opposite side, gravity helps the value back towards 0.
                if (value < 0.0f)
                    value += deltaTime * gravity;
            }
            value = std::min(value, 1.0f);
        }
        else if (negative)
        {
            if (snap && value > 0.0f)
                value = 0.0f;
            else
            {
                value -= deltaTime * sensitivity;
                if (value > 0.0f)
                    value -= deltaTime * gravity;
            }
            value = std::max(value, -1.0f);
        }
        else
            ApplyGravity(deltaTime);
        break;
    }
    default:
        break;
    }
    if (invert)
        value = -value;
}
