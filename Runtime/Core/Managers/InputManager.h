#pragma once
// The player's input state: keys and buttons by key code, mouse and joystick values, and the
// configured virtual axes that turn them into named values once per frame.

#include <string>
#include <vector>

#include "Runtime/Core/Containers/dynamic_bitset.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Managers/InputAxis.h"
#include "Runtime/Core/Managers/KeyCodeNames.h"

constexpr int kJoystickRowCount = 12;  // row 0 is "any joystick", rows 1-11 joysticks 1-11
constexpr int kJoystickAxisCount = 20;

class InputManager : public GlobalGameManager
{
    CORVA_OBJECT_CLASS(InputManager, GlobalGameManager, 13)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    InputManager(int memoryLabel, ObjectCreationMode mode);

    // Registers the class and builds the key-name tables.
    static void InitializeClass();

    void ResetToDefaults() override;
    void CheckConsistency() override;

    void SetKeyState(int code, bool down);
    // Held, or pressed during this frame.
    bool GetKey(int code) const;
    bool GetKeyDown(int code) const { return (unsigned)code < (unsigned)kKeyCodeCount && m_ThisFrameKeyDown.test(code); }
    bool GetKeyUp(int code) const { return (unsigned)code < (unsigned)kKeyCodeCount && m_ThisFrameKeyUp.test(code); }
    bool GetMouseButton(int button) const { return GetKey(kMouseButtonKeyCode + button); }

    void SetJoystickAxis(int row, int axis, float value);
    float GetJoystickAxis(int row, int axis) const;

    // Merges the joysticks and steps every axis with the time manager's delta.
    void ProcessInput();
    void ProcessInput(float deltaTime);
    void ClearFrameState();
    void ResetInputAxes();

    float GetAxis(const std::string& name) const;
    bool GetButton(const std::string& name) const;

    void SetMousePosition(float x, float y)
    {
        m_MousePosition[0] = x;
        m_MousePosition[1] = y;
    }
    void SetMouseDelta(float x, float y, float scroll)
    {
        m_MouseDelta[0] = x;
        m_MouseDelta[1] = y;
        m_MouseDelta[2] = scroll;
    }
    const float* GetMouseDelta() const { return m_MouseDelta; }
    const float* GetMousePosition() const { return m_MousePosition; }

    std::string& GetInputString() { return m_InputString; }
    std::string& GetCompositionString() { return m_CompositionString; }
    void SetCompositionCursorPos(float x, float y)
    {
        m_CompositionCursorPos[0] = x;
        m_CompositionCursorPos[1] = y;
    }
    const float* GetCompositionCursorPos() const { return m_CompositionCursorPos; }

    bool GetPendingEventFlag() const { return m_TextFieldInput != 0; }
    void SetTextFieldInput(bool value) { m_TextFieldInput = value ? 1 : 0; }
    bool ShouldQuit() const { return m_ShouldQuit != 0; }
    void QuitApplication() { m_ShouldQuit = 1; }
    void CancelQuit() { m_ShouldQuit = 0; }
    bool GetSimulateMouseWithTouches() const { return m_SimulateMouseWithTouches != 0; }
    void SetSimulateMouseWithTouches(bool value) { m_SimulateMouseWithTouches = value ? 1 : 0; }

    std::vector<InputAxis>& GetAxes() { return m_Axes; }

private:
    void MakeDefaultAxes();

    std::vector<InputAxis> m_Axes;
    dynamic_bitset m_CurrentKeyState;
    dynamic_bitset m_ThisFrameKeyDown;
    dynamic_bitset m_ThisFrameKeyUp;
    float m_MouseDelta[3] = {0, 0, 0};
    float m_MousePosition[2] = {0, 0};
    float m_JoystickPos[kJoystickRowCount][kJoystickAxisCount] = {};
    std::string m_InputString;
    std::string m_CompositionString;
    float m_CompositionCursorPos[2] = {0, 0};
    UInt8 m_TextFieldInput = 0;
    UInt8 m_ShouldQuit = 0;
    UInt8 m_SimulateMouseWithTouches = 1;
};

// The manager of global slot 1, or null.
InputManager* GetInputManager();
