/*
 * Stores raw key, mouse and joystick state and turns it into named axes and buttons. Setters
 * record input during a frame, ProcessInput then advances every axis, and ClearFrameState drops
 * what belongs to that frame only. Clearing before processing would lose short key presses and
 * mouse movement. The axis list is the part that is serialized, with keys written as names.
 */
#include "Runtime/Core/Managers/InputManager.h"

#include <cmath>

#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

namespace
{
// Keys are stored by name, so that settings files do not depend on the numbering.
template <class TransferFunction>
void TransferKey(TransferFunction& transfer, int& code, const char* name)
{
    // When writing, the name is made before the transfer; when reading, the code is looked up
    // after it. Other transfers just see an empty string field.
    std::string keyName;
    if constexpr (TransferFunction::IsWriting())
        keyName = KeyCodeToName(code);
    transfer.Transfer(keyName, name, 2048);
    if constexpr (TransferFunction::IsReading())
        code = NameToKeyCode(keyName);
}
} // namespace

template <class TransferFunction>
void InputAxis::Transfer(TransferFunction& transfer)
{
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(3);
    transfer.Transfer(m_Name, "m_Name");
    transfer.Transfer(descriptiveName, "descriptiveName");
    transfer.Transfer(descriptiveNegativeName, "descriptiveNegativeName");
    TransferKey(transfer, negativeKey, "negativeButton");
    TransferKey(transfer, positiveKey, "positiveButton");
    TransferKey(transfer, altNegativeKey, "altNegativeButton");
    TransferKey(transfer, altPositiveKey, "altPositiveButton");
    transfer.Transfer(gravity, "gravity");
    transfer.Transfer(dead, "dead");
    transfer.Transfer(sensitivity, "sensitivity", 2048);
    transfer.Transfer(snap, "snap");
    transfer.Transfer(invert, "invert");
    // The two bools before this leave the position unaligned for the integers that follow.
    transfer.Align();
    transfer.Transfer(type, "type", 2048);
    transfer.Transfer(axis, "axis");
    transfer.Transfer(joyNum, "joyNum");
}

CORVA_IMPLEMENT_OBJECT_CLASS(InputManager, false)

template <class TransferFunction>
void InputManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Axes hold only strings, numbers and flags, so a pass that remaps object references has
    // nothing to do in them.
    if constexpr (!TransferFunction::IsRemapPPtrTransfer())
        transfer.Transfer(m_Axes, "m_Axes", 2048);
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(InputManager)

InputManager* GetInputManager()
{
    return static_cast<InputManager*>(GetGlobalManager(kInputManagerSlot));
}

void InputManager::InitializeClass()
{
    RegisterClass();
    // Must be done before the first InputManager is constructed, as its default axes look up keys
    // by name.
    InitializeKeyNameTables();
}

InputManager::InputManager(int memoryLabel, ObjectCreationMode mode)
    : GlobalGameManager(memoryLabel, mode),
      m_CurrentKeyState(kKeyCodeCount),
      m_ThisFrameKeyDown(kKeyCodeCount),
      m_ThisFrameKeyUp(kKeyCodeCount)
{
    MakeDefaultAxes();
}

// Several axes share a name on purpose: "Horizontal" exists once for keys and once for the
// joystick, and GetAxis picks the stronger one.
void InputManager::MakeDefaultAxes()
{
    auto key = [](const char* name) { return NameToKeyCode(name); };
    m_Axes.push_back(InputAxis::MakeKeyAxis("Horizontal", key("right"), key("left"), key("d"), key("a")));
    m_Axes.push_back(InputAxis::MakeKeyAxis("Vertical", key("up"), key("down"), key("w"), key("s")));
    m_Axes.push_back(InputAxis::MakeButton("Fire1", key("left ctrl"), key("mouse 0")));
    m_Axes.push_back(InputAxis::MakeButton("Fire2", key("left alt"), key("mouse 1")));
    m_Axes.push_back(InputAxis::MakeButton("Fire3", key("left cmd"), key("mouse 2")));
    m_Axes.push_back(InputAxis::MakeButton("Jump", key("space"), 0));
    m_Axes.push_back(InputAxis::MakeMouseAxis("Mouse X", 0));
    m_Axes.push_back(InputAxis::MakeMouseAxis("Mouse Y", 1));
    m_Axes.push_back(InputAxis::MakeMouseAxis("Mouse ScrollWheel", 2));
    m_Axes.push_back(InputAxis::MakeJoystickAxis("Horizontal", 0));
    InputAxis vertical = InputAxis::MakeJoystickAxis("Vertical", 1);
    // Flips the sign of the joystick's second axis relative to its raw reading.
    vertical.invert = true;
    m_Axes.push_back(vertical);
    m_Axes.push_back(InputAxis::MakeButton("Fire1", key("joystick button 0"), 0));
    m_Axes.push_back(InputAxis::MakeButton("Fire2", key("joystick button 1"), 0));
    m_Axes.push_back(InputAxis::MakeButton("Fire3", key("joystick button 2"), 0));
    m_Axes.push_back(InputAxis::MakeButton("Jump", key("joystick button 3"), 0));
}

