#pragma once
// One immediate-mode GUI event: what the shell makes of touches and keys, what the GUI event
// queue holds and what the script API's Event wraps. The command name is the only member the
// record owns; every copy holds its own.

#include "Runtime/Core/BaseTypes.h"

struct InputEvent
{
    // 11: the GUI's "ignore" event type, so that a fresh record means nothing.
    SInt32 type = 11;
    float mousePositionX = 0.0f;
    float mousePositionY = 0.0f;
    float deltaX = 0.0f;
    float deltaY = 0.0f;
    SInt32 button = 0;
    SInt32 modifiers = 0;
    float pressure = 0.0f;
    SInt32 clickCount = 0;
    UInt16 character = 0;
    UInt16 keyCode = 0;
    char* commandName = nullptr;

    InputEvent() = default;
    InputEvent(const InputEvent& other) { CopyFrom(other); }
    ~InputEvent();
    InputEvent& operator=(const InputEvent& other);

    // Copy construction: every field, the command name duplicated when the source has one.
    void CopyFrom(const InputEvent& other);
    // Replaces the command name by a copy of the text (null clears it).
    void SetCommandName(const char* name);
};
