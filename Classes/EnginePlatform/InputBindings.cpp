// CorvaEngine.Input: keys, buttons and axes of the input manager, and the touches, acceleration
// and device orientation the shell keeps. Main thread only: the shell fills this state before the
// frame's scripts run.
#include "Classes/EnginePlatform/InputBindings.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "Classes/EnginePlatform/MotionSensors.h"
#include "Classes/EnginePlatform/TouchInput.h"
#include "Runtime/Core/Managers/InputManager.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"

// The managed Touch crosses by value: the same fields at the same offsets.
static_assert(offsetof(TouchRecord, fingerId) == 0, "Touch.m_FingerId");
static_assert(offsetof(TouchRecord, positionX) == 4, "Touch.m_Position");
static_assert(offsetof(TouchRecord, rawPositionX) == 12, "Touch.m_RawPosition");
static_assert(offsetof(TouchRecord, positionDeltaX) == 20, "Touch.m_PositionDelta");
static_assert(offsetof(TouchRecord, timeDelta) == 28, "Touch.m_TimeDelta");
static_assert(offsetof(TouchRecord, tapCount) == 32, "Touch.m_TapCount");
static_assert(offsetof(TouchRecord, phase) == 36, "Touch.m_Phase");
static_assert(sizeof(Vector3f) == 12 && sizeof(Vector2f) == 8, "the managed vectors are plain floats");

namespace
{
// Mouse button b is key code 323 + b: only 0..246 stay inside the key arrays.
constexpr int kLastMouseButton = kKeyCodeCount - 1 - kMouseButtonKeyCode;

// Key code 0 (none) answers false; codes outside the arrays are the script's fault.
void CheckKeyCode(int key)
{
    if (key < 0 || key >= kKeyCodeCount)
        RaiseCorvaException("Invalid KeyCode enum.");
}

bool IsMouseButton(int button)
{
    return button >= 0 && button <= kLastMouseButton;
}

int Input_GetKeyInt(int key)
{
    CheckKeyCode(key);
    const InputManager* input = GetInputManager();
    return BoolToScriptingBool(key != 0 && input && input->GetKey(key));
}

int Input_GetKeyDownInt(int key)
{
    CheckKeyCode(key);
    const InputManager* input = GetInputManager();
    return BoolToScriptingBool(key != 0 && input && input->GetKeyDown(key));
}

float Input_GetAxis(MonoString* name)
{
    const InputManager* input = GetInputManager();
    return input ? input->GetAxis(ScriptingStringToStd(name)) : 0.0f;
}

int Input_GetButton(MonoString* name)
{
    const InputManager* input = GetInputManager();
    return BoolToScriptingBool(input && input->GetButton(ScriptingStringToStd(name)));
}

// The range is tested before 323 + b is formed, so no button number overflows.
int Input_GetMouseButton(int button)
{
    const InputManager* input = GetInputManager();
    return BoolToScriptingBool(IsMouseButton(button) && input && input->GetKey(kMouseButtonKeyCode + button));
}

int Input_GetMouseButtonDown(int button)
{
    const InputManager* input = GetInputManager();
    return BoolToScriptingBool(IsMouseButton(button) && input && input->GetKeyDown(kMouseButtonKeyCode + button));
}

int Input_GetMouseButtonUp(int button)
{
    const InputManager* input = GetInputManager();
    return BoolToScriptingBool(IsMouseButton(button) && input && input->GetKeyUp(kMouseButtonKeyCode + button));
}

Vector3f Input_get_mousePosition()
{
    const InputManager* input = GetInputManager();
    if (!input)
        return Vector3f(0.0f, 0.0f, 0.0f);
    const float* position = input->GetMousePosition();
    return Vector3f(position[0], position[1], 0.0f);
}

MonoString* Input_get_inputString()
{
    InputManager* input = GetInputManager();
    return CreateScriptingStringFromStd(input ? input->GetInputString() : std::string());
}

MonoString* Input_get_compositionString()
{
    InputManager* input = GetInputManager();
    return CreateScriptingStringFromStd(input ? input->GetCompositionString() : std::string());
}

void Input_INTERNAL_set_compositionCursorPos(const Vector2f* position)
{
    InputManager* input = GetInputManager();
    if (input && position)
        input->SetCompositionCursorPos(position->x, position->y);
}

Vector3f Input_get_acceleration()
{
    float acceleration[3];
    GetAcceleration(acceleration);
    return Vector3f(acceleration[0], acceleration[1], acceleration[2]);
}

int Input_get_touchCount()
{
    return int(GetActiveTouchCount());
}

// The caller's value is untouched when this raises: the managed call never returns it.
// One walk of the table: the touch at an index past the active ones is not found.
TouchRecord Input_GetTouch(int index)
{
    TouchRecord record{};
    if (index < 0 || !GetTouch(unsigned(index), record))
        RaiseCorvaException("Index out of bounds.");
    return record;
}

int Input_get_deviceOrientation()
{
    return GetDeviceOrientation();
}

#define CORVA_INPUT_CALL(name) {"CorvaEngine.Input::" #name, (const void*)&Input_##name}
const InternalCallEntry kInputCalls[] = {
    CORVA_INPUT_CALL(GetKeyInt),
    CORVA_INPUT_CALL(GetKeyDownInt),
    CORVA_INPUT_CALL(GetAxis),
    CORVA_INPUT_CALL(GetButton),
    CORVA_INPUT_CALL(GetMouseButton),
    CORVA_INPUT_CALL(GetMouseButtonDown),
    CORVA_INPUT_CALL(GetMouseButtonUp),
    CORVA_INPUT_CALL(get_mousePosition),
    CORVA_INPUT_CALL(get_inputString),
    CORVA_INPUT_CALL(get_compositionString),
    CORVA_INPUT_CALL(INTERNAL_set_compositionCursorPos),
    CORVA_INPUT_CALL(get_acceleration),
    CORVA_INPUT_CALL(get_touchCount),
    CORVA_INPUT_CALL(GetTouch),
    CORVA_INPUT_CALL(get_deviceOrientation),
};
#undef CORVA_INPUT_CALL
} // namespace

void AddInputBindings()
{
    static bool added = false;
    if (added)
        return;
    added = true;
    AddInternalCallTable(MakeInternalCallTable(kInputCalls));
}