void InputManager::ResetToDefaults()
{
    // The constructor has already added the defaults, so without clearing, the 15 axes would
    // become 30.
    m_Axes.clear();
    m_CompositionString.clear();
    MakeDefaultAxes();
}

void InputManager::CheckConsistency()
{
    ResetInputAxes();
}

void InputManager::SetKeyState(int code, bool down)
{
    // Code 0 is "no key" and is never down.
    if (code <= 0 || code >= kKeyCodeCount)
        return;
    // Only a change counts as an edge, so repeated down reports for a held key do not set the down
    // flag again. The old state must be read before it is overwritten below.
    const bool held = m_CurrentKeyState.test(code);
    if (down && !held)
        m_ThisFrameKeyDown.set(code);
    else if (!down && held)
        m_ThisFrameKeyUp.set(code);
    m_CurrentKeyState.set(code, down);
}

bool InputManager::GetKey(int code) const
{
    if (code <= 0 || code >= kKeyCodeCount)
        return false;
    // The down flag keeps a key that was pressed and released within one frame visible until
    // ClearFrameState.
    return m_CurrentKeyState.test(code) || m_ThisFrameKeyDown.test(code);
}

void InputManager::SetJoystickAxis(int row, int axis, float value)
{
    // Out-of-range writes are ignored. Row 0 is rebuilt by ProcessInput, so a value set there does
    // not last.
    if ((unsigned)row < (unsigned)kJoystickRowCount && (unsigned)axis < (unsigned)kJoystickAxisCount)
        m_JoystickPos[row][axis] = value;
}

float InputManager::GetJoystickAxis(int row, int axis) const
{
    if ((unsigned)row < (unsigned)kJoystickRowCount && (unsigned)axis < (unsigned)kJoystickAxisCount)
        return m_JoystickPos[row][axis];
    return 0.0f;
}

void InputManager::ProcessInput()
{
    TimeManager* time = GetTimeManager();
    // Without a time manager the step is 0: key axes stop ramping, while mouse and joystick axes
    // still update.
    ProcessInput(time ? time->GetDeltaTime() : 0.0f);
}

void InputManager::ProcessInput(float deltaTime)
{
    // Row 0 takes, per axis, the value of largest magnitude; the lower row wins ties.
    float* any = m_JoystickPos[0];
    // Starting from 0 matters, as last frame's maximum would otherwise win over a stick that has
    // since been released.
    for (int i = 0; i < kJoystickAxisCount; ++i)
        any[i] = 0.0f;
    for (int row = 1; row < kJoystickRowCount; ++row)
    {
        for (int i = 0; i < kJoystickAxisCount; ++i)
        {
            // For example, -0.8 in row 1 and 0.8 in row 2 give -0.8, since the strict comparison
            // keeps the earlier row.
            if (std::fabs(m_JoystickPos[row][i]) > std::fabs(any[i]))
                any[i] = m_JoystickPos[row][i];
        }
    }
    // Comes after the merge, because axes with joyNum 0 read row 0.
    for (InputAxis& axis : m_Axes)
        axis.Update(*this, deltaTime);
}

// Keys still held stay in the current state; only the edges, mouse delta and typed text go.
void InputManager::ClearFrameState()
{
    m_ThisFrameKeyDown.reset();
    m_ThisFrameKeyUp.reset();
    SetMouseDelta(0, 0, 0);
    m_InputString.clear();
}

// Also forgets held keys, so the next down report for one counts as a new press.
void InputManager::ResetInputAxes()
{
    for (InputAxis& axis : m_Axes)
        axis.value = 0.0f;
    m_CurrentKeyState.reset();
    m_ThisFrameKeyDown.reset();
    m_ThisFrameKeyUp.reset();
    for (auto& row : m_JoystickPos)
    {
        for (float& value : row)
            value = 0.0f;
    }
    SetMouseDelta(0, 0, 0);
}

float InputManager::GetAxis(const std::string& name) const
{
    float result = 0.0f;
    for (const InputAxis& axis : m_Axes)
    {
        // Compares magnitudes but returns the signed value: 0.3 from keys and -0.7 from a joystick
        // give -0.7. An unknown name gives 0.
        if (axis.m_Name == name && std::fabs(axis.value) > std::fabs(result))
            result = axis.value;
    }
    return result;
}

bool InputManager::GetButton(const std::string& name) const
{
    for (const InputAxis& axis : m_Axes)
    {
        // Looks at the keys, not at the axis value, so gravity and sensitivity do not delay a
        // button. The negative keys count as well.
        if (axis.m_Name == name && (GetKey(axis.positiveKey) || GetKey(axis.negativeKey) ||
                                    GetKey(axis.altPositiveKey) || GetKey(axis.altNegativeKey)))
            return true;
    }
    return false;
}
