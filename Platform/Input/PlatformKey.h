#pragma once
// The window system's keys and wheel as the input layer hands them to the engine: key codes are
// the engine's key-code numbering (printable keys their ASCII code, arrows from 273, function keys
// from 282, as Runtime/Core/Managers/KeyCodeNames.cpp names them), modifiers the GUI's bits.

#include <cstdint>

enum PlatformKeyKind
{
    kPlatformKeyDown = 0,
    kPlatformKeyUp = 1,
    kPlatformWheel = 2,
};

// The GUI's modifier bits.
enum PlatformKeyModifier
{
    kPlatformModifierShift = 0x01,
    kPlatformModifierControl = 0x02,
    kPlatformModifierAlt = 0x04,
    kPlatformModifierCommand = 0x08,
    kPlatformModifierNumeric = 0x10,
    kPlatformModifierCapsLock = 0x20,
    kPlatformModifierFunctionKey = 0x40,
};

struct PlatformKeyEvent
{
    PlatformKeyKind kind = kPlatformKeyDown;
    // 0 for a key the engine has no code for.
    int keyCode = 0;
    int modifiers = 0;
    // The first UTF-16 unit of the text typed with a key press; 0 when none came with it.
    uint16_t character = 0;
    // Wheel notches, positive to the right and away from the user.
    float wheelX = 0.0f;
    float wheelY = 0.0f;
};
